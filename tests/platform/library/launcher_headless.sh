#!/usr/bin/env bash
# The Java launcher plays the game from libvornel headless: it loads the library by name,
# runs a few hundred frames from Java's main thread, exits 0 and has reached the home scene;
# a seeded bot run ends in the same state as in `vornel`; a wrong option ends it with 1.
# Usage: launcher_headless.sh JAVA HOST_JAR LIBRARY_DIR VORNEL WORK_DIR
set -uo pipefail
java=$1 jar=$2 libdir=$3 runner=$4 work=$5
rm -rf "$work" && mkdir -p "$work"
launcher() {
    "$java" -Xcheck:jni -Djava.library.path="$libdir" -cp "$jar" vornel.host.VornelLauncher "$@"
}
fail() { echo "launcher: $*" >&2; exit 1; }

launcher --headless --frames 300 --writable "$work/home" >"$work/home.log" 2>&1
status=$?
cat "$work/home.log"
[ $status -eq 0 ] || fail "exited with $status"
if grep -E -q 'WARNING: JNI|WARNING in native method|FATAL ERROR in native method' "$work/home.log"; then
    fail "the JVM reported JNI misuse"
fi
grep -q '^vornel: ending in HomeScene$' "$work/home.log" || fail "the run did not reach the home scene"

bot=(--headless --autoplay --seed 3 --frames 1500)
from_java=$(launcher "${bot[@]}" --writable "$work/bot-java" 2>/dev/null | grep '^autoplay ')
from_runner=$("$runner" "${bot[@]}" --writable "$work/bot-runner" 2>/dev/null | grep '^autoplay ')
[ -n "$from_java" ] && [ "$from_java" = "$from_runner" ] ||
    fail "the bot's run differs: java \"$from_java\", vornel \"$from_runner\""

launcher --headless --frames none >"$work/bad.log" 2>&1
status=$?
[ $status -eq 1 ] && grep -q -- '--frames wants' "$work/bad.log" || fail "a wrong option gave $status"
echo "launcher headless: OK"
