#!/usr/bin/env bash
# Installs what the build needs and builds the targets named on the command
# line, or everything when none is named.
#   scripts/build.sh [target...]            into build/, with line numbers, the
#                                           program and the tests under
#                                           AddressSanitizer and UBSan, and the
#                                           benchmarks built beside them so CI
#                                           sees one that no longer compiles
#                                           (never run there: they would time
#                                           the sanitizers)
#   scripts/build.sh --release [target...]  into build-release/, optimised and
#                                           without tests or benchmarks: the
#                                           build the shop runs
#   scripts/build.sh --bench [target...]    into build-bench/, the benchmarks
#                                           without the sanitizers, whose
#                                           figures they would distort
# TESSELIN_COMPILE_ONCE=OFF in the environment builds every file alone, with
# no precompiled header (cmake/CompileOnce.cmake); ON, the default, batches them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELIN_SANITIZE=ON -DTESSELIN_BUILD_BENCH=ON)
if [ "${1:-}" = "--release" ]; then
  shift
  dir=build-release
  options=(-DCMAKE_BUILD_TYPE=Release -DTESSELIN_SANITIZE=OFF -DTESSELIN_BUILD_TESTS=OFF -DTESSELIN_BUILD_BENCH=OFF)
elif [ "${1:-}" = "--bench" ]; then
  shift
  dir=build-bench
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELIN_SANITIZE=OFF -DTESSELIN_BUILD_TESTS=OFF -DTESSELIN_BUILD_BENCH=ON)
fi
# A compiler cache, when one is installed, lets a clean clone on the same
# machine build from what an earlier build compiled.
# Paths inside the clone are hashed relative to it, so another clone's build
# finds the same entries.
# The precompiled headers (cmake/CompileOnce.cmake) are cached:
# the cache may not weigh the macros a header was made with (pch_defines),
# __DATE__ and __TIME__ (time_macros, which no file uses) or the times of a
# header written just before the files that include it (include_file_mtime,
# include_file_ctime: a fresh clone's headers are all new).
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi
options+=(-DTESSELIN_COMPILE_ONCE="${TESSELIN_COMPILE_ONCE:-ON}")
cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$dir" --parallel --target "$@"
else
  cmake --build "$dir" --parallel
fi
