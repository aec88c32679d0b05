#!/usr/bin/env python3
"""measure_tutorial.py — plays a new game from the opening story to the
tutorial's reward through the headless commands, waiting PACE seconds before
each action as a player would, and prints the game and real time it took.

    python3 tools/measure_tutorial.py [PACE]     (from the checkout, after a build)
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
pace = float(sys.argv[1]) if len(sys.argv) > 1 else 1.0
d = tempfile.mkdtemp()
p = subprocess.Popen([os.path.join(ROOT, "build/demon-forge"), "--headless", "--data-dir", d, "--seed", "1", "--lang", "ko"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
def c(x):
    p.stdin.write(x + "\n"); p.stdin.flush()
    j = json.loads(p.stdout.readline())
    assert j.get("ok"), (x, j)
    return j
def think():
    if pace > 0: c(f"wait {pace}")
def order(): return c("get DataManager.tutorialOrder")["value"]
c("frames 1")
t0 = c("battle")["time"]
start_real = c("frames 0")["frame"]
while c("story")["shown"]:
    think(); c("tap")
c("wait 5.1")
while order() == 0:
    think(); c("tap")
c("wait 1.1")
while len(c("items 0")["items"]) < 2:
    think(); c("tap")
think(); c("merge-pair 0 0")
think(); c("press ItemInfoConfirmButton")
for _ in range(3): think(); c("tap")   # weapon, shield, potion
c("wait 5.1")
think(); c("fire 0")
think(); c("tap")   # shop button
think(); c("tap")   # demon level-up
think(); c("tap")   # equip button
think(); c("press SkillSlot1")
think(); c("tap"); think(); c("tap")
assert order() == 11
end = c("battle")["time"]; end_real = c("frames 0")["frame"]
print(f"pace {pace} s: {end - t0:.1f} s of game time, {(end_real - start_real) / 60:.1f} s of real time")
c("quit")
p.wait()
shutil.rmtree(d, ignore_errors=True)
