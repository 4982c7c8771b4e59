#!/usr/bin/env bash
# The test-name check fails on suites not named for their file and passes the ones that are.
set -euo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tests/objects/enemies" "$tree/tests/scenes"
printf 'TEST(Tower, A) {}\nTEST_F(TowerTest, B) {}\nTEST_F(EnemyTest, C) {}\nTEST_P(\n    Towers, D) {}\n' \
  >"$tree/tests/objects/enemies/TowerTest.cpp"
printf 'TEST_P(TowerVolleys, E) {}\nINSTANTIATE_TEST_SUITE_P(Cases, TowerVolleys, testing::Values(1));\n' \
  >>"$tree/tests/objects/enemies/TowerTest.cpp"
printf 'TEST(Toggle, F) {}\n  TYPED_TEST(CheckButtonTyped, G) {}\n' >"$tree/tests/scenes/CheckButtonTest.cpp"
printf 'TEST(Helper, H) {}\n' >"$tree/tests/scenes/Helper.cpp"

if out=$("$check" --root "$tree"); then
  echo "the check passed suites not named for their file"; exit 1
fi
echo "$out"
expected=(
  'tests/objects/enemies/TowerTest.cpp:3: suite EnemyTest does not start with Tower'
  'tests/objects/enemies/TowerTest.cpp:4: suite Towers does not start with Tower'
  'tests/scenes/CheckButtonTest.cpp:1: suite Toggle does not start with CheckButton'
  'tests/scenes/Helper.cpp:1: suite Helper is in a file not named <Concept>Test.cpp'
)
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$out" || { echo "not reported: $line"; exit 1; }
done
[ "$(grep -c ': suite ' <<<"$out")" -eq ${#expected[@]} ] || { echo "reported more than the mismatches"; exit 1; }
sed -i -e 's/EnemyTest, C/TowerTest, C/' -e 's/^    Towers, D/    TowerTest, D/' "$tree/tests/objects/enemies/TowerTest.cpp"
sed -i 's/Toggle, F/CheckButton, F/' "$tree/tests/scenes/CheckButtonTest.cpp"
mv "$tree/tests/scenes/Helper.cpp" "$tree/tests/scenes/HelperTest.cpp"
"$check" --root "$tree"
