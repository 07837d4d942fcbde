#!/usr/bin/env bash
# Installs what the web build needs, once, and only what is missing:
#   - Debian's emscripten and chromium (the browser test), and dpkg-dev (apt-get source);
#   - SDL 2.26 and Bullet 3.24 built from Debian's source packages with emscripten, installed into
#     a prefix in the web cache (outside the clone, so a fresh clone reuses it);
#   - the npm packages of web/package.json (pinned by its lock), installed with `npm ci` into the cache
#     (its node_modules is the cache's own: $WAVEGATE_WEB_CACHE/node_modules).
# A second run with everything in place only checks stamps and returns in well under a second.
#
# Usage: scripts/install-web-deps.sh [--enable-deb-src]
#   --enable-deb-src (or WAVEGATE_ENABLE_DEB_SRC=1) lets the script add a deb-src sources file of its own
#   (/etc/apt/sources.list.d/wavegate-deb-src.sources, mirroring the system's deb entries) when apt has no
#   source packages yet; without it the script never touches apt's sources and says what is missing.
# Environment: WAVEGATE_WEB_CACHE (default ~/.cache/wavegate-web), JOBS (default: nproc).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${WAVEGATE_WEB_CACHE:-$HOME/.cache/wavegate-web}
prefix=$cache/prefix
jobs=${JOBS:-$(nproc)}
enable_deb_src=${WAVEGATE_ENABLE_DEB_SRC:-0}
# Upstream versions the web build is made and tested with; the Debian revision may move on.
sdl_upstream=2.26
bullet_upstream=3.24
deb_src_file=/etc/apt/sources.list.d/wavegate-deb-src.sources

for arg in "$@"; do
  case "$arg" in
    --enable-deb-src) enable_deb_src=1 ;;
    -h | --help)
      sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "install-web-deps: unknown option $arg (try --help)" >&2
      exit 2
      ;;
  esac
done

say() { echo "install-web-deps: $*"; }
fail() {
  echo "install-web-deps: $*" >&2
  exit 1
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

installed() { dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed'; }

apt_packages() {
  local wanted=(emscripten chromium dpkg-dev cmake ninja-build xz-utils)
  local missing=()
  for p in "${wanted[@]}"; do installed "$p" || missing+=("$p"); done
  # node and npm may come from another node distribution than Debian's: the commands are what counts.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The system's binary entries, as deb-src entries in a file of our own (deb822 and one-line lists).
write_deb_src_file() {
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$deb_src_file" ] || continue
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ && /deb\.debian\.org|debian-security|\/debian/ {
           gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    local lines
    lines=$(grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep -i debian | sed 's/^deb[[:space:]]/deb-src /' || true)
    if [ -n "$lines" ]; then
      echo "$lines" >"$tmp.list"
      "${sudo_cmd[@]}" install -m 644 "$tmp.list" /etc/apt/sources.list.d/wavegate-deb-src.list
      rm -f "$tmp.list"
    fi
  fi
  if [ -s "$tmp" ]; then
    "${sudo_cmd[@]}" install -m 644 "$tmp" "$deb_src_file"
  fi
  rm -f "$tmp"
}

have_source() { apt-cache showsrc "$1" 2>/dev/null | grep -q "^Version: $2"; }

ensure_deb_src() {
  have_source libsdl2 "$sdl_upstream" && have_source bullet "$bullet_upstream" && return 0
  if [ "$enable_deb_src" != 1 ]; then
    fail "apt has no source packages for libsdl2 $sdl_upstream / bullet $bullet_upstream. Run again with
  --enable-deb-src (or WAVEGATE_ENABLE_DEB_SRC=1) to let this script add $deb_src_file,
  or add deb-src entries yourself."
  fi
  say "adding $deb_src_file"
  write_deb_src_file
  "${sudo_cmd[@]}" apt-get update -qq
  have_source libsdl2 "$sdl_upstream" || fail "no libsdl2 $sdl_upstream source package even with deb-src entries"
  have_source bullet "$bullet_upstream" || fail "no bullet $bullet_upstream source package even with deb-src entries"
}

# Unpacks Debian's source package $1 (upstream version $2) under $cache/src and prints its folder.
fetch_source() {
  local pkg=$1 upstream=$2 version dir
  version=$(apt-cache showsrc "$pkg" | awk -v v="$upstream" '$1 == "Version:" && index($2, v) == 1 { print $2; exit }')
  [ -n "$version" ] || fail "no $pkg $upstream source package"
  dir=$cache/src/$pkg-$version
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$cache/src/download-$pkg"
    mkdir -p "$cache/src/download-$pkg"
    (cd "$cache/src/download-$pkg" && apt-get source -qq --download-only "$pkg=$version" >&2)
    local dsc
    dsc=$(ls "$cache/src/download-$pkg"/*.dsc)
    dpkg-source --no-check -x "$dsc" "$dir" >&2
    rm -rf "$cache/src/download-$pkg"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

emscripten_env() {
  # Emscripten's JS optimizer needs Debian's acorn, which node does not look for by itself.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

build_sdl() {
  local stamp=$prefix/.stamp-sdl2-$sdl_upstream
  [ -f "$stamp" ] && return 0
  local src
  src=$(fetch_source libsdl2 "$sdl_upstream")
  say "building SDL $sdl_upstream with emscripten (once)"
  emscripten_env
  local build=$cache/build/sdl2
  rm -rf "$build"
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_TESTS=OFF -DSDL_INSTALL_TESTS=OFF >"$cache/build/sdl2.log" 2>&1 ||
    fail "configuring SDL failed: see $cache/build/sdl2.log"
  cmake --build "$build" -j "$jobs" >>"$cache/build/sdl2.log" 2>&1 || fail "building SDL failed: see $cache/build/sdl2.log"
  cmake --install "$build" >>"$cache/build/sdl2.log" 2>&1 || fail "installing SDL failed: see $cache/build/sdl2.log"
  touch "$stamp"
}

build_bullet() {
  local stamp=$prefix/.stamp-bullet-$bullet_upstream
  [ -f "$stamp" ] && return 0
  local src
  src=$(fetch_source bullet "$bullet_upstream")
  say "building Bullet $bullet_upstream with emscripten (once)"
  emscripten_env
  local build=$cache/build/bullet
  rm -rf "$build"
  # Only the four libraries the game links, in single precision like Debian's own build.
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW \
    >"$cache/build/bullet.log" 2>&1 || fail "configuring Bullet failed: see $cache/build/bullet.log"
  cmake --build "$build" -j "$jobs" --target BulletSoftBody BulletDynamics BulletCollision LinearMath \
    >>"$cache/build/bullet.log" 2>&1 || fail "building Bullet failed: see $cache/build/bullet.log"
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  find "$build" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
  touch "$stamp"
}

npm_packages() {
  local dir=$cache lock=$repo/web/package-lock.json
  local sum
  sum=$(cat "$repo/web/package.json" "$lock" | sha256sum | cut -c1-16)
  [ -f "$dir/.stamp-npm-$sum" ] && [ -d "$dir/node_modules" ] && return 0
  say "installing the npm packages of web/package.json into $dir"
  mkdir -p "$dir"
  rm -f "$dir"/.stamp-npm-*
  cp "$repo/web/package.json" "$lock" "$dir/"
  # No install scripts: nothing may download a browser or a binary of its own.
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  touch "$dir/.stamp-npm-$sum"
}

apt_packages
if [ ! -f "$prefix/.stamp-sdl2-$sdl_upstream" ] || [ ! -f "$prefix/.stamp-bullet-$bullet_upstream" ]; then
  mkdir -p "$cache/src" "$cache/build" "$prefix"
  ensure_deb_src
  build_sdl
  build_bullet
fi
npm_packages
