#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own:
# dependencies point down (see src/CMakeLists.txt for the order).
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders each layer may include from (its own and those below it).
declare -A allowed=(
  [platform]="platform"
  [board]="platform board"
  [precalc]="platform board precalc"
  [tablebase]="platform board register problem tablebase"
  [register]="platform board register"
  [problem]="platform board register problem"
  [predicates]="platform board register problem predicates"
  [candidates]="platform board register problem predicates candidates"
  [search]="platform board register problem predicates candidates search precalc tablebase"
  [heuristics]="platform board register problem predicates candidates search precalc tablebase heuristics"
  [forcedmate]="platform board register problem predicates candidates search precalc tablebase heuristics forcedmate"
  [session]="platform board register problem predicates candidates search precalc tablebase heuristics forcedmate session"
  [gui]="platform board register problem predicates candidates search precalc tablebase heuristics forcedmate session gui"
  [app]="platform board register problem predicates candidates search precalc tablebase heuristics forcedmate session gui app"
)

status=0
for dir in src/*/; do
  layer=$(basename "$dir")
  if [ -z "${allowed[$layer]+x}" ]; then
    echo "check-layers: src/$layer is not a known layer; add it to scripts/check-layers.sh" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *)
        echo "$file:$line: $layer may not include $target ($include)" >&2
        status=1
        ;;
    esac
  done < <(grep -nE '^#include "[a-z_]+/' -r "$dir" --include='*.h' --include='*.cpp' || true)
done

if [ "$status" -eq 0 ]; then echo "check-layers: every include points down"; fi
exit "$status"
