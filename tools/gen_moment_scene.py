#!/usr/bin/env python3
"""Writes assets/scene/moments.json: the banners of the battle's key moments
(MomentBanners): the stage-clear ribbon over the battle strip, and the caption
over the restart's black cover after a death; and HealthBarStacking, which
draws only the front one of enemy health bars that overlap; and
MakingButtonFeel, the making button's hammer strike and the gain a speed-up tap
shows. The boss warning's words live on
the warning sign itself (gen_battle_scene.py). Layout in canvas pixels
(720x1280, origin bottom-left). Run again after changing it and commit the
JSON it writes."""
from scene_nodes import full_rt, image, node, rt, text, write

# Over the strip, below the counters and above the lanes; the warning sign sits
# at y 960, and the two never show at once (the ribbon follows the boss's death).
BANNER_Y = 960

objects = [
    node("MomentBanners", [{
        "type": "MomentBanners",
        "stageClearBanner": "StageClearBanner", "stageClearText": "StageClearText",
        "bossWarningText": "WarningText",
        "fallCaption": "FallCaption", "fallCaptionText": "FallCaptionText",
    }]),
    node("HealthBarStacking", [{"type": "HealthBarStacking"}]),
    # Below every panel (the option panel at 15 covers it while the game is paused).
    node("MomentCanvas", [{"type": "Canvas", "sortingOrder": 8}, full_rt()], [
        node("StageClearBanner", [rt((360, BANNER_Y), (560, 140)), image(sprite="banner_ribbon", raycast=False)], [
            node("StageClearText", [rt((280, 70), (440, 90)), text("", 52, "#ffe488")]),
        ], active=False),
    ]),
    # The making button's answers: its hammer strikes (the button is in scene/shop.json),
    # and what a speed-up tap gained rises from it, over the shop (ShopCanvas, 10).
    node("MakingButtonFeel", [{"type": "MakingButtonFeel", "hammer": "Hammer", "makingButton": "MakingButton",
                               "gainText": "SpeedUpGainText"}]),
    node("ButtonFeelCanvas", [{"type": "Canvas", "sortingOrder": 11}, full_rt()], [
        node("SpeedUpGainText", [rt((360, 150), (220, 60)), dict(text("", 44, "#9cf0ff"), outlineScale=2.0)],
             active=False),
    ]),
    # Above the black cover and the stage map (OverlayCanvas, 100).
    node("FallCaptionCanvas", [{"type": "Canvas", "sortingOrder": 101}, full_rt()], [
        node("FallCaption", [rt((360, BANNER_Y), (640, 200))], [
            node("FallCaptionText", [full_rt(), text("", 40, "#ffd8d0")]),
        ], active=False),
    ]),
]

write("assets/scene/moments.json", objects)
