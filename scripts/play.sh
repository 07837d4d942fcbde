#!/usr/bin/env bash
# Runs level 1 from a build folder: in a window when a display is there; otherwise headless, driving
# the hero through the console for a few seconds and printing what happened. Extra arguments go to
# the game (e.g. --lang ru).
set -euo pipefail
build_dir="${1:-build}"
game="$build_dir/app/wavegate"
shift || true

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" --scene Level1 "$@"
fi

echo "No display: running level 1 headless for a few seconds."
# What each console line does, in the order sent; the game answers each with one JSON line.
steps=(
  "load level 1|{\"cmd\":\"load\",\"scene\":\"Level1\"}"
  "settle for half a second|{\"cmd\":\"step\",\"seconds\":0.5}"
  "hero stands at|{\"cmd\":\"get\",\"object\":\"tag:Player\",\"component\":\"Transform\",\"field\":\"position\"}"
  "hold right|{\"cmd\":\"axis\",\"name\":\"Horizontal\",\"value\":1}"
  "run for 2 s|{\"cmd\":\"step\",\"seconds\":2}"
  "let go|{\"cmd\":\"axis\",\"name\":\"Horizontal\",\"value\":0}"
  "hero has run to|{\"cmd\":\"get\",\"object\":\"tag:Player\",\"component\":\"Transform\",\"field\":\"position\"}"
  "press jump|{\"cmd\":\"key\",\"key\":\"space\",\"state\":\"down\"}"
  "a quarter second up|{\"cmd\":\"step\",\"seconds\":0.25}"
  "release jump|{\"cmd\":\"key\",\"key\":\"space\",\"state\":\"up\"}"
  "hero in the air at|{\"cmd\":\"get\",\"object\":\"tag:Player\",\"component\":\"Transform\",\"field\":\"position\"}"
  "land|{\"cmd\":\"step\",\"seconds\":1.5}"
  "on the ground again|{\"cmd\":\"get\",\"object\":\"tag:Player\",\"component\":\"PlayerMotor\",\"field\":\"isGrounded\"}"
  "shadow under the hero|{\"cmd\":\"get\",\"object\":\"tag:Shadow\",\"component\":\"Transform\",\"field\":\"position\"}"
  "camera at|{\"cmd\":\"get\",\"object\":\"tag:MainCamera\",\"component\":\"Transform\",\"field\":\"position\"}"
  "an enemy pays 25 trap coins|{\"cmd\":\"call\",\"object\":\"tag:GameController\",\"component\":\"GameController\",\"method\":\"PlusMinusCoins\",\"args\":[25]}"
  "trap coins shown|{\"cmd\":\"get\",\"object\":\"HUD/TrapCoins/Value\",\"component\":\"Text\",\"field\":\"text\"}"
  "portal life shown|{\"cmd\":\"get\",\"object\":\"Level/Portal/Life\",\"component\":\"TextLabel\",\"field\":\"text\"}"
  "game time|{\"cmd\":\"time\"}"
  "quit|{\"cmd\":\"quit\"}"
)

labels=()
commands=""
for s in "${steps[@]}"; do
  labels+=("${s%%|*}")
  commands+="${s#*|}"$'\n'
done

prefs="$(mktemp -d)/prefs.json"
i=0
while IFS= read -r answer; do
  printf '%-28s %s\n' "${labels[$i]:-}:" "$answer"
  i=$((i + 1))
done < <(printf '%s' "$commands" | "$game" --headless --console --prefs "$prefs" "$@" 2>/dev/null)
rm -rf "$(dirname "$prefs")"
