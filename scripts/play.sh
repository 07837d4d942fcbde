#!/usr/bin/env bash
# Runs the game from a build folder: in a window when a display is there, headless otherwise.
set -euo pipefail
build_dir="${1:-build}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build_dir/app/wavegate" "${@:2}"
else
  exec "$build_dir/app/wavegate" --headless --seconds 5 "${@:2}"
fi
