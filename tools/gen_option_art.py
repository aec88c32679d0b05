#!/usr/bin/env python3
"""Writes the option and book screens' pictures (assets/art/options/*.json):
the gear button, the menu icons, the slider parts, the book's unknown-item
cell, the close cross and the offer list's icons. Same hand as the shop's
pictures: dark outlines (#140a18), warm fills, flat two-tone shading. Run again
after changing it and commit the JSON it writes."""
import json
import math
import os

from vector_shapes import circle, grad, line, poly, rect

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art", "options")
INK = "#140a18"


def pic(name, w, h, shapes):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump({"w": w, "h": h, "shapes": shapes}, f)
        f.write("\n")


def gear_points(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


# Option button: a round bronze plate with a gear.
pic("opt_gear_button", 84, 84, [
    circle((42, 42), 39, grad=grad("#5b4266", "#2c1f36", (0, 0), (0, 84)), stroke=INK, sw=4),
    poly(gear_points(42, 42, 27, 21, 8), fill="#e8c77a", stroke=INK, sw=3),
    circle((42, 42), 9, fill="#2c1f36", stroke=INK, sw=3),
])
# Menu icons, 56 px.
pic("opt_icon_trophy", 56, 56, [
    poly([(14, 8), (42, 8), (40, 28), (28, 36), (16, 28)], fill="#ffd24a", stroke=INK, sw=3),
    line([(14, 14), (6, 14), (8, 24), (16, 26)], 3, fill="#ffd24a", stroke=INK, sw=1.5),
    line([(42, 14), (50, 14), (48, 24), (40, 26)], 3, fill="#ffd24a", stroke=INK, sw=1.5),
    rect(24, 34, 8, 10, fill="#c9962e", stroke=INK, sw=3),
    rect(14, 43, 28, 8, r=3, fill="#8a5a2a", stroke=INK, sw=3),
])
pic("opt_icon_ranking", 56, 56, [
    rect(4, 28, 14, 22, r=2, fill="#c9ccd6", stroke=INK, sw=3),
    rect(21, 12, 14, 38, r=2, fill="#ffd24a", stroke=INK, sw=3),
    rect(38, 34, 14, 16, r=2, fill="#d08a4a", stroke=INK, sw=3),
])
pic("opt_icon_book", 56, 56, [
    rect(8, 6, 40, 44, r=4, fill="#b0443a", stroke=INK, sw=3),
    rect(12, 10, 6, 36, fill="#7a2a24"),
    rect(22, 16, 20, 10, r=2, fill="#f2ead8", stroke=INK, sw=2),
    line([(10, 50), (46, 50)], 4, fill="#f2ead8", stroke=INK, sw=2),
])
pic("opt_icon_cloud", 56, 56, [
    poly([(10, 40), (8, 32), (14, 24), (22, 24), (26, 14), (38, 12), (46, 22), (48, 30), (52, 36), (48, 42)],
         fill="#8fd3ff", stroke=INK, sw=3),
    poly([(28, 22), (36, 32), (31, 32), (31, 40), (25, 40), (25, 32), (20, 32)], fill="#ffffff", stroke=INK, sw=2),
])
pic("opt_icon_exit", 56, 56, [
    rect(8, 6, 26, 44, r=3, fill="#6b4a3a", stroke=INK, sw=3),
    circle((28, 30), 2.5, fill="#ffd24a"),
    poly([(30, 24), (42, 24), (42, 16), (54, 28), (42, 40), (42, 32), (30, 32)], fill="#ff8a6b", stroke=INK, sw=3),
])
pic("opt_icon_music", 48, 48, [
    line([(18, 36), (18, 8), (40, 4), (40, 32)], 4, fill="#fff4d6", stroke=INK, sw=2),
    circle((13, 37), 7, fill="#fff4d6", stroke=INK, sw=3),
    circle((35, 33), 7, fill="#fff4d6", stroke=INK, sw=3),
])
pic("opt_icon_sound", 48, 48, [
    poly([(4, 18), (14, 18), (26, 6), (26, 42), (14, 30), (4, 30)], fill="#fff4d6", stroke=INK, sw=3),
    line([(32, 16), (36, 24), (32, 32)], 3, fill="#fff4d6", stroke=INK, sw=1.5),
    line([(38, 10), (44, 24), (38, 38)], 3, fill="#fff4d6", stroke=INK, sw=1.5),
])
# Slider: track, fill and a round knob.
pic("opt_slider_track", 400, 28, [
    rect(2, 2, 396, 24, r=12, fill="#120d18", stroke=INK, sw=3),
])
pic("opt_slider_fill", 400, 28, [
    rect(2, 2, 396, 24, r=12, grad=grad("#ffe08a", "#d9902e", (0, 0), (0, 28))),
])
pic("opt_slider_knob", 48, 48, [
    circle((24, 24), 21, grad=grad("#f2ead8", "#b9ab93", (0, 4), (0, 44)), stroke=INK, sw=3),
    circle((24, 24), 8, fill="#d9b35f"),
])
# Close cross on a red disc.
pic("opt_close", 64, 64, [
    circle((32, 32), 29, fill="#b0443a", stroke=INK, sw=4),
    line([(21, 21), (43, 43)], 6, fill="#fff4d6"),
    line([(43, 21), (21, 43)], 6, fill="#fff4d6"),
])
# A book cell's frame, and the item the player has yet to reach: a shrouded
# silhouette with a question mark.
pic("book_cell", 120, 120, [
    rect(3, 3, 114, 114, r=16, grad=grad("#3a2a44", "#241a2c", (0, 0), (0, 120)), stroke="#d9b35f80", sw=3),
])
pic("book_unknown", 96, 96, [
    circle((48, 50), 34, fill="#4a4056", stroke=INK, sw=3),
    line([(36, 38), (40, 30), (50, 28), (58, 34), (56, 44), (48, 50), (48, 58)], 7, fill="#c9c2d6", stroke=INK,
         sw=2),
    circle((48, 70), 5, fill="#c9c2d6", stroke=INK, sw=2),
])
# Offer list icons, 72 px: the exchange (gem over coins) and the four sibling applications.
pic("offer_exchange", 72, 72, [
    circle((30, 44), 20, fill="#ffd24a", stroke=INK, sw=3),
    circle((30, 44), 12, stroke="#c9962e", sw=3),
    circle((46, 50), 16, fill="#ffe066", stroke=INK, sw=3),
    poly([(40, 6), (58, 18), (40, 40), (22, 18)], fill="#5fd7ff", stroke=INK, sw=3),
    poly([(40, 6), (48, 18), (40, 40), (32, 18)], fill="#b8f0ff"),
])
pic("offer_app0", 72, 72, [  # a brewing cauldron
    rect(3, 3, 66, 66, r=16, grad=grad("#4a6b3a", "#24361c", (0, 0), (0, 72)), stroke=INK, sw=3),
    poly([(14, 30), (58, 30), (54, 56), (18, 56)], fill="#2c2430", stroke=INK, sw=3),
    circle((28, 24), 6, fill="#9be07a", stroke=INK, sw=2),
    circle((42, 18), 8, fill="#9be07a", stroke=INK, sw=2),
])
pic("offer_app1", 72, 72, [  # a slime
    rect(3, 3, 66, 66, r=16, grad=grad("#3a5a7a", "#1c2c3e", (0, 0), (0, 72)), stroke=INK, sw=3),
    poly([(12, 56), (14, 36), (26, 18), (46, 18), (58, 36), (60, 56)], fill="#7ee0c0", stroke=INK, sw=3),
    circle((28, 38), 4, fill=INK),
    circle((44, 38), 4, fill=INK),
])
pic("offer_app2", 72, 72, [  # a tower with a chef's hat
    rect(3, 3, 66, 66, r=16, grad=grad("#7a4a3a", "#3e221c", (0, 0), (0, 72)), stroke=INK, sw=3),
    rect(24, 30, 24, 30, fill="#c9ccd6", stroke=INK, sw=3),
    circle((28, 22), 8, fill="#ffffff", stroke=INK, sw=2),
    circle((44, 22), 8, fill="#ffffff", stroke=INK, sw=2),
    circle((36, 16), 9, fill="#ffffff", stroke=INK, sw=2),
    rect(32, 46, 8, 14, fill="#6b4a3a"),
])
pic("offer_app3", 72, 72, [  # a letter with a goblin's seal
    rect(3, 3, 66, 66, r=16, grad=grad("#5a4a7a", "#2c223e", (0, 0), (0, 72)), stroke=INK, sw=3),
    rect(12, 20, 48, 34, r=3, fill="#f2ead8", stroke=INK, sw=3),
    poly([(12, 22), (36, 40), (60, 22)], stroke=INK, sw=3),
    circle((36, 42), 7, fill="#7ee07a", stroke=INK, sw=2),
])
