#!/usr/bin/env bash
# What the window keeps for the player: it opens where and as large as it was
# left (window.json), a nonsense file is ignored, and Ctrl+S (a real key press
# through xdotool) saves at once — the game is killed right after and the
# store still holds the change. Also the cloud panel and the leaderboard screen
# open and draw.
# Usage: window_keeping.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/window_keeping
rm -rf "$out"
mkdir -p "$out"
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
export SDL_AUDIODRIVER=dummy DF_SOFTWARE_RENDERER=1
size() { identify -format '%wx%h' "$1"; }

# 1. A remembered size (and place) is used, and kept again at the end.
mkdir -p "$out/placed"
echo '{"width":360,"height":640,"x":40,"y":30,"maximized":false}' > "$out/placed/window.json"
printf 'frames 5\nscreenshot %s\nquit\n' "$out/placed.png" > "$out/placed.txt"
xvfb-run -a -s "-screen 0 1000x1000x24" "$game" --skip-tutorial --data-dir "$out/placed" --lang ko --script "$out/placed.txt" > /dev/null 2>&1
[ "$(size "$out/placed.png")" = "360x640" ] || { echo "the remembered size was not used: $(size "$out/placed.png")"; exit 1; }
grep -q '"width":360' "$out/placed/window.json" && grep -q '"height":640' "$out/placed/window.json" ||
  { echo "the size was not kept: $(cat "$out/placed/window.json")"; exit 1; }

# 2. Nonsense is ignored: the default size.
mkdir -p "$out/odd"
echo '{"width":-5,"height":"tall"' > "$out/odd/window.json"
printf 'frames 5\nscreenshot %s\nquit\n' "$out/odd.png" > "$out/odd.txt"
xvfb-run -a -s "-screen 0 1000x1000x24" "$game" --skip-tutorial --data-dir "$out/odd" --lang ko --script "$out/odd.txt" > /dev/null 2>&1
[ "$(size "$out/odd.png")" = "450x800" ] || { echo "a bad window.json changed the size: $(size "$out/odd.png")"; exit 1; }

# 3. Ctrl+S saves now: the game is killed after the key, before any exit path.
cat > "$out/save.txt" <<SCRIPT
set DataManager.currentGem 4242
frames 5
screenshot $out/before_key.png
wait 30
quit
SCRIPT
cat > "$out/run.sh" <<RUN
#!/usr/bin/env bash
set -euo pipefail
"$game" --skip-tutorial --data-dir "$out/saved" --lang ko --seed 1 --script "$out/save.txt" > "$out/save_answers.txt" 2>&1 &
pid=\$!
wid=\$(xdotool search --sync --name "Demon Forge" | head -1)
for i in \$(seq 1 100); do [ -s "$out/before_key.png" ] && break; sleep 0.1; done
sleep 0.3
xdotool windowfocus --sync "\$wid" 2>/dev/null || true
xdotool key --window "\$wid" ctrl+s
sleep 1
kill -9 "\$pid"
wait "\$pid" 2>/dev/null || true
RUN
chmod +x "$out/run.sh"
xvfb-run -a -s "-screen 0 450x800x24" "$out/run.sh"
stored=$(printf 'prefs SaveString\nquit\n' | "$game" --headless --skip-tutorial --data-dir "$out/saved" 2>/dev/null)
echo "stored after Ctrl+S and a kill: ${stored:0:60}"
echo "$stored" | grep -q '"value":"0%4242%' || { echo "Ctrl+S did not save"; exit 1; }

# 4. The cloud panel and the leaderboard screen.
cat > "$out/cloud.txt" <<SCRIPT
frames 10
screenshot $out/plain.png
call OptionManager.ClickCloudSaveButton
frames 5
panel CloudSavePanel
screenshot $out/cloud.png
call OptionManager.ExitCloudSavePanel
signin
rank
frames 5
panel LeaderboardPanel
screenshot $out/rank.png
quit
SCRIPT
xvfb-run -a -s "-screen 0 450x800x24" "$game" --skip-tutorial --data-dir "$out/cloud" --cloud-dir "$out/cloud-dir" --lang ko \
  --script "$out/cloud.txt" > "$out/cloud_answers.txt" 2>/dev/null
grep '"texts"' "$out/cloud_answers.txt" | grep -q '클라우드 세이브' || { echo "the cloud panel has no title"; exit 1; }
grep '"texts"' "$out/cloud_answers.txt" | grep -q '최고 스테이지 순위' || { echo "the leaderboard has no title"; exit 1; }
for f in cloud rank; do
  changed=$(compare -metric AE -fuzz 5% "$out/plain.png" "$out/$f.png" null: 2>&1 || true)
  echo "$f screen: $changed pixels differ from the plain game"
  awk -v d="$changed" 'BEGIN { exit !(d > 100000) }' || { echo "the $f screen was not drawn over the game"; exit 1; }
done
echo "window keeping smoke: ok"
