#!/usr/bin/env python3
"""Writes the shop's interface pictures (assets/art/shop/*.json): board floor,
tabs, panels, buttons, rings, icons and two effects. Run again after changing
it and commit the JSON it writes."""
import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art", "shop")
INK = "#140a18"


def pic(name, w, h, shapes):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump({"w": w, "h": h, "shapes": shapes}, f)
        f.write("\n")


def star(cx, cy, r1, r2, n, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = rot + math.pi * i / n
        pts.append([round(cx + r * math.sin(a), 2), round(cy - r * math.cos(a), 2)])
    return pts


# Board floor: a rounded slab with a faint inner rim; tinted per board by the Image colour.
# Its design size is the board frame's (tools/gen_shop_scene.py), so the corners stay round.
pic("ui_board", 700, 408, [
    {"kind": "rect", "x": 4, "y": 4, "w": 692, "h": 400, "r": 28, "fill": "#ffffff"},
    {"kind": "rect", "x": 18, "y": 18, "w": 664, "h": 372, "r": 20, "stroke": "#ffffff40", "sw": 3},
])
# Level badge of items above the last catalogued level: a dark pill with a gold rim, so
# the gold "LV.n" reads over the brightest (flaming, golden) pictures as well.
pic("ui_badge", 96, 34, [
    {"kind": "rect", "x": 1.5, "y": 1.5, "w": 93, "h": 31, "r": 15.5, "fill": "#140a18e6", "stroke": "#ffe066", "sw": 2},
])
# Tab and small button: light rounded bar with a dark rim, tinted white or highlighted.
pic("ui_tab", 210, 56, [
    {"kind": "rect", "x": 2, "y": 2, "w": 206, "h": 52, "r": 16,
     "grad": {"from": "#f2ead8", "to": "#b9ab93", "p0": [0, 0], "p1": [0, 56]}, "stroke": INK, "sw": 3},
])
pic("ui_panel", 520, 600, [
    {"kind": "rect", "x": 3, "y": 3, "w": 514, "h": 594, "r": 30,
     "grad": {"from": "#3a2a44", "to": "#1d1424", "p0": [0, 0], "p1": [0, 600]}, "stroke": "#d9b35f", "sw": 5},
])
pic("ui_side_button", 140, 100, [
    {"kind": "rect", "x": 3, "y": 3, "w": 134, "h": 94, "r": 22,
     "grad": {"from": "#5b4266", "to": "#2c1f36", "p0": [0, 0], "p1": [0, 100]}, "stroke": INK, "sw": 4},
])
pic("ui_round_button", 156, 156, [
    {"kind": "circle", "c": [78, 78], "r": 74, "grad": {"from": "#e0773a", "to": "#7a2a14", "p0": [0, 10], "p1": [0, 150]},
     "stroke": INK, "sw": 5},
    {"kind": "circle", "c": [78, 78], "r": 60, "stroke": "#ffd9a040", "sw": 4},
])
pic("ui_ring", 146, 146, [
    {"kind": "circle", "c": [73, 73], "r": 68, "stroke": "#ffffff", "sw": 8},
])
# Hammer: handle and head.
pic("ui_hammer", 74, 74, [
    {"kind": "line", "points": [[22, 62], [50, 26]], "width": 9, "fill": "#9a6a3a", "stroke": INK, "sw": 3},
    {"kind": "rect", "x": 34, "y": 6, "w": 36, "h": 22, "r": 4, "fill": "#c9ccd6", "stroke": INK, "sw": 3,
     "rot": 38, "tx": 8, "ty": -18},
])
pic("ui_icon_upgrade", 64, 64, [
    {"kind": "poly", "points": [[32, 6], [58, 34], [42, 34], [42, 58], [22, 58], [22, 34], [6, 34]],
     "fill": "#7ee07a", "stroke": INK, "sw": 3},
])
# Auto-merge: two arrows meeting in a spark.
pic("ui_icon_auto", 60, 60, [
    {"kind": "poly", "points": [[4, 18], [24, 30], [4, 42]], "fill": "#8fd3ff", "stroke": INK, "sw": 3},
    {"kind": "poly", "points": [[56, 18], [36, 30], [56, 42]], "fill": "#8fd3ff", "stroke": INK, "sw": 3},
    {"kind": "poly", "points": star(30, 30, 11, 5, 4), "fill": "#ffe066", "stroke": INK, "sw": 2},
])
pic("ui_icon_making", 50, 50, [
    {"kind": "circle", "c": [25, 25], "r": 20, "fill": "#e0773a", "stroke": INK, "sw": 3},
    {"kind": "line", "points": [[17, 33], [31, 17]], "width": 5, "fill": "#fff4d6"},
])
pic("ui_icon_character", 50, 50, [
    {"kind": "circle", "c": [25, 18], "r": 10, "fill": "#d86b6b", "stroke": INK, "sw": 3},
    {"kind": "rect", "x": 11, "y": 29, "w": 28, "h": 17, "r": 8, "fill": "#d86b6b", "stroke": INK, "sw": 3},
])
pic("ui_icon_skill", 50, 50, [
    {"kind": "poly", "points": [[28, 3], [12, 28], [24, 28], [20, 47], [38, 20], [26, 20]], "fill": "#b58cff",
     "stroke": INK, "sw": 3},
])
pic("ui_gem", 44, 44, [
    {"kind": "poly", "points": [[22, 4], [40, 16], [22, 40], [4, 16]], "fill": "#5fd7ff", "stroke": INK, "sw": 3},
    {"kind": "poly", "points": [[22, 4], [30, 16], [22, 40], [14, 16]], "fill": "#b8f0ff"},
])
# Effects: a burst of rays behind a new item, and the merge flash.
rays = []
for i in range(12):
    a = math.pi * 2 * i / 12
    rays.append([round(150 + 145 * math.sin(a - 0.09), 2), round(150 - 145 * math.cos(a - 0.09), 2)])
    rays.append([round(150 + 145 * math.sin(a + 0.09), 2), round(150 - 145 * math.cos(a + 0.09), 2)])
    rays.append([150, 150])
pic("fx_new_item", 300, 300, [
    {"kind": "poly", "points": rays, "fill": "#ffffff70"},
    {"kind": "circle", "c": [150, 150], "r": 80, "fill": "#ffffff50"},
])
pic("fx_merge", 160, 160, [
    {"kind": "poly", "points": star(80, 80, 76, 30, 8), "fill": "#fff2b0c0"},
    {"kind": "circle", "c": [80, 80], "r": 34, "fill": "#ffffffd0"},
])
