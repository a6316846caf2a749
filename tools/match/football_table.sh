#!/usr/bin/env bash
# The runner's football tables, as their slow ctests play them, written to a
# folder with one file per table and a summary of the verdict lines:
#   tools/match/football_table.sh [BUILD_DIR] [OUT_DIR] [JOBS]
# 210 matches (every set, 70 seeds) at the default length and at the
# longest, 1,000 matches of random pairings at lengths 0 to 3, and 3,456
# matches with formations drawn by seed (what a formation is worth).
set -uo pipefail
build=${1:-build}
out=${2:-$build/football-table}
jobs=${3:-4}
runner="$build/tools/tolvane_match"
export TOLVANE_DATA_DIR=${TOLVANE_DATA_DIR:-$build/data/}
mkdir -p "$out"
status=0
run() {
  local name=$1
  shift
  echo "tolvane_match --table $* --jobs $jobs" >"$out/$name.txt"
  "$runner" --table "$@" --jobs "$jobs" >>"$out/$name.txt" 2>&1 || status=1
}
run default --set all --seeds 70 --length 0
run longest --set all --seeds 70 --length 3
run mixed --set random --seeds 1000 --length mixed
run formation --set formation --seeds 3456 --length 0
for f in default longest mixed formation; do
  echo "== $f: $(head -1 "$out/$f.txt")"
  sed -n '/^verdicts over/,/^wall time/p' "$out/$f.txt"
done >"$out/summary.txt"
cat "$out/summary.txt"
exit $status
