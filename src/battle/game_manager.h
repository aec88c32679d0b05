// game_manager.h — the battle controller: the demon, its abilities and
// head-up texts, blows, potions, death and restart, and the themed landscape
// with its scroll and stage map.
//
// One class, declared once here; its member definitions are split by
// behaviour:
//   battle/player_character.cpp   creation, body choice, equipment pictures, node search
//   battle/player_abilities.cpp   abilities, head-up texts, health bar, gold
//   battle/player_life.cpp        damage taken, hurt face, potion, death, restart
//   progression/opening_story.cpp the opening story of a new game
//   progression/ending_story.cpp  the ending story, final battle, victory and the next cycle
//   progression/story_panel.cpp   what both stories share: captions, typing, the panels' pause
//   progression/tutorial_start.cpp  the first tutorial step, once the opening story closes
//   progression/offline_reward.cpp  reward base and the catch-up of time away
//   progression/bonus_chest.cpp   the bonus chest's flights and its tap
//   progression/themes.cpp        theme arithmetic, landscape building, scroll
//   progression/stage_map.cpp     the stage-map animation
//   battle/game_manager_expose.cpp  the automation / scene-data description
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/money.h"
#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;
class ShopManager;
class EnemySpawner;
class OptionManager;
class ObjectPooler;
class Animator;
class SpriteRenderer;
class Image;
class Text;
class RectTransform;

class GameManager : public NamedComponent<GameManager> {
 public:
  static constexpr const char* kTypeName = "GameManager";

  // The battle controller of the running scene, or null.
  static GameManager* Find(Scene& scene);

  // Physics layers of the strip: enemies' hit circles never meet each other,
  // and the landscape's segments meet only the wrap marker.
  static constexpr int kEnemyHitLayer = 8;
  static constexpr int kLandscapeLayer = 9;

  // ---- enemy growth (content: enemies.json "growth") --------------------------
  float enemyStrengthIncrementIncreaseRatio = 0.f;    // linear growth of enemy health/damage per stage
  float enemyStrengthExponentialIncreaseRatio = 1.f;  // exponential base of enemy health/damage per stage
  float enemyGetGoldIncrementIncreaseRatio = 0.f;     // linear growth of enemy gold per stage
  float enemyGetGoldExponentialIncreaseRatio = 1.f;   // exponential base of enemy gold per stage
  float enemyStrengthIncreaseByThemeRatio = 0.f;      // strength step per theme

  // ---- references --------------------------------------------------------------
  ShopManager* shopManager = nullptr;        // scene object "ShopManager" (upgrade lines)
  EnemySpawner* spawner = nullptr;           // scene object "EnemySpawner"
  ObjectPooler* dropsObjectPooler = nullptr;     // found: "DropsObjectPooler"
  ObjectPooler* particleObjectPooler = nullptr;  // found: "ParticleObjectPooler"
  GameObject* mainCanvas = nullptr;          // found: "MainCanvas"; floating numbers go under it
  OptionManager* optionManager = nullptr;    // found: "OptionManager"

  // ---- the character -------------------------------------------------------------
  int playerNumber = 0;                      // body shown: 0 or 1
  GameObject* playerPos = nullptr;           // where the body is placed
  std::array<std::string, 2> playerPrefabs;  // prefab names of the two bodies
  GameObject* currentPlayer = nullptr;       // the body now shown
  Animator* playerAnimator = nullptr;        // found on the body
  GameObject* playerBody = nullptr;          // node "body"
  SpriteRenderer* eyeSpriteRenderer = nullptr;           // node "eye"
  SpriteRenderer* playerWeaponSpriteRenderer = nullptr;  // node "weapon"
  SpriteRenderer* playerShieldSpriteRenderer = nullptr;  // node "shield"
  SpriteRenderer* playerPortionSpriteRenderer = nullptr; // the potion shown at each drink
  std::array<std::string, 3> player0eyes;    // pictures of body 0: normal, hurt, rage
  std::array<std::string, 3> player1eyes;    // pictures of body 1: normal, hurt, rage

  // ---- abilities -------------------------------------------------------------------
  bool invincible = false;                   // shield skill: no damage taken
  float rageBouns = 1.f;                     // rage factor on damage, health, regeneration
  float criticalRatio = 0.f;                 // chance of a critical hit, 0..1
  Money basicDamage = Money(10);             // added to the weapon's damage
  Money finalDamage;                         // damage of one normal hit
  Money basicHP = Money(100);                // added to the shield's health
  Money finalHP;                             // maximum health
  Money currentHP;                           // health left, 0..finalHP
  Money basicRegeneration = Money(20);       // added to the potion's healing
  Money finalRegeneration;                   // health restored by one drink
  float portionDrinkCoolTime = 10.f;         // seconds between drinks
  bool playerDead = false;                   // the battle is frozen
  bool damagedFace = false;                  // the hurt face is showing
  std::string normalAttackEffect;            // effect pool tag of the equipped weapon's hit
  std::string criticalAttackEffect = "ca0";  // effect pool tag of a critical hit

  // ---- head-up display ---------------------------------------------------------------
  Image* HPBarImage = nullptr;               // filled by the share of health left
  Text* HPText = nullptr;                    // "current/max"
  Text* goldText = nullptr;
  Text* gemText = nullptr;
  Text* stageText = nullptr;
  Text* currentDamageText = nullptr;
  Text* currentRegenerationText = nullptr;
  GameObject* fadeInOut = nullptr;           // black cover with a full-screen Image
  GameObject* reviveEffect = nullptr;        // shown while the demon comes back

  // ---- themes and landscape ------------------------------------------------------------
  int currentThemeNumber = 0;                // 0..4 from the stage
  std::vector<std::string> backgroundSets;   // landscape prefab per theme
  std::vector<Color> backgroundDefaultColor; // camera colour per theme
  GameObject* backgroundParent = nullptr;    // the landscape copy goes under it
  GameObject* currentBackgroundSet = nullptr;  // the landscape copy now shown
  std::array<GameObject*, 2> foregrounds{};    // segments moving at the full speed
  std::array<GameObject*, 2> middlegrounds{};  // segments at a quarter of it
  std::array<GameObject*, 2> backgrounds{};    // segments at a tenth of it
  float moveSpeed = 3.f;                     // foreground scroll, world units per second
  GameObject* mapPanel = nullptr;            // the stage-map panel
  Image* mapImage = nullptr;
  RectTransform* mapIcon = nullptr;          // marker of where the player is
  Image* mapIconImage = nullptr;
  std::vector<RectTransform*> mapIconDest;   // marker place per theme
  bool needToThemeChange = false;            // the restart must rebuild the landscape

  // ---- the opening story (progression/opening_story.cpp) -----------------------------------------
  GameObject* openingCartoonPanel = nullptr;  // the opening story panel; a tap on it is the next picture
  Image* openingCartoonImage = nullptr;       // the opening picture
  std::vector<std::string> openingCartoonSprites;  // the opening pictures, in order (at least 1)

  // ---- the ending story and the final battle (progression/ending_story.cpp) --------------------
  GameObject* finalBackground = nullptr;     // backdrop of the final battle
  Color finalBackgroundColor = {0.08f, 0.02f, 0.05f, 1.f};  // camera colour of the final battle
  GameObject* endingCartoonPanel = nullptr;  // the ending story panel; a tap on it is the next picture
  Image* endingCartoonImage = nullptr;       // the ending picture
  std::vector<std::string> endingCartoonSprites;  // 0..2 before the fight, 3.. after the victory
  int cartoonNumber = 0;                     // index of the picture shown
  Text* cartoonInstructionText = nullptr;    // the typed caption
  uint32_t cartoonTextCor = 0;               // the caption's typing routine, 0 when none
  bool finalBossClear = false;               // the final boss is beaten and the ending is showing

  // ---- reward base, time away, bonus chest (progression/offline_reward.cpp, bonus_chest.cpp) ----
  Money standardRewardGold;                  // reward base of the current stage
  Money initGoldReward;                      // offline gold of this start-up, paid by its panel
  GameObject* adChest = nullptr;             // the bonus chest with its bat; shown only while flying
  Vec2 initAdChestPos;                       // where every flight starts (taken at start-up)
  Image* batImage = nullptr;                 // the bat, turned to face the way it flies
  float adChestSpawnPossibility = 0.3f;      // chance of a flight at each check, 0..1
  bool adChestSpawned = false;               // a flight is under way
  float moveVal = 0.f;                       // seconds of flight left in the current leg
  float adChestSpeed = 1.f;                  // world units per second along the strip

  // ---- the character: body, equipment --------------------------------------------------------
  void SetPlayerCharacterNumber();
  void SetPlayerCharacter();
  void SetItemImageAndEffect();
  // Depth-first, pre-order search of root's descendants by name; never root itself.
  static GameObject* FindDescendentTransform(GameObject* searchTransform, const std::string& descendantName);

  // ---- abilities and head-up texts -------------------------------------------------------------
  void SetAbilities();
  void ResetText();
  void ResetHPBar();
  void GetGold(Money rewardGoldAmount);

  // ---- life: damage, potions, death, restart ------------------------------------------------------
  void TakeDamage(Money damage);
  Routine DamagedFace();
  void PlayerDead();
  void RestartGame();
  Routine RestartGameCor();
  Routine ActivePortion();
  // Eye picture i (0 normal, 1 hurt, 2 rage) of the body shown.
  void ShowEye(int i);

  // ---- themes, landscape, map -------------------------------------------------------------------
  void SetTheme();
  void ChangeThemeBackground();
  void ChangeBackgroundSet(GameObject* motherTransform);
  void MoveBackground();
  Routine BackgroundMoveCor();
  void MoveNextThemeMap();
  Routine MoveNextThemeMapIcon();
  float IncreaseEnemyAbilityByTheme() const;

  // ---- reward base, time away, bonus chest --------------------------------------------------------------
  void CalculateStandardRewardGold();
  void CalculateTimeDifferenceReward(bool isStart);
  Routine SpawnAdChest();
  void ClickAdChest();
  void SetUpAdChest();  // at start-up: the flights' start and the tap

  // ---- the opening story ------------------------------------------------------------------------------
  // A new game's story; it holds one pause step until its last picture is tapped away.
  void OpeningCartoonOpen();
  void ClickOpeningCartoonNext();
  Routine ExitCartoonForOpening();
  void SetUpOpeningStory();  // at start-up: the tap on the opening panel
  // The tutorial's first step, 5 s of game time after the opening story closes.
  void StartProduceTutoria();

  // ---- the ending story, final battle and the next cycle --------------------------------------------
  static constexpr float kTypeDelay = 0.07f;  // real seconds per typed character
  static constexpr int kMinOpeningPictures = 1;
  static constexpr int kMinEndingPictures = 4;  // 0..2 before the fight and at least one after the victory
  // Caption of story picture sceneNum in the chosen language; empty from 9 on.
  std::string ShowCartoonInstructions(int sceneNum) const;
  Routine TypeSentence(Text* dialogue, std::string sentence);
  void FinalBattle();
  Routine ShowEndingCartoonInstruction();
  void ClickEndingCartoonNext();
  Routine ExitCartoonForEndingFight();
  void ShowLastEnding();
  Routine FinalBattleEnd();
  void RestartGameByClear();
  Routine RestartGameClearCor();
  void SetUpEndingStory();  // at start-up: the tap on the ending panel
  // After a clear: the upgrade side opens and says the skills can now evolve.
  void ShowCoolTimeUpgradeTutorial();

  // ---- lifecycle ---------------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  static void Expose(Registry& r);

  // Upgrade line i: increaseAmount × level, in single precision (0 without a shop).
  float UpgradeAmount(int line) const;

 private:
  uint32_t damagedFaceRoutine_ = 0;  // the running hurt face, if any
};

}  // namespace df
