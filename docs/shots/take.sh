#!/usr/bin/env bash
# Takes the README's pictures offscreen: the main menu, a wave of level 1 running into four traps,
# and level 2's boss. Run from the repository: docs/shots/take.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
game="${1:-build}/app/wavegate"
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
"$game" --headless --scene MainMenu --frames 90 --prefs "$prefs/menu.json" --screenshot docs/shot-menu.png
for run in wave boss; do
  "$game" --offscreen --script "docs/shots/$run.jsonl" --prefs "$prefs/$run.json" >/dev/null
done
ls -l docs/shot-*.png
