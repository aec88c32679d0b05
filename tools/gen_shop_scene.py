#!/usr/bin/env python3
"""Writes assets/scene/shop.json and assets/scene/ui.json: the shop's boards,
buttons and panels, the instruction line, the recharge offer and the sound
manager. Layout in canvas pixels (720x1280, origin bottom-left); the boards
sit on a world canvas (100 canvas px per world unit) so items keep world
positions. Run again after changing it and commit the JSON it writes."""
import gen_skill_scene

from scene_nodes import WHITE, button, full_rt, image, label, node, rt, text, write


# ---- the boards: a world canvas, 0.01 world units per canvas pixel ------------------
# The drawn frame (the Floor) is the board: it spans the view's width less a thin
# margin, from just under the category tabs (their lower edge is at world y 0.22)
# down to just above the making button (its top edge is at world y -4.04), so
# the bottom buttons never lie over it. Items stay wholly inside it: the drop
# and placement range is the frame shrunk by an item's half size (its 128-px
# picture box, 0.64 world units) and a little air.
FRAME_LEFT, FRAME_RIGHT = -3.25, 3.75     # world units; the view is x -3.35..3.85
FRAME_BOTTOM, FRAME_TOP = -4.0, 0.08
ITEM_HALF = 0.64 + 0.02
BOARD_MIN_X, BOARD_MAX_X = round(FRAME_LEFT + ITEM_HALF, 2), round(FRAME_RIGHT - ITEM_HALF, 2)
BOARD_MIN_Y, BOARD_MAX_Y = round(FRAME_BOTTOM + ITEM_HALF, 2), round(FRAME_TOP - ITEM_HALF, 2)
FRAME_SIZE = [round((FRAME_RIGHT - FRAME_LEFT) * 100), round((FRAME_TOP - FRAME_BOTTOM) * 100)]
# Local px under the canvas (the canvas sits at the world origin).
board_centre = (round((FRAME_LEFT + FRAME_RIGHT) * 50), round((FRAME_BOTTOM + FRAME_TOP) * 50))
boards = []
for i, (name, tint) in enumerate([("WeaponBoard", "#2a1b2ecc"), ("ShieldBoard", "#1b2433cc"),
                                  ("PotionBoard", "#1d2b22cc")]):
    boards.append(node(name, [{"type": "RectTransform", "sizeDelta": FRAME_SIZE}],
                       [node("Floor", [{"type": "RectTransform", "sizeDelta": FRAME_SIZE},
                                       image(tint, "ui_board", raycast=False)])],
                       active=(i == 0), pos=list(board_centre)))

board_canvas = node("BoardCanvas",
                    [{"type": "Canvas", "worldSpace": True, "sortingOrder": 5},
                     {"type": "RectTransform", "sizeDelta": [720, 640]}],
                    [node("ShopBackdrop", [{"type": "RectTransform", "sizeDelta": [720, 640]},
                                           image("#120d18", raycast=False)], pos=[25, -240])] + boards,
                    scale=[0.01, 0.01])

# ---- the shop's screen canvas ---------------------------------------------------------------
TAB_Y = 610
tabs = []
# The shield tab shows the lashed planks a new player's first shields look like.
for i, (name, icon) in enumerate([("WeaponTab", "weapon_03"), ("ShieldTab", "shield_01"), ("PotionTab", "potion_03")]):
    tabs.append(button(name, (130 + 230 * i, TAB_Y), (210, 56), WHITE, "ui_tab", [
        node("Icon", [rt((-70, 0), (50, 50), (0.5, 0.5)), image(WHITE, icon, raycast=False)]),
        label("CountText", "0/10", (20, 0), (130, 50), 30, "#fff4d6"),
    ]))
making_buttons = node("MakingPanelButtons", [full_rt()], tabs)

# Four upgrade-side tabs; the fourth (the offer list, assets/scene/options.json) is narrower room for all.
up_tabs = []
for i, icon in enumerate(["ui_icon_making", "ui_icon_character", "ui_icon_skill", "ui_gem"]):
    up_tabs.append(button("UpgradeCategory%d" % i, (99 + 174 * i, TAB_Y), (160, 56), WHITE, "ui_tab", [
        node("Icon", [rt((0, 0), (50, 50), (0.5, 0.5)), image(WHITE, icon, raycast=False)]),
    ]))
upgrade_buttons = node("UpgradePanelButtons", [full_rt()], up_tabs, active=False)

# ---- the upgrade side's rows: icon, title over "Lv. n", explanation, purchase button ---------
# Rows stay above the making button's top edge (canvas y 156, panel-local y -189).
ROW_W = 676
ROW_TOP = 228


def upgrade_row(prefix, i, y, h, big):
    f_title, f_level, f_expl, f_price = (23, 20, 20, 23) if big else (22, 19, 19, 21)
    bw, bh = (146, 54) if big else (140, 46)
    return node("%sRow%d" % (prefix, i), [rt((0, y), (ROW_W, h), (0.5, 0.5)), image("#ffffff", "ui_row", raycast=False,
                                                                                   preserveAspect=False)], [
        node("%sIcon%d" % (prefix, i), [rt((-302, 0), (56, 56), (0.5, 0.5)), image(WHITE, "", raycast=False)]),
        node("%sTitle%d" % (prefix, i), [rt((-181, h / 4), (170, h / 2), (0.5, 0.5)),
                                        text("", f_title, "#ffe9a8", "Left")]),
        node("%sLevel%d" % (prefix, i), [rt((-181, -h / 4), (170, h / 2), (0.5, 0.5)),
                                        text("Lv. 0", f_level, "#ffe066", "Left")]),
        node("%sExplanation%d" % (prefix, i), [rt((46, 0), (268, h - 4), (0.5, 0.5)),
                                              text("", f_expl, "#e6dcf2", "Left")]),
        button("%sBuy%d" % (prefix, i), (ROW_W / 2 - 8 - bw / 2, 0), (bw, bh), "#ffcf4d", "ui_tab", [
            node("%sPriceIcon%d" % (prefix, i), [rt((-bw / 2 + 22, 0), (28, 28), (0.5, 0.5)),
                                               image(WHITE, "hud_gold", raycast=False)]),
            node("%sPrice%d" % (prefix, i), [rt((16, 0), (bw - 44, bh), (0.5, 0.5)),
                                            text("", f_price, "#2a1608")]),
        ], anchor=(0.5, 0.5)),
    ])


def upgrade_rows(prefix, count, pitch, h, big):
    return [upgrade_row(prefix, i, ROW_TOP - h / 2 - pitch * i, h, big) for i in range(count)]


def row_refs(prefix, count):
    return [{"upgradeIconImage": "%sIcon%d" % (prefix, i), "upgradeCurrentLevel": "%sLevel%d" % (prefix, i),
             "upgradeTitleText": "%sTitle%d" % (prefix, i), "upgradeExplanationText": "%sExplanation%d" % (prefix, i),
             "purchaseButton": "%sBuy%d" % (prefix, i), "upgradePriceText": "%sPrice%d" % (prefix, i),
             "upgradePriceImage": "%sPriceIcon%d" % (prefix, i)} for i in range(count)]


panel_rows = {"MakingUpgradePanel": upgrade_rows("MakingUpgrade", 5, 82, 78, True),
              "CharacterUpgradePanel": upgrade_rows("Upgrade", 7, 59, 56, False)}

normal_panels = []
# The skill panel (normalPanels[2]) is built by tools/gen_skill_scene.py.
for i, name in enumerate(["MakingUpgradePanel", "CharacterUpgradePanel"]):
    normal_panels.append(node(name, [rt((360, 345), (700, 470)), image("#1a1222f0", "ui_panel")],
                              panel_rows.get(name), active=False))

making_button = button("MakingButton", (360, 78), (156, 156), WHITE, "ui_round_button", [
    node("MakingTimerRing", [rt((0, 0), (146, 146), (0.5, 0.5)),
                             image("#ffcf4dcc", "ui_ring", raycast=False, imageType="Filled",
                                   fillMethod="Radial360", fillAmount=1, fillOrigin=2)]),
    node("Hammer", [rt((0, 16), (74, 74), (0.5, 0.5)), image(WHITE, "ui_hammer", raycast=False),
                    {"type": "Animator"}]),
    label("MakableNumberText", "0/3", (0, -42), (130, 40), 34, "#fff4d6"),
])
upgrade_button = button("UpgradeButton", (84, 56), (140, 100), WHITE, "ui_side_button", [
    node("Icon", [rt((0, 0), (64, 64), (0.5, 0.5)), image(WHITE, "ui_icon_upgrade", raycast=False)]),
])
auto_button = button("AutoMergeButton", (636, 56), (140, 100), WHITE, "ui_side_button", [
    node("AutoMergeCoolRing", [rt((0, 0), (92, 92), (0.5, 0.5)),
                               image("#8fd3ff99", "ui_ring", raycast=False, imageType="Filled",
                                     fillMethod="Radial360", fillAmount=0, fillOrigin=2)]),
    node("Icon", [rt((0, 8), (60, 60), (0.5, 0.5)), image(WHITE, "ui_icon_auto", raycast=False),
                  {"type": "Animator"}]),
    node("AutoMergeTimeText", [rt((0, -32), (130, 34), (0.5, 0.5)), text("0:00", 28)], active=False),
], active=False)

info_panel = node("ItemInfoPanel", [full_rt(), image("#000000a0")], [
    node("InfoBox", [rt((0, 40), (520, 600), (0.5, 0.5)), image(WHITE, "ui_panel")], [
        label("InfoTitleText", "", (0, 245), (480, 60), 44, "#ffe9a8"),
        node("NewItemParticle", [rt((0, 85), (300, 300), (0.5, 0.5)), image("#ffd86b", "fx_new_item", raycast=False)],
             active=False),
        node("InfoItemImage", [rt((0, 85), (220, 220), (0.5, 0.5)), image(WHITE, "weapon_00", raycast=False)]),
        node("InfoItemLevelText", [rt((80, 0), (130, 46), (0.5, 0.5)),
                                   image(WHITE, "ui_badge", raycast=False, preserveAspect=False),
                                   text("LV.1", 34, "#ffe066")]),
        label("InfoItemAbilityText", "", (0, -80), (480, 54), 38),
        button("ItemInfoConfirmButton", (0, -215), (220, 80), "#ffcf4d", "ui_tab", [
            label("InfoConfirmButtonText", "", (0, 0), (200, 70), 36, "#2a1608"),
        ], anchor=(0.5, 0.5)),
    ]),
], active=False)

shop_canvas = node("ShopCanvas", [{"type": "Canvas", "sortingOrder": 10}, full_rt()],
                   [making_buttons, upgrade_buttons] + normal_panels +
                   [upgrade_button, making_button, auto_button])
# The item information opens over the item book too (option canvas, order 15).
info_canvas = node("ItemInfoCanvas", [{"type": "Canvas", "sortingOrder": 30}, full_rt()], [info_panel])
# New items appear at the making button (world units).
spawn_pos = node("ItemSpawnPos", [], pos=[0.25, -4.85])

shop_manager = node("ShopManager", [{
    "type": "ShopManager",
    "minX": BOARD_MIN_X,
    "maxX": BOARD_MAX_X,
    "minY": BOARD_MIN_Y,
    "maxY": BOARD_MAX_Y,
    "itemTemplate": "item",
    "itemSpawnPos": "ItemSpawnPos",
    "makingPanels": ["WeaponBoard", "ShieldBoard", "PotionBoard"],
    "itemCategory": 0,
    "currentMakableItemNumberText": "MakableNumberText",
    "currentMakableItemTimerImage": "MakingTimerRing",
    "currentBeMadeItemNumberText": ["WeaponTab/CountText", "ShieldTab/CountText", "PotionTab/CountText"],
    "makingButtonHammerAnimator": "Hammer",
    "autoMergeButton": "AutoMergeButton",
    "autoMergeTimeText": "AutoMergeTimeText",
    "autoMergeCooltimeImage": "AutoMergeCoolRing",
    "autoMergeButtonAnimator": "AutoMergeButton/Icon",
    "autoMergeColor": "#ffd24a",
    "itemInfoPanel": "ItemInfoPanel",
    "infoTitleText": "InfoTitleText",
    "infoItemImage": "InfoItemImage",
    "infoItemAbilityText": "InfoItemAbilityText",
    "infoItemLevelText": "InfoItemLevelText",
    "infoConfirmButtonText": "InfoConfirmButtonText",
    "newItemParticle": "NewItemParticle",
    "makingButtonImage": ["WeaponTab", "ShieldTab", "PotionTab"],
    "highlightedColor": "#ffcf4d",
    "normalPanels": ["MakingUpgradePanel", "CharacterUpgradePanel", "SkillPanel", "OfferPanel"],
    "makingPanelButtons": "MakingPanelButtons",
    "upgradePanelButtons": "UpgradePanelButtons",
    "upgradeButtonsImage": ["UpgradeCategory0", "UpgradeCategory1", "UpgradeCategory2", "UpgradeCategory3"],
    "bottomMakingButtonImage": "MakingButton",
    "bottomUpgradeButtonImage": "UpgradeButton",
    "makingUpgradeList": row_refs("MakingUpgrade", 5),
    "upgradeList": row_refs("Upgrade", 7),
}])
shop_manager["components"][0].update(gen_skill_scene.SHOP_MANAGER_FIELDS)

# ---- interface shell: sound, option manager, instruction line, recharge offer ------------------
offer = node("AutoMergeReloadPanel", [full_rt(), image("#000000a0")], [
    node("OfferBox", [rt((0, 40), (540, 420), (0.5, 0.5)), image(WHITE, "ui_panel")], [
        label("AutoMergeReloadTitleText", "", (0, 140), (500, 64), 46, "#ffe9a8"),
        label("AutoMergeReloadContentText", "", (0, 30), (480, 120), 34),
        button("AutoMergeReloadYesButton", (-120, -135), (200, 84), "#ffcf4d", "ui_tab", [
            node("GemIcon", [rt((-50, 0), (44, 44), (0.5, 0.5)), image(WHITE, "ui_gem", raycast=False)]),
            label("AutoMergeReloadYesText", "", (20, 0), (120, 70), 38, "#2a1608"),
        ], anchor=(0.5, 0.5)),
        button("AutoMergeReloadNoButton", (120, -135), (200, 84), "#c9c2d6", "ui_tab", [
            label("AutoMergeReloadNoText", "", (0, 0), (180, 70), 38, "#2a1608"),
        ], anchor=(0.5, 0.5)),
    ]),
], active=False)

instruction = node("InstructionLine", [rt((360, 700), (720, 110)), image("#000000b0", raycast=False),
                                      {"type": "Animator"}], [
    node("InstructionText", [full_rt(), text("", 32)]),
], active=False)

ui_canvas = node("UiCanvas", [{"type": "Canvas", "sortingOrder": 20}, full_rt()], [instruction, offer])

option_manager = node("OptionManager", [{
    "type": "OptionManager",
    "instruction": "InstructionLine",
    "instructionText": "InstructionText",
    "instructionAnimator": "InstructionLine",
    "autoMergePrice": 5,
    "autoMergeReloadPanel": "AutoMergeReloadPanel",
    "autoMergeReloadTitleText": "AutoMergeReloadTitleText",
    "autoMergeReloadContentText": "AutoMergeReloadContentText",
    "autoMergeReloadButtonText": ["AutoMergeReloadYesText", "AutoMergeReloadNoText"],
    "highlightedColor": "#ffcf4d",
}])
# The reward panels and the speed switch (their objects: gen_reward_scene.py).
option_manager["components"][0].update({
    "adChestPanel": "AdChestPanel",
    "adChestTitleText": "AdChestTitleText",
    "adChestContentText": "AdChestContentText",
    "adChestAmountText": "AdChestAmountText",
    "adChestRewardImage": "AdChestRewardImage",
    "adChestRewardSprites": ["reward_gold", "reward_gem"],
    "adChestButtonText": ["AdChestAdsText", "AdChestNormalText"],
    "initGetGoldPanel": "InitGetGoldPanel",
    "initGetGoldTitleText": "InitGetGoldTitleText",
    "initGetGoldContentText": "InitGetGoldContentText",
    "initGetGoldAmountText": "InitGetGoldAmountText",
    "initGetGoldButtonText": ["InitGetGoldAdsText", "InitGetGoldNormalText"],
    "doubleSpeedIcon": "DoubleSpeedButton",
    "doubleSpeedIconSprite": ["speed_x1", "speed_x2"],
    "doubleTimerCoolTimeText": "DoubleTimerText",
})

sound_manager = node("SoundManager", [{"type": "SoundManager"}], [
    node("BGM", [{"type": "AudioSource", "music": True, "loop": True}]),
    node("SFX", [{"type": "AudioSource", "music": False, "loop": False}]),
])
sound_manager["components"][0].update({"BGMSource": "BGM", "SFXSource": "SFX"})



if __name__ == "__main__":
    write("assets/scene/shop.json", [shop_manager, spawn_pos, board_canvas, shop_canvas, info_canvas])
    write("assets/scene/ui.json", [sound_manager, option_manager, ui_canvas])
