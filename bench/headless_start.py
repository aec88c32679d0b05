#!/usr/bin/env python3
"""Whole-process timings of the headless game: its start, and a 10-minute battle.

Runs, alternately, `demon-forge --headless --skip-tutorial --seed 1` with a
fresh data directory and one of two scripts, and prints the medians:

  start   script `quit`: launch, content, scene build, the quit save, exit
  battle  script `wait 600`, `battle`, `quit`: the same plus 36,000 frames,
          also as simulated seconds per wall second
  floor   the same binary asked only for its usage (`--help`): the cost of
          starting a process with the game's libraries, which no scene work
          can lower

Wall time is from launch to the end of the process; CPU is user + system.

Usage: bench/headless_start.py [RUNS] [BUILD_DIR] [GAME_BINARY]   (defaults 10, build)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
build = sys.argv[2] if len(sys.argv) > 2 else "build"
game = sys.argv[3] if len(sys.argv) > 3 else os.path.join(build, "demon-forge")

work = tempfile.mkdtemp(prefix="df_headless_start_")
scripts = {"start": "quit\n", "battle": "wait 600\nbattle\nquit\n"}
paths = {}
for name, text in scripts.items():
    paths[name] = os.path.join(work, name + ".txt")
    with open(paths[name], "w") as f:
        f.write(text)


def run(argv, ok_status=(0,)):
    t0 = time.monotonic_ns()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = (time.monotonic_ns() - t0) / 1e6
    code = os.waitstatus_to_exitcode(status)
    if code not in ok_status:
        raise SystemExit("%s failed with status %d" % (" ".join(argv), code))
    return wall, (usage.ru_utime + usage.ru_stime) * 1e3


def game_run(which, i):
    data = os.path.join(work, "data-%s-%d" % (which, i))
    return run([game, "--headless", "--skip-tutorial", "--seed", "1", "--data-dir", data, "--script", paths[which]])


results = {"floor": [], "start": [], "battle": []}
try:
    game_run("start", -1)  # unmeasured: brings the binary and the assets into the page cache
    for i in range(runs):
        results["floor"].append(run([game, "--help"], ok_status=(0, 1, 2)))
        results["start"].append(game_run("start", i))
        results["battle"].append(game_run("battle", i))
finally:
    shutil.rmtree(work, ignore_errors=True)

print("%d runs of %s (medians; min..max wall)" % (runs, game))
for name in ("floor", "start", "battle"):
    walls = [w for w, _ in results[name]]
    cpus = [c for _, c in results[name]]
    line = "  %-7s wall %7.1f ms (%.1f..%.1f)   cpu %7.1f ms" % (
        name, statistics.median(walls), min(walls), max(walls), statistics.median(cpus))
    if name == "battle":
        line += "   %.0f simulated s per wall s" % (600.0 / (statistics.median(walls) / 1e3))
    print(line)
