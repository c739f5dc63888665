#!/usr/bin/env bash
# Builds and runs every test, as CI does:
#   1. the layer and format checks;
#   2. an optimised build of everything (program, tools, benchmarks, tests)
#      with warnings as errors, every suite run once in its own process (a
#      long one in several, each with its share of the tests) with its tests
#      shuffled (the seed is printed), and the bench signature compared
#      with bench/bench_signature.expected;
#   3. clang-tidy over the kernel;
#   4. the same suites with assertions under AddressSanitizer and
#      UndefinedBehaviorSanitizer;
#   5. the suites of the shared, threaded parts under ThreadSanitizer;
#   6. the fuzz targets, for a bounded time.
# Each build after the first runs beside the suites of the stage before it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# Each stage line gives the wall time so far and the CPU time (user and
# system, of every process the script waited for) the stage before it took:
# on a shared machine the CPU time is the figure that holds.
started=$SECONDS
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() {
  local fields
  read -r fields <"/proc/$$/stat"
  # shellcheck disable=SC2086
  set -- ${fields##*) }
  echo $((${12} + ${13} + ${14} + ${15}))
}
stage_ticks=$(cpu_ticks)
stage_started=$SECONDS
stage() {
  local now
  now=$(cpu_ticks)
  echo "==== $1 (at $((SECONDS - started)) s; the stage before: $((SECONDS - stage_started)) s," \
    "CPU $(((now - stage_ticks) / ticks_per_second)) s)"
  stage_ticks=$now stage_started=$SECONDS
}

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# The targets read precompiled headers; ccache caches such a compile only when
# told that the header may define macros and hold build times.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}

# A fixed seed per commit, so that a failing order can be run again.
seed=${TESSARINE_TEST_SEED:-$(( 0x$(git rev-parse --short=7 HEAD 2>/dev/null || echo 1) % 100000 ))}
echo "Test order seed: $seed (set TESSARINE_TEST_SEED to repeat another)"

# The suites write only into temporary folders: what the tree holds beyond
# its tracked files (the build folders aside) is noted now and compared at
# the end, where a file added or changed fails the run.
files_beside_tracked() { git status --porcelain --ignored 2>/dev/null | grep -v '^!! build/$' | LC_ALL=C sort || true; }
files_before=$(files_beside_tracked)

passed=0
# Per stage: suites that run a second time beside their own run, with these
# extra arguments (a rare race shows only over many runs); suites split into
# this many processes (gtest's shards: each test runs in exactly one of them),
# so that one long suite does not hold up a stage while the other cores idle;
# and the environment a suite runs with.
declare -A extra_runs=() shards=() suite_env=()
# Runs every suite of a build directory (or only the named ones) shuffled, in
# one process each or one per shard; the processes run side by side (they
# share no files), and a failing one prints its log.
run_suites() {
  local dir=$1
  shift
  local suite name run log environment count failed=0 shard total
  local runs=() logs=() pids=()
  start_run() {
    local suite=$1 log=$2 environment=$3
    shift 3
    (
      rc=0
      # shellcheck disable=SC2086
      env $environment QT_QPA_PLATFORM=offscreen "$suite" --gtest_shuffle --gtest_random_seed="$seed" \
        --gtest_brief=1 "$@" >"$log" 2>&1 || rc=$?
      echo "$rc" >"$log.rc"
    ) &
    pids+=($!)
  }
  for suite in "$dir"/tests/*/*_tests; do
    [ -x "$suite" ] || continue
    name=$(basename "$suite")
    if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
    total=${shards[$name]:-1}
    for ((shard = 0; shard < total; shard++)); do
      run=$suite log=$suite.log environment=${suite_env[$name]:-}
      if [ "$total" -gt 1 ]; then
        run="$suite (shard $((shard + 1)) of $total)"
        log=$suite.shard$shard.log
        environment+=" GTEST_TOTAL_SHARDS=$total GTEST_SHARD_INDEX=$shard"
      fi
      runs+=("$run")
      logs+=("$log")
      start_run "$suite" "$log" "$environment"
      # The second run is split likewise.
      if [ -n "${extra_runs[$name]:-}" ]; then
        runs+=("$run ${extra_runs[$name]}")
        logs+=("${log%.log}.extra.log")
        # shellcheck disable=SC2086
        start_run "$suite" "${log%.log}.extra.log" "$environment" ${extra_runs[$name]}
      fi
    done
  done
  # Only these processes: a build may be running beside them.
  wait "${pids[@]}"
  local i
  for i in "${!runs[@]}"; do
    log=${logs[$i]}
    echo "-- $(basename "${runs[$i]}")"
    if [ "$(cat "$log.rc")" != 0 ]; then
      cat "$log"
      echo "FAILED: ${runs[$i]} (seed $seed)"
      failed=1
      continue
    fi
    # A second run repeats tests already counted.
    [[ "$log" == *.extra.log ]] && continue
    count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${count:-0}))
  done
  [ "$failed" = 0 ] || exit 1
}

# The next build runs beside the suites of a stage, niced: the suites keep
# the processors they use (their timers and waits leave much unused), and
# the build takes the rest. Its output goes to a log, shown when it fails;
# its processor time counts in the stage that waits for it.
declare -A build_pids=()
start_build_beside() {
  local dir=$1
  shift
  (
    rc=0
    nice -n 19 "$@" >"$dir.build.log" 2>&1 || rc=$?
    echo "$rc" >"$dir.build.rc"
  ) &
  build_pids[$dir]=$!
}
finish_build_beside() {
  local dir=$1
  wait "${build_pids[$dir]}"
  if [ "$(cat "$dir.build.rc")" != 0 ]; then
    cat "$dir.build.log"
    echo "FAILED: the build of $dir"
    exit 1
  fi
}

stage "layer and format checks"
bash scripts/check-layers.sh
bash scripts/check-format.sh

# The suites are built from batches of eight of their files: these builds
# are made once and thrown away, and a batch costs about as much as two of
# its files alone.
unity=(-DTESSARINE_UNITY_TESTS=8)

stage "optimised build"
cmake -S . -B build/test -G Ninja "${launcher[@]}" "${unity[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DTESSARINE_WERROR=ON
cmake --build build/test -j "$jobs"

# The sanitizer build: only the suites (and the solve tool a suite runs):
# the program, the tools and the benchmarks are built, with warnings as
# errors, by the optimised build, and nothing of them runs here.
cmake -S . -B build/asan -G Ninja "${launcher[@]}" "${unity[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DTESSARINE_SANITIZE=ON -DTESSARINE_BENCH=OFF -DTESSARINE_WERROR=ON
start_build_beside build/asan cmake --build build/asan -j "$jobs" --target tessarine_suites
stage "suites, optimised (the sanitizer build beside them)"
run_suites build/test

# The node count of the fixed one-thread solve set: a change that alters
# what the search visits must say so by committing the new figure.
stage "bench signature"
expected="signature $(cat bench/bench_signature.expected)"
actual=$(build/test/bench/bench_signature 2>/dev/null)
if [ "$actual" != "$expected" ]; then
  echo "bench_signature printed '$actual', bench/bench_signature.expected holds '$expected'"
  exit 1
fi

stage "clang-tidy over the kernel"
ls src/board/*.cpp | xargs -P "$jobs" -n 4 clang-tidy -p build/test --quiet --extra-arg=-Wno-unknown-warning-option

stage "sanitizer build (what is left of it)"
finish_build_beside build/asan

# The register, the locks and the tablebase queries are shared by threads;
# the search's and the forced-mate search's thread suites run the solving
# threads themselves.
tsan_suites=(platform_tests register_tests tablebase_tests search_thread_tests forcedmate_thread_tests precalc_tests)
cmake -S . -B build/tsan -G Ninja "${launcher[@]}" "${unity[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DTESSARINE_TSAN=ON -DTESSARINE_BENCH=OFF
# Only these suites and the layers they link: nothing else runs threads of
# its own.
start_build_beside build/tsan cmake --build build/tsan -j "$jobs" --target "${tsan_suites[@]}"
stage "suites, AddressSanitizer and UndefinedBehaviorSanitizer (the ThreadSanitizer build beside them)"
# Qt keeps one-time allocations to the end of the process.
suite_env[gui_tests]="ASAN_OPTIONS=detect_leaks=0"
run_suites build/asan
suite_env=() shards=()

stage "ThreadSanitizer build (what is left of it)"
finish_build_beside build/tsan
start_build_beside build/fuzz bash scripts/fuzz.sh --build-only
stage "suites, ThreadSanitizer (the fuzz build beside them)"
# The control protocol's races show in a few runs out of many: its tests
# run five more times. The thread suite, run and rerun, outlasts the others
# by far: it runs in three shards.
extra_runs[search_thread_tests]="--gtest_filter=*Request*:*StopPauseResume* --gtest_repeat=5"
shards[search_thread_tests]=3
# The precalculated data's passes and verification run their parallel loop
# (on standard threads in this build). The saves killed at every step and
# the stopped generations taken up again repeat the same generations some
# fifty times over, too long here; the optimised build runs them.
suite_env[precalc_tests]="GTEST_FILTER=-*KilledAtAnyStep*:*StoppedGeneration*"
shards[precalc_tests]=3
TSAN_OPTIONS=halt_on_error=1 run_suites build/tsan "${tsan_suites[@]}"
extra_runs=() shards=() suite_env=()

stage "fuzz build (what is left of it)"
finish_build_beside build/fuzz
stage "fuzz targets"
bash scripts/fuzz.sh 15

stage "files left in the tree"
left=$(LC_ALL=C comm -13 <(echo "$files_before") <(files_beside_tracked))
if [ -n "$left" ]; then
  echo "The run added or changed files in the tree (tests write only into temporary folders):"
  echo "$left"
  exit 1
fi

stage "done"
# Reached only when every stage passed (set -e).
echo "Summary: ${passed} passed, 0 failed"
