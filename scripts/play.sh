#!/usr/bin/env bash
# Builds and starts the game window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --target demon-forge
# The desktop menu entry and icon; a read-only home only costs the entry.
scripts/install-desktop.sh || echo "note: could not add the game to the desktop menu" >&2
exec build/demon-forge "$@"
