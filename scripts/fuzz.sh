#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer) and runs
# each for a bounded time: the collection reader (from the sample
# collections), the .tmpReg loader, the block decoder and the .lichess
# cache-file reader.
# Usage: scripts/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}

if ! command -v clang++ >/dev/null 2>&1; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build/fuzz -G Ninja "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTESSARINE_FUZZ=ON -DTESSARINE_TESTS=ON -DTESSARINE_BENCH=OFF
cmake --build build/fuzz -j "$(nproc)" --target problem_file_fuzz tmp_reg_load_fuzz lz4_decode_fuzzer \
  lichess_file_fuzz

corpus=build/fuzz/corpus/problem_file
mkdir -p "$corpus"
cp tests/problem/data/*.cp "$corpus"/
build/fuzz/tests/problem/fuzz/problem_file_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=4096 "$corpus"
build/fuzz/tests/session/fuzz/tmp_reg_load_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=4096 -seed=1
build/fuzz/tests/precalc/fuzz/lz4_decode_fuzzer -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=4096 -seed=1
lichess_corpus=build/fuzz/corpus/lichess_file
mkdir -p "$lichess_corpus"
cp tests/tablebase/data/seed.lichess "$lichess_corpus"/
build/fuzz/tests/tablebase/fuzz/lichess_file_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -rss_limit_mb=4096 -seed=1 "$lichess_corpus"
