#!/usr/bin/env bash
# Make-move perft beside Stockfish's perft (Debian package stockfish), one
# thread each, on the start position (depth 6) and Kiwipete (depth 5).
#
# A shared machine's speed drifts by more than the differences that matter,
# so each round runs both programs at once, each on a core of its own (the
# cores swap every round), and the figures are medians over the rounds.
# Stockfish's time is its perft alone: from its answer to a perft 1 until
# the answer to the measured perft, so that its start-up (which can take
# half a second of page faults) is not counted. Its whole run is printed
# too. Ours is the whole run of tools/perft, whose start-up is negligible.
#
# Usage: scripts/perft-vs-stockfish.sh [perft binary] [rounds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ours="${1:-$root/build/release/tools/perft}"
rounds="${2:-7}"
stockfish="$(command -v stockfish || echo /usr/games/stockfish)"
[[ -x "$ours" ]] || { echo "No perft binary at $ours (build the perft target first)." >&2; exit 1; }
[[ -x "$stockfish" ]] || { echo "Stockfish is not installed (Debian package stockfish)." >&2; exit 1; }
cores=(0 1)
if (($(nproc) >= 6)); then cores=(2 5); fi

declare -A fens=([start]="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
  [kiwipete]="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1")
declare -A depths=([start]=6 [kiwipete]=5)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Stockfish on one core: its perft alone and its whole run, in ms.
stockfish_perft() {
  local core="$1" fen="$2" depth="$3" line t0 t1 begin
  begin="$(now_ms)"
  coproc sf { taskset -c "$core" "$stockfish"; }
  printf 'position fen %s\ngo perft 1\n' "$fen" >&"${sf[1]}"
  while read -r line <&"${sf[0]}"; do [[ "$line" == "Nodes searched"* ]] && break; done
  t0="$(now_ms)"
  printf 'go perft %s\n' "$depth" >&"${sf[1]}"
  while read -r line <&"${sf[0]}"; do [[ "$line" == "Nodes searched"* ]] && break; done
  t1="$(now_ms)"
  printf 'quit\n' >&"${sf[1]}"
  # shellcheck disable=SC2154  # sf_PID is set by coproc
  wait "$sf_PID" || true
  echo "$((t1 - t0)) $(($(now_ms) - begin))"
}

our_perft() {
  local core="$1" fen="$2" depth="$3" t0
  t0="$(now_ms)"
  taskset -c "$core" "$ours" "$fen" "$depth" >/dev/null
  echo $(($(now_ms) - t0))
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

for ((i = 0; i < rounds; ++i)); do
  a="${cores[i % 2]}" b="${cores[1 - i % 2]}"
  for name in start kiwipete; do
    fen="${fens[$name]}" depth="${depths[$name]}"
    stockfish_perft "$a" "$fen" "$depth" >>"$work/sf.$name" &
    our_perft "$b" "$fen" "$depth" >>"$work/ours.$name" &
    wait
  done
done

printf '%-9s %12s %12s %10s %14s\n' position "Stockfish" "ours" "share" "SF whole run"
for name in start kiwipete; do
  theirs="$(cut -d' ' -f1 "$work/sf.$name" | median)"
  whole="$(cut -d' ' -f2 "$work/sf.$name" | median)"
  mine="$(median <"$work/ours.$name")"
  printf '%-9s %9s ms %9s ms %9s%% %11s ms\n' "$name" "$theirs" "$mine" "$(awk -v s="$theirs" -v o="$mine" 'BEGIN {printf "%.1f", 100 * s / o}')" "$whole"
done
echo "share: our speed as a part of Stockfish's (its perft time over ours); $rounds rounds, cores ${cores[*]}."
