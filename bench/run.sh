#!/usr/bin/env bash
# Builds in Release and prints every benchmark's figures. The start-up
# benchmark runs on a private Xvfb display with openbox.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNHOLM_TESTS=OFF >/dev/null
cmake --build build-bench
build-bench/bench/bench_files --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
build-bench/bench/bench_scheduler --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
build-bench/bench/bench_find --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
scripts/with-display.sh build-bench/bench/bench_startup build-bench/varnholm build-bench/bench/bench_fair_window \
  build-bench/bench/bench_minimal_window "${1:-20}"
scripts/with-display.sh build-bench/bench/bench_hotkeys build-bench/varnholm build-bench/bench/bench_minimal_callup \
  build-bench/bench/bench_stamp "${2:-30}"
scripts/with-display.sh build-bench/bench/bench_forward build-bench/varnholm build-bench/varnholm-files "${3:-30}"
scripts/with-display.sh build-bench/bench/bench_rest_memory build-bench/varnholm build-bench/bench/bench_fair_window "${4:-3}"
scripts/with-display.sh build-bench/bench/bench_launch_window build-bench/varnholm "${5:-10}"
VARNHOLM_WM=xfwm4 scripts/with-display.sh build-bench/bench/bench_launch_window build-bench/varnholm "${5:-10}"
