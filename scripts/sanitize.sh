#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs the unit and scenario test binaries there (the Xvfb window smoke
# tests stay with scripts/test.sh). Any finding stops the run: undefined
# behaviour aborts instead of printing and going on.
# Usage: scripts/sanitize.sh [ctest arguments, e.g. -R Battle]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
build_dir=${DF_ASAN_BUILD_DIR:-build-asan}
# -O1 keeps the instrumented tests quick; frame pointers give whole stacks in reports.
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
# Warnings stay errors in scripts/test.sh's build; the instrumented one draws false
# alarms from GCC (mismatched-new-delete inside GoogleTest's printers).
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=None -DDF_WERROR=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0}
# Every program the tests run (the game, the tools they call, each test binary);
# the benchmark suite is not run here, so it is not built.
targets=$(cmake --build "$build_dir" --target help | sed -n 's/^\.\.\. \([A-Za-z0-9_-]*\)$/\1/p' |
          grep -vxE 'clean|depend|edit_cache|rebuild_cache|test|install|df_bench' | sort -u)
cmake --build "$build_dir" -j"${DF_JOBS:-$(nproc)}" --target $targets
cd "$build_dir"
ctest --output-on-failure -j"${DF_JOBS:-$(nproc)}" -E '^smoke_' "$@"
