#!/usr/bin/env python3
"""gen_story_art.py — writes the nine story pictures (one per caption; the
opening tells all nine, the ending 0..2 before its fight and 3..8 after) and
the final battle's backdrop into assets/art/story/.

Run from anywhere:  python3 tools/gen_story_art.py
The JSON is committed; the build never runs this script. Same look as the
battle art: flat gradients, a dark outline (#140a18) on every part.

  story_0        the demon king on his throne, a red storm gathering behind it
  story_1        a horned challenger steps out of the storm, blade raised
  story_2        the two clash, sparks flying between their blades
  story_3        the challenger stands on the throne steps; the king's crown rolls away
  story_4        the crownless king trudges out of the hall's gate, head low
  story_5        the king tumbles off the cliff at the edge of the demon world
  story_6        alone on a rock under a pale moon in a barren waste
  story_7        in a cave he gathers magic in one hand and forges a glowing blade
  story_8        armed with sword, shield and potion, eyes blazing, he turns toward the far castle
  final_backdrop the throne hall where the final battle is fought
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vector_shapes import circle, ellipse, grad, line, poly, rect  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DEST = os.path.join(HERE, "..", "assets", "art", "story")
OUT = "#140a18"
W, H = 600, 420  # story picture box, reference pixels


def save(name, w, h, shapes, ppu=100, pivot=(0.5, 0.5)):
    d = {"w": w, "h": h, "ppu": ppu, "pivot": [pivot[0], pivot[1]], "shapes": shapes}
    os.makedirs(DEST, exist_ok=True)
    with open(os.path.join(DEST, name + ".json"), "w") as f:
        json.dump(d, f, separators=(",", ":"))


def frame(sky_top, sky_bottom):
    """The picture's sky and floor, inside a dark rounded frame."""
    return [
        rect(0, 0, W, H, 18, grad=grad(sky_top, sky_bottom, (0, 0), (0, H))),
        rect(0, 300, W, 120, 0, grad=grad("#3a1e2a", "#1a0c14", (0, 300), (0, H))),
        line([(0, 300), (W, 300)], 4, fill="#5a2c3c"),
    ]


def border():
    return [rect(4, 4, W - 8, H - 8, 16, stroke=OUT, sw=8), rect(12, 12, W - 24, H - 24, 12, stroke="#8a5a2a", sw=3)]


def throne(x, y, s=1.0):
    """A spiked throne whose seat is at (x, y)."""
    def p(px, py):
        return (x + px * s, y + py * s)
    return [
        poly([p(-60, 10), p(-60, -150), p(-40, -190), p(-20, -150), p(0, -200), p(20, -150), p(40, -190),
              p(60, -150), p(60, 10)], grad=grad("#5a1a2a", "#2a0a14", p(0, -200), p(0, 10)), stroke=OUT, sw=4),
        rect(x - 75 * s, y, 150 * s, 30 * s, 4, grad=grad("#7a2a3a", "#3a0e18", p(0, 0), p(0, 30)), stroke=OUT, sw=4),
        circle(p(0, -120), 14 * s, fill="#ff4a3a", stroke=OUT, sw=3),
    ]


def demon(x, y, s=1.0, body="#b02838", horn="#f0e0c0", facing=1, crown=False, blade=False, arm_up=False,
          mood="calm"):
    """A squat horned demon standing with its feet at (x, y); facing 1 looks right.
    mood: "calm" round yellow eyes, "sad" lowered lids and a frown, "rage" red glowing eyes."""
    f = facing

    def p(px, py):
        return (x + f * px * s, y + py * s)
    shapes = [
        ellipse((x, y), 46 * s, 8 * s, fill="#00000055"),
        rect(x - 30 * s, y - 30 * s, 22 * s, 30 * s, 6, fill=body, stroke=OUT, sw=3),
        rect(x + 8 * s, y - 30 * s, 22 * s, 30 * s, 6, fill=body, stroke=OUT, sw=3),
        ellipse((x, y - 70 * s), 44 * s, 46 * s, grad=grad(body, "#3a0a14", (x, y - 116 * s), (x, y - 24 * s)),
                stroke=OUT, sw=4),
        poly([p(-26, -106), p(-46, -150), p(-12, -116)], fill=horn, stroke=OUT, sw=3),
        poly([p(26, -106), p(46, -150), p(12, -116)], fill=horn, stroke=OUT, sw=3),
    ]
    if mood == "sad":
        shapes += [ellipse(p(14, -76), 8 * s, 4 * s, fill="#ffe070", stroke=OUT, sw=2),
                   ellipse(p(-8, -76), 8 * s, 4 * s, fill="#ffe070", stroke=OUT, sw=2),
                   line([p(4, -90), p(22, -84)], 3 * s, fill=OUT), line([p(-16, -84), p(0, -90)], 3 * s, fill=OUT),
                   line([p(-6, -54), p(6, -60), p(18, -54)], 3 * s, fill=OUT)]
    elif mood == "rage":
        shapes += [ellipse(p(14, -80), 16 * s, 12 * s, fill="#ff3a2a44"),
                   ellipse(p(-8, -80), 16 * s, 12 * s, fill="#ff3a2a44"),
                   poly([p(4, -86), p(24, -90), p(22, -74), p(6, -76)], fill="#ff4a2a", stroke=OUT, sw=2),
                   poly([p(-18, -90), p(2, -86), p(0, -76), p(-16, -74)], fill="#ff4a2a", stroke=OUT, sw=2),
                   poly([p(-8, -60), p(18, -60), p(14, -52), p(-4, -52)], fill=OUT)]
    else:
        shapes += [ellipse(p(14, -80), 9 * s, 7 * s, fill="#ffe070", stroke=OUT, sw=2),
                   ellipse(p(-8, -80), 9 * s, 7 * s, fill="#ffe070", stroke=OUT, sw=2),
                   line([p(-6, -58), p(18, -58)], 3 * s, fill=OUT)]
    if crown:
        shapes.append(poly([p(-22, -112), p(-22, -136), p(-10, -124), p(0, -142), p(10, -124), p(22, -136),
                            p(22, -112)], fill="#ffcf4d", stroke=OUT, sw=3))
    if blade:
        hand = p(44, -100 if arm_up else -64)
        tip = p(90, -190) if arm_up else p(120, -90)
        shapes.append(line([p(30, -70), hand], 12 * s, fill=body, stroke=OUT, sw=3))
        shapes.append(line([hand, tip], 10 * s, fill="#d8e4f0", stroke=OUT, sw=3))
    return shapes


def storm(cx, cy, colour):
    return [ellipse((cx + dx, cy + dy), rx, ry, fill=colour)
            for dx, dy, rx, ry in ((-60, 0, 110, 50), (50, -20, 120, 60), (0, 30, 150, 46))]


def bolt(x, y):
    return [poly([(x, y), (x + 18, y + 50), (x + 6, y + 52), (x + 24, y + 110), (x - 8, y + 44), (x + 4, y + 42)],
                 fill="#ffe9a8", stroke=OUT, sw=2)]


def spark(cx, cy, r):
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        rr = r if i % 2 == 0 else r * 0.4
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [poly(pts, fill="#ffe070", stroke="#ff8a3a", sw=3)]


def story_0():
    s = frame("#3a0a1a", "#7a1a2a")
    s += storm(420, 80, "#20060c99") + bolt(470, 40)
    s += throne(300, 290, 1.1)
    s += demon(300, 296, 0.9, crown=True)
    return s + border()


def story_1():
    s = frame("#2a0a22", "#6a1a3a")
    s += storm(460, 100, "#14040c99") + bolt(520, 60)
    s += throne(150, 290, 0.8)
    s += demon(150, 296, 0.75, crown=True)
    s += demon(440, 330, 1.15, body="#5a2a8a", horn="#d0c0ff", facing=-1, blade=True, arm_up=True)
    return s + border()


def story_2():
    s = frame("#4a0a0a", "#9a3a1a")
    s += demon(190, 330, 1.1, crown=True, blade=True)
    s += demon(410, 330, 1.1, body="#5a2a8a", horn="#d0c0ff", facing=-1, blade=True)
    s += spark(300, 234, 46)
    return s + border()


def story_3():
    s = frame("#1a0a2a", "#4a1a4a")
    s += throne(320, 290, 1.1)
    s += demon(320, 296, 0.9, body="#5a2a8a", horn="#d0c0ff", facing=-1, blade=True, arm_up=True)
    s += demon(120, 352, 0.8, facing=1)
    # the fallen crown, tipped on its side on the floor
    s.append(poly([(190, 360), (214, 346), (210, 362), (230, 360), (214, 372), (226, 384), (200, 378)],
                  fill="#ffcf4d", stroke=OUT, sw=3))
    return s + border()


def final_backdrop():
    """The throne hall: 760 × 560 px at ppu 100, pivot at its bottom middle."""
    w, h = 760, 560
    s = [rect(0, 0, w, h, 0, grad=grad("#1a0610", "#4a0e1e", (0, 0), (0, h)))]
    for i, x in enumerate(range(40, w, 140)):
        s.append(rect(x, 60, 46, 420, 4, grad=grad("#3a1424", "#1a0810", (x, 0), (x + 46, 0)), stroke=OUT, sw=3))
        s.append(ellipse((x + 23, 150), 12, 18, fill="#ff6a3a" if i % 2 == 0 else "#ff9a4a"))
    s.append(poly([(260, 480), (500, 480), (470, 120), (380, 60), (290, 120)], fill="#2a0a16", stroke=OUT, sw=4))
    s.append(rect(0, 480, w, 80, 0, grad=grad("#3a1a26", "#140810", (0, 480), (0, h))))
    s.append(line([(0, 480), (w, 480)], 5, fill="#6a2a3a"))
    return w, h, s


def turned(shapes, deg, cx, cy):
    """The shapes turned by deg degrees (clockwise on screen) about (cx, cy)."""
    a = math.radians(deg)
    tx = cx - (cx * math.cos(a) - cy * math.sin(a))
    ty = cy - (cx * math.sin(a) + cy * math.cos(a))
    for d in shapes:
        d["rot"], d["tx"], d["ty"] = round(deg, 2), round(tx, 2), round(ty, 2)
    return shapes


def sword(hx, hy, tx, ty, blade="#d8e4f0", glow=None):
    """A sword from its hilt (hx, hy) to its tip (tx, ty), with a cross guard."""
    dx, dy = tx - hx, ty - hy
    n = math.hypot(dx, dy) or 1
    ux, uy = dx / n, dy / n
    gx, gy = -uy * 18, ux * 18
    gb = (hx + ux * 16, hy + uy * 16)
    out = []
    if glow:
        out.append(line([gb, (tx, ty)], 26, fill=glow))
    out += [
        line([(hx - ux * 14, hy - uy * 14), gb], 8, fill="#6a3a1a", stroke=OUT, sw=3),
        poly([(gb[0] - uy * 7, gb[1] + ux * 7), (tx - uy * 2, ty + ux * 2), (tx + ux * 10, ty + uy * 10),
              (tx + uy * 2, ty - ux * 2), (gb[0] + uy * 7, gb[1] - ux * 7)], fill=blade, stroke=OUT, sw=3),
        line([(gb[0] - gx, gb[1] - gy), (gb[0] + gx, gb[1] + gy)], 7, fill="#ffcf4d", stroke=OUT, sw=3),
    ]
    return out


def round_shield(cx, cy, r):
    return [circle((cx, cy), r, grad=grad("#8a5a3a", "#4a2a1a", (cx, cy - r), (cx, cy + r)), stroke=OUT, sw=4),
            circle((cx, cy), r * 0.62, stroke="#ffcf4d", sw=3),
            circle((cx, cy), r * 0.22, fill="#ffcf4d", stroke=OUT, sw=3)]


def potion(cx, cy, s=1.0, liquid="#e83a5a"):
    return [rect(cx - 6 * s, cy - 34 * s, 12 * s, 12 * s, 2, fill="#9a6a3a", stroke=OUT, sw=2),
            rect(cx - 8 * s, cy - 24 * s, 16 * s, 10 * s, 2, fill="#cfe8f0aa", stroke=OUT, sw=2),
            circle((cx, cy), 18 * s, fill="#cfe8f0aa", stroke=OUT, sw=3),
            ellipse((cx, cy + 4 * s), 15 * s, 11 * s, fill=liquid),
            ellipse((cx - 6 * s, cy - 6 * s), 4 * s, 3 * s, fill="#ffffffcc")]


def castle(x, y, s, colour):
    """A far castle's silhouette, its base centred at (x, y)."""
    def p(px, py):
        return (x + px * s, y + py * s)
    return [poly([p(-60, 0), p(-60, -40), p(-48, -40), p(-48, -70), p(-40, -84), p(-32, -70), p(-32, -40),
                  p(-14, -40), p(-14, -90), p(0, -116), p(14, -90), p(14, -40), p(32, -40), p(32, -70), p(40, -84),
                  p(48, -70), p(48, -40), p(60, -40), p(60, 0)], fill=colour),
            circle(p(0, -70), 5 * s, fill="#ff6a3a")]


def story_4():
    """The crownless king leaves through the hall's gate; the challenger sits the throne behind."""
    s = frame("#2a0a1e", "#5a1a2e")
    s += [rect(30, 40, 190, 262, 90, grad=grad("#ffb070", "#c04a2a", (0, 40), (0, 300))),
          rect(22, 32, 206, 270, 96, stroke=OUT, sw=10),
          rect(16, 26, 218, 276, 100, stroke="#5a2c3c", sw=6)]
    s += throne(450, 262, 0.75)
    s += demon(450, 268, 0.62, body="#5a2a8a", horn="#d0c0ff", facing=-1, crown=True)
    s += [line([(420, 226), (372, 212)], 8, fill="#5a2a8a", stroke=OUT, sw=3)]  # pointing to the gate
    s += [ellipse((170, 354), 90, 12, fill="#00000066")]
    s += turned(demon(180, 356, 1.05, facing=-1, mood="sad"), -8, 180, 356)
    return s + border()


def story_5():
    """The edge of the demon world: a cliff, a swirling void, the king falling."""
    s = [rect(0, 0, W, H, 18, grad=grad("#1a0a2a", "#050208", (0, 0), (0, H)))]
    for i, (r, c) in enumerate(((260, "#2a0e3a"), (190, "#3a1450"), (120, "#4a1a62"), (60, "#6a2a8a"))):
        s.append(ellipse((400, 330), r * 1.2, r * 0.55, fill=c))
    s += [line([(400 + 200 * math.cos(t / 3), 330 + 90 * math.sin(t / 3)) for t in range(0, 19)], 3,
               fill="#9a6ac866")]
    s += castle(90, 120, 0.45, "#3a1424")
    s += [poly([(0, 160), (150, 170), (190, 200), (170, 260), (200, 330), (160, 420), (0, 420)],
               grad=grad("#4a2030", "#1a0a10", (0, 160), (0, 420)), stroke=OUT, sw=4),
          line([(0, 160), (150, 170), (190, 200)], 4, fill="#7a3a4a")]
    s += turned(demon(360, 250, 0.85, facing=1, mood="sad"), 140, 360, 200)
    s += [line([(300, 120), (330, 150)], 3, fill="#ffffff55"), line([(420, 110), (400, 140)], 3, fill="#ffffff55"),
          line([(370, 96), (368, 130)], 3, fill="#ffffff55")]
    return s + border()


def story_6():
    """A barren waste under a pale moon; the king sits alone on a rock."""
    s = [rect(0, 0, W, H, 18, grad=grad("#0e0a24", "#3a1a3a", (0, 0), (0, H)))]
    s += [circle((460, 100), 56, fill="#f0e4c8"), circle((478, 88), 48, fill="#e0d0b0"),
          circle((448, 118), 8, fill="#cabca0"), circle((470, 80), 5, fill="#cabca0")]
    for x, y in ((60, 50), (140, 110), (250, 40), (330, 90), (560, 180), (40, 180)):
        s.append(circle((x, y), 2.5, fill="#ffffffaa"))
    s += [poly([(0, 290), (120, 260), (260, 284), (420, 250), (600, 276), (600, 420), (0, 420)],
               grad=grad("#3a2030", "#140a10", (0, 250), (0, 420))),
          line([(0, 290), (120, 260), (260, 284), (420, 250), (600, 276)], 4, fill="#5a2c3c")]
    # a dead tree
    s += [line([(500, 300), (496, 220), (470, 180)], 9, fill="#2a1418", stroke=OUT, sw=3),
          line([(497, 235), (530, 200), (548, 196)], 6, fill="#2a1418", stroke=OUT, sw=3),
          line([(484, 198), (488, 170)], 5, fill="#2a1418", stroke=OUT, sw=3)]
    s += [ellipse((260, 356), 110, 40, grad=grad("#5a4a5a", "#2a1e2a", (260, 316), (260, 396)), stroke=OUT, sw=4)]
    s += demon(260, 330, 0.95, facing=1, mood="sad")
    return s + border()


def story_7():
    """A cave forge: one hand gathers magic, the anvil holds a glowing blade."""
    s = [rect(0, 0, W, H, 18, grad=grad("#1a0a12", "#3a1420", (0, 0), (0, H)))]
    s += [poly([(0, 0), (W, 0), (W, 70), (520, 40), (430, 80), (330, 36), (220, 70), (110, 30), (0, 80)],
               fill="#0c0408"),
          rect(0, 320, W, 100, 0, grad=grad("#2a1018", "#0c0408", (0, 320), (0, H)))]
    # the magic gathered in his raised hand, the arm behind his body
    s += [circle((112, 128), 70, fill="#8a3aff33"), circle((112, 128), 44, fill="#b06aff66"),
          circle((112, 128), 22, fill="#f0d0ff")]
    s += [line([(112 + 70 * math.cos(a), 128 + 70 * math.sin(a)), (112 + 30 * math.cos(a + 0.6),
                128 + 30 * math.sin(a + 0.6))], 3, fill="#d0a0ff") for a in (0.3, 1.9, 3.4, 4.9)]
    s += [line([(140, 290), (118, 230), (112, 176)], 14, fill="#b02838", stroke=OUT, sw=3),
          circle((112, 170), 11, fill="#b02838", stroke=OUT, sw=3)]
    s += demon(170, 340, 1.05, facing=1, mood="calm")
    # the anvil and the blade on it
    s += [poly([(330, 290), (480, 290), (500, 270), (300, 270)], fill="#4a4a5a", stroke=OUT, sw=4),
          rect(370, 290, 70, 30, 0, fill="#3a3a48", stroke=OUT, sw=4),
          rect(340, 320, 130, 22, 4, fill="#2a2a36", stroke=OUT, sw=4)]
    s += sword(318, 262, 500, 250, blade="#ffe0a0", glow="#ff9a3a66")
    s += spark(452, 236, 22) + spark(520, 210, 12)
    s += round_shield(560, 330, 30) + potion(520, 352, 0.8)
    return s + border()


def story_8():
    """The return: sword raised, shield on his arm, eyes blazing, the throne's castle far off."""
    s = [rect(0, 0, W, H, 18, grad=grad("#6a0a10", "#ff7a3a", (0, 0), (0, 300)))]
    for a in range(-60, 61, 20):
        t = math.radians(a - 90)
        s.append(poly([(470, 230), (470 + 600 * math.cos(t - 0.05), 230 + 600 * math.sin(t - 0.05)),
                       (470 + 600 * math.cos(t + 0.05), 230 + 600 * math.sin(t + 0.05))], fill="#ffd08a33"))
    s += castle(470, 236, 0.7, "#2a0a14")
    s += [poly([(0, 300), (180, 270), (360, 290), (600, 240), (600, 420), (0, 420)],
               grad=grad("#3a1420", "#140810", (0, 240), (0, 420))),
          line([(0, 300), (180, 270), (360, 290), (600, 240)], 4, fill="#7a2c3c")]
    s += [ellipse((200, 300), 110, 130, fill="#ff3a2a22")]
    s += [line([(236, 290), (268, 246), (276, 214)], 16, fill="#b02838", stroke=OUT, sw=3)]
    s += demon(200, 360, 1.35, facing=1, mood="rage", crown=False)
    s += sword(278, 210, 360, 56, blade="#ffe0a0", glow="#ffd07a55")
    s += [circle((278, 212), 12, fill="#b02838", stroke=OUT, sw=3)]
    s += round_shield(132, 276, 40)
    s += potion(300, 338, 0.9)
    return s + border()


if __name__ == "__main__":
    for n, fn in enumerate((story_0, story_1, story_2, story_3, story_4, story_5, story_6, story_7, story_8)):
        save("story_%d" % n, W, H, fn())
    w, h, shapes = final_backdrop()
    save("final_backdrop", w, h, shapes, ppu=100, pivot=(0.5, 1.0))
