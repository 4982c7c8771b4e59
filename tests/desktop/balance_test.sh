#!/usr/bin/env bash
# The balance report over three short bot runs: a CSV row per run, a PNG, and the Markdown table.
set -euo pipefail
balance=$1 vornel=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Six seeds of a minute each, played again with gems: some are hit early enough to revive.
"$balance" -n 6 -j 6 --minutes 1 --first-seed 3 --revive-gems 3 --out "$out" --vornel "$vornel" >"$out/stdout"

fail() { echo "balance_test: $*" >&2; exit 1; }
[ "$(head -1 "$out/balance.csv")" = "seed,frames,seconds,end,cause,score,wave,jumps,shots,wall_seconds,killer,killer_x,revivals,revive_gems" ] ||
  fail "CSV header: $(head -1 "$out/balance.csv")"
[ "$(tail -n +2 "$out/balance.csv" | cut -d, -f1 | tr '\n' ' ')" = "3 4 5 6 7 8 " ] || fail "not one row per seed"
# Every run played (it fired and jumped) and reached the limit or a known cause.
awk -F, 'NR > 1 && !($8 > 0 && $9 > 0 && ($4 == "limit" || $5 ~ /^(bullet|enemy|projectile)$/)) { bad = 1 }
         END { exit bad }' "$out/balance.csv" || fail "a run that did not play: $(cat "$out/balance.csv")"
[ "$(head -c 8 "$out/balance.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no PNG"
grep -q '^| 3 |' "$out/balance.md" || fail "no summary row for 3 runs"
grep -q '^| time limit |' "$out/balance.md" || fail "no table of causes"
# The same seeds with gems: a row each with the gems given, and the table of both beside each
# other. A seed plays the same until its first hit with gems or without: every seed hit with time
# left for the offer (its first 40 s) revives, and at least one is.
[ "$(tail -n +2 "$out/balance-revive.csv" | cut -d, -f1,14 | tr '\n' ' ')" = "3,3 4,3 5,3 6,3 7,3 8,3 " ] ||
  fail "runs with gems: $(cat "$out/balance-revive.csv")"
awk -F, 'NR > 1 && $13 != 0 { bad = 1 } END { exit bad }' "$out/balance.csv" || fail "a revival without gems"
awk -F, 'FNR == 1 { f++; next }
         f == 1 && $4 == "over" && $3 < 40 { early[$1] = 1; n++ }
         f == 2 && ($1 in early) && $13 < 1 { missed = missed " " $1 }
         END { if (n == 0) { print "no seed was hit early enough to revive"; exit 1 }
               if (missed != "") { print "hit but not revived:" missed; exit 1 } }' \
  "$out/balance.csv" "$out/balance-revive.csv" || fail "revivals: $(cat "$out/balance-revive.csv")"
grep -q '^| runs past wave 19 | .* | .* |$' "$out/balance.md" || fail "no table of runs with revivals beside runs without"
