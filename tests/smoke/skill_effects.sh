#!/usr/bin/env bash
# The window draws the skills' effects: the invincible shield's bubble around
# the demon and the ground fire burning along the strip, absent before they
# fire and present half a second after.
# Usage: skill_effects.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/skill_effects
rm -rf "$out"
mkdir -p "$out"
before="$out/before.png"
after="$out/after.png"
cat > "$out/script.txt" <<SCRIPT
set DataManager.tutorialOrder 11
set DataManager.skillUpgradeLevel[3] 0
set DataManager.skillUpgradeLevel[6] 0
frames 30
screenshot $before
call SkillManager.ActivateSkill 6
call SkillManager.ActivateSkill 3
wait 0.5
frames 2
get GameManager.invincible
screenshot $after
quit
SCRIPT
xvfb-run -a -s "-screen 0 450x800x24" \
  "$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt"
for png in "$before" "$after"; do
  [ -s "$png" ] || { echo "no screenshot $png"; exit 1; }
done
grep -q '"value":true' "$out/answers.txt" || { echo "the shield did not protect the demon"; exit 1; }

# World to screen: 62.5 px a unit, the view's top-left corner at world (-3.35, 7.2).
px() { awk -v w="$1" 'BEGIN { printf "%d", (w + 3.35) * 62.5 }'; }
py() { awk -v w="$1" 'BEGIN { printf "%d", (7.2 - w) * 62.5 }'; }
share() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fx "$6" -colorspace Gray -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# The bubble's pale blue rim and glass around the demon's middle.
blue='b > 0.6 && b > r + 0.15 && g > 0.45 ? 1 : 0'
b0=$(share "$before" "$(px -3.1)" "$(py 4.3)" 125 150 "$blue")
b1=$(share "$after" "$(px -3.1)" "$(py 4.3)" 125 150 "$blue")
echo "shield blue share: before $b0, after $b1"
above "$b1" 0.015 || { echo "no shield drawn"; exit 1; }
above "$b1" "$(awk -v a="$b0" 'BEGIN{print a * 3 + 0.01}')" || { echo "the shield did not change the picture"; exit 1; }

# The ground fire: bright yellow-orange flames along the ground right of the demon.
fire='r > 0.9 && g > 0.55 && b < 0.5 ? 1 : 0'
f0=$(share "$before" "$(px -0.5)" "$(py 2.3)" 220 40 "$fire")
f1=$(share "$after" "$(px -0.5)" "$(py 2.3)" 220 40 "$fire")
echo "ground fire share: before $f0, after $f1"
above "$f1" 0.08 || { echo "no ground fire drawn"; exit 1; }
above "$f1" "$(awk -v a="$f0" 'BEGIN{print a * 3 + 0.01}')" || { echo "the fire did not change the picture"; exit 1; }
echo "skill effects smoke: ok"
