#!/usr/bin/env bash
# A player with the keyboard only, or with the mouse only, in a real window on a virtual display
# (Xvfb), with real X input events (xdotool): from the splash through the tutorial, a run, a
# revival by the host's video, a second death ended with "No", the result board and back home.
# Every step waits for the screen the runner logs ("vornel: screen ...") and fails, naming the
# step and the screens seen, when it does not come.
#   display_walk.sh keys|mouse VORNEL            the runner `vornel`
#   display_walk.sh keys JAVA JAR LIBDIR         the Java launcher over libvornel.so
set -euo pipefail

mode=$1
shift
for tool in Xvfb xdotool xwininfo; do
  command -v $tool >/dev/null || { echo "display_walk: needs $tool (scripts/setup)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

log=$work/game.log
fail() {
  echo "display_walk ($mode): $1"
  echo "--- screens seen:"
  grep 'vornel: screen' "$log" || true
  echo "--- end of the game's log:"
  tail -n 20 "$log"
  exit 1
}

# A display of its own: Xvfb picks a free number and writes it to the descriptor.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 number <&3 || { echo "display_walk: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$number

# A fresh install (Play opens the tutorial) whose host video lasts one second.
mkdir -p "$work/store"
printf 'vornel.video.seconds=1\n' >"$work/store/host.properties"
export VORNEL_SERVICE_URL=http://127.0.0.1:9
if [ $# -eq 1 ]; then
  "$1" --writable "$work/store/" >"$log" 2>&1 &
else
  "$1" -Djava.library.path="$3" -cp "$2" vornel.host.VornelLauncher --writable "$work/store/" >"$log" 2>&1 &
fi
game_pid=$!

# Waits until the last screen logged is $1 (a regular expression), at most $2 seconds.
screens_before=0
await() {
  local what=$1 limit=${2:-30} waited=0
  while :; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$what\""
    local last
    last=$( (grep 'vornel: screen ' "$log" || true) | tail -n 1 | sed 's/.*vornel: screen //')
    if [[ "$last" =~ ^($what)$ ]]; then
      sleep 0.3 # the dialog's drop-in, the focus
      return
    fi
    [ "$waited" -ge $((limit * 10)) ] && fail "stuck: waited ${limit} s for \"$what\", last \"$last\""
    sleep 0.1
    waited=$((waited + 1))
  done
}

window=""
find_window() {
  # Up to half a minute: on a loaded machine the X server may be slow to list a new window.
  for _ in $(seq 300); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"VornelReborn"/ { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled VornelReborn"
  # No window manager: the keyboard goes to the window under the pointer.
  xdotool mousemove --window "$window" 568 620
}
key() { xdotool key --delay 80 "$@"; }
# A click at design point (x, y from the top) of the 1136 x 640 window.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.2; }
# A dialog's button, once the panel has dropped in (a second) and stands still.
press() { sleep 1; click "$@"; }

await 'loading|home' 20
find_window
await home 30

if [ "$mode" = keys ]; then
  key Tab Return # the first button in reading order, Tutorial (and Play opens it too)
else
  click 768 290 # Play, which on a fresh install opens the tutorial
fi
await 'tutorial step 0'
# Step 0: a jump; step 1: the shot once the player has landed; step 2: any key or touch goes
# on; step 3: the jump over the bullet coming back; step 4: Play.
if [ "$mode" = keys ]; then jump() { key space; }; fire() { key j; }; on() { key space; }; else
  jump() { click 284 320; }; fire() { click 852 320; }; on() { click 568 400; }; fi
jump
await 'tutorial step 1'
sleep 1.5 # landing
fire
await 'tutorial step 2'
on
await 'tutorial step 3' # the bullet is near: the tutorial waits for the jump
jump
await 'tutorial step 4' 20
if [ "$mode" = keys ]; then key Tab Return; else click 568 190; fi
await run 15

# Standing still, the player is hit: the first death offers the host's video.
await 'run over, dialog video-offer' 60
if [ "$mode" = keys ]; then key Tab Return; else press 248 500; fi
await run 20 # revived once the video has been watched

await 'run over, dialog invite-offer' 60
if [ "$mode" = keys ]; then key Tab Tab Tab Return; else press 888 500; fi # "No"
await result 15

if [ "$mode" = keys ]; then key Tab Tab Return; else press 248 492; fi
await home 15

if [ $# -gt 1 ]; then
  # The launcher names the scene it ends in: the back key on the home menu ends the game, and
  # with it the director and its scene, before the host asks to stop.
  key Escape
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the back key on the home menu did not end the game"
  wait "$game_pid" || true
  game_pid=""
  grep -q '^vornel: ending in HomeScene$' "$log" || fail "the launcher did not name the home scene it ended in"
fi
echo "display_walk ($mode): splash, home, tutorial, run, revival, result and home again"
