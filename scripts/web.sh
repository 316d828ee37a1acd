#!/usr/bin/env bash
# Builds the web page into build-web/: index.html, style.css, triven.js, and
# the program as triven-web.js and triven-web.wasm, a static site that works
# from any static host. The tables the program needs (Shift-JIS, font) are
# made by a native build first (build-web-host/), since the browser's C
# library cannot make them; emscripten builds in build-web-wasm/.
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

cmake -S . -B build-web-host -DCMAKE_BUILD_TYPE=Release -DTRIVEN_TESTS=OFF >/dev/null
cmake --build build-web-host -j"$jobs" --target triven_sjis_table triven_font_table
host="$PWD/build-web-host/generated"
emcmake cmake -S . -B build-web-wasm -DCMAKE_BUILD_TYPE=Release -DTRIVEN_TESTS=OFF \
  -DTRIVEN_SJIS_TABLE="$host/sjis_table_data.cpp" -DTRIVEN_FONT_TABLE="$host/font_table.cpp" >/dev/null
cmake --build build-web-wasm -j"$jobs" --target triven_web_page

mkdir -p build-web
cp web/page/index.html web/page/style.css web/page/triven.js build-web/
cp build-web-wasm/triven-web.js build-web-wasm/triven-web.wasm build-web/
echo "web page built in build-web/"

if [ "$serve" = 1 ]; then
  exec node scripts/serve.js build-web "${TRIVEN_WEB_PORT:-8080}"
fi
