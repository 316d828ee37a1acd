#!/usr/bin/env bash
# Builds the web page into build-web/: index.html, style.css, words.js,
# triven.js, facts.js (written from the C++), guide.html (the README's user's
# guide), the web app manifest, its icon and the service worker sw.js, and
# the program as triven-web.js and triven-web.wasm, a static site that
# works from any static host (offline and installable where it is served
# over https or from this machine). The tables the program needs (Shift-JIS, font) are
# made by a native build first (build-web-host/), since the browser's C
# library cannot make them, and so is facts.js; emscripten builds in
# build-web-wasm/.
#   --serve   then serves build-web/ on 127.0.0.1 and prints the address
#             (TRIVEN_WEB_PORT chooses the port; default 8080, 0 for any)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
case "${1:-}" in
  "") ;;
  --serve) serve=1 ;;
  *) echo "usage: scripts/web.sh [--serve]" >&2; exit 2 ;;
esac
bash scripts/install-deps.sh web
# Debian's node does not look in /usr/share/nodejs, where emscripten's
# JavaScript modules (acorn, ...) are.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs="${TRIVEN_JOBS:-$(nproc)}"
[ -z "${TRIVEN_JOBS:-}" ] && [ "$jobs" -gt 8 ] && jobs=8

# The presets web-host and web of CMakePresets.json.
cmake --preset web-host >/dev/null
cmake --build --preset web-host -j"$jobs"
host="$PWD/build-web-host/generated"
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j"$jobs"

mkdir -p build-web
rm -f build-web/*
cp web/page/index.html web/page/style.css web/page/words.js web/page/triven.js \
  web/page/manifest.webmanifest web/page/icon.svg build-web/
cp build-web-wasm/triven-web.js build-web-wasm/triven-web.wasm "$host/facts.js" build-web/
node scripts/guide.js README.md build-web/guide.html
# The service worker carries the mark of this build, a digest of the site's
# files: a new build is a new worker, which replaces the files it keeps.
build_mark="$(cd build-web && cat -- * | sha256sum | cut -c1-16)"
sed "s/@BUILD@/$build_mark/" web/page/sw.js >build-web/sw.js
echo "web page built in build-web/ (build $build_mark)"

if [ "$serve" = 1 ]; then
  exec node scripts/serve.js build-web "${TRIVEN_WEB_PORT:-8080}"
fi
