#!/usr/bin/env bash
# Builds Tessarine (Release) and starts it. Installs the packages that are
# missing first. Arguments are passed on: a .cp path opens that collection;
# without one the default collection duZedevAzezirur.cp of the current
# directory is opened (and created when missing).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bash "$root/scripts/install-deps.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target tessarine

exec "$build/src/app/tessarine" "$@"
