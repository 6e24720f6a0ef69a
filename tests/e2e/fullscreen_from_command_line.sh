#!/usr/bin/env bash
# Starts the game fullscreen with settings on its command line, as a desktop entry or a script
# would: the window covers the screen, and Escape still quits cleanly.
# The game gets fresh player folders, also when this script is run by hand.
[ -n "${GALESKERRY_PLAYER_FOLDERS:-}" ] ||
  exec "$(dirname "$0")/../support/fresh_player_folders.sh" "$0" "$@"
set -u
game="$1"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

"$game" --fullscreen --mute --softer-lightning --mouse-speed=0.5 >"$log" 2>&1 &
pid=$!

. "$(dirname "$0")/game_window.sh"
window="$(wait_for_game_window "$pid")" || exit 1

screen="$(xdotool getdisplaygeometry | tr ' ' 'x')"
geometry=""
for _ in $(seq 1 50); do
  geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
  [ "$geometry" = "$screen" ] && break
  sleep 0.1
done
if [ "$geometry" != "$screen" ]; then
  echo "window is $geometry, expected the screen's $screen"; kill "$pid" 2>/dev/null; exit 1
fi

quit_with_escape "$pid" "$window"
status=$?
[ "$status" -eq 0 ] || { cat "$log"; echo "exit code $status, expected 0"; exit 1; }
