#!/usr/bin/env python3
"""gen_tutorial_scene.py — writes assets/scene/tutorial.json (the TutorialManager
and its pointing finger on a canvas of its own) and the finger's picture,
assets/art/tutorial/tutorial_finger.json. Run again after changing it and
commit the JSON it writes.

The finger's targets are the real buttons, named below; the manager follows
each one's centre as it is drawn, so moving a button in its own scene file
moves the finger with it. The canvas sorts above the shop, the skill slots
and the item panel (30) but under the story (45), and nothing on it takes
the pointer: the finger never covers what it points at.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_nodes import full_rt, image, node, rt, write  # noqa: E402
from vector_shapes import circle, ellipse, grad, line, poly, rect  # noqa: E402

OUT = "#140a18"

# tutorialPos, by step: produce, weapon, shield, potion, skill use, upgrade,
# demon level-up, skill equip (the taught skill's equip button), making
# upgrades, ability upgrades.
TARGETS = ["MakingButton", "WeaponTab", "ShieldTab", "PotionTab", "SkillSlot0", "UpgradeButton",
           "DemonLevelUpButton", "SkillRow5/EquipButton", "UpgradeCategory0", "UpgradeCategory1"]

manager = node("TutorialManager", [{
    "type": "TutorialManager", "instructionFinger": "InstructionFinger", "tutorialPos": TARGETS,
    "optionButton": "OptionButton", "doubleSpeedButton": "DoubleSpeedButton",
    "shopButtonImage": "UpgradeButton", "shopButtonIconImage": "UpgradeButton/Icon",
    "disabledColor": "#6a6072ff", "starterSkill": 0}])

# The fingertip is the top centre of the hand's picture and the pivot of its
# rectangle, so the finger object's position is the spot it touches.
hand = node("FingerHand", [rt((0, 0), (84, 112), anchor=(0.5, 0.5), pivot=(0.5, 1)),
                           image(sprite="tutorial_finger", raycast=False),
                           {"type": "Animator"}, {"type": "FingerTapMotion"}])
finger = node("InstructionFinger", [rt((360, 640), (1, 1))], [hand], active=False)
canvas = node("TutorialCanvas", [{"type": "Canvas", "sortingOrder": 40}, full_rt()], [finger])

write("assets/scene/tutorial.json", [manager, canvas])


# The demon king's hand pointing up: ash-violet skin, a dark claw on the
# index finger, the other fingers curled, a gold cuff. Design box 96 x 128, y down.
def finger_art():
    skin = grad("#d8a8d0", "#8a5a8e", (0, 0), (0, 110))
    s = []
    # soft glow behind the tip, so it reads on dark and light panels alike
    s.append(circle((48, 10), 10, fill="#ffe8a040"))
    # curled fingers behind the palm
    for x in (60, 71):
        s.append(rect(x - 6, 48, 14, 26, 7, grad=skin, stroke=OUT, sw=3))
    # palm and back of the hand
    s.append(rect(24, 54, 58, 52, 18, grad=skin, stroke=OUT, sw=3.5))
    # index finger
    s.append(rect(37, 6, 22, 62, 11, grad=skin, stroke=OUT, sw=3.5))
    s.append(line([(42, 40), (54, 40)], 1.8, fill="#6a3a6a"))  # knuckle crease
    # claw on the tip
    s.append(poly([(40, 12), (48, 1), (56, 12), (52, 15), (44, 15)], fill="#2a1626", stroke=OUT, sw=1.5))
    s.append(line([(46, 6), (48, 3)], 1.4, fill="#b890c0"))
    # thumb folded across the palm
    s.append(ellipse((0, 0), 14, 9, grad=grad("#c898c4", "#7a4a80", (0, -10), (0, 10)), stroke=OUT, sw=3,
                     rot=-28, tx=34, ty=80))
    # highlight along the finger
    s.append(line([(42, 14), (42, 34)], 3, fill="#f4d8f0a0"))
    # gold cuff with a red gem
    s.append(rect(20, 100, 66, 24, 6, grad=grad("#ffe07a", "#a86a14", (0, 100), (0, 124)), stroke=OUT, sw=3.5))
    s.append(line([(24, 108), (82, 108)], 2, fill="#fff4b0a0"))
    s.append(circle((53, 112), 5.5, grad=grad("#ff6a6a", "#a01830", (0, 107), (0, 117)), stroke=OUT, sw=2))
    return {"w": 96, "h": 128, "ppu": 100, "pivot": [0.5, 0.0], "shapes": s}


ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art", "tutorial")
os.makedirs(ART, exist_ok=True)
with open(os.path.join(ART, "tutorial_finger.json"), "w") as f:
    json.dump(finger_art(), f, separators=(",", ":"))
