#!/usr/bin/env bash
# Plays every competition with a ruler for seeds 1..N, each season once
# plainly and once saving and reloading its ruler after every round, and
# fails when a season exits with an error, ends without a winner or prints
# differently when reloaded. A case "manager:ID" plays the club manager's
# career of club ID for SWEEP_SEASONS seasons (25 by default), saved and
# reloaded after every match day; it fails when the career leaves its
# ranges (the runner's exit status) or does not reach its end. A case
# "hero:any" (or "hero:ID" for a club) plays the one-player career the same
# way, the hero's first club drawn by the seed.
#   season_sweep.sh <tolvane_season> <seeds> [jobs]
#   SWEEP_CASES="manager:100 manager:290" season_sweep.sh <tolvane_season> 20
set -uo pipefail
bin=$1
seeds=$2
jobs=${3:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# type:team, as the season runner's tests choose them; SWEEP_CASES="T:ID ..." plays others.
cases=${SWEEP_CASES:-"0:5 1:169 2:5 3:40 4:50 5:66 6:83 7:147 8:169 9:211 10:275 11:290 12:303 13:323 14:343 15:363 16:5 27:100 manager:100 hero:any"}
one() {
    local type=${1%%:*} team=${1#*:} seed=$2 bin=$3 work=$4
    local dir="$work/$type-$team-$seed"
    mkdir -p "$dir"
    local args="--type $type --team $team --seed $seed" endline='^winner: [0-9]'
    if [ "$type" = manager ]; then
        args="--career manager --team $team --seed $seed --seasons ${SWEEP_SEASONS:-25}" endline='^career end: '
    elif [ "$type" = hero ]; then
        args="--career hero --seed $seed --seasons ${SWEEP_SEASONS:-25}" endline='^career end: '
        [ "$team" = any ] || args="$args --team $team"
    fi
    if ! "$bin" $args > "$dir/plain" 2>&1; then echo "FAIL $args: exit $?"; return 1; fi
    if ! grep -q "$endline" "$dir/plain"; then echo "FAIL $args: no end"; return 1; fi
    if ! "$bin" $args --save "$dir" > "$dir/saved" 2>&1; then echo "FAIL $args --save: exit $?"; return 1; fi
    if ! cmp -s "$dir/plain" "$dir/saved"; then echo "FAIL $args: the reloaded season prints differently"; return 1; fi
    rm -rf "$dir"
    echo "ok $args"
}
export -f one
export SWEEP_SEASONS=${SWEEP_SEASONS:-25}
start=$(date +%s)
for c in $cases; do for s in $(seq 1 "$seeds"); do echo "$c $s"; done; done |
    xargs -P "$jobs" -n 2 bash -c 'one "$0" "$1" "'"$bin"'" "'"$work"'"' > "$work/log"
fails=$(grep -c '^FAIL' "$work/log")
grep '^FAIL' "$work/log"
echo "$(grep -c '^ok' "$work/log") seasons played and reloaded, $fails failed, in $(( $(date +%s) - start )) s"
[ "$fails" -eq 0 ]
