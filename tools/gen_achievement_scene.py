#!/usr/bin/env python3
"""gen_achievement_scene.py — writes the achievement panel's row and alert
prefabs (assets/scene/prefabs/achievement_row.json, achievement_alert.json),
the alert marker's picture (assets/art/achievements/) and
assets/scene/achievements.json, the AchievementManager that puts eight rows
into the panel's list (gen_option_scene.py: "AchievementList", 580 x 800 px)
and a marker on the option button and on the menu's achievement entry.
Run again after changing it and commit the JSON it writes.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = "#140a18"


def rt(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full_rt():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(t, size, color, align="Center"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align}


def node(name, components, children=None):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    return n


row = node("AchievementRow", [rt((0, 0), (570, 92)), {"type": "Image", "color": "#2a1626d8", "raycastTarget": False}], [
    node("TitleText", [rt((-215, 20), (400, 44), pivot=(0, 0.5)), text("", 28, "#ffe9c8", "Left")]),
    node("ProgressBar", [rt((-215, -22), (400, 24), pivot=(0, 0.5)), {"type": "Image", "color": "#140a10",
                                                                       "raycastTarget": False}], [
        node("ProgressFill", [full_rt(), {"type": "Image", "color": "#e0a030", "imageType": "Filled",
                                          "fillMethod": "Horizontal", "fillOrigin": 0, "raycastTarget": False}]),
        node("ProgressText", [full_rt(), text("", 20, "#ffffff")]),
    ]),
    node("GetGemButton", [rt((215, 0), (126, 80)), {"type": "Image", "sprite": "ui_tab", "preserveAspect": False},
                          {"type": "Button"}], [
        node("GemImage", [rt((0, 14), (36, 36)), {"type": "Image", "sprite": "hud_gem", "raycastTarget": False}]),
        node("GetGemText", [rt((0, -20), (120, 32)), text("", 22, "#2a1608")]),
    ]),
])

alert = node("AchievementAlert", [rt((30, 30), (34, 34)), {"type": "Image", "sprite": "ach_alert", "raycastTarget": False}])

manager = node("AchievementManager", [{
    "type": "AchievementManager", "rowParent": "AchievementList", "rowSpacing": 98,
    "alertIconHosts": ["OptionButton", "AchievementButton"], "disableColor": "#5a5a60ff"}])

# The marker: a red disc with a white exclamation mark.
alert_art = {"w": 64, "h": 64, "ppu": 100, "pivot": [0.5, 0.5], "shapes": [
    {"kind": "circle", "c": [32, 32], "r": 28, "fill": "#e02838", "stroke": OUT, "sw": 4},
    {"kind": "rect", "x": 28, "y": 12, "w": 8, "h": 28, "r": 4, "fill": "#ffffff"},
    {"kind": "circle", "c": [32, 49], "r": 4.5, "fill": "#ffffff"},
]}


def write(rel, data, compact=False):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            json.dump(data, f, separators=(",", ":"))
        else:
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")


write("assets/scene/prefabs/achievement_row.json", row)
write("assets/scene/prefabs/achievement_alert.json", alert)
write("assets/scene/achievements.json", [manager])
write("assets/art/achievements/ach_alert.json", alert_art, compact=True)
