#!/usr/bin/env python3
"""gen_upgrade_art.py — writes the twelve upgrade-line icons (assets/art/upgrades/*.json).

Run from anywhere:  python3 tools/gen_upgrade_art.py
The JSON it writes is committed; the build never runs this script.

Drawn like the item pictures: each part painted with a gradient and a shine
first, the dark outline last, on a 128 design box; the box is then scaled to
the row's icon size (SIZE design px), outline widths included, so the icons
keep the items' proportions at row size.
"""

import json
import math
import os

import vector_shapes as vs
from vector_shapes import grad

BOX = 128
SIZE = 56                # icon box in the shop rows, design px
OUT = "#140a18"
SW = 3.4 * BOX / 64      # outlines read like the items' at a little under half their size
HERE = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(HERE, "..", "assets", "art", "upgrades")

GOLD = ("#ffe58a", "#c98a1b")
STEEL = ("#eef1f8", "#8a93a8")
WOOD = ("#c08a52", "#6b4326")
RED = ("#ff7b6b", "#a3202a")
GREEN = ("#9ff08a", "#2f9a45")
BLUE = ("#9fdcff", "#2f6fc9")
VIOLET = ("#d6b4ff", "#6a3cc0")


def g(cols, y0=16, y1=112):
    return grad(cols[0], cols[1], (0, y0), (0, y1))


def body(shape_fn, *args, cols=None, fill=None, **kw):
    """A part without outline; its outline is drawn again at the end."""
    if cols:
        kw["grad"] = g(cols, *kw.pop("span", (16, 112)))
    elif fill:
        kw["fill"] = fill
    return shape_fn(*args, **kw)


def outline(shape):
    d = {k: v for k, v in shape.items() if k not in ("fill", "grad", "stroke", "sw")}
    if d["kind"] == "line":
        d = dict(shape)
        d["stroke"] = OUT
        d["sw"] = round(SW, 2)
        return d
    d["stroke"] = OUT
    d["sw"] = round(SW, 2)
    return d


def shine(x, y, w, h):
    return vs.ellipse((x, y), w, h, fill="#ffffff70")


def pts_circle(cx, cy, r, n=40, a0=0.0, a1=2 * math.pi):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy + r * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def star(cx, cy, r1, r2, n, rot=-math.pi / 2):
    return [(cx + (r1 if i % 2 == 0 else r2) * math.cos(rot + math.pi * i / n),
             cy + (r1 if i % 2 == 0 else r2) * math.sin(rot + math.pi * i / n)) for i in range(2 * n)]


def icon(parts, lines=()):
    """parts: outlined shapes (painted, then outlined last); lines: overlays drawn after the outlines."""
    shapes = [p for p in parts]
    shapes += [outline(p) for p in parts if p.get("_outline", True)]
    shapes += list(lines)
    for s in shapes:
        s.pop("_outline", None)
    return shapes


def plain(shape):
    shape["_outline"] = False
    return shape


def coin(cx, cy, r):
    return [body(vs.circle, (cx, cy), r, cols=GOLD, span=(cy - r, cy + r)),
            plain(vs.circle((cx, cy), r * 0.68, stroke="#a8700f", sw=3)),
            plain(vs.ellipse((cx - r * 0.35, cy - r * 0.4), r * 0.3, r * 0.16, fill="#fff8d070"))]


def plus(cx, cy, r, t):
    """A plus sign as one outline, so its outline does not cross its middle."""
    return body(vs.poly, [(cx - t, cy - r), (cx + t, cy - r), (cx + t, cy - t), (cx + r, cy - t), (cx + r, cy + t),
                          (cx + t, cy + t), (cx + t, cy + r), (cx - t, cy + r), (cx - t, cy + t), (cx - r, cy + t),
                          (cx - r, cy - t), (cx - t, cy - t)], cols=GREEN, span=(cy - r, cy + r))


def arrow_up(cx, top, w, h, cols):
    return body(vs.poly, [(cx, top), (cx + w / 2, top + h * 0.45), (cx + w * 0.18, top + h * 0.45),
                          (cx + w * 0.18, top + h), (cx - w * 0.18, top + h), (cx - w * 0.18, top + h * 0.45),
                          (cx - w / 2, top + h * 0.45)], cols=cols, span=(top, top + h))


# ---- production lines ----------------------------------------------------------------
def making_time():
    glass = body(vs.poly, [(38, 26), (90, 26), (70, 64), (90, 102), (38, 102), (58, 64)], fill="#cfe9ff60")
    sand_top = plain(body(vs.poly, [(46, 36), (82, 36), (66, 58), (62, 58)], cols=GOLD, span=(36, 58)))
    sand_bot = plain(body(vs.poly, [(64, 74), (84, 98), (44, 98)], cols=GOLD, span=(74, 98)))
    frame_t = body(vs.rect, 28, 14, 72, 14, 5, cols=WOOD, span=(14, 28))
    frame_b = body(vs.rect, 28, 100, 72, 14, 5, cols=WOOD, span=(100, 114))
    stream = plain(vs.line([(64, 58), (64, 90)], 3, fill="#f4c24a"))
    return icon([glass, sand_top, sand_bot, stream, frame_t, frame_b],
                [shine(48, 44, 4, 8)])


def stock_max():
    # Three stacked ingots and a plus: more stock held.
    parts = []
    for i, (x, y) in enumerate([(22, 78), (62, 78), (42, 52)]):
        parts.append(body(vs.poly, [(x + 8, y), (x + 38, y), (x + 46, y + 24), (x, y + 24)], cols=STEEL,
                          span=(y, y + 24)))
    return icon(parts + [plus(98, 32, 20, 7)], [shine(52, 56, 6, 2), shine(32, 82, 6, 2), shine(72, 82, 6, 2)])


def possess_max():
    # A board holding a grid of items.
    board = body(vs.rect, 14, 24, 100, 84, 12, cols=("#6b4d7a", "#2c1f36"), span=(24, 108))
    cells = []
    cols = [RED, BLUE, GREEN, GOLD, VIOLET, STEEL]
    for i in range(6):
        x = 26 + (i % 3) * 28
        y = 36 + (i // 3) * 32
        cells.append(body(vs.rect, x, y, 22, 24, 5, cols=cols[i], span=(y, y + 24)))
    return icon([board] + cells, [shine(32, 40, 4, 2), shine(60, 40, 4, 2)])


def minimum_level():
    # A sword under a rising arrow: items are made at a higher level.
    blade = body(vs.poly, [(58, 30), (64, 20), (70, 30), (70, 86), (58, 86)], cols=STEEL, span=(20, 86))
    guard = body(vs.rect, 42, 84, 44, 10, 4, cols=GOLD, span=(84, 94))
    grip = body(vs.rect, 59, 94, 10, 20, 3, cols=WOOD, span=(94, 114))
    arrow = arrow_up(100, 14, 36, 60, GREEN)
    return icon([blade, guard, grip, arrow], [plain(vs.line([(64, 32), (64, 82)], 2, fill="#ffffffa0"))])


def auto_merge_time():
    face = body(vs.circle, (64, 66), 44, cols=("#fff4d6", "#c9b89a"), span=(22, 110))
    bell_l = body(vs.circle, (30, 28), 12, cols=GOLD, span=(16, 40))
    bell_r = body(vs.circle, (98, 28), 12, cols=GOLD, span=(16, 40))
    hand_h = plain(vs.line([(64, 66), (64, 40)], 6, fill=OUT))
    hand_m = plain(vs.line([(64, 66), (84, 76)], 5, fill=OUT))
    arc = plain(vs.line(pts_circle(64, 66, 34, 24, -math.pi * 0.9, -math.pi * 0.1), 5, fill="#3aa0ff"))
    tip = plain(vs.poly([(96, 60), (104, 46), (88, 48)], fill="#3aa0ff"))
    hub = plain(vs.circle((64, 66), 5, fill=OUT))
    return icon([bell_l, bell_r, face], [arc, tip, hand_h, hand_m, hub])


# ---- character lines -------------------------------------------------------------------
def damage():
    blade = body(vs.poly, [(24, 104), (92, 26), (104, 22), (100, 34), (32, 112)], cols=STEEL, span=(22, 112))
    guard = body(vs.line, [(16, 92), (44, 120)], 10, cols=GOLD, span=(92, 120))
    spark = plain(vs.poly(star(96, 30, 20, 7, 4), fill="#fff2a8"))
    return icon([blade, guard], [plain(vs.line([(34, 100), (94, 32)], 2, fill="#ffffffb0")), spark])


def health():
    pts = [(64, 14), (108, 26), (104, 70), (64, 114), (24, 70), (20, 26)]
    shield = body(vs.poly, pts, cols=STEEL, span=(14, 114))
    inner = plain(body(vs.poly, [(64, 24), (98, 33), (95, 68), (64, 102), (33, 68), (30, 33)],
                       cols=("#6f7fa8", "#39466b"), span=(24, 102)))
    heart = body(vs.poly, [(64, 86)] + [(64 + x, y) for x, y in
                                       [(-24, 62), (-26, 50), (-20, 40), (-10, 38), (0, 46)]] +
                 [(64 - x, y) for x, y in [(-10, 38), (-20, 40), (-26, 50), (-24, 62)]], cols=RED, span=(38, 86))
    return icon([shield, inner, heart], [shine(50, 50, 5, 3)])


def regeneration():
    neck = body(vs.rect, 52, 18, 24, 22, 4, cols=("#cfe9ff", "#8fb3d9"), span=(18, 40))
    cork = body(vs.rect, 50, 10, 28, 12, 4, cols=WOOD, span=(10, 22))
    bottle = body(vs.circle, (64, 76), 38, fill="#cfe9ff50")
    liquid = plain(body(vs.poly, [(30, 80)] + pts_circle(64, 76, 34, 30, math.pi * 0.05, math.pi * 0.95)[::-1]
                        + [(98, 80)], cols=GREEN, span=(74, 110)))
    liquid = plain(body(vs.poly, pts_circle(64, 76, 34, 30, math.radians(-5), math.radians(185)), cols=GREEN,
                        span=(72, 110)))
    plus_v = plain(vs.rect(58, 60, 12, 36, 3, fill="#ffffff"))
    plus_h = plain(vs.rect(46, 72, 36, 12, 3, fill="#ffffff"))
    return icon([cork, neck, bottle, liquid], [plus_v, plus_h, shine(46, 62, 5, 9)])


def critical():
    ring1 = body(vs.circle, (60, 68), 44, cols=RED, span=(24, 112))
    ring2 = plain(vs.circle((60, 68), 30, fill="#fff4d6"))
    ring3 = plain(vs.circle((60, 68), 16, fill="#e0413a"))
    dart = plain(vs.line([(62, 66), (104, 24)], 5, fill=OUT))
    fletch = plain(vs.poly([(98, 18), (112, 14), (110, 28), (104, 24)], fill="#ffd24a", stroke=OUT, sw=2))
    burst = plain(vs.poly(star(62, 66, 14, 5, 4, rot=-math.pi / 4), fill="#fff2a8"))
    return icon([ring1], [ring2, ring3, burst, dart, fletch])


def damage_taken():
    pts = [(54, 22), (96, 32), (92, 72), (54, 112), (16, 72), (12, 32)]
    shield = body(vs.poly, pts, cols=BLUE, span=(22, 112))
    rim = plain(vs.poly([(54, 32), (86, 40), (83, 70), (54, 100), (25, 70), (22, 40)], stroke="#ffffff60", sw=3))
    # An arrow head broken on the shield, pointing down: less damage comes through.
    arrow = body(vs.poly, [(104, 64), (118, 64), (118, 90), (126, 90), (111, 112), (96, 90), (104, 90)],
                 cols=GREEN, span=(64, 112))
    crack = plain(vs.line([(40, 44), (52, 60), (44, 70), (56, 86)], 3, fill=OUT))
    return icon([shield, arrow], [rim, crack, shine(34, 44, 6, 3)])


def gold_gain():
    back, front = coin(70, 60, 28), coin(44, 86, 28)
    up = arrow_up(106, 8, 34, 50, GREEN)
    # Back to front: each coin whole (body, rim, shine, outline), then the arrow above them.
    shapes = []
    for c in (back, front, [up]):
        shapes += icon([p for p in c if p.get("_outline", True)], [p for p in c if not p.get("_outline", True)])
    return shapes


def offline_gold():
    moon = body(vs.circle, (48, 48), 34, cols=("#fff2b8", "#d9b35f"), span=(14, 82))
    bite = plain(vs.circle((66, 36), 28, fill="#2c1f3600"))
    # The crescent: the moon less a disc, drawn as an outline path.
    outer = pts_circle(48, 48, 34, 40, math.radians(-20), math.radians(250))
    inner = pts_circle(66, 36, 26, 40, math.radians(235), math.radians(-5))[::-1]
    crescent = body(vs.poly, outer + inner[::-1], cols=("#fff2b8", "#d9b35f"), span=(14, 82))
    zs = [plain(vs.line([(84, 14), (100, 14), (84, 30), (100, 30)], 4, fill="#b8d8ff"))]
    c = coin(80, 88, 28)
    del moon, bite
    return icon([crescent]) + icon([p for p in c if p.get("_outline", True)],
                                   [p for p in c if not p.get("_outline", True)]) + icon([], zs)


# ---- scale and write ----------------------------------------------------------------------
K = SIZE / BOX


def scaled(v, key=None):
    if isinstance(v, dict):
        return {k: (scaled(x, k) if k not in ("fill", "stroke", "from", "to", "kind", "cap", "mirror", "rot")
                    else x) for k, x in v.items()}
    if isinstance(v, list):
        return [scaled(x, key) for x in v]
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return round(v * K, 2)
    return v


ICONS = {
    "upgrade_making_time": making_time,
    "upgrade_stock_max": stock_max,
    "upgrade_possess_max": possess_max,
    "upgrade_minimum_level": minimum_level,
    "upgrade_auto_merge_time": auto_merge_time,
    "upgrade_damage": damage,
    "upgrade_health": health,
    "upgrade_regeneration": regeneration,
    "upgrade_critical": critical,
    "upgrade_damage_taken": damage_taken,
    "upgrade_gold_gain": gold_gain,
    "upgrade_offline_gold": offline_gold,
}

if __name__ == "__main__":
    os.makedirs(DEST, exist_ok=True)
    for name, make in ICONS.items():
        shapes = [scaled(s) for s in make()]
        with open(os.path.join(DEST, name + ".json"), "w") as f:
            json.dump({"w": SIZE, "h": SIZE, "shapes": shapes}, f)
            f.write("\n")
    # The row behind each line: a dark slab with a faint gold rim.
    with open(os.path.join(DEST, "ui_row.json"), "w") as f:
        json.dump({"w": 676, "h": 78, "shapes": [
            vs.rect(2, 2, 672, 74, 14, grad=grad("#3b2b47", "#2a1e34", (0, 0), (0, 78)), stroke="#d9b35f80", sw=2)]}, f)
        f.write("\n")
    print("wrote %d icons to %s" % (len(ICONS), os.path.normpath(DEST)))
