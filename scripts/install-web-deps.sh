#!/usr/bin/env bash
# Installs what the web build and its browser test need, when any is missing: Debian's
# Emscripten and Chromium, the Bullet and SQLite sources from Debian's source packages (kept
# outside the repository, in $LANERUSH_WEB_CACHE), and the npm packages of tests/web.
set -euo pipefail
cd "$(dirname "$0")/.."

CACHE="${LANERUSH_WEB_CACHE:-$HOME/.cache/lanerush-web}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten node-acorn nodejs npm chromium python3 dpkg-dev xz-utils tcl fonts-dejavu-core
  ninja-build cmake build-essential)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm ships with some Node.js builds; only ask for Debian's when there is none.
if command -v npm >/dev/null; then
  missing=("${missing[@]/npm/}")
fi
if command -v node >/dev/null; then
  missing=("${missing[@]/nodejs/}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep . || true))
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-web-deps: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  updated=1
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages need deb-src lines: the same archives and suites as the machine's deb lines.
have_sources() {
  [ -f "$CACHE/bullet.ok" ] && [ -f "$CACHE/sqlite3.ok" ]
}
if ! have_sources; then
  if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
      echo >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
      [ -s "$tmp.list" ] && "${sudo[@]}" cp "$tmp.list" /etc/apt/sources.list.d/lanerush-src.list
      rm -f "$tmp.list"
    fi
    [ -s "$tmp" ] && "${sudo[@]}" cp "$tmp" /etc/apt/sources.list.d/lanerush-src.sources
    rm -f "$tmp"
    updated=0
  fi
  [ $updated -eq 1 ] || "${sudo[@]}" apt-get update -qq
  mkdir -p "$CACHE/src"
  for pkg in bullet sqlite3; do
    [ -f "$CACHE/$pkg.ok" ] && continue
    echo "install-web-deps: fetching Debian's source package $pkg into $CACHE"
    rm -rf "${CACHE:?}/src/$pkg"
    (cd "$CACHE/src" && apt-get source -qq --download-only "$pkg" >/dev/null &&
      dpkg-source -x --no-check --skip-patches "$(ls -t ${pkg}_*.dsc | head -1)" "$pkg" >/dev/null)
    if [ "$pkg" = sqlite3 ]; then
      # The one-file source the web build compiles, made by SQLite's own build (it needs tclsh).
      (mkdir -p "$CACHE/src/sqlite3/bld" && cd "$CACHE/src/sqlite3/bld" &&
        ../configure --disable-tcl >/dev/null && make -j4 sqlite3.c >/dev/null)
    fi
    touch "$CACHE/$pkg.ok"
  done
fi

# The browser test's driver; it never downloads a browser of its own.
if [ ! -d tests/web/node_modules/playwright-core ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
