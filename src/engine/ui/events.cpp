// events.cpp — hit testing and pointer dispatch.
//
// Draw order decides what is on top: world canvases first, screen canvases
// after them, each by their sorting order, then hierarchy; within a canvas later
// objects in depth-first order draw over earlier ones. The hit test walks the
// same order and keeps the last hit.
#include "engine/ui/events.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df {

Camera* EventSystem::mainCamera() const {
  for (Component* c : scene_.components())
    if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->isActiveAndEnabled()) return cam;
  return nullptr;
}

Vec2 EventSystem::ScreenToCanvas(Vec2 s) const {
  return {s.x / screenSize.x * 720.f, (1.f - s.y / screenSize.y) * 1280.f};
}
Vec2 EventSystem::CanvasToScreen(Vec2 c) const {
  return {c.x / 720.f * screenSize.x, (1.f - c.y / 1280.f) * screenSize.y};
}
Vec2 EventSystem::ScreenToWorld(Vec2 s) const {
  const Camera* cam = mainCamera();
  return cam ? cam->ScreenToWorld(s, screenSize) : Vec2{};
}
Vec2 EventSystem::WorldToScreen(Vec2 w) const {
  const Camera* cam = mainCamera();
  return cam ? cam->WorldToScreen(w, screenSize) : Vec2{};
}
Vec2 EventSystem::pointerWorld() const { return ScreenToWorld(pos_); }

void EventSystem::KeyDown(Key key) { keysDown_ |= uint8_t(1u << uint8_t(key)); }
bool EventSystem::GetKeyDown(Key key) const { return (keysDown_ >> uint8_t(key)) & 1u; }
void EventSystem::EndFrame() { keysDown_ = 0; }

namespace {
template <class Hit>
void Collect(GameObject* o, bool world, int order, std::vector<Hit>& out) {
  if (!o->activeInHierarchy()) return;
  if (auto* c = o->GetComponent<Canvas>()) {
    world = c->worldSpace;
    order = c->sortingOrder;
  }
  for (auto& comp : o->components())
    if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled() && g->raycastTarget)
      out.push_back({world, order, g});
  for (auto& ch : o->children()) Collect(ch.get(), world, order, out);
}

bool HitsRect(const Rect& r, Vec2 p) { return r.w > 0 && r.h > 0 && r.Contains(p); }
}  // namespace

Graphic* EventSystem::HitTest(Vec2 screen) const {
  std::vector<Hit>& all = hits_;
  all.clear();
  for (auto& r : scene_.roots()) Collect(r.get(), false, 0, all);
  // The renderer's order: world canvases below screen ones, each kind by its
  // canvases' sorting order, then hierarchy (the sort is stable). A screen
  // canvas listed earlier but sorted higher draws on top, so it must also
  // take the pointer there.
  std::stable_sort(all.begin(), all.end(), [](const Hit& a, const Hit& b) {
    if (a.world != b.world) return a.world;
    return a.order < b.order;
  });
  const Vec2 canvas = ScreenToCanvas(screen);
  const Vec2 world = ScreenToWorld(screen);
  Graphic* top = nullptr;
  for (const Hit& h : all) {
    RectTransform* rt = h.g->rect();
    if (!rt) continue;
    const bool inside = h.world ? HitsRect(rt->WorldRect(), world) : HitsRect(rt->DrawnCanvasRect(), canvas);
    if (inside) top = h.g;
  }
  return top;
}

bool EventSystem::IsPointerOverUI() const { return IsPointerOverUI(pos_); }

bool EventSystem::IsPointerOverUI(Vec2 screen) const {
  Graphic* g = HitTest(screen);
  return g && !g->rect()->inWorld();
}

Component* EventSystem::Handler(GameObject* o) const {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->wantsPointer() && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

PointerEvent EventSystem::MakeEvent(Vec2 screen) const {
  PointerEvent e;
  e.screen = screen;
  e.canvas = ScreenToCanvas(screen);
  e.world = ScreenToWorld(screen);
  e.pressWorld = ScreenToWorld(pressPos_);
  return e;
}

void EventSystem::PointerDown(Vec2 screen) {
  pos_ = pressPos_ = screen;
  held_ = true;
  dragging_ = false;
  target_ = {};
  Graphic* g = HitTest(screen);
  Component* h = g ? Handler(&g->gameObject()) : nullptr;
  if (!h) return;
  target_ = h->gameObject().handle();
  h->OnPointerDown(MakeEvent(screen));
}

void EventSystem::PointerMove(Vec2 screen) {
  pos_ = screen;
  if (!held_) return;
  GameObject* o = target_.Get();
  Component* h = o ? Handler(o) : nullptr;
  if (!h) return;
  if (!dragging_) {
    if ((screen - pressPos_).Length() < dragThreshold) return;
    dragging_ = true;
    h->OnBeginDrag(MakeEvent(screen));
    o = target_.Get();
    h = o ? Handler(o) : nullptr;
    if (!h) return;
  }
  h->OnDrag(MakeEvent(screen));
}

void EventSystem::PointerUp(Vec2 screen) {
  pos_ = screen;
  if (!held_) return;
  held_ = false;
  GameObject* o = target_.Get();
  Component* h = o ? Handler(o) : nullptr;
  target_ = {};
  if (!h) return;
  const ObjectHandle keep = h->gameObject().handle();
  const PointerEvent e = MakeEvent(screen);
  h->OnPointerUp(e);
  if (!keep.Get()) return;
  if (dragging_) {
    h->OnEndDrag(e);
    return;
  }
  Graphic* g = HitTest(screen);
  if (g && Handler(&g->gameObject()) == h) h->OnPointerClick(e);
}

}  // namespace df
