// core_content.cpp — reading and checking the catalog, first-run state and settings.
#include "content/core_content.h"

#include "content/content_reader.h"
#include "engine/automation/registry.h"
#include "core/money_json.h"

namespace df {

namespace {
constexpr const char* kCategoryKeys[kCategoryCount] = {"weapons", "shields", "portions"};

void ReadCatalog(CoreContent& out, const std::string& assetsDir) {
  const std::string file = "content/items.json";
  const nlohmann::json doc = ContentReader::LoadFile(assetsDir, file);
  ContentReader root(doc, file);
  for (int c = 0; c < kCategoryCount; ++c) {
    ContentReader list = root.Field(kCategoryKeys[c]);
    const size_t n = list.ArraySize(kCatalogLevels);
    auto& dst = out.catalog[static_cast<size_t>(c)];
    dst.clear();
    for (size_t i = 0; i < n; ++i) {
      ContentReader e = list.At(i);
      ItemInfo info;
      info.sprite = e.String("sprite");
      info.categoryNumber = c;
      info.itemLevel = static_cast<float>(i);
      info.abilityAmount = e.Amount("abilityAmount");
      if (info.abilityAmount < Money(0)) e.Field("abilityAmount").Fail("must not be negative");
      info.effectName = e.Has("effectName") ? e.String("effectName") : std::string();
      info.sfxNumber = e.IntOr("sfxNumber", 0);
      if (info.sfxNumber < 0) e.Field("sfxNumber").Fail("must not be negative");
      dst.push_back(std::move(info));
    }
  }
}

void ReadSettings(CoreContent& out, const std::string& assetsDir) {
  const std::string file = "content/settings.json";
  const nlohmann::json doc = ContentReader::LoadFile(assetsDir, file);
  ContentReader root(doc, file);
  Settings& s = out.settings;
  s.savedGameName = root.String("savedGameName");
  s.leaderboardId = root.String("leaderboardId");
  s.storeUrl = root.String("storeUrl");
  ContentReader sib = root.Field("siblings");
  sib.ArraySize(4);
  for (size_t i = 0; i < 4; ++i) {
    s.siblings[i].packageId = sib.At(i).String("packageId");
    s.siblings[i].storeUrl = sib.At(i).String("storeUrl");
  }
}
}  // namespace

void LoadCoreContent(CoreContent& out, const std::string& assetsDir) {
  ReadCatalog(out, assetsDir);
  ReadSettings(out, assetsDir);
  out.initialState = ContentReader::LoadFile(assetsDir, "content/initial_state.json");
  if (!out.initialState.is_object()) throw ContentError("content/initial_state.json", "", "expected an object");
  out.loaded = true;
}

void ItemInfo::Expose(Registry& r) {
  r.Struct<ItemInfo>("ItemInfo")
      .Field("sprite", &ItemInfo::sprite)
      .Field("categoryNumber", &ItemInfo::categoryNumber)
      .Field("itemLevel", &ItemInfo::itemLevel)
      .Field("abilityAmount", &ItemInfo::abilityAmount)
      .Field("effectName", &ItemInfo::effectName)
      .Field("sfxNumber", &ItemInfo::sfxNumber);
}

void Settings::Expose(Registry& r) {
  r.Struct<SiblingApp>("SiblingApp").Field("packageId", &SiblingApp::packageId).Field("storeUrl", &SiblingApp::storeUrl);
  r.Struct<Settings>("Settings")
      .Field("savedGameName", &Settings::savedGameName)
      .Field("leaderboardId", &Settings::leaderboardId)
      .Field("storeUrl", &Settings::storeUrl)
      .Field("siblings", &Settings::siblings);
}

}  // namespace df
