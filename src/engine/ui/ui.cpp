// ui.cpp — rectangles, buttons, sliders, the animator stand-in and the camera.
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/media/picture.h"
#include "engine/scene/render_components.h"

namespace df {

// ---- Camera ----------------------------------------------------------------

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 size) const {
  // Screen y runs down and world y runs up, hence the flipped sign. With size.y 800,
  // orthographicSize 5 and the camera at y 0, screen y 200 gives (1 - 0.5) * 5 = 2.5.
  const Vec2 c = gameObject().position();
  const float hh = orthographicSize, hw = halfWidth(size);
  return {c.x + (screen.x / size.x * 2.f - 1.f) * hw, c.y + (1.f - screen.y / size.y * 2.f) * hh};
}

Vec2 Camera::WorldToScreen(Vec2 w, Vec2 size) const {
  // Inverse of ScreenToWorld: in the same setting world y 2.5 gives (1 - 0.5) * 0.5 * 800 = 200.
  const Vec2 c = gameObject().position();
  const float hh = orthographicSize, hw = halfWidth(size);
  return {((w.x - c.x) / hw + 1.f) * 0.5f * size.x, (1.f - (w.y - c.y) / hh) * 0.5f * size.y};
}

// ---- RectTransform ---------------------------------------------------------

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

// An element for which no canvas is found counts as a screen one.
bool RectTransform::inWorld() const {
  const Canvas* c = canvas();
  return c && c->worldSpace;
}

// Layout before any scaling, found by recursion through the parents' rectangles. Nothing is
// cached, so a change higher up shows at the next call.
Rect RectTransform::CanvasRect() const {
  Rect parentRect;
  const GameObject* p = gameObject().parent();
  const RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
  // A canvas with no RectTransform on its parent is the root of the layout and ends the recursion;
  // its own anchors and size are ignored.
  if (const Canvas* own = gameObject().GetComponent<Canvas>(); own && !prt) {
    return {0, 0, own->referenceResolution.x, own->referenceResolution.y};
  }
  if (prt) {
    parentRect = prt->CanvasRect();
  } else {
    const Canvas* c = canvas();
    parentRect = {0, 0, c ? c->referenceResolution.x : 720.f, c ? c->referenceResolution.y : 1280.f};
  }
  const float x0 = parentRect.x + parentRect.w * anchorMin.x, x1 = parentRect.x + parentRect.w * anchorMax.x;
  const float y0 = parentRect.y + parentRect.h * anchorMin.y, y1 = parentRect.y + parentRect.h * anchorMax.y;
  // sizeDelta is added to the span between the anchors. Anchors 0 to 1 in a parent 720 wide with
  // sizeDelta.x -40 and pivot 0.5 give w 680, px 360 and a left edge of 20. When the anchors
  // coincide, sizeDelta is the whole size.
  const float w = (x1 - x0) + sizeDelta.x, h = (y1 - y0) + sizeDelta.y;
  // The pivot sits at the anchors' reference point plus the anchored position.
  const float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
  const float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::size() const {
  // In a world canvas the anchors play no part, matching WorldRect.
  if (inWorld()) return sizeDelta;
  const Rect r = CanvasRect();
  return {r.w, r.h};
}

Rect RectTransform::WorldRect() const {
  const Vec2 s = gameObject().lossyScale();
  // A mirrored element (negative scale) covers the same area.
  const float w = std::fabs(sizeDelta.x * s.x), h = std::fabs(sizeDelta.y * s.y);
  // The object's position is where the pivot lies: at x 4 with w 3 and pivot 0.5 the left edge is
  // 2.5.
  const Vec2 p = gameObject().position();
  return {p.x - w * pivot.x, p.y - h * pivot.y, w, h};
}

// Each object's scale, from this one up to (not including) its canvas,
// shrinks or grows what is inside it about its pivot.
Rect RectTransform::DrawnCanvasRect() const {
  Rect r = CanvasRect();
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) break;
    const RectTransform* own = o->GetComponent<RectTransform>();
    const Vec2 s = o->transform.localScale;
    if (!own || (s.x == 1.f && s.y == 1.f)) continue;
    // The ancestor's unscaled rectangle supplies the pivot, because r has so far only been scaled
    // by objects below it. Going from the inside out keeps both in the same space.
    const Rect base = own->CanvasRect();
    const Vec2 pv{base.x + base.w * own->pivot.x, base.y + base.h * own->pivot.y};
    // With the pivot at 360 and a scale of 0.5, edges 100 and 200 move to 230 and 280.
    const float x0 = pv.x + (r.x - pv.x) * s.x, x1 = pv.x + (r.x + r.w - pv.x) * s.x;
    const float y0 = pv.y + (r.y - pv.y) * s.y, y1 = pv.y + (r.y + r.h - pv.y) * s.y;
    // A negative scale swaps the edges, so they are sorted again to keep w and h from going
    // negative.
    r = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
  }
  return r;
}

Vec2 RectTransform::ScreenCenter(Vec2 screenSize) const {
  if (inWorld()) {
    const Camera* cam = scene().FindComponent<Camera>();
    return cam ? cam->WorldToScreen(WorldRect().Center(), screenSize) : Vec2{};
  }
  // Where it is drawn: a pointer aims there while a panel pops in or a button is held.
  const Rect r = DrawnCanvasRect();
  const Vec2 c = r.Center();
  return scene().events().CanvasToScreen(c);
}

// ---- Image -------------------------------------------------------------------

void Image::SetNativeSize() {
  if (RectTransform* rt = rect()) {
    // An unknown sprite leaves the size as it was.
    if (const Picture* p = ctx().Get<PictureLibrary>().Find(sprite)) {
      rt->sizeDelta = {static_cast<float>(p->w), static_cast<float>(p->h)};
    }
  }
}

// ---- Button / Slider ---------------------------------------------------------

void Button::OnPointerDown(const PointerEvent&) { held_ = true; }
// The event system sends this before the click, so held_ is already false when click handlers run.
void Button::OnPointerUp(const PointerEvent&) { held_ = false; }
void Button::OnBeginDrag(const PointerEvent&) { held_ = false; }  // a drag is not a press
// A disabled button is passed over when the release looks for its handler, so held_ would
// otherwise stay set.
void Button::OnDisable() { held_ = false; }
void Button::OnPointerClick(const PointerEvent&) { Click(); }

// The result tells whether the click was accepted, not whether a handler was bound.
bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copy: a handler may rebind the button.
  auto handlers = onClick;
  for (auto& h : handlers)
    if (h) h();
  return true;
}

void Slider::SetValue(float v, bool notify) {
  // std::clamp is undefined for a reversed range; a slider set up that way keeps to its ends.
  v = minValue <= maxValue ? std::clamp(v, minValue, maxValue) : std::clamp(v, maxValue, minValue);
  // Compared after clamping, so pushing further past an end notifies nobody.
  if (v == value) return;
  // Stored before the handlers run, so one that reads the slider sees the new value.
  value = v;
  if (notify)
    for (auto& h : onValueChanged)
      if (h) h(value);
}

// A press moves the value at once, without waiting for the drag threshold.
void Slider::OnPointerDown(const PointerEvent& e) { OnDrag(e); }

void Slider::OnDrag(const PointerEvent& e) {
  if (!interactable) return;
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Rect r = rt->CanvasRect();
  if (r.w <= 0) return;
  // With r.x 100 and r.w 400, a pointer at 200 gives t 0.25, which is 2.5 in a range of 0 to 10.
  // Pointers beyond the ends give the end values.
  const float t = Clamp01((e.canvas.x - r.x) / r.w);
  SetValue(minValue + (maxValue - minValue) * t);
}

// ---- Animator ----------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
  last_ = name;
  // fired_ grows to kFiredKept and then becomes a ring whose oldest entry is at firedHead_. If
  // three were kept, D after A, B, C would overwrite A and move the head to B.
  if (fired_.size() < kFiredKept) {
    fired_.push_back(name);
  } else {
    fired_[firedHead_] = name;
    firedHead_ = (firedHead_ + 1) % kFiredKept;
  }
  // Copy: a hook may register more hooks.
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].first == name) {
      // Indexing and rereading size() keep the loop valid when hooks_ grows; a hook added for the
      // same name during the loop also runs in this pass.
      auto fn = hooks_[i].second;
      if (fn) fn();
    }
}

// Watchers are woken on each call, even when the value does not change.
void Animator::SetBool(const std::string& name, bool v) {
  for (Component* c : boolWatchers_) c->WakeUpdates();
  for (auto& b : bools_)
    if (b.first == name) {
      b.second = v;
      return;
    }
  bools_.emplace_back(name, v);
}

void Animator::WakeOnBoolSet(Component* c) {
  // Registering twice still gives one wake per SetBool.
  if (std::find(boolWatchers_.begin(), boolWatchers_.end(), c) == boolWatchers_.end()) boolWatchers_.push_back(c);
}

// A name that was never set reads as false.
bool Animator::GetBool(const std::string& name) const {
  for (auto& b : bools_)
    if (b.first == name) return b.second;
  return false;
}

// Several hooks may share a name; they run in the order they were added.
void Animator::OnTrigger(const std::string& name, std::function<void()> fn) { hooks_.emplace_back(name, std::move(fn)); }

std::vector<std::string> Animator::TakeFired() {
  // Puts the oldest entry first. The head must then return to 0, since the emptied list fills from
  // the start again.
  std::rotate(fired_.begin(), fired_.begin() + static_cast<std::ptrdiff_t>(firedHead_), fired_.end());
  firedHead_ = 0;
  std::vector<std::string> out;
  out.swap(fired_);
  return out;
}

// Same oldest-first order as TakeFired, but copied in two parts so that the record stays
// untouched.
std::vector<std::string> Animator::fired() const {
  std::vector<std::string> out;
  out.reserve(fired_.size());
  out.insert(out.end(), fired_.begin() + static_cast<std::ptrdiff_t>(firedHead_), fired_.end());
  out.insert(out.end(), fired_.begin(), fired_.begin() + static_cast<std::ptrdiff_t>(firedHead_));
  return out;
}

}  // namespace df
