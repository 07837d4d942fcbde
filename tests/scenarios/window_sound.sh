#!/usr/bin/env bash
# A game in a window plays its sound: level 1 runs for a few seconds on SDL's offscreen video
# driver and its disk audio driver, and what reached the "sound card" must not be silence.
# Usage: window_sound.sh GAME OUT_DIR
set -euo pipefail
game=$1
out=$2
raw=$out/window-sound.raw
rm -f "$raw"
# GAME_PRELOAD: what the sanitizer build preloads into the game alone (never into this shell).
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$raw SDL_DISKAUDIODELAY=0 \
  LD_PRELOAD=${GAME_PRELOAD:-} "$game" --scene Level1 --seconds 3 --prefs "$out/window-sound-prefs.json" 2>/dev/null
[ -s "$raw" ] || { echo "window_sound: nothing reached the sound device"; exit 1; }
# 32-bit float samples: the loudest must be well above silence.
peak=$(od -An -v -tf4 "$raw" | awk '{for (i = 1; i <= NF; i++) { v = $i < 0 ? -$i : $i; if (v > m) m = v }} END {printf "%.4f", m}')
echo "window_sound: $(stat -c %s "$raw") bytes, peak $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || { echo "window_sound: only silence reached the sound device"; exit 1; }
