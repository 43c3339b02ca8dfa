#!/usr/bin/env bash
# Installs, builds and starts Quorry Tesselin in its data folder. The data
# folder is ~/QuorryTesselin unless TESSELIN_DATA names another; a new one
# gets a ready Database.mdb from the project's own tool.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh"
data="${TESSELIN_DATA:-$HOME/QuorryTesselin}"
mkdir -p "$data"
if [ ! -f "$data/Database.mdb" ]; then
  "$here/build/tools/tesselin-newdb" "$data/Database.mdb"
fi
cd "$data"
exec "$here/build/src/shell/quorry-tesselin" "$@"
