#!/usr/bin/env python3
"""Start-up of the game window against a bare SDL2 + SDL_ttf program.

Runs build/df_startup_floor and the game alternately under one Xvfb, with the
software renderer, a fresh data directory per game run and the window script
`frames 1` then `quit`, and prints the medians and their ratios:

  start  process launch to the first presented frame
  rss    peak resident memory of the process
  exit   last presented frame to the end of the process

The game's media cache starts empty in a folder of the run's own: the first
game run makes it (its figures are printed apart, as "cold"; it plays two
more seconds, so that the sound worker finishes every clip, the music
included, as any real first session does), the measured runs read it, as
every start after the first one does.

Usage: bench/startup_ratio.py [RUNS] [BUILD_DIR]   (defaults 10, build)
Set DF_STARTUP_GL=1 to measure with the accelerated renderer instead.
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
floor = os.path.join(build, "df_startup_floor")
game = os.path.join(build, "demon-forge")

work = tempfile.mkdtemp(prefix="df_startup_")
script = os.path.join(work, "script.txt")
with open(script, "w") as f:
    f.write("frames 1\nquit\n")
cold_script = os.path.join(work, "cold.txt")
with open(cold_script, "w") as f:
    f.write("frames 1\nwait 2\nquit\n")

display = ":%d" % (90 + os.getpid() % 500)
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "720x1280x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(0.5)
env = dict(os.environ, DISPLAY=display, DF_FRAME_TIMES="1", SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"),
           XDG_CACHE_HOME=os.path.join(work, "cache"))
if not os.environ.get("DF_STARTUP_GL"):
    env["DF_SOFTWARE_RENDERER"] = "1"


def run(argv):
    t0 = time.monotonic_ns()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    _, status, usage = os.wait4(p.pid, 0)
    t_end = time.monotonic_ns()
    err = p.stderr.read()
    p.stderr.close()
    marks = {}
    for line in err.splitlines():
        if line.startswith("df-frame "):
            _, which, ns = line.split()
            marks[which] = int(ns)
    if status != 0 or "first" not in marks:
        raise SystemExit("%s failed (status %d): %s" % (argv[0], status, err.strip()[-400:]))
    return {"start": (marks["first"] - t0) / 1e6, "rss": usage.ru_maxrss / 1024.0,
            "exit": (t_end - marks["last"]) / 1e6}


results = {"floor": [], "game": []}
try:
    cold = run([game, "--data-dir", os.path.join(work, "cold"), "--seed", "1", "--script", cold_script])
    for i in range(runs):
        results["floor"].append(run([floor]))
        data = os.path.join(work, "data%d" % i)
        results["game"].append(run([game, "--skip-tutorial", "--data-dir", data, "--seed", "1", "--script", script]))
        shutil.rmtree(data, ignore_errors=True)
finally:
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(work, ignore_errors=True)

med = {k: {m: statistics.median(r[m] for r in v) for m in ("start", "rss", "exit")} for k, v in results.items()}
print("%d alternating runs, %s renderer" % (runs, "accelerated" if os.environ.get("DF_STARTUP_GL") else "software"))
print("%-6s %12s %12s %12s" % ("", "start ms", "peak MiB", "exit ms"))
print("%-6s %12.1f %12.1f %12.1f   (the first run, making the media cache)" % ("cold", cold["start"], cold["rss"], cold["exit"]))
for k in ("floor", "game"):
    print("%-6s %12.1f %12.1f %12.1f" % (k, med[k]["start"], med[k]["rss"], med[k]["exit"]))
print("ratio  %11.2fx %11.2fx" % (med["game"]["start"] / med["floor"]["start"], med["game"]["rss"] / med["floor"]["rss"]))
