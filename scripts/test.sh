#!/usr/bin/env bash
# Builds and runs every test: first an optimised build with assertions on,
# then the same under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# Dependencies point down: a layer never includes a layer above it.
bash scripts/check-layers.sh

jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tee "$dir/ctest.log"
  local ran
  ran=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log" | tail -n 1)
  passed=$((passed + ${ran:-0}))
}

passed=0

# Optimised, but with assertions: no NDEBUG.
run_suite build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g"
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTESSARINE_SANITIZE=ON \
  -DTESSARINE_BENCH=OFF

# The register is shared by every thread of a solve (its reader-writer lock
# is tested with the platform), and the tablebase cache by the search and
# the query threads: their suites run again under ThreadSanitizer.
cmake -S . -B build/tsan -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DTESSARINE_TSAN=ON -DTESSARINE_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target platform_tests register_tests tablebase_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/platform/platform_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/register/register_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/tablebase/tablebase_tests

# Coverage-guided fuzzing of the file readers and the decoder, bounded in time.
bash scripts/fuzz.sh 15

# Reached only when every stage passed (set -e).
echo "Summary: ${passed} passed, 0 failed"
