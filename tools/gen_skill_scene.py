#!/usr/bin/env python3
"""Writes assets/scene/skills.json: the skill panel of the upgrade side (the
demon level-up row and the eleven skill rows in a scrolling list), the four
skill slots in the battle strip, the equip-mode background and the evolution
panel. Run again after changing it and commit the JSON it writes.

SHOP_MANAGER_FIELDS is what the shop controller's scene entry needs to find
these objects; tools/gen_shop_scene.py merges it into assets/scene/shop.json.

Layout in canvas pixels (720x1280, origin bottom-left). The skill panel sits
where the shop's other upgrade panels sit, on a canvas drawn just below the
shop's own so the making button stays on top; the slots sit on a canvas above
the shop so that, in equip mode, they stay lit over the darkened screen."""
import scene_nodes
from scene_nodes import WHITE, full_rt, image, node, write

GOLD_TEXT = "#ffe9a8"
SKILLS = 11
SLOTS = 4


# This panel's rectangles hang from their parents' centres and its text runs a size smaller.
def rt(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return scene_nodes.rt(pos, size, anchor, pivot)


def text(t, size=26, color=WHITE, align="Center"):
    return scene_nodes.text(t, size, color, align)


def label(name, t, pos, size, font=26, color=WHITE, align="Center", active=True):
    return node(name, [rt(pos, size), text(t, font, color, align)], active=active)


def button(name, pos, size, color, sprite, children=None, active=True, extra=()):
    return node(name, [rt(pos, size), image(color, sprite), {"type": "Button"}] + list(extra), children, active)


def icon_holder(sprite, pos, scale):
    """Icons are set to their pictures' natural size (128 px); a scaled holder fits them."""
    return node("IconHolder", [rt(pos, (128, 128))],
                [node("Icon", [rt((0, 0), (128, 128)), image(WHITE, sprite, raycast=False)])],
                scale=[scale, scale])


ROW_W, ROW_H, ROW_STEP = 680, 106, 112
TEXT_X = -30          # centre of the title and explanation column
TEXT_W = 380
BUY_X = 262


def price_button(name, price_name, active=True):
    return button(name, (BUY_X, 18), (136, 54), "#ffcf4d", "ui_tab", [
        node("GoldIcon", [rt((-46, 0), (30, 30)), image(WHITE, "hud_gold", raycast=False)]),
        label(price_name, "", (14, 0), (96, 44), 24, "#2a1608"),
    ], active)


def demon_row():
    return node("DemonLevelRow", [rt((0, 0), (ROW_W, ROW_H)), image("#3a2436f0", "ui_tab", preserveAspect=False)], [
        node("DemonIcon", [rt((-290, 10), (77, 77)), image(WHITE, "ui_demon_level", raycast=False)]),
        label("DemonLevelText", "Lv.0", (-290, -38), (110, 28), 22, "#ffe066"),
        label("DemonTitleText", "", (TEXT_X, 32), (TEXT_W, 32), 28, GOLD_TEXT, "Left"),
        label("DemonExplanationText", "", (TEXT_X, -16), (TEXT_W, 70), 18, WHITE, "Left"),
        price_button("DemonLevelUpButton", "DemonPriceText"),
    ])


def skill_row(s):
    return node("SkillRow%d" % s, [rt((0, 0), (ROW_W, ROW_H)), image("#241a2ef0", "ui_tab", preserveAspect=False)], [
        icon_holder("skill_%02d" % s, (-290, 10), 0.6),
        node("EvolvedMark", [rt((-258, 40), (34, 34)), image(WHITE, "ui_evolved", raycast=False)], active=False),
        label("LevelText", "", (-290, -38), (110, 28), 22, "#ffe066"),
        label("TitleText", "", (TEXT_X, 32), (TEXT_W, 32), 28, GOLD_TEXT, "Left"),
        label("ExplanationText", "", (TEXT_X, -16), (TEXT_W, 70), 18, WHITE, "Left"),
        price_button("BuyButton", "PriceText"),
        button("EquipButton", (BUY_X + 24, -30), (88, 40), "#8fd3ff", "ui_tab", [
            node("EquipIcon", [rt((0, 0), (34, 34)), image(WHITE, "ui_equip", raycast=False)]),
        ]),
        button("EvolveButton", (BUY_X - 50, -30), (40, 40), WHITE, "ui_evolve", active=False),
        # Last, so it lies over the row's buttons and takes their presses while the skill is unlearned.
        node("Lock", [rt((0, 0), (ROW_W, ROW_H)), image("#0b0710ec", "ui_tab", preserveAspect=False)], [
            node("Padlock", [rt((-290, 2), (54, 64)), image(WHITE, "ui_lock", raycast=False)]),
            label("LockText", "?", (TEXT_X, 0), (TEXT_W, 50), 40, "#6a5a78", "Left"),
        ]),
    ])


skill_list = node("SkillList", [rt((0, -6), (ROW_W, 4 * ROW_STEP)), image("#00000000"),
                                {"type": "SkillListView", "visibleRows": 4, "rowHeight": ROW_STEP,
                                 "top": 1.5 * ROW_STEP, "moreAbove": "SkillListMoreAbove",
                                 "moreBelow": "SkillListMoreBelow"}],
                  [demon_row()] + [skill_row(s) for s in range(SKILLS)])

skill_panel = node("SkillPanel", [rt((360, 345), (700, 470), anchor=(0, 0)), image("#1a1222f0", "ui_panel")], [
    skill_list,
    label("SkillListMoreAbove", "▲", (320, 222), (40, 22), 22, "#d9b35f", active=False),
    label("SkillListMoreBelow", "▼", (320, -224), (40, 22), 22, "#d9b35f", active=False),
], active=False)

skill_shop_canvas = node("SkillShopCanvas", [{"type": "Canvas", "sortingOrder": 9}, full_rt()], [skill_panel])


def slot(i):
    # Along the strip's lower edge, below the ground where enemies walk and the ground fire burns.
    return node("SkillSlot%d" % i, [rt((330 + 96 * i, 683), (84, 84), anchor=(0, 0)), image(WHITE, "ui_slot"),
                                    {"type": "Button"}, {"type": "Animator"}, {"type": "SkillSlotShake"}], [
        icon_holder("skill_00", (0, 0), 0.52),
        node("CoolRing", [rt((0, 0), (84, 84)),
                          image("#000000b4", "ui_slot_mask", raycast=False, imageType="Filled",
                                fillMethod="Radial360", fillAmount=0, fillOrigin=2)]),
        label("CoolText", "", (0, 0), (80, 50), 36, WHITE, active=False),
    ])


evolve_panel = node("SkillCoolTimeUpgradePanel", [full_rt(), image("#000000a0")], [
    node("EvolveBox", [rt((0, 40), (560, 420)), image(WHITE, "ui_panel")], [
        node("EvolveIcon", [rt((0, 150), (64, 64)), image(WHITE, "ui_evolve", raycast=False)]),
        label("SkillCoolTimeUpgradeTitleText", "", (0, 86), (500, 60), 44, GOLD_TEXT),
        label("SkillCoolTimeUpgradeExplanationText", "", (0, -10), (500, 120), 30),
        button("SkillCoolTimeUpgradeYesButton", (-120, -135), (200, 84), "#ffcf4d", "ui_tab", [
            label("YesSkillCoolTimeButtonText", "", (0, 0), (180, 70), 38, "#2a1608"),
        ]),
        button("SkillCoolTimeUpgradeNoButton", (120, -135), (200, 84), "#c9c2d6", "ui_tab", [
            label("NoSkillCoolTimeButtonText", "", (0, 0), (180, 70), 38, "#2a1608"),
        ]),
    ]),
], active=False)

skill_slot_canvas = node("SkillSlotCanvas", [{"type": "Canvas", "sortingOrder": 15}, full_rt()], [
    # First, so the slots after it stay above the dark; a tap on it leaves equip mode.
    node("SkillBackgroundPanel", [full_rt(), image("#000000b8"), {"type": "Button"}], active=False),
] + [slot(i) for i in range(SLOTS)] + [evolve_panel])


def row_refs(s):
    r = "SkillRow%d/" % s
    return {
        "upgradeIconImage": r + "IconHolder/Icon",
        "skillUpgradeIconImage": r + "EvolvedMark",
        "upgradeCurrentLevel": r + "LevelText",
        "upgradeTitleText": r + "TitleText",
        "upgradeExplanationText": r + "ExplanationText",
        "purchaseButton": r + "BuyButton",
        "upgradePriceText": r + "BuyButton/PriceText",
        "skillLevelupButton": r + "EvolveButton",
        "upgradeLockGameObject": r + "Lock",
    }


def slot_refs(i):
    r = "SkillSlot%d/" % i
    return {"skillIconImage": r + "IconHolder/Icon", "skillButton": "SkillSlot%d" % i,
            "skillCoolTimeImage": r + "CoolRing", "skillCoolTimeText": r + "CoolText"}


SHOP_MANAGER_FIELDS = {
    "skillUpgradeList": [row_refs(s) for s in range(SKILLS)],
    "skillEquipButtons": ["SkillRow%d/EquipButton" % s for s in range(SKILLS)],
    "purchaseNewSkillTitle": "DemonLevelRow/DemonTitleText",
    "purchaseNewSkillLevelText": "DemonLevelRow/DemonLevelText",
    "purchaseNewSkillExplanation": "DemonLevelRow/DemonExplanationText",
    "purchaseNewSkillPriceText": "DemonLevelRow/DemonLevelUpButton/DemonPriceText",
    "purchaseNewSkillButton": "DemonLevelRow/DemonLevelUpButton",
    "skillList": [slot_refs(i) for i in range(SLOTS)],
    "skillBackgroundPanel": "SkillBackgroundPanel",
    "skillDeactiveColor": "#6a6276",
    "skillCoolTimeUpgradePanel": "SkillCoolTimeUpgradePanel",
    "skillCoolTimeUpgradeTitleText": "SkillCoolTimeUpgradeTitleText",
    "skillCoolTimeUpgradeExplanationText": "SkillCoolTimeUpgradeExplanationText",
    "yesSkillCoolTimeButtonText": "YesSkillCoolTimeButtonText",
    "noSkillCoolTimeButtonText": "NoSkillCoolTimeButtonText",
}


if __name__ == "__main__":
    write("assets/scene/skills.json", [skill_shop_canvas, skill_slot_canvas])
