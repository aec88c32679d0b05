// achievement_manager.h — eight repeatable achievements that pay gems. Each
// follows one counter of the state record; progress is never stored, only
// the claims made so far (DataManager::achievements), so it is recomputed
// from the counters and survives every relaunch.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;
class GameManager;
class Text;
class Image;
class Button;

// Per achievement: progress needed per claim, gems of the first claim, gems added per earlier claim.
struct AchievementContent {
  static constexpr int kCount = 8;
  std::array<int, kCount> needProgress{};
  std::array<int, kCount> basicRewardGemAmount{};
  std::array<int, kCount> increaseRewardGemAmount{};
};
// Reads content/achievements.json into the context; a row without its step or payment is refused.
void LoadAchievementContent(Context& ctx);

class AchievementManager : public NamedComponent<AchievementManager> {
 public:
  static constexpr const char* kTypeName = "AchievementManager";
  static constexpr int kCount = AchievementContent::kCount;
  static constexpr int demonAchievementMaxLevel = 5;  // claims of the demon-level achievement

  // One row of the panel, found in its copy of the row prefab.
  struct AchievementList {
    Text* titleText = nullptr;
    Text* getGemText = nullptr;     // label of the claim button
    Image* progressImage = nullptr; // fill bar
    Text* progressText = nullptr;
    Button* getGemButton = nullptr;
    Image* gemImage = nullptr;
  };

  GameManager* gameManager = nullptr;           // found: "GameManager"
  std::array<AchievementList, kCount> achievementList{};
  std::array<int, kCount> currentProgress{};    // progress since the last claim
  std::array<int, kCount> needProgress{};       // step per claim (content)
  std::array<int, kCount> finalRewardGemAmount{};   // gems paid by the next claim
  std::array<int, kCount> basicRewardGemAmount{};   // gems of the first claim (content)
  std::array<int, kCount> increaseRewardGemAmount{};  // gems added per earlier claim (content)
  Color disableColor = {0.35f, 0.35f, 0.38f, 1.f};  // gem tint while a row cannot be claimed
  std::vector<GameObject*> alertIcon;           // alert markers, one copy under each host
  std::vector<GameObject*> alertIconHosts;      // where the markers go: the option button, the menu entry
  std::string alertIconPrefab = "achievement_alert";
  std::string rowPrefab = "achievement_row";
  GameObject* rowParent = nullptr;              // the panel's list the rows go under
  float rowSpacing = 100.f;                     // reference px between rows
  GameObject* demonLevelupAchievement = nullptr;  // row 7, hidden after its last claim
  bool rewardAvailable = false;                 // the alert markers are on

  void SetAchievements();
  void CalculateCurrentProgress(int achievementNumber);
  void CalculateRewardGemAmount();
  void SetProgress();
  void SetAchievementTexts();
  void CheckAchievementRewardAvailable();
  Routine CheckAchievementRewardAvailableEverySeconds();
  void GetReward(int number);
  // The panel opened: the markers go off until the next check finds a claim still waiting.
  void ClearRewardAlert();

  void Awake() override;
  void Start() override;
  static void Expose(Registry& r);

 private:
  void HideFinishedDemonRow();
};

}  // namespace df
