#!/usr/bin/env bash
# Runs the game program through one scenario on the session bus of the
# caller (start it under dbus-run-session) and prints what happened.
# Usage: game_scenario.sh <game binary> <scenario>
set -u
game=$1
scenario=$2
work=$(mktemp -d "${TOLVANE_TEST_TMP:-/tmp}/shell_XXXXXX")
export TOLVANE_SAVE_PREFIX="$work/KX2011_"
export TOLVANE_DEBUG_FRAMES=10
# The companion program: none, unless the caller names the built one.
export TOLVANE_COMPANION="${TOLVANE_WALK_COMPANION:-$work/no-companion}"
dest=com.brenmoor.QtDBus.KX2011
# In the sanitizer build the GL driver libraries are unloaded at exit, which
# leaves allocations without a known module behind; the game process's
# leaks are checked in process by the window tests instead.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A private X server: windows of tests running side by side on one display
# would take the focus from each other, which pauses the game.
# The server and the program get SIGTERM from the kernel when this script
# ends, however it ends.
orphan_guard=()
if command -v setpriv >/dev/null 2>&1; then orphan_guard=(setpriv --pdeathsig TERM); fi
exec 5>"$work/display"
"${orphan_guard[@]}" Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 5>&-
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  kill $xvfb 2>/dev/null
  wait $xvfb 2>/dev/null
  # The save area outlives the run when the caller names a place for it (a
  # later run restarts the program on it through TOLVANE_WALK_SAVE_FILES).
  if [ -n "${TOLVANE_WALK_KEEP_SAVES:-}" ]; then
    mkdir -p "$TOLVANE_WALK_KEEP_SAVES" && cp "$work"/KX2011_* "$TOLVANE_WALK_KEEP_SAVES"/ 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# wait_for FILE PATTERN: up to 10 s for a fixed string in FILE.
wait_for() {
  for _ in $(seq 1 200); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "TIMEOUT waiting for '$2'"
  return 1
}

send() {
  dbus-send --session --print-reply --dest=$dest / $dest.recive "string:$1" >/dev/null 2>&1
  echo "sent $1 rc=$?"
}

if [ "$scenario" = menus ]; then
  # Screenshots of the splash and of the title screen, a tap on the splash
  # and one on the title screen's exit button.
  art=${TOLVANE_ARTIFACTS:-$work}
  mkdir -p "$art"
  export TOLVANE_DEBUG_SHOTS="60=$art/splash.png;105=$art/screen0.png"
  export TOLVANE_DEBUG_TAPS="88:427,240;108:784,400"
fi

# A CPU-versus-CPU friendly from the command line at the shortest length and
# the highest speed, with screenshots of its moments (a goal may not come:
# the first shot has its own).
args=()
if [ "$scenario" = match ]; then
  art=${TOLVANE_ARTIFACTS:-$work}
  mkdir -p "$art"
  export TOLVANE_DEBUG_SHOTS="kickoff=$art/match_kickoff.png;shot=$art/match_shot.png;goal=$art/match_goal.png;fulltime=$art/match_fulltime.png"
  args=(--match --cpu --length 4 --ratio 8)
fi

# The match managed from its screens: a CPU-versus-CPU friendly at the
# shortest length and the highest speed; the caller's taps and shots count
# from the match's moments.
if [ "$scenario" = matchwalk ]; then
  args=(--match --cpu --length 4 --ratio 8)
fi

# The same match as the match runner's: a CPU-versus-CPU friendly of the
# teams in TOLVANE_MATCH_TEAMS (12 1 unless given) at the shortest length and
# the highest speed; the caller fixes the frame time and the match's seed
# (TOLVANE_FIXED_FRAME_MS, TOLVANE_MATCH_SEED).
if [ "$scenario" = samematch ]; then
  # shellcheck disable=SC2206
  args=(--match ${TOLVANE_MATCH_TEAMS:-12 1} --cpu --length 4 --ratio 32)
fi

# A friendly of the two teams in TOLVANE_MATCH_TEAMS ("HOME AWAY") from the
# command line, with the caller's shots (for example of the "lineup" moment).
if [ "$scenario" = editormatch ]; then
  # shellcheck disable=SC2206
  args=(--match ${TOLVANE_MATCH_TEAMS:-0 1} --cpu --length 4)
fi

# A walk whose matches the computer plays for both sides, at the shortest
# length and the highest speed, whichever screens start them (a walk may
# ask for another speed in TOLVANE_WALK_RATIO).
if [ "$scenario" = cpuwalk ]; then
  args=(--cpu --length 4 --ratio "${TOLVANE_WALK_RATIO:-8}")
fi

# Command lines the program must refuse with a usage line and status 2,
# before any window or bus name exists.
if [ "$scenario" = badargs ]; then
  for line in "--cpux" "--match --cpux" "--match 3 7 9" "--match 3 406" "--match -1 2" "--match --length 9" \
              "--match --ratio 3" "--length 4" "--ratio 8" "--cpu --ratio 3" "extra"; do
    # shellcheck disable=SC2086
    timeout 60 "$game" $line >"$work/bad.log" 2>&1
    echo "args [$line] rc=$? lines=$(wc -l <"$work/bad.log")"
    sed 's/^/  | /' "$work/bad.log"
  done
  exit 0
fi

# Damaged core data: the program must name the problem in one line and end
# with a non-zero status instead of running on a black screen.
case "$scenario" in
  nodata|emptypak|corruptpak|cutpak|noshaders|badshader)
    data="$work/data"
    if [ "$scenario" != nodata ]; then
      cp -r "${TOLVANE_DATA_DIR:?the sample data directory}" "$data"
    fi
    case "$scenario" in
      emptypak) : >"$data/res.pak" ;;
      corruptpak) head -c 256 /dev/zero | tr '\0' '\377' | dd of="$data/res.pak" conv=notrunc status=none ;;
      cutpak) truncate -s $(( $(stat -c %s "$data/res.pak") / 2 )) "$data/res.pak" ;;
      noshaders) rm -f "$data"/shaders/* ;;
      badshader) printf 'this is not a shader\n' >"$data/shaders/main.vert" ;;
    esac
    TOLVANE_DATA_DIR="$data" timeout 60 "$game" >"$work/first.log" 2>&1
    echo "data_rc=$?"
    echo "== first"
    cat "$work/first.log"
    exit 0
    ;;
esac

# Two game processes on loopback, host and client: the host on this
# script's display and bus, the client on a display and bus of its own, each
# with its own save area; both on the ports TOLVANE_MP_PORT_BASE names (the
# host listens and answers searches there, the client searches from a port
# of its own). The client starts once the host shows the player list
# (screen 46), so that its search finds the host. Taps and shots come from
# TOLVANE_HOST_TAPS/SHOTS and TOLVANE_CLIENT_TAPS/SHOTS; the run ends once
# each has saved its last shot (TOLVANE_HOST_LAST_FILE,
# TOLVANE_CLIENT_LAST_FILE), up to TOLVANE_TWOPHONE_SECONDS (120 by default).
if [ "$scenario" = twophone ]; then
  # The session's match at the shortest length; the host's own side is the
  # computer's. A speed-up (TOLVANE_TWOPHONE_RATIO) runs that many match
  # steps a frame on both phones.
  args=(--cpu --length 4 --ratio "${TOLVANE_TWOPHONE_RATIO:-1}")
  export TOLVANE_MP_PORT_BASE="${TOLVANE_MP_PORT_BASE:-$(( 30000 + ($$ % 2000) * 8 ))}"
  export TOLVANE_MP_BROADCAST_ADDR=127.0.0.1
  mkdir -p "$work/host" "$work/client"
  exec 5>"$work/display2"
  "${orphan_guard[@]}" Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb2.log" 2>&1 &
  xvfb2=$!
  exec 5>&-
  for _ in $(seq 1 200); do [ -s "$work/display2" ] && break; sleep 0.05; done
  cpid=""
  trap '[ -n "$cpid" ] && kill "$cpid" 2>/dev/null; kill $xvfb2 2>/dev/null; cleanup' EXIT
  # Each phone's match events (states with their sides, kicks, sounds) go
  # to a log of its own, whose last lines end the output below.
  # In Bluetooth play each phone reaches the adapter service on the bus the
  # caller names for it (TOLVANE_BT_HOST_BUS, TOLVANE_BT_CLIENT_BUS; the
  # system bus when none).
  TOLVANE_BT_BUS_ADDRESS="${TOLVANE_BT_HOST_BUS:-}" TOLVANE_DEBUG_EVENTS="$work/host_events.log" \
    TOLVANE_SAVE_PREFIX="$work/host/KX2011_" TOLVANE_DEBUG_TAPS="${TOLVANE_HOST_TAPS:-}" \
    TOLVANE_DEBUG_SHOTS="${TOLVANE_HOST_SHOTS:-}" "${orphan_guard[@]}" "$game" "${args[@]}" >"$work/host.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 1200); do
    grep -qF "shows screen 46" "$work/host.log" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.05
  done
  grep -qF "shows screen 46" "$work/host.log" && echo "host_in_lobby" || echo "TIMEOUT waiting for the host's lobby"
  DISPLAY=":$(head -n1 "$work/display2")" TOLVANE_BT_BUS_ADDRESS="${TOLVANE_BT_CLIENT_BUS:-}" \
    TOLVANE_DEBUG_EVENTS="$work/client_events.log" \
    TOLVANE_SAVE_PREFIX="$work/client/KX2011_" \
    TOLVANE_DEBUG_TAPS="${TOLVANE_CLIENT_TAPS:-}" TOLVANE_DEBUG_SHOTS="${TOLVANE_CLIENT_SHOTS:-}" \
    "${orphan_guard[@]}" dbus-run-session -- "${orphan_guard[@]}" "$game" "${args[@]}" >"$work/client.log" 2>&1 &
  cpid=$!
  # Wall-clock seconds, not loop turns: on a loaded machine each turn's
  # greps over the growing logs take longer than its sleep.
  deadline=$(( SECONDS + ${TOLVANE_TWOPHONE_SECONDS:-120} ))
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -qF "saved ${TOLVANE_HOST_LAST_FILE:-none}" "$work/host.log" &&
      grep -qF "saved ${TOLVANE_CLIENT_LAST_FILE:-none}" "$work/client.log" && break
    kill -0 $pid 2>/dev/null && kill -0 $cpid 2>/dev/null || break
    sleep 0.2
  done
  grep -qF "saved ${TOLVANE_HOST_LAST_FILE:-none}" "$work/host.log" && echo "host_done" \
    || echo "TIMEOUT waiting for the host's last shot"
  grep -qF "saved ${TOLVANE_CLIENT_LAST_FILE:-none}" "$work/client.log" && echo "client_done" \
    || echo "TIMEOUT waiting for the client's last shot"
  kill -TERM $cpid 2>/dev/null
  wait $cpid
  echo "client_rc=$?"
  kill -TERM $pid
  wait $pid
  echo "host_rc=$?"
  # Where each phone was when the run ended, ahead of the long logs (a
  # failure's output may be cut in the middle).
  for side in host client; do
    echo "$side last state: $(grep -E 'enters state|shows screen' "$work/$side.log" | tail -n 1)"
    echo "$side last frames: $(grep -E '^frames ' "$work/$side.log" | tail -n 1)"
    echo "$side last shot: $(grep -E '^debug shot ' "$work/$side.log" | tail -n 1)"
  done
  for side in host client; do
    echo "$side last match events (ms, logic frame, event):"
    grep -v ' sound ' "$work/${side}_events.log" 2>/dev/null | tail -n 12 | sed 's/^/  /'
  done
  echo "== host"
  cat "$work/host.log"
  echo "== client"
  cat "$work/client.log"
  exit 0
fi

# Files the caller wants in the save area before the program starts (named
# with the save prefix, for example a replay store "KX2011_REPLAY.REC").
if [ -n "${TOLVANE_WALK_SAVE_FILES:-}" ]; then
  cp "$TOLVANE_WALK_SAVE_FILES"/* "$work/"
fi

"${orphan_guard[@]}" "$game" "${args[@]}" >"$work/first.log" 2>&1 &
pid=$!
wait_for "$work/first.log" "frames 20 state 11"

case "$scenario" in
  frames) ;;
  second)
    "$game" >"$work/second.log" 2>&1
    echo "second_rc=$?"
    wait_for "$work/first.log" "ReciveMAXIMIZE"
    echo "== second"
    cat "$work/second.log"
    ;;
  quit)
    send QUIT
    sleep 0.5
    if kill -0 $pid 2>/dev/null; then echo "alive_after_quit"; fi
    send quit
    send RESUMEGAME
    wait_for "$work/first.log" "RESUMEGAME ignored"
    n=$(grep -c '^frames' "$work/first.log")
    wait_for "$work/first.log" "frames $(( (n + 2) * 10 )) state " && echo "frames_after_stranger"
    ;;
  match|samematch)
    # Up to 300 s for the match to end and the menus to come back (the drawn
    # match takes about 50 s on an idle machine, much longer on a loaded one).
    for _ in $(seq 1 6000); do
      grep -qF "enters state 2" "$work/first.log" && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    grep -qF "enters state 2" "$work/first.log" && echo "match_back_in_menus" || echo "TIMEOUT waiting for the menus"
    ;;
  frontwalk|cpuwalk)
    # The caller passes the taps and shots of the walk and the frame of its
    # last shot (or, for a shot counted from a match moment, its file in
    # TOLVANE_WALK_LAST_FILE); up to 300 s for the program to get there on a
    # loaded machine.
    if [ -n "${TOLVANE_WALK_LAST_FILE:-}" ]; then
      last="saved ${TOLVANE_WALK_LAST_FILE}"
    else
      last="debug shot ${TOLVANE_WALK_LAST:-0} "
    fi
    # A caller may also want the save area as it stands once a given shot is
    # saved (TOLVANE_WALK_SNAPSHOT_AT, a shot file), copied to
    # TOLVANE_WALK_SNAPSHOT_DIR, so a later run can start again from there.
    # A second one may be asked for the same way (TOLVANE_WALK_SNAPSHOT2_AT,
    # TOLVANE_WALK_SNAPSHOT2_DIR).
    snap="${TOLVANE_WALK_SNAPSHOT_AT:-}"
    snap2="${TOLVANE_WALK_SNAPSHOT2_AT:-}"
    for _ in $(seq 1 6000); do
      grep -qF "$last" "$work/first.log" && break
      kill -0 $pid 2>/dev/null || break
      if [ -n "$snap" ] && grep -qF "saved $snap" "$work/first.log"; then
        mkdir -p "${TOLVANE_WALK_SNAPSHOT_DIR:?a folder for the snapshot}" \
          && cp "$work"/KX2011_* "$TOLVANE_WALK_SNAPSHOT_DIR"/ && echo "snapshot_taken"
        snap=
      fi
      if [ -n "$snap2" ] && grep -qF "saved $snap2" "$work/first.log"; then
        mkdir -p "${TOLVANE_WALK_SNAPSHOT2_DIR:?a folder for the second snapshot}" \
          && cp "$work"/KX2011_* "$TOLVANE_WALK_SNAPSHOT2_DIR"/ && echo "snapshot2_taken"
        snap2=
      fi
      sleep 0.05
    done
    grep -qF "$last" "$work/first.log" && echo "walk_done" \
      || echo "TIMEOUT waiting for the walk's last shot (${last})"
    ;;
  matchwalk)
    # Up to 580 s for the walk's last screenshot (a whole drawn match).
    for _ in $(seq 1 11600); do
      grep -qF "saved ${TOLVANE_WALK_LAST_FILE:-none}" "$work/first.log" && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    grep -qF "saved ${TOLVANE_WALK_LAST_FILE:-none}" "$work/first.log" && echo "walk_done" \
      || echo "TIMEOUT waiting for the walk's last shot ${TOLVANE_WALK_LAST_FILE:-none}"
    ;;
  editormatch)
    # Up to 300 s for the caller's last shot (the intro's boards come after
    # the loading and the walk-out).
    for _ in $(seq 1 6000); do
      grep -qF "debug shot ${TOLVANE_WALK_LAST_MOMENT:-lineup} " "$work/first.log" && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.05
    done
    grep -qF "debug shot ${TOLVANE_WALK_LAST_MOMENT:-lineup} " "$work/first.log" && echo "editormatch_done" \
      || echo "TIMEOUT waiting for the shot of ${TOLVANE_WALK_LAST_MOMENT:-lineup}"
    ;;
  menus)
    wait_for "$work/first.log" "shows screen 109" && echo "menus_reached_screen_109"
    wait_for "$work/first.log" "debug shot 105" && echo "menus_shots_taken"
    ;;
esac

kill -TERM $pid
wait $pid
echo "first_rc=$?"
echo "== first"
cat "$work/first.log"
