#!/usr/bin/env bash
# Builds triven into build/ of the repository and runs it in this terminal,
# in the directory this was started from (the log, when chosen, lands there).
# Installs only what building and running need.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/install-deps.sh" run
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$repo/build" -j"${TRIVEN_JOBS:-$(nproc)}" --target triven
exec "$repo/build/triven" "$@"
