// tween.cpp — easing curves, the tween table and the typed helpers.
//
// Tweens live in a slot table with generations, so a Tween handle kept after
// its tween ended (or was reused) is harmless. Killing marks the slot; the
// slot is freed on the next Step, which makes killing from a callback safe.
#include "engine/scene/tween.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "engine/context.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df {

float Evaluate(Ease ease, float t) {
  constexpr float kPi = 3.14159265358979f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return t * t;
    case Ease::QuadOut: return 1 - (1 - t) * (1 - t);
    case Ease::QuadInOut: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::CubicIn: return t * t * t;
    case Ease::CubicOut: return 1 - std::pow(1 - t, 3.f);
    case Ease::CubicInOut: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::QuintIn: return t * t * t * t * t;
    case Ease::QuintOut: return 1 - std::pow(1 - t, 5.f);
    case Ease::QuintInOut: return t < 0.5f ? 16 * std::pow(t, 5.f) : 1 - std::pow(-2 * t + 2, 5.f) / 2;
    case Ease::SineIn: return 1 - std::cos(t * kPi / 2);
    case Ease::SineOut: return std::sin(t * kPi / 2);
    case Ease::SineInOut: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
    }
    case Ease::OutBounce: {
      const float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
      if (t < 2.5 / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
  }
  return t;
}

// ---- Tween handle ----------------------------------------------------------

Tweens::Item* Tweens::Resolve(const Tween& t) {
  if (!t.owner_ || t.index_ >= items_.size()) return nullptr;
  Item& it = items_[t.index_];
  return it.live && !it.killed && it.generation == t.generation_ ? &it : nullptr;
}

Tween& Tween::SetDelay(float s) {
  if (auto* i = owner_ ? owner_->Resolve(*this) : nullptr) i->delay = s;
  return *this;
}
Tween& Tween::SetEase(Ease e) {
  if (auto* i = owner_ ? owner_->Resolve(*this) : nullptr) i->ease = e;
  return *this;
}
Tween& Tween::SetRelative(bool r) {
  if (auto* i = owner_ ? owner_->Resolve(*this) : nullptr) i->relative = r;
  return *this;
}
Tween& Tween::SetRealTime(bool r) {
  if (auto* i = owner_ ? owner_->Resolve(*this) : nullptr) i->realTime = r;
  return *this;
}
Tween& Tween::SetLoops(int loops, bool yoyo) {
  if (auto* i = owner_ ? owner_->Resolve(*this) : nullptr) {
    i->loops = loops;
    i->yoyo = yoyo;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* i = owner_ ? owner_->Resolve(*this) : nullptr) i->onComplete = std::move(fn);
  return *this;
}
bool Tween::IsActive() const { return owner_ && owner_->Resolve(*this) != nullptr; }

void Tween::Kill(bool complete) {
  Tweens::Item* i = owner_ ? owner_->Resolve(*this) : nullptr;
  if (!i) return;
  if (complete) {
    // Each callback may make tweens (the table may move) or kill this one.
    if (!i->begun) {
      i->begun = true;
      Tweens::Begin(*i);
      if (!(i = owner_->Resolve(*this))) return;
    }
    if (Tweens::HasApply(*i)) {
      const bool backwards = i->yoyo && i->loops > 0 && ((i->loops - 1) % 2 == 1);
      Tweens::Apply(*i, backwards ? 0.f : 1.f);
      if (!(i = owner_->Resolve(*this))) return;
    }
  }
  i->killed = true;
  if (complete && i->onComplete) {
    auto fn = std::move(i->onComplete);
    fn();
  }
}

// ---- table -----------------------------------------------------------------

Tween Tweens::Make(GameObject* target, float duration, std::function<void(bool)> begin,
                   std::function<void(float)> apply) {
  uint32_t idx;
  if (!free_.empty()) {
    idx = free_.back();
    free_.pop_back();
  } else {
    idx = static_cast<uint32_t>(items_.size());
    items_.emplace_back();
  }
  Item& it = items_[idx];
  const uint32_t gen = it.generation;
  // Made afresh in place: assigning a whole new Item would build it aside and
  // move every field across.
  std::destroy_at(&it);
  std::construct_at(&it);
  it.generation = gen;
  it.live = true;
  MarkLive(idx, true);
  it.duration = duration > 0.f ? duration : 0.f;
  it.born = stepping_ ? stepSerial_ : 0;
  it.target = target ? target->handle() : ObjectHandle{};
  it.key = target;
  if (target) byTarget_[target].push_back(idx);
  it.begin = std::move(begin);
  it.apply = std::move(apply);
  Tween t;
  t.owner_ = this;
  t.index_ = idx;
  t.generation_ = gen;
  return t;
}

Tween Tweens::Custom(GameObject* target, float duration, std::function<void(bool)> begin,
                     std::function<void(float)> apply) {
  return Make(target, duration, std::move(begin), std::move(apply));
}

void Tweens::Step() {
  const Time& time = scene_.ctx().time;
  ++stepSerial_;
  stepping_ = true;
  const size_t n = items_.size();
  // Slot by slot as they are live when the walk reaches them: callbacks free
  // and reuse slots on both sides of the cursor.
  for (size_t idx = NextLive(0); idx < n; idx = NextLive(idx + 1)) {
    Item* it = &items_[idx];
    if (!it->live) continue;
    GameObject* const target = it->target.Get();
    if (!it->killed && !target && it->target != ObjectHandle{}) it->killed = true;
    if (it->killed) {
      it->live = false;
      MarkLive(static_cast<uint32_t>(idx), false);
      it->begin = nullptr;
      it->apply = nullptr;
      it->onComplete = nullptr;
      ++it->generation;
      Unindex(static_cast<uint32_t>(idx));
      free_.push_back(static_cast<uint32_t>(idx));
      continue;
    }
    // Made by a callback of this very Step (possibly in a slot freed above):
    // its time starts next frame, wherever in the table it landed.
    if (it->born == stepSerial_) continue;
    const float dt = it->realTime ? time.unscaledDeltaTime : time.deltaTime;
    if (dt <= 0.f && it->begun) continue;
    float step = dt;
    if (it->delay > 0.f) {
      if (step + 1e-6f < it->delay) {
        it->delay -= step;
        continue;
      }
      step -= it->delay;
      it->delay = 0.f;
    }
    if (!it->begun) {
      it->begun = true;
      Begin(*it);
      it = &items_[idx];
      if (it->killed) continue;
    }
    it->elapsed += step;
    // A loop ends within a small tolerance, so that thirty 1/60 s frames make
    // a 0.5 s tween whatever the rounding of the frame step.
    constexpr double kTolerance = 1e-5;  // seconds
    bool finished = false;
    double t = 0;
    if (it->duration <= 0.f) {
      ++it->loopDone;
      finished = !(it->loops < 0 || it->loopDone < it->loops);
      t = 1;
    } else {
      while (it->elapsed + kTolerance >= it->duration) {
        ++it->loopDone;
        if (!(it->loops < 0 || it->loopDone < it->loops)) {
          finished = true;
          break;
        }
        // The rest of the step carries into the next loop.
        it->elapsed = std::max(0.0, it->elapsed - it->duration);
      }
      t = finished ? 1.0 : it->elapsed / it->duration;
    }
    // The loop being played: the last one when finished, else the current one.
    const int loop = finished ? it->loopDone - 1 : it->loopDone;
    const bool backwards = it->yoyo && (loop % 2 == 1);
    float p = Evaluate(it->ease, static_cast<float>(t));
    if (backwards) p = 1.f - p;
    // A typed kind's start ran no game code, so the target looked up above
    // still stands; a custom one's may have changed anything.
    if (it->kind == Kind::Custom) {
      Apply(*it, p);
      it = &items_[idx];
    } else {
      ApplyTyped(*it, target, p);
    }
    if (finished && !it->killed) {
      it->killed = true;
      if (it->onComplete) {
        auto fn = std::move(it->onComplete);
        fn();  // may start new tweens (items_ may grow) or kill others
      }
    }
  }
  stepping_ = false;
}

size_t Tweens::NextLive(size_t from) const {
  size_t w = from / 64;
  if (w >= liveBits_.size()) return items_.size();
  uint64_t bits = liveBits_[w] & (~uint64_t{0} << (from % 64));
  while (bits == 0) {
    if (++w >= liveBits_.size()) return items_.size();
    bits = liveBits_[w];
  }
  return w * 64 + static_cast<size_t>(std::countr_zero(bits));
}

void Tweens::MarkLive(uint32_t idx, bool on) {
  if (idx / 64 >= liveBits_.size()) liveBits_.resize(idx / 64 + 1, 0);
  const uint64_t bit = uint64_t{1} << (idx % 64);
  if (on) liveBits_[idx / 64] |= bit;
  else liveBits_[idx / 64] &= ~bit;
}

void Tweens::Unindex(uint32_t idx) {
  Item& it = items_[idx];
  if (!it.key) return;
  auto entry = byTarget_.find(it.key);
  it.key = nullptr;
  if (entry == byTarget_.end()) return;
  auto& slots = entry->second;
  slots.erase(std::remove(slots.begin(), slots.end(), idx), slots.end());
  // An object's emptied list is kept while few objects have one: the next
  // tween on it (a pooled enemy's next hit) then finds its entry and room.
  if (slots.empty() && byTarget_.size() > kKeptTargets) byTarget_.erase(entry);
}

void Tweens::KillAll(GameObject* obj, bool complete) {
  if (!obj) return;
  const ObjectHandle h = obj->handle();
  // In slot order, as a walk over the whole table would go; a completion may
  // start more tweens on the object, and those later in the table die too.
  uint32_t next = 0;
  for (;;) {
    auto entry = byTarget_.find(obj);
    if (entry == byTarget_.end()) return;
    uint32_t pick = UINT32_MAX;
    for (uint32_t i : entry->second) {
      const Item& it = items_[i];
      if (i >= next && i < pick && it.live && !it.killed && it.target == h) pick = i;
    }
    if (pick == UINT32_MAX) return;
    next = pick + 1;
    Tween t;
    t.owner_ = this;
    t.index_ = pick;
    t.generation_ = items_[pick].generation;
    t.Kill(complete);
  }
}

size_t Tweens::activeCount() const {
  size_t n = 0;
  for (auto& it : items_) n += it.live && !it.killed ? 1 : 0;
  return n;
}

// ---- typed helpers ---------------------------------------------------------

// The same operations, in the same order, as one pair of begin and apply
// functions per kind would do; only the calls through std::function are gone.
void Tweens::Begin(Item& it) {
  if (it.kind == Kind::Custom) {
    if (it.begin) it.begin(it.relative);
    return;
  }
  GameObject* o = it.target.Get();
  if (!o) return;
  switch (it.kind) {
    case Kind::Custom: break;
    case Kind::Move:
    case Kind::Jump: it.from = o->position(); break;
    case Kind::MoveX: it.from = {o->position().x, 0.f}; break;
    case Kind::Field: it.from = *it.field; break;
    case Kind::Rotate: it.from = {o->transform.localRotation, 0.f}; break;
    case Kind::Shake: it.from.x = o->transform.localRotation; return;
    case Kind::Tint:
      it.tintFrom = *it.tint;
      it.tintTo = it.tintHasEnd ? it.tintEnd : it.tintFrom;
      if (it.tintHasAlpha) it.tintTo.a = it.tintAlpha;
      return;
  }
  it.to = it.relative ? it.from + it.end : it.end;
}

void Tweens::Apply(Item& it, float p) {
  if (it.kind == Kind::Custom) {
    if (it.apply) it.apply(p);
    return;
  }
  ApplyTyped(it, it.target.Get(), p);
}

inline void Tweens::ApplyTyped(Item& it, GameObject* o, float p) {
  if (!o) return;
  switch (it.kind) {
    case Kind::Custom: break;
    case Kind::Move: o->SetPosition(Lerp(it.from, it.to, p)); break;
    case Kind::MoveX: {
      // Only x moves; y stays whatever it is each frame (a jump or a fall may own it).
      const Vec2 v = Lerp(it.from, it.to, p);
      o->SetPosition({v.x, o->position().y});
      break;
    }
    case Kind::Field: *it.field = Lerp(it.from, it.to, p); break;
    case Kind::Rotate: o->transform.localRotation = Lerp(it.from, it.to, p).x; break;
    case Kind::Jump: {
      Vec2 base = Lerp(it.from, it.to, p);
      const float phase = std::fmod(p * static_cast<float>(it.count), 1.f);
      const float hop = p >= 1.f ? 0.f : 4.f * phase * (1.f - phase);
      base.y += it.power * hop;
      o->SetPosition(base);
      break;
    }
    case Kind::Shake: {
      const float decay = 1.f - p;
      const float wave = std::sin(p * static_cast<float>(it.count) * 3.14159265f);
      o->transform.localRotation = it.from.x + (p >= 1.f ? 0.f : it.power * decay * wave);
      break;
    }
    case Kind::Tint: *it.tint = Lerp(it.tintFrom, it.tintTo, p); break;
  }
}

Tween Tweens::MakeTyped(GameObject* target, float duration, Kind kind, Vec2 end) {
  Tween t = Make(target, duration, nullptr, nullptr);
  Item& it = items_[t.index_];
  it.kind = kind;
  it.end = end;
  return t;
}

Tween Tweens::Move(GameObject* obj, Vec2 end, float duration) { return MakeTyped(obj, duration, Kind::Move, end); }

Tween Tweens::MoveX(GameObject* obj, float endX, float duration) {
  return MakeTyped(obj, duration, Kind::MoveX, {endX, 0.f});
}

Tween Tweens::LocalMove(GameObject* obj, Vec2 end, float duration) {
  Tween t = MakeTyped(obj, duration, Kind::Field, end);
  items_[t.index_].field = &obj->transform.localPosition;
  return t;
}

Tween Tweens::Jump(GameObject* obj, Vec2 end, float jumpPower, int numJumps, float duration) {
  if (numJumps < 1) numJumps = 1;
  Tween t = MakeTyped(obj, duration, Kind::Jump, end);
  items_[t.index_].power = jumpPower;
  items_[t.index_].count = numJumps;
  return t;
}

Tween Tweens::Scale(GameObject* obj, Vec2 end, float duration) {
  Tween t = MakeTyped(obj, duration, Kind::Field, end);
  items_[t.index_].field = &obj->transform.localScale;
  return t;
}

Tween Tweens::Rotate(GameObject* obj, float end, float duration) {
  return MakeTyped(obj, duration, Kind::Rotate, {end, 0.f});
}

Tween Tweens::ShakeRotation(GameObject* obj, float duration, float strength, int vibrato) {
  Tween t = MakeTyped(obj, duration, Kind::Shake, {});
  items_[t.index_].power = strength;
  items_[t.index_].count = vibrato;
  t.SetEase(Ease::Linear);
  return t;
}

Tween Tweens::MakeTint(GameObject* target, float duration, df::Color* tint, const df::Color* end, const float* alpha) {
  Tween t = MakeTyped(target, duration, Kind::Tint, {});
  Item& it = items_[t.index_];
  it.tint = tint;
  it.tintHasEnd = end != nullptr;
  if (end) it.tintEnd = *end;
  it.tintHasAlpha = alpha != nullptr;
  if (alpha) it.tintAlpha = *alpha;
  return t;
}

Tween Tweens::Color(SpriteRenderer* sr, df::Color end, float d) { return MakeTint(&sr->gameObject(), d, &sr->color, &end, nullptr); }
Tween Tweens::Color(Image* img, df::Color end, float d) { return MakeTint(&img->gameObject(), d, &img->color, &end, nullptr); }
Tween Tweens::Color(Text* txt, df::Color end, float d) { return MakeTint(&txt->gameObject(), d, &txt->color, &end, nullptr); }
Tween Tweens::Fade(SpriteRenderer* sr, float a, float d) { return MakeTint(&sr->gameObject(), d, &sr->color, nullptr, &a); }
Tween Tweens::Fade(Image* img, float a, float d) { return MakeTint(&img->gameObject(), d, &img->color, nullptr, &a); }

Tween Tweens::AnchorPos(RectTransform* rt, Vec2 end, float duration) {
  Tween t = MakeTyped(&rt->gameObject(), duration, Kind::Field, end);
  items_[t.index_].field = &rt->anchoredPosition;
  return t;
}

Tween Tweens::TypeText(Text* txt, std::string text, float duration) {
  // Code point boundaries, so Hangul and Chinese never show half a character.
  auto cuts = std::make_shared<std::vector<size_t>>();
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts->push_back(i);
  cuts->push_back(text.size());
  auto full = std::make_shared<std::string>(std::move(text));
  Ref<Text> ref(txt);
  Tween t = Make(
      &txt->gameObject(), duration, [ref](bool) { ref->text.clear(); },
      [ref, cuts, full](float p) {
        Text* x = ref.Get();
        if (!x) return;
        const size_t chars = cuts->size() - 1;
        size_t k = static_cast<size_t>(std::floor(p * static_cast<float>(chars) + 1e-4f));
        if (k > chars) k = chars;
        x->text.assign(*full, 0, (*cuts)[k]);
      });
  t.SetEase(Ease::Linear);
  return t;
}

Tween Tweens::Float(GameObject* target, float from, float to, float duration, std::function<void(float)> set) {
  return Make(target, duration, nullptr, [from, to, set = std::move(set)](float p) { set(Lerp(from, to, p)); });
}

}  // namespace df
