#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted as the root
# .clang-format says (clang-format -i over the file fixes it).
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'tools/*.cpp')
if ! echo "$files" | xargs clang-format --dry-run --Werror 2>/tmp/check-format.$$; then
  grep 'error:' /tmp/check-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/check-format.$$
  exit 1
fi
rm -f /tmp/check-format.$$
echo "check-format: every file is formatted"
