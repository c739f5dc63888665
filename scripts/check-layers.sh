#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, or
# forward-declares a type that a header of a layer above its own defines:
# dependencies point down (see src/CMakeLists.txt for the order). The
# rooms inside the heuristics keep an order of their own (below). Checks
# the tree at the given root (default: this repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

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

# The layer of each type a header defines at file scope.
declare -A defined_in=()
while IFS=: read -r file _ text; do
  type=$(sed -E 's/^(struct|class) ([A-Za-z_][A-Za-z0-9_]*).*/\2/' <<<"$text")
  layer=${file#src/}
  layer=${layer%%/*}
  [ -z "${defined_in[$type]+x}" ] && defined_in[$type]=$layer
done < <(grep -nE '^(struct|class) [A-Za-z_][A-Za-z0-9_]*( final)?( *[:{].*)?$' -r src --include='*.h' || true)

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
  while IFS=: read -r file line text; do
    type=$(sed -E 's/^(struct|class) ([A-Za-z_][A-Za-z0-9_]*);.*/\2/' <<<"$text")
    owner=${defined_in[$type]:-}
    [ -z "$owner" ] && continue
    case " ${allowed[$layer]} " in
      *" $owner "*) continue ;;
    esac
    echo "$file:$line: $layer may not declare $type, a type of $owner ($text)" >&2
    status=1
  done < <(grep -nE '^(struct|class) [A-Za-z_][A-Za-z0-9_]*;' -r "$dir" --include='*.h' --include='*.cpp' || true)
done

# Inside the heuristics the rooms have an order of their own, from the
# bottom: the common room (the predicates and small records that several
# rooms read), the relaxation, then the subsystems of a node in the order
# they call each other (the reply checks, the scorer that runs them per
# reply, the filter that asks the scorer, the sea snake's node moves that
# ask the filter), then the heuristic choice, which reads them all. A room
# includes from its own and the rooms below it, and declares only their
# types; the files at the top of the folder (the entry tables, the hooks)
# include from every room and no room includes them.
heuristic_rooms="common relaxation reply_checks scorer filter sea_snake choice"
declare -A room_rank=()
rank=0
for room in $heuristic_rooms; do
  room_rank[$room]=$rank
  rank=$((rank + 1))
done
# The room of each type a heuristics header defines at file scope.
declare -A defined_in_room=()
while IFS=: read -r file _ text; do
  type=$(sed -E 's/^(struct|class) ([A-Za-z_][A-Za-z0-9_]*).*/\2/' <<<"$text")
  room=${file#src/heuristics/}
  case "$room" in
    */*) room=${room%%/*} ;;
    *) room=top ;;
  esac
  [ -z "${defined_in_room[$type]+x}" ] && defined_in_room[$type]=$room
done < <(grep -nE '^(struct|class) [A-Za-z_][A-Za-z0-9_]*( final)?( *[:{].*)?$' -r src/heuristics --include='*.h' 2>/dev/null || true)
for dir in src/heuristics/*/; do
  [ -d "$dir" ] || continue
  room=$(basename "$dir")
  if [ -z "${room_rank[$room]+x}" ]; then
    echo "check-layers: src/heuristics/$room is not a known room; add it to scripts/check-layers.sh" >&2
    status=1
    continue
  fi
  while IFS=: read -r file line include; do
    target=${include#*\"heuristics/}
    case "$target" in
      */*) target=${target%%/*} ;;
      *) target=top ;;
    esac
    [ "$target" = "$room" ] && continue
    if [ -n "${room_rank[$target]+x}" ] && [ "${room_rank[$target]}" -lt "${room_rank[$room]}" ]; then continue; fi
    echo "$file:$line: heuristics/$room may not include heuristics/$target ($include)" >&2
    status=1
  done < <(grep -nE '^#include "heuristics/' -r "$dir" --include='*.h' --include='*.cpp' || true)
  while IFS=: read -r file line text; do
    type=$(sed -E 's/^(struct|class) ([A-Za-z_][A-Za-z0-9_]*);.*/\2/' <<<"$text")
    owner=${defined_in_room[$type]:-}
    [ -z "$owner" ] || [ "$owner" = "$room" ] && continue
    if [ -n "${room_rank[$owner]+x}" ] && [ "${room_rank[$owner]}" -lt "${room_rank[$room]}" ]; then continue; fi
    echo "$file:$line: heuristics/$room may not declare $type, a type of heuristics/$owner ($text)" >&2
    status=1
  done < <(grep -nE '^(struct|class) [A-Za-z_][A-Za-z0-9_]*;' -r "$dir" --include='*.h' --include='*.cpp' || true)
done

# Headers that only their own layer includes: the write access to the
# settings the heuristics own (the other layers change them through the
# heuristics' functions or only read them).
declare -A private_to=(
  [heuristics/common/heuristic_settings_writer.h]=heuristics
)
for header in "${!private_to[@]}"; do
  owner=${private_to[$header]}
  while IFS=: read -r file line _; do
    layer=${file#src/}
    layer=${layer%%/*}
    [ "$layer" = "$owner" ] && continue
    echo "$file:$line: only $owner may include $header" >&2
    status=1
  done < <(grep -nF "#include \"$header\"" -r src --include='*.h' --include='*.cpp' || true)
done

# Headers a layer may not include although they lie below it: the window
# reaches the search state only through the layers between (the heuristics'
# edits, the session's start of a solve).
declare -A forbidden_in=(
  [gui]="board/search_context.h"
)
for layer in "${!forbidden_in[@]}"; do
  for header in ${forbidden_in[$layer]}; do
    while IFS=: read -r file line _; do
      echo "$file:$line: $layer may not include $header" >&2
      status=1
    done < <(grep -nF "#include \"$header\"" -r "src/$layer" --include='*.h' --include='*.cpp' || true)
  done
done

if [ "$status" -eq 0 ]; then echo "check-layers: every include and forward declaration points down, in the heuristics too"; fi
exit "$status"
