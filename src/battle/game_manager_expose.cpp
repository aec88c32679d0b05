// game_manager_expose.cpp — the battle controller's one description for
// scene data and automation: every field and operation by its own name.
#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "core/money_json.h"
#include "core/object_pooler.h"
#include "engine/scene/engine_types.h"
#include "engine/automation/registry.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "progression/story_panel.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"

namespace df {

// Registers the battle controller with the registry in a single chained expression: a check on its
// picture lists, then its fields bound by member pointer, then its operations. Operations that
// finish in one call are bound directly with Op. Those written as coroutines go through OpFn
// lambdas that hand the Routine to StartCoroutine, so the operation returns while the routine
// plays on over later frames. A few other lambdas turn object names into scene objects, or an
// object back into its name. The strings are the keys by which callers reach a member, so a member
// can be renamed in C++ while its string stays the same.
void GameManager::Expose(Registry& r) {
  using G = GameManager;
  // The whole description hangs on this one expression, so a new field or operation is one more
  // link before the closing semicolon. The type of each field comes from its member pointer;
  // changing a member's type in the class therefore changes what is registered here without an
  // edit to this list.
  r.Component<G>(kTypeName)
      .Check([](G& g, std::string& err) {
        // CheckPictures answers with a message, and an empty message means the list passed. The
        // result replaces whatever err held before, so a caller need not clear it first. The
        // field's key is passed as text beside the list, so it has to be kept in step by hand with
        // the key in the Field call further down.
        err = story::CheckPictures(g.ctx(), "openingCartoonSprites", g.openingCartoonSprites, kMinOpeningPictures);
        // The ending list is looked at only when the opening list passed, so err holds the first
        // problem found and not both. The guard also protects that message: if the opening gave an
        // error and the ending were then checked anyway and passed, its empty answer would
        // overwrite the error and the component would be accepted.
        if (err.empty())
          err = story::CheckPictures(g.ctx(), "endingCartoonSprites", g.endingCartoonSprites, kMinEndingPictures);
        // The verdict is read from the message itself, so the two cannot disagree: false comes
        // with a text in err, true with an empty one. A further check added above should keep the
        // same pattern of running only while err is empty.
        return err.empty();
      })
      .Field("enemyStrengthIncrementIncreaseRatio", &G::enemyStrengthIncrementIncreaseRatio)
      .Field("enemyStrengthExponentialIncreaseRatio", &G::enemyStrengthExponentialIncreaseRatio)
      .Field("enemyGetGoldIncrementIncreaseRatio", &G::enemyGetGoldIncrementIncreaseRatio)
      .Field("enemyGetGoldExponentialIncreaseRatio", &G::enemyGetGoldExponentialIncreaseRatio)
      .Field("enemyStrengthIncreaseByThemeRatio", &G::enemyStrengthIncreaseByThemeRatio)
      .Field("shopManager", &G::shopManager)
      .Field("spawner", &G::spawner)
      .Field("dropsObjectPooler", &G::dropsObjectPooler)
      .Field("particleObjectPooler", &G::particleObjectPooler)
      .Field("mainCanvas", &G::mainCanvas)
      .Field("optionManager", &G::optionManager)
      .Field("playerNumber", &G::playerNumber)
      .Field("playerPos", &G::playerPos)
      .Field("playerPrefabs", &G::playerPrefabs)
      .Field("currentPlayer", &G::currentPlayer)
      .Field("playerAnimator", &G::playerAnimator)
      .Field("playerBody", &G::playerBody)
      .Field("eyeSpriteRenderer", &G::eyeSpriteRenderer)
      .Field("playerWeaponSpriteRenderer", &G::playerWeaponSpriteRenderer)
      .Field("playerShieldSpriteRenderer", &G::playerShieldSpriteRenderer)
      .Field("playerPortionSpriteRenderer", &G::playerPortionSpriteRenderer)
      .Field("player0eyes", &G::player0eyes)
      .Field("player1eyes", &G::player1eyes)
      .Field("invincible", &G::invincible)
      .Field("rageBouns", &G::rageBouns)
      .Field("criticalRatio", &G::criticalRatio)
      .Field("basicDamage", &G::basicDamage)
      .Field("finalDamage", &G::finalDamage)
      .Field("basicHP", &G::basicHP)
      .Field("finalHP", &G::finalHP)
      .Field("currentHP", &G::currentHP)
      .Field("basicRegeneration", &G::basicRegeneration)
      .Field("finalRegeneration", &G::finalRegeneration)
      .Field("portionDrinkCoolTime", &G::portionDrinkCoolTime)
      .Field("playerDead", &G::playerDead)
      .Field("damagedFace", &G::damagedFace)
      .Field("normalAttackEffect", &G::normalAttackEffect)
      .Field("criticalAttackEffect", &G::criticalAttackEffect)
      .Field("HPBarImage", &G::HPBarImage)
      .Field("HPText", &G::HPText)
      .Field("goldText", &G::goldText)
      .Field("gemText", &G::gemText)
      .Field("stageText", &G::stageText)
      .Field("currentDamageText", &G::currentDamageText)
      .Field("currentRegenerationText", &G::currentRegenerationText)
      .Field("fadeInOut", &G::fadeInOut)
      .Field("reviveEffect", &G::reviveEffect)
      .Field("currentThemeNumber", &G::currentThemeNumber)
      .Field("backgroundSets", &G::backgroundSets)
      .Field("backgroundDefaultColor", &G::backgroundDefaultColor)
      .Field("backgroundParent", &G::backgroundParent)
      .Field("currentBackgroundSet", &G::currentBackgroundSet)
      .Field("foregrounds", &G::foregrounds)
      .Field("middlegrounds", &G::middlegrounds)
      .Field("backgrounds", &G::backgrounds)
      .Field("moveSpeed", &G::moveSpeed)
      .Field("mapPanel", &G::mapPanel)
      .Field("mapImage", &G::mapImage)
      .Field("mapIcon", &G::mapIcon)
      .Field("mapIconImage", &G::mapIconImage)
      .Field("mapIconDest", &G::mapIconDest)
      .Field("needToThemeChange", &G::needToThemeChange)
      .Field("finalBackground", &G::finalBackground)
      .Field("finalBackgroundColor", &G::finalBackgroundColor)
      .Field("openingCartoonPanel", &G::openingCartoonPanel)
      .Field("openingCartoonImage", &G::openingCartoonImage)
      .Field("openingCartoonSprites", &G::openingCartoonSprites)
      .Field("endingCartoonPanel", &G::endingCartoonPanel)
      .Field("endingCartoonImage", &G::endingCartoonImage)
      .Field("endingCartoonSprites", &G::endingCartoonSprites)
      .Field("cartoonNumber", &G::cartoonNumber)
      .Field("cartoonInstructionText", &G::cartoonInstructionText)
      .Field("cartoonTextCor", &G::cartoonTextCor)
      .Field("finalBossClear", &G::finalBossClear)
      .Field("standardRewardGold", &G::standardRewardGold)
      .Field("initGoldReward", &G::initGoldReward)
      .Field("adChest", &G::adChest)
      .Field("initAdChestPos", &G::initAdChestPos)
      .Field("batImage", &G::batImage)
      .Field("adChestSpawnPossibility", &G::adChestSpawnPossibility)
      .Field("adChestSpawned", &G::adChestSpawned)
      .Field("moveVal", &G::moveVal)
      .Field("adChestSpeed", &G::adChestSpeed)
      .Op("SetPlayerCharacterNumber", &G::SetPlayerCharacterNumber)
      .Op("SetPlayerCharacter", &G::SetPlayerCharacter)
      .Op("SetItemImageAndEffect", &G::SetItemImageAndEffect)
      .Op("SetAbilities", &G::SetAbilities)
      .Op("ResetText", &G::ResetText)
      .Op("ResetHPBar", &G::ResetHPBar)
      .Op("GetGold", &G::GetGold)
      .Op("TakeDamage", &G::TakeDamage)
      .OpFn("DamagedFace", [](G& g) { g.StartCoroutine(g.DamagedFace()); })
      .Op("PlayerDead", &G::PlayerDead)
      .Op("RestartGame", &G::RestartGame)
      .OpFn("ActivePortion", [](G& g) { g.StartCoroutine(g.ActivePortion()); })
      .OpFn("RestartGameCor", [](G& g) { g.StartCoroutine(g.RestartGameCor()); })
      .Op("SetTheme", &G::SetTheme)
      .Op("ChangeThemeBackground", &G::ChangeThemeBackground)
      .OpFn("ChangeBackgroundSet", [](G& g, std::string motherTransform) {
        // The method wants a scene object, while a caller working with text can only give a name,
        // so the name is resolved here first. The lookup is repeated on every call; nothing is
        // remembered between calls, and the object found is the one carrying that name at that
        // moment.
        g.ChangeBackgroundSet(g.scene().FindAny(motherTransform));
      })
      .Op("MoveBackground", &G::MoveBackground)
      .OpFn("BackgroundMoveCor", [](G& g) { g.StartCoroutine(g.BackgroundMoveCor()); })
      .Op("MoveNextThemeMap", &G::MoveNextThemeMap)
      .OpFn("MoveNextThemeMapIcon", [](G& g) { g.StartCoroutine(g.MoveNextThemeMapIcon()); })
      .Op("IncreaseEnemyAbilityByTheme", &G::IncreaseEnemyAbilityByTheme)
      .Op("CalculateStandardRewardGold", &G::CalculateStandardRewardGold)
      .Op("CalculateTimeDifferenceReward", &G::CalculateTimeDifferenceReward)
      .OpFn("SpawnAdChest", [](G& g) { g.StartCoroutine(g.SpawnAdChest()); })
      .Op("ClickAdChest", &G::ClickAdChest)
      .Op("SetUpAdChest", &G::SetUpAdChest)
      .Op("ShowCartoonInstructions", &G::ShowCartoonInstructions)
      .OpFn("TypeSentence", [](G& g, std::string sentence) {
        // The method can type into a text it is given, but this operation fixes the target to
        // cartoonInstructionText, so the caller supplies just the sentence. The string is the
        // lambda's own parameter and is not used again, hence the move. The handle from
        // StartCoroutine is dropped here and not stored in cartoonTextCor, so code that goes by
        // that field does not learn of a routine started this way.
        g.StartCoroutine(g.TypeSentence(g.cartoonInstructionText, std::move(sentence)));
      })
      .Op("OpeningCartoonOpen", &G::OpeningCartoonOpen)
      .Op("ClickOpeningCartoonNext", &G::ClickOpeningCartoonNext)
      .OpFn("ExitCartoonForOpening", [](G& g) { g.StartCoroutine(g.ExitCartoonForOpening()); })
      .Op("StartProduceTutoria", &G::StartProduceTutoria)
      .Op("FinalBattle", &G::FinalBattle)
      .OpFn("ShowEndingCartoonInstruction", [](G& g) { g.StartCoroutine(g.ShowEndingCartoonInstruction()); })
      .Op("ClickEndingCartoonNext", &G::ClickEndingCartoonNext)
      .OpFn("ExitCartoonForEndingFight", [](G& g) { g.StartCoroutine(g.ExitCartoonForEndingFight()); })
      .Op("ShowLastEnding", &G::ShowLastEnding)
      .OpFn("FinalBattleEnd", [](G& g) { g.StartCoroutine(g.FinalBattleEnd()); })
      .Op("RestartGameByClear", &G::RestartGameByClear)
      .Op("ShowCoolTimeUpgradeTutorial", &G::ShowCoolTimeUpgradeTutorial)
      .OpFn("RestartGameClearCor", [](G& g) { g.StartCoroutine(g.RestartGameClearCor()); })
      .OpFn("FindDescendentTransform", [](G& g, std::string root, std::string name) {
        // FindDescendentTransform is a static function, so g serves only to reach the scene. The
        // two names play different parts: root is looked up across the scene to get the starting
        // object, and name is then passed along with that object as the thing to find.
        GameObject* o = G::FindDescendentTransform(g.scene().FindAny(root), name);
        // The result goes back as text, so a hit is reported by the object's name and a miss by an
        // empty string instead of a null pointer. A caller tests for empty to learn that nothing
        // was found.
        return o ? o->name : std::string();
      });
}

}  // namespace df
