#!/usr/bin/env bash
# The balance report over three short bot runs: a CSV row per run, a PNG, and the Markdown table.
set -euo pipefail
balance=$1 vornel=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$balance" -n 3 -j 3 --minutes 0.2 --first-seed 5 --out "$out" --vornel "$vornel" >"$out/stdout"

fail() { echo "balance_test: $*" >&2; exit 1; }
[ "$(head -1 "$out/balance.csv")" = "seed,frames,seconds,end,cause,score,wave,jumps,shots,wall_seconds,killer,killer_x" ] ||
  fail "CSV header: $(head -1 "$out/balance.csv")"
[ "$(tail -n +2 "$out/balance.csv" | cut -d, -f1 | tr '\n' ' ')" = "5 6 7 " ] || fail "not one row per seed"
# Every run played (it fired and jumped) and reached the limit or a known cause.
awk -F, 'NR > 1 && !($8 > 0 && $9 > 0 && ($4 == "limit" || $5 ~ /^(bullet|enemy|projectile)$/)) { bad = 1 }
         END { exit bad }' "$out/balance.csv" || fail "a run that did not play: $(cat "$out/balance.csv")"
[ "$(head -c 8 "$out/balance.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG"
grep -q '^| 3 |' "$out/balance.md" || fail "no summary row for 3 runs"
grep -q '^| time limit |' "$out/balance.md" || fail "no table of causes"
