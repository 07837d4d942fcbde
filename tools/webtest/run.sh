#!/bin/sh
# The browser test of the web build, with puppeteer-core from the web cache outside the clone
# (scripts/install-web-deps.sh installs it there from web/package.json), then webtest.mjs with the
# arguments given.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
modules=${WAVEGATE_WEB_CACHE:-$HOME/.cache/wavegate-web}/node_modules
if [ ! -f "$modules/puppeteer-core/package.json" ]; then
    echo "webtest: no puppeteer-core in $modules: run scripts/install-web-deps.sh (make web does)" >&2
    exit 1
fi
WAVEGATE_WEBTEST_MODULES=$modules exec node "$here/webtest.mjs" "$@"
