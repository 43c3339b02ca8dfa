#!/usr/bin/env bash
# Installs what the build needs and builds the targets named on the command
# line, or everything when none is named.
#   scripts/build.sh [target...]            into build/, with line numbers, the
#                                           program and the tests under
#                                           AddressSanitizer and UBSan (no
#                                           benchmarks: they time nothing there)
#   scripts/build.sh --release [target...]  into build-release/, optimised and
#                                           without tests or benchmarks: the
#                                           build the shop runs
#   scripts/build.sh --bench [target...]    into build-bench/, the benchmarks
#                                           without the sanitizers, whose
#                                           figures they would distort
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELIN_SANITIZE=ON -DTESSELIN_BUILD_BENCH=OFF)
if [ "${1:-}" = "--release" ]; then
  shift
  dir=build-release
  options=(-DCMAKE_BUILD_TYPE=Release -DTESSELIN_SANITIZE=OFF -DTESSELIN_BUILD_TESTS=OFF -DTESSELIN_BUILD_BENCH=OFF)
elif [ "${1:-}" = "--bench" ]; then
  shift
  dir=build-bench
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELIN_SANITIZE=OFF -DTESSELIN_BUILD_TESTS=OFF -DTESSELIN_BUILD_BENCH=ON)
fi
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --parallel --target "$@"
else
  cmake --build "$dir" --parallel
fi
