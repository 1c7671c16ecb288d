#!/bin/sh
# Bundles the editor page into one script for Qt WebEngine 6.4 (Chromium 102).
# Usage: build.sh <output file>
set -eu
cd "$(dirname "$0")"
exec node_modules/.bin/esbuild src/main.js --bundle --target=chrome102 --format=iife --minify \
    --legal-comments=none --log-level=warning --outfile="${1:-dist/editor.js}"
