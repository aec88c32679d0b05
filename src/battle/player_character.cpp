// player_character.cpp — the battle controller's creation and start-up, the
// choice and placing of the demon's body, the equipment pictures and the
// node search the enemies and skills share.
#include <algorithm>

#include "battle/battle_content.h"
#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/item_info_manager.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/scene/physics.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"

namespace df {

// Sets up the demon at start-up and keeps his body and equipment in step with the save. Awake
// gathers the scene's pools and managers, takes over the growth numbers, then picks a body by
// stage and instantiates it. That step caches the animator and the eye, weapon and shield
// renderers, which ShowEye and SetItemImageAndEffect later write to. Start then computes the
// abilities, fills the health from them and launches the background, potion and chest coroutines.
GameManager* GameManager::Find(Scene& scene) { return scene.FindComponent<GameManager>(); }

void GameManager::Awake() {
  Scene& s = scene();
  Physics2D& physics = s.physics();
  physics.SetLayersInteract(kEnemyHitLayer, kEnemyHitLayer, false);
  // Landscape is switched off against the other 31 layers, and its pairing with itself is left as
  // it was.
  for (int l = 0; l < 32; ++l)
    if (l != kLandscapeLayer) physics.SetLayersInteract(kLandscapeLayer, l, false);
  dropsObjectPooler = s.FindAnyComponent<ObjectPooler>("DropsObjectPooler");
  particleObjectPooler = s.FindAnyComponent<ObjectPooler>("ParticleObjectPooler");
  mainCanvas = s.FindAny("MainCanvas");
  // A spawner or shop manager assigned beforehand is kept, while the pools, canvas and option
  // manager are looked up again regardless.
  if (!spawner) spawner = s.FindAnyComponent<EnemySpawner>("EnemySpawner");
  if (!shopManager) shopManager = s.FindAnyComponent<ShopManager>("ShopManager");
  optionManager = s.FindAnyComponent<OptionManager>("OptionManager");

  // The growth of enemies is content, so that balance lives beside the spawn tables.
  const BattleContent& content = ctx().Get<BattleContent>();
  // Without loaded content the growth fields keep the values they already have.
  if (content.loaded) {
    enemyStrengthIncrementIncreaseRatio = content.growth.strengthIncrement;
    enemyStrengthExponentialIncreaseRatio = content.growth.strengthExponential;
    enemyGetGoldIncrementIncreaseRatio = content.growth.goldIncrement;
    enemyGetGoldExponentialIncreaseRatio = content.growth.goldExponential;
    enemyStrengthIncreaseByThemeRatio = content.growth.strengthByTheme;
  }

  // The number comes first because SetPlayerCharacter uses it as the index into playerPrefabs.
  SetPlayerCharacterNumber();
  SetPlayerCharacter();
}

// The order matters: SetAbilities produces finalHP, which currentHP copies before the texts and
// bar are drawn, and SetTheme runs before the background is changed to match.
void GameManager::Start() {
  SetAbilities();
  SetItemImageAndEffect();
  SetTheme();
  currentHP = finalHP;
  ResetText();
  ResetHPBar();
  ChangeThemeBackground();
  StartCoroutine(BackgroundMoveCor());
  StartCoroutine(ActivePortion());
  SetUpAdChest();
  SetUpOpeningStory();
  SetUpEndingStory();
  StartCoroutine(SpawnAdChest());
  CalculateTimeDifferenceReward(true);
}

void GameManager::SetPlayerCharacterNumber() {
  const DataManager* dm = DataManager::Instance(ctx());
  const int stage = dm ? std::max(0, dm->currentStage) : 0;  // a hand-set negative plays as 0
  // The body changes every 50 stages: 0 to 49 give 0, 50 to 99 give 1, and 120 gives 120 / 50 = 2,
  // so 0 again.
  playerNumber = (stage / 50) % 2;
}

void GameManager::SetPlayerCharacter() {
  // currentPlayer is cleared with the old body because the return below can leave without a new
  // one.
  if (currentPlayer) {
    scene().Destroy(currentPlayer);
    currentPlayer = nullptr;
  }
  const std::string& prefab = playerPrefabs[static_cast<size_t>(playerNumber)];
  PrefabLibrary& lib = ctx().Get<PrefabLibrary>();
  if (prefab.empty() || !lib.Has(prefab)) return;
  const Vec2 at = playerPos ? playerPos->position() : Vec2{};
  currentPlayer = lib.Instantiate(scene(), prefab, nullptr, at);
  currentPlayer->SetRotation(0.f);
  playerAnimator = currentPlayer->GetComponentInChildren<Animator>(true);
  playerBody = FindDescendentTransform(currentPlayer, "body");
  // Yields null when the node or its renderer is missing, so users of these three fields test them
  // first.
  auto renderer = [this](const char* name) -> SpriteRenderer* {
    GameObject* n = FindDescendentTransform(currentPlayer, name);
    return n ? n->GetComponent<SpriteRenderer>() : nullptr;
  };
  eyeSpriteRenderer = renderer("eye");
  playerWeaponSpriteRenderer = renderer("weapon");
  playerShieldSpriteRenderer = renderer("shield");
}

void GameManager::SetItemImageAndEffect() {
  // Set before the early return, so the critical effect has a name even without item data.
  criticalAttackEffect = "ca0";
  const ItemInfoManager* items = ItemInfoManager::Instance(ctx());
  const DataManager* dm = DataManager::Instance(ctx());
  if (!items || !dm) return;
  // EntryFor shows the last catalogued entry above it, as the min(level, 31) rule asks.
  if (const ItemInfo* w = items->EntryFor(0, dm->currentEquippedItemNumber[0])) {
    normalAttackEffect = w->effectName;
    if (playerWeaponSpriteRenderer) playerWeaponSpriteRenderer->sprite = w->sprite;
  }
  if (const ItemInfo* sh = items->EntryFor(1, dm->currentEquippedItemNumber[1]))
    if (playerShieldSpriteRenderer) playerShieldSpriteRenderer->sprite = sh->sprite;
  if (const ItemInfo* p = items->EntryFor(2, dm->currentEquippedItemNumber[2]))
    if (playerPortionSpriteRenderer) playerPortionSpriteRenderer->sprite = p->sprite;
}

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins. The root's own name is not tested, and a null root gives null.
GameObject* GameManager::FindDescendentTransform(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (const auto& child : root->children()) {
    if (child->name == name) return child.get();
    if (child->childCount() > 0)
      if (GameObject* found = FindDescendentTransform(child.get(), name)) return found;
  }
  return nullptr;
}

// Face 0 is the usual one, 1 is hurt or dead and 2 is rage. Other numbers are clamped, so 7 shows
// face 2.
void GameManager::ShowEye(int i) {
  if (!eyeSpriteRenderer) return;
  const auto& set = playerNumber == 0 ? player0eyes : player1eyes;
  eyeSpriteRenderer->sprite = set[static_cast<size_t>(std::clamp(i, 0, 2))];
}

}  // namespace df
