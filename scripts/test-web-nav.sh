#!/usr/bin/env bash
# The navigation tests of the web build, under node: builds test_nav_web in the web build folder
# (configuring it with emcmake if `make web` has not) and runs it with the browser build of
# Recast and Detour loaded first. Needs scripts/install-web-deps.sh to have run.
#   scripts/test-web-nav.sh [web build folder, default $WEB_DIR or build-web] [test arguments]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-${WEB_DIR:-build-web}}
shift $(($# > 0 ? 1 : 0))
# emscripten's JavaScript optimiser needs Debian's node packages (acorn), which node 20 does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
  echo "test-web-nav: no /usr/src/googletest: run scripts/install-deps.sh (Debian's googletest)" >&2
  exit 1
fi
cmake --build "$dir" --target test_nav_web -j "${JOBS:-$(nproc)}"
exec node --no-experimental-fetch "$root/tests/engine/nav/web/run.mjs" "$dir/tests/engine/nav/web/test_nav_web.js" "$@"
