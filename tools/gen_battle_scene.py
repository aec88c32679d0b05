#!/usr/bin/env python3
"""gen_battle_scene.py — writes the battle strip's scene file and templates.

Run from anywhere:  python3 tools/gen_battle_scene.py
Writes assets/scene/battle.json, assets/scene/skill_effects.json (the skill
executor with its aim points and effect objects) and the battle's prefabs in
assets/scene/prefabs/ (the demon bodies, the two enemy shapes, drops, effects,
the skills' projectiles and bursts, the floating number and the five
landscapes). The JSON is committed; the build never runs this script.

World layout of the strip (camera: x -3.35..3.85, y 0.8..7.2 is the upper half):
  ground line      spawn lanes at y 2.55 / 2.30 / 2.05 (lane 0 at the back)
  the demon        feet at (-2.1, 2.2); its hit object (tag "Player") at (-2.0, 2.3)
  StartPosX        x 2.3: where enemies walk to first
  ReAttackPosX     x -0.4: where they fall back to after a blow
  spawn            x 4.6, just off the right edge
  skills           missiles aim at (12, 2.6), beyond the right bound; meteors start
                   at (-3.2, 8.4), above the top-left corner; the effects of the
                   supporting skills are shown on the demon
  landscape        three layers under BackgroundParent; segments 36 units wide,
                   wrapped by the "Swiper" marker at x -3.8
Physics layers: 8 enemy hit circles (not with each other), 9 landscape and Swiper,
10 skill projectiles (not with each other).
Drawing order: landscape -30/-20/-10, shadows -5, enemies 0..2 (their lane),
final boss -1..0, drops 3, demon 4..8, health bars 8..9, effects 10.
Interface (BattleCanvas, 720 × 1280 reference px, origin bottom-left): counters
along the top, wave bar and health bar under them; OverlayCanvas holds the
black cover and the stage map above everything.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "assets", "scene")
PREFABS = os.path.join(SCENE, "prefabs")

# Physics layers (GameManager::kEnemyHitLayer / kLandscapeLayer): enemies'
# hit circles never meet each other; landscape segments meet only the Swiper.
ENEMY_LAYER = 8
LANDSCAPE_LAYER = 9
# SkillManager::kProjectileLayer: the skills' missiles and meteors never meet each other
# (a volley waits in one place before it leaves).
PROJECTILE_LAYER = 10
# PlayerEnemy's yoffset: the demon-shaped final boss's body moves this far above its ground line.
PLAYER_YOFFSET = 0.5

SKIES = ["#2a0c14", "#3a2414", "#0e1c34", "#0c2014", "#180c2c"]
EFFECTS = {  # pool tag: (picture, copies, burst)
    "ef0": ("fx_ef0", 10, dict(startScale=0.5, endScale=1.1, duration=0.3)),
    "ef1": ("fx_ef1", 10, dict(startScale=0.5, endScale=1.15, duration=0.3)),
    "ef2": ("fx_ef2", 10, dict(startScale=0.4, endScale=1.2, duration=0.35, spin=40)),
    "ef3": ("fx_ef3", 10, dict(startScale=0.4, endScale=1.25, duration=0.35, spin=-60)),
    "ca0": ("fx_ca0", 8, dict(startScale=0.4, endScale=1.4, duration=0.4, spin=30)),
    "de0": ("fx_de0", 10, dict(startScale=0.6, endScale=1.4, duration=0.6)),
    "de1": ("fx_de1", 3, dict(startScale=0.5, endScale=1.8, duration=0.7)),
    "merge": ("fx_mg0", 4, dict(startScale=0.4, endScale=1.3, duration=0.5, spin=90)),
}
# The skills' projectiles and bursts in the particle pool: tag -> copies. Two
# volleys or showers may be under way at once; the pools grow beyond that.
SKILL_POOLS = {"s0": 10, "s0_0": 10, "s1": 3, "s1_0": 3, "s2": 40, "s2_0": 40,
               "s3": 2, "s3_0": 2, "s4": 2, "s4_0": 2}
# The demon's middle, where the effects of the supporting skills are shown.
DEMON_MIDDLE = (-2.1, 3.1)


def sr(sprite, order, **kw):
    d = {"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": order}
    d.update(kw)
    return d


def rt(pos, size, anchor=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full_rt():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(value, size, align="Center", colour="#ffffff"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": colour}


def write(path, obj):
    with open(path, "w") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- templates --------------------------------------------------------------------------

def demon(i):
    return {
        "name": "demon%d" % i,
        "components": [{"type": "Animator"}, {"type": "DemonMotion"}],
        "children": [{
            "name": "body",
            "components": [sr("demon%d_body" % i, 5)],
            "children": [
                {"name": "shield", "pos": [-0.3, 0.8], "scale": [0.55, 0.55], "components": [sr("shield_00", 6)]},
                {"name": "eye", "components": [sr("demon%d_eye_normal" % i, 6)]},
                {"name": "eyelid", "components": [sr("", 7), {"type": "EyesBlink", "ClosedEye": "demon%d_eyelid" % i,
                                                              "OpenedEye": ""}]},
                {"name": "weapon", "pos": [0.5, 0.74], "scale": [0.7, 0.7], "components": [sr("weapon_00", 8)]},
            ],
        }],
    }


def melee_shape():
    return {
        "name": "enemy_melee_shape",
        "components": [{"type": "MeleeEnemy"}],
        "children": [
            {"name": "hit", "tag": "Enemy", "layer": ENEMY_LAYER,
             "components": [{"type": "Collider2D", "shape": "Circle", "radius": 0.3, "offset": [0, 0.4], "isTrigger": True},
                            {"type": "EnemyCollisionDectection"}]},
            {"name": "shadow", "pos": [0, 0.02], "components": [sr("enemy_shadow", -5)]},
            {"name": "body", "children": [
                {"name": "bodySprite", "components": [sr("", 0), {"type": "Animator"}, {"type": "EnemyMotion"}]}]},
            {"name": "hp", "pos": [0, 1.1], "components": [sr("enemy_hp_frame", 8)],
             "children": [{"name": "hpBar", "pos": [-0.38, 0], "components": [sr("enemy_hp_fill", 9)]}]},
        ],
    }


def player_shape():
    # The demon-shaped kind moves its body PLAYER_YOFFSET above its ground line
    # (PlayerEnemy's yoffset), and the hit circle, shadow and health bar follow
    # the body with that height added. The art, the circle and the shadow are
    # lowered by as much, so that the boss stands on its lane and its hit circle
    # meets the demon's on every lane (the first lane, where it always comes, too).
    return {
        "name": "enemy_player_shape",
        "components": [{"type": "PlayerEnemy"}],
        "children": [
            {"name": "hit", "tag": "Enemy", "layer": ENEMY_LAYER,
             "components": [{"type": "Collider2D", "shape": "Circle", "radius": 0.4,
                             "offset": [0, 0.6 - PLAYER_YOFFSET], "isTrigger": True},
                            {"type": "EnemyCollisionDectection"}]},
            {"name": "shadow", "pos": [0, 0.02 - PLAYER_YOFFSET], "scale": [1.3, 1.3], "components": [sr("enemy_shadow", -5)]},
            {"name": "heroSprite", "components": [{"type": "Animator"}], "children": [
                {"name": "art", "pos": [0, -PLAYER_YOFFSET], "children": [
                    # The spawner draws the head (the body picture) at order 0; the rest of the body goes behind it.
                    {"name": "heroBody", "components": [sr("", -1), {"type": "EnemyMotion"}]},
                    {"name": "head", "components": [sr("", 4), {"type": "EnemyMotion"}]}]}]},
            {"name": "hp", "pos": [0, 2.5 - 2 * PLAYER_YOFFSET], "scale": [1.4, 1.4], "components": [sr("enemy_hp_frame", 8)],
             "children": [{"name": "hpBar", "pos": [-0.38, 0], "components": [sr("enemy_hp_fill", 9)]}]},
        ],
    }


def drop(tag, picture, gem):
    # Behind the demon (4..8) and in front of the enemies: tossed back over him, a
    # shower of coins hid him for the second and a half before it flies off.
    return {"name": tag, "components": [sr(picture, 3), {"type": "Rigidbody2D", "gravityScale": 1.0},
                                        {"type": "DropsController", "gem": gem}]}


def effect(tag, picture, burst):
    b = {"type": "EffectBurst"}
    b.update(burst)
    return {"name": tag, "components": [sr(picture, 10), b]}


def floating_number():
    return {"name": "t0", "components": [rt((0, 0), (260, 64)), {"type": "FloatingNumber"}],
            # A heavy outline: the numbers rise over enemies, coins and smoke.
            "children": [{"name": "text", "components": [full_rt(), dict(text("", 38), outlineScale=2.6)]}]}


def segment(t, layer, i, order):
    return {"name": "%sSet%d" % (layer, i), "pos": [-3.6 + 36 * i, 0], "layer": LANDSCAPE_LAYER,
            "components": [sr("land%d_%s%d" % (t, layer, i), order),
                           {"type": "Collider2D", "shape": "Box", "size": [0.1, 1.0], "offset": [36.0, 1.0],
                            "isTrigger": True},
                           {"type": "BackgroundController"}]}


def landscape(t):
    layers = [("background", 2.4, -30), ("middleground", 2.2, -20), ("foreground", 0.8, -10)]
    return {"name": "landscape_%d" % t,
            "children": [{"name": layer, "pos": [0, y], "children": [segment(t, layer, i, order) for i in range(2)]}
                         for layer, y, order in layers]}


# ---- skills: pooled projectiles and bursts, the executor's scene file ----------------------------

def burst(**kw):
    b = {"type": "EffectBurst"}
    b.update(kw)
    return b


def pulse(**kw):
    p = {"type": "EffectPulse"}
    p.update(kw)
    return p


def missile(picture, radius):
    return [sr(picture, 11), {"type": "Collider2D", "shape": "Circle", "radius": radius, "isTrigger": True},
            {"type": "MissileController"}]


def skill_prefabs():
    def fx(tag, components, children=None, layer=None):
        d = {"name": "skill_" + tag, "components": components}
        if layer is not None:
            d["layer"] = layer
        if children:
            d["children"] = children
        return d
    return [
        fx("s0", missile("sk_shadow_missile", 0.16), layer=PROJECTILE_LAYER),
        fx("s0_0", [sr("sk_shadow_blast", 12), burst(startScale=0.4, endScale=1.2, duration=0.35, spin=60)]),
        fx("s1", [sr("sk_lightning_bolt", 12), {"type": "EffectFlicker", "flickerTime": 0.3, "fadeTime": 0.35}]),
        fx("s1_0", [sr("sk_lightning_spark", 12), burst(startScale=0.5, endScale=1.3, duration=0.45, spin=45)]),
        fx("s2", missile("sk_meteor", 0.2), layer=PROJECTILE_LAYER),
        fx("s2_0", [sr("sk_meteor_blast", 12), burst(startScale=0.4, endScale=1.3, duration=0.4, spin=-40)]),
        # The ground fire: glowing embers, and the band of flames the skill makes rise from them.
        fx("s3", [sr("sk_fire_embers", 10), pulse(alphaFrom=0.55, alphaTo=1.0, period=0.45, fadeIn=0.3)],
           [{"name": "GroundFire", "components": [sr("sk_ground_fire", 11),
                                                   pulse(alphaFrom=0.8, alphaTo=1.0, period=0.23)]}]),
        fx("s3_0", [sr("sk_flame_burst", 12), burst(startScale=0.5, endScale=1.6, duration=0.9)]),
        # The charge keeps its scale for the skill, which grows it; it only flickers and turns.
        fx("s4", [sr("sk_charge_orb", 12), pulse(alphaFrom=0.7, alphaTo=1.0, period=0.16, spin=200)]),
        fx("s4_0", [sr("sk_discharge", 13), burst(startScale=0.8, endScale=1.15, duration=0.7)]),
    ]


def skills_scene():
    x, y = DEMON_MIDDLE
    coins = [{"name": "coin%d" % i, "scale": [0.8, 0.8], "components": [sr("drop_gold", 10)]} for i in range(10)]
    hand = {"name": "hand", "components": [sr("sk_clock_hand", 10), pulse(spin=-540)]}
    return [
        {"name": "SkillManager", "components": [{
            "type": "SkillManager",
            "heal": "HealEffect", "invincibleShield": "InvincibleShieldEffect", "rageMode": "RageModeEffect",
            "moneyFountain": "MoneyFountainEffect", "itemCharging": "ItemChargingEffect",
            "skillCooltimeDecreaser": "SkillCooltimeDecreaserEffect"}]},
        # Beyond the right bound, so every shadow missile ends on an enemy or at the bound.
        {"name": "MissileDestinationPos", "pos": [12.0, 2.6]},
        # Above the strip's top-left corner: meteors come in out of the sky.
        {"name": "SkillSpawnPos", "pos": [-3.2, 8.4]},
        {"name": "HealEffect", "active": False, "pos": [x, y],
         "components": [sr("sk_heal", 9), burst(startScale=0.7, endScale=1.25, duration=1.9, spin=40)]},
        {"name": "InvincibleShieldEffect", "active": False, "pos": [x, y + 0.05],
         "components": [sr("sk_shield", 9), pulse(scaleFrom=0.97, scaleTo=1.03, alphaFrom=0.75, alphaTo=1.0,
                                                   period=1.2, fadeIn=0.2)]},
        {"name": "RageModeEffect", "active": False, "pos": [x, 2.15],
         "components": [sr("sk_rage", 4), pulse(scaleFrom=0.95, scaleTo=1.08, alphaFrom=0.65, alphaTo=1.0,
                                                 period=0.35, fadeIn=0.15)]},
        {"name": "MoneyFountainEffect", "active": False, "pos": [x + 0.9, 2.3],
         "components": [sr("sk_fountain", 9), {"type": "CoinSpring"}], "children": coins},
        {"name": "ItemChargingEffect", "active": False, "pos": [x + 0.85, y + 1.15],
         "components": [sr("sk_item_charging", 9), pulse(scaleFrom=0.85, scaleTo=1.1, period=0.5, fadeIn=0.2)]},
        {"name": "SkillCooltimeDecreaserEffect", "active": False, "pos": [x + 0.85, y + 1.15],
         "components": [sr("sk_clock", 9), pulse(scaleFrom=0.9, scaleTo=1.05, period=0.6, fadeIn=0.2)],
         "children": [hand]},
    ]


# ---- the scene file -------------------------------------------------------------------------

def scene():
    objs = []
    objs.append({"name": "GameManager", "components": [{
        "type": "GameManager",
        "playerPos": "PlayerPos",
        "playerPrefabs": ["demon0", "demon1"],
        "playerPortionSpriteRenderer": "PotionDrink",
        "player0eyes": ["demon0_eye_normal", "demon0_eye_hurt", "demon0_eye_rage"],
        "player1eyes": ["demon1_eye_normal", "demon1_eye_hurt", "demon1_eye_rage"],
        "HPBarImage": "HPBarFill", "HPText": "HPText", "goldText": "GoldText", "gemText": "GemText",
        "stageText": "StageText", "currentDamageText": "DamageText", "currentRegenerationText": "RegenText",
        "fadeInOut": "FadeInOut", "reviveEffect": "ReviveEffect",
        "backgroundSets": ["landscape_%d" % t for t in range(5)],
        "backgroundDefaultColor": SKIES,
        "backgroundParent": "BackgroundParent",
        "mapPanel": "MapPanel", "mapImage": "MapImage", "mapIcon": "MapIcon", "mapIconImage": "MapIcon",
        "mapIconDest": ["MapDest%d" % t for t in range(5)],
        "spawner": "EnemySpawner",
        # the bonus chest (its objects: gen_reward_scene.py)
        "adChest": "AdChest", "batImage": "BatImage", "adChestSpawnPossibility": 0.2,
        # the opening and ending stories and the final battle (their objects: gen_story_scene.py);
        # both tell the same nine pictures, the ending 0..2 before its fight and 3..8 after
        "openingCartoonPanel": "OpeningCartoonPanel", "openingCartoonImage": "OpeningCartoonImage",
        "openingCartoonSprites": ["story_%d" % n for n in range(9)],
        "finalBackground": "FinalBackground", "finalBackgroundColor": "#14040cff",
        "endingCartoonPanel": "EndingCartoonPanel", "endingCartoonImage": "EndingCartoonImage",
        "endingCartoonSprites": ["story_%d" % n for n in range(9)],
        "cartoonInstructionText": "CartoonInstructionText",
    }]})
    objs.append({"name": "EnemySpawner", "components": [{
        "type": "EnemySpawner", "enemyObjectPooler": "EnemyObjectPooler", "currentPosUI": "WaveMarker",
        "warningGB": "Warning"}]})
    objs.append({"name": "EnemyObjectPooler", "components": [{"type": "ObjectPooler"}]})
    objs.append({"name": "DropsObjectPooler", "components": [{"type": "ObjectPooler", "pools": [
        {"tag": "d0", "prefab": "d0", "size": 48}, {"tag": "d1", "prefab": "d1", "size": 10}]}]})
    pools = [{"tag": "t0", "prefab": "t0", "size": 40}]
    pools += [{"tag": tag, "prefab": "fx_" + tag, "size": n} for tag, (_, n, _) in EFFECTS.items()]
    pools += [{"tag": tag, "prefab": "skill_" + tag, "size": n} for tag, n in SKILL_POOLS.items()]
    objs.append({"name": "ParticleObjectPooler", "components": [{"type": "ObjectPooler", "pools": pools}]})

    objs.append({"name": "BackgroundParent", "pos": [0, 0]})
    objs.append({"name": "Swiper", "tag": "Swiper", "layer": LANDSCAPE_LAYER, "pos": [-3.8, 4.0],
                 "components": [{"type": "Collider2D", "shape": "Box", "size": [0.2, 10.0], "isTrigger": True}]})
    objs.append({"name": "PlayerPos", "pos": [-2.1, 2.2]})
    objs.append({"name": "PlayerHitbox", "tag": "Player", "pos": [-2.0, 2.3],
                 "components": [{"type": "Collider2D", "shape": "Circle", "radius": 0.45, "offset": [0, 0.5],
                                 "isTrigger": True}]})
    objs.append({"name": "StartPosX", "pos": [2.3, 2.3]})
    objs.append({"name": "ReAttackPosX", "pos": [-0.4, 2.3]})
    objs.append({"name": "SkillGround", "tag": "SkillGroundCollider", "pos": [2.0, 1.75],
                 "components": [{"type": "Collider2D", "shape": "Box", "size": [40.0, 0.3], "isTrigger": True}]})
    objs.append({"name": "SkillBoundRight", "tag": "SkillDestroyCollider", "pos": [11.0, 4.0],
                 "components": [{"type": "Collider2D", "shape": "Box", "size": [0.3, 20.0], "isTrigger": True}]})
    objs.append({"name": "SkillBoundTop", "tag": "SkillDestroyCollider", "pos": [2.0, 12.0],
                 "components": [{"type": "Collider2D", "shape": "Box", "size": [40.0, 0.3], "isTrigger": True}]})
    objs.append({"name": "PotionDrink", "active": False, "pos": [-1.55, 3.55],
                 "components": [sr("potion_00", 8), {"type": "EffectBurst", "startScale": 0.35, "endScale": 0.6,
                                                      "duration": 0.8},
                                {"type": "AutoHide", "seconds": 0.8}]})
    objs.append({"name": "ReviveEffect", "active": False, "pos": [-2.1, 3.1],
                 "components": [sr("fx_revive", 4), {"type": "EffectBurst", "startScale": 0.7, "endScale": 1.4,
                                                     "duration": 3.5, "spin": 120}]})

    # ---- interface of the strip ----
    hud = []
    # First, so it draws behind everything of the strip's interface.
    hud.append({"name": "HudShade", "components": [rt((360, 1145), (720, 270)),
                                                   {"type": "Image", "sprite": "hud_shade", "preserveAspect": False,
                                                    "raycastTarget": False}]})
    hud.append({"name": "goldImageUI", "components": [rt((44, 1236), (56, 56)), {"type": "Image", "sprite": "hud_gold"},
                                                      {"type": "Animator"}]})
    hud.append({"name": "GoldText", "components": [rt((80, 1236), (220, 50), pivot=(0, 0.5)), text("0", 34, "Left", "#ffe070")]})
    hud.append({"name": "gemImageUI", "components": [rt((324, 1236), (52, 52)), {"type": "Image", "sprite": "hud_gem"},
                                                     {"type": "Animator"}]})
    hud.append({"name": "GemText", "components": [rt((358, 1236), (200, 50), pivot=(0, 0.5)), text("0", 34, "Left", "#a0fff0")]})
    hud.append({"name": "StageText", "components": [rt((700, 1236), (200, 50), pivot=(1, 0.5)), text("", 36, "Right")]})
    bar = {"name": "WaveBar", "components": [rt((230, 1180), (260, 26), pivot=(0, 0.5)), {"type": "Image", "sprite": "wave_bar"}],
           "children": [{"name": "WaveMarker", "components": [rt((24, 3.4), (28, 34), anchor=(0, 0.5)),
                                                              {"type": "Image", "sprite": "wave_marker"}]}]}
    hud.append(bar)
    # The wave as a number beside the dots: "n/10".
    hud.append({"name": "WaveText", "components": [rt((500, 1180), (110, 40), pivot=(0, 0.5)), text("", 26, "Left"),
                                                   {"type": "WaveCounter"}]})
    hud.append({"name": "HPBarBack", "components": [rt((360, 1126), (320, 30)), {"type": "Image", "color": "#200a10"}],
                "children": [
                    {"name": "HPBarFill", "components": [full_rt(), {"type": "Image", "color": "#e02838", "imageType": "Filled",
                                                                      "fillMethod": "Horizontal", "fillOrigin": 0}]},
                    {"name": "HPText", "components": [full_rt(), text("", 24)]}]})
    # The heart belongs to the health bar; the potion's healing per drink has a flask of its own.
    hud.append({"name": "HPIcon", "components": [rt((198, 1126), (48, 48)), {"type": "Image", "sprite": "hud_heart",
                                                                             "raycastTarget": False}]})
    hud.append({"name": "DamageIcon", "components": [rt((40, 1080), (40, 40)), {"type": "Image", "sprite": "hud_sword"}]})
    hud.append({"name": "DamageText", "components": [rt((66, 1080), (200, 40), pivot=(0, 0.5)),
                                                     text("", 26, "Left", "#ffe6c8")]})
    hud.append({"name": "RegenIcon", "components": [rt((40, 1034), (40, 40)), {"type": "Image", "sprite": "hud_potion"}]})
    hud.append({"name": "RegenText", "components": [rt((66, 1034), (200, 40), pivot=(0, 0.5)),
                                                    text("", 26, "Left", "#8cf0a0")]})
    hud.append({"name": "Warning", "active": False,
                "components": [rt((360, 960), (420, 110)), {"type": "Image", "sprite": "warning_sign"},
                               {"type": "WarningSFX"}, {"type": "WarningAnimation"}],
                # Its words are set in the language in force by MomentBanners (gen_moment_scene.py).
                "children": [{"name": "WarningText", "components": [rt((210, 55), (250, 80)), text("", 46, "Center", "#fff2b0")]}]})
    objs.append({"name": "BattleCanvas", "components": [{"type": "Canvas", "sortingOrder": 1}, full_rt()], "children": hud})

    places = [(80, 280), (190, 190), (300, 260), (400, 160), (480, 80)]
    dests = [{"name": "MapDest%d" % t, "components": [rt((x - 280, 180 - y + 24), (10, 10), anchor=(0.5, 0.5))]}
             for t, (x, y) in enumerate(places)]
    overlay = [
        {"name": "FadeInOut", "active": False, "components": [full_rt(), {"type": "Image", "color": "#00000000"}]},
        {"name": "MapPanel", "active": False, "components": [full_rt()], "children": [
            {"name": "MapImage", "components": [rt((360, 900), (560, 360)),
                                                {"type": "Image", "sprite": "stage_map", "color": "#ffffff00",
                                                 "raycastTarget": False}],
             "children": dests + [{"name": "MapIcon", "components": [rt((-200, -76), (44, 56), anchor=(0.5, 0.5)),
                                                                     {"type": "Image", "sprite": "map_icon",
                                                                      "color": "#ffffff00", "raycastTarget": False}]}]}]},
    ]
    objs.append({"name": "OverlayCanvas", "components": [{"type": "Canvas", "sortingOrder": 100}, full_rt()],
                 "children": overlay})
    return objs


def main():
    os.makedirs(PREFABS, exist_ok=True)
    prefabs = [demon(0), demon(1), melee_shape(), player_shape(), drop("d0", "drop_gold", False),
               drop("d1", "drop_gem", True), floating_number()]
    prefabs += [effect("fx_" + tag, pic, burst) for tag, (pic, _, burst) in EFFECTS.items()]
    prefabs += [landscape(t) for t in range(5)]
    prefabs += skill_prefabs()
    for p in prefabs:
        write(os.path.join(PREFABS, p["name"] + ".json"), p)
    write(os.path.join(SCENE, "battle.json"), scene())
    write(os.path.join(SCENE, "skill_effects.json"), skills_scene())
    print("wrote %d prefabs, scene/battle.json and scene/skill_effects.json" % len(prefabs))


if __name__ == "__main__":
    main()
