#!/usr/bin/env bash
# Builds and starts the game window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --target demon-forge
exec build/demon-forge "$@"
