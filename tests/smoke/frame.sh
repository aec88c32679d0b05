#!/usr/bin/env bash
# The window opens under Xvfb in both text sets and draws the game's frame:
# a battle strip above and a shop below that differ, not one flat colour;
# then a merge opens the item panel, whose title is in the run's own script
# (Hangul or Chinese) and which covers the frame's middle.
# Usage: frame.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/frame
rm -rf "$out"
mkdir -p "$out"
for lang in ko zh; do
  data="$out/data-$lang"
  printf 'frames 90\nscreenshot %s/frame_%s.png\nput-item 0 0 -1 -3\nput-item 0 0 1 -3\nmerge-pair 0 0\nframes 40\npanel ItemInfoPanel\nscreenshot %s/panel_%s.png\nquit\n' \
    "$out" "$lang" "$out" "$lang" > "$out/script_$lang.txt"
  xvfb-run -a -s "-screen 0 450x800x24" \
    "$game" --skip-tutorial --data-dir "$data" --lang "$lang" --seed 1 --script "$out/script_$lang.txt" > "$out/answers_$lang.txt"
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
  title=$([ "$lang" = ko ] && echo '새로운 아이템' || echo '新物品')
  grep -q "\"shown\":true" "$out/answers_$lang.txt" || { echo "the item panel did not open"; exit 1; }
  grep -q "\"text\":\"$title\"" "$out/answers_$lang.txt" || { echo "the panel title is not $title"; exit 1; }
  panel="$out/panel_$lang.png"
  [ -s "$panel" ] || { echo "no panel screenshot for $lang"; exit 1; }
  moved=$(compare -metric AE -fuzz 10% "$png" "$panel" null: 2>&1 || true)
  echo "$lang: panel changed $moved pixels"
  awk -v m="$moved" 'BEGIN { exit !(m > 20000) }' || { echo "the panel did not show on screen"; exit 1; }
done
echo "frame smoke: ok"
