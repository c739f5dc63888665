#!/usr/bin/env bash
# Walks one solve under gdb as a reader follows it: from RunRootSolve into
# the calls up to WALK_DEPTH (default 2) frames below it, and says after how
# many steps the root preparation ended and the node search was entered.
# Needs a debug build of the solve tool (default build/debug/tools/solve:
# cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug && ninja -C build/debug solve).
# Usage: scripts/solve-walk.sh "<FEN>" <moves>   (WALK_DEPTH, WALK_LIMIT, SOLVE in the environment)
set -euo pipefail
cd "$(dirname "$0")/.."
solve=${SOLVE:-build/debug/tools/solve}
[ $# -eq 2 ] || { echo "usage: scripts/solve-walk.sh \"<FEN>\" <moves>" >&2; exit 2; }
gdb -q -batch -x scripts/solve-walk.py --args "$solve" --threads 1 "$1" "$2" 2>/dev/null | grep '^walk:'
