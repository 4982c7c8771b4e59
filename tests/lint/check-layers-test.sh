#!/usr/bin/env bash
# The layer check fails on includes that cross an edge and passes the ones that keep to it.
set -euo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine/src" "$tree/src/collision" "$tree/src/objects" "$tree/src/platform" "$tree/src/scenes" \
  "$tree/desktop/bot"
printf '#include "engine/Node.h"\n#include "Local.h"\n#include "gtest/gtest.h"\n' >"$tree/engine/src/Good.cpp"
printf '#include "gameplay/GameSence.h"\n' >"$tree/engine/src/Bad.cpp"
printf '#include "engine/Node.h"\n' >"$tree/src/collision/Bad.cpp"
printf '#include "ui/BaseHomeScene.h"\n#include "app/GameApplication.h"\n' >"$tree/src/objects/Mixed.cpp"
printf '#include "online/AccountSystem.h"\n' >"$tree/src/platform/Bad.cpp"
# No header is an exception to its folder's rule: the language rule is reached through ui/.
printf '#include "ui/Language.h"\n#include "app/GameApplication.h"\n' >"$tree/src/scenes/Texts.cpp"
printf '#include "runner/DesktopLauncher.h"\n' >"$tree/desktop/bot/Bad.cpp"

if out=$("$check" --root "$tree"); then
  echo "the check passed a tree with crossing includes"; exit 1
fi
echo "$out"
expected=(
  'engine/src/Bad.cpp:1: #include "gameplay/GameSence.h"'
  'src/collision/Bad.cpp:1: #include "engine/Node.h"'
  'src/objects/Mixed.cpp:2: #include "app/GameApplication.h"'
  'src/platform/Bad.cpp:1: #include "online/AccountSystem.h"'
  'src/scenes/Texts.cpp:2: #include "app/GameApplication.h"'
  'desktop/bot/Bad.cpp:1: #include "runner/DesktopLauncher.h"'
)
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$out" || { echo "not reported: $line"; exit 1; }
done
[ "$(grep -c ':[0-9]*: #include' <<<"$out")" -eq ${#expected[@]} ] || { echo "reported more than the crossings"; exit 1; }
rm "$tree"/engine/src/Bad.cpp "$tree"/src/collision/Bad.cpp "$tree"/src/platform/Bad.cpp "$tree"/desktop/bot/Bad.cpp
sed -i '2d' "$tree/src/objects/Mixed.cpp" "$tree/src/scenes/Texts.cpp"
"$check" --root "$tree"
