#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer + AddressSanitizer) and runs
# each for a bounded time: the collection reader, the .tmpReg loader, the
# block decoder, the LZW block decoder, the packed-buffer reader, the plain
# data-file loader with its check records and the .idx cache reader of the
# precalculated data, and the .lichess cache-file reader, each starting from the
# seed corpus kept in the tree (tests/<area>/fuzz/corpus: files written by
# our own writers, and inputs that once found faults) and from what earlier
# runs on this machine added (build/fuzz/corpus/<target>).
# Usage: scripts/fuzz.sh [seconds per target, default 20]
#        scripts/fuzz.sh --build-only (builds the targets and runs none)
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
# The targets read precompiled headers; ccache caches such a compile only when
# told that the header may define macros and hold build times.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}

cmake -S . -B build/fuzz -G Ninja "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTESSARINE_FUZZ=ON -DTESSARINE_TESTS=ON -DTESSARINE_BENCH=OFF
# Only the fuzz targets: each links the lowest layers that hold its reader,
# so the search and the window are not built here.
cmake --build build/fuzz -j "$(nproc)" --target problem_file_fuzz tmp_reg_load_fuzz lz4_decode_fuzzer \
  lzw_decode_fuzzer packed_buffer_fuzzer precalc_loader_fuzzer max_mate_cache_fuzzer lichess_file_fuzz
[ "$seconds" = --build-only ] && exit 0

# Runs one target in the background: new inputs go to the build folder's
# corpus, the seed folders in the tree are only read; its output goes to a
# log beside the corpus, and an input that makes it fail to a file beside
# that (build/fuzz/<target>-crash-...), never into the tree.
pids=()
names=()
run_target() {
  local name=$1 binary=$2
  shift 2
  local corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  "$binary" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=4096 -seed=1 \
    -artifact_prefix="build/fuzz/$name-" "$corpus" "$@" \
    >"build/fuzz/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
}

mkdir -p build/fuzz/corpus/lichess_file
cp tests/tablebase/data/seed.lichess build/fuzz/corpus/lichess_file/
run_target problem_file build/fuzz/tests/problem/fuzz/problem_file_fuzz tests/problem/fuzz/corpus tests/problem/data
run_target tmp_reg build/fuzz/tests/session/fuzz/tmp_reg_load_fuzz tests/session/fuzz/corpus
run_target lz4_decode build/fuzz/tests/precalc/fuzz/lz4_decode_fuzzer tests/precalc/fuzz/corpus
run_target lzw_decode build/fuzz/tests/precalc/fuzz/lzw_decode_fuzzer tests/precalc/fuzz/lzw_corpus
run_target packed_buffer build/fuzz/tests/precalc/fuzz/packed_buffer_fuzzer tests/precalc/fuzz/packed_corpus
run_target precalc_loader build/fuzz/tests/precalc/fuzz/precalc_loader_fuzzer tests/precalc/fuzz/loader_corpus
run_target max_mate_cache build/fuzz/tests/precalc/fuzz/max_mate_cache_fuzzer tests/precalc/fuzz/idx_corpus
run_target lichess_file build/fuzz/tests/tablebase/fuzz/lichess_file_fuzz

# The targets run side by side; each one's log is shown, a failing one's whole.
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "-- ${names[$i]}: $(grep -E '^Done [0-9]+ runs' "build/fuzz/${names[$i]}.log" || echo done)"
  else
    cat "build/fuzz/${names[$i]}.log"
    echo "FAILED: fuzz target ${names[$i]}"
    status=1
  fi
done
exit $status
