#!/usr/bin/env bash
# Fuzzes both file readers with libFuzzer for the given number of seconds each
# (default 60). New inputs go to fuzz/findings/<target>/; crashes are written
# there too and the script exits non-zero. Add a crashing input to
# fuzz/corpus/<target>/ once fixed, so every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNHOLM_TESTS=OFF -DVARNHOLM_BENCH=OFF -DVARNHOLM_SANITIZE=ON -DVARNHOLM_FUZZ=ON >/dev/null
cmake --build build-fuzz

status=0
for target in board timed icon; do
  findings=fuzz/findings/$target
  mkdir -p "$findings"
  echo "== fuzzing the ${target} reader for ${seconds}s =="
  build-fuzz/fuzz/fuzz_${target}_reader -max_total_time="$seconds" -max_len=2097152 \
    -dict=fuzz/xml.dict -artifact_prefix="$findings/" "$findings" "fuzz/corpus/$target" || status=1
done
exit $status
