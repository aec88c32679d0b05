// floating_numbers.cpp — the fan of a burst of floating numbers and the heal
// number. Every number rises for its second; the fan only spreads where they
// start and which way they drift, so numbers of one burst never overlap.
#include "battle/floating_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "battle/art_motion.h"
#include "battle/game_manager.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"

namespace df {

namespace {
// Reference pixels (the canvas is 720 wide); a number is about 36 px tall.
constexpr std::array<float, 6> kFanX{0.f, 70.f, -70.f, 35.f, -35.f, 105.f};
constexpr float kFanRise = 26.f;  // each number of a burst starts this much above the one before
constexpr float kDrift = 45.f;    // sideways, away from the middle of the fan
const Color kHealGreen{0.35f, 1.f, 0.4f, 1.f};

struct FanState {
  double lastShown = -1e9;  // game time of the last number
  int next = 0;
};
}  // namespace

namespace {
constexpr float kDigitWidth = 0.56f;  // of the font size, for the game's digits and unit letters
constexpr float kLineHeight = 1.1f;   // of the font size
constexpr int kMaxLift = 8;           // lines a number may be moved up

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

struct NumberBox {
  Vec2 centre;
  Vec2 half;
};

NumberBox BoxOf(Vec2 pos, std::string_view text, float fontSize, float scale) {
  return {pos, {0.5f * kDigitWidth * fontSize * scale * static_cast<float>(CodePoints(text)),
                0.5f * kLineHeight * fontSize * scale}};
}

bool Overlap(const NumberBox& a, const NumberBox& b) {
  return std::fabs(a.centre.x - b.centre.x) < a.half.x + b.half.x &&
         std::fabs(a.centre.y - b.centre.y) < a.half.y + b.half.y;
}
}  // namespace

Vec2 ClearOfOtherNumbers(const ObjectPooler& pool, const GameObject* self, Vec2 pos, std::string_view text,
                         float scale) {
  std::vector<NumberBox> others;
  float fontSize = 36.f;
  for (const ObjectPooler::Pool& p : pool.pools) {
    if (p.tag != "t0") continue;
    for (const GameObject* o : p.PooledObjects) {
      if (!o || o == self || !o->activeInHierarchy()) continue;
      const auto* rt = o->GetComponent<RectTransform>();
      const Text* t = o->GetComponentInChildren<Text>();
      if (!rt || !t || t->text.empty()) continue;
      fontSize = t->fontSize;
      others.push_back(BoxOf(rt->anchoredPosition, t->text, t->fontSize, o->transform.localScale.x));
    }
  }
  NumberBox mine = BoxOf(pos, text, fontSize, scale);
  for (int lift = 0; lift < kMaxLift; ++lift) {
    if (std::none_of(others.begin(), others.end(), [&](const NumberBox& b) { return Overlap(mine, b); })) break;
    mine.centre.y += 2.f * mine.half.y;
  }
  return mine.centre;
}

Vec2 FloatingNumberSpread(int n) {
  const int k = n % static_cast<int>(kFanX.size());
  return {kFanX[static_cast<size_t>(k)], kFanRise * static_cast<float>(k)};
}

float FloatingNumberDrift(int n) {
  const float x = FloatingNumberSpread(n).x;
  return x > 0.f ? kDrift : x < 0.f ? -kDrift : 0.f;
}

int NextFloatingNumberSlot(Context& ctx) {
  FanState& s = ctx.Get<FanState>();
  const double now = ctx.time.time;
  if (now - s.lastShown > kFloatingNumberBurstSeconds) s.next = 0;
  s.lastShown = now;
  return s.next++;
}

void ShowHealNumber(GameManager& gm, const Money& amount) {
  if (!(amount > Money(0)) || !gm.particleObjectPooler || !gm.playerBody) return;
  // Above the demon's head, clear of the enemies' numbers to his right.
  const Vec2 world = gm.playerBody->position() + Vec2{0.f, 1.2f};
  GameObject* number = gm.particleObjectPooler->GetPooledObject("t0", world, 0.f);
  if (!number) return;
  if (gm.mainCanvas) {
    number->SetParent(gm.mainCanvas, false);
    number->SetAsFirstSibling();
    if (auto* rt = number->GetComponent<RectTransform>()) {
      EventSystem& ev = gm.scene().events();
      rt->anchorMin = rt->anchorMax = {0.f, 0.f};
      rt->anchoredPosition = ev.ScreenToCanvas(ev.WorldToScreen(world));
    }
  }
  if (auto* f = number->GetComponent<FloatingNumber>()) f->driftX = 0.f;
  if (Text* t = number->GetComponentInChildren<Text>(true)) {
    t->text = "+" + amount.ToString("0.##");
    t->color = kHealGreen;
  }
  number->transform.localScale = {1.f, 1.f};
  gm.particleObjectPooler->DisableParticleSystem(number, 1.f);
}

}  // namespace df
