#!/usr/bin/env bash
# Runs a test program and fails when it fails or when the JVM printed any JNI warning
# (checked JNI reports problems as warnings and carries on).
set -uo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if grep -E -q 'WARNING: JNI|WARNING in native method|FATAL ERROR in native method' "$log"; then
    echo "run_without_jni_warnings: the JVM reported JNI misuse:" >&2
    grep -E 'WARNING: JNI|WARNING in native method|FATAL ERROR in native method' "$log" >&2
    exit 1
fi
exit "$status"
