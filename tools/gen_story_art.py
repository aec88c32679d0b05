#!/usr/bin/env python3
"""gen_story_art.py — writes the ending story's pictures and the final battle's
backdrop into assets/art/story/.

Run from anywhere:  python3 tools/gen_story_art.py
The JSON is committed; the build never runs this script. Same look as the
battle art: flat gradients, a dark outline (#140a18) on every part.

  ending_0       the demon king on his throne, a red storm gathering behind it
  ending_1       a horned challenger steps out of the storm, blade raised
  ending_2       the two clash, sparks flying between their blades
  ending_3       the challenger stands on the throne steps; the king's crown rolls away
  final_backdrop the throne hall where the final battle is fought
"""

import json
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


def demon(x, y, s=1.0, body="#b02838", horn="#f0e0c0", facing=1, crown=False, blade=False, arm_up=False):
    """A squat horned demon standing with its feet at (x, y); facing 1 looks right."""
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
        ellipse(p(14, -80), 9 * s, 7 * s, fill="#ffe070", stroke=OUT, sw=2),
        ellipse(p(-8, -80), 9 * s, 7 * s, fill="#ffe070", stroke=OUT, sw=2),
        line([p(-6, -58), p(18, -58)], 3 * s, fill=OUT),
    ]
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
        import math
        a = math.pi * 2 * i / 16
        rr = r if i % 2 == 0 else r * 0.4
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [poly(pts, fill="#ffe070", stroke="#ff8a3a", sw=3)]


def ending_0():
    s = frame("#3a0a1a", "#7a1a2a")
    s += storm(420, 80, "#20060c99") + bolt(470, 40)
    s += throne(300, 290, 1.1)
    s += demon(300, 296, 0.9, crown=True)
    return s + border()


def ending_1():
    s = frame("#2a0a22", "#6a1a3a")
    s += storm(460, 100, "#14040c99") + bolt(520, 60)
    s += throne(150, 290, 0.8)
    s += demon(150, 296, 0.75, crown=True)
    s += demon(440, 330, 1.15, body="#5a2a8a", horn="#d0c0ff", facing=-1, blade=True, arm_up=True)
    return s + border()


def ending_2():
    s = frame("#4a0a0a", "#9a3a1a")
    s += demon(190, 330, 1.1, crown=True, blade=True)
    s += demon(410, 330, 1.1, body="#5a2a8a", horn="#d0c0ff", facing=-1, blade=True)
    s += spark(300, 234, 46)
    return s + border()


def ending_3():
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


if __name__ == "__main__":
    for n, fn in enumerate((ending_0, ending_1, ending_2, ending_3)):
        save("ending_%d" % n, W, H, fn())
    w, h, shapes = final_backdrop()
    save("final_backdrop", w, h, shapes, ppu=100, pivot=(0.5, 1.0))
