#!/usr/bin/env bash
# Fuzzes the OBJ/MTL reader for SECONDS seconds (default 60) with clang's
# libFuzzer under AddressSanitizer + UndefinedBehaviorSanitizer, starting
# from the committed seed corpus; fails on any crash, leak, hang or broken
# record invariant.  Builds in fuzz-build/, where the grown corpus
# (fuzz-build/corpus) and any crash input (fuzz-build/artifacts) are kept.
# Further arguments go to libFuzzer, e.g. a long run on six cores:
#   scripts/fuzz.sh 1800 -fork=6
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build="$root/fuzz-build"

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRUSHLUME_SANITIZE=ON -DBRUSHLUME_FUZZ=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target fuzz_obj_reader -j"$(nproc)" >/dev/null

mkdir -p "$build/corpus" "$build/artifacts"
harness=$(find "$build" -name fuzz_obj_reader -type f -perm -u+x | head -n 1)
echo "fuzzing the OBJ/MTL reader for $seconds s"
# The first folder collects new inputs; the seeds stay untouched.
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@" \
  "$build/corpus" "$root/tests/model/fuzz_corpus"
