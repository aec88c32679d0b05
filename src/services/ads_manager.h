// ads_manager.h — the bonus dispatch: the one entry through which a panel's
// multiplied claim asks for its bonus. The bonus is granted at once, in the
// same call, by the success handler of the panel that asked.
//
// Bonus numbers: 2 the chest's multiplied claim, 3 the offline gold's. An
// unknown number grants nothing and writes one line to the log.
//
// One dispatcher lives for the whole process: the first survives scene
// reloads, a later duplicate destroys its own object. It finds the panels'
// OptionManager by name at every grant, so after a reload it reaches the new
// scene's.
#pragma once

#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;

struct AdsStatics {
  class AdsManager* instance = nullptr;  // the first AdsManager of the process
};

class AdsManager : public NamedComponent<AdsManager> {
 public:
  static constexpr const char* kTypeName = "AdsManager";
  static AdsManager* Instance(Context& ctx);

  int rewardNum = 0;  // the bonus last asked for

  void ShowRewardAds(int adsNum);
  void SendReward();

  void Awake() override;
  void OnDestroy() override;
  static void Expose(Registry& r);
};

}  // namespace df
