#!/usr/bin/env bash
# The window shows the skill panel and a slot cooling after a fire: the
# lightning (taught first, so the run is the same every time) and three
# level-ups put learned rows (titles with their cooldowns) above the locked
# ones, the lightning goes into slot 0 by its two taps, and after the tap on
# the slot its icon is shaded and counts the seconds left.
# Usage: skill_panel.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/skill_panel
rm -rf "$out"
mkdir -p "$out"
ready="$out/ready.png"
cooling="$out/cooling.png"
cat > "$out/script.txt" <<SCRIPT
set DataManager.tutorialOrder 11
set DataManager.currentGold "100 C"
frames 30
set DataManager.skillUpgradeLevel[1] 0
call ShopManager.SetSkillUpgradeProperty
side upgrade
buy demon
buy demon
buy demon
call SkillListView.ScrollTo 0
frames 5
panel SkillPanel
skills
screenshot $out/panel.png
equip 1 0
frames 5
screenshot $ready
fire 0
frames 30
get ShopManager.skillList[0].skillCoolTimeText
screenshot $cooling
quit
SCRIPT
xvfb-run -a -s "-screen 0 450x800x24" \
  "$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt"
for png in "$out/panel.png" "$ready" "$cooling"; do
  [ -s "$png" ] || { echo "no screenshot $png"; exit 1; }
done
answers="$out/answers.txt"
grep -q '"demonLevel":4' "$answers" || { echo "the three level-ups did not land"; exit 1; }
# Learned rows show their titles with the cooldown in seconds.
titles=$(grep -o '"name":"TitleText","shown":true,"text":"[^"]*초)"' "$answers" | wc -l)
echo "learned rows shown: $titles"
[ "$titles" -ge 3 ] || { echo "fewer than three learned rows drawn"; exit 1; }
grep -q '"name":"DemonTitleText","shown":true,"text":"마왕 레벨 업"' "$answers" || { echo "no demon level-up row"; exit 1; }
grep -q '"active":true,"text":"10"' "$answers" || { echo "slot 0 does not count its cooldown"; exit 1; }

# The panel's rows: light text and icons over the dark panel, not a flat box.
light=$(convert "$out/panel.png" -crop 420x230+15+445 +repage -colorspace Gray -threshold 60% -format '%[fx:mean]' info:)
echo "panel light share: $light"
awk -v a="$light" 'BEGIN { exit !(a > 0.03) }' || { echo "the skill panel shows no rows"; exit 1; }

# Slot 0 at canvas (330, 683), 84 px: on screen (206, 373), 52 px. Its icon is bright when
# ready; the cooldown shade darkens it, with the white count in the middle.
mean() { convert "$1" -crop 40x40+186+353 +repage -colorspace Gray -format '%[fx:mean]' info:; }
m0=$(mean "$ready")
m1=$(mean "$cooling")
echo "slot 0 brightness: ready $m0, cooling $m1"
awk -v a="$m0" -v b="$m1" 'BEGIN { exit !(b < a * 0.8) }' || { echo "the fired slot is not shaded"; exit 1; }
echo "skill panel smoke: ok"
