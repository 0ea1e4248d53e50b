#!/usr/bin/env bash
# Installs what is missing, builds the launcher in Release and starts it on
# the current display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLM_TESTS=OFF -DVARNHOLM_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"

if [ ! -x build-release/varnholm ]; then
  # CMake builds the window only where it finds Qt 6 Widgets and xcb: say which was missing.
  missing=()
  pkg-config --exists Qt6Widgets || missing+=("Qt 6 Widgets (Debian: qt6-base-dev)")
  pkg-config --exists xcb xcb-keysyms || missing+=("xcb and xcb-keysyms (Debian: libxcb1-dev libxcb-keysyms1-dev)")
  echo "varnholm: the launcher was not built: ${missing[*]:-Qt 6 Widgets or xcb} not found." >&2
  echo "Install them (scripts/install-deps.sh does) and run this again." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "varnholm: no X display to show the launcher on (DISPLAY='${DISPLAY:-}')." >&2
  echo "Start it from an X11 desktop session, or set DISPLAY to a running X server." >&2
  exit 1
fi
exec build-release/varnholm "$@"
