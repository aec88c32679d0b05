#!/usr/bin/env python3
"""Writes assets/scene/options.json: the option button and panel with its
volume sliders and menu, the item book, the achievement panel's frame, the
review request, the shop's offer list and the install-offer manager. Layout in
canvas pixels (720x1280, origin bottom-left). Texts are left empty where the
code writes them in the player's language. Run again after changing it and
commit the JSON it writes."""
import json
import os

from scene_nodes import WHITE, button, full_rt, image, label, node, rt, text

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
GOLD = "#ffcf4d"
DARK_TEXT = "#2a1608"


def icon(name, sprite, pos, size):
    return node(name, [rt(pos, (size, size), (0.5, 0.5)), image(WHITE, sprite, raycast=False)])


def close_button(name, pos):
    return button(name, pos, (64, 64), WHITE, "opt_close", [], anchor=(0.5, 0.5))


def dim(name, children, active=False):
    # A full-screen shade that also keeps presses off what lies beneath.
    return node(name, [full_rt(), image("#000000b0")], children, active=active)


def slider(name, y, sprite_icon):
    return [
        icon(name + "Icon", sprite_icon, (-230, y), 48),
        node(name, [rt((30, y), (400, 28), (0.5, 0.5)), image(WHITE, "opt_slider_track"),
                    {"type": "Slider", "value": 1}], [
            node("Fill", [full_rt(), image(WHITE, "opt_slider_fill", raycast=False, imageType="Filled",
                                           fillMethod="Horizontal", fillAmount=1, fillOrigin=0, preserveAspect=False)]),
            node("Handle", [rt((200, 0), (48, 48), (0.5, 0.5)), image(WHITE, "opt_slider_knob", raycast=False)]),
        ]),
    ]


# ---- option panel ------------------------------------------------------------------------------
# The rank and cloud-save entries open the game services' screens (assets/scene/cloud.json).
MENU = [("AchievementButton", "opt_icon_trophy"), ("RankButton", "opt_icon_ranking"), ("BookButton", "opt_icon_book"),
        ("CloudSaveButton", "opt_icon_cloud"), ("ExitButton", "opt_icon_exit")]
menu = []
for i, (name, ic) in enumerate(MENU):
    menu.append(button(name, (0, 110 - 96 * i), (440, 82), GOLD if i == 4 else WHITE, "ui_tab", [
        icon("Icon", ic, (-170, 0), 56),
        label("Label", "", (30, 0), (320, 70), 36, DARK_TEXT),
    ], anchor=(0.5, 0.5)))

# The battery-saver toggle under the menu: a box whose mark shows while it is on.
battery_saver = button("BatterySaverButton", (0, -352), (440, 56), WHITE, "ui_tab", [
    node("Box", [rt((-180, 0), (44, 44), (0.5, 0.5)), image(WHITE, "opt_slider_track", raycast=False)], [
        node("Check", [rt((0, 0), (32, 32), (0.5, 0.5)), image(WHITE, "opt_slider_knob", raycast=False)], active=False),
    ]),
    label("BatterySaverLabel", "", (30, 0), (340, 50), 28, DARK_TEXT),
], anchor=(0.5, 0.5))

option_panel = dim("OptionPanel", [
    node("OptionBox", [rt((0, 30), (560, 800), (0.5, 0.5)), image(WHITE, "ui_panel")],
         [icon("OptionTitleIcon", "opt_gear_button", (0, 345), 84),
          close_button("OptionCloseButton", (235, 355))]
         + slider("BgmSlider", 260, "opt_icon_music") + slider("SfxSlider", 180, "opt_icon_sound") + menu
         + [battery_saver]),
])

# ---- item book: three tabs and 32 cells, six to a row -------------------------------------------------
book_tabs = []
for i, ic in enumerate(["weapon_03", "shield_03", "potion_03"]):
    book_tabs.append(button("BookTab%d" % i, (-205 + 205 * i, 400), (190, 70), WHITE, "ui_tab", [
        icon("Icon", ic, (0, 0), 60),
    ], anchor=(0.5, 0.5)))
cells = []
for lv in range(32):
    r, c = divmod(lv, 6)
    cells.append(button("BookCell%02d" % lv, (-265 + 106 * c, 290 - 112 * r), (100, 100), WHITE, "book_cell", [
        node("Icon", [rt((0, 4), (84, 84), (0.5, 0.5)), image(WHITE, "book_unknown", raycast=False)]),
        label("Level", str(lv + 1), (30, -34), (44, 30), 22, "#ffe066"),
    ], anchor=(0.5, 0.5)))
book_panel = dim("BookPanel", [
    node("BookBox", [rt((0, 10), (680, 1040), (0.5, 0.5)), image(WHITE, "ui_panel")],
         [icon("BookTitleIcon", "opt_icon_book", (0, 480), 64), close_button("BookCloseButton", (295, 475))]
         + book_tabs + cells),
])

# ---- achievement panel (its rows come with the achievements) ---------------------------------------------
achievement_panel = dim("AchievementPanel", [
    node("AchievementBox", [rt((0, 10), (640, 960), (0.5, 0.5)), image(WHITE, "ui_panel")], [
        icon("AchievementTitleIcon", "opt_icon_trophy", (-120, 420), 64),
        label("AchievementTitleText", "", (20, 420), (240, 64), 44, "#ffe9a8"),
        close_button("AchievementCloseButton", (275, 435)),
        node("AchievementList", [rt((0, -40), (580, 800), (0.5, 0.5)), image("#00000040", raycast=False)]),
    ]),
])

# ---- review request -------------------------------------------------------------------------------------------
review_panel = dim("ReviewPanel", [
    node("ReviewBox", [rt((0, 40), (540, 460), (0.5, 0.5)), image(WHITE, "ui_panel")], [
        label("ReviewTitleText", "", (0, 160), (500, 64), 44, "#ffe9a8"),
        label("ReviewExplanationText", "", (0, 30), (480, 170), 32),
        button("ReviewYesButton", (-120, -150), (200, 84), GOLD, "ui_tab", [
            label("Label", "", (0, 0), (180, 70), 38, DARK_TEXT)], anchor=(0.5, 0.5)),
        button("ReviewNoButton", (120, -150), (200, 84), "#c9c2d6", "ui_tab", [
            label("Label", "", (0, 0), (180, 70), 38, DARK_TEXT)], anchor=(0.5, 0.5)),
    ]),
])

# Under the double-speed switch (assets/scene/rewards.json, 655 x 1160).
option_button = button("OptionButton", (655, 1066), (80, 80), WHITE, "opt_gear_button", [])

option_canvas = node("OptionCanvas", [{"type": "Canvas", "sortingOrder": 15}, full_rt()],
                     [option_button, option_panel, book_panel, achievement_panel, review_panel])

# ---- the shop's offer list: the upgrade side's fourth panel -----------------------------------------------------
rows = []
for n, row in enumerate([1, 6, 7, 8, 9]):
    rows.append(node("OfferRow%d" % row, [rt((0, 176 - 88 * n), (672, 82), (0.5, 0.5)), image("#ffffff14", raycast=False)], [
        node("Icon", [rt((-292, 0), (72, 72), (0.5, 0.5)), image(WHITE, "offer_exchange", raycast=False)]),
        node("Title", [rt((-60, 17), (380, 40), (0.5, 0.5)), text("", 28, "#ffe9a8", "Left")]),
        node("Explanation", [rt((-60, -19), (380, 36), (0.5, 0.5)), text("", 22, "#f2ead8", "Left")]),
        button("OfferBuy%d" % row, (240, 0), (170, 66), GOLD, "ui_tab", [
            icon("GemIcon", "ui_gem", (-54, 0), 36),
            label("Price", "", (16, 0), (120, 56), 26, DARK_TEXT),
        ], anchor=(0.5, 0.5)),
    ]))
offer_panel = node("OfferPanel", [rt((360, 345), (700, 470)), image("#1a1222f0", "ui_panel")], rows, active=False)
offer_canvas = node("OfferCanvas", [{"type": "Canvas", "sortingOrder": 10}, full_rt()], [offer_panel])

inhouse_manager = node("InhouseManager", [{
    "type": "InhouseManager",
    "inhouseInstallButtonGB": ["OfferRow6", "OfferRow7", "OfferRow8", "OfferRow9"],
}])

with open(os.path.join(ROOT, "assets/scene/options.json"), "w", encoding="utf-8") as f:
    json.dump([inhouse_manager, option_canvas, offer_canvas], f, ensure_ascii=False, indent=1)
    f.write("\n")
