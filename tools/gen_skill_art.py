#!/usr/bin/env python3
"""gen_skill_art.py — writes the skill icons and the skill panel's small
pictures (assets/art/skills/*.json).

Run from anywhere:  python3 tools/gen_skill_art.py
The JSON it writes is committed; the build never runs this script.

The icons follow the item pictures: a 128 x 128 box at ppu 100, shaded parts
painted first and the dark outline (#140a18, 3.4 px) last, so they read on the
dark panel and in the battle strip. Each sits on a round badge in the skill's
colour so the four slots can be told apart at a glance.
"""

import json
import math
import os

import vector_shapes as vs
from vector_shapes import grad

BOX = 128
OUT = "#140a18"
SW = 3.4
HERE = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(HERE, "..", "assets", "art", "skills")


def _outlined(make):
    def shape(*args, **kw):
        kw.setdefault("default_sw", SW)
        return make(*args, **kw)
    return shape


poly, circle, ellipse, rect, line = map(_outlined, (vs.poly, vs.circle, vs.ellipse, vs.rect, vs.line))


def stroke_only(shape, sw=SW):
    d = {k: v for k, v in shape.items() if k not in ("fill", "grad", "stroke", "sw")}
    d["stroke"] = OUT
    d["sw"] = sw
    return d


def star(cx, cy, r1, r2, n, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = rot + math.pi * i / n
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


def badge(light, dark):
    """The round backing: a lit disc with a darker rim."""
    return [
        circle((64, 64), 60, grad=grad(light, dark, (30, 10), (100, 124))),
        circle((64, 64), 51, stroke="#ffffff38", sw=3),
    ]


def solid(parts):
    """Parts painted, then outlined last (the item pictures' order)."""
    shapes = list(parts)
    shapes += [stroke_only(p) for p in parts if p["kind"] != "line"]
    return shapes


def write(name, w, h, shapes):
    with open(os.path.join(DEST, name + ".json"), "w") as f:
        json.dump({"w": w, "h": h, "shapes": shapes}, f)
        f.write("\n")


def icon(num, light, dark, parts, extra=()):
    shapes = badge(light, dark) + solid(parts) + list(extra)
    shapes.append(circle((64, 64), 60, stroke=OUT, sw=SW))
    write("skill_%02d" % num, BOX, BOX, shapes)


os.makedirs(DEST, exist_ok=True)

# 0 shadow missile: a violet dart with smoke behind it.
icon(0, "#6a4a8c", "#1f1230", [
    ellipse((44, 84), 14, 10, fill="#2a1838c0"),
    ellipse((30, 96), 10, 7, fill="#2a183890"),
    poly([(36, 92), (86, 42), (100, 28), (94, 56), (50, 100)], grad=grad("#d8b8ff", "#5a2a8a", (90, 30), (40, 96))),
    poly([(86, 42), (100, 28), (94, 56)], fill="#f4e6ff"),
], [circle((96, 32), 6, fill="#ffffffb0")])

# 1 lightning: one bright bolt.
icon(1, "#3a5a9a", "#101a34", [
    poly([(72, 14), (38, 70), (60, 70), (48, 114), (92, 52), (68, 52), (84, 14)],
         grad=grad("#fffbe0", "#ffc21c", (60, 14), (64, 114))),
])

# 2 meteor: a burning rock falling from the top-right.
icon(2, "#8a3a2a", "#2a0c08", [
    poly([(100, 18), (64, 50), (78, 66), (108, 30)], fill="#ffb03080"),
    poly([(110, 30), (60, 58), (72, 74)], fill="#ffd04a90"),
    circle((52, 78), 24, grad=grad("#b07a58", "#4a2818", (36, 60), (70, 100))),
    circle((44, 72), 6, fill="#6a4030"),
    circle((60, 88), 5, fill="#6a4030"),
], [circle((40, 66), 4, fill="#ffffff60")])

# 3 ground fire: a tall flame on a glowing floor.
icon(3, "#9a3a1a", "#2a0a04", [
    ellipse((64, 104), 38, 8, fill="#ff7a2a"),
    poly([(64, 16), (86, 50), (92, 80), (78, 104), (50, 104), (36, 80), (44, 54), (54, 66)],
         grad=grad("#ffe66a", "#e0380e", (64, 30), (64, 104))),
    poly([(64, 56), (76, 78), (70, 100), (58, 100), (52, 82)], fill="#fff4b0"),
])

# 4 big lightning: a storm cloud throwing two bolts.
icon(4, "#4a3a8a", "#120c2a", [
    poly([(46, 70), (32, 104), (48, 100), (40, 122), (66, 88), (52, 90), (60, 70)], fill="#ffe24a"),
    poly([(78, 70), (70, 96), (84, 94), (78, 118), (100, 84), (88, 86), (94, 70)], fill="#ffe24a"),
    ellipse((64, 52), 40, 22, grad=grad("#e6e2f4", "#8a84a8", (64, 30), (64, 74))),
    circle((46, 44), 18, fill="#eeeaf8"),
    circle((74, 38), 22, fill="#f4f2fc"),
])

# 5 heal: a green cross with a shine.
icon(5, "#2a8a4a", "#08280f", [
    poly([(52, 22), (76, 22), (76, 52), (106, 52), (106, 76), (76, 76), (76, 106), (52, 106), (52, 76),
          (22, 76), (22, 52), (52, 52)], grad=grad("#d8ffd0", "#3ac45a", (40, 22), (88, 106))),
], [rect(56, 28, 8, 22, 3, fill="#ffffffa0")])

# 6 invincible shield: a bright blue shield with a star.
icon(6, "#2a6a9a", "#081a2c", [
    poly([(64, 14), (104, 28), (100, 72), (64, 114), (28, 72), (24, 28)],
         grad=grad("#d0f0ff", "#2a8ae0", (40, 14), (90, 114))),
    poly(star(64, 60, 22, 9, 5), fill="#fff6c0"),
])

# 7 rage: two burning eyes under angry brows.
icon(7, "#a02020", "#300606", [
    poly([(22, 46), (58, 58), (56, 66), (20, 56)], fill="#2a0a0a"),
    poly([(106, 46), (70, 58), (72, 66), (108, 56)], fill="#2a0a0a"),
    ellipse((42, 76), 15, 11, grad=grad("#fff27a", "#ff5a10", (42, 66), (42, 88))),
    ellipse((86, 76), 15, 11, grad=grad("#fff27a", "#ff5a10", (86, 66), (86, 88))),
    circle((44, 78), 4, fill="#300606"),
    circle((84, 78), 4, fill="#300606"),
])

# 8 money fountain: coins bursting up out of a heap.
icon(8, "#9a7a1a", "#2c2008", [
    ellipse((64, 98), 34, 12, grad=grad("#ffe680", "#c08a10", (64, 88), (64, 110))),
    ellipse((64, 86), 24, 9, grad=grad("#ffe680", "#c08a10", (64, 78), (64, 96))),
    circle((40, 40), 11, grad=grad("#fff2a0", "#d09a18", (32, 30), (48, 52))),
    circle((66, 26), 12, grad=grad("#fff2a0", "#d09a18", (58, 16), (74, 38))),
    circle((90, 46), 10, grad=grad("#fff2a0", "#d09a18", (84, 36), (96, 56))),
], [line([(64, 72), (64, 44)], 5, fill="#fff6c080"), line([(56, 74), (44, 56)], 4, fill="#fff6c060"),
    line([(72, 74), (86, 60)], 4, fill="#fff6c060")])

# 9 item charging: the forge hammer with a charge arrow.
icon(9, "#2a7a8a", "#082428", [
    line([(36, 100), (72, 58)], 12, fill="#9a6a3a", stroke=OUT, sw=SW),
    poly([(58, 30), (96, 62), (84, 76), (46, 44)], grad=grad("#eef0f6", "#8a8ea0", (60, 30), (80, 76))),
    poly([(96, 80), (112, 96), (102, 96), (102, 114), (90, 114), (90, 96), (80, 96)], fill="#7aff8a"),
])

# 10 cooldown decrease: an hourglass running fast.
icon(10, "#5a5a9a", "#14142c", [
    rect(34, 16, 60, 10, 4, fill="#c08a4a"),
    rect(34, 102, 60, 10, 4, fill="#c08a4a"),
    poly([(40, 26), (88, 26), (70, 64), (88, 102), (40, 102), (58, 64)], fill="#d8f0ffc0"),
    poly([(48, 34), (80, 34), (66, 58), (62, 58)], fill="#ffd86a"),
    poly([(64, 70), (82, 98), (46, 98)], fill="#ffd86a"),
])

# The lock cover's padlock, the evolution button's arrow and the evolved mark.
write("ui_lock", 80, 96, solid([
    rect(16, 8, 48, 52, 24, stroke="#b8b0c4", sw=9),
]) + solid([
    rect(8, 40, 64, 50, 10, grad=grad("#e8d27a", "#a0781c", (20, 40), (60, 90))),
    circle((40, 62), 7, fill=OUT),
    rect(37, 62, 6, 16, 2, fill=OUT),
]))
write("ui_evolve", 64, 64, solid([
    circle((32, 32), 29, grad=grad("#ffe9a0", "#d0861a", (16, 6), (48, 60))),
    poly([(32, 10), (52, 32), (40, 32), (40, 54), (24, 54), (24, 32), (12, 32)], fill="#fffbe8"),
]))
write("ui_evolved", 48, 48, solid([
    poly(star(24, 25, 22, 10, 5), grad=grad("#fff6b0", "#e0a020", (12, 4), (36, 46))),
]))
write("ui_slot", 120, 120, [
    rect(3, 3, 114, 114, 26, grad=grad("#4a3656", "#1e1426", (0, 0), (0, 120)), stroke="#d9b35f", sw=5),
])
# The slot's cooldown shade (tinted and filled radially by the slot) and the equip button's arrow.
write("ui_slot_mask", 120, 120, [rect(3, 3, 114, 114, 26, fill="#ffffff")])
write("ui_equip", 40, 40, solid([
    rect(6, 20, 28, 16, 4, fill="#dff4ff"),
    poly([(20, 24), (32, 12), (24, 12), (24, 2), (16, 2), (16, 12), (8, 12)], fill="#2a6a9a"),
]))
# The demon level-up row: the demon king's horned head under a crown, on a crimson badge.
write("ui_demon_level", BOX, BOX, badge("#b0303a", "#3a0810") + solid([
    poly([(40, 52), (26, 18), (52, 42)], grad=grad("#f4ead8", "#b8a888", (30, 20), (48, 50))),
    poly([(88, 52), (102, 18), (76, 42)], grad=grad("#f4ead8", "#b8a888", (98, 20), (80, 50))),
    ellipse((64, 74), 30, 28, grad=grad("#ff6a5a", "#a01822", (50, 50), (74, 104))),
    poly([(44, 46), (50, 30), (58, 42), (64, 26), (70, 42), (78, 30), (84, 46)],
         grad=grad("#fff2a0", "#d89a1a", (64, 26), (64, 46))),
]) + [
    ellipse((53, 72), 6, 5, fill="#fff27a"),
    ellipse((75, 72), 6, 5, fill="#fff27a"),
    line([(52, 90), (76, 90)], 3, fill=OUT),
    circle((64, 64), 60, stroke=OUT, sw=SW),
])
