#!/usr/bin/env bash
# The merge board under Xvfb with real pointer events: two level-3 weapons are
# put on the board, xdotool drags one onto the other with the mouse, and the
# board then holds one level-4 weapon where the second lay; the screenshots
# show the first spot emptied and the merged item drawn at the second.
# Usage: board_drag.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/board_drag
rm -rf "$out"
mkdir -p "$out"
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# World (x, y) of the two items and their pixels in the 450x800 window
# (camera: x -3.35..3.85, y -5.6..7.2; 62.5 px per world unit).
ax=-1.5 ay=-2.5 bx=1.5 by=-2.5
px() { awk -v w="$1" 'BEGIN { printf "%d", (w + 3.35) * 62.5 }'; }
py() { awk -v w="$1" 'BEGIN { printf "%d", 800 - (w + 5.6) * 62.5 }'; }
apx=$(px $ax) apy=$(py $ay) bpx=$(px $bx) bpy=$(py $by)

cat > "$out/script.txt" <<SCRIPT
frames 20
put-item 0 3 $ax $ay
put-item 0 3 $bx $by
frames 30
screenshot $out/before.png
wait 6
items 0
panel ItemInfoPanel
press ItemInfoConfirmButton
frames 10
screenshot $out/after.png
quit
SCRIPT

cat > "$out/run.sh" <<RUN
#!/usr/bin/env bash
set -euo pipefail
"$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt" &
pid=\$!
wid=\$(xdotool search --sync --name "Demon Forge" | head -1)
# Until the first screenshot is written, the items are not on the board yet.
for i in \$(seq 1 100); do [ -s "$out/before.png" ] && break; sleep 0.1; done
sleep 0.3
xdotool mousemove --window "\$wid" $apx $apy
sleep 0.2
xdotool mousedown 1
for i in \$(seq 1 12); do
  x=\$(( $apx + ($bpx - $apx) * i / 12 ))
  y=\$(( $apy + ($bpy - $apy) * i / 12 ))
  xdotool mousemove --window "\$wid" "\$x" "\$y"
  sleep 0.05
done
sleep 0.2
xdotool mouseup 1
wait "\$pid"
RUN
chmod +x "$out/run.sh"
xvfb-run -a -s "-screen 0 450x800x24" "$out/run.sh"

grep -q '"items"' "$out/answers.txt" || { echo "no items answer"; cat "$out/answers.txt"; exit 1; }
items=$(grep '"items"' "$out/answers.txt")
echo "board after the drag: $items"
levels=$(echo "$items" | grep -o '"level":[0-9]*' | tr '\n' ' ')
[ "$levels" = '"level":4 ' ] || { echo "expected one level-4 item, got: $levels"; exit 1; }
grep '"texts"' "$out/answers.txt" | grep -q '새로운 아이템' || { echo "the item panel did not present the new weapon"; exit 1; }

for f in before after; do [ -s "$out/$f.png" ] || { echo "no $f screenshot"; exit 1; }; done
spread() { convert "$1" -crop 60x60+$(( $2 - 30 ))+$(( $3 - 30 )) -colorspace Gray -format '%[fx:standard_deviation]' info:; }
a_before=$(spread "$out/before.png" "$apx" "$apy")
a_after=$(spread "$out/after.png" "$apx" "$apy")
b_after=$(spread "$out/after.png" "$bpx" "$bpy")
echo "first spot: $a_before -> $a_after; second spot after: $b_after"
awk -v s="$a_before" 'BEGIN { exit !(s > 0.04) }' || { echo "no item drawn at the first spot before"; exit 1; }
awk -v s="$a_after" 'BEGIN { exit !(s < 0.02) }' || { echo "the first spot is not empty after the merge"; exit 1; }
awk -v s="$b_after" 'BEGIN { exit !(s > 0.04) }' || { echo "no merged item drawn at the second spot"; exit 1; }
# The merged item is a different picture from the two it replaced.
diff_b=$(compare -metric AE -crop 90x90+$(( bpx - 45 ))+$(( bpy - 45 )) "$out/before.png" "$out/after.png" null: 2>&1 || true)
echo "pixels changed at the second spot: $diff_b"
awk -v d="$diff_b" 'BEGIN { exit !(d > 200) }' || { echo "the second spot looks unchanged"; exit 1; }
echo "board drag smoke: ok"
