#!/usr/bin/env bash
# The game binary links no SDL (a headless run never loads it); the window
# finds its module beside the binary or in the build folder, and a broken
# module beside the binary stops the window in one line, exit code 1, with the
# save untouched.
# Usage: window_module.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/window_module
rm -rf "$out"
mkdir -p "$out/moved"
if readelf -d "$game" | grep -i 'NEEDED.*SDL'; then
  echo "the game binary links SDL"
  exit 1
fi
printf 'quit\n' > "$out/quit.txt"
"$game" --headless --skip-tutorial --seed 1 --data-dir "$out/data" --script "$out/quit.txt" > /dev/null
before=$(cd "$out/data" && find . -type f ! -name '*.lock' -exec sha256sum {} + | sort)

# A copy of the binary alone in a folder: the build folder's module serves.
cp "$game" "$out/moved/demon-forge"
printf 'frames 2\nquit\n' > "$out/window.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy DF_SOFTWARE_RENDERER=1 "$out/moved/demon-forge" --data-dir "$out/data-moved" \
  --script "$out/window.txt" > "$out/moved.txt" || { echo "the window did not open from a moved binary"; exit 1; }

# A module beside the binary wins, even a broken one: it is reported, not skipped.
echo 'not a module' > "$out/moved/demon-forge-window.so"
set +e
SDL_VIDEODRIVER=dummy "$out/moved/demon-forge" --data-dir "$out/data" --script "$out/window.txt" \
  > "$out/broken.out" 2> "$out/broken.err"
code=$?
set -e
[ "$code" -eq 1 ] || { echo "a broken module exits with $code, expected 1"; exit 1; }
[ "$(wc -l < "$out/broken.err")" -eq 1 ] || { echo "expected one line:"; cat "$out/broken.err"; exit 1; }
grep -q 'cannot load the window.*demon-forge-window.so' "$out/broken.err" || { cat "$out/broken.err"; exit 1; }
after=$(cd "$out/data" && find . -type f ! -name '*.lock' -exec sha256sum {} + | sort)
[ "$before" = "$after" ] || { echo "the save changed"; exit 1; }
echo "window module smoke: ok"
