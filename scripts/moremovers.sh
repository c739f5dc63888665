#!/usr/bin/env bash
# Solves a list of moremovers with the console solve and prints, per
# position, the result, the keys and the time, then how many were proven
# and the median time (an unproven position counts as the time limit): one
# run of the moremover benchmark (scripts/moremover-bench.sh), which reads
# the same lists.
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
exec "$root/scripts/moremover-bench.sh" --list "$list" --seconds "$seconds" --threads "$threads" --modes first -- "$@"
