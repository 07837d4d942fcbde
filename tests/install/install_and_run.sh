#!/usr/bin/env bash
# Installs a build into a temporary prefix and starts the installed game the way a player does: by
# name from PATH (as the desktop entry does), through a link, from a folder that is neither the prefix
# nor the repository, with no content variable set. It must find <prefix>/share/wavegate by itself.
# Usage: install_and_run.sh BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail
build_dir=$(cd "$1" && pwd)
version=$2
source_dir=$(cd "$3" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

for f in bin/wavegate share/wavegate/build.json share/applications/org.wavegate.Wavegate.desktop \
  share/metainfo/org.wavegate.Wavegate.metainfo.xml share/icons/hicolor/scalable/apps/wavegate.svg \
  share/man/man6/wavegate.6.gz share/doc/wavegate/copyright share/doc/wavegate/changelog.gz; do
  [ -s "$prefix/$f" ] || fail "the install has no $f"
done
# Each PNG must be the size its folder says: width and height are bytes 16..23 of the header.
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/wavegate.png
  [ -s "$png" ] || fail "no ${size} px icon"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size} px icon is $dims"
done
gzip -t "$prefix/share/man/man6/wavegate.6.gz" || fail "the man page is not gzip"

mkdir "$tmp/elsewhere" "$tmp/links" "$tmp/data"
ln -s "$prefix/bin/wavegate" "$tmp/links/wavegate"
cd "$tmp/elsewhere"
unset WAVEGATE_CONTENT
export XDG_DATA_HOME=$tmp/data SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Which folder it read is the last word of --validate's summary.
content_of() {
  local out
  out=$("$@" --validate) || fail "$* --validate failed: $out"
  echo "${out##* in }"
}
[ "$(PATH="$prefix/bin:$PATH" content_of wavegate)" = "$prefix/share/wavegate" ] ||
  fail "started from PATH, the game read $(PATH="$prefix/bin:$PATH" content_of wavegate)"
[ "$(content_of "$tmp/links/wavegate")" = "$prefix/share/wavegate" ] ||
  fail "started through a link, the game read $(content_of "$tmp/links/wavegate")"
# A build folder inside the repository walks up to the repository's content.
if [ "${build_dir#"$source_dir"/}" != "$build_dir" ]; then
  [ "$(content_of "$build_dir/app/wavegate")" = "$source_dir/content" ] ||
    fail "the build tree's game read $(content_of "$build_dir/app/wavegate")"
fi

out=$("$prefix/bin/wavegate" --headless --scene Level1 --frames 30 2>&1) || fail "headless run: $out"
grep -q 'ran scene "Level1" for 30 frames' <<<"$out" || fail "headless run: $out"

out=$("$prefix/bin/wavegate" --version)
[ "$(head -1 <<<"$out")" = "wavegate $version" ] || fail "--version says: $out"
for lib in SDL Bullet Recast/Detour; do
  grep -Eq "^$lib [0-9]" <<<"$out" || fail "--version names no $lib version: $out"
done
# Under the sanitizers the GL driver is preloaded so that its own leaks are named and suppressed.
out=$(LD_PRELOAD="${WG_GAME_PRELOAD:-}" "$prefix/bin/wavegate" --version --offscreen)
grep -Eq '^GL [0-9]' <<<"$out" || fail "--version --offscreen names no GL renderer: $out"

# A broken install says what is missing instead of starting without content.
rm "$prefix/share/wavegate/build.json"
if out=$("$prefix/bin/wavegate" --headless --frames 1 2>&1); then fail "ran without content: $out"; fi
grep -q 'build.json' <<<"$out" || fail "no word of the missing build list: $out"
