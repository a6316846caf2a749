#!/usr/bin/env bash
# Plays the same matches with two builds of the match runner (one tree built
# by gcc, the other by clang) and compares their frame hashes: equal hashes
# mean the two builds played every frame of the match alike. A difference
# names the match, so it can be replayed with --frames to find its first
# frame.
#   same_match_two_compilers.sh RUNNER_A RUNNER_B
set -uo pipefail
a=$1
b=$2
status=0
# The shortest length keeps the sanitized runner to seconds a match; the
# half-time walk, extra time and the shoot-out are all played.
while read -r args; do
  [ -z "$args" ] && continue
  # shellcheck disable=SC2086
  ha=$("$a" $args --summary | grep "^frame hash")
  # shellcheck disable=SC2086
  hb=$("$b" $args --summary | grep "^frame hash")
  echo "$args: $ha / $hb"
  case "$ha" in "frame hash "*) ;; *) echo "  first runner gave no hash"; status=1 ;; esac
  if [ "$ha" != "$hb" ]; then
    echo "  the two builds played different matches"
    status=1
  fi
done <<'LIST'
--home 0 --away 35 --seed 3 --length 4
--home 48 --away 36 --seed 2 --length 4 --cup
LIST
exit $status
