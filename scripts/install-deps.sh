#!/usr/bin/env bash
# Installs the Debian packages Wavegate needs to build, test and run, and only those
# that are missing, so a second run costs well under a second.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # libraries
  libsdl2-dev libepoxy-dev libbullet-dev librecast-dev nlohmann-json3-dev libglm-dev libstb-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # make bench-report: the windowed horde frame on a virtual display
  xvfb
  # make fuzz: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # fonts and headless rendering (SDL offscreen driver over EGL + llvmpipe)
  fonts-dejavu-core libegl1 libegl-mesa0 libgl1-mesa-dri libgles2
  # opening links from the game
  xdg-utils
  # style tools
  clang-format clang-tidy
  # install and package: icon rendering, the desktop's validators (the package itself needs dpkg-dev)
  librsvg2-bin desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
