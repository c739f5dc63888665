#!/usr/bin/env bash
# The threads on long problems, beside the machine's ceiling: per position
# of the list (the moremovers format), all solutions, pinned to the cores
# given:
#   - the solve on one thread, alone;
#   - eight one-thread solves at once as separate processes (nothing
#     shared): ceiling = 8 x the lone time / the slowest of the eight, what
#     8 threads could give on this machine now;
#   - the solve on 2, 4 and 8 threads, with the root trace: wall time,
#     speed-up over the lone one-thread run, the root workers' idle share,
#     the repeated share, the positions visited beyond the one-thread count
#     (work several workers did twice) over all visited, and the process's
#     processor time over the lone run's (above 1: repeated work, and
#     threads slowed by each other or by the machine's other load), and
#     that time over the wall time and threads (the share of the threads'
#     time they ran: below 1 they waited, for work or for a processor).
# Keys and result of every run must equal the one-thread run's; a line that
# differs is marked "DIFFERS".
#
# Usage: scripts/long-problem-threads.sh LIST [cores] [seconds]
#   e.g. scripts/long-problem-threads.sh long.txt 7-14 120
# SOLVE names the solve binary (default build/release/tools/solve).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
list="${1:?usage: scripts/long-problem-threads.sh LIST [cores] [seconds]}"
cores="${2:-0-7}"
seconds="${3:-120}"
solve="${SOLVE:-$root/build/release/tools/solve}"
[[ -x "$solve" ]] || { echo "No solve binary at $solve (build the tools first)." >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One solve: its stdout to $work/$2.out, its trace to $work/$2.err.
run() {
  local threads="$1" name="$2"
  /usr/bin/time -f "process %e %U %S" -o "$work/$name.time" taskset -c "$cores" "$solve" --threads "$threads" --all \
    --root-trace --time-limit "$seconds" "$fen 0 1" "$moves" >"$work/$name.out" 2>"$work/$name.err" || true
}
ms() { sed -n 's/^time \([0-9]*\).*/\1/p' "$work/$1.out"; }
answer() { grep -E '^(key|result)' "$work/$1.out" | sort | tr '\n' ' '; }
# The root workers' idle share of their capacity, over every run of the
# solve (a pass each). Below the multithreading levels' plies the workers
# wait for the levels' threads, and count as busy while they wait.
idle() {
  awk '/trace run / { for (i = 1; i < NF; ++i) if ($i == "run") break
    w = $(i + 2) * $(i + 4); cap += w; busy += w * $(i + 7) / 100 }
    END { printf "%.1f", (cap > 0 ? 100 - 100 * busy / cap : 0) }' "$work/$1.err"
}
positions() { sed -n 's/.*trace positions \([0-9]*\)/\1/p' "$work/$1.err"; }
# The process's processor time (every thread's, user and system) in ms.
cpu() { awk '/^process / { printf "%.0f", 1000 * ($3 + $4) }' "$work/$1.time"; }
uptime
printf '%-3s %-44s %3s %8s %9s %8s  %-38s %-38s %-38s\n' "#" position n "1 (ms)" "8 procs" ceiling \
  "2 threads: ms x idle% rep% cpu run%" "4 threads: ms x idle% rep% cpu run%" \
  "8 threads: ms x idle% rep% cpu run%"
n=0
while IFS='|' read -r fen moves _; do
  [[ "$fen" =~ ^[[:space:]]*(#|$) ]] && continue
  fen="$(echo "$fen" | xargs)" moves="$(echo "$moves" | xargs)"
  ((n += 1))
  run 1 one
  one="$(ms one)"
  for i in 1 2 3 4 5 6 7 8; do run 1 "p$i" & done
  wait
  slowest="$(for i in 1 2 3 4 5 6 7 8; do ms "p$i"; done | sort -n | tail -1)"
  ceiling="$(awk -v one="$one" -v slow="$slowest" 'BEGIN { printf "%.1fx", 8 * one / slow }')"
  cells=()
  for t in 2 4 8; do
    run "$t" "t$t"
    mark=""
    [[ "$(answer "t$t")" == "$(answer one)" ]] || mark=" DIFFERS"
    cells+=("$(awk -v one="$one" -v t="$(ms "t$t")" -v idle="$(idle "t$t")" -v p1="$(positions one)" \
      -v pt="$(positions "t$t")" -v c1="$(cpu one)" -v cpu="$(cpu "t$t")" -v n="$t" 'BEGIN {
        printf "%6d %4.1fx %4.1f %5.1f %4.2f %3.0f", t, one / t, idle, (pt > 0 ? 100 * (pt - p1) / pt : 0), cpu / c1,
          100 * cpu / (t * n) }')$mark")
  done
  printf '%-3s %-44s %3s %8s %9s %8s  %-38s %-38s %-38s\n' "$n" "$fen" "$moves" "$one" "$slowest" "$ceiling" \
    "${cells[0]}" "${cells[1]}" "${cells[2]}"
done <"$list"
uptime
echo "ceiling: 8 x the lone one-thread time over the slowest of eight one-thread processes at once;"
echo "x: speed-up over the lone one-thread run; rep%: positions beyond the one-thread count, of all visited;"
echo "cpu: the process's processor time over the lone one-thread run's; run%: processor time over wall x threads."
