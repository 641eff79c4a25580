#!/usr/bin/env bash
# Puts the page's own files beside the built script, wasm and packed content in $1, with a
# service worker that names this build's files (a new build replaces the old cache).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-web}
cp web/index.html web/manifest.webmanifest web/icon.svg "$out/"
python3 scripts/web-icon.py "$out/icon-192.png" 192
python3 scripts/web-icon.py "$out/icon-512.png" 512
files=(index.html lanerush.js lanerush.wasm lanerush.data manifest.webmanifest icon.svg icon-192.png icon-512.png)
version=$(cat "${files[@]/#/$out/}" | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" web/sw.js >"$out/sw.js"
echo "web: $out/index.html ($(du -ch "${files[@]/#/$out/}" | tail -1 | cut -f1) in all)"
