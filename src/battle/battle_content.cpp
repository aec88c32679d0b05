// battle_content.cpp — reading and checking enemies.json, and making one
// prefab per enemy template from the two shape prefabs.
//
// Checks: five spawn rows and five mutation lists; every tag a row or list
// names, and the final bosses "efb0"/"efb1", is a template (so a pool holds
// it); at least one enemy per wave; species ranges inside their row; at
// least two spawn lanes; unique template tags.
#include "battle/battle_content.h"

#include <functional>
#include <set>
#include <vector>

#include "content/content_reader.h"
#include "content/core_content.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/media/picture.h"
#include "engine/parallel.h"
#include "engine/scene/prefabs.h"

namespace df {

namespace {

constexpr size_t kThemes = 5;
constexpr size_t kStagePositions = 10;
constexpr int kMaxDrops = 100;      // gold or gem drops of one death
constexpr int kMaxPoolSize = 100;   // copies of one enemy made at start
constexpr int kMaxWaveSpawn = 100;  // enemies of one wave

std::vector<std::string> Strings(const ContentReader& r) {
  std::vector<std::string> out;
  const size_t n = r.ArraySize();
  for (size_t i = 0; i < n; ++i) out.push_back(r.At(i).String());
  return out;
}

std::vector<int> Ints(const ContentReader& r, size_t expected) {
  std::vector<int> out;
  const size_t n = r.ArraySize(expected);
  for (size_t i = 0; i < n; ++i) out.push_back(r.At(i).Int());
  return out;
}

EnemyTemplate ReadTemplate(const ContentReader& r) {
  EnemyTemplate t;
  t.tag = r.String("tag");
  if (t.tag.empty()) r.Field("tag").Fail("must not be empty");
  t.kind = r.String("kind");
  if (t.kind != "melee" && t.kind != "player") r.Field("kind").Fail("expected \"melee\" or \"player\"");
  t.art = r.String("art");
  t.basicMaxHp = r.Amount("basicMaxHp");
  if (!(t.basicMaxHp > Money(0))) r.Field("basicMaxHp").Fail("must be above 0");
  t.basicDamage = r.Amount("basicDamage");
  if (t.basicDamage < Money(0)) r.Field("basicDamage").Fail("must not be negative");
  t.basicRewardGold = r.Amount("basicRewardGold");
  if (t.basicRewardGold < Money(0)) r.Field("basicRewardGold").Fail("must not be negative");
  // Each drop is a scene object flying at once: a death must not spawn thousands.
  t.rewardGoldNumber = r.Int("rewardGoldNumber", 1, kMaxDrops);
  t.rewardGemPossibility = r.Float("rewardGemPossibility");
  if (!(t.rewardGemPossibility >= 0.f && t.rewardGemPossibility <= 1.f))
    r.Field("rewardGemPossibility").Fail("a chance is from 0 to 1");
  t.rewardGem = r.Int("rewardGem", 0, kMaxDrops);
  t.boss = r.Bool("boss");
  t.deathEffect = r.Has("deathEffect") ? r.String("deathEffect") : "";
  t.jumpPower = r.FloatOr("jumpPower", 1.f);
  if (!(t.jumpPower >= 0.f)) r.Field("jumpPower").Fail("must not be negative");
  t.reAttackDelay = r.FloatOr("reAttackDelay", 0.3f);
  if (!(t.reAttackDelay > 0.f)) r.Field("reAttackDelay").Fail("must be above 0");
  t.scale = r.FloatOr("scale", 1.f);
  if (!(t.scale > 0.f)) r.Field("scale").Fail("must be above 0");
  // The copies are made at start: a huge pool would stall it.
  t.poolSize = r.Has("poolSize") ? r.Int("poolSize", 1, kMaxPoolSize) : 4;
  return t;
}

EnemyName ReadRow(const ContentReader& r, const std::set<std::string>& tags) {
  EnemyName row;
  const ContentReader names = r.Field("names");
  row.names = Strings(names);
  if (row.names.empty()) names.Fail("must name at least one species");
  auto known = [&](const ContentReader& at, const std::string& tag) {
    if (!tags.count(tag)) at.Fail("no pool holds the tag \"" + tag + "\"");
  };
  for (size_t i = 0; i < row.names.size(); ++i) known(names.At(i), row.names[i]);
  row.b0 = r.String("b0");
  known(r.Field("b0"), row.b0);
  row.b1 = r.String("b1");
  known(r.Field("b1"), row.b1);
  row.minSpecies = Ints(r.Field("minSpecies"), kStagePositions);
  row.maxSpecies = Ints(r.Field("maxSpecies"), kStagePositions);
  const int last = static_cast<int>(row.names.size()) - 1;
  for (size_t p = 0; p < kStagePositions; ++p) {
    if (row.minSpecies[p] < 0 || row.minSpecies[p] > last)
      r.Field("minSpecies").At(p).Fail("index outside names (0.." + std::to_string(last) + ")");
    if (row.maxSpecies[p] < 0 || row.maxSpecies[p] > last)
      r.Field("maxSpecies").At(p).Fail("index outside names (0.." + std::to_string(last) + ")");
    if (row.minSpecies[p] > row.maxSpecies[p]) r.Field("minSpecies").At(p).Fail("above maxSpecies");
  }
  // A wave of no enemies would never be followed by another: only a death moves the spawner on.
  row.minWaveSpawnAmount = r.Int("minWaveSpawnAmount", 1, kMaxWaveSpawn);
  row.maxWaveSpawnAmount = r.Int("maxWaveSpawnAmount", 1, kMaxWaveSpawn);
  if (row.maxWaveSpawnAmount < row.minWaveSpawnAmount)
    r.Field("maxWaveSpawnAmount").Fail("below minWaveSpawnAmount");
  return row;
}

// One enemy prefab from its shape: the template's values on the root
// component and its pictures on the named nodes.
// `height` is the body picture's height in world units: the health bar sits
// above it and the hit circle grows with it.
nlohmann::json MakeEnemyPrefab(const nlohmann::json& shape, const EnemyTemplate& t, float height) {
  nlohmann::json p = shape;
  const float size = height * t.scale;
  p["name"] = "enemy_" + t.tag;
  for (auto& c : p["components"]) {
    const std::string type = c.value("type", "");
    if (type != "MeleeEnemy" && type != "PlayerEnemy") continue;
    c["basicMaxHp"] = t.basicMaxHp.ToString();
    c["basicDamage"] = t.basicDamage.ToString();
    c["basicRewardGold"] = t.basicRewardGold.ToString();
    c["rewardGoldNumber"] = t.rewardGoldNumber;
    c["rewardGemPossibility"] = t.rewardGemPossibility;
    c["rewardGem"] = t.rewardGem;
    c["boss"] = t.boss;
    c["deathEffect"] = t.deathEffect;
    c["jumpPower"] = t.jumpPower;
    c["reAttackDelay"] = t.reAttackDelay;
  }
  // Pictures: "<art>" on bodySprite; "<art>_body" and "<art>_head" on the demon-shaped kind.
  std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& node) {
    const std::string name = node.value("name", "");
    if (name == "body" || name == "heroSprite") node["scale"] = {t.scale, t.scale};
    if (t.kind == "melee" && name == "hp") node["pos"] = {0.f, size + 0.12f};
    if (!node.contains("components")) node["components"] = nlohmann::json::array();
    if (t.kind == "melee" && name == "hit")
      for (auto& c : node["components"])
        if (c.value("type", "") == "Collider2D") {
          c["radius"] = 0.3f * size / 1.28f;
          c["offset"] = {0.f, 0.4f * size / 1.28f};
        }
    for (auto& c : node["components"]) {
      if (c.value("type", "") != "SpriteRenderer") continue;
      if (name == "bodySprite") c["sprite"] = t.art;
      else if (name == "heroBody") c["sprite"] = t.art + "_body";
      else if (name == "head") c["sprite"] = t.art + "_head";
    }
    if (node.contains("children"))
      for (auto& ch : node["children"]) visit(ch);
  };
  visit(p);
  return p;
}

}  // namespace

const EnemyTemplate* BattleContent::Template(const std::string& tag) const {
  for (const EnemyTemplate& t : templates)
    if (t.tag == tag) return &t;
  return nullptr;
}

void ReadBattleContent(const nlohmann::json& doc, const std::string& file, BattleContent& out) {
  BattleContent c;
  ContentReader root(doc, file);

  ContentReader g = root.Field("growth");
  c.growth.strengthIncrement = g.Float("enemyStrengthIncrementIncreaseRatio");
  c.growth.strengthExponential = g.Float("enemyStrengthExponentialIncreaseRatio");
  c.growth.goldIncrement = g.Float("enemyGetGoldIncrementIncreaseRatio");
  c.growth.goldExponential = g.Float("enemyGetGoldExponentialIncreaseRatio");
  c.growth.strengthByTheme = g.Float("enemyStrengthIncreaseByThemeRatio");
  if (!(c.growth.strengthExponential > 0.f)) g.Field("enemyStrengthExponentialIncreaseRatio").Fail("must be above 0");
  if (!(c.growth.goldExponential > 0.f)) g.Field("enemyGetGoldExponentialIncreaseRatio").Fail("must be above 0");

  ContentReader lanes = root.Field("spawnLanes");
  const size_t nLanes = lanes.ArraySize();
  // One lane would put every enemy on one line; the drawing order needs at least two.
  if (nLanes < 2) lanes.Fail("needs at least two spawn lanes, has " + std::to_string(nLanes));
  for (size_t i = 0; i < nLanes; ++i) {
    ContentReader l = lanes.At(i);
    l.ArraySize(2);
    c.spawnLanes.push_back({l.At(0).Float(), l.At(1).Float()});
  }

  std::set<std::string> tags;
  ContentReader ts = root.Field("templates");
  const size_t nTemplates = ts.ArraySize();
  for (size_t i = 0; i < nTemplates; ++i) {
    EnemyTemplate t = ReadTemplate(ts.At(i));
    if (!tags.insert(t.tag).second) ts.At(i).Field("tag").Fail("tag \"" + t.tag + "\" used twice");
    c.templates.push_back(std::move(t));
  }
  for (const char* finalBoss : {"efb0", "efb1"})
    if (!tags.count(finalBoss)) ts.Fail(std::string("no template for the final boss \"") + finalBoss + "\"");

  ContentReader rows = root.Field("enemyNames");
  rows.ArraySize(kThemes);
  for (size_t i = 0; i < kThemes; ++i) c.enemyNames.push_back(ReadRow(rows.At(i), tags));

  ContentReader muts = root.Field("mutationEnemyNames");
  muts.ArraySize(kThemes);
  for (size_t i = 0; i < kThemes; ++i) {
    ContentReader names = muts.At(i).Field("names");
    MutationEnemyName m;
    m.names = Strings(names);
    if (m.names.empty()) names.Fail("must name at least one species");
    for (size_t k = 0; k < m.names.size(); ++k)
      if (!tags.count(m.names[k])) names.At(k).Fail("no pool holds the tag \"" + m.names[k] + "\"");
    c.mutationEnemyNames.push_back(std::move(m));
  }
  c.loaded = true;
  out = std::move(c);
}

void CheckEffectNames(Context& ctx, Scene& scene) {
  GameObject* holder = scene.FindAny("ParticleObjectPooler");
  const ObjectPooler* pooler = holder ? holder->GetComponent<ObjectPooler>() : nullptr;
  if (!pooler) return;  // a scene without effects (tests) has nothing to check against
  std::set<std::string> tags;
  for (const ObjectPooler::Pool& p : pooler->pools) tags.insert(p.tag);
  const auto& weapons = ctx.Get<CoreContent>().catalog[0];
  for (size_t i = 0; i < weapons.size(); ++i)
    if (!weapons[i].effectName.empty() && !tags.count(weapons[i].effectName))
      throw ContentError("content/items.json", "weapons[" + std::to_string(i) + "].effectName",
                         "no effect pool has the tag \"" + weapons[i].effectName + "\"");
  const auto& templates = ctx.Get<BattleContent>().templates;
  for (size_t i = 0; i < templates.size(); ++i)
    if (!templates[i].deathEffect.empty() && !tags.count(templates[i].deathEffect))
      throw ContentError("content/enemies.json", "templates[" + std::to_string(i) + "].deathEffect",
                         "no effect pool has the tag \"" + templates[i].deathEffect + "\"");
}

void LoadBattleContent(Context& ctx) {
  const std::string file = "content/enemies.json";
  const nlohmann::json doc = ContentReader::LoadFile(ctx.assetsDir, file);
  BattleContent content;
  ReadBattleContent(doc, file, content);
  PrefabLibrary& lib = ctx.Get<PrefabLibrary>();
  // Each enemy's prefab is a copy of its shape with the template's values:
  // the shapes and pictures are checked in template order, the copies made
  // several at a time, then added in order. Should a template's name be a
  // shape's, adding it would change the shape the later ones copy: those
  // few are made one after another, as they come.
  struct Source {
    const nlohmann::json* shape = nullptr;
    float height = 0;
  };
  std::vector<Source> sources;
  std::set<std::string> checked;  // a shape is the same for every template made from it
  auto addUpTo = [&](size_t end, size_t from) {
    std::vector<nlohmann::json> made(end - from);
    const std::vector<std::exception_ptr> faults = ForEachParallel(made.size(), [&](size_t i) {
      made[i] = MakeEnemyPrefab(*sources[from + i].shape, content.templates[from + i], sources[from + i].height);
    }, 4);
    for (size_t i = 0; i < made.size(); ++i) {
      if (faults[i]) std::rethrow_exception(faults[i]);
      lib.Add("enemy_" + content.templates[from + i].tag, std::move(made[i]));
    }
  };
  size_t added = 0;
  try {
    for (const EnemyTemplate& t : content.templates) {
      const std::string shapeName = t.kind == "player" ? "enemy_player_shape" : "enemy_melee_shape";
      const nlohmann::json* shape = lib.Find(shapeName);
      if (!shape) throw ContentError("scene/prefabs/" + shapeName + ".json", "", "missing (enemy template " + t.tag + ")");
      // A sound shape before its copies are made from it.
      if (checked.insert(shapeName).second) lib.Check(ctx, shapeName);
      const std::string art = t.kind == "player" ? t.art + "_body" : t.art;
      const Picture* pic = ctx.Get<PictureLibrary>().Find(art);
      if (!pic) throw ContentError(file, "templates[" + t.tag + "].art", "no picture named \"" + art + "\"");
      sources.push_back({shape, pic->WorldSize().y});
      if (t.tag == "player_shape" || t.tag == "melee_shape") {
        addUpTo(sources.size(), added);
        added = sources.size();
        checked.erase("enemy_" + t.tag);
      }
    }
  } catch (...) {
    addUpTo(sources.size(), added);  // the templates before the bad one are added, as they always were
    throw;
  }
  addUpTo(sources.size(), added);
  ctx.Get<BattleContent>() = std::move(content);
}

}  // namespace df
