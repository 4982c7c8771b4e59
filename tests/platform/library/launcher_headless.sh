#!/usr/bin/env bash
# The Java launcher plays the game from libvornel headless: it loads the library by name,
# runs a few hundred frames from Java's main thread, exits 0 and has reached the home scene.
# Usage: launcher_headless.sh JAVA HOST_JAR LIBRARY_DIR WRITABLE_DIR
set -uo pipefail
java=$1 jar=$2 libdir=$3 writable=$4
rm -rf "$writable" && mkdir -p "$writable"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$java" -Xcheck:jni -Djava.library.path="$libdir" -cp "$jar" vornel.host.VornelLauncher \
    --headless --frames 300 --writable "$writable" >"$log" 2>&1
status=$?
cat "$log"
if [ $status -ne 0 ]; then echo "launcher exited with $status" >&2; exit 1; fi
if grep -E -q 'WARNING: JNI|WARNING in native method|FATAL ERROR in native method' "$log"; then
    echo "the JVM reported JNI misuse" >&2; exit 1
fi
grep -q '^vornel: ending in HomeScene$' "$log" || { echo "the run did not reach the home scene" >&2; exit 1; }
echo "launcher headless: OK"
