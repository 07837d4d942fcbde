#!/usr/bin/env bash
# Runs level 1 from a build folder: in a window when a display is there; otherwise offscreen, driving
# the hero through the console for a few seconds and saying in a few lines what was played, with a
# picture and a recording of it. Extra arguments go to the game (e.g. --lang ru).
set -euo pipefail
build_dir="${1:-build}"
game="$build_dir/app/wavegate"
shift || true

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" --scene Level1 "$@"
fi

shot="$build_dir/play-level1.png"
sound="$build_dir/play-level1.wav"
rm -f "$shot" "$sound"

# The console lines, in order; each answer is one JSON line, read back by position below.
commands='{"cmd":"load","scene":"Level1"}
{"cmd":"step","seconds":0.5}
{"cmd":"get","object":"tag:Player","component":"Transform","field":"position"}
{"cmd":"axis","name":"Horizontal","value":1}
{"cmd":"step","seconds":2}
{"cmd":"axis","name":"Horizontal","value":0}
{"cmd":"get","object":"tag:Player","component":"Transform","field":"position"}
{"cmd":"key","key":"space","state":"down"}
{"cmd":"step","seconds":0.25}
{"cmd":"key","key":"space","state":"up"}
{"cmd":"get","object":"tag:Player","component":"Transform","field":"position"}
{"cmd":"step","seconds":1.5}
{"cmd":"get","object":"tag:Player","component":"PlayerMotor","field":"isGrounded"}
{"cmd":"call","object":"tag:GameController","component":"GameController","method":"PlusMinusCoins","args":[25]}
{"cmd":"step","seconds":0.3}
{"cmd":"get","object":"HUD/TrapCoins/Value","component":"Text","field":"text"}
{"cmd":"get","object":"GameController","component":"GameController","field":"portalLifeCount"}
{"cmd":"screenshot","path":"'"$shot"'"}
{"cmd":"time"}
{"cmd":"quit"}'

prefs_dir="$(mktemp -d)"
trap 'rm -rf "$prefs_dir"' EXIT
run() { printf '%s\n' "$commands" | "$game" --console --prefs "$prefs_dir/prefs.json" "$@" 2>"$prefs_dir/log"; }
# Offscreen rendering gives the picture; without it (no EGL) the run is headless and has none.
if ! answers="$(run --offscreen --audio-out "$sound" "$@")"; then
  answers="$(run --headless --audio-out "$sound" "$@")" || {
    echo "wavegate could not run level 1 headless:" >&2
    cat "$prefs_dir/log" >&2
    exit 1
  }
fi
mapfile -t lines <<<"$answers"

# The "value" of answer n: an array without brackets, a string without quotes, or a plain value.
value() { sed -E 's/.*"value":\[?"?([^]"}]*)"?\]?\}.*/\1/' <<<"${lines[$1]:-}"; }
xz() { IFS=, read -r x _ z <<<"$(value "$1")"; printf '(%.1f, %.1f)' "$x" "$z"; }
height() { IFS=, read -r _ y _ <<<"$(value "$1")"; printf '%.1f' "$y"; }
seconds="$(sed -E 's/.*"time":([0-9.]+).*/\1/' <<<"${lines[18]:-}")"

printf 'No display, so level 1 was played offscreen for %.1f s of game time:\n' "$seconds"
echo "  the hero ran right from $(xz 2) to $(xz 6), jumped to a height of $(height 10) and landed" \
  "($( [ "$(value 12)" = true ] && echo "on the ground again" || echo "still in the air"))."
echo "  An enemy's 25 trap coins were paid: the HUD shows $(value 15) coins; the portal has $(value 16) life."
if grep -q '"ok":true' <<<"${lines[17]:-}"; then
  echo "  Picture of the last moment: $shot"
else
  echo "  No picture: offscreen rendering is not available here."
fi
[ -s "$sound" ] && echo "  What it sounded like: $sound"
echo "For a window, run 'make play' from a desktop session (DISPLAY or WAYLAND_DISPLAY set)," \
  "or start $game --scene Level1 there."
