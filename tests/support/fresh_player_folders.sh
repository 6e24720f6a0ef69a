#!/bin/sh
# Runs a test with player folders of its own: XDG_CONFIG_HOME and XDG_DATA_HOME name a fresh,
# empty temporary folder, removed when the test ends, so no test reads or writes the real home
# and none sees what another saved. GALESKERRY_PLAYER_FOLDERS tells a script it has them. The
# test's other temporary files go there too (TMPDIR), so they go with it even when a test is
# killed before it can remove them itself.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/galeskerry-player-XXXXXX")" || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'exit 143' TERM INT
GALESKERRY_PLAYER_FOLDERS="$scratch" XDG_CONFIG_HOME="$scratch/config" \
  XDG_DATA_HOME="$scratch/data" TMPDIR="$scratch" "$@"
