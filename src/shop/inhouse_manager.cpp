// inhouse_manager.cpp — the install offers and the host's installed query.
#include "shop/inhouse_manager.h"

#include "battle/game_manager.h"
#include "content/core_content.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/platform/host_platform.h"
#include "shop/inapp.h"
#include "shop/shop_manager.h"
#include "ui/sound_manager.h"

namespace df {

void InhouseManager::Awake() {
  // Without a "ShopManager" object the field keeps its value; if that is null, a press on an
  // installed offer pays nothing.
  if (GameObject* o = scene().Find("ShopManager")) shopManager = o->GetComponent<ShopManager>();
}

// Hides the offers whose gems were already paid before this scene started.
void InhouseManager::Start() { ChangeButtonState(); }

bool InhouseManager::IsAppInstalled(std::string bundleID) { return HostOf(ctx()).IsInstalled(bundleID); }

// An unpaid offer either pays, when its application is found installed, or opens the store page; a
// paid one does neither. Coming back from the store pays nothing by itself: it takes another
// press.
void InhouseManager::ClickInhouseButton(int num) {
  SoundManager* sound = SoundManager::Instance(ctx());
  if (sound) sound->ClickSound();
  DataManager* dm = DataManager::Instance(ctx());
  // The range is tested on the signed number, since -1 cast to size_t would become a huge index.
  if (dm && num >= 0 && num < 4) {
    const size_t k = static_cast<size_t>(num);
    const SiblingApp& app = ctx().Get<CoreContent>().settings.siblings[k];
    if (!dm->inhouseInstalled[k]) {
      if (IsAppInstalled(app.packageId)) {
        // Offer 0 is row 6, so offer 2 reads its reward from row 8.
        const size_t row = static_cast<size_t>(kFirstInstallRow + num);
        // inappPro is indexed by row number and holds null where a row has no asset, so both the
        // size and the pointer are tested.
        const Inapp* a = shopManager && row < shopManager->inappPro.size() ? shopManager->inappPro[row] : nullptr;
        int gems = 0;
        // Unreadable labels are refused at load; should one slip through, nothing is paid or marked.
        if (a && ReadWholePrice(a->engPrice, gems)) {
          if (sound) sound->SuccessSound();
          // This flag is what makes the payment happen once: later presses stop at the test above.
          dm->inhouseInstalled[k] = true;
          dm->currentGem += gems;
          if (GameObject* g = scene().Find("GameManager"))
            if (auto* gm = g->GetComponent<GameManager>()) gm->ResetText();
        }
      } else if (!HostOf(ctx()).OpenUrl(app.storeUrl)) {
        ctx().Log("install offer " + std::to_string(num) + ": the store page \"" + app.storeUrl +
                  "\" was not opened (not an http or https address, or no browser could be started)");
      }
    }
  }
  // Reached on every path, so an offer paid by this press disappears at once.
  ChangeButtonState();
}

void InhouseManager::ChangeButtonState() {
  const DataManager* dm = DataManager::Instance(ctx());
  if (!dm) return;
  // The bound of 4 keeps the index inside the offers even if the scene lists more buttons; a
  // shorter list or null entries are accepted.
  for (size_t k = 0; k < inhouseInstallButtonGB.size() && k < 4; ++k)
    if (inhouseInstallButtonGB[k]) inhouseInstallButtonGB[k]->SetActive(!dm->inhouseInstalled[k]);
}

void InhouseManager::Expose(Registry& r) {
  r.Component<InhouseManager>("InhouseManager")
      .Field("inhouseInstallButtonGB", &InhouseManager::inhouseInstallButtonGB)
      .Field("shopManager", &InhouseManager::shopManager)
      .Op("ClickInhouseButton", &InhouseManager::ClickInhouseButton)
      .Op("ChangeButtonState", &InhouseManager::ChangeButtonState)
      .Op("IsAppInstalled", &InhouseManager::IsAppInstalled);
}

}  // namespace df
