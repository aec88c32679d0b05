#!/usr/bin/env bash
# Items stay inside the drawn board frame at any window size: in a 9:16
# window and in a wide one (letterboxed), weapons of the largest pictures are
# put at every corner of the drop range, and the screenshot must not change
# anywhere round the frame between the tabs and the making button.
# Usage: board_frame.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/board_frame
rm -rf "$out"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy DF_SOFTWARE_RENDERER=1

# The view is world x -3.35..3.85, y -5.6..7.2. The frame: x -3.25..3.75,
# y -4.0..0.08; the tabs start at y 0.22 and the making button ends at -4.04.
for size in 450x800 800x900; do
  w=${size%x*} h=${size#*x}
  dir="$out/$size"
  mkdir -p "$dir/data"
  echo "{\"width\":$w,\"height\":$h,\"x\":0,\"y\":0,\"maximized\":false}" > "$dir/data/window.json"
  cat > "$dir/script.txt" <<SCRIPT
frames 30
screenshot $dir/empty.png
put-item 0 31 -9 9
put-item 0 29 9 9
put-item 0 31 -9 -9
put-item 0 29 9 -9
put-item 0 31 0.25 -9
put-item 0 29 0.25 9
frames 5
items 0
screenshot $dir/items.png
quit
SCRIPT
  xvfb-run -a -s "-screen 0 1000x1000x24" "$game" --skip-tutorial --data-dir "$dir/data" --lang ko --seed 1 \
    --script "$dir/script.txt" > "$dir/answers.txt"
  for f in empty items; do [ -s "$dir/$f.png" ] || { echo "$size: no $f screenshot"; exit 1; }; done
  [ "$(grep '"items"' "$dir/answers.txt" | grep -o '"level":' | wc -l)" = 6 ] || { echo "$size: the six items were not put"; exit 1; }
  vw=$(identify -format '%w' "$dir/items.png") vh=$(identify -format '%h' "$dir/items.png")
  px() { awk -v x="$1" -v w="$vw" 'BEGIN { printf "%d", (x + 3.35) * w / 7.2 + 0.5 }'; }
  py() { awk -v y="$1" -v h="$vh" 'BEGIN { printf "%d", (7.2 - y) * h / 12.8 + 0.5 }'; }
  # Pixels that changed (more than a trace) in a world rectangle x0..x1, y0..y1.
  changed() {
    local l t r b
    l=$(px "$1") r=$(px "$2") t=$(py "$4") b=$(py "$3")
    [ $r -gt $l ] && [ $b -gt $t ] || { echo 0; return; }
    convert "$dir/empty.png" "$dir/items.png" -compose difference -composite \
      -crop $((r - l))x$((b - t))+$l+$t +repage -colorspace Gray -threshold 4% -format '%[fx:mean*w*h]' info:
  }
  inside=$(changed -3.25 3.75 -4.0 0.08)
  above=$(changed -3.35 3.85 0.08 0.2)
  left=$(changed -3.35 -3.25 -4.04 0.2)
  right=$(changed 3.75 3.85 -4.04 0.2)
  below=$(changed -3.35 3.85 -4.04 -4.0)
  echo "$size (view ${vw}x${vh}): changed pixels inside the frame $inside; outside: above $above, left $left, right $right, below $below"
  awk -v n="$inside" 'BEGIN { exit !(n > 3000) }' || { echo "$size: the items did not show"; exit 1; }
  for n in "$above" "$left" "$right" "$below"; do
    awk -v n="$n" 'BEGIN { exit !(n == 0) }' || { echo "$size: an item lies outside the board frame"; exit 1; }
  done
done
echo "board frame smoke: ok"
