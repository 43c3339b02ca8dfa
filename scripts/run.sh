#!/usr/bin/env bash
# Installs, builds and starts Quorry Tesselin in its data folder. The data
# folder is ~/QuorryTesselin unless TESSELIN_DATA names another; a new one
# gets a ready Database.mdb from the project's own tool.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# Only what this script may start is built, optimised and without debug
# information, in a folder of its own: the program, the tool that writes a
# new database and the update program. The tests and benchmarks are built by scripts/test.sh.
bash "$here/scripts/build.sh" --release quorry-tesselin tesselin-newdb TesselinUpdater
data="${TESSELIN_DATA:-$HOME/QuorryTesselin}"
mkdir -p "$data"
if [ ! -f "$data/Database.mdb" ]; then
  "$here/build-release/tools/tesselin-newdb" "$data/Database.mdb"
fi
cd "$data"
exec "$here/build-release/src/shell/quorry-tesselin" "$@"
