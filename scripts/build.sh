#!/usr/bin/env bash
# Configures (Release, C++20, warnings as errors) and builds into build/.
#
# The release build is profile-guided: the game is first built instrumented
# into build-train/ (build/ is DF_BUILD_DIR), played headless through
# scripts/profile_session.txt, and build/ is then compiled with what that
# session counted. After an edit the instrumented game is rebuilt and replayed
# before build/ recompiles the edited files; DF_PGO=0 builds without a profile.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh "${DF_DEPS:-build}"
# ccache, when the machine has it, lets several checkouts share compiled objects.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
build_dir=${DF_BUILD_DIR:-build}
jobs=${DF_JOBS:-$(nproc)}
profile=(-DDF_PROFILE=)
if [ "${DF_PGO:-1}" != 0 ]; then
  train_dir=${build_dir%/}-train
  counts=$(realpath -m "$train_dir/profile")
  cmake -S . -B "$train_dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DDF_PROFILE=generate -DDF_PROFILE_DIR="$counts" >/dev/null
  cmake --build "$train_dir" -j"$jobs" --target demon-forge
  # Played again only when the instrumented game changed; its counts start afresh.
  if [ ! -f "$counts/.session" ] || [ "$train_dir/demon-forge" -nt "$counts/.session" ]; then
    rm -rf "$counts"
    mkdir -p "$counts"
    data=$(mktemp -d "${TMPDIR:-/tmp}/df-train.XXXXXX")
    if ! "$train_dir/demon-forge" --headless --skip-tutorial --seed 1 --data-dir "$data" \
         --script scripts/profile_session.txt >/dev/null 2>"$counts/session.log"; then
      rm -rf "$data"
      echo "error: the profile session failed (its log: $counts/session.log)" >&2
      exit 1
    fi
    rm -rf "$data"
    touch "$counts/.session"
  fi
  profile=(-DDF_PROFILE=use -DDF_PROFILE_DIR="$counts")
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "${profile[@]}" >/dev/null
cmake --build "$build_dir" -j"$jobs" "$@"
