#!/usr/bin/env bash
# The damage numbers of a busy fight as the window draws them: white with a
# dark outline, spread apart rather than piled into one column, and a
# critical hit's number red and larger.
# Usage: battle_numbers.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/battle_numbers
rm -rf "$out"
mkdir -p "$out"
# kill-enemies hits every enemy on the strip in one frame: a burst of numbers
# from neighbours, the case that piled up. The demon cannot fall meanwhile.
# "battle-until wave 99 T" lets T seconds of game time pass whatever the frame
# rate: the waves' enemies are on the strip and not yet at the demon.
cat > "$out/script.txt" <<SCRIPT
set GameManager.invincible true
battle-until wave 99 6
kill-enemies
frames 3
screenshot $out/numbers.png
battle-until wave 1 30
battle-until wave 99 4.3
kill-enemies critical
frames 3
screenshot $out/critical.png
quit
SCRIPT
xvfb-run -a -s "-screen 0 450x800x24" \
  "$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt"
for f in numbers critical; do [ -s "$out/$f.png" ] || { echo "no $f screenshot"; exit 1; }; done
grep -q '"killed":[1-9]' "$out/answers.txt" || { echo "no enemy was hit"; exit 1; }

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
STRIP=450x170+0+165  # the battle strip below the counters, above the skill slots

# A mask (white where the fx test passes) of the strip of a picture.
mask() { convert "$1" -crop $STRIP +repage -fx "$2" -colorspace Gray "$3"; }
# Blobs of at least 10 pixels in a mask.
blobs() {
  convert "$1" -define connected-components:verbose=true -define connected-components:area-threshold=10 \
    -connected-components 8 null: | grep -c 'gray(255)\|srgb(255,255,255)' || true
}
# Width of the box around everything white in a mask.
spread() { convert "$1" -trim -format '%w' info:; }
# Mean brightness of the picture's strip on the ring of pixels between IN and
# OUT px outside a mask.
ring_brightness() {
  convert "$2" -morphology Dilate "Disk:$4" "$out/grown.png"
  convert "$2" -morphology Dilate "Disk:$3" "$out/edge.png"
  convert "$out/grown.png" "$out/edge.png" -fx 'u - v' "$out/ring.png"
  convert "$1" -crop $STRIP +repage -colorspace Gray "$out/ring.png" -fx 'u * v' -format '%[fx:mean]' info: > "$out/sum.txt"
  awk -v s="$(cat "$out/sum.txt")" -v r="$(convert "$out/ring.png" -format '%[fx:mean]' info:)" \
    'BEGIN { printf "%.3f", (r > 0 ? s / r : 1) }'
}

mask "$out/numbers.png" 'r > 0.9 && g > 0.9 && b > 0.9 ? 1 : 0' "$out/white.png"
n=$(blobs "$out/white.png")
w=$(spread "$out/white.png")
# The outline lies just past the glyphs' soft edge; the art around it, further out.
edge=$(ring_brightness "$out/numbers.png" "$out/white.png" 2 3)
around=$(ring_brightness "$out/numbers.png" "$out/white.png" 5 8)
echo "numbers: $n white glyphs over $w px, brightness at their outline $edge, around them $around"
above "$n" 3 || { echo "too few white numbers"; exit 1; }
above "$w" 120 || { echo "the numbers are piled into one column"; exit 1; }
above "$(awk -v a="$around" 'BEGIN { print a * 0.85 }')" "$edge" || { echo "the numbers have no dark outline"; exit 1; }

mask "$out/critical.png" 'r > 0.9 && g < 0.15 && b < 0.15 ? 1 : 0' "$out/red.png"
red=$(convert "$out/red.png" -format '%[fx:mean]' info:)
none=$(convert "$out/numbers.png" -crop $STRIP +repage -fx 'r > 0.9 && g < 0.15 && b < 0.15 ? 1 : 0' \
  -format '%[fx:mean]' info:)
rh=$(convert "$out/red.png" -define connected-components:verbose=true -define connected-components:area-threshold=10 \
  -connected-components 8 null: | awk '/gray\(255\)|srgb\(255,255,255\)/ { split($2, a, "[x+]"); if (a[2] > m) m = a[2] } END { print m + 0 }')
wh=$(convert "$out/white.png" -define connected-components:verbose=true -define connected-components:area-threshold=10 \
  -connected-components 8 null: | awk '/gray\(255\)|srgb\(255,255,255\)/ { split($2, a, "[x+]"); if (a[2] > m) m = a[2] } END { print m + 0 }')
echo "critical: red share $red (plain hits $none), tallest glyph red $rh px, white $wh px"
above "$red" "$(awk -v n="$none" 'BEGIN { print n * 3 + 0.002 }')" || { echo "no red critical numbers"; exit 1; }
above "$rh" "$(awk -v h="$wh" 'BEGIN { print h * 1.2 }')" || { echo "critical numbers are not larger"; exit 1; }
echo "battle numbers smoke: ok"
