#!/usr/bin/env bash
# Installs, builds everything (the program, its tools, the tests and the
# benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel 2
