#!/usr/bin/env bash
# The moremover benchmark: solves the positions of a list (by default the
# shared moremover set) with the console solve under a time limit, in each
# mode on each thread count asked, and prints per run a line per position
# (result, time, keys), then the proven counts by length with the median
# times, and every position's times side by side.
#
# Modes: first (the first key, the default solve), all (every key, --all);
# brute and brute-all are the same by --brute-force, the exact reference.
# An unproven position counts as the time limit in the medians. Every
# position of the list has a mate: a "none" is a false result, and so is a
# run for every key whose keys lack the list's known first move; either is
# marked FALSE and makes the exit status 1.
#
# The list has a line per position: the FEN's first four fields, the moves
# and a known first move, separated by '|' ('#' lines are comments).
#
# Usage: scripts/moremover-bench.sh [options] [-- solve options...]
#   --list FILE     the positions (default ../shared/data/moremovers.txt
#                   beside the checkout)
#   --threads LIST  thread counts (default 1,4,8)
#   --modes LIST    modes (default first,all)
#   --seconds N     the time limit of each solve (default 60)
#   --only LIST     positions by their number in the list, e.g. 1-5,12
#   --moves LIST    positions by their moves, e.g. 10-12
#   --cores LIST    every solve pinned to these cores (taskset -c)
#   --keep DIR      each solve's output kept there
# e.g. the whole benchmark: scripts/moremover-bench.sh
#      a quick look: scripts/moremover-bench.sh --threads 8 --modes first --seconds 10 --only 1-5
# SOLVE names the solve binary (default build/release/tools/solve).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
usage() { sed -n '/^# Usage:/,/^# SOLVE/p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

list="$root/../shared/data/moremovers.txt"
threads_list="1,4,8"
modes_list="first,all"
seconds=60
only=""
moves_filter=""
cores=""
keep=""
while (($# > 0)); do
  case "$1" in
    --list) list="${2:?}"; shift 2 ;;
    --threads) threads_list="${2:?}"; shift 2 ;;
    --modes) modes_list="${2:?}"; shift 2 ;;
    --seconds) seconds="${2:?}"; shift 2 ;;
    --only) only="${2:?}"; shift 2 ;;
    --moves) moves_filter="${2:?}"; shift 2 ;;
    --cores) cores="${2:?}"; shift 2 ;;
    --keep) keep="${2:?}"; shift 2 ;;
    --) shift; break ;;
    -h | --help) usage ;;
    *) echo "moremover-bench: unknown option $1" >&2; usage ;;
  esac
done
extra=("$@")
solve="${SOLVE:-$root/build/release/tools/solve}"
[[ -x "$solve" ]] || { echo "No solve binary at $solve (build the tools first)." >&2; exit 1; }
[[ -r "$list" ]] || { echo "No list of positions at $list." >&2; exit 1; }
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "moremover-bench: --seconds takes a whole number" >&2; exit 2; }
work="${keep:-$(mktemp -d)}"
mkdir -p "$work"
[[ -n "$keep" ]] || trap 'rm -rf "$work"' EXIT

# Whether the number lies in a list like 1-5,12 (an empty list holds every number).
in_ranges() {
  local n=$1 spec=$2 part
  [[ -z "$spec" ]] && return 0
  IFS=',' read -ra parts <<<"$spec"
  for part in "${parts[@]}"; do
    if [[ "$part" == *-* ]]; then
      ((n >= ${part%-*} && n <= ${part#*-})) && return 0
    elif ((n == part)); then
      return 0
    fi
  done
  return 1
}

mode_options() {
  case "$1" in
    first) ;;
    all) echo --all ;;
    brute) echo --brute-force ;;
    brute-all) echo --brute-force --all ;;
    *) echo "moremover-bench: unknown mode $1 (first, all, brute, brute-all)" >&2; exit 2 ;;
  esac
}

# The positions chosen: number in the list, FEN, moves and known move.
numbers=() fens=() lengths=() knowns=()
n=0
while IFS='|' read -r fen moves known; do
  [[ "$fen" =~ ^[[:space:]]*(#|$) ]] && continue
  ((n += 1))
  fen="$(echo "$fen" | xargs)" moves="$(echo "$moves" | xargs)" known="$(echo "$known" | xargs)"
  in_ranges "$n" "$only" && in_ranges "$moves" "$moves_filter" || continue
  numbers+=("$n") fens+=("$fen") lengths+=("$moves") knowns+=("$known")
done <"$list"
((${#numbers[@]} > 0)) || { echo "moremover-bench: no position chosen" >&2; exit 2; }
IFS=',' read -ra modes <<<"$modes_list"
IFS=',' read -ra thread_counts <<<"$threads_list"
for mode in "${modes[@]}"; do mode_options "$mode" >/dev/null; done
pin=()
[[ -n "$cores" ]] && pin=(taskset -c "$cores")

echo "moremover benchmark: ${#numbers[@]} positions of $list, ${seconds} s each, $(nproc) processors"
uptime
declare -A ms=() proven_by=() total_by=()
runs=() false_results=0
for mode in "${modes[@]}"; do
  read -ra options <<<"$(mode_options "$mode")"
  for threads in "${thread_counts[@]}"; do
    run="$mode/$threads"
    runs+=("$run")
    echo
    echo "== $mode, $threads thread(s)"
    printf '%-4s %-3s %-7s %8s  %s\n' "#" n result ms keys
    times=()
    proven=0
    for i in "${!numbers[@]}"; do
      out="$work/${mode}_${threads}_${numbers[$i]}.out"
      "${pin[@]}" "$solve" --threads "$threads" --time-limit "$seconds" "${options[@]}" "${extra[@]}" \
        "${fens[$i]} 0 1" "${lengths[$i]}" >"$out" 2>/dev/null || true
      result="$(sed -n 's/^result \([a-z]*\).*/\1/p' "$out")"
      time_ms="$(sed -n 's/^time \([0-9]*\).*/\1/p' "$out")"
      keys="$(sed -n 's/^key //p' "$out" | tr '\n' ' ')"
      mark=""
      if [[ "$result" == mate ]]; then
        ((proven += 1))
        ms[$run,$i]="${time_ms:-0}"
        times+=("${time_ms:-0}")
        if [[ " $keys" == *" ${knowns[$i]} "* ]]; then
          mark="(known move among them)"
        elif [[ "$mode" == all || "$mode" == brute-all ]]; then
          mark="FALSE: the known move ${knowns[$i]} is missing"
          ((false_results += 1))
        fi
      else
        ms[$run,$i]="-"
        times+=("$((seconds * 1000))")
        if [[ "$result" == none ]]; then
          mark="FALSE: a mate is known (${knowns[$i]})"
          ((false_results += 1))
        fi
      fi
      key="$run,${lengths[$i]}"
      total_by[$key]=$((${total_by[$key]:-0} + 1))
      [[ "$result" == mate ]] && proven_by[$key]=$((${proven_by[$key]:-0} + 1))
      printf '%-4s %-3s %-7s %8s  %s%s\n' "${numbers[$i]}" "${lengths[$i]}" "${result:-error}" "${time_ms:--}" \
        "$keys" "$mark"
    done
    median="$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {
      if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }')"
    ms[$run,median]="$median"
    ms[$run,proven]="$proven"
    echo "proven $proven of ${#numbers[@]}, median $median ms"
  done
done

echo
echo "== proven by length (median ms, an unproven position counted as ${seconds} s)"
mapfile -t lengths_present < <(printf '%s\n' "${lengths[@]}" | sort -n | uniq)
header="$(printf '%-12s %9s' run proven)"
for m in "${lengths_present[@]}"; do header+="$(printf ' %7s' "#$m")"; done
echo "$header $(printf '%10s' median)"
for run in "${runs[@]}"; do
  line="$(printf '%-12s %9s' "$run" "${ms[$run,proven]}/${#numbers[@]}")"
  for m in "${lengths_present[@]}"; do line+="$(printf ' %7s' "${proven_by[$run,$m]:-0}/${total_by[$run,$m]}")"; done
  echo "$line $(printf '%10s' "${ms[$run,median]}")"
done

echo
echo "== time per position in ms (- not proven within ${seconds} s)"
header="$(printf '%-4s %-3s %-6s' "#" n known)"
for run in "${runs[@]}"; do header+="$(printf ' %11s' "$run")"; done
echo "$header"
for i in "${!numbers[@]}"; do
  line="$(printf '%-4s %-3s %-6s' "${numbers[$i]}" "${lengths[$i]}" "${knowns[$i]}")"
  for run in "${runs[@]}"; do line+="$(printf ' %11s' "${ms[$run,$i]}")"; done
  echo "$line"
done
uptime
if ((false_results > 0)); then
  echo "$false_results FALSE result(s)" >&2
  exit 1
fi
