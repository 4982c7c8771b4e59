#!/usr/bin/env bash
# A soak drawn off screen and the same soak not drawn play the same game: the same frames, runs,
# deaths, revivals and pauses.   soak_drawn_test.sh VORNEL SEED MINUTES
# The drawn one draws every frame into a small window of the design's shape (284 x 160 is
# 1136 x 640 at a quarter): the same screen in design units, at a sixteenth of the pixels, so that
# a CPU rasteriser draws five minutes of frames in seconds rather than minutes.
set -euo pipefail
vornel=$1 seed=$2 minutes=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
counts() { grep '^soak ' | grep -o -E ' (frames|runs|deaths|revivals|pauses)=[0-9]+' | tr -d '\n'; }
export VORNEL_HOST_JAR=$out/no-host.jar
undrawn=$("$vornel" --headless --autoplay --soak "$minutes" --seed "$seed" --writable "$out/a" 2>"$out/a.err" | counts)
drawn=$("$vornel" --headless --autoplay --soak "$minutes" --seed "$seed" --writable "$out/b" \
  --size 284x160 --screenshot "$out/last.png" 2>"$out/b.err" | counts)
echo "undrawn:$undrawn"
echo "drawn:  $drawn"
[ -n "$undrawn" ] || { tail -5 "$out/a.err" >&2; echo "no soak line" >&2; exit 1; }
[ "$undrawn" = "$drawn" ] || { echo "the drawn soak went another way" >&2; exit 1; }
