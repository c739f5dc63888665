#!/usr/bin/env bash
# What 8 threads can give on this machine, beside what the solver gets from
# them: per round, the one-thread solve set of tessarine_bench alone, then
# eight one-thread solve sets at once as separate processes (nothing shared:
# the machine's own ceiling), then the solve set on 8 threads.
#
# On a shared virtual machine the eight processes often run slower than one
# alone (steal, a busy host), and the 8-thread speed-up can only be read
# against that ceiling.
#
# Usage: scripts/thread-ceiling.sh [tessarine_bench binary] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bench="${1:-$root/build/release/bench/tessarine_bench}"
rounds="${2:-3}"
[[ -x "$bench" ]] || { echo "No benchmark binary at $bench (build tessarine_bench first)." >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Wall time in ms of one run of the solve set on the given threads.
solve_set_ms() {
  "$bench" --benchmark_filter="^SolveSet/$1/" 2>/dev/null |
    awk '/^SolveSet/ {t = $2; if ($3 == "s") t *= 1000; else if ($3 == "us") t /= 1000; print t}'
}

printf '%-6s %10s %22s %10s %12s %12s\n' round "1 thread" "8 processes (slowest)" "ceiling" "8 threads" "speed-up"
for ((r = 1; r <= rounds; ++r)); do
  one="$(solve_set_ms 1)"
  for i in 1 2 3 4 5 6 7 8; do solve_set_ms 1 >"$work/p$i" & done
  wait
  slowest="$(cat "$work"/p* | sort -n | tail -1)"
  eight="$(solve_set_ms 8)"
  awk -v r="$r" -v one="$one" -v slow="$slowest" -v eight="$eight" 'BEGIN {
    printf "%-6s %7.0f ms %19.0f ms %9.1fx %9.0f ms %11.1fx\n", r, one, slow, 8 * one / slow, eight, one / eight }'
done
echo "ceiling: eight times the one-thread speed, slowed as eight separate processes were; speed-up: 1 thread over 8."
