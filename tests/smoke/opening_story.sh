#!/usr/bin/env bash
# A new game in the window, in both text sets, shows the opening story: a
# story picture in the picture's place with its caption typed under it in the
# run's own script, light text on the dark panel; a tap shows the next one.
# The game under the story is shot from a run started past the tutorial.
# Usage: opening_story.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/opening_story
rm -rf "$out"
mkdir -p "$out"
for lang in ko zh; do
  data="$out/data-$lang"
  cat > "$out/before_$lang.txt" <<SCRIPT
frames 2
screenshot $out/before_$lang.png
quit
SCRIPT
  xvfb-run -a -s "-screen 0 450x800x24" \
    "$game" --skip-tutorial --data-dir "$data-before" --lang "$lang" --seed 1 --script "$out/before_$lang.txt" > /dev/null
  cat > "$out/script_$lang.txt" <<SCRIPT
frames 2
wait 3
story
screenshot $out/story_$lang.png
tap
wait 3
story
screenshot $out/next_$lang.png
quit
SCRIPT
  xvfb-run -a -s "-screen 0 450x800x24" \
    "$game" --data-dir "$data" --lang "$lang" --seed 1 --script "$out/script_$lang.txt" > "$out/answers_$lang.txt"
  answers="$out/answers_$lang.txt"
  first=$([ "$lang" = ko ] && echo '어느날 마왕에게 닥쳐온 위기' || echo '这是一个关于恶魔国王的故事，他的王位受到了新的挑战者的威胁')
  grep -q "\"caption\":\"$first\",\"cartoonNumber\":0" "$answers" ||
    { echo "$lang: the first caption is not typed in full"; cat "$answers"; exit 1; }
  grep -q '"picture":"story_0","pictures":9,"shown":true,"story":"opening"' "$answers" ||
    { echo "$lang: the opening story's first picture does not show"; exit 1; }
  grep -q '"picture":"story_1"' "$answers" || { echo "$lang: a tap did not show the next picture"; exit 1; }
  for shot in before story next; do
    [ -s "$out/${shot}_$lang.png" ] || { echo "$lang: no $shot screenshot"; exit 1; }
  done
  # The picture's place (600x420 of the 720x1280 canvas, 120 above the middle) and the caption's below it.
  picture="375x262+38+194"
  caption="400x100+25+475"
  spread=$(convert "$out/story_$lang.png" -crop $picture -colorspace Gray -format '%[fx:standard_deviation]' info:)
  covered=$(compare -metric AE -fuzz 8% \( "$out/before_$lang.png" -crop $picture \) \( "$out/story_$lang.png" -crop $picture \) null: 2>&1 || true)
  light=$(convert "$out/story_$lang.png" -crop $caption -colorspace Gray -threshold 60% -format '%[fx:mean]' info:)
  dark=$(convert "$out/story_$lang.png" -crop $caption -colorspace Gray -format '%[fx:mean]' info:)
  turned=$(compare -metric AE -fuzz 8% \( "$out/story_$lang.png" -crop $picture \) \( "$out/next_$lang.png" -crop $picture \) null: 2>&1 || true)
  echo "$lang: picture spread $spread, changed $covered of 98250 px; caption light share $light, ground $dark; next picture changed $turned px"
  awk -v s="$spread" 'BEGIN { exit !(s > 0.04) }' || { echo "$lang: the picture's place is flat"; exit 1; }
  awk -v m="$covered" 'BEGIN { exit !(m > 40000) }' || { echo "$lang: no picture covers the game"; exit 1; }
  awk -v l="$light" 'BEGIN { exit !(l > 0.01 && l < 0.4) }' || { echo "$lang: the caption draws no readable text"; exit 1; }
  awk -v d="$dark" 'BEGIN { exit !(d < 0.3) }' || { echo "$lang: the caption is not on the dark panel"; exit 1; }
  awk -v m="$turned" 'BEGIN { exit !(m > 20000) }' || { echo "$lang: the next picture looks like the first"; exit 1; }
done
echo "opening story smoke: ok"
