#!/usr/bin/env python3
"""gen_reward_scene.py — writes assets/scene/rewards.json: the bonus chest with
its bat, the chest and offline-gold panels, the speed switch and the bonus
dispatcher. Run again after changing it and commit the JSON it writes.

Layout in canvas pixels (720x1280, origin bottom-left). The chest flies on a
world canvas (100 canvas px per world unit) at the height of the strip's sky,
starting just off the right edge (camera x -3.35..3.85); a flight goes ten
units left and back, so it crosses the whole strip twice. The references of
GameManager and OptionManager to these objects are set where those managers
are described (gen_battle_scene.py, gen_shop_scene.py).
"""
import scene_nodes
from scene_nodes import WHITE, full_rt, image, node, write

INK = "#2a1608"          # label colour on the light buttons
GOLD = "#ffcf4d"         # the multiplied claim
PLAIN = "#c9c2d6"        # the plain claim
CHEST_START = [4.6, 4.45]  # world units: off the right edge, above the fighters' heads


# This scene's rectangles hang from their parents' centres.
def rt(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return scene_nodes.rt(pos, size, anchor, pivot)


def text(t, size=30, color=WHITE, align="Center"):
    return scene_nodes.text(t, size, color, align)


def label(name, pos, size, font=30, color=WHITE):
    return node(name, [rt(pos, size), text("", font, color)])


def claim(name, text_name, pos, colour):
    return node(name, [rt(pos, (230, 92)), image(colour, "ui_tab"), {"type": "Button"}],
                [label(text_name, (0, 0), (220, 80), 34, INK)])


def panel(name, prefix, picture_name, picture, dim, box_height, content_height):
    top = box_height / 2
    box = node(prefix + "Box", [rt((0, 60), (580, box_height)), image(WHITE, "ui_panel")], [
        label(prefix + "TitleText", (0, top - 62), (520, 64), 46, "#ffe9a8"),
        label(prefix + "ContentText", (0, top - 120 - content_height / 2 + 20), (520, content_height), 30),
        node(picture_name, [rt((0, -10), (150, 140)), image(WHITE, picture, raycast=False)]),
        label(prefix + "AmountText", (0, -112), (520, 60), 44, "#ffe070"),
        claim(prefix + "AdsButton", prefix + "AdsText", (-135, -top + 78), GOLD),
        claim(prefix + "NormalButton", prefix + "NormalText", (135, -top + 78), PLAIN),
    ])
    # The dim cover takes the pointer, so nothing behind a panel is pressed by mistake.
    return node(name, [full_rt(), image(dim)], [box], active=False)


chest_panel = panel("AdChestPanel", "AdChest", "AdChestRewardImage", "reward_gold", "#000000a0", 600, 60)
gold_panel = panel("InitGetGoldPanel", "InitGetGold", "InitGetGoldImage", "reward_moon", "#00000080", 620, 90)

reward_canvas = node("RewardCanvas", [{"type": "Canvas", "sortingOrder": 30}, full_rt()], [gold_panel, chest_panel])

speed_button = node("DoubleSpeedButton", [rt((655, 1160), (84, 84), anchor=(0, 0)), image(WHITE, "speed_x1"),
                                          {"type": "Button"}])
speed_timer = node("DoubleTimerText", [rt((655, 1100), (140, 36), anchor=(0, 0)), text("", 26, "#ffe070")],
                   active=False)
speed_canvas = node("SpeedCanvas", [{"type": "Canvas", "sortingOrder": 2}, full_rt()], [speed_button, speed_timer])

# The chest hangs from the bat's feet (the bat drawn over its lid); the whole flying object is hidden until a flight.
ad_chest = node("AdChest", [{"type": "Canvas", "worldSpace": True, "sortingOrder": 9},
                            {"type": "RectTransform", "sizeDelta": [140, 170]}], [
    node("AdChestButton", [rt((0, -30), (104, 94)), image(WHITE, "reward_chest"), {"type": "Button"}]),
    node("BatImage", [rt((0, 52), (140, 84)), image(WHITE, "reward_bat", raycast=False)]),
], active=False, pos=CHEST_START, scale=[0.01, 0.01])

ads_manager = node("AdsManager", [{"type": "AdsManager"}])

write("assets/scene/rewards.json", [ads_manager, ad_chest, speed_canvas, reward_canvas])
