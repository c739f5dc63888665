#!/usr/bin/env bash
# Builds the program, the tools and the benchmarks optimised with a profile
# of their own runs (and link-time optimisation) into build/profiled: first
# instrumented, then trained on perft and on the benchmarks' solve set at one
# and several threads, then built again with what the training recorded.
# The answers are those of a plain build; only the speed differs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/profiled"
jobs="$(nproc)"

configure() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=ON -DTESSARINE_BENCH=ON \
    -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DTESSARINE_PROFILE="$1" >/dev/null
}
targets=(tessarine perft solve tessarine_bench bench_signature)

# Step 1: the instrumented build, from a clean profile.
configure generate
find "$build" -name '*.gcda' -delete
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# Step 2: the training runs: the make-move perft of the standard positions
# and the solve set, alone and on threads.
perft="$build/tools/perft"
"$perft" "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -" 5 >/dev/null
"$perft" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -" 4 >/dev/null
"$perft" "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -" 5 >/dev/null
"$perft" "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -" 4 >/dev/null
"$build/bench/tessarine_bench" --benchmark_filter='^SolveSet/(1|4)/' >/dev/null
"$build/bench/bench_signature" >/dev/null

# Step 3: the optimised build from the recorded profile.
configure use
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
echo "Profiled build in $build"
