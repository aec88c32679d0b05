#!/usr/bin/env bash
# The option panel and the item book under Xvfb with real input: the Escape
# key opens the option panel (the game stops), a mouse click on its book entry
# opens the item book with the first weapon shown and the rest grey, and
# Escape twice more closes the book and then the panel (the game runs again).
# Usage: option_book.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/option_book
rm -rf "$out"
mkdir -p "$out"
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }

# The book entry of the option panel: canvas (360, 588) of 720x1280, so
# pixel (225, 432) of the 450x800 window.
bx=225 by=432
# The music slider's track spans canvas x 190..590 at y 930: pixel (150, 219)
# is an eighth of the way along.
sx=150 sy=219

cat > "$out/script.txt" <<SCRIPT
frames 20
screenshot $out/start.png
wait 2.5
panel OptionPanel
screenshot $out/option.png
wait 2.5
get DataManager.bgmVolumeScale
book
screenshot $out/book.png
wait 2.5
panel BookPanel
panel OptionPanel
quit
SCRIPT

cat > "$out/run.sh" <<RUN
#!/usr/bin/env bash
set -euo pipefail
"$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt" &
pid=\$!
wid=\$(xdotool search --sync --name "Demon Forge" | head -1)
for i in \$(seq 1 100); do [ -s "$out/start.png" ] && break; sleep 0.1; done
xdotool mousemove --window "\$wid" 20 780
sleep 0.3
xdotool key Escape
for i in \$(seq 1 100); do [ -s "$out/option.png" ] && break; sleep 0.1; done
xdotool mousemove --window "\$wid" $sx $sy
sleep 0.2
xdotool click 1
sleep 0.2
xdotool mousemove --window "\$wid" $bx $by
sleep 0.2
xdotool click 1
for i in \$(seq 1 100); do [ -s "$out/book.png" ] && break; sleep 0.1; done
xdotool key Escape
sleep 0.3
xdotool key Escape
wait "\$pid"
RUN
chmod +x "$out/run.sh"
xvfb-run -a -s "-screen 0 450x800x24" "$out/run.sh"

answers="$out/answers.txt"
shown() { grep '"texts"' "$answers" | sed -n "$1p" | grep -o '^{[^[]*"shown":[a-z]*' | grep -o '"shown":[a-z]*' | tail -1; }
[ "$(shown 1)" = '"shown":true' ] || { echo "Escape did not open the option panel"; cat "$answers"; exit 1; }
grep '"texts"' "$answers" | sed -n 1p | grep -q '도감' || { echo "the option panel has no book label"; exit 1; }
volume=$(grep -o '"value":[0-9.e-]*' "$answers" | head -1 | cut -d: -f2)
echo "music volume after the slider click: $volume"
awk -v v="$volume" 'BEGIN { exit !(v > 0.08 && v < 0.17) }' || { echo "the slider click did not set the music volume"; cat "$answers"; exit 1; }
book=$(grep '"cells"' "$answers" || true)
[ -n "$book" ] || { echo "no book answer"; cat "$answers"; exit 1; }
echo "$book" | grep -q '"open":true' || { echo "the click did not open the book"; exit 1; }
grey=$(echo "$book" | grep -o '"grey":true' | wc -l)
shown_cells=$(echo "$book" | grep -o '"shown":true' | wc -l)
echo "book: $shown_cells cell(s) shown, $grey grey"
[ "$shown_cells" -eq 1 ] && [ "$grey" -eq 31 ] || { echo "expected one weapon shown and 31 grey cells"; exit 1; }
[ "$(shown 2)" = '"shown":false' ] || { echo "Escape did not close the book"; exit 1; }
[ "$(shown 3)" = '"shown":false' ] || { echo "Escape did not close the option panel"; exit 1; }

for f in start option book; do [ -s "$out/$f.png" ] || { echo "no $f screenshot"; exit 1; }; done
# The open panels change most of the picture.
changed() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true; }
opt=$(changed "$out/start.png" "$out/option.png")
bk=$(changed "$out/option.png" "$out/book.png")
echo "pixels changed: option panel $opt, book $bk"
awk -v d="$opt" 'BEGIN { exit !(d > 60000) }' || { echo "the option panel is not drawn"; exit 1; }
awk -v d="$bk" 'BEGIN { exit !(d > 60000) }' || { echo "the book is not drawn"; exit 1; }
echo "option and book smoke: ok"
