#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build of the unit tests, and a
# replay of the fuzz corpus. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
# The package is made from the Release build, as the launcher is run.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLM_TESTS=OFF -DVARNHOLM_BENCH=OFF >/dev/null
cmake --build build-release -j "$jobs"
export VARNHOLM_RELEASE_BUILD="$PWD/build-release"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNHOLM_SANITIZE=ON -DVARNHOLM_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
echo "== tests (release build, on a private X display) =="
scripts/with-display.sh ctest --test-dir build --output-on-failure -j "$jobs" || status=1
echo "== unit tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE display || status=1
echo "== the cell commands on a display, AddressSanitizer + UndefinedBehaviorSanitizer build =="
scripts/with-display.sh bash tests/display/cells_test.sh build-asan || status=1
echo "== figures: a request handed to a running launcher against a program without Qt =="
scripts/with-display.sh build/bench/bench_forward build/varnholm build/varnholm-files 30 || status=1
echo "== figures: cold start to the window viewable and painted against the fair floor =="
scripts/with-display.sh build/bench/bench_startup build/varnholm build/bench/bench_fair_window \
  build/bench/bench_minimal_window 20 || status=1
echo "== figures: memory at rest against the fair floor, and its growth over use =="
scripts/with-display.sh build/bench/bench_rest_memory build/varnholm build/bench/bench_fair_window 3 || status=1
echo "== figures: a cell's key to the launched program's window against a bare spawn, openbox and xfwm4 =="
scripts/with-display.sh build/bench/bench_launch_window build/varnholm 10 || status=1
VARNHOLM_WM=xfwm4 scripts/with-display.sh build/bench/bench_launch_window build/varnholm 10 || status=1
exit $status
