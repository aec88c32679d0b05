#!/usr/bin/env python3
"""gen_story_scene.py — writes assets/scene/story.json: the opening and the
ending story panels (picture, the whole panel one tap target), the caption
both type into, and the final battle's backdrop. Run again after changing it and commit the JSON it writes.

Layout in canvas pixels (720x1280, origin bottom-left). The story canvas sorts
above every panel but the black cover, so a story is never hidden. The
backdrop sits on the battle strip between the landscape (-10) and the
shadows (-5). GameManager's references to these objects are set in
gen_battle_scene.py.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def rt(pos, size, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": [0.5, 0.5], "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full_rt():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def story_panel(name, image_name, first_picture, hint_name):
    """A full-screen story panel: the picture above, the caption's place below
    (the caption itself is shared, see below), and a hint to tap. The whole
    panel is one tap target."""
    return {
        "name": name, "active": False,
        "components": [full_rt(), {"type": "Image", "color": "#0a0408f0", "raycastTarget": True},
                       {"type": "Button"}, {"type": "Animator"}],
        "children": [
            {"name": image_name,
             "components": [rt((0, 120), (600, 420)),
                            {"type": "Image", "sprite": first_picture, "raycastTarget": False}]},
            {"name": hint_name,
             "components": [rt((0, -420), (600, 50)),
                            {"type": "Text", "text": "▶", "fontSize": 34, "color": "#c9a070", "alignment": "Center"}]},
        ],
    }


opening_panel = story_panel("OpeningCartoonPanel", "OpeningCartoonImage", "story_0", "OpeningTapHint")
ending_panel = story_panel("EndingCartoonPanel", "EndingCartoonImage", "story_0", "EndingTapHint")

# Both stories type into this one caption; it comes after the panels so it draws over either.
caption = {"name": "CartoonInstructionText", "active": False,
           "components": [rt((0, -200), (640, 160)),
                          {"type": "Text", "text": "", "fontSize": 36, "color": "#ffe9c8", "alignment": "Center"}]}

story_canvas = {"name": "StoryCanvas", "components": [{"type": "Canvas", "sortingOrder": 45}, full_rt()],
                "children": [opening_panel, ending_panel, caption]}

final_background = {"name": "FinalBackground", "active": False, "pos": [0.25, 1.55],
                    "components": [{"type": "SpriteRenderer", "sprite": "final_backdrop", "sortingOrder": -9}]}

with open(os.path.join(ROOT, "assets/scene/story.json"), "w", encoding="utf-8") as f:
    json.dump([final_background, story_canvas], f, ensure_ascii=False, indent=1)
    f.write("\n")
