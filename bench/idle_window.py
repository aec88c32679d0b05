#!/usr/bin/env python3
"""CPU per wall second of a window left alone, as a whole process.

Runs `demon-forge --skip-tutorial --seed 1` in a window on a display of its own
(Xvfb through xvfb-run, the software renderer, no sound device) with a fresh
data directory and one of two scripts, and prints the medians:

  panel   `key esc` opens the option panel, which pauses the game; then
          `wait 10` (600 frames) and `quit`: an idle screen
  play    `wait 10`, `quit`: the battle plays on behind the board

CPU is user + system of the game and of its X server (which copies every
presented frame); wall is from launch to the end. Given a second binary, the
two run alternately, for a before/after.

Usage: bench/idle_window.py [RUNS] [GAME_BINARY] [OTHER_BINARY]   (defaults 3, build/demon-forge)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
games = sys.argv[2:] or [os.path.join("build", "demon-forge")]
scripts = {"panel": "key esc\nwait 10\nquit\n", "play": "wait 10\nquit\n"}
if not shutil.which("xvfb-run"):
    sys.exit("idle_window: needs xvfb-run (apt-get install xvfb)")

work = tempfile.mkdtemp(prefix="df_idle_window_")
env = dict(os.environ, DF_SOFTWARE_RENDERER="1", SDL_AUDIODRIVER="dummy")


def run(game, name):
    data = tempfile.mkdtemp(dir=work)
    script = os.path.join(data, "script.txt")
    with open(script, "w") as f:
        f.write(scripts[name])
    t0 = time.monotonic()
    # The game and Xvfb are xvfb-run's children: their CPU shows in this process's.
    before = os.times()
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 720x1280x24", game, "--skip-tutorial", "--seed", "1",
                    "--data-dir", data, "--script", script], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = os.times()
    wall = time.monotonic() - t0
    cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
    shutil.rmtree(data)
    return cpu, wall


results = {(g, n): [] for g in games for n in scripts}
try:
    for _ in range(runs):
        for name in scripts:
            for game in games:
                results[(game, name)].append(run(game, name))
finally:
    shutil.rmtree(work, ignore_errors=True)
for (game, name), rs in results.items():
    cpu = statistics.median(r[0] for r in rs)
    wall = statistics.median(r[1] for r in rs)
    print(f"{name:6s} {game}: CPU {cpu:.2f} s over {wall:.2f} s wall = {cpu / wall:.2f} core  ({runs} runs)")
