#!/usr/bin/env bash
# Installs, builds the program, its tools and the tests (under the sanitizers,
# without the benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel 2
