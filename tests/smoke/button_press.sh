#!/usr/bin/env bash
# Buttons answer the hand: under Xvfb xdotool holds the making button down, and
# while held it is drawn darker and a little smaller; a production makes its
# hammer strike, and a speed-up tap (no stock left) shows what it gained
# rising from the button.
# Usage: button_press.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/button_press
rm -rf "$out"
mkdir -p "$out"
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# The making button: canvas (360, 78), 156 px wide, in a 450x800 window (0.625 px a canvas px).
bx=225 by=751
cat > "$out/script.txt" <<SCRIPT
frames 20
screenshot $out/rest.png
wait 2
screenshot $out/held.png
wait 2
frames 30
screenshot $out/after.png
produce
frames 1
screenshot $out/strike.png
produce
produce
produce
frames 5
screenshot $out/gain.png
quit
SCRIPT

cat > "$out/run.sh" <<RUN
#!/usr/bin/env bash
set -euo pipefail
"$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt" &
pid=\$!
wid=\$(xdotool search --sync --name "Demon Forge" | head -1)
waitfor() { for i in \$(seq 1 200); do [ -s "\$1" ] && return 0; sleep 0.05; done; return 1; }
waitfor "$out/rest.png"
xdotool mousemove --window "\$wid" $bx $by
sleep 0.1
xdotool mousedown 1
waitfor "$out/held.png"
sleep 0.1
xdotool mouseup 1
wait "\$pid"
RUN
chmod +x "$out/run.sh"
xvfb-run -a -s "-screen 0 450x800x24" "$out/run.sh"
for f in rest held after strike gain; do [ -s "$out/$f.png" ] || { echo "no $f screenshot"; exit 1; }; done

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }
box="110x110+$(( bx - 55 ))+$(( by - 55 ))"
luma() { convert "$out/$1.png" -crop "$box" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# Width of the button's bright rim and face: pixels clearly lighter than the shop's dark floor.
width() { convert "$out/$1.png" -crop "$box" +repage -colorspace Gray -threshold 35% -trim -format '%w' info:; }
rl=$(luma rest) hl=$(luma held) al=$(luma after)
rw=$(width rest) hw=$(width held)
echo "making button: brightness rest $rl, held $hl, released $al; width rest $rw px, held $hw px"
above "$(awk -v r="$rl" 'BEGIN { print r * 0.9 }')" "$hl" || { echo "the held button is not darker"; exit 1; }
above "$rw" "$hw" || { echo "the held button is not smaller"; exit 1; }
above "$al" "$(awk -v r="$rl" 'BEGIN { print r * 0.95 }')" || { echo "the button stays dark after the release"; exit 1; }

# The hammer mid-strike: its pixels moved against the resting button (the box
# holds the hammer only, clear of the stock count below it and the timer ring).
moved=$(convert "$out/after.png" "$out/strike.png" -compose difference -composite -crop "50x40+$(( bx - 25 ))+$(( by - 35 ))" +repage \
  -colorspace Gray -threshold 10% -format '%[fx:mean]' info:)
echo "hammer strike: $moved of the button's box changed"
above "$moved" 0.05 || { echo "the hammer does not strike"; exit 1; }

# The speed-up gain: light cyan words just above the button.
gain=$(convert "$out/gain.png" -crop "120x50+$(( bx - 60 ))+$(( by - 85 ))" +repage \
  -fx 'b > 0.8 && g > 0.75 && r < 0.8 ? 1 : 0' -format '%[fx:mean]' info:)
echo "speed-up gain: $gain of the box above the button"
above "$gain" 0.01 || { echo "the speed-up tap shows no gain"; exit 1; }
echo "button press smoke: ok"
