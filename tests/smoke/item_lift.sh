#!/usr/bin/env bash
# A held item is lifted: under Xvfb xdotool presses a level-3 weapon and holds
# it, first over empty board, then over a second level-3 weapon. Mid-drag
# screenshots show the held item drawn larger than it lies (with its shadow)
# and a gold ring round the item it would merge with; letting go merges.
# Usage: item_lift.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/item_lift
rm -rf "$out"
mkdir -p "$out"
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# World (x, y) of the two items and of an empty spot, and their pixels in the
# 450x800 window (camera: x -3.35..3.85, y -5.6..7.2; 62.5 px per world unit).
ax=-1.5 ay=-2.5 bx=1.5 by=-2.5 cx=0 cy=-1.2
px() { awk -v w="$1" 'BEGIN { printf "%d", (w + 3.35) * 62.5 }'; }
py() { awk -v w="$1" 'BEGIN { printf "%d", 800 - (w + 5.6) * 62.5 }'; }
apx=$(px $ax) apy=$(py $ay) bpx=$(px $bx) bpy=$(py $by) cpx=$(px $cx) cpy=$(py $cy)

cat > "$out/script.txt" <<SCRIPT
frames 20
screenshot $out/empty.png
put-item 0 3 $ax $ay
put-item 0 3 $bx $by
frames 30
screenshot $out/before.png
wait 2
screenshot $out/held_empty.png
wait 2
screenshot $out/held_over.png
wait 1.5
items 0
quit
SCRIPT

cat > "$out/run.sh" <<RUN
#!/usr/bin/env bash
set -euo pipefail
"$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt" &
pid=\$!
wid=\$(xdotool search --sync --name "Demon Forge" | head -1)
waitfor() { for i in \$(seq 1 200); do [ -s "\$1" ] && return 0; sleep 0.05; done; return 1; }
glide() {  # from (\$1,\$2) to (\$3,\$4) in 10 steps
  for i in \$(seq 1 10); do
    xdotool mousemove --window "\$wid" \$(( \$1 + (\$3 - \$1) * i / 10 )) \$(( \$2 + (\$4 - \$2) * i / 10 ))
    sleep 0.03
  done
}
waitfor "$out/before.png"
sleep 0.2
xdotool mousemove --window "\$wid" $apx $apy
sleep 0.1
xdotool mousedown 1
glide $apx $apy $cpx $cpy
waitfor "$out/held_empty.png"
glide $cpx $cpy $bpx $bpy
waitfor "$out/held_over.png"
sleep 0.2
xdotool mouseup 1
wait "\$pid"
RUN
chmod +x "$out/run.sh"
xvfb-run -a -s "-screen 0 450x800x24" "$out/run.sh"

for f in empty before held_empty held_over; do [ -s "$out/$f.png" ] || { echo "no $f screenshot"; exit 1; }; done
# Width of what an item adds to the empty board in a 110-px box round a spot (clear of the other items).
width() {
  convert "$out/empty.png" "$out/$1.png" -compose difference -composite \
    -crop 110x110+$(( $2 - 55 ))+$(( $3 - 55 )) +repage -colorspace Gray -threshold 6% -trim -format '%w' info:
}
rest=$(width before "$apx" "$apy")
held=$(width held_empty "$cpx" "$cpy")
echo "item width lying: $rest px, held: $held px"
awk -v r="$rest" -v h="$held" 'BEGIN { exit !(r > 30 && h >= r * 1.12) }' || { echo "the held item is not drawn larger"; exit 1; }
# Gold pixels (the ring) in a ring-sized box round the partner, before and while the item is over it.
gold() {
  convert "$out/$1.png" -crop 130x130+$(( bpx - 65 ))+$(( bpy - 65 )) +repage \
    -fx 'r > 0.75 && g > 0.6 && b < 0.6 && r - b > 0.3' -format '%[fx:mean*w*h]' info:
}
g0=$(gold before) g1=$(gold held_over)
echo "gold pixels round the partner: $g0 lying, $g1 with the held item over it"
awk -v a="$g0" -v b="$g1" 'BEGIN { exit !(b > a + 300) }' || { echo "the partner is not highlighted"; exit 1; }
levels=$(grep '"items"' "$out/answers.txt" | grep -o '"level":[0-9]*' | tr '\n' ' ')
[ "$levels" = '"level":4 ' ] || { echo "letting go did not merge: $levels"; exit 1; }
echo "item lift smoke: ok"
