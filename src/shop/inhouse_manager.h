// inhouse_manager.h — the four install offers: each pays its gems once, the
// first press after its sibling application is found installed; a press
// before that opens the application's store page.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace df {

class Registry;
class ShopManager;

class InhouseManager : public NamedComponent<InhouseManager> {
 public:
  static constexpr const char* kTypeName = "InhouseManager";

  std::vector<GameObject*> inhouseInstallButtonGB;  // the four offers' rows, shown until paid
  ShopManager* shopManager = nullptr;               // "ShopManager"

  void ClickInhouseButton(int num);
  void ChangeButtonState();
  bool IsAppInstalled(std::string bundleID);

  void Awake() override;
  void Start() override;
  static void Expose(Registry& r);
};

}  // namespace df
