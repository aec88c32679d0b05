#!/usr/bin/env python3
"""gen_reward_art.py — writes the pictures of the bonus chest, its bat, the
reward panels' big icons and the speed switch into assets/art/rewards/.

Run from anywhere:  python3 tools/gen_reward_art.py
The JSON is committed; the build never runs this script. Same look as the
battle art: flat gradients, a dark outline (#140a18) on every part.

  reward_chest     a banded treasure chest, lid ajar with gold light spilling out
  reward_bat       a bat with spread wings, looking left (mirrored when flying right)
  reward_gold      a heap of coins, the chest panel's gold picture
  reward_gem       a cut gem, the chest panel's gem picture
  reward_moon      the offline panel's sleeping crescent moon
  speed_x1         the speed switch at normal speed: one arrow on a dark disc
  speed_x2         the speed switch at double speed: two arrows on a glowing disc
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vector_shapes import circle, ellipse, grad, line, poly, rect  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(HERE, "..", "assets", "art", "rewards")
OUT = "#140a18"


def save(name, w, h, shapes, ppu=100, pivot=(0.5, 0.5)):
    d = {"w": w, "h": h, "ppu": ppu, "pivot": [pivot[0], pivot[1]], "shapes": shapes}
    os.makedirs(DEST, exist_ok=True)
    with open(os.path.join(DEST, name + ".json"), "w") as f:
        json.dump(d, f, separators=(",", ":"))


def chest():
    s = []
    # glow behind the ajar lid
    s.append(ellipse((64, 46), 50, 24, fill="#ffe07055"))
    # body
    s.append(rect(14, 56, 100, 56, 8, grad=grad("#a8602c", "#5a2c12", (0, 56), (0, 112)), stroke=OUT, sw=4))
    # planks
    for y in (74, 92):
        s.append(line([(18, y), (110, y)], 2.4, fill="#4a220e"))
    # lid, tilted open a little
    s.append(poly([(12, 58), (116, 58), (110, 30), (64, 18), (18, 30)],
                  grad=grad("#c8783a", "#7a3c18", (0, 18), (0, 58)), stroke=OUT, sw=4))
    # coins peeking out under the lid
    for x in (34, 50, 66, 82, 96):
        s.append(ellipse((x, 58), 9, 4, grad=grad("#fff08a", "#d08a10", (0, 54), (0, 62)), stroke="#6a3a08", sw=1.6))
    # gold bands and lock
    for x in (30, 98):
        s.append(rect(x - 6, 22, 12, 90, 3, grad=grad("#ffe070", "#b07010", (0, 20), (0, 112)), stroke=OUT, sw=3))
    s.append(rect(54, 54, 20, 24, 4, grad=grad("#fff0a0", "#c08010", (0, 54), (0, 78)), stroke=OUT, sw=3))
    s.append(circle((64, 64), 3.2, fill=OUT))
    # sparkles
    for cx, cy, r in ((20, 14, 6), (108, 10, 5), (64, 4, 4)):
        s.append(poly([(cx, cy - r), (cx + r * 0.3, cy - r * 0.3), (cx + r, cy), (cx + r * 0.3, cy + r * 0.3),
                       (cx, cy + r), (cx - r * 0.3, cy + r * 0.3), (cx - r, cy), (cx - r * 0.3, cy - r * 0.3)],
                      fill="#fff6c0"))
    save("reward_chest", 128, 116, s)


def bat():
    s = []
    wing = [(64, 44), (46, 22), (30, 18), (10, 30), (2, 48), (14, 44), (22, 54), (32, 48), (40, 58), (50, 50)]
    s.append(poly(wing, grad=grad("#5a2a6a", "#24102c", (0, 18), (0, 58)), stroke=OUT, sw=3.5, mirror=True))
    # wing bones
    for a, b in (((60, 42), (30, 20)), ((54, 44), (14, 44)), ((56, 46), (32, 48))):
        s.append(line([a, b], 1.6, fill="#8a4a9a"))
        s.append(line([(128 - a[0], a[1]), (128 - b[0], b[1])], 1.6, fill="#8a4a9a"))
    # body and head (looking left: face turned to the left side)
    s.append(ellipse((64, 50), 13, 16, grad=grad("#6a3478", "#2a1232", (0, 34), (0, 66)), stroke=OUT, sw=3.5))
    s.append(poly([(50, 34), (52, 18), (60, 28)], fill="#4a2058", stroke=OUT, sw=2.5))
    s.append(poly([(66, 28), (74, 18), (74, 34)], fill="#4a2058", stroke=OUT, sw=2.5))
    s.append(circle((60, 36), 12, grad=grad("#7a3c88", "#351640", (0, 24), (0, 48)), stroke=OUT, sw=3.5))
    s.append(circle((53, 34), 3.4, fill="#ffd040"))
    s.append(circle((63, 34), 3.4, fill="#ffd040"))
    s.append(circle((52, 34), 1.4, fill=OUT))
    s.append(circle((62, 34), 1.4, fill=OUT))
    s.append(poly([(54, 42), (56, 46), (58, 42)], fill="#ffffff"))
    # feet that hold the chest's ring
    s.append(line([(58, 64), (56, 72)], 3, fill=OUT))
    s.append(line([(70, 64), (72, 72)], 3, fill=OUT))
    save("reward_bat", 128, 76, s)


def gold():
    s = []
    coins = [(40, 96), (64, 100), (88, 96), (52, 78), (76, 78), (64, 58), (30, 80), (98, 80)]
    for cx, cy in coins:
        s.append(ellipse((cx, cy), 22, 12, grad=grad("#fff08a", "#c07a10", (cx - 10, cy - 12), (cx + 10, cy + 12)),
                         stroke="#6a3a08", sw=3))
        s.append(ellipse((cx, cy - 1), 12, 5.5, stroke="#ffe070", sw=2))
    s.append(circle((64, 34), 22, grad=grad("#fff4a0", "#d08a10", (46, 14), (82, 56)), stroke="#6a3a08", sw=3.5))
    s.append(circle((64, 34), 14, stroke="#ffe070", sw=2.5))
    s.append(rect(60, 24, 8, 20, 3, fill="#b06a10"))
    save("reward_gold", 128, 120, s)


def gem():
    s = []
    outer = [(36, 30), (92, 30), (116, 54), (64, 112), (12, 54)]
    s.append(poly(outer, grad=grad("#b8fff4", "#1a8a9a", (30, 30), (90, 110)), stroke=OUT, sw=4))
    s.append(poly([(36, 30), (92, 30), (80, 54), (48, 54)], fill="#e4fffa"))
    s.append(poly([(12, 54), (48, 54), (64, 112)], fill="#4ad0d4"))
    s.append(poly([(116, 54), (80, 54), (64, 112)], fill="#1c9aa8"))
    s.append(poly([(48, 54), (80, 54), (64, 112)], fill="#7ae8e4"))
    for a, b in (((36, 30), (48, 54)), ((92, 30), (80, 54)), ((12, 54), (116, 54)), ((48, 54), (64, 112)),
                 ((80, 54), (64, 112))):
        s.append(line([a, b], 2, fill="#0c4a56"))
    s.append(poly([(100, 10), (103, 19), (112, 22), (103, 25), (100, 34), (97, 25), (88, 22), (97, 19)],
                  fill="#ffffff"))
    save("reward_gem", 128, 120, s)


def moon():
    s = []
    s.append(circle((64, 60), 50, fill="#ffe07022"))
    # crescent: a disc with a darker disc bitten out of it is drawn as a polygon arc
    pts = []
    for i in range(25):
        a = math.radians(60 + 240 * i / 24)
        pts.append((64 + 42 * math.cos(a), 60 + 42 * math.sin(a)))
    for i in range(25):
        a = math.radians(300 - 240 * i / 24)
        pts.append((82 + 32 * math.cos(a), 50 + 32 * math.sin(a)))
    s.append(poly(pts, grad=grad("#fff4b0", "#e0a830", (20, 20), (90, 100)), stroke=OUT, sw=4))
    s.append(line([(36, 62), (44, 66), (52, 62)], 3, fill=OUT))  # a closed, sleeping eye
    for x, y, size in ((92, 96, 14), (106, 80, 10), (116, 66, 7)):
        s.append(line([(x, y), (x + size, y), (x, y + size), (x + size, y + size)], 2.6, fill="#c8d8ff"))
    save("reward_moon", 128, 120, s)


def speed(n):
    s = []
    disc = grad("#ffd860", "#d06a10", (0, 0), (0, 84)) if n == 2 else grad("#4a3a5a", "#1d1424", (0, 0), (0, 84))
    s.append(circle((42, 42), 38, grad=disc, stroke="#d9b35f" if n == 1 else "#fff0a0", sw=4))
    arrow_fill = "#2a1608" if n == 2 else "#f2ead8"
    offsets = [0] if n == 1 else [-11, 11]
    for dx in offsets:
        cx = 44 + dx
        s.append(poly([(cx - 12, 24), (cx + 12, 42), (cx - 12, 60)], fill=arrow_fill, stroke=OUT, sw=2.5))
    save("speed_x%d" % n, 84, 84, s)


def main():
    chest()
    bat()
    gold()
    gem()
    moon()
    speed(1)
    speed(2)
    print("wrote the reward pictures in assets/art/rewards/")


if __name__ == "__main__":
    main()
