#!/usr/bin/env bash
# The battle's key moments as the window draws them: the warning before the
# boss wave carries the word "boss", a boss kill shows the stage-clear ribbon,
# and after a death a caption stands over the black cover.
# Usage: moment_banners.sh GAME_BINARY OUT_DIR   (DF_LANG=zh: in the other text set)
set -euo pipefail
game=$1
out=$2/moment_banners
rm -rf "$out"
mkdir -p "$out"
# Frames under load come slower than 60 a second while game time follows the
# clock, so the script reaches each moment through the battle's own steps and
# takes its picture a few frames later, not after a fixed wait.
cat > "$out/script.txt" <<SCRIPT
set DataManager.tutorialOrder 11
set EnemySpawner.currentWaveNumber 8
set EnemySpawner.waveProgressing false
call EnemySpawner.DecideNextWave
frames 4
screenshot $out/warning.png
set EnemySpawner.waveProgressing false
set EnemySpawner.currentSpawnedNumber 1
call EnemySpawner.ReduceEnemyCount
frames 15
screenshot $out/clear.png
set GameManager.currentHP 1
set DataManager.currentStage 3
battle-until dead 60
battle-until alive 30
frames 2
screenshot $out/fall.png
quit
SCRIPT
xvfb-run -a -s "-screen 0 450x800x24" \
  "$game" --skip-tutorial --data-dir "$out/data" --lang "${DF_LANG:-ko}" --seed 1 --script "$out/script.txt" > "$out/answers.txt"
for f in warning clear fall; do [ -s "$out/$f.png" ] || { echo "no $f screenshot"; exit 1; }; done

# Share of pixels in a box (x y w h) of a picture whose colour passes an fx test.
share() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx "$6" -colorspace Gray -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }
RED='r > 0.5 && g < 0.25 && b < 0.3 ? 1 : 0'
LIGHT='r > 0.85 && g > 0.75 && b > 0.35 ? 1 : 0'

# The warning sign: a red band over the strip (centre 225,200), pale words between its triangles.
band=$(share "$out/warning.png" 100 170 250 60 "$RED")
words=$(share "$out/warning.png" 150 180 150 40 "$LIGHT")
echo "warning: red $band, words $words"
above "$band" 0.3 || { echo "no warning band"; exit 1; }
above "$words" 0.03 || { echo "the warning carries no words"; exit 1; }

# The stage-clear ribbon at the same place, in crimson, with its golden words.
ribbon=$(share "$out/clear.png" 80 165 290 70 'r > 0.35 && g < 0.2 && b > 0.1 && b < 0.35 ? 1 : 0')
words=$(share "$out/clear.png" 110 180 230 40 "$LIGHT")
echo "stage clear: crimson $ribbon, words $words"
above "$ribbon" 0.3 || { echo "no stage-clear ribbon"; exit 1; }
above "$words" 0.03 || { echo "the ribbon carries no words"; exit 1; }

# After the death: black all over, and two lines of light text over the strip.
dark=$(convert "$out/fall.png" -crop 450x400+0+400 +repage -colorspace Gray -format '%[fx:mean]' info:)
caption=$(share "$out/fall.png" 60 165 330 70 'r > 0.6 && g > 0.5 ? 1 : 0')
echo "fall: lower half grey $dark, caption $caption"
below "$dark" 0.08 || { echo "the screen is not covered"; exit 1; }
above "$caption" 0.04 || { echo "no caption over the cover"; exit 1; }
echo "moment banners smoke: ok"
