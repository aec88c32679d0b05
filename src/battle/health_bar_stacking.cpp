// health_bar_stacking.cpp — only the front one of overlapping enemy health bars is drawn.
#include "battle/health_bar_stacking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "battle/enemy_controller.h"
#include "core/object_pooler.h"
#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/media/picture.h"
#include "engine/scene/render_components.h"

namespace df {

// Each frame Update collects a box for every active enemy health bar, FrontHealthBars decides
// which boxes win, and SetDrawn switches the renderers to match. The boxes are ranked front to
// back and accepted greedily, so each one is compared only with bars already accepted. Results are
// returned in input order, not in ranked order.
std::vector<bool> FrontHealthBars(const std::vector<HealthBarBox>& bars) {
  std::vector<size_t> order(bars.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // The sort is stable so that bars equal on all three keys keep their input order, and the same
  // one wins as long as that order holds.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const HealthBarBox &x = bars[a], &y = bars[b];
    if (x.boss != y.boss) return x.boss;
    if (x.lane != y.lane) return x.lane > y.lane;
    return x.centre.x < y.centre.x;  // the one nearer the demon is the one fighting
  });
  std::vector<bool> drawn(bars.size(), false);
  std::vector<size_t> kept;
  for (size_t i : order) {
    const HealthBarBox& b = bars[i];
    const bool covered = std::any_of(kept.begin(), kept.end(), [&](size_t k) {
      const HealthBarBox& f = bars[k];
      return std::fabs(b.centre.x - f.centre.x) < b.half.x + f.half.x &&
             std::fabs(b.centre.y - f.centre.y) < b.half.y + f.half.y;
    });
    // A covered bar is not kept, so it hides nothing itself. With half widths of 0.4 at x 0, 0.6
    // and 1.2 in one row, the second is covered by the first, but the third is drawn.
    if (covered) continue;
    drawn[i] = true;
    kept.push_back(i);
  }
  return drawn;
}

namespace {

// Covers the bar and its direct children, not deeper levels, and touches a renderer only when its
// state differs.
void SetDrawn(GameObject* hp, bool on) {
  if (auto* sr = hp->GetComponent<SpriteRenderer>(); sr && sr->enabled() != on) sr->SetEnabled(on);
  for (auto& child : hp->children())
    if (auto* sr = child->GetComponent<SpriteRenderer>(); sr && sr->enabled() != on) sr->SetEnabled(on);
}

}  // namespace

void HealthBarStacking::Start() {
  if (GameObject* o = scene().FindAny("EnemyObjectPooler")) enemies_ = o->GetComponent<ObjectPooler>();
}

void HealthBarStacking::Update() {
  if (ctx().headless) return;  // nothing is drawn
  ObjectPooler* pooler = enemies_;
  if (!pooler) return;
  std::vector<GameObject*> hps;
  std::vector<HealthBarBox> boxes;
  for (const ObjectPooler::Pool& pool : pooler->pools) {
    for (GameObject* o : pool.PooledObjects) {
      if (!o || !o->activeInHierarchy()) continue;
      auto* e = o->GetComponent<EnemyController>();
      if (!e || !e->hp || !e->hp->activeInHierarchy()) continue;
      const auto* frame = e->hp->GetComponent<SpriteRenderer>();
      const Picture* pic = frame ? ctx().Get<PictureLibrary>().Find(frame->sprite) : nullptr;
      const Vec2 scale = e->hp->lossyScale();
      const Vec2 size = pic ? Vec2{pic->w / pic->ppu, pic->h / pic->ppu} : Vec2{0.8f, 0.12f};
      HealthBarBox b;
      b.centre = e->hp->position();
      // Each box grows by half the gap per side, so two neighbours together add the full gap:
      // 0.015 + 0.015 = 0.03. fabs keeps sizes positive under a mirrored scale.
      b.half = {std::fabs(size.x * scale.x) * 0.5f + gap * 0.5f, std::fabs(size.y * scale.y) * 0.5f + gap * 0.5f};
      b.boss = e->boss;
      b.lane = e->bodySprite ? e->bodySprite->sortingOrder : 0;
      hps.push_back(e->hp);
      boxes.push_back(b);
    }
  }
  const std::vector<bool> drawn = FrontHealthBars(boxes);
  for (size_t i = 0; i < hps.size(); ++i) SetDrawn(hps[i], drawn[i]);
}

void HealthBarStacking::Expose(Registry& r) {
  r.Component<HealthBarStacking>(kTypeName).Field("gap", &HealthBarStacking::gap);
}

}  // namespace df
