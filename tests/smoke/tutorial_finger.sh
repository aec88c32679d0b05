#!/usr/bin/env bash
# A new game in the window plays its opening story into the tutorial, whose
# pointing finger shows on its target: at the produce step the hand stands
# above and to the right of the making button
# with its fingertip on the button, and at the upgrade step on the shop
# button. Each shot is compared with the same frame after the finger is
# hidden: only the hand's area changes, and it changes a lot.
# Usage: tutorial_finger.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/tutorial_finger
rm -rf "$out"
mkdir -p "$out"
# A new game: the opening story's nine pictures tapped away, then the produce step 5 s later.
cat > "$out/script.txt" <<SCRIPT
frames 30
story
$(for i in 1 2 3 4 5 6 7 8 9; do echo tap; done)
story
wait 5.7
tutorial
screenshot $out/produce.png
call TutorialManager.HideFinger
frames 1
screenshot $out/produce_hidden.png
set DataManager.tutorialOrder 6
call TutorialManager.UpgradeTutorialStart
frames 40
tutorial
screenshot $out/upgrade.png
call TutorialManager.HideFinger
frames 1
screenshot $out/upgrade_hidden.png
quit
SCRIPT
xvfb-run -a -s "-screen 0 450x800x24" \
  "$game" --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt"
answers="$out/answers.txt"
grep -q '"story":"opening"' "$answers" || { echo "a new game does not open on the story"; exit 1; }
for png in produce produce_hidden upgrade upgrade_hidden; do
  [ -s "$out/$png.png" ] || { echo "no screenshot $png"; exit 1; }
done
grep -q '"shown":true,"sliding":false,"target":"MakingButton"' "$answers" || { echo "the finger is not on the making button"; exit 1; }
grep -q '"shown":true,"sliding":false,"target":"UpgradeButton"' "$answers" || { echo "the finger is not on the shop button"; exit 1; }
grep -q '"text":"터치해서' "$answers" || { echo "the produce step's instruction is not typed in"; exit 1; }

# Mean difference of a 30x30 crop (top-left X, Y) between a shot and its hidden twin.
# compare exits 1 when the crops differ, which is what is measured here.
diff_at() {
  { compare -metric MAE "$out/$1.png" "$out/$1_hidden.png" -crop "30x30+$2+$3" +repage null: 2>&1 || true; } |
    sed -E 's/.*\(([0-9.e-]+)\).*/\1/'
}
# The making button's centre is at (225, 751) on a 450x800 view; turned 140 degrees the
# hand reaches up and to the right from its tip: its middle is near (247, 724).
on=$(diff_at produce 232 709)
far=$(diff_at produce 40 709)
echo "produce: change over the hand $on, far from it $far"
awk -v a="$on" -v b="$far" 'BEGIN { exit !(a > 0.08 && b < 0.02) }' || { echo "no finger drawn on the making button"; exit 1; }
# The shop button's centre is at (52, 765): the hand's middle near (74, 738).
on=$(diff_at upgrade 59 723)
echo "upgrade: change over the hand $on"
awk -v a="$on" 'BEGIN { exit !(a > 0.08) }' || { echo "no finger drawn on the shop button"; exit 1; }
echo "tutorial finger smoke: ok"
