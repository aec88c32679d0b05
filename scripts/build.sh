#!/usr/bin/env bash
# Configures (Release, C++20, warnings as errors) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh "${DF_DEPS:-build}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" "$@"
