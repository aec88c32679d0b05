#!/usr/bin/env bash
# Configures (Release, C++20, warnings as errors) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh "${DF_DEPS:-build}"
# ccache, when the machine has it, lets several checkouts share compiled objects.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
build_dir=${DF_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build_dir" -j"${DF_JOBS:-$(nproc)}" "$@"
