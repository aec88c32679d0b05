#!/usr/bin/env bash
# Builds everything and runs every test (unit, scenario and the window smoke test under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
DF_DEPS=window scripts/build.sh
cd "${DF_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" "$@"
