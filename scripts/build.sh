#!/usr/bin/env bash
# Installs what the build needs and builds the targets named on the command
# line, or everything when none is named.
#   scripts/build.sh [target...]            into build/, with debug information,
#                                           the tests and the benchmarks
#   scripts/build.sh --release [target...]  into build-release/, optimised and
#                                           without tests or benchmarks: the
#                                           build the shop runs
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--release" ]; then
  shift
  dir=build-release
  options=(-DCMAKE_BUILD_TYPE=Release -DTESSELIN_BUILD_TESTS=OFF -DTESSELIN_BUILD_BENCH=OFF)
fi
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --parallel --target "$@"
else
  cmake --build "$dir" --parallel
fi
