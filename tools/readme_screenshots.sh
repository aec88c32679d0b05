#!/usr/bin/env bash
# readme_screenshots.sh — writes the README's three pictures from the real
# window under Xvfb: the board (docs/readme_board.png), a busy battle
# (docs/readme_battle.png) and the upgrade side (docs/readme_upgrades.png).
# Each scene is set up through the window's automation on a fresh data
# directory, a game of stage 24 with a few upgrades and skills bought.
# Run from anywhere after a build:  tools/readme_screenshots.sh [GAME_BINARY]
# Needs xvfb-run (scripts/deps.sh window); writes nothing outside docs/ but a
# temporary directory it removes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/demon-forge}
[ -x "$game" ] || { echo "no game binary at $game (build first: scripts/build.sh)"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/deps.sh window)"; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/df-readme.XXXXXX")
[ -n "${DF_KEEP_TMP:-}" ] || trap 'rm -rf "$tmp"' EXIT
docs=$root/docs

# A game well under way: stage 24 (the third land), good items worn, some gold.
setup='set DataManager.currentStage 23
set DataManager.farthestStage 23
set DataManager.currentGold "48.5 B"
set DataManager.currentGem 215
set DataManager.currentEquippedItemNumber [9,8,7]
set DataManager.upgradeLevel [12,10,8,5,3,6,2]
set DataManager.makingUpgradeLevel [5,3,2,1,2]
set DataManager.demonLevel 4
set DataManager.skillUpgradeLevel [3,2,0,1,0,0,0,0,0,0,0]
set DataManager.equippedSkillNumber [0,1,3,-1]
save
relaunch
frames 30'

shoot() {  # NAME SCRIPT
  printf '%s\n%s\nquit\n' "$setup" "$2" > "$tmp/$1.txt"
  xvfb-run -a -s "-screen 0 450x800x24" \
    "$game" --skip-tutorial --data-dir "$tmp/data-$1" --lang ko --seed 3 --script "$tmp/$1.txt" \
    > "$tmp/$1.answers" 2> "$tmp/$1.log" || { echo "$1: the game failed"; cat "$tmp/$1.log"; exit 1; }
  if grep -q '"ok":false' "$tmp/$1.answers"; then
    echo "$1: a command was refused:"; grep '"ok":false' "$tmp/$1.answers"; exit 1
  fi
  [ -s "$tmp/$1.png" ] || { echo "$1: no screenshot"; exit 1; }
  cp "$tmp/$1.png" "$docs/readme_$1.png"
  echo "wrote docs/readme_$1.png"
}

# The board: weapons of many levels waiting to be merged, two of them a pair,
# under the first wave of the stage.
shoot board "$(cat <<SCRIPT
category 0
put-item 0 6 -2.0 -1.4
put-item 0 7 -0.6 -1.6
put-item 0 7 0.9 -1.3
put-item 0 8 2.3 -1.7
put-item 0 5 -1.6 -2.8
put-item 0 9 0.2 -3.0
put-item 0 6 1.8 -2.9
put-item 0 4 -0.9 -4.1
put-item 0 8 1.0 -4.2
call ShopManager.ChangeCurrentMakingPanelImageAndText
wait 6.5
screenshot $tmp/board.png
SCRIPT
)"

# A busy battle: a full wave at the demon, critical hits among the blows.
shoot battle "$(cat <<SCRIPT
set GameManager.invincible true
set GameManager.criticalRatio 0.35
set EnemySpawner.currentWaveNumber 6
call EnemySpawner.MoveNextWave
wait 7
screenshot $tmp/battle.png
SCRIPT
)"

# The upgrade side: the character's upgrade lines.
shoot upgrades "$(cat <<SCRIPT
side upgrade
press UpgradeCategory1
frames 20
screenshot $tmp/upgrades.png
SCRIPT
)"
