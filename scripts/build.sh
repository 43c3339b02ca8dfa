#!/usr/bin/env bash
# Installs what the build needs and builds into build/: the targets named on
# the command line, or everything (the tests and benchmarks too) when none is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build --parallel --target "$@"
else
  cmake --build build --parallel
fi
