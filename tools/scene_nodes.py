"""scene_nodes.py — constructors of scene-file nodes shared by the scene generators:
rectangles (canvas pixels, 720x1280, origin bottom-left), images, texts, buttons."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
WHITE = "#ffffff"

# Frames stretch to fill their rectangles; icons keep their proportions.
FRAMES = {"ui_panel", "ui_tab"}


def rt(pos, size, anchor=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full_rt():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(color=WHITE, sprite="", raycast=True, **extra):
    d = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        d["sprite"] = sprite
    if sprite in FRAMES:
        d["preserveAspect"] = False
    d.update(extra)
    return d


def text(t, size=30, color=WHITE, align="Center"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align}


def node(name, components, children=None, active=True, **extra):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    n.update(extra)
    return n


def label(name, t, pos, size, font=30, color=WHITE, anchor=(0.5, 0.5), align="Center"):
    return node(name, [rt(pos, size, anchor), text(t, font, color, align)])


def button(name, pos, size, color, sprite, children, anchor=(0, 0), active=True):
    return node(name, [rt(pos, size, anchor), image(color, sprite), {"type": "Button"}], children, active)


def write(rel, data):
    with open(os.path.join(ROOT, rel), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")
