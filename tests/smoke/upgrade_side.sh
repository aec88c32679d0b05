#!/usr/bin/env bash
# The window opens under Xvfb in both text sets, goes to the upgrade side and
# shows the production and the character rows: their texts are shown in the
# run's own script, a purchase lands (gold spent, "Lv. 1"), and the rows draw
# light text and icons over the dark panels, different on each panel.
# Usage: upgrade_side.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/upgrade_side
rm -rf "$out"
mkdir -p "$out"
for lang in ko zh; do
  data="$out/data-$lang"
  cat > "$out/script_$lang.txt" <<SCRIPT
set DataManager.currentGold 100000
frames 30
side upgrade
press UpgradeCategory0
frames 10
screenshot $out/making_$lang.png
press UpgradeCategory1
buy upgrade 0
frames 10
panel CharacterUpgradePanel
screenshot $out/character_$lang.png
quit
SCRIPT
  xvfb-run -a -s "-screen 0 450x800x24" \
    "$game" --skip-tutorial --data-dir "$data" --lang "$lang" --seed 1 --script "$out/script_$lang.txt" > "$out/answers_$lang.txt"
  answers="$out/answers_$lang.txt"
  grep -q '"level":1,"maxLevel"' "$answers" || { echo "$lang: the damage line was not bought"; exit 1; }
  grep -q '"text":"Lv. 1"' "$answers" || { echo "$lang: no row shows Lv. 1"; exit 1; }
  title=$([ "$lang" = ko ] && echo '공격력' || echo '伤害')
  grep -q "\"name\":\"UpgradeTitle0\",\"shown\":true,\"text\":\"$title\"" "$answers" ||
    { echo "$lang: the damage row's title is not $title"; exit 1; }
  for shot in making character; do
    png="$out/${shot}_$lang.png"
    [ -s "$png" ] || { echo "$lang: no $shot screenshot"; exit 1; }
    # The rows' area, between the category tabs and the making button.
    light=$(convert "$png" -crop 420x230+15+445 -colorspace Gray -threshold 60% -format '%[fx:mean]' info:)
    echo "$lang $shot: light share $light"
    awk -v l="$light" 'BEGIN { exit !(l > 0.03) }' || { echo "$lang: the $shot rows draw nothing readable"; exit 1; }
  done
  moved=$(compare -metric AE -fuzz 10% "$out/making_$lang.png" "$out/character_$lang.png" null: 2>&1 || true)
  echo "$lang: panels differ in $moved pixels"
  awk -v m="$moved" 'BEGIN { exit !(m > 10000) }' || { echo "$lang: both panels look alike"; exit 1; }
done
echo "upgrade side smoke: ok"
