#!/usr/bin/env bash
# Solves a list of moremovers with the console solve and prints, per
# position, the result, the keys and the time, then how many were proven
# and the median time (an unproven position counts as the time limit).
#
# The list has a line per position: the FEN's first four fields, the moves
# and a known first move, separated by '|' ('#' lines are comments).
#
# Usage: scripts/moremovers.sh LIST [seconds] [threads] [solve options...]
#   e.g. scripts/moremovers.sh moremovers.txt 60 8 --all
# SOLVE names the solve binary (default build/release/tools/solve).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
list="${1:?usage: scripts/moremovers.sh LIST [seconds] [threads] [solve options...]}"
seconds="${2:-60}"
threads="${3:-8}"
shift $(($# < 3 ? $# : 3))
solve="${SOLVE:-$root/build/release/tools/solve}"
[[ -x "$solve" ]] || { echo "No solve binary at $solve (build the tools first)." >&2; exit 1; }

times=()
proven=0
total=0
printf '%-4s %-48s %3s %-7s %8s  %s\n' "#" "position" "n" result ms keys
while IFS='|' read -r fen moves known; do
  [[ "$fen" =~ ^[[:space:]]*(#|$) ]] && continue
  fen="$(echo "$fen" | xargs)" moves="$(echo "$moves" | xargs)" known="$(echo "$known" | xargs)"
  ((total += 1))
  out="$("$solve" --threads "$threads" --time-limit "$seconds" "$@" "$fen 0 1" "$moves" 2>/dev/null)" || true
  result="$(sed -n 's/^result \([a-z]*\).*/\1/p' <<<"$out")"
  ms="$(sed -n 's/^time \([0-9]*\).*/\1/p' <<<"$out")"
  keys="$(sed -n 's/^key //p' <<<"$out" | tr '\n' ' ')"
  if [[ "$result" == mate ]]; then
    ((proven += 1))
    times+=("${ms:-0}")
  else
    times+=("$((seconds * 1000))")
  fi
  mark=""
  [[ " $keys" == *" $known "* ]] && mark="(known move among them)"
  printf '%-4s %-48s %3s %-7s %8s  %s%s\n' "$total" "$fen" "$moves" "${result:-error}" "${ms:--}" "$keys" "$mark"
done <"$list"

median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {
  if (NR == 0) print 0; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }')"
echo "proven $proven of $total, median $median ms (an unproven position counts as ${seconds} s)"
