#!/usr/bin/env bash
# Installs, builds the program, its tools, the tests and the benchmarks (under
# the sanitizers; a benchmark is built, so one that no longer compiles fails
# here, but never run) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel 2
