#!/usr/bin/env python3
"""gen_battle_art.py — writes the battle strip's pictures (assets/art/battle/**).

Run from anywhere:  python3 tools/gen_battle_art.py
The JSON it writes is committed; the build never runs this script.

Layout:
  shape helpers        dicts in the picture format (assets/art/FORMAT.md)
  demons               the two demon bodies (body, eye overlays, eyelid) and the
                       two final bosses drawn from the same figures, facing left
  enemies              five themes × (four species, two mutations, two bosses),
                       one creature family per theme
  landscapes           five themes × three layers × two segments; every layer's
                       outline is periodic over the two segments (72 world units),
                       so the pair tiles endlessly
  skill effects        the skills' projectiles, bursts and the effects shown on
                       the demon (assets/art/battle/skills, names "sk_*")
  effects, drops, hud  hit effects (weapon effect names and "ca0"), death effects,
                       the merge effect, drops, counters' icons, wave bar, map

Conventions: characters and enemies hang from the middle of their feet
(pivot [0.5, 1]); landscape segments from their bottom-left corner
(pivot [0, 1]); everything else from its centre.
"""

import json
import math
import os
import random

from vector_shapes import circle, ellipse, grad, line, paint, poly, pt, r1, rect


HERE = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(HERE, "..", "assets", "art", "battle")
OUT = "#140a18"


def flip_shapes(shapes, w):
    """Mirror a list of shapes about x = w/2 (the final bosses face left)."""
    out = []
    for s in shapes:
        s = json.loads(json.dumps(s))
        if s.get("rot") or s.get("tx") or s.get("mirror"):
            pass
        if "points" in s:
            s["points"] = [[r1(w - x), y] for x, y in s["points"]]
        if "c" in s:
            s["c"] = [r1(w - s["c"][0]), s["c"][1]]
        if s["kind"] == "rect":
            s["x"] = r1(w - s["x"] - s["w"])
        if "grad" in s:
            g = s["grad"]
            g["p0"] = [r1(w - g["p0"][0]), g["p0"][1]]
            g["p1"] = [r1(w - g["p1"][0]), g["p1"][1]]
        out.append(s)
    return out


written = []


def save(sub, name, w, h, shapes, ppu=100, pivot=(0.5, 0.5)):
    d = {"w": w, "h": h, "ppu": ppu, "pivot": [pivot[0], pivot[1]], "shapes": shapes}
    folder = os.path.join(DEST, sub)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(d, f, separators=(",", ":"))
    written.append(name)


def arc_points(cx, cy, rx, ry, a0, a1, n=16):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def star(cx, cy, r0, r1_, n, phase=-90):
    pts = []
    for i in range(2 * n):
        r = r0 if i % 2 == 0 else r1_
        a = math.radians(phase + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---- demons ---------------------------------------------------------------------------
# Box 192 × 192 at ppu 100 (1.92 units), pivot at the feet (96, 192). The
# demon faces right. The weapon hand is at (146, 118), the shield arm at
# (66, 112): the prefabs place the item pictures there.

DEMON_BOX = 192
DEMONS = [
    # body 0: a red horned imp-lord with a dark cape
    dict(skin="#c8323a", skin_dark="#7a1420", belly="#e8705a", horn="#f0e2c0", cape="#2a1030",
         cape_in="#5a1848", eye="#ffe14a", hurt="#ffffff", rage="#ff3010", pants="#301020"),
    # body 1: a blue-violet frost demon with a pale mane
    dict(skin="#4a5ad0", skin_dark="#22287a", belly="#8a9cf0", horn="#c8f4ff", cape="#0e1c30",
         cape_in="#1e4a70", eye="#7affe8", hurt="#ffffff", rage="#ff40c0", pants="#141a3a"),
]


def demon_torso(p):
    s = []
    # cape behind
    s.append(poly([(70, 78), (122, 78), (138, 176), (54, 176)], grad=grad(p["cape_in"], p["cape"], (96, 80), (96, 176))))
    # legs
    s.append(rect(76, 146, 16, 40, 5, fill=p["pants"]))
    s.append(rect(102, 146, 16, 40, 5, fill=p["pants"]))
    s.append(ellipse((84, 186), 12, 6, fill=p["skin_dark"]))
    s.append(ellipse((112, 186), 12, 6, fill=p["skin_dark"]))
    # tail
    s.append(line([(74, 150), (52, 160), (40, 146), (34, 130)], 6, fill=p["skin_dark"]))
    s.append(poly([(34, 118), (26, 134), (42, 132)], fill=p["skin_dark"]))
    # torso
    s.append(poly([(72, 92), (124, 92), (128, 150), (68, 150)], grad=grad(p["skin"], p["skin_dark"], (96, 92), (96, 150))))
    s.append(ellipse((98, 124), 16, 18, fill=p["belly"]))
    # back arm (shield side)
    s.append(line([(76, 98), (66, 112)], 13, fill=p["skin_dark"]))
    # front arm (weapon side)
    s.append(line([(122, 98), (140, 112), (146, 118)], 13, fill=p["skin"]))
    s.append(circle((146, 118), 8, fill=p["skin"]))
    # outline of the torso
    s.append(poly([(72, 92), (124, 92), (128, 150), (68, 150)], stroke=OUT, sw=3))
    return s


def demon_head(p, cx=98, cy=66):
    s = []
    # horns
    s.append(poly([(cx - 18, cy - 16), (cx - 34, cy - 44), (cx - 10, cy - 24)], fill=p["horn"], stroke=OUT, sw=2.5))
    s.append(poly([(cx + 14, cy - 18), (cx + 30, cy - 46), (cx + 22, cy - 14)], fill=p["horn"], stroke=OUT, sw=2.5))
    # head
    s.append(ellipse((cx, cy), 27, 25, grad=grad(p["skin"], p["skin_dark"], (cx, cy - 25), (cx, cy + 25))))
    s.append(ellipse((cx, cy), 27, 25, stroke=OUT, sw=3))
    # ears
    s.append(poly([(cx - 26, cy - 2), (cx - 40, cy - 10), (cx - 26, cy + 8)], fill=p["skin_dark"]))
    # mouth and fangs
    s.append(line([(cx + 2, cy + 13), (cx + 18, cy + 11)], 3, fill=OUT))
    s.append(poly([(cx + 6, cy + 12), (cx + 9, cy + 19), (cx + 12, cy + 12)], fill="#ffffff"))
    return s


def demon_eyes(cx, cy, colour, kind):
    s = []
    for ex in (cx + 2, cx + 16):
        if kind == "hurt":
            s.append(line([(ex - 5, cy - 9), (ex + 5, cy - 1)], 3, fill=OUT))
            s.append(line([(ex + 5, cy - 9), (ex - 5, cy - 1)], 3, fill=OUT))
        elif kind == "closed":
            s.append(line([(ex - 6, cy - 4), (ex + 6, cy - 4)], 3.5, fill=OUT))
        else:
            s.append(ellipse((ex, cy - 5), 6, 7, fill="#ffffff", stroke=OUT, sw=2))
            s.append(circle((ex + 1.5, cy - 4), 3.5, fill=colour))
            s.append(circle((ex + 2.5, cy - 5.5), 1.2, fill="#ffffff"))
            if kind == "rage":
                s.append(line([(ex - 7, cy - 15), (ex + 6, cy - 11)], 3, fill=OUT))
    return s


def demons():
    for i, p in enumerate(DEMONS):
        name = "demon%d" % i
        body = demon_torso(p) + demon_head(p)
        if i == 1:  # the frost demon's mane
            body.insert(0, poly([(70, 44), (60, 96), (80, 86), (74, 110), (96, 90), (120, 44)], fill="#dff6ff"))
        save("demons", name + "_body", DEMON_BOX, DEMON_BOX, body, pivot=(0.5, 1.0))
        save("demons", name + "_eye_normal", DEMON_BOX, DEMON_BOX, demon_eyes(98, 66, p["eye"], "normal"), pivot=(0.5, 1.0))
        save("demons", name + "_eye_hurt", DEMON_BOX, DEMON_BOX, demon_eyes(98, 66, p["hurt"], "hurt"), pivot=(0.5, 1.0))
        save("demons", name + "_eye_rage", DEMON_BOX, DEMON_BOX, demon_eyes(98, 66, p["rage"], "rage"), pivot=(0.5, 1.0))
        lid = [ellipse((ex, 61), 7.5, 8.5, fill=p["skin"]) for ex in (100, 114)]
        lid += demon_eyes(98, 66, p["eye"], "closed")
        save("demons", name + "_eyelid", DEMON_BOX, DEMON_BOX, lid, pivot=(0.5, 1.0))
        # The final boss of the cycle wears this body, darkened and facing the demon.
        q = dict(p)
        q.update(skin=shade(p["skin"], 0.55), skin_dark=shade(p["skin_dark"], 0.5), belly=shade(p["belly"], 0.55),
                 cape="#08040c", cape_in="#2a0a1a")
        boss_body = demon_torso(q)
        boss_head = demon_head(q) + demon_eyes(98, 66, "#ff2020", "rage")
        save("demons", "efb%d_body" % i, DEMON_BOX, DEMON_BOX, flip_shapes(boss_body, DEMON_BOX), pivot=(0.5, 1.0))
        save("demons", "efb%d_head" % i, DEMON_BOX, DEMON_BOX, flip_shapes(boss_head, DEMON_BOX), pivot=(0.5, 1.0))


def shade(hex_colour, f):
    c = hex_colour.lstrip("#")
    rgb = [int(c[k:k + 2], 16) for k in (0, 2, 4)]
    rgb = [max(0, min(255, int(v * f))) for v in rgb]
    return "#%02x%02x%02x" % tuple(rgb)


def mix(a, b, t):
    a = a.lstrip("#")
    b = b.lstrip("#")
    ca = [int(a[k:k + 2], 16) for k in (0, 2, 4)]
    cb = [int(b[k:k + 2], 16) for k in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(int(ca[k] + (cb[k] - ca[k]) * t) for k in range(3))


# ---- enemies ----------------------------------------------------------------------------
# Species box 128 × 128 (bosses 192 × 192) at ppu 100, pivot at the feet,
# facing left (towards the demon). One creature family per theme.

THEMES = [
    # 0 ember woods: horned fire blobs
    dict(family="blob", colours=["#e0603a", "#d83a5a", "#f0a030", "#b02a2a"], mut="#ffe060", boss="#ff4020"),
    # 1 bone dunes: sand beasts on four legs
    dict(family="beast", colours=["#c89a5a", "#a87048", "#d8c080", "#8a5a3a"], mut="#60f0a0", boss="#f0d090"),
    # 2 frost wastes: ice golems
    dict(family="golem", colours=["#8ad0f0", "#6aa0e0", "#b0f0ff", "#5a80c0"], mut="#ff80e0", boss="#e0ffff"),
    # 3 rot marsh: mushroom walkers
    dict(family="shroom", colours=["#70c050", "#a0d040", "#50a080", "#c0a040"], mut="#ff5050", boss="#b0ff60"),
    # 4 void keep: hooded wraiths
    dict(family="wraith", colours=["#8a60d0", "#6040a0", "#b080f0", "#4a3a8a"], mut="#40ffe0", boss="#d0a0ff"),
]


def eye(cx, cy, r, colour="#ffffff", pupil=OUT):
    return [circle((cx, cy), r, fill=colour, stroke=OUT, sw=2), circle((cx - r * 0.35, cy), r * 0.45, fill=pupil)]


def creature(family, col, box, variant, mutation=False, boss=False, aura=None):
    """A creature standing on the bottom edge of a box×box design, facing left."""
    k = box / 128.0
    dark = shade(col, 0.55)
    light = mix(col, "#ffffff", 0.35)
    s = []
    if aura:
        s.append(ellipse((64 * k, 78 * k), 58 * k, 50 * k, fill=aura + "40"))
        s.append(ellipse((64 * k, 78 * k), 48 * k, 42 * k, fill=aura + "50"))

    def P(x, y):
        return (x * k, y * k)

    if family == "blob":
        body = [P(24, 124), P(18, 96), P(30, 66), P(64, 52), P(98, 66), P(110, 96), P(104, 124)]
        s.append(poly(body, grad=grad(light, dark, P(64, 52), P(64, 124))))
        s.append(poly(body, stroke=OUT, sw=3 * k))
        hl = 10 + 6 * variant
        s.append(poly([P(40, 62), P(34 - variant * 2, 62 - hl - 8), P(52, 56)], fill="#f4e8d0", stroke=OUT, sw=2 * k))
        s.append(poly([P(76, 56), P(92 + variant * 2, 62 - hl - 6), P(88, 64)], fill="#f4e8d0", stroke=OUT, sw=2 * k))
        s += eye(48 * k, 84 * k, 8 * k)
        if variant >= 2:
            s += eye(68 * k, 82 * k, 6 * k)
        s.append(line([P(36, 104), P(50, 108), P(60, 104)], 3 * k, fill=OUT))
        for i in range(variant + 1):
            s.append(poly([P(30 + 10 * i, 106), P(34 + 10 * i, 114), P(38 + 10 * i, 106)], fill="#ffffff"))
    elif family == "beast":
        s.append(rect(*P(30, 96), 10 * k, 28 * k, 3 * k, fill=dark))
        s.append(rect(*P(84, 96), 10 * k, 28 * k, 3 * k, fill=dark))
        torso = [P(22, 78), P(40, 58), P(96, 60), P(114, 82), P(104, 104), P(30, 104)]
        s.append(poly(torso, grad=grad(light, dark, P(64, 58), P(64, 104))))
        s.append(poly(torso, stroke=OUT, sw=3 * k))
        s.append(rect(*P(44, 96), 10 * k, 28 * k, 3 * k, fill=col, stroke=OUT, sw=2 * k))
        s.append(rect(*P(96, 96), 10 * k, 28 * k, 3 * k, fill=col, stroke=OUT, sw=2 * k))
        head = [P(6, 70), P(14, 48), P(38, 44), P(46, 66), P(32, 82), P(10, 84)]
        s.append(poly(head, fill=col, stroke=OUT, sw=3 * k))
        for i in range(2 + variant):
            x = 54 + i * 12
            s.append(poly([P(x, 62), P(x + 5, 46 - variant * 2), P(x + 10, 62)], fill="#f0e6c8", stroke=OUT, sw=1.5 * k))
        s.append(line([P(110, 80), P(124, 66), P(122, 50)], 5 * k, fill=dark))
        s += eye(20 * k, 60 * k, 6 * k, "#fff0a0")
        s.append(poly([P(8, 76), P(12, 84), P(16, 76)], fill="#ffffff"))
    elif family == "golem":
        legs = [rect(*P(38, 100), 18 * k, 24 * k, 4 * k, fill=dark, stroke=OUT, sw=2 * k),
                rect(*P(72, 100), 18 * k, 24 * k, 4 * k, fill=dark, stroke=OUT, sw=2 * k)]
        s += legs
        torso = [P(30, 104), P(24, 60), P(44, 36), P(86, 36), P(104, 60), P(98, 104)]
        s.append(poly(torso, grad=grad(light, col, P(64, 36), P(64, 104))))
        s.append(poly(torso, stroke=OUT, sw=3 * k))
        for i in range(variant + 2):
            x = 36 + i * 16
            s.append(poly([P(x, 40), P(x + 6, 20 - 3 * variant), P(x + 12, 40)], fill="#e8fcff", stroke=OUT, sw=1.5 * k))
        s.append(line([P(30, 64), P(14, 86), P(16, 100)], 12 * k, fill=col))
        s.append(line([P(98, 64), P(112, 88)], 12 * k, fill=dark))
        s.append(rect(*P(34, 58), 40 * k, 12 * k, 4 * k, fill="#0a1a30"))
        s.append(circle(P(44, 64), 4 * k, fill="#80ffff"))
        s.append(circle(P(62, 64), 4 * k, fill="#80ffff"))
        s.append(line([P(50, 82), P(70, 86), P(86, 80)], 2 * k, fill=light))
    elif family == "shroom":
        s.append(rect(*P(44, 96), 12 * k, 28 * k, 4 * k, fill=dark))
        s.append(rect(*P(70, 96), 12 * k, 28 * k, 4 * k, fill=dark))
        stem = [P(44, 104), P(40, 66), P(88, 66), P(84, 104)]
        s.append(poly(stem, fill="#f0e8d0", stroke=OUT, sw=2.5 * k))
        cap = arc_points(64 * k, 66 * k, (48 + 4 * variant) * k, (40 + 3 * variant) * k, 180, 360, 20)
        s.append(poly(cap, grad=grad(light, col, P(64, 24), P(64, 66))))
        s.append(poly(cap, stroke=OUT, sw=3 * k))
        rnd = random.Random(17 + variant)
        for i in range(3 + variant):
            a = math.radians(200 + 140 * (i + 0.5) / (3 + variant))
            rr = 30 * k
            s.append(circle((64 * k + rr * math.cos(a), 66 * k + rr * 0.8 * math.sin(a)), (4 + rnd.random() * 3) * k, fill="#fff8e0"))
        s += eye(52 * k, 82 * k, 5 * k)
        s += eye(70 * k, 82 * k, 5 * k)
        s.append(line([P(54, 94), P(66, 96)], 2.5 * k, fill=OUT))
    else:  # wraith
        robe = [P(36, 124), P(30, 70), P(46, 34), P(64, 24), P(86, 36), P(98, 70), P(96, 124), P(84, 112), P(72, 124), P(60, 112), P(48, 124)]
        s.append(poly(robe, grad=grad(light, dark, P(64, 24), P(64, 124))))
        s.append(poly(robe, stroke=OUT, sw=3 * k))
        s.append(ellipse(P(54, 60), 18 * k, 20 * k, fill="#0a0614"))
        s.append(circle(P(48, 58), 4 * k, fill="#80ffe8"))
        s.append(circle(P(60, 58), 4 * k, fill="#80ffe8"))
        s.append(line([P(34, 80), P(14, 92)], 8 * k, fill=dark))
        if variant >= 1:
            s.append(line([P(16, 60), P(10, 118)], 4 * k, fill="#c0b0d0"))
            s.append(poly([P(4, 60), P(28, 52), P(18, 70)], fill="#e0e0f0", stroke=OUT, sw=1.5 * k))
        for i in range(variant):
            s.append(circle(P(80 + 8 * i, 44 - 6 * i), 3 * k, fill="#b0ffff"))
    if mutation:
        s.append(circle(P(96, 30), 8 * k, fill="#ffffff", stroke=OUT, sw=1.5 * k))
        s.append(poly(star(96 * k, 30 * k, 7 * k, 3 * k, 4), fill=aura or "#ffffff"))
    if boss:
        crown = [P(40, 26), P(46, 6), P(56, 20), P(64, 0), P(72, 20), P(82, 6), P(88, 26)]
        s.append(poly(crown, fill="#ffd040", stroke=OUT, sw=2.5 * k))
        s.append(circle(P(64, 16), 4 * k, fill="#ff2040"))
    return s


def enemies():
    for t, th in enumerate(THEMES):
        for v in range(4):
            save("enemies", "enemy_e%d_%d" % (t, v), 128, 128, creature(th["family"], th["colours"][v], 128, v), pivot=(0.5, 1.0))
        for m in range(2):
            col = mix(th["colours"][m + 1], th["mut"], 0.45)
            save("enemies", "enemy_m%d_%d" % (t, m), 128, 128,
                 creature(th["family"], col, 128, m + 2, mutation=True, aura=th["mut"]), pivot=(0.5, 1.0))
        save("enemies", "enemy_b%d_0" % t, 192, 192,
             creature(th["family"], th["boss"], 192, 2, boss=True), pivot=(0.5, 1.0))
        save("enemies", "enemy_b%d_1" % t, 192, 192,
             creature(th["family"], shade(th["boss"], 0.7), 192, 3, boss=True, aura="#ff3030"), pivot=(0.5, 1.0))
    save("enemies", "enemy_shadow", 100, 28, [ellipse((50, 14), 46, 11, fill="#00000070")])
    save("enemies", "enemy_hp_frame", 80, 12, [rect(0, 0, 80, 12, 4, fill="#1a0a10", stroke="#000000", sw=2)])
    save("enemies", "enemy_hp_fill", 76, 8, [rect(0, 0, 76, 8, 3, grad=grad("#ff6060", "#c01828", (0, 0), (0, 8)))], pivot=(0.0, 0.5))


# ---- landscapes ---------------------------------------------------------------------------
# A segment is 36 world units wide: 1800 px at ppu 50. Pivot bottom-left.
# Heights: foreground 125 px (2.5 units), middle ground 200 px, background 240 px.
# Each layer's outline y(u) is a sum of sines whose periods divide the two
# segments' 3600 px, so segment 0's right edge meets segment 1's left edge and
# segment 1's right edge meets segment 0's left edge.

SEG_W = 1800
LAYER_H = {"foreground": 125, "middleground": 200, "background": 240}
MOON_Y = 128  # design px from the top of the far layer (its top is the view's top edge)

LANDS = [
    # sky (camera colour), far, mid, near ground, accent
    dict(name="ember woods", sky="#2a0c14", far="#4a1420", mid="#3a0e18", near="#1e0a0c", ground_top="#5a1a14",
         accent="#ff6a20", feature="deadtree"),
    dict(name="bone dunes", sky="#3a2414", far="#6a4424", mid="#8a5a2c", near="#5a3818", ground_top="#c08a48",
         accent="#f0e0c0", feature="bone"),
    dict(name="frost wastes", sky="#0e1c34", far="#3a5a88", mid="#6a8ab8", near="#b8d0e8", ground_top="#f0f8ff",
         accent="#a0f0ff", feature="icicle"),
    dict(name="rot marsh", sky="#0c2014", far="#1a3a24", mid="#24502c", near="#1a3018", ground_top="#3a6a28",
         accent="#b0ff60", feature="mushroom"),
    dict(name="void keep", sky="#180c2c", far="#2e1a4a", mid="#40225e", near="#1c1030", ground_top="#5a3a8a",
         accent="#c080ff", feature="crystal"),
]


def wave(u, terms):
    return sum(a * math.sin(2 * math.pi * (u * n / 3600.0) + ph) for a, n, ph in terms)


def outline(seg, h, base, terms, step=30):
    """Top outline across one segment, then closed along the bottom."""
    pts = []
    for x in range(0, SEG_W + 1, step):
        u = seg * SEG_W + x
        pts.append((x, h - (base + wave(u, terms))))
    return pts + [(SEG_W, h), (0, h)]


def features(kind, seg, h, ground_y, colour, accent, rnd_seed, count):
    rnd = random.Random(rnd_seed * 31 + seg)
    s = []
    for i in range(count):
        x = (i + 0.2 + rnd.random() * 0.6) * SEG_W / count
        y = ground_y(x)
        if kind == "deadtree":
            hgt = 40 + rnd.random() * 40
            s.append(line([(x, y), (x + 4, y - hgt)], 6, fill=colour))
            s.append(line([(x + 3, y - hgt * 0.6), (x + 22, y - hgt * 0.9)], 3.5, fill=colour))
            s.append(line([(x + 2, y - hgt * 0.45), (x - 16, y - hgt * 0.75)], 3, fill=colour))
            if rnd.random() < 0.5:
                s.append(circle((x + 10, y - 3), 3, fill=accent + "c0"))
        elif kind == "bone":
            s.append(line([(x - 14, y - 4), (x + 14, y - 8)], 5, fill=colour))
            s.append(circle((x - 15, y - 4), 4, fill=colour))
            s.append(circle((x + 15, y - 8), 4, fill=colour))
            if rnd.random() < 0.4:
                s.append(ellipse((x + 30, y - 8), 10, 8, fill=colour))
                s.append(circle((x + 27, y - 9), 2, fill="#000000"))
        elif kind == "icicle":
            hgt = 20 + rnd.random() * 36
            s.append(poly([(x - 9, y + 2), (x, y - hgt), (x + 9, y + 2)], fill=colour, stroke="#ffffff80", sw=1.5))
            s.append(poly([(x + 8, y + 2), (x + 15, y - hgt * 0.6), (x + 22, y + 2)], fill=colour))
        elif kind == "mushroom":
            hgt = 14 + rnd.random() * 20
            s.append(rect(x - 3, y - hgt, 6, hgt + 2, 2, fill="#e0d8b0"))
            s.append(poly(arc_points(x, y - hgt, 14, 11, 180, 360, 10), fill=accent if rnd.random() < 0.4 else colour))
        else:  # crystal
            hgt = 24 + rnd.random() * 40
            s.append(poly([(x - 8, y + 2), (x - 5, y - hgt * 0.7), (x, y - hgt), (x + 5, y - hgt * 0.7), (x + 8, y + 2)],
                          fill=accent + "d0", stroke="#ffffff60", sw=1.5))
    return s


def landscapes():
    for t, L in enumerate(LANDS):
        for seg in range(2):
            # background: far silhouettes, a moon or sun on segment 0
            h = LAYER_H["background"]
            bg = []
            if seg == 0:
                # Low in the sky: higher up it slid behind the health and wave bars.
                bg.append(circle((1300, MOON_Y), 34, fill=mix(L["accent"], "#ffffff", 0.5) + "90"))
                bg.append(circle((1300, MOON_Y), 26, fill=mix(L["accent"], "#ffffff", 0.7)))
            terms = [(28, 2, 0.3 + t), (16, 5, 1.1 * t), (8, 11, 0.7)]
            if L["feature"] == "crystal":
                terms.append((14, 23, 0.2))
            bg.append(poly(outline(seg, h, 120, terms), grad=grad(L["far"], L["sky"], (0, 40), (0, h))))
            save("landscapes", "land%d_background%d" % (t, seg), SEG_W, h, bg, ppu=50, pivot=(0.0, 1.0))

            # middle ground: hills and, per theme, a few big shapes on the ridge
            h = LAYER_H["middleground"]
            terms = [(22, 3, 0.5 * t + 0.2), (12, 7, 0.9), (6, 17, 2.0)]
            ridge = lambda x, seg=seg, terms=terms, h=h: h - (110 + wave(seg * SEG_W + x, terms))
            mg = [poly(outline(seg, h, 110, terms), grad=grad(L["mid"], shade(L["mid"], 0.6), (0, 60), (0, h)))]
            if L["feature"] == "crystal":
                rnd = random.Random(5 + seg)
                for i in range(3):
                    x = 250 + i * 600 + rnd.random() * 100
                    y = ridge(x)
                    mg.append(rect(x - 30, y - 90, 60, 92, fill=shade(L["mid"], 0.7)))
                    mg.append(poly([(x - 38, y - 88), (x, y - 130), (x + 38, y - 88)], fill=shade(L["mid"], 0.6)))
                    mg.append(rect(x - 6, y - 70, 12, 18, 4, fill=L["accent"] + "c0"))
            mg += features(L["feature"], seg, h, ridge, shade(L["mid"], 0.75), L["accent"], t + 10, 9)
            save("landscapes", "land%d_middleground%d" % (t, seg), SEG_W, h, mg, ppu=50, pivot=(0.0, 1.0))

            # foreground: the ground the battle stands on, its rim and near props
            h = LAYER_H["foreground"]
            terms = [(5, 4, 0.4 * t), (3, 13, 1.3)]
            rim = lambda x, seg=seg, terms=terms, h=h: h - (100 + wave(seg * SEG_W + x, terms))
            fg = [poly(outline(seg, h, 100, terms), grad=grad(L["ground_top"], L["near"], (0, 20), (0, 70)))]
            fg.append(rect(0, 60, SEG_W, h - 60, fill=L["near"]))
            rnd = random.Random(100 + t * 7 + seg)
            for i in range(26):
                x = (i + rnd.random()) * SEG_W / 26
                y = 70 + rnd.random() * 45
                fg.append(ellipse((x, y), 6 + rnd.random() * 10, 2 + rnd.random() * 3, fill=shade(L["near"], 1.35)))
            if L["feature"] == "deadtree":
                for i in range(7):
                    x = (i + 0.5) * SEG_W / 7
                    fg.append(line([(x - 40, 88 + i % 3 * 6), (x + 10, 92), (x + 50, 86)], 3, fill=L["accent"] + "90"))
            fg += features(L["feature"], seg, h, rim, shade(L["ground_top"], 0.8), L["accent"], t + 20, 6)
            save("landscapes", "land%d_foreground%d" % (t, seg), SEG_W, h, fg, ppu=50, pivot=(0.0, 1.0))


# ---- effects, drops, interface pictures -------------------------------------------------------

def effects():
    # Hit effects named by the weapons' effectName (ef0..ef3) and the critical "ca0".
    save("effects", "fx_ef0", 128, 128, [
        poly(arc_points(64, 64, 50, 50, 200, 330, 14) + arc_points(70, 70, 36, 36, 330, 200, 14), fill="#ffffffe0"),
        poly(star(64, 64, 18, 6, 4), fill="#fff6c0")])
    save("effects", "fx_ef1", 128, 128, [
        poly(arc_points(60, 60, 50, 50, 190, 320, 14) + arc_points(66, 66, 38, 38, 320, 190, 14), fill="#ffb040e0"),
        poly(arc_points(70, 72, 46, 46, 170, 300, 14) + arc_points(74, 78, 34, 34, 300, 170, 14), fill="#ffe080d0"),
        poly(star(64, 64, 20, 7, 5), fill="#fff0b0")])
    save("effects", "fx_ef2", 128, 128, [
        poly(star(64, 64, 56, 14, 6), fill="#60c0ffd0"),
        poly(star(64, 64, 30, 10, 6, phase=-60), fill="#e0f8ff"),
        line([(20, 40), (44, 60), (36, 70), (64, 90)], 4, fill="#b0f0ff")])
    save("effects", "fx_ef3", 128, 128, [
        circle((64, 64), 50, fill="#a040ff50"),
        poly(star(64, 64, 54, 18, 8), fill="#c060ffd0"),
        poly(star(64, 64, 26, 10, 8, phase=-67.5), fill="#ffd0ff")])
    save("effects", "fx_ca0", 160, 160, [
        circle((80, 80), 64, fill="#ff404040"),
        poly(star(80, 80, 74, 20, 10), fill="#ffe040e0"),
        poly(star(80, 80, 40, 14, 10, phase=-72), fill="#fff8d0"),
        circle((80, 80), 12, fill="#ffffff")])
    # Death effects: a smoke puff for species, a blast for bosses.
    puff = []
    for i, (dx, dy, r) in enumerate([(0, 0, 30), (-24, 10, 20), (24, 8, 22), (-10, -20, 18), (14, -18, 16)]):
        puff.append(circle((64 + dx, 64 + dy), r, fill=["#d0c8d8c0", "#a098b0c0", "#b8b0c8c0", "#e8e0f0c0", "#9088a0c0"][i]))
    save("effects", "fx_de0", 128, 128, puff)
    save("effects", "fx_de1", 192, 192, [
        circle((96, 96), 80, fill="#ff602050"),
        poly(star(96, 96, 88, 36, 12), fill="#ff8030d0"),
        poly(star(96, 96, 50, 24, 12, phase=-75), fill="#ffe070"),
        circle((96, 96), 20, fill="#ffffff")])
    # The merge effect of the board: a ring of sparkles.
    mg = [circle((64, 64), 44, stroke="#ffe880d0", sw=6)]
    for i in range(8):
        a = math.radians(i * 45)
        mg.append(poly(star(64 + 46 * math.cos(a), 64 + 46 * math.sin(a), 10, 3, 4), fill="#fff8c0"))
    save("effects", "fx_mg0", 128, 128, mg)
    # The revival glow behind the demon.
    rv = [circle((96, 96), 86, fill="#ffe08030"), circle((96, 96), 70, stroke="#fff0a0c0", sw=6)]
    for i in range(12):
        a = math.radians(i * 30)
        rv.append(line([(96 + 74 * math.cos(a), 96 + 74 * math.sin(a)), (96 + 90 * math.cos(a), 96 + 90 * math.sin(a))], 5, fill="#fff6c0"))
    save("effects", "fx_revive", 192, 192, rv)
    # Drops.
    save("effects", "drop_gold", 44, 44, [
        circle((22, 22), 19, grad=grad("#fff08a", "#d08a10", (10, 6), (32, 40)), stroke="#6a3a08", sw=3),
        circle((22, 22), 12, stroke="#ffe070", sw=2.5),
        rect(19, 14, 6, 16, 2, fill="#b06a10")])
    save("effects", "drop_gem", 44, 44, [
        poly([(22, 3), (39, 16), (22, 41), (5, 16)], grad=grad("#a0fff0", "#1890c0", (12, 6), (30, 40)), stroke="#0a3050", sw=3),
        poly([(22, 3), (28, 16), (22, 41), (16, 16)], fill="#ffffff50"),
        line([(5, 16), (39, 16)], 2, fill="#e0ffff")])


def hud():
    save("hud", "hud_gold", 64, 64, [
        circle((32, 32), 27, grad=grad("#fff08a", "#d08a10", (14, 8), (48, 56)), stroke="#6a3a08", sw=4),
        circle((32, 32), 17, stroke="#ffe070", sw=3),
        rect(28, 20, 8, 24, 3, fill="#b06a10")])
    save("hud", "hud_gem", 64, 64, [
        poly([(32, 5), (56, 23), (32, 59), (8, 23)], grad=grad("#a0fff0", "#1890c0", (16, 8), (44, 56)), stroke="#0a3050", sw=4),
        poly([(32, 5), (40, 23), (32, 59), (24, 23)], fill="#ffffff50"),
        line([(8, 23), (56, 23)], 3, fill="#e0ffff")])
    save("hud", "hud_heart", 48, 48, [
        poly([(24, 42), (6, 24), (6, 14), (14, 6), (24, 12), (34, 6), (42, 14), (42, 24)], fill="#ff4060", stroke="#400010", sw=3)])
    # The potion's healing per drink: a flask with a green plus, so it never reads as health.
    save("hud", "hud_potion", 48, 48, [
        rect(17, 4, 12, 8, 2, fill="#c89060", stroke="#3a1a08", sw=2),
        poly([(18, 12), (28, 12), (28, 18), (38, 30), (38, 40), (34, 44), (12, 44), (8, 40), (8, 30), (18, 18)],
             grad=grad("#ff6070", "#b01830", (0, 18), (0, 44)), stroke="#400010", sw=3),
        rect(12, 24, 6, 10, 3, fill="#ffffff70"),
        circle((37, 13), 10, fill="#30c050", stroke="#0a3010", sw=2.5),
        rect(35, 6.5, 4, 13, 1.5, fill="#ffffff"), rect(30.5, 11, 13, 4, 1.5, fill="#ffffff")])
    # Behind the counters and bars: the landscape dims towards the top, so what
    # scrolls behind them never crosses their edges.
    save("hud", "hud_shade", 72, 100, [
        rect(0, 0, 72, 100, grad=grad("#0a0410e0", "#0a041000", (0, 0), (0, 100)))])
    save("hud", "hud_sword", 48, 48, [
        line([(10, 38), (36, 12)], 6, fill="#e0e8f0"), line([(8, 30), (18, 40)], 5, fill="#a07030"),
        line([(6, 42), (12, 36)], 5, fill="#6a3a18")])
    save("hud", "wave_bar", 260, 26, [
        rect(2, 6, 256, 14, 7, fill="#1a0c18", stroke="#000000", sw=3)] +
        [circle((24 + 23 * i, 13), 4 if i < 9 else 6, fill="#7a6a80" if i < 9 else "#ff4040") for i in range(10)], pivot=(0.0, 0.5))
    save("hud", "wave_marker", 28, 34, [
        poly([(14, 32), (2, 12), (14, 2), (26, 12)], fill="#ffd040", stroke="#402000", sw=3)])
    # The boss warning: a red band with a warning triangle at each end; the
    # words between them are a text of the scene (both text sets).
    tri = lambda cx: [poly([(cx, 26), (cx + 26, 82), (cx - 26, 82)], fill="#ffd040", stroke="#401000", sw=3),
                      rect(cx - 2.5, 44, 5, 22, fill="#401000"), circle((cx, 74), 3.5, fill="#401000")]
    save("hud", "warning_sign", 420, 110, [
        rect(4, 14, 412, 82, 16, grad=grad("#e0202a", "#8a0a14", (0, 14), (0, 96)), stroke="#ffd040", sw=6)] +
        tri(52) + tri(368))
    # The stage-clear banner: a ribbon with folded tails; its words are a scene text.
    save("hud", "banner_ribbon", 560, 140, [
        poly([(0, 40), (70, 40), (70, 118), (0, 118), (26, 79)], fill="#6a1030", stroke="#2a0010", sw=3),
        poly([(560, 40), (490, 40), (490, 118), (560, 118), (534, 79)], fill="#6a1030", stroke="#2a0010", sw=3),
        poly([(70, 118), (92, 130), (92, 108)], fill="#3a0618"),
        poly([(490, 118), (468, 130), (468, 108)], fill="#3a0618"),
        rect(48, 12, 464, 96, 18, grad=grad("#c02848", "#70102c", (0, 12), (0, 108)), stroke="#ffd870", sw=5),
        rect(60, 22, 440, 10, 5, fill="#ffffff30")])
    # The stage map: five lands along a winding road; the marker places are in the scene.
    mp = [rect(0, 0, 560, 360, 24, grad=grad("#e8d8b0", "#b89868", (0, 0), (0, 360)), stroke="#3a2410", sw=8)]
    places = [(80, 280), (190, 190), (300, 260), (400, 160), (480, 80)]
    cols = [L["accent"] for L in LANDS]
    road = [(p[0], p[1]) for p in places]
    mp.append(line(road, 16, fill="#8a6a40"))
    mp.append(line(road, 8, fill="#d8c090"))
    for (x, y), c in zip(places, cols):
        mp.append(circle((x, y), 34, fill=c + "60", stroke="#3a2410", sw=4))
        mp.append(circle((x, y), 14, fill=c))
    save("hud", "stage_map", 560, 360, mp)
    save("hud", "map_icon", 44, 56, [
        poly([(22, 54), (4, 22), (22, 2), (40, 22)], fill="#ff3030", stroke="#400000", sw=4),
        circle((22, 22), 8, fill="#ffffff")])


# ---- skill effects ------------------------------------------------------------------------------

def skill_effects():
    """The eleven skills' projectiles, bursts and the effects shown on the demon.

    Projectiles point along +x (the executor turns them to their flight); the
    lightning bolt hangs from its foot (the struck enemy's centre), the ground
    fire from the middle of its bottom edge, so that scaling its height makes
    it rise from the ground.
    """
    # 0 shadow missile: a violet orb trailing smoke, and its burst.
    tail = [(4, 24), (40, 12), (70, 14), (70, 34), (40, 36)]
    save("skills", "sk_shadow_missile", 100, 48, [
        poly(tail, grad=grad("#30104800", "#7030b0c0", (4, 24), (70, 24))),
        circle((72, 24), 20, fill="#b070ff50"),
        circle((72, 24), 14, grad=grad("#e0c0ff", "#501080", (64, 16), (82, 34)), stroke="#1a0628", sw=3),
        circle((68, 20), 4, fill="#ffffffd0")], pivot=(0.72, 0.5))
    save("skills", "sk_shadow_blast", 140, 140, [
        circle((70, 70), 58, fill="#6020a050"),
        poly(star(70, 70, 64, 22, 9), fill="#9040e0d0"),
        poly(star(70, 70, 34, 12, 9, phase=-70), fill="#e0c0ff"),
        circle((70, 70), 10, fill="#ffffff")])
    # 1 lightning: a bolt from the sky down to its foot, and the spark where it lands.
    rnd = random.Random(41)
    pts, y, x = [], 480, 48
    while y > 0:
        pts.append((x, y))
        y -= 40 + rnd.random() * 30
        x = 48 + (rnd.random() - 0.5) * 56
    pts.append((48 + (rnd.random() - 0.5) * 20, 0))
    branch = [pts[5], (pts[5][0] + 30, pts[5][1] - 40), (pts[5][0] + 26, pts[5][1] - 90)]
    save("skills", "sk_lightning_bolt", 96, 480, [
        line(pts, 22, fill="#60b0ff40"),
        line(pts, 9, fill="#f4fcff", stroke="#58b8ff", sw=4),
        line(branch, 5, fill="#e8f8ff", stroke="#58b8ff", sw=3)], pivot=(0.5, 1.0))
    save("skills", "sk_lightning_spark", 150, 150, [
        circle((75, 75), 60, fill="#60c0ff40"),
        poly(star(75, 75, 70, 14, 8), fill="#a8e0ffe0"),
        poly(star(75, 75, 36, 10, 8, phase=-67.5), fill="#ffffff"),
        circle((75, 75), 60, stroke="#e0f8ffa0", sw=4)])
    # 2 meteor: a rock in flames, and its blast.
    save("skills", "sk_meteor", 130, 64, [
        poly([(0, 32), (50, 10), (96, 14), (96, 50), (50, 54)], grad=grad("#ff300000", "#ff9020d0", (0, 32), (96, 32))),
        poly([(36, 32), (70, 16), (100, 22), (100, 42), (70, 48)], grad=grad("#ffd04000", "#ffe070e0", (36, 32), (100, 32))),
        circle((98, 32), 22, grad=grad("#9a6040", "#3a2018", (86, 18), (110, 48)), stroke="#1a0c08", sw=3),
        circle((92, 26), 5, fill="#5a3828"), circle((104, 38), 4, fill="#5a3828"),
        circle((106, 24), 3, fill="#ffb060")], pivot=(0.754, 0.5))
    save("skills", "sk_meteor_blast", 170, 170, [
        circle((85, 85), 72, fill="#ff602048"),
        poly(star(85, 85, 80, 30, 11), fill="#ff7a20d8"),
        poly(star(85, 85, 48, 20, 11, phase=-74), fill="#ffd050"),
        circle((85, 85), 16, fill="#fff8d0")])
    # 3 flame: embers on the ground, the fire band that rises from them, and the burst.
    rnd = random.Random(43)
    embers = [rect(0, 14, 800, 26, 12, grad=grad("#ff400090", "#40100000", (0, 14), (0, 40)))]
    for i in range(40):
        embers.append(circle((10 + i * 19.5 + rnd.random() * 8, 18 + rnd.random() * 16), 2 + rnd.random() * 3,
                             fill="#ffd060c0"))
    save("skills", "sk_fire_embers", 800, 40, embers)
    band = []
    for i in range(34):
        x = i * 24 + rnd.random() * 6
        h = 14 + rnd.random() * 10
        band.append(poly([(x - 14, 24), (x + 2, 24 - h), (x + 6, 24 - h * 0.55), (x + 16, 24)],
                         grad=grad("#ffe070f0", "#ff3010d0", (0, 24), (0, 24 - h))))
    band.append(rect(0, 19, 800, 5, fill="#fff0a0"))
    save("skills", "sk_ground_fire", 800, 24, band, pivot=(0.5, 1.0))
    flames = [circle((100, 130), 70, fill="#ff401840")]
    for i, (dx, h, c) in enumerate([(-46, 120, "#ff5a20"), (46, 110, "#ff5a20"), (-20, 170, "#ff8a28"),
                                    (22, 160, "#ff8a28"), (0, 190, "#ffd050")]):
        flames.append(poly([(100 + dx - 26, 196), (100 + dx - 4, 196 - h), (100 + dx + 6, 196 - h * 0.6),
                            (100 + dx + 26, 196)], fill=c + "e0"))
    flames.append(ellipse((100, 186), 60, 12, fill="#fff0b0"))
    save("skills", "sk_flame_burst", 200, 200, flames)
    # 4 big lightning: the charging orb, and the discharge over the whole strip.
    orb = [circle((60, 60), 56, fill="#4090ff30"), circle((60, 60), 40, fill="#80c0ff60"),
           circle((60, 60), 26, grad=grad("#ffffff", "#60b0ff", (52, 50), (76, 82)), stroke="#e8f8ff", sw=3)]
    for i in range(6):
        a = math.radians(i * 60 + 15)
        orb.append(line([(60 + 28 * math.cos(a), 60 + 28 * math.sin(a)),
                         (60 + 44 * math.cos(a + 0.3), 60 + 44 * math.sin(a + 0.3)),
                         (60 + 54 * math.cos(a - 0.1), 60 + 54 * math.sin(a - 0.1))], 3, fill="#e8f8ff"))
    save("skills", "sk_charge_orb", 120, 120, orb)
    rnd = random.Random(47)
    dis = [ellipse((360, 180), 350, 170, fill="#60b0ff38"), ellipse((360, 180), 200, 110, fill="#c0e8ff50")]
    for i in range(9):
        a = math.radians(i * 40 + rnd.random() * 20)
        pts = [(360, 180)]
        r = 0
        while r < 330:
            r += 50 + rnd.random() * 40
            a += (rnd.random() - 0.5) * 0.5
            pts.append((360 + r * math.cos(a), 180 + r * math.sin(a) * 0.5))
        dis.append(line(pts, 8, fill="#f4fcff", stroke="#58b8ff", sw=4))
    dis.append(circle((360, 180), 46, fill="#ffffff"))
    save("skills", "sk_discharge", 720, 360, dis)
    # 5 heal: a green ring with rising crosses.
    hl = [circle((110, 110), 96, fill="#40ff8028"), circle((110, 110), 88, stroke="#80ffb0c0", sw=6)]
    for (x, y, s) in [(60, 70, 14), (150, 56, 11), (168, 130, 13), (52, 150, 10), (112, 34, 9)]:
        hl.append(rect(x - s * 0.35, y - s, s * 0.7, s * 2, 2, fill="#b0ffc8", stroke="#208040", sw=2))
        hl.append(rect(x - s, y - s * 0.35, s * 2, s * 0.7, 2, fill="#b0ffc8", stroke="#208040", sw=2))
    save("skills", "sk_heal", 220, 220, hl)
    # 6 invincible shield: a glassy bubble with a bright rim.
    save("skills", "sk_shield", 240, 250, [
        ellipse((120, 125), 112, 118, grad=grad("#80d0ff18", "#4090ff50", (120, 20), (120, 240))),
        ellipse((120, 125), 112, 118, stroke="#c0ecffd0", sw=6),
        ellipse((120, 125), 100, 106, stroke="#60b0ff70", sw=3),
        poly(arc_points(120, 125, 88, 96, 200, 250, 10) + arc_points(120, 125, 76, 84, 250, 200, 10),
             fill="#ffffffa0")])
    # 7 rage: red flames licking up around the demon.
    rg = [ellipse((120, 170), 100, 90, fill="#ff202030")]
    for i in range(9):
        x = 30 + i * 22.5
        h = 150 + 50 * math.sin(i * 1.7) + (40 if i in (3, 4, 5) else 0)
        rg.append(poly([(x - 18, 260), (x - 2, 260 - h), (x + 6, 260 - h * 0.6), (x + 18, 260)],
                       grad=grad("#ff2010c0", "#ff902000", (0, 260), (0, 260 - h))))
    save("skills", "sk_rage", 240, 270, rg, pivot=(0.5, 1.0))
    # 8 money fountain: a golden spring; its coins are the gold drop's picture.
    save("skills", "sk_fountain", 180, 70, [
        ellipse((90, 40), 86, 26, fill="#ffd04040"),
        ellipse((90, 40), 60, 16, grad=grad("#fff0a0", "#d08a10", (90, 26), (90, 56)), stroke="#6a3a08", sw=3),
        ellipse((90, 36), 36, 8, fill="#fff8d0")])
    # 9 item charging: a crate with rising arrows.
    ic = [circle((80, 80), 74, fill="#ffd04030")]
    ic.append(rect(44, 70, 72, 56, 6, grad=grad("#c08040", "#704018", (44, 70), (44, 126)), stroke="#2a1406", sw=4))
    ic.append(line([(44, 88), (116, 88)], 4, fill="#2a1406"))
    for x in (34, 80, 126):
        ic.append(poly([(x - 12, 50), (x, 30), (x + 12, 50), (x + 5, 50), (x + 5, 64), (x - 5, 64), (x - 5, 50)],
                       fill="#80ff90", stroke="#104018", sw=2.5))
    save("skills", "sk_item_charging", 160, 160, ic)
    # 10 cooldown decrease: a clock face and its hand that spins back.
    ck = [circle((80, 80), 72, fill="#40e0ff28"), circle((80, 80), 54, fill="#10283a", stroke="#a0f0ff", sw=6)]
    for i in range(12):
        a = math.radians(i * 30)
        ck.append(line([(80 + 42 * math.cos(a), 80 + 42 * math.sin(a)), (80 + 50 * math.cos(a), 80 + 50 * math.sin(a))],
                       3 if i % 3 else 5, fill="#e0faff"))
    ck.append(poly(arc_points(80, 80, 66, 66, 200, 320, 12) + arc_points(80, 80, 60, 60, 320, 200, 12), fill="#a0f0ffc0"))
    ck.append(poly([(20, 92), (14, 70), (30, 78)], fill="#a0f0ff"))
    save("skills", "sk_clock", 160, 160, ck)
    save("skills", "sk_clock_hand", 16, 100, [
        line([(8, 92), (8, 14)], 6, fill="#ffe070", stroke="#402000", sw=2), circle((8, 92), 7, fill="#ffe070")],
        pivot=(0.5, 0.92))


if __name__ == "__main__":
    demons()
    enemies()
    landscapes()
    effects()
    hud()
    skill_effects()
    print("wrote %d pictures to %s" % (len(written), os.path.normpath(DEST)))
