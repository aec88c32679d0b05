#!/usr/bin/env bash
# The window draws the battle strip: the demon on the left, enemies of the
# first wave on their lanes, and the first theme's landscape behind them.
# Usage: battle_frame.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/battle_frame
rm -rf "$out"
mkdir -p "$out"
png="$out/battle.png"
cat > "$out/script.txt" <<SCRIPT
set DataManager.tutorialOrder 11
call EnemySpawner.StartWave
wait 6
frames 2
enemies
screenshot $png
quit
SCRIPT
xvfb-run -a -s "-screen 0 450x800x24" \
  "$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt"
[ -s "$png" ] || { echo "no screenshot"; exit 1; }
size=$(identify -format '%wx%h' "$png")
[ "$size" = "450x800" ] || { echo "screenshot is $size, expected 450x800"; exit 1; }

# World to screen: 62.5 px a unit, the view's top-left corner at world (-3.35, 7.2).
px() { awk -v w="$1" 'BEGIN { printf "%d", (w + 3.35) * 62.5 }'; }
py() { awk -v w="$1" 'BEGIN { printf "%d", (7.2 - w) * 62.5 }'; }
# Share of pixels in a box (x y w h) whose colour passes an fx test.
share() {
  convert "$png" -crop "$3x$4+$1+$2" +repage -fx "$5" -colorspace Gray -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The demon: its red skin around its body, left of the strip.
demon=$(share "$(px -2.6)" "$(py 3.9)" 70 100 'r > 0.65 && g < 0.35 && b < 0.35 ? 1 : 0')
echo "demon skin share: $demon"
above "$demon" 0.05 || { echo "no demon drawn"; exit 1; }

# An enemy: bright warm body colours around the first live enemy's feet.
pos=$(grep -o '"enemies":\[{[^]]*"position":\[[^]]*\]' "$out/answers.txt" | head -1 | grep -o '"position":\[[^]]*\]' | tr -d '"position:[]')
[ -n "$pos" ] || { echo "no live enemy in the answers"; exit 1; }
ex=${pos%,*}
ey=${pos#*,}
enemy=$(share "$(px "$(awk -v x="$ex" 'BEGIN{print x-0.5}')")" "$(py "$(awk -v y="$ey" 'BEGIN{print y+1.0}')")" 62 62 \
  'r > 0.55 && r > g + 0.15 ? 1 : 0')
echo "enemy at ($ex, $ey), warm share: $enemy"
above "$enemy" 0.1 || { echo "no enemy drawn"; exit 1; }

# The first theme: a red-dominated landscape behind the strip, and not a flat colour.
r=$(convert "$png" -crop 450x120+0+150 +repage -format '%[fx:mean.r]' info:)
g=$(convert "$png" -crop 450x120+0+150 +repage -format '%[fx:mean.g]' info:)
spread=$(convert "$png" -crop 450x250+0+150 +repage -colorspace Gray -format '%[fx:standard_deviation]' info:)
echo "landscape mean r $r g $g, spread $spread"
awk -v r="$r" -v g="$g" 'BEGIN { exit !(r > g + 0.04) }' || { echo "the first theme's landscape is missing"; exit 1; }
above "$spread" 0.02 || { echo "the strip is one flat colour"; exit 1; }
echo "battle frame smoke: ok"
