#!/usr/bin/env bash
# The window opens under Xvfb in both text sets and draws the game's frame:
# a battle strip above and a shop below that differ, not one flat colour.
# Usage: frame.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/frame
rm -rf "$out"
mkdir -p "$out"
for lang in ko zh; do
  data="$out/data-$lang"
  printf 'frames 90\nscreenshot %s/frame_%s.png\nquit\n' "$out" "$lang" > "$out/script_$lang.txt"
  xvfb-run -a -s "-screen 0 450x800x24" \
    "$game" --data-dir "$data" --lang "$lang" --seed 1 --script "$out/script_$lang.txt" > "$out/answers_$lang.txt"
  png="$out/frame_$lang.png"
  [ -s "$png" ] || { echo "no screenshot for $lang"; exit 1; }
  size=$(identify -format '%wx%h' "$png")
  [ "$size" = "450x800" ] || { echo "screenshot is $size, expected 450x800"; exit 1; }
  spread=$(convert "$png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  top=$(convert "$png" -crop 450x400+0+0 -colorspace Gray -format '%[fx:mean]' info:)
  bottom=$(convert "$png" -crop 450x400+0+400 -colorspace Gray -format '%[fx:mean]' info:)
  echo "$lang: spread $spread, top $top, bottom $bottom"
  awk -v s="$spread" 'BEGIN { exit !(s > 0.03) }' || { echo "the frame is one flat colour"; exit 1; }
  awk -v a="$top" -v b="$bottom" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d > 0.005) }' ||
    { echo "battle strip and shop look alike"; exit 1; }
done
echo "frame smoke: ok"
