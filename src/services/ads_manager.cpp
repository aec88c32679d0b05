// ads_manager.cpp — the bonus dispatch: singleton start-up and the grant.
#include "services/ads_manager.h"

#include <string>

#include "engine/automation/registry.h"
#include "engine/context.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

AdsManager* AdsManager::Instance(Context& ctx) { return ctx.Get<AdsStatics>().instance; }

// The first instance registers itself and has its object kept across scene loads. A copy that
// wakes in a reloaded scene finds the slot taken and destroys its own object.
void AdsManager::Awake() {
  AdsStatics& st = ctx().Get<AdsStatics>();
  if (!st.instance) {
    scene().DontDestroyOnLoad(&gameObject());
    st.instance = this;
  } else if (st.instance != this) {
    scene().Destroy(&gameObject());
  }
}

// The check matters because a destroyed duplicate also comes through here, and it must not clear
// the pointer to the surviving instance.
void AdsManager::OnDestroy() {
  AdsStatics& st = ctx().Get<AdsStatics>();
  if (st.instance == this) st.instance = nullptr;
}

void AdsManager::ShowRewardAds(int adsNum) {
  rewardNum = adsNum;
  SendReward();
}

// Works from the stored rewardNum, so calling it directly repeats the last number asked for; the
// initial 0 ends in the log branch.
void AdsManager::SendReward() {
  GameObject* o = scene().Find("OptionManager");
  OptionManager* om = o ? o->GetComponent<OptionManager>() : nullptr;
  // Tested before the sound, so an unknown number stays silent.
  if (rewardNum != 2 && rewardNum != 3) {
    ctx().Log("bonus " + std::to_string(rewardNum) + " is not one the game grants; nothing given");
    return;
  }
  if (SoundManager* sound = SoundManager::Instance(ctx())) sound->SuccessSound();
  if (!om) {
    ctx().Log("bonus " + std::to_string(rewardNum) + " has no OptionManager to grant it; nothing given");
    return;
  }
  if (rewardNum == 2) om->SuccessAdChestAds();
  else om->SuccessInitGetGoldAds();
}

void AdsManager::Expose(Registry& r) {
  r.Component<AdsManager>(kTypeName)
      .Field("rewardNum", &AdsManager::rewardNum)
      .Op("ShowRewardAds", &AdsManager::ShowRewardAds)
      .Op("SendReward", &AdsManager::SendReward);
}

}  // namespace df
