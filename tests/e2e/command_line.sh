#!/usr/bin/env bash
# What the game prints and returns for each kind of command line a player may type. Run without
# a display, so a command line the game accepts goes on until the window cannot open (exit 1):
# that shows the resource-directory line comes first and does not stop the game.
# The game gets fresh player folders, also when this script is run by hand.
[ -n "${GALESKERRY_PLAYER_FOLDERS:-}" ] ||
  exec "$(dirname "$0")/../support/fresh_player_folders.sh" "$0" "$@"
set -u
game="$1"
resource_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/no-shaders/models"
hint="; pass the game's resource directory as the only argument (see galeskerry --help)"
window_failure="Galeskerry could not open its OpenGL 3.3 window; see the messages above."

# arguments | exit code | text the output must hold ("" for none) | text it must not hold
cases=(
  "--bogus|2|galeskerry: unknown option --bogus|"
  "-x|2|galeskerry: unknown option -x|"
  "$resource_dir --windowed|2|galeskerry: unknown option --windowed|"
  "--music-volume=150 $resource_dir|2|galeskerry: --music-volume=150 is out of range: --music-volume takes a whole number from 0 to 100|"
  "--mouse-speed|2|galeskerry: --mouse-speed needs a value: --mouse-speed=X with X a number from 0.25 to 4|"
  "--detail=ultra|2|galeskerry: --detail=ultra is not auto, low, medium or high|"
  "--storm-volume=loud|2|galeskerry: --storm-volume=loud is not a whole number from 0 to 100|"
  "--music-volume=40 --mute --mouse-speed=0.5 --invert-mouse --softer-lightning --detail=low $resource_dir|1|$window_failure|resource directory"
  "/nonexistent/sea|1|Galeskerry: resource directory /nonexistent/sea not found$hint|"
  "$scratch/no-shaders|1|Galeskerry: resource directory $scratch/no-shaders has no shaders folder$hint|"
  "$resource_dir|1|$window_failure|resource directory"
  "--help|0|Usage: galeskerry [OPTION]... [RESOURCE_DIR]|unknown option"
  "--course 42 $resource_dir|1|Course 0042|"
  "--course=9999 $resource_dir|1|Course 9999|"
  "--course abc|2|galeskerry: --course=abc is not a whole number from 1 to 9999|"
  "--course 0 $resource_dir|2|galeskerry: --course=0 is out of range: --course takes a whole number from 1 to 9999|"
  "--course=10000|2|galeskerry: --course=10000 is out of range: --course takes a whole number from 1 to 9999|"
  "--course|2|galeskerry: --course needs a value: --course=N with N a whole number from 1 to 9999|"
  "--records|0|Course  Best      Set (UTC)               Runs   Wins  Medal|"
  "--rival-times 5-1 $resource_dir|2|galeskerry: --rival-times=5-1 is not a range of courses: --rival-times=FROM-TO with FROM and TO courses from 1 to 9999, FROM not after TO|"
  "--rival-times=0-3|2|galeskerry: --rival-times=0-3 is not a range of courses: --rival-times=FROM-TO with FROM and TO courses from 1 to 9999, FROM not after TO|"
  "--ghost|2|galeskerry: --ghost needs a file: --ghost FILE with FILE a ghost file (ghosts/course-NNNN.ghost)|"
)

failed=0
# A check of its own: name, then whether it held.
check() {
  if [ "$2" = ok ]; then
    echo "ok   $1"
  else
    failed=1
    echo "FAIL $1: $2"
    echo "$output" | sed 's/^/     | /'
  fi
}

# The course report: the header, then one line a course in course order, each with its outcome,
# the run's seconds and the course's straight-line limit.
output="$(cd "$scratch" && "$game" --rival-times 41-43 "$resource_dir" 2>&1)"
status=$?
if [ "$status" -ne 0 ]; then
  check "--rival-times 41-43" "exit code $status"
elif [ "$(sed -E 's/^([0-9]+),(won|rock|tentacle|time),[0-9]+[.][0-9]{2},[0-9]+[.][0-9]{2}$/\1/' \
          <<<"$output" | tr '\n' ' ')" != "course,outcome,seconds,limit 41 42 43 " ]; then
  check "--rival-times 41-43" "not a header and three course lines"
else
  check "--rival-times 41-43" ok
fi

# What stands in the player's data folder never holds --records up, and --records changes none
# of it: not a named pipe, not a newer version's records.
data="$XDG_DATA_HOME/galeskerry"
mkdir -p "$data"
mkfifo "$data/records.txt"
output="$(timeout 20 "$game" --records 2>&1)"
status=$?
if [ "$status" -ne 0 ]; then
  check "--records with a named pipe for records.txt" "exit code $status"
elif ! grep -qxF "$data/records.txt is a named pipe, not a file; it is left as it is" <<<"$output"; then
  check "--records with a named pipe for records.txt" "the pipe is not named"
elif [ ! -p "$data/records.txt" ]; then
  check "--records with a named pipe for records.txt" "the pipe is gone"
else
  check "--records with a named pipe for records.txt" ok
fi
rm -f "$data/records.txt"
newer="galeskerry-records 2
course 0042 0123456789abcdef 38.4 2026-12-13T10:03:00Z 5 3 medal=gold
end 1"
printf '%s\n' "$newer" >"$data/records.txt"
output="$(timeout 20 "$game" --records 2>&1)"
status=$?
if [ "$status" -ne 0 ] || ! grep -q "^0042 .*38.4 s" <<<"$output"; then
  check "--records with a newer version's records" "exit code $status, or course 0042 not listed"
elif [ "$(cat "$data/records.txt")" != "$newer" ] || ls "$data" | grep -q damaged; then
  check "--records with a newer version's records" "the file was changed or moved"
else
  check "--records with a newer version's records" ok
fi
mkfifo "$scratch/friend.ghost"
output="$(cd "$scratch" && timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$game" --ghost friend.ghost 2>&1)"
status=$?
if [ "$status" -ne 2 ] || ! grep -qxF "galeskerry: friend.ghost is a named pipe, not a file" <<<"$output"; then
  check "--ghost with a named pipe" "exit code $status, or the pipe is not named"
else
  check "--ghost with a named pipe" ok
fi

for case in "${cases[@]}"; do
  IFS='|' read -r arguments expected_status expected_text forbidden_text <<<"$case"
  # shellcheck disable=SC2086  # the arguments are split as a shell would split them
  output="$(cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY "$game" $arguments 2>&1)"
  status=$?
  problems=()
  [ "$status" -eq "$expected_status" ] || problems+=("exit code $status, expected $expected_status")
  grep -qxF -- "$expected_text" <<<"$output" || problems+=("no line '$expected_text'")
  if [ -n "$forbidden_text" ] && grep -qF -- "$forbidden_text" <<<"$output"; then
    problems+=("says '$forbidden_text'")
  fi
  case "$expected_status" in
    2) grep -qxF "Usage: galeskerry [OPTION]... [RESOURCE_DIR]" <<<"$output" ||
         grep -qxF "See galeskerry --help for the options and their values." <<<"$output" ||
         problems+=("no usage")
       grep -qxF "$window_failure" <<<"$output" && problems+=("tried to open the window") ;;
    1) # The game goes on after naming the directory: the window's failure comes after it.
       grep -qxF "$window_failure" <<<"$output" || problems+=("did not go on to open the window")
       [ "$(head -n 1 <<<"$output")" = "$expected_text" ] || [ "$expected_text" = "$window_failure" ] ||
         problems+=("the resource directory is not named first") ;;
  esac
  if [ "${#problems[@]}" -eq 0 ]; then
    echo "ok   galeskerry $arguments -> $status"
  else
    failed=1
    echo "FAIL galeskerry $arguments: ${problems[*]}"
    echo "$output" | sed 's/^/     | /'
  fi
done
exit "$failed"
