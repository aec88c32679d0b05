#!/usr/bin/env bash
# An idle game left in a corner of the desktop keeps playing: under Xvfb the
# game's window gets the focus, then a second window (xmessage) takes it, and
# the game's frames still advance (two readings of Time.frameCount taken after
# the focus left are a whole wait apart). A window that went to the background
# would run no frames, so the script would never reach its readings.
# Usage: unfocused_window.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=$1
out=$2/unfocused_window
rm -rf "$out"
mkdir -p "$out"
for tool in xdotool xmessage; do command -v $tool >/dev/null || { echo "$tool is missing"; exit 1; }; done

cat > "$out/script.txt" <<SCRIPT
frames 10
screenshot $out/ready.png
frames 150
get Time.frameCount
frames 60
get Time.frameCount
quit
SCRIPT

cat > "$out/run.sh" <<RUN
#!/usr/bin/env bash
set -euo pipefail
"$game" --skip-tutorial --data-dir "$out/data" --lang ko --seed 1 --script "$out/script.txt" > "$out/answers.txt" &
pid=\$!
wid=\$(xdotool search --sync --name "Demon Forge" | head -1)
for i in \$(seq 1 100); do [ -s "$out/ready.png" ] && break; sleep 0.05; done
xdotool windowfocus --sync "\$wid"
sleep 0.2
xmessage -geometry 200x60+0+0 "other window" &
other_pid=\$!
other=\$(xdotool search --sync --name "xmessage" | head -1)
xdotool windowfocus --sync "\$other"
# What the game had answered when the focus left, and where the focus is.
grep -c '"value"' "$out/answers.txt" > "$out/readings_before_focus_left.txt" || true
printf '%d %d\n' "\$other" "\$(xdotool getwindowfocus)" > "$out/focus.txt"
# A game that stopped on losing the focus never gets here; give up after 15 s.
for i in \$(seq 1 150); do kill -0 "\$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "\$pid" 2>/dev/null; then kill "\$pid"; echo stuck > "$out/stuck.txt"; fi
wait "\$pid" || true
kill "\$other_pid" 2>/dev/null || true
RUN
chmod +x "$out/run.sh"
xvfb-run -a -s "-screen 0 450x800x24" "$out/run.sh"

read -r other focused < "$out/focus.txt"
[ "$other" = "$focused" ] || { echo "the second window did not take the focus ($focused, not $other)"; exit 1; }
[ "$(cat "$out/readings_before_focus_left.txt")" = 0 ] || { echo "the readings came before the focus left; the test proves nothing"; exit 1; }
[ ! -e "$out/stuck.txt" ] || { echo "the game stopped running frames when it lost the focus"; cat "$out/answers.txt"; exit 1; }
readings=$(grep -o '"value":[0-9]*' "$out/answers.txt" | cut -d: -f2 | tr '\n' ' ')
echo "frame counts after the focus left: $readings"
read -r first second <<< "$readings"
[ -n "${second:-}" ] || { echo "missing frame readings"; cat "$out/answers.txt"; exit 1; }
[ $(( second - first )) -ge 60 ] || { echo "frames did not advance while unfocused"; exit 1; }
echo "unfocused window smoke: ok"
