#!/usr/bin/env bash
# Starts the game as a player would, changes a setting on the title's list and, with the list
# still open, asks the game to end with a signal (as Ctrl-C in its terminal or a logout does):
# the game closes cleanly and the setting is saved.
# The game gets fresh player folders, also when this script is run by hand.
[ -n "${GALESKERRY_PLAYER_FOLDERS:-}" ] ||
  exec "$(dirname "$0")/../support/fresh_player_folders.sh" "$0" "$@"
set -u
game="$1"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
settings="$XDG_CONFIG_HOME/galeskerry/settings.conf"

"$game" >"$log" 2>&1 &
pid=$!

. "$(dirname "$0")/game_window.sh"
window="$(wait_for_game_window "$pid")" || exit 1

sleep 1
# The start prompt, the story, the title; its list; the music line, one step down.
for key in Return Return o Down Left; do
  xdotool windowfocus --sync "$window" key "$key"
  sleep 0.5
done
kill -TERM "$pid"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game did not close after SIGTERM"
  kill -9 "$pid"
  exit 1
fi
wait "$pid"
status=$?
cat "$log"
[ "$status" -eq 0 ] || { echo "exit code $status, expected 0"; exit 1; }
grep -qx "music-volume = 90" "$settings" 2>/dev/null ||
  { echo "the music volume set on the list was not saved"; cat "$settings" 2>/dev/null; exit 1; }
