#!/usr/bin/env bash
# Installs what is missing, builds the launcher in Release and starts it on
# the current display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLM_TESTS=OFF -DVARNHOLM_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"

if [ ! -x build-release/varnholm ]; then
  echo "The launcher's main window is not built yet; only build-release/varnholm-files exists so far."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "varnholm: no X display to show the launcher on (DISPLAY='${DISPLAY:-}')." >&2
  echo "Start it from an X11 desktop session, or set DISPLAY to a running X server." >&2
  exit 1
fi
exec build-release/varnholm "$@"
