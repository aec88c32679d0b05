#!/usr/bin/env python3
"""gen_item_art.py — writes the 96 item pictures (assets/art/items/*.json).

Run from anywhere:  python3 tools/gen_item_art.py
The JSON it writes is committed; the build never runs this script.

Layout:
  shape helpers          dicts in the picture format (assets/art/FORMAT.md)
  geometry helpers       circles as point lists, polygon clipping for liquids
  weapons                one table row per level, drawn along a local axis
                         (grip centre at the origin, blade towards -y) and turned
                         45 degrees so the blade points to the top-right corner
  shields                centred on the box, mirrored ornaments
  potions                centred bottles, liquid clipped to the glass
Every part is painted without stroke first and outlined last, so overlays
(bevels, shine, runes) never tint the dark outline that keeps the items
readable on a dark board.
"""

import json
import math
import os

import vector_shapes as vs
from vector_shapes import grad, pt, r1


BOX = 128
OUT = "#140a18"          # outline colour
SW = 3.4                 # outline width, design px (about 2.4 px at board size)
HERE = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(HERE, "..", "assets", "art", "items")

# Weapons hang from the hand by the grip; shields and potions by their centre.
WEAPON_GRIP = (33.0, 95.0)
WEAPON_ROT = 45.0


def _outlined(make):
    """A shared shape constructor whose default stroke is this art's outline width."""
    def shape(*args, **kw):
        kw.setdefault("default_sw", SW)
        return make(*args, **kw)
    return shape


paint, poly, circle, ellipse, rect, line = map(_outlined, (vs.paint, vs.poly, vs.circle, vs.ellipse, vs.rect, vs.line))


def outline(shape, sw=SW, colour=OUT):
    """The same outline again, stroke only (not for lines: their stroke is a rim)."""
    assert shape["kind"] != "line"
    d = {k: v for k, v in shape.items() if k not in ("fill", "grad", "stroke", "sw")}
    d["stroke"] = colour
    d["sw"] = r1(sw)
    return d


def alpha(colour, a):
    return colour[:7] + "%02x" % a


# ---- geometry -----------------------------------------------------------------

def arc(cx, cy, rx, ry, a0, a1, n):
    """Points on an ellipse from angle a0 to a1 (degrees, clockwise on screen)."""
    out = []
    for i in range(n + 1):
        t = math.radians(a0 + (a1 - a0) * i / n)
        out.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    return out


def ring(cx, cy, r, n=56):
    return arc(cx, cy, r, r, 0, 360, n)[:-1]


def clip_below(points, y_level):
    """The part of a polygon at y >= y_level (Sutherland-Hodgman, one plane)."""
    out = []
    n = len(points)
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        ain, bin_ = a[1] >= y_level, b[1] >= y_level
        if ain:
            out.append(a)
        if ain != bin_:
            t = (y_level - a[1]) / (b[1] - a[1])
            out.append((a[0] + (b[0] - a[0]) * t, y_level))
    return out


def inset(points, k, cx, cy):
    """Shrink a polygon towards a centre by factor k (good enough for convex glass)."""
    return [(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in points]


def star(cx, cy, r_out, r_in, n, a0=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        t = math.radians(a0 + i * 180.0 / n)
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def sparkle(cx, cy, r, colour):
    return poly(star(cx, cy, r, r * 0.28, 4), fill=colour)


# ---- weapons --------------------------------------------------------------------
# Local frame: x across the weapon, y along it, grip centre at (0, 0), blade up (-y).

def wxf():
    return {"rot": WEAPON_ROT, "tx": WEAPON_GRIP[0], "ty": WEAPON_GRIP[1]}


def W(shape):
    shape.update(wxf())
    return shape


def blade_points(kind, y0, L, w, tip):
    """Outline of a blade from its base at y0 (negative) to its point at -L."""
    top = -L
    if kind == "straight":
        return [(w, y0), (w, top + tip), (0, top), (-w, top + tip), (-w, y0)]
    if kind == "taper":
        return [(w, y0), (w * 0.62, top + tip), (0, top), (-w * 0.62, top + tip), (-w, y0)]
    if kind == "leaf":
        mid = y0 + (top - y0) * 0.55
        return [(w, y0), (w * 1.3, mid), (w * 0.7, top + tip), (0, top),
                (-w * 0.7, top + tip), (-w * 1.3, mid), (-w, y0)]
    if kind == "curved":
        pts_r, pts_l = [], []
        n = 10
        for i in range(n + 1):
            t = i / n
            y = y0 + (top + tip - y0) * t
            off = 14 * t * t
            pts_r.append((w * (1 + 0.35 * math.sin(t * math.pi)) + off, y))
            pts_l.append((-w + off * 1.15, y))
        return pts_r + [(14 * 1.2 + w * 0.4, top)] + pts_l[::-1]
    if kind == "wavy":
        pts_r, pts_l = [], []
        n = 16
        for i in range(n + 1):
            t = i / n
            y = y0 + (top + tip - y0) * t
            ww = w * (1 - 0.25 * t) + 3.2 * math.sin(t * math.pi * 5)
            pts_r.append((ww, y))
            pts_l.append((-ww, y))
        return pts_r + [(0, top)] + pts_l[::-1]
    if kind == "serrated":
        pts_r, pts_l = [], []
        n = 7
        for i in range(n):
            y_a = y0 + (top + tip - y0) * i / n
            y_b = y0 + (top + tip - y0) * (i + 0.5) / n
            pts_r += [(w, y_a), (w + 5.5, y_b)]
            pts_l += [(-w, y_a), (-w - 5.5, y_b)]
        pts_r.append((w, top + tip))
        pts_l.append((-w, top + tip))
        return pts_r + [(0, top)] + pts_l[::-1]
    if kind == "crystal":
        seg = (top - y0) / 4
        return [(w, y0), (w * 1.35, y0 + seg), (w * 0.8, y0 + seg * 2), (w * 1.2, y0 + seg * 3),
                (0, top), (-w * 1.2, y0 + seg * 3), (-w * 0.8, y0 + seg * 2), (-w * 1.35, y0 + seg),
                (-w, y0)]
    if kind == "demon":
        seg = (top + tip - y0)
        return [(w, y0), (w + 7, y0 + seg * 0.22), (w, y0 + seg * 0.3), (w * 1.15, y0 + seg * 0.62),
                (w + 7, y0 + seg * 0.75), (w * 0.95, y0 + seg * 0.82), (w, top + tip), (0, top),
                (-w, top + tip), (-w * 0.95, y0 + seg * 0.82), (-w - 7, y0 + seg * 0.75),
                (-w * 1.15, y0 + seg * 0.62), (-w, y0 + seg * 0.3), (-w - 7, y0 + seg * 0.22),
                (-w, y0)]
    raise ValueError(kind)


def left_half(points):
    """The x <= 0 half of a symmetric blade, for the shaded bevel."""
    half = [(min(x, 0.0), y) for x, y in points]
    return half


def flame_tongue(xb, y, side, h, c_base, c_tip):
    """A flame licking outwards and up from the point (xb, y) of a blade edge."""
    pts = [(xb, y + 6), (xb + side * h * 0.55, y + 2), (xb + side * h * 0.95, y - h * 0.45),
           (xb + side * h * 0.7, y - h * 1.25), (xb + side * h * 0.5, y - h * 0.6), (xb + side * h * 0.2, y - h * 0.8),
           (xb, y - 7)]
    return W(poly(pts, grad=grad(c_base, c_tip, (xb, y), (xb + side * h * 0.7, y - h * 1.2))))


def flames_along(y0, L, w, colours, count, size):
    out = []
    for i in range(count):
        t = (i + 0.5) / count
        y = y0 + (-L + w * 2 - y0) * t
        for side in (1, -1):
            h = size * (0.8 + 0.2 * math.sin(i * 2.1 + side))
            out.append(flame_tongue(side * w * 0.85, y, side, h, colours[0], colours[-1]))
            if len(colours) > 2:
                out.append(flame_tongue(side * w * 0.85, y + 1, side, h * 0.6, colours[1], colours[-1]))
    return out


def weapon(p):
    s = []
    L = min(p["len"] + 8, 122)
    w = p["w"] * 1.25
    y_guard = -p.get("grip", 12)           # top of the grip
    gh = p.get("guard_h", 6)
    y0 = y_guard - gh + 1                  # blade base, tucked under the guard
    bkind = p.get("blade", "straight")
    tip = p.get("tip", w * 1.8)
    bp = blade_points(bkind, y0, L, w, tip)

    # Aura behind everything.
    if "aura" in p:
        col = p["aura"]
        for k, a in ((2.9, 0x26), (2.3, 0x40), (1.8, 0x50)):
            s.append(W(line([(0, y0 - w * 0.6), (0, -L + w * k * 0.45)], w * k, fill=alpha(col, a))))
    if "flames" in p:
        s += flames_along(y0, L, w, p["flames"], p.get("flame_count", 4), p.get("flame_size", 12))

    # Pommel and grip.
    grip_len = p.get("grip", 12)
    pom = p.get("pommel", ("ball", 5, "#8a94a6", "#cfd6e0"))
    pk, pr, pc1, pc2 = pom
    py = grip_len + pr - 1
    if pk == "spike":
        sh = W(poly([(-pr, grip_len - 1), (pr, grip_len - 1), (0, grip_len + pr * 2.4)],
                    grad=grad(pc1, pc2, (-pr, 0), (pr, 0))))
    elif pk == "gem":
        s.append(W(circle((0, py), pr + 2, fill=pc1)))
        s.append(W(outline(circle((0, py), pr + 2))))
        sh = W(poly([(0, py - pr), (pr * 0.9, py), (0, py + pr), (-pr * 0.9, py)], fill=pc2))
    else:
        sh = W(circle((0, py), pr, grad=grad(pc1, pc2, (-pr, py - pr), (pr, py + pr))))
    s.append(sh)
    s.append(W(outline(sh)))
    gc, gwrap = p.get("grip_col", ("#6b3f24", "#3e2414"))
    gw = p.get("grip_w", 4.2) * 1.15
    g = W(rect(-gw, y_guard, gw * 2, grip_len - y_guard, r=1.5, grad=grad(gc, gwrap, (-gw, 0), (gw, 0))))
    s.append(g)
    for i in range(1, int((grip_len - y_guard) / 5)):
        y = y_guard + i * 5
        s.append(W(line([(-gw, y + 1.5), (gw, y - 1.5)], 1.3, fill=alpha(gwrap, 0xd0))))
    s.append(W(outline(g)))

    # Blade.
    c_dark, c_light = p["blade_col"]
    blade = W(poly(bp, grad=grad(c_dark, c_light, (-w, 0), (w, 0))))
    s.append(blade)
    if p.get("bevel", True) and bkind not in ("curved",):
        s.append(W(poly(left_half(bp), fill=alpha(p.get("bevel_col", "#000000"), p.get("bevel_a", 0x38)))))
    if "fuller" in p:
        s.append(W(line([(0, y0 - 3), (0, y0 + (-L - y0) * 0.72)], max(2.0, w * 0.32), fill=p["fuller"])))
    # A thin edge highlight on the lit side.
    lit = [(x * 0.72, y) for x, y in bp if x > 0]
    if len(lit) >= 2:
        s.append(W(line(lit, 1.4, fill=alpha(p.get("shine", "#ffffff"), 0x90))))
    for kind, col in p.get("decor", []):
        s += weapon_decor(kind, col, y0, L, w)
    s.append(W(outline(blade)))

    # Guard on top of the blade base.
    gk = p.get("guard", "bar")
    gwid = p.get("guard_w", w + 8) * 1.15
    gcol = p.get("guard_col", ("#8a6a2a", "#d8b25a"))
    gshape = None
    if gk == "bar":
        gshape = W(rect(-gwid, y_guard - gh, gwid * 2, gh, r=2, grad=grad(gcol[0], gcol[1], (0, y_guard), (0, y_guard - gh))))
    elif gk == "curved":
        gshape = W(poly([(-gwid, y_guard - gh - 5), (-gwid * 0.5, y_guard - gh), (gwid * 0.5, y_guard - gh),
                         (gwid, y_guard - gh - 5), (gwid + 2, y_guard - gh - 1), (gwid * 0.55, y_guard + 1),
                         (-gwid * 0.55, y_guard + 1), (-gwid - 2, y_guard - gh - 1)],
                        grad=grad(gcol[0], gcol[1], (-gwid, 0), (gwid, 0))))
    elif gk == "wings":
        gshape = W(poly([(-4, y_guard + 1), (-gwid * 0.6, y_guard - 1), (-gwid, y_guard - gh - 8),
                         (-gwid * 0.7, y_guard - gh + 1), (-4, y_guard - gh), (4, y_guard - gh),
                         (gwid * 0.7, y_guard - gh + 1), (gwid, y_guard - gh - 8), (gwid * 0.6, y_guard - 1),
                         (4, y_guard + 1)], grad=grad(gcol[0], gcol[1], (-gwid, 0), (gwid, 0))))
    elif gk == "horns":
        gshape = W(poly([(-5, y_guard + 1), (-gwid * 0.7, y_guard + 1), (-gwid - 2, y_guard + 7),
                         (-gwid * 0.95, y_guard - 2), (-gwid * 0.6, y_guard - gh), (-gwid * 1.05, y_guard - gh - 11),
                         (-gwid * 0.3, y_guard - gh - 1), (gwid * 0.3, y_guard - gh - 1),
                         (gwid * 1.05, y_guard - gh - 11), (gwid * 0.6, y_guard - gh), (gwid * 0.95, y_guard - 2),
                         (gwid + 2, y_guard + 7), (gwid * 0.7, y_guard + 1), (5, y_guard + 1)],
                        grad=grad(gcol[0], gcol[1], (0, y_guard), (0, y_guard - gh - 10))))
    elif gk == "disc":
        gshape = W(ellipse((0, y_guard - gh / 2), gwid, gh / 2 + 1, grad=grad(gcol[0], gcol[1], (-gwid, 0), (gwid, 0))))
    elif gk == "none":
        gshape = None
    if gshape:
        s.append(gshape)
        s.append(W(outline(gshape)))
    if "gem" in p:
        gr = p.get("gem_r", 3.6)
        gm = W(circle((0, y_guard - gh / 2), gr, grad=grad("#ffffff", p["gem"], (-gr, y_guard - gh), (gr, y_guard))))
        s.append(gm)
        s.append(W(outline(gm, sw=2.2)))
    for kind, col in p.get("over", []):
        s += weapon_decor(kind, col, y0, L, w)
    return s


def weapon_decor(kind, col, y0, L, w):
    out = []
    span = -L - y0
    if kind == "runes":
        for i in range(4):
            y = y0 + span * (0.18 + i * 0.16)
            glyph = [[(-2, y), (2, y - 3)], [(-2, y - 3), (0, y - 6), (2, y - 3)], [(0, y), (0, y - 6)],
                     [(-2, y - 6), (2, y), ]][i % 4]
            out.append(W(line(glyph, 1.6, fill=col)))
            out.append(W(circle((0, y - 3), 4.2, fill=alpha(col, 0x30))))
    elif kind == "cracks":
        pts = [(0, y0 - 2)]
        for i in range(1, 7):
            pts.append(((-1) ** i * w * 0.35, y0 + span * i / 8))
        out.append(W(line(pts, 2.2, fill=col)))
        out.append(W(line(pts, 4.5, fill=alpha(col, 0x40))))
    elif kind == "bolt":
        pts = [(0, y0 - 2), (w * 0.45, y0 + span * 0.25), (-w * 0.4, y0 + span * 0.42),
               (w * 0.4, y0 + span * 0.6), (-w * 0.3, y0 + span * 0.78)]
        out.append(W(line(pts, 4.5, fill=alpha(col, 0x50))))
        out.append(W(line(pts, 1.8, fill=col)))
    elif kind == "sparkles":
        for i, (fx, ft) in enumerate(((0.3, 0.25), (-0.3, 0.5), (0.2, 0.75))):
            out.append(W(sparkle(fx * w, y0 + span * ft, 3.2 + i * 0.4, col)))
    elif kind == "eye":
        y = y0 + span * 0.12
        out.append(W(ellipse((0, y), w * 0.8, 3.6, fill="#1a0508")))
        out.append(W(ellipse((0, y), w * 0.55, 2.5, fill=col)))
        out.append(W(ellipse((0, y), 1.1, 2.3, fill="#1a0508")))
    elif kind == "spine":
        for i in range(5):
            y = y0 + span * (0.12 + i * 0.15)
            out.append(W(ellipse((0, y), w * 0.45, 2.4, fill=col)))
    elif kind == "drip":
        for fx, ft, ln in ((0.4, 0.3, 7), (-0.35, 0.55, 5), (0.25, 0.72, 4)):
            x, y = fx * w, y0 + span * ft
            out.append(W(line([(x, y), (x, y + ln)], 2.2, fill=col)))
            out.append(W(circle((x, y + ln + 1), 1.8, fill=col)))
    elif kind == "magma":
        pts = [(0, y0 - 2)]
        for i in range(1, 8):
            pts.append(((-1) ** i * w * 0.4, y0 + span * i / 9))
        out.append(W(line(pts, 5, fill=alpha(col, 0x55))))
        out.append(W(line(pts, 2, fill=col)))
        out.append(W(line([(w * 0.4, y0 + span * 0.22), (w * 0.85, y0 + span * 0.3)], 1.6, fill=col)))
        out.append(W(line([(-w * 0.4, y0 + span * 0.55), (-w * 0.85, y0 + span * 0.62)], 1.6, fill=col)))
    elif kind == "stars":
        for fx, ft in ((0.35, 0.2), (-0.3, 0.42), (0.2, 0.63), (-0.15, 0.82)):
            out.append(W(circle((fx * w, y0 + span * ft), 1.2, fill=col)))
        out.append(W(sparkle(0, y0 + span * 0.5, 4.5, col)))
    return out


def stick():
    s = []
    pts = [(1, 22), (-1, 8), (1.5, -10), (-1, -30), (2, -52), (0, -70)]
    twig = [(1.2, -30), (8, -40), (11, -46)]
    # A line's stroke is its rim, so each line carries its own outline.
    s.append(W(line(twig, 4.2 + SW, fill="#8a5a2b", stroke=OUT, sw=SW)))
    s.append(W(line(pts, 9 + SW, grad=grad("#5a3718", "#b07a40", (-4, 0), (4, 0)), stroke=OUT, sw=SW)))
    leaf = W(ellipse((7, -42), 5, 2.8, fill="#5f9a3a"))
    s += [leaf, W(outline(leaf, sw=2.2))]
    s.append(W(line([(1, -14), (0, -4)], 1.5, fill="#5a3718")))
    s.append(W(circle((0.5, -24), 1.6, fill="#4a2a12")))
    return s


def club(spiked):
    s = []
    body = [(-4.5, 22), (4.5, 22), (5, 0), (10, -30), (13, -52), (9, -64), (0, -68), (-9, -64), (-13, -52),
            (-10, -30), (-5, 0)]
    if spiked:
        for y, side in ((-30, 1), (-42, -1), (-54, 1), (-48, 1), (-36, -1), (-60, -1)):
            xb = 11.5 if y < -40 else 9.5
            sp = W(poly([(side * (xb - 1), y + 4), (side * (xb + 12), y - 1), (side * (xb - 1), y - 4)],
                        grad=grad("#6f7680", "#dfe4ea", (0, y + 3), (0, y - 3))))
            s.append(sp)
            s.append(W(outline(sp, sw=2.2)))
        top = W(poly([(-3, -66), (0, -78), (3, -66)], fill="#b8c0c8"))
        s.append(top)
        s.append(W(outline(top, sw=2.2)))
    b = W(poly(body, grad=grad(*(("#3a2410", "#7a4a22") if spiked else ("#8a5a2a", "#e8b878")), (-12, 0), (12, 0))))
    s.append(b)
    for y in (-20, -38, -55):
        s.append(W(line([(-6, y), (-2, y - 3), (3, y - 2)], 1.4, fill="#5e3a1a")))
    if spiked:
        s.append(W(rect(-6, -6, 12, 5, r=1, fill="#6f7680")))
        s.append(W(outline(rect(-6, -6, 12, 5, r=1), sw=2.2)))
        for y, side in ((-30, 1), (-42, -1), (-54, 1)):
            s.append(W(circle((side * 6, y), 1.6, fill="#dfe4ea")))
    s.append(W(line([(-4.5, 4), (4.5, 2)], 1.3, fill="#3e2414")))
    s.append(W(line([(-4.5, 10), (4.5, 8)], 1.3, fill="#3e2414")))
    s.append(W(line([(-4.5, 16), (4.5, 14)], 1.3, fill="#3e2414")))
    s.append(W(outline(b)))
    return s


STEEL = ("#7d8798", "#e8eef6")
IRON = ("#5d6470", "#b8c0ca")
BRONZE = ("#8a5a24", "#e0a858")
GOLD = ("#b07818", "#ffe27a")
DARK = ("#1e1622", "#5a4a66")
LEATHER = ("#6b3f24", "#3e2414")
BLACK_GRIP = ("#2a2030", "#120c16")
RED_GRIP = ("#8a1a1a", "#4a0a0a")

WEAPONS = [
    "stick",
    "club",
    "spiked",
    dict(len=58, w=6.5, blade="leaf", blade_col=("#9a968e", "#f0ece2"), guard="none", grip=14,
         grip_col=("#8a5a2b", "#4a2a12"), pommel=("ball", 4.5, "#d8cbb0", "#f4ead8"), bevel_a=0x50),   # flint knife
    dict(len=62, w=7, blade="taper", blade_col=("#c07010", "#ffe070"), guard="bar", guard_w=11, guard_col=("#6a4418", "#b07a30"),
         grip=13, pommel=("ball", 4.5, "#6a4418", "#c08a40")),                                         # bronze dagger
    dict(len=76, w=10, blade="leaf", blade_col=("#262a32", "#666c78"), guard="curved", guard_w=16, guard_col=IRON,
         grip=13, pommel=("ball", 5, "#5d6470", "#b8c0ca")),                                           # iron dagger
    dict(len=82, w=7.5, blade="straight", blade_col=STEEL, guard="bar", guard_w=15, guard_col=("#5d6470", "#c0c8d2"),
         grip=14, fuller="#9aa4b4", pommel=("ball", 5, "#5d6470", "#c0c8d2")),                         # short sword
    dict(len=90, w=8.5, blade="leaf", blade_col=BRONZE, guard="bar", guard_w=15, guard_col=("#3a2410", "#8a5a2a"),
         grip=14, fuller="#9aa4b4", pommel=("ball", 5.5, "#8a5a24", "#e0a858")),                       # leaf sword
    dict(len=98, w=8, blade="straight", blade_col=("#5a6e96", "#dce8ff"), guard="curved", guard_w=18,
         guard_col=("#2a3a6a", "#6a8ad8"), grip=15, grip_col=("#2a3a6a", "#121a34"), fuller="#7088b8", pommel=("ball", 5.5, "#5d6470", "#c0c8d2")),                       # long sword
    dict(len=96, w=11, blade="straight", tip=12, blade_col=("#34303c", "#8a8494"), guard="bar", guard_w=20,
         guard_col=GOLD, grip=15, fuller="#c8a040", pommel=("ball", 6, "#b07818", "#ffe27a")),                         # broad sword
    dict(len=96, w=7.5, blade="curved", blade_col=("#8a94a6", "#f2f6fb"), guard="disc", guard_w=12,
         guard_col=GOLD, grip=14, grip_col=RED_GRIP, pommel=("ball", 5, "#b07818", "#ffe27a")),        # scimitar
    dict(len=102, w=8.5, blade="straight", blade_col=STEEL, guard="curved", guard_w=20, guard_col=GOLD,
         grip=15, grip_col=RED_GRIP, fuller="#8d98aa", gem="#e0203a", pommel=("gem", 4, "#b07818", "#e0203a")),  # knight
    dict(len=108, w=11, blade="straight", tip=14, blade_col=STEEL, guard="bar", guard_w=24, guard_h=7,
         guard_col=IRON, grip=18, grip_w=4.6, fuller="#8d98aa", pommel=("ball", 6.5, "#5d6470", "#c0c8d2")),  # great sword
    dict(len=110, w=11, blade="straight", tip=14, blade_col=("#2a2630", "#746c80"), guard="curved", guard_w=25,
         guard_h=7, guard_col=GOLD, grip=18, grip_w=4.6, grip_col=RED_GRIP, fuller="#8d98aa", gem="#2a7ae0",
         pommel=("gem", 4.5, "#b07818", "#2a7ae0")),                                                   # claymore
    dict(len=112, w=10, blade="wavy", blade_col=("#8a94a6", "#f6f8fb"), guard="wings", guard_w=24, guard_h=7,
         guard_col=GOLD, grip=18, grip_w=4.6, grip_col=BLACK_GRIP, gem="#e0203a",
         pommel=("gem", 4.5, "#b07818", "#e0203a")),                                                  # flamberge
    dict(len=108, w=10, blade="straight", tip=13, blade_col=("#1a3a8a", "#7ab0ff"), guard="curved", guard_w=22,
         guard_col=("#2a3a6a", "#6a8ad8"), grip=17, grip_col=BLACK_GRIP, fuller="#3a5aa0",
         decor=[("runes", "#8ad8ff")], gem="#8ad8ff", pommel=("gem", 4.5, "#2a3a6a", "#8ad8ff")),     # runed blade
    dict(len=110, w=10, blade="crystal", blade_col=("#5ab8e8", "#e8fbff"), guard="wings", guard_w=22,
         guard_col=("#3a7ab0", "#bfefff"), grip=17, grip_col=("#2a4a7a", "#10203a"), bevel_col="#0a3a6a",
         bevel_a=0x40, shine="#ffffff", decor=[("sparkles", "#ffffff")], aura="#9ae6ff",
         pommel=("gem", 4.5, "#3a7ab0", "#bfefff")),                                                   # frost blade
    dict(len=110, w=10, blade="leaf", blade_col=("#138a4a", "#7cf0a8"), guard="curved", guard_w=22,
         guard_col=GOLD, grip=17, grip_col=("#1a4a2a", "#0a2a14"), fuller="#0e6a38",
         decor=[("runes", "#d8ffe0")], gem="#20e070", pommel=("gem", 4.5, "#b07818", "#20e070")),     # emerald blade
    dict(len=112, w=10, blade="straight", tip=14, blade_col=("#4a3a8a", "#b8a8f0"), guard="wings", guard_w=22,
         guard_col=("#c09010", "#fff08a"), grip=17, grip_col=BLACK_GRIP, decor=[("bolt", "#fff27a")],
         aura="#fff27a", gem="#fff27a", pommel=("gem", 4.5, "#c09010", "#fff08a")),                   # storm blade
    dict(len=110, w=10, blade="straight", tip=14, blade_col=("#c0301a", "#ffb060"), guard="curved", guard_w=22,
         guard_col=("#5a1a0a", "#c05020"), grip=17, grip_col=BLACK_GRIP, flames=["#ff7a1a", "#ffc83a"],
         flame_count=4, flame_size=10, fuller="#ffe08a", gem="#ffc83a",
         pommel=("ball", 5.5, "#5a1a0a", "#c05020")),                                                  # flame blade
    dict(len=114, w=12, blade="straight", tip=15, blade_col=("#3a0604", "#b02a0a"), guard="wings", guard_w=26,
         guard_h=8, guard_col=("#3a0a06", "#a02a10"), grip=18, grip_w=4.8, grip_col=BLACK_GRIP,
         flames=["#ff5a0a", "#ffb02a", "#ffe05a"], flame_count=5, flame_size=14, fuller="#ffe08a",
         aura="#ff7a1a", gem="#ffe05a", pommel=("spike", 5, "#3a0a06", "#a02a10")),                    # inferno sword
    dict(len=112, w=11, blade="wavy", blade_col=("#b07818", "#fff2a0"), guard="wings", guard_w=25, guard_h=8,
         guard_col=("#6a0a0a", "#d02a2a"), grip=18, grip_w=4.8, grip_col=RED_GRIP, bevel_col="#6a3a00",
         decor=[("sparkles", "#ffffff")], gem="#ff2a4a", pommel=("gem", 5, "#6a0a0a", "#ff2a4a")),      # golden kris
    dict(len=112, w=10, blade="serrated", blade_col=("#5a0a12", "#d0304a"), guard="horns", guard_w=20, guard_h=7,
         guard_col=("#3a2a2a", "#c8b8a0"), grip=18, grip_w=4.6, grip_col=BLACK_GRIP, fuller="#2a0408",
         pommel=("spike", 5, "#1e1622", "#5a4a66")),                                                   # serrated demon
    dict(len=114, w=11, blade="straight", tip=16, blade_col=("#2a0a4a", "#a050e0"), guard="wings", guard_w=24,
         guard_h=8, guard_col=DARK, grip=18, grip_w=4.6, grip_col=BLACK_GRIP, decor=[("stars", "#f0d8ff")],
         aura="#b060ff", gem="#e0a0ff", pommel=("gem", 5, "#1e1622", "#e0a0ff")),                      # void blade
    dict(len=114, w=11, blade="leaf", blade_col=("#6a0010", "#ff3040"), guard="horns", guard_w=22, guard_h=8,
         guard_col=("#3a1010", "#c05050"), grip=18, grip_w=4.6, grip_col=BLACK_GRIP,
         decor=[("drip", "#ff8a8a")], gem="#ff2030", pommel=("spike", 5, "#2a0a0a", "#8a1a1a")),       # blood blade
    dict(len=114, w=11, blade="demon", blade_col=("#0a2a1a", "#3aa060"), guard="horns", guard_w=24, guard_h=9,
         guard_col=("#3a1a10", "#d8b890"), grip=18, grip_w=4.6, grip_col=BLACK_GRIP, fuller="#1a0408",
         over=[("eye", "#ffd030")], pommel=("spike", 5.5, "#1a0a0a", "#5a2020")),                      # demon eye blade
    dict(len=114, w=11, blade="serrated", blade_col=("#b8aa88", "#fff8e6"), guard="horns", guard_w=24, guard_h=8,
         guard_col=("#a89870", "#f0e6c8"), grip=18, grip_w=4.6, grip_col=("#4a3a2a", "#2a1a10"),
         bevel_col="#4a3a20", decor=[("spine", "#d8ccb0")], pommel=("ball", 6, "#a89870", "#f0e6c8")), # bone blade
    dict(len=116, w=11.5, blade="demon", blade_col=("#1e1428", "#6e5a88"), guard="horns", guard_w=25, guard_h=9,
         guard_col=("#1a1024", "#9a80c8"), grip=18, grip_w=4.6, grip_col=BLACK_GRIP, shine="#d0a0ff",
         aura="#9040ff", decor=[("runes", "#d090ff")], gem="#c060ff",
         pommel=("spike", 5.5, "#0c0810", "#3a2a4a")),                                                 # shadow blade
    dict(len=116, w=12, blade="demon", blade_col=("#2a0806", "#7a2412"), guard="horns", guard_w=26, guard_h=9,
         guard_col=("#2a0806", "#d06a30"), grip=18, grip_w=4.8, grip_col=BLACK_GRIP,
         flames=["#ff4a0a", "#ffa02a"], flame_count=5, flame_size=12, aura="#ff3a0a",
         decor=[("magma", "#ffb03a")], gem="#ffd04a", pommel=("spike", 5.5, "#1a0606", "#6a1a10")),    # hellfire blade
    dict(len=118, w=12, blade="leaf", blade_col=("#c89020", "#fffbe0"), guard="wings", guard_w=28, guard_h=9,
         guard_col=("#b07818", "#fff2a0"), grip=18, grip_w=4.8, grip_col=("#f0f0f0", "#a0a0b0"),
         bevel_col="#7a4a00", aura="#fff6b0", decor=[("runes", "#ffffff"), ("sparkles", "#ffffff")],
         gem="#ff3050", gem_r=4.4, pommel=("gem", 5.5, "#b07818", "#ff3050")),                         # divine gold blade
    dict(len=118, w=12.5, blade="demon", blade_col=("#4a0630", "#ff3a8a"), guard="horns", guard_w=28, guard_h=10,
         guard_col=("#2a0a1a", "#e070b0"), grip=18, grip_w=4.8, grip_col=BLACK_GRIP, aura="#ff40c0",
         flames=["#c020ff", "#ff40a0"], flame_count=5, flame_size=12,
         decor=[("magma", "#ffd0f0")], over=[("eye", "#40ffb0")], pommel=("gem", 5.5, "#1a0610", "#40ffb0")),  # chaos blade
    dict(len=120, w=13.5, blade="demon", blade_col=("#1e0408", "#b0101c"), guard="horns", guard_w=30, guard_h=11,
         guard_col=("#2a0a06", "#d0a030"), grip=19, grip_w=5, grip_col=RED_GRIP, shine="#ffd080",
         aura="#ff2a10", flames=["#ff3a0a", "#ffb02a", "#fff07a"], flame_count=6, flame_size=15,
         decor=[("magma", "#ffe060")], over=[("eye", "#ff2a10")], gem_r=4.8,
         pommel=("spike", 6.5, "#2a0a06", "#d0a030")),                                                 # demon lord blade
]


# ---- shields ---------------------------------------------------------------------

C = 64.0  # centre of the box


def heater_pts(w, top, bottom, shoulder=0.45):
    """A heater shield: flat top, straight sides, curving to a point."""
    pts = [(C - w, top), (C + w, top)]
    side_y = top + (bottom - top) * shoulder
    pts.append((C + w, side_y))
    for i in range(1, 12):
        t = i / 12
        x = C + w * (1 - t) ** 1.4 * (1 - 0.15 * t)
        y = side_y + (bottom - side_y) * (1 - (1 - t) ** 2)
        pts.append((x, y))
    pts.append((C, bottom))
    right = pts[2:-1]
    pts += [(2 * C - x, y) for x, y in reversed(right)]
    return pts


def kite_pts(w, top, bottom):
    pts = arc(C, top + w * 0.9, w, w * 0.9, 180, 360, 14)
    pts += [(C + w * 0.5, bottom - (bottom - top) * 0.3), (C, bottom), (C - w * 0.5, bottom - (bottom - top) * 0.3)]
    return pts


def tower_pts(w, top, bottom):
    pts = arc(C, top + 10, w, 10, 180, 360, 10)
    pts += [(C + w, bottom - 8), (C, bottom), (C - w, bottom - 8)]
    return pts


def scaled(points, k, cx=C, cy=C):
    return [(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in points]


def shield(p):
    s = []
    shape = p["shape"]
    body_c = p["body"]
    rim_c = p.get("rim")
    if shape == "round":
        r = p.get("r", 44)
        outer = ring(C, C, r)
        inner = ring(C, C, r - p.get("rim_w", 7))
    elif shape == "heater":
        outer = heater_pts(p.get("w", 42), 14, 118)
        inner = scaled(outer, 0.86, C, 60)
    elif shape == "kite":
        outer = kite_pts(p.get("w", 40), 8, 122)
        inner = scaled(outer, 0.86, C, 58)
    elif shape == "tower":
        outer = tower_pts(p.get("w", 38), 8, 122)
        inner = scaled(outer, 0.87, C, 64)
    elif shape == "spiky":
        r = p.get("r", 40)
        outer = ring(C, C, r)
        inner = ring(C, C, r - p.get("rim_w", 7))
    else:
        raise ValueError(shape)

    if "aura" in p:
        reach = max(max(abs(x - C), abs(y - C)) for x, y in outer)
        k1 = min(1.14, 60.0 / reach)
        for k, a in ((k1, 0x38), ((1 + k1) / 2, 0x60)):
            s.append(poly(scaled(outer, k), fill=alpha(p["aura"], a)))
    if "spikes" in p:
        n, length, col = p["spikes"]
        r = p.get("r", 40)
        for i in range(n):
            t = math.radians(-90 + i * 360 / n)
            dx, dy = math.cos(t), math.sin(t)
            px, py = -dy, dx
            base = r - 3
            tip = r + length
            sp = poly([(C + dx * base + px * 6, C + dy * base + py * 6), (C + dx * tip, C + dy * tip),
                       (C + dx * base - px * 6, C + dy * base - py * 6)],
                      grad=grad(col[0], col[1], (C + dx * base, C + dy * base), (C + dx * tip, C + dy * tip)))
            s.append(sp)
            s.append(outline(sp, sw=2.6))
    for part in p.get("behind", []):
        s += part()

    top_y = min(y for _, y in outer)
    bot_y = max(y for _, y in outer)
    if rim_c:
        s.append(poly(outer, grad=grad(rim_c[1], rim_c[0], (C, top_y), (C, bot_y))))
        body = poly(inner, grad=grad(body_c[1], body_c[0], (C - 30, top_y), (C + 30, bot_y)))
    else:
        body = poly(outer, grad=grad(body_c[1], body_c[0], (C - 30, top_y), (C + 30, bot_y)))
    s.append(body)
    for part in p.get("field", []):
        s += part(inner if rim_c else outer)
    if rim_c:
        s.append(outline(poly(inner), sw=1.8, colour=alpha(OUT, 0xb0)))
    for sx, sy in p.get("studs", []):
        st = circle((sx, sy), 3.0, grad=grad(p.get("stud_col", "#f0f0f0"), "#404040", (sx - 2, sy - 2), (sx + 2, sy + 2)))
        s.append(st)
        s.append(outline(st, sw=1.6))
    # Shine across the upper left.
    s.append(poly([(C - 30, top_y + 14), (C - 14, top_y + 8), (C - 34, top_y + 44), (C - 36, top_y + 30)],
                  fill="#ffffff30"))
    s.append(outline(poly(outer)))
    for part in p.get("over", []):
        s += part()
    return s


def planks(xs, top, bottom, cols):
    def f():
        out = []
        for i, (x0, x1) in enumerate(xs):
            c = cols[i % len(cols)]
            b = rect(x0, top + (i % 2) * 3, x1 - x0, bottom - top - (i % 2) * 5, r=3,
                     grad=grad(c[1], c[0], (x0, 0), (x1, 0)))
            out.append(b)
            out.append(line([(x0 + 5, top + 16 + i * 7), (x0 + 7, top + 40 + i * 5)], 1.4, fill="#00000040"))
            out.append(line([(x1 - 6, top + 50 - i * 4), (x1 - 5, bottom - 18)], 1.4, fill="#00000040"))
            out.append(circle(((x0 + x1) / 2, top + 12 + (i % 2) * 3), 2.0, fill="#3a3a40"))
            out.append(circle(((x0 + x1) / 2, bottom - 12), 2.0, fill="#3a3a40"))
            out.append(outline(b))
        return out
    return f


def rope(ys, x0, x1):
    def f():
        out = []
        for y in ys:
            band = rect(x0, y - 4, x1 - x0, 8, r=3, fill="#c8a060")
            out.append(band)
            for x in range(int(x0) + 4, int(x1) - 2, 6):
                out.append(line([(x, y + 3), (x + 4, y - 3)], 1.3, fill="#7a5a2a"))
            out.append(outline(band, sw=2.4))
        return out
    return f


def wood_lines(region_r):
    def f(region):
        out = []
        for dx in (-22, -8, 6, 20):
            half = math.sqrt(max(0.0, region_r ** 2 - dx ** 2)) - 1
            out.append(line([(C + dx, C - half), (C + dx, C + half)], 1.6, cap="butt", fill="#00000050"))
        return out
    return f


def boss(r, col, spike=False):
    def f(region=None):
        out = []
        b = circle((C, C), r, grad=grad(col[1], col[0], (C - r, C - r), (C + r, C + r)))
        out.append(b)
        out.append(circle((C - r * 0.3, C - r * 0.3), r * 0.3, fill="#ffffff60"))
        out.append(outline(b, sw=2.6))
        if spike:
            sp = poly(star(C, C, r * 0.75, r * 0.3, 4, -45), fill=col[1])
            out.append(sp)
            out.append(outline(sp, sw=1.8))
        return out
    return f


def cross(col, w=7):
    def f(region):
        ys = [y for _, y in region]
        top, bot = min(ys) + 6, max(ys) - 10
        xs = [x for x, _ in region]
        left, right = min(xs) + 6, max(xs) - 6
        mid = top + (bot - top) * 0.38
        a = poly([(C - w, top), (C + w, top), (C + w, bot), (C - w, bot)], fill=col)
        b = poly([(left, mid - w), (right, mid - w), (right, mid + w), (left, mid + w)], fill=col)
        return [a, b]
    return f


def halves(col):
    def f(region):
        right = [(max(x, C), y) for x, y in region]
        return [poly(right, fill=col)]
    return f


def chevron(col, y=58, depth=16, w=8):
    def f(region):
        xs = [x for x, _ in region]
        left, right = min(xs) + 3, max(xs) - 3
        return [poly([(left, y), (C, y + depth), (right, y), (right, y + w * 2), (C, y + depth + w * 2),
                      (left, y + w * 2)], fill=col)]
    return f


def gem_at(x, y, r, col, mirror=False):
    out = []
    g = poly([(x, y - r), (x + r * 0.85, y), (x, y + r), (x - r * 0.85, y)],
             grad=grad("#ffffff", col, (x - r, y - r), (x + r * 0.5, y + r)), mirror=mirror)
    out.append(g)
    out.append(outline(g, sw=2.2))
    return out


def star_emblem(col, r=18, cy=C):
    def f():
        st = poly(star(C, cy, r, r * 0.42, 5), grad=grad("#fff8c0", col, (C, cy - r), (C, cy + r)))
        return [st, outline(st, sw=2.4)]
    return f


def rune_circle(col, r=20, cy=C):
    def f():
        out = [circle((C, cy), r + 6, fill=alpha(col, 0x40))]
        out.append(circle((C, cy), r, fill="#00000000", stroke=col, sw=2.4))
        out.append(poly(star(C, cy, r - 2, (r - 2) * 0.38, 5), fill="#00000000", stroke=col, sw=1.8))
        out.append(circle((C, cy), 4, fill=col))
        return out
    return f


def bolt_emblem(col, cy=C):
    def f():
        pts = [(C + 4, cy - 26), (C - 12, cy + 2), (C - 1, cy + 2), (C - 6, cy + 26), (C + 12, cy - 4),
               (C + 1, cy - 4)]
        b = poly(pts, grad=grad("#ffffff", col, (C, cy - 26), (C, cy + 26)))
        return [poly(scaled(pts, 1.25, C, cy), fill=alpha(col, 0x50)), b, outline(b, sw=2.4)]
    return f


def flame_emblem(cols, cy=C):
    def f():
        outer = [(C, cy - 28), (C + 10, cy - 10), (C + 16, cy - 18), (C + 18, cy + 4), (C + 10, cy + 20),
                 (C - 10, cy + 20), (C - 18, cy + 4), (C - 14, cy - 14), (C - 7, cy - 6)]
        inner = [(C, cy - 10), (C + 8, cy + 4), (C + 5, cy + 16), (C - 5, cy + 16), (C - 8, cy + 4)]
        a = poly(outer, grad=grad(cols[1], cols[0], (C, cy - 28), (C, cy + 20)))
        return [a, poly(inner, fill=cols[2]), outline(a, sw=2.4)]
    return f


def leaf_emblem(col):
    def f():
        pts = arc(C - 14, C, 28, 28, -50, 50, 8) + arc(C + 14, C, 28, 28, 130, 230, 8)
        lf = poly(pts, grad=grad("#c8ffd0", col, (C, C - 24), (C, C + 24)))
        return [lf, line([(C, C - 18), (C, C + 18)], 1.8, fill="#0a4a20"), outline(lf, sw=2.4)]
    return f


def scales(col_a, col_b):
    def f(region):
        out = []
        for row in range(6):
            y = 30 + row * 13
            for i in range(-3, 4):
                x = C + i * 12 + (6 if row % 2 else 0)
                if (x - C) ** 2 + (y - C) ** 2 < 34 ** 2:
                    out.append(circle((x, y), 7, fill=col_a if (i + row) % 2 else col_b, stroke="#00000050", sw=1.4))
        return out
    return f


def crystal_facets(col):
    def f(region):
        out = []
        for a in range(0, 360, 60):
            t1, t2 = math.radians(a), math.radians(a + 60)
            out.append(poly([(C, C), (C + 36 * math.cos(t1), C + 36 * math.sin(t1)),
                             (C + 36 * math.cos(t2), C + 36 * math.sin(t2))],
                            fill=alpha(col, 0x30 + (a // 60) * 0x10)))
        return out
    return f


def drips(col):
    def f(region):
        ys = [y for _, y in region]
        top = min(ys) + 4
        out = [rect(C - 30, top, 60, 16, fill=col)]
        for x, ln in ((C - 24, 14), (C - 10, 22), (C + 4, 10), (C + 18, 18)):
            out.append(line([(x, top + 12), (x, top + 12 + ln)], 5, fill=col))
        return out
    return f


def skull(col, cy=C, k=1.0):
    def f():
        out = []
        head = poly(arc(C, cy - 4 * k, 18 * k, 17 * k, 160, 380, 14) +
                    [(C + 10 * k, cy + 14 * k), (C + 10 * k, cy + 20 * k), (C - 10 * k, cy + 20 * k),
                     (C - 10 * k, cy + 14 * k)],
                    grad=grad("#ffffff", col, (C, cy - 20 * k), (C, cy + 20 * k)))
        out.append(head)
        out.append(outline(head, sw=2.4))
        out.append(ellipse((C - 7 * k, cy - 2 * k), 5 * k, 6 * k, fill="#1a0a10", mirror=True))
        out.append(poly([(C, cy + 4 * k), (C + 3 * k, cy + 9 * k), (C - 3 * k, cy + 9 * k)], fill="#1a0a10"))
        for dx in (-6, -2, 2, 6):
            out.append(line([(C + dx * k, cy + 14 * k), (C + dx * k, cy + 19 * k)], 1.4, fill="#1a0a10"))
        return out
    return f


def demon_face(eye_col, cy=C):
    def f():
        out = []
        brow = poly([(C - 26, cy - 14), (C - 6, cy - 4), (C - 6, cy), (C - 24, cy - 8)], fill="#1a0408", mirror=True)
        out.append(brow)
        eye = poly([(C - 22, cy - 6), (C - 8, cy - 1), (C - 12, cy + 5), (C - 20, cy + 2)],
                   fill=eye_col, mirror=True)
        out.append(poly([(C - 25, cy - 9), (C - 5, cy - 1), (C - 10, cy + 8), (C - 23, cy + 5)],
                        fill=alpha(eye_col, 0x50), mirror=True))
        out.append(eye)
        mouth = poly([(C - 16, cy + 16), (C + 16, cy + 16), (C + 10, cy + 26), (C - 10, cy + 26)], fill="#1a0408")
        out.append(mouth)
        for dx in (-10, -3, 4, 11):
            out.append(poly([(C + dx - 3, cy + 16), (C + dx + 3, cy + 16), (C + dx, cy + 22)], fill="#f0e8d8"))
        return out
    return f


def horns(col, y=40, size=0.9, x=30):
    def f():
        pts = [(C - x + 6, y + 8), (C - x - 4, y - 4), (C - x - 10, y - 22 * size), (C - x - 2, y - 34 * size),
               (C - x + 2, y - 18 * size), (C - x + 12, y)]
        h = poly(pts, grad=grad(col[1], col[0], (C - x, y - 34 * size), (C - x, y + 8)), mirror=True)
        return [h, outline(h, sw=2.6) | {"mirror": True}]
    return f


def wings(col, y=52):
    def f():
        pts = [(C - 30, y - 8), (C - 48, y - 26), (C - 58, y - 22), (C - 53, y - 10), (C - 58, y - 4),
               (C - 51, y + 4), (C - 56, y + 12), (C - 46, y + 16), (C - 30, y + 14)]
        w = poly(pts, grad=grad(col[1], col[0], (C - 62, y - 20), (C - 30, y + 10)), mirror=True)
        out = [w, outline(w, sw=2.6) | {"mirror": True}]
        for dy in (-8, 2, 10):
            out.append(line([(C - 34, y + dy * 0.5), (C - 52, y + dy)], 1.4, fill="#00000050", mirror=True))
        return out
    return f


def sun_rays(col):
    def f():
        out = []
        for i in range(12):
            t = math.radians(i * 30)
            out.append(poly([(C + 40 * math.cos(t - 0.12), C + 40 * math.sin(t - 0.12)),
                             (C + 62 * math.cos(t), C + 62 * math.sin(t)),
                             (C + 40 * math.cos(t + 0.12), C + 40 * math.sin(t + 0.12))], fill=alpha(col, 0x90)))
        return out
    return f


def magma_cracks(col):
    def f(region):
        out = []
        for pts in ([(C - 30, C - 20), (C - 14, C - 8), (C - 18, C + 10), (C - 4, C + 26)],
                    [(C + 28, C - 24), (C + 14, C - 6), (C + 20, C + 14), (C + 8, C + 30)],
                    [(C - 14, C - 8), (C + 14, C - 6)]):
            out.append(line(pts, 6, fill=alpha(col, 0x50)))
            out.append(line(pts, 2.4, fill=col))
        return out
    return f


def eye_emblem(col, cy=C):
    def f():
        out = [ellipse((C, cy), 18, 11, fill="#f0e8d8"), ellipse((C, cy), 9, 9, fill=col),
               ellipse((C, cy), 3, 8, fill="#100408"), circle((C - 3, cy - 4), 2, fill="#ffffff")]
        out.append(outline(ellipse((C, cy), 18, 11), sw=2.4))
        return out
    return f


WOOD = ("#6a4220", "#b98446")
WOOD2 = ("#5e3a1a", "#a8743c")
STEEL_S = ("#6d7788", "#e0e8f2")
IRON_S = ("#4d5460", "#a8b0ba")


def ring_studs(r, n, a0=-90):
    return [(C + r * math.cos(math.radians(a0 + i * 360 / n)), C + r * math.sin(math.radians(a0 + i * 360 / n)))
            for i in range(n)]


SHIELDS = [
    # 0 plank
    dict(shape="tower", w=22, body=WOOD, behind=[], field=[],
         over=[], rim=None, _plank=True),
    dict(shape="tower", w=34, body=WOOD2, _planks=3),                                                # 1 lashed planks
    dict(shape="round", r=36, body=WOOD, field=[wood_lines(36)], over=[boss(7, IRON_S)]),            # 2 buckler
    dict(shape="round", r=42, rim=IRON_S, rim_w=6, body=("#2a2a4a", "#5a5a8a"), field=[wood_lines(36)],
         over=[boss(9, IRON_S)], studs=ring_studs(39, 8)),                                           # 3 rimmed round
    dict(shape="round", r=46, rim=BRONZE, rim_w=7, body=("#8a2a1a", "#d05a3a"), field=[wood_lines(39)],
         over=[boss(12, BRONZE, spike=True)], studs=ring_studs(42.5, 10), stud_col="#ffe0a0"),       # 4 painted round
    dict(shape="heater", w=38, rim=IRON_S, body=WOOD, field=[wood_lines(40)], studs=[(40, 24), (88, 24), (64, 104)]),  # 5
    dict(shape="heater", w=40, rim=IRON_S, body=STEEL_S, over=[boss(8, IRON_S)]),                    # 6 iron heater
    dict(shape="heater", w=42, rim=IRON_S, body=("#e8e8ec", "#ffffff"), field=[halves("#c02a2a")]),  # 7 quartered
    dict(shape="heater", w=42, rim=GOLD, body=("#1a3a8a", "#3a6ae0"), field=[cross("#f4f0e0")]),     # 8 cross
    dict(shape="kite", w=38, rim=STEEL_S, body=("#2a5a3a", "#4aa060"), field=[chevron("#f0e6c0", y=54)]),  # 9 kite
    dict(shape="kite", w=40, rim=GOLD, body=("#7a1020", "#d0304a"), field=[chevron("#ffd24a", y=50)],
         over=[lambda: gem_at(C, 34, 7, "#2a8ae0")]),                                                 # 10 royal kite
    dict(shape="round", r=48, rim=GOLD, rim_w=8, body=STEEL_S, studs=ring_studs(44, 12),
         over=[boss(14, GOLD, spike=True)], field=[lambda reg: [circle((C, C), 28, fill="#00000000", stroke="#8a94a6", sw=3)]]),  # 11
    dict(shape="tower", w=36, rim=IRON_S, body=WOOD, field=[wood_lines(50)],
         over=[lambda: [rect(C - 5, 14, 10, 102, fill="#8a94a6"), outline(rect(C - 5, 14, 10, 102), sw=2.2)],
               boss(10, IRON_S)],
         studs=[(C, 22), (C, 106), (38, 40), (90, 40), (38, 90), (90, 90)]),                          # 12 tower
    dict(shape="tower", w=40, rim=GOLD, body=STEEL_S, field=[cross("#b8c0ca", w=6)],
         over=[star_emblem("#ffb020", r=13, cy=52)], studs=[(36, 30), (92, 30), (36, 100), (92, 100)]),  # 13 steel tower
    dict(shape="heater", w=44, rim=GOLD, body=("#10205a", "#2a4ab0"), over=[star_emblem("#ffc020", r=20, cy=56)],
         studs=[(36, 26), (92, 26)]),                                                                 # 14 star heater
    dict(shape="kite", w=42, rim=GOLD, body=("#5a1a7a", "#a04ad0"),
         field=[chevron("#ffd24a", y=62, depth=12, w=5)],
         over=[lambda: gem_at(C, 44, 10, "#ff2a6a"), lambda: gem_at(C - 22, 34, 5, "#40d0ff", mirror=True)]),  # 15
    dict(shape="round", r=48, rim=("#3a7ab0", "#bfefff"), rim_w=8, body=("#5ab8e8", "#e8fbff"),
         field=[crystal_facets("#ffffff")], aura="#9ae6ff",
         over=[lambda: gem_at(C, C, 13, "#40c0ff"), lambda: [sparkle(40, 36, 6, "#ffffff"), sparkle(90, 86, 5, "#ffffff")]]),  # 16 frost
    dict(shape="heater", w=44, rim=GOLD, body=("#0e5a30", "#30c070"), over=[leaf_emblem("#20b060")],
         studs=[(36, 26), (92, 26)]),                                                                 # 17 emerald
    dict(shape="kite", w=42, rim=("#c09010", "#fff08a"), body=("#2a1a5a", "#6a4ad0"),
         over=[bolt_emblem("#fff27a", cy=60)], aura="#fff27a"),                                       # 18 storm
    dict(shape="heater", w=44, rim=("#5a1a0a", "#c05020"), body=("#8a1a0a", "#e04a1a"),
         over=[flame_emblem(("#ff6a0a", "#ffd23a", "#fff6b0"), cy=60)], aura="#ff7a1a",
         studs=[(36, 26), (92, 26)]),                                                                 # 19 flame
    dict(shape="round", r=48, rim=("#1a4a3a", "#4aa080"), rim_w=8, body=("#0e4a3a", "#2a9a7a"),
         field=[scales("#1a7a5a", "#2aa07a")], over=[lambda: gem_at(C, C, 11, "#ffd040")],
         studs=ring_studs(44, 10), stud_col="#ffd040"),                                               # 20 dragon scale
    dict(shape="spiky", r=42, rim=IRON_S, rim_w=7, body=("#2a2a34", "#6a6a7a"), spikes=(8, 14, IRON_S),
         over=[boss(12, IRON_S, spike=True)], studs=ring_studs(38.5, 8, -67.5)),                     # 21 spiked
    dict(shape="heater", w=44, rim=DARK, body=("#1a0a2a", "#4a2080"), over=[rune_circle("#d080ff", cy=58)],
         aura="#b060ff"),                                                                             # 22 void
    dict(shape="kite", w=42, rim=("#2a0a0a", "#6a1a1a"), body=("#5a0010", "#c02030"), field=[drips("#ff4050")],
         over=[lambda: gem_at(C, 64, 11, "#ff2030")]),                                               # 23 blood
    dict(shape="heater", w=44, rim=("#4a3a2a", "#a89878"), body=("#1a1418", "#4a3a40"),
         over=[skull("#c8bca0", cy=58)], studs=[(36, 26), (92, 26)], stud_col="#e0d8c0"),             # 24 skull
    dict(shape="spiky", r=44, rim=("#2a0a0a", "#6a1a1a"), rim_w=7, body=("#6a0a10", "#c02028"),
         spikes=(10, 10, ("#4a3a30", "#e0d8c0")), over=[horns(("#6a5a4a", "#f0e6d0"), x=24),
                                                        demon_face("#ffd030", cy=60)]),               # 25 demon face
    dict(shape="round", r=40, rim=("#a89870", "#f0e6c8"), rim_w=7, body=("#2a2026", "#5a4a50"),
         behind=[wings(("#a89870", "#f8f0dc"), y=56)], over=[skull("#f0e6c8", cy=62, k=0.9)]),        # 26 bone wings
    dict(shape="kite", w=42, rim=("#0c0810", "#3a2a4a"), body=("#0c0810", "#2a1a3a"), aura="#9040ff",
         over=[eye_emblem("#b060ff", cy=54), lambda: gem_at(C - 22, 96, 4, "#c060ff", mirror=True)]),  # 27 shadow
    dict(shape="spiky", r=44, rim=("#1a0606", "#6a1a10"), rim_w=7, body=("#1a0606", "#4a100a"),
         spikes=(10, 12, ("#1a0606", "#ff6a1a")), field=[magma_cracks("#ffb03a")], aura="#ff3a0a",
         over=[boss(10, ("#6a1a10", "#ffb03a"))]),                                                    # 28 hellfire
    dict(shape="round", r=46, rim=("#b07818", "#fff2a0"), rim_w=8, body=("#f0e0b0", "#fffbe8"),
         behind=[sun_rays("#fff2a0")], over=[star_emblem("#ffb020", r=22), lambda: gem_at(C, C, 7, "#ff3050")],
         studs=ring_studs(42, 12), stud_col="#fff6c0"),                                               # 29 divine
    dict(shape="heater", w=46, rim=("#1a0610", "#8a1a4a"), body=("#3a0628", "#a0206a"), aura="#ff40c0",
         over=[horns(("#2a0a1a", "#e060a0"), y=36, size=0.8, x=26), eye_emblem("#40ffb0", cy=60)],
         field=[magma_cracks("#ff90e0")]),                                                            # 30 chaos
    dict(shape="spiky", r=44, rim=("#2a0a06", "#d0a030"), rim_w=8, body=("#1a0206", "#7a0a14"),
         spikes=(12, 13, ("#2a0a06", "#ffd060")), aura="#ff2a10",
         behind=[wings(("#3a0a0a", "#a02020"), y=58)],
         over=[horns(("#2a0a06", "#f0c060"), x=24), demon_face("#ff3a10", cy=60),
               lambda: gem_at(C, 34, 6, "#ffd040")]),                                                 # 31 demon lord
]


def shield_pictures():
    pics = []
    for i, p in enumerate(SHIELDS):
        if p.get("_plank"):
            s = planks([(46, 82)], 10, 118, [WOOD])()
            s += rope([40, 88], 40, 88)()
            s.append(line([(52, 70), (58, 60)], 1.4, fill="#00000050"))
        elif p.get("_planks"):
            s = planks([(26, 51), (51, 77), (77, 102)], 12, 116, [WOOD2, WOOD, WOOD2])()
            s += rope([36, 92], 22, 106)()
        else:
            s = shield(p)
        pics.append(s)
    return pics


# ---- potions ---------------------------------------------------------------------

def bottle_body(kind, k):
    """Glass outline (without neck) centred on the box, scaled by k."""
    cy = 78
    if kind == "vial":
        w, top, bot = 11 * k, 40, 100 + 8 * k
        return [(C - w, top), (C + w, top)] + arc(C, bot - w, w, w, 0, 180, 12) + [], top
    if kind == "drop":
        r = 24 * k
        return [(C - 7, 46), (C + 7, 46)] + arc(C, 120 - r, r, r, -40, 220, 30), 46
    if kind == "round":
        r = 30 * k
        pts = arc(C, cy, r, r, -70, 250, 40)
        return pts, cy - r * math.sin(math.radians(70))
    if kind == "cone":
        w, top, bot = 36 * k, 44, 112
        return [(C - 8, top), (C + 8, top), (C + w, bot - 6), (C + w - 4, bot), (C - w + 4, bot), (C - w, bot - 6)], top
    if kind == "square":
        w = 26 * k
        return [(C - w + 6, 48), (C + w - 6, 48), (C + w, 56), (C + w, 110), (C + w - 4, 114),
                (C - w + 4, 114), (C - w, 110), (C - w, 56)], 48
    if kind == "heart":
        r = 17 * k
        pts = arc(C - r * 0.9, 66, r, r, 140, 360, 12)[:-1] + arc(C + r * 0.9, 66, r, r, 180, 400, 12)[1:]
        pts.append((C, 66 + r * 2.6))
        return pts, 66 - r
    if kind == "tall":
        w = 20 * k
        return [(C - 8, 40), (C + 8, 40), (C + w, 62), (C + w, 108), (C + w - 6, 114), (C - w + 6, 114),
                (C - w, 108), (C - w, 62)], 40
    if kind == "diamond":
        w = 32 * k
        return [(C - 8, 44), (C + 8, 44), (C + w, 76), (C, 116), (C - w, 76)], 44
    if kind == "star":
        return star(C, 80, 34 * k, 18 * k, 5, -90), 46
    if kind == "hex":
        pts = [(C + 30 * k * math.cos(math.radians(a)), 80 + 32 * k * math.sin(math.radians(a)))
               for a in range(-90, 270, 60)]
        return pts, 80 - 32 * k
    if kind == "skull":
        pts = arc(C, 74, 28 * k, 26 * k, 150, 390, 24) + [(C + 16, 104), (C + 14, 114), (C - 14, 114), (C - 16, 104)]
        return pts, 74 - 26 * k
    if kind == "orb":
        r = 30 * k
        pts = arc(C, 78, r, r, -75, 255, 44)
        return pts, 78 - r * math.sin(math.radians(75))
    raise ValueError(kind)


def potion(p):
    s = []
    kind = p["kind"]
    k = p.get("k", 1.0)
    body, top = bottle_body(kind, k)
    liq_a, liq_b = p["liquid"]
    ys = [y for _, y in body]
    xs = [x for x, _ in body]
    bot = max(ys)
    cx = (min(xs) + max(xs)) / 2
    cy = (min(ys) + max(ys)) / 2
    neck_w = p.get("neck_w", 7 * min(1.2, k))
    neck_h = p.get("neck_h", 12)
    neck_top = top - neck_h

    if "aura" in p:
        for rr, a in ((1.0, 0x1c), (0.86, 0x24), (0.72, 0x30), (0.58, 0x40)):
            s.append(circle((C, cy - 2), 56 * rr, fill=alpha(p["aura"], a)))
    for part in p.get("behind", []):
        s += part()

    glass = poly(body, fill=p.get("glass", "#e4f2ff58"))
    neck = rect(C - neck_w, neck_top, neck_w * 2, neck_h + 3, fill=p.get("glass", "#e4f2ff58"))
    s.append(neck)
    s.append(glass)
    level = top + (bot - top) * p.get("level", 0.35)
    liq = inset(clip_below(body, level), 0.86, cx, cy + 2)
    if len(liq) >= 3:
        s.append(poly(liq, grad=grad(liq_b, liq_a, (C, min(y for _, y in liq)), (C, bot))))
        surf_y = min(y for _, y in liq)
        sx = [x for x, y in liq if abs(y - surf_y) < 0.5]
        if len(sx) >= 2:
            s.append(line([(min(sx) + 1, surf_y + 1), (max(sx) - 1, surf_y + 1)], 2.2, fill=alpha("#ffffff", 0x70)))
        for i, (fx, fy, r) in enumerate(p.get("bubbles", [])):
            s.append(circle((cx + fx, bot - fy), r, fill=alpha("#ffffff", 0x90)))
    # Shine on the glass.
    s.append(line([(min(xs) + 7, cy - 8), (min(xs) + 7, cy + 8)], 3.6, fill="#ffffff90"))
    s.append(circle((min(xs) + 8, cy - 15), 2, fill="#ffffffb0"))
    s.append(outline(glass))
    s.append(outline(neck))
    for part in p.get("deco", []):
        s += part(body, top, neck_top, neck_w)
    # Stopper.
    st = p.get("stopper", "cork")
    if st == "cork":
        c = rect(C - neck_w - 1.5, neck_top - 9, neck_w * 2 + 3, 11, r=2.5, grad=grad("#8a5a2b", "#d8a060", (C - 8, 0), (C + 8, 0)))
        s += [c, outline(c, sw=2.6)]
    elif st == "cap":
        c = rect(C - neck_w - 2.5, neck_top - 8, neck_w * 2 + 5, 10, r=2, grad=grad(p.get("cap", GOLD)[0], p.get("cap", GOLD)[1], (C - 9, 0), (C + 9, 0)))
        knob = circle((C, neck_top - 11), 4, fill=p.get("cap", GOLD)[1])
        s += [knob, outline(knob, sw=2.4), c, outline(c, sw=2.6)]
    elif st == "gem":
        c = rect(C - neck_w - 2.5, neck_top - 6, neck_w * 2 + 5, 8, r=2, grad=grad(GOLD[0], GOLD[1], (C - 9, 0), (C + 9, 0)))
        s += [c, outline(c, sw=2.6)]
        s += gem_at(C, neck_top - 14, 9, p.get("gem", "#ff3050"))
    elif st == "heart":
        hp = arc(C - 4.5, neck_top - 12, 5, 5, 140, 360, 8)[:-1] + arc(C + 4.5, neck_top - 12, 5, 5, 180, 400, 8)[1:] + [(C, neck_top - 1)]
        h = poly(hp, grad=grad("#ffb0c0", "#e0204a", (C, neck_top - 18), (C, neck_top)))
        s += [h, outline(h, sw=2.4)]
    elif st == "flame":
        f = poly([(C, neck_top - 22), (C + 6, neck_top - 10), (C + 9, neck_top - 14), (C + 9, neck_top - 2),
                  (C - 9, neck_top - 2), (C - 9, neck_top - 14), (C - 6, neck_top - 10)],
                 grad=grad("#fff6a0", "#ff5a0a", (C, neck_top - 22), (C, neck_top)))
        s += [f, outline(f, sw=2.4)]
    elif st == "skull":
        s += skull("#e8dcc0", cy=neck_top - 10, k=0.5)()
    elif st == "eye":
        ball = circle((C, neck_top - 9), 9, fill="#f0e8d8")
        s += [ball, circle((C, neck_top - 9), 5, fill=p.get("gem", "#b060ff")), circle((C, neck_top - 9), 2, fill="#100408"),
              outline(ball, sw=2.4)]
    elif st == "horns":
        c = rect(C - neck_w - 2.5, neck_top - 8, neck_w * 2 + 5, 10, r=2, grad=grad("#2a0a06", "#c04020", (C - 9, 0), (C + 9, 0)))
        hn = poly([(C - 6, neck_top - 6), (C - 16, neck_top - 14), (C - 20, neck_top - 28), (C - 12, neck_top - 18),
                   (C - 2, neck_top - 8)], grad=grad("#f0e0c0", "#6a4a30", (C - 18, neck_top - 28), (C, neck_top)), mirror=True)
        s += [hn, outline(hn, sw=2.4) | {"mirror": True}, c, outline(c, sw=2.6)]
        s += gem_at(C, neck_top - 14, 6, p.get("gem", "#ffd040"))
    for part in p.get("over", []):
        s += part(body, top, neck_top, neck_w)
    return s


def band(col, y_frac):
    def f(body, top, neck_top, neck_w):
        ys = [y for _, y in body]
        y = top + (max(ys) - top) * y_frac
        pts = [x for x, yy in body]
        w = (max(pts) - min(pts)) / 2
        # Width of the body at y: scan the outline edges.
        xs = []
        for i in range(len(body)):
            a, b = body[i], body[(i + 1) % len(body)]
            if (a[1] - y) * (b[1] - y) <= 0 and a[1] != b[1]:
                xs.append(a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]))
        if len(xs) >= 2:
            x0, x1 = min(xs), max(xs)
        else:
            x0, x1 = C - w, C + w
        b_ = rect(x0 - 1, y - 3.5, x1 - x0 + 2, 7, r=2, grad=grad(col[0], col[1], (x0, 0), (x1, 0)))
        return [b_, outline(b_, sw=2.2)]
    return f


def neck_ring(col):
    def f(body, top, neck_top, neck_w):
        r_ = rect(C - neck_w - 2, top - 5, neck_w * 2 + 4, 6, r=2, grad=grad(col[0], col[1], (C - 9, 0), (C + 9, 0)))
        return [r_, outline(r_, sw=2.2)]
    return f


def label(col, text_col="#7a1a1a"):
    def f(body, top, neck_top, neck_w):
        ys = [y for _, y in body]
        cy = (min(ys) + max(ys)) / 2 + 6
        lb = rect(C - 13, cy - 8, 26, 16, r=3, fill=col)
        cr = [rect(C - 2, cy - 5, 4, 10, fill=text_col), rect(C - 5, cy - 2, 10, 4, fill=text_col)]
        return [lb, outline(lb, sw=2.0)] + cr
    return f


def string_tag():
    def f(body, top, neck_top, neck_w):
        return [line([(C + neck_w, top - 6), (C + neck_w + 10, top + 4), (C + neck_w + 12, top + 12)], 1.6, fill="#c8a060"),
                poly([(C + neck_w + 7, top + 10), (C + neck_w + 18, top + 10), (C + neck_w + 18, top + 22),
                      (C + neck_w + 7, top + 22)], fill="#e8d8b0", stroke=OUT, sw=1.8)]
    return f


def side_sparkles(col, n=3):
    def f(body, top, neck_top, neck_w):
        spots = [(22, 40, 6), (104, 52, 5), (100, 100, 4.5), (26, 96, 4)][:n]
        return [sparkle(x, y, r, col) for x, y, r in spots]
    return f


def p_wings(col):
    def f(body, top, neck_top, neck_w):
        pts = [(C - 24, 70), (C - 44, 50), (C - 58, 50), (C - 52, 60), (C - 60, 66), (C - 50, 72),
               (C - 56, 80), (C - 42, 82), (C - 24, 86)]
        w = poly(pts, grad=grad(col[1], col[0], (C - 58, 52), (C - 24, 84)), mirror=True)
        return [w, outline(w, sw=2.6) | {"mirror": True},
                line([(C - 28, 76), (C - 48, 62)], 1.4, fill="#00000040", mirror=True)]
    return f


def p_horns(col):
    def f(body, top, neck_top, neck_w):
        pts = [(C - 20, 62), (C - 34, 50), (C - 42, 30), (C - 32, 38), (C - 14, 56)]
        h = poly(pts, grad=grad(col[1], col[0], (C - 40, 30), (C - 16, 60)), mirror=True)
        return [h, outline(h, sw=2.4) | {"mirror": True}]
    return f


def cage(col):
    def f(body, top, neck_top, neck_w):
        out = []
        for dx in (-18, 0, 18):
            half = math.sqrt(max(0.0, 30 ** 2 - dx ** 2))
            pts = [(C + dx * 0.7, 78 - half)] + [(C + dx, 78)] + [(C + dx * 0.7, 78 + half)]
            out.append(line(pts, 3.6, fill=col[1], stroke=OUT, sw=1.4))
        out.append(line([(C - 30, 78), (C + 30, 78)], 3.6, fill=col[1], stroke=OUT, sw=1.4))
        return out
    return f


def halo(col):
    def f(body, top, neck_top, neck_w):
        return [ellipse((C, neck_top - 22), 16, 5, fill="#00000000", stroke=col, sw=3.4)]
    return f


def stand(col):
    def f(body, top, neck_top, neck_w):
        base = poly([(C - 22, 114), (C + 22, 114), (C + 16, 122), (C - 16, 122)], grad=grad(col[0], col[1], (C - 22, 0), (C + 22, 0)))
        return [base, outline(base, sw=2.4)]
    return f


RED = ("#7a0010", "#ff3a4a")
POTIONS = [
    dict(kind="vial", k=1.45, liquid=RED, level=0.3, neck_w=7, neck_h=6),                            # 0 stout vial
    dict(kind="drop", k=1.0, liquid=("#a02a00", "#ff8a3a"), level=0.3, neck_w=6, neck_h=8,
         bubbles=[(-6, 12, 2.2), (5, 20, 1.6)]),                                                      # 1 teardrop
    dict(kind="round", k=0.8, liquid=RED, level=0.35, neck_h=14),                                     # 2
    dict(kind="round", k=0.95, liquid=("#8a0050", "#ff50a8"), level=0.3, neck_h=14, deco=[string_tag()],
         bubbles=[(-6, 14, 2.4), (8, 22, 1.6)]),                                                      # 3
    dict(kind="cone", k=0.85, liquid=("#a01a10", "#ff6a3a"), level=0.4, neck_h=10),                  # 4
    dict(kind="cone", k=1.0, liquid=("#5a0a5a", "#d050c8"), level=0.35, neck_h=10, deco=[label("#f0e6d0")],
         bubbles=[(-14, 10, 2.4), (10, 18, 2), (2, 26, 1.4)]),                                        # 5
    dict(kind="round", k=1.05, liquid=("#a04a00", "#ffa830"), level=0.3, neck_h=22, neck_w=6,
         deco=[neck_ring(GOLD)], bubbles=[(-8, 16, 2.6), (6, 26, 1.8)]),                              # 6
    dict(kind="square", k=0.95, liquid=("#a0102a", "#ff5070"), level=0.28, neck_h=12,
         deco=[label("#f0e6d0")]),                                                                    # 7
    dict(kind="square", k=1.05, liquid=("#4a10a0", "#a070ff"), level=0.25, neck_h=12, stopper="cap",
         deco=[band(GOLD, 0.2)]),                                                                     # 8
    dict(kind="heart", k=1.0, liquid=("#c00030", "#ff6088"), level=0.3, neck_h=12, stopper="cork",
         bubbles=[(-10, 18, 2.2), (6, 12, 1.8)]),                                                     # 9
    dict(kind="heart", k=1.15, liquid=("#b07800", "#ffe040"), level=0.25, neck_h=10, stopper="heart",
         deco=[neck_ring(GOLD)], over=[side_sparkles("#ffd0e0", 2)]),                                 # 10
    dict(kind="tall", k=1.0, liquid=("#9a0070", "#ff50d0"), level=0.3, stopper="cap",
         deco=[band(GOLD, 0.25), band(GOLD, 0.85)], bubbles=[(-6, 14, 2.2), (5, 30, 1.6)]),           # 11
    dict(kind="diamond", k=1.0, liquid=("#c04000", "#ffb030"), level=0.4, stopper="cap",
         deco=[neck_ring(GOLD)], bubbles=[(0, 14, 2.2)]),                                             # 12
    dict(kind="orb", k=1.0, liquid=("#8a0010", "#ff3040"), level=0.32, neck_h=12, stopper="gem", gem="#ff5030",
         deco=[neck_ring(GOLD)], bubbles=[(-10, 16, 2.6), (8, 24, 2), (0, 34, 1.4)]),                 # 13
    dict(kind="square", k=1.1, liquid=("#0a7a2a", "#50f080"), level=0.25, stopper="cap",
         deco=[band(GOLD, 0.2), label("#f0f0d0", "#0a6a2a")], aura="#50f080"),                        # 14
    dict(kind="tall", k=1.15, liquid=("#007a7a", "#40f0e0"), level=0.25, stopper="gem", gem="#40f0e0",
         deco=[band(GOLD, 0.22), band(GOLD, 0.86)], over=[side_sparkles("#d0fff8", 2)]),              # 15
    dict(kind="round", k=1.12, liquid=("#0030a0", "#40a0ff"), level=0.28, neck_h=14, stopper="gem",
         gem="#40a0ff", deco=[neck_ring(GOLD), band(GOLD, 0.5)], aura="#40a0ff",
         bubbles=[(-10, 16, 2.6), (10, 24, 2)]),                                                      # 16
    dict(kind="star", k=1.0, liquid=("#c03080", "#ffc0e0"), level=0.35, neck_h=8, stopper="cap",
         aura="#ffa0d8", over=[side_sparkles("#ffffff", 3)]),                                         # 17
    dict(kind="hex", k=1.05, liquid=("#0a6a6a", "#40f0e0"), level=0.3, neck_h=12, stopper="gem", gem="#d0fff8",
         deco=[neck_ring(("#6a6a7a", "#e0e0f0"))], aura="#40f0e0"),                                  # 18
    dict(kind="diamond", k=1.12, liquid=("#c0a000", "#fff27a"), level=0.3, stopper="gem", gem="#fff27a",
         aura="#fff27a", deco=[neck_ring(("#4a3a8a", "#a090e0"))], over=[side_sparkles("#fffbd0", 3)]),  # 19
    dict(kind="orb", k=1.08, liquid=("#a01000", "#ff6020"), level=0.3, neck_h=12, stopper="flame",
         aura="#ff7a1a", deco=[neck_ring(("#3a0a06", "#a02a10"))], bubbles=[(-10, 16, 2.8), (8, 28, 2.2)]),  # 20
    dict(kind="tall", k=1.2, liquid=("#5a0008", "#e01020"), level=0.22, stopper="skull",
         deco=[band(("#2a0a0a", "#6a1a1a"), 0.86)], bubbles=[(-6, 14, 2.2)]),                         # 21
    dict(kind="skull", k=1.0, liquid=("#106a10", "#70ff50"), level=0.42, neck_h=10, stopper="cork",
         aura="#70ff50", over=[lambda b, t, n, w: [ellipse((C - 10, 74), 6, 7, fill="#1a2a10a0", mirror=True)]]),  # 22
    dict(kind="orb", k=1.12, liquid=("#3a0a6a", "#c060ff"), level=0.25, neck_h=12, stopper="gem",
         gem="#e0a0ff", over=[cage(GOLD)], deco=[stand(GOLD)], aura="#b060ff"),                       # 23
    dict(kind="tall", k=1.15, liquid=("#d0a020", "#fff8d0"), level=0.25, stopper="cap",
         behind=[lambda: p_wings(("#c0c8e0", "#ffffff"))(None, 0, 0, 0)], aura="#fff6c0",
         deco=[band(GOLD, 0.22), band(GOLD, 0.86)]),                                                  # 24
    dict(kind="round", k=1.12, liquid=("#8a0000", "#ff4020"), level=0.28, neck_h=12, stopper="horns",
         gem="#ffd040", aura="#ff3010", deco=[band(("#2a0a06", "#c04020"), 0.55)],
         bubbles=[(-10, 16, 2.6), (8, 26, 2)]),                                                       # 25
    dict(kind="hex", k=1.12, liquid=("#0a5a3a", "#40e0a0"), level=0.28, neck_h=12, stopper="eye", gem="#ffd040",
         aura="#40e0a0", deco=[neck_ring(DARK)], over=[side_sparkles("#e0c0ff", 2)]),                 # 26
    dict(kind="orb", k=1.15, liquid=("#0a0014", "#5020a0"), level=0.15, neck_h=12, stopper="gem", gem="#c060ff",
         aura="#9040ff", deco=[neck_ring(DARK)],
         over=[lambda b, t, n, w: [sparkle(C - 10, 82, 5, "#ffffff"), sparkle(C + 12, 94, 3.5, "#e0c0ff"),
                                   circle((C + 4, 70), 1.6, fill="#ffffff"), circle((C - 14, 100), 1.4, fill="#ffffff")]]),  # 27
    dict(kind="diamond", k=1.2, liquid=("#6a0a00", "#ff8a10"), level=0.22, stopper="flame", aura="#ff3a0a",
         glass="#40101880", deco=[neck_ring(("#1a0606", "#6a1a10"))], behind=[lambda: p_horns(("#1a0606", "#a03010"))(None, 0, 0, 0)],
         over=[lambda b, t, n, w: [line([(C - 14, 82), (C, 92), (C + 10, 84)], 2.2, fill="#ffe060")]]),  # 28
    dict(kind="round", k=1.15, liquid=("#c08000", "#fff6a0"), level=0.22, neck_h=12, stopper="gem", gem="#ffffff",
         aura="#fff2a0", deco=[neck_ring(GOLD), band(GOLD, 0.5)], over=[halo("#fff2a0"), side_sparkles("#ffffff", 4)]),  # 29
    dict(kind="star", k=1.12, liquid=("#a00060", "#ff60c0"), level=0.25, neck_h=8, stopper="eye", gem="#40ffb0",
         aura="#ff40c0", behind=[lambda: p_wings(("#2a0a1a", "#a02060"))(None, 0, 0, 0)]),              # 30
    dict(kind="orb", k=1.18, liquid=("#6a0000", "#ff2a10"), level=0.2, neck_h=12, stopper="horns", gem="#ffd040",
         aura="#ff2a10", glass="#30081080",
         behind=[lambda: p_wings(("#3a0a0a", "#c02020"))(None, 0, 0, 0)],
         deco=[neck_ring(GOLD), band(GOLD, 0.5), stand(GOLD)],
         bubbles=[(-12, 16, 3), (10, 24, 2.4), (0, 36, 1.8)], over=[side_sparkles("#ffe0a0", 3)]),     # 31
]


def potion_pictures():
    return [potion(p) for p in POTIONS]


def weapon_pictures():
    pics = []
    for p in WEAPONS:
        if p == "stick":
            pics.append(stick())
        elif p == "club":
            pics.append(club(False))
        elif p == "spiked":
            pics.append(club(True))
        else:
            pics.append(weapon(p))
    return pics


def write(name, shapes, pivot):
    doc = {"w": BOX, "h": BOX, "ppu": 100, "pivot": [round(pivot[0], 4), round(pivot[1], 4)], "shapes": shapes}
    with open(os.path.join(DEST, name + ".json"), "w") as f:
        json.dump(doc, f, separators=(",", ":"))
        f.write("\n")


def main():
    os.makedirs(DEST, exist_ok=True)
    grip_pivot = (WEAPON_GRIP[0] / BOX, WEAPON_GRIP[1] / BOX)
    for cat, pics, pivot in (("weapon", weapon_pictures(), grip_pivot),
                             ("shield", shield_pictures(), (0.5, 0.5)),
                             ("potion", potion_pictures(), (0.5, 0.5))):
        assert len(pics) == 32, (cat, len(pics))
        for i, shapes in enumerate(pics):
            write("%s_%02d" % (cat, i), shapes, pivot)


if __name__ == "__main__":
    main()
