#!/usr/bin/env python3
"""Reads a run set of tools/simulate (DIR/*.csv) and prints its pacing figures.

    tools/simulate_report.py DIR

Per strategy: when the first purchase came, the longest wait between two
purchases in the first hour, when stages 10 and 50 were first reached (shown
numbers), the longest stretch of play without a new farthest stage or a
purchase before stage 50, and the deaths per hour on stages already cleared
after the first hour. Times are minutes of the CSV's `seconds` column (play
plus time away); `play` gives the idle player's play time too.
"""
import csv
import glob
import os
import sys


def minutes(s):
    return "%.1f" % (s / 60.0) if s is not None else "-"


def report(path):
    rows = list(csv.DictReader(open(path)))
    if not rows:
        return None
    t = [float(r["seconds"]) for r in rows]
    play = [float(r["play_seconds"]) for r in rows]
    bought = [int(r["purchases"]) for r in rows]
    far = [int(r["farthest_stage"]) for r in rows]
    deaths = [int(r["cleared_stage_deaths"]) for r in rows]
    first_buy = next((t[i] for i in range(len(rows)) if bought[i] > 0), None)
    # Longest wait between purchases within the first hour.
    last, gap = 0.0, 0.0
    for i in range(1, len(rows)):
        if t[i] > 3600:
            break
        if bought[i] > bought[i - 1]:
            gap = max(gap, t[i] - last)
            last = t[i]
    reach = {}
    for goal in (10, 50):
        i = next((i for i in range(len(rows)) if far[i] >= goal), None)
        reach[goal] = (t[i], play[i]) if i is not None else (None, None)
    # Longest stretch of play with no new farthest stage and no purchase, before stage 50.
    end = next((i for i in range(len(rows)) if far[i] >= 50), len(rows) - 1)
    last, stall = play[0], 0.0
    for i in range(1, end + 1):
        if far[i] > far[i - 1] or bought[i] > bought[i - 1]:
            last = play[i]
        stall = max(stall, play[i] - last)
    # Deaths on cleared stages after the first hour of play (until stage 50).
    d, hours = 0, 0.0
    for i in range(1, end + 1):
        if play[i - 1] < 3600:
            continue
        hours += (play[i] - play[i - 1]) / 3600.0
        d += deaths[i] - deaths[i - 1]
    return {
        "strategy": rows[0]["strategy"],
        "first purchase": minutes(first_buy),
        "longest purchase gap, 1st hour": minutes(gap),
        "stage 10": minutes(reach[10][0]),
        "stage 50": minutes(reach[50][0]),
        "stage 50 (play)": minutes(reach[50][1]),
        "longest stall": minutes(stall),
        "cleared-stage deaths/h after 1 h": "%.2f" % (d / hours) if hours > 0 else "-",
        "farthest at end": str(far[-1]),
        "farthest at 1 h / 4 h": "%s / %s" % (
            next((far[i] for i in range(len(rows)) if t[i] >= 3600), far[-1]),
            next((far[i] for i in range(len(rows)) if t[i] >= 14400), far[-1])),
    }


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    reports = [r for r in (report(p) for p in sorted(glob.glob(os.path.join(sys.argv[1], "*.csv")))) if r]
    if not reports:
        sys.exit("no CSV files in " + sys.argv[1])
    keys = list(reports[0].keys())[1:]
    print("| figure (minutes) | " + " | ".join(r["strategy"] for r in reports) + " |")
    print("|---|" + "---|" * len(reports))
    for k in keys:
        print("| " + k + " | " + " | ".join(r[k] for r in reports) + " |")


if __name__ == "__main__":
    main()
