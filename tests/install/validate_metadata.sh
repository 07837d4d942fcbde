#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo against the desktop's own validators, where installed.
# Exit 77 (skipped) when neither is.
# Usage: validate_metadata.sh PACKAGING_DIR APP_ID
set -euo pipefail
dir=$1
id=$2
checked=0
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$dir/$id.desktop"
  checked=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$dir/$id.metainfo.xml"
  checked=1
fi
if [ "$checked" = 0 ]; then
  echo "neither desktop-file-validate nor appstreamcli is installed"
  exit 77
fi
