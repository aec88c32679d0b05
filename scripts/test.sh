#!/usr/bin/env bash
# Builds everything and runs every test (unit, scenario and the window smoke test under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
DF_DEPS=window scripts/build.sh
# Each run keeps its tests' scratch files in a folder of its own, so that two
# checkouts tested at once on one machine never share a test's directory.
if [ -z "${TEST_TMPDIR:-}" ]; then
  TEST_TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/df-test.XXXXXX")
  trap 'rm -rf "$TEST_TMPDIR"' EXIT
fi
export TEST_TMPDIR
cd "${DF_BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" "$@"
