// events.h — pointer input and the interface event system.
//
// Both backends feed pointer presses, moves and releases in screen pixels of
// the letterboxed view; the event system finds the topmost raycast target
// (screen canvases over world canvases, later siblings over earlier ones),
// bubbles up to the nearest component that takes pointer events and sends it
// down / begin-drag / drag / end-drag / up / click. Automation drives the very
// same path.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

class Camera;
class Graphic;

struct PointerEvent {
  Vec2 screen;      // pixels, origin top-left
  Vec2 canvas;      // reference pixels, origin bottom-left
  Vec2 world;       // world units through the main camera
  Vec2 pressWorld;  // where the press began
};

class EventSystem {
 public:
  explicit EventSystem(Scene& scene) : scene_(scene) {}

  Vec2 screenSize{450.f, 800.f};  // pixels of the view
  float dragThreshold = 6.f;      // pixels before a press becomes a drag

  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  bool pointerHeld() const { return held_; }

  // Keys a behaviour may ask about; the backends report them as they go down.
  enum class Key : uint8_t {
    Back,  // Escape, or a device's back button
    Save,  // Ctrl+S
  };
  void KeyDown(Key key);
  bool GetKeyDown(Key key) const;  // went down during this frame
  void EndFrame();                 // forgets this frame's keys (after the frame ran)
  Vec2 pointerScreen() const { return pos_; }
  Vec2 pointerWorld() const;

  // Whether the pointer is over a raycast target of a screen canvas.
  bool IsPointerOverUI() const;
  bool IsPointerOverUI(Vec2 screen) const;
  // The topmost raycast target under a screen point (null if none). An
  // element scaled to nothing (a panel shrunk away) is not under any point.
  Graphic* HitTest(Vec2 screen) const;

  // The first active and enabled camera.
  Camera* mainCamera() const;
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  Vec2 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec2 world) const;

 private:
  PointerEvent MakeEvent(Vec2 screen) const;
  Component* Handler(GameObject* o) const;
  struct Hit {
    bool world;
    int order;
    Graphic* g;
  };
  Scene& scene_;
  mutable std::vector<Hit> hits_;  // scratch of HitTest, kept to avoid a list per query
  uint8_t keysDown_ = 0;  // one bit per Key that went down this frame
  bool held_ = false;
  bool dragging_ = false;
  Vec2 pos_, pressPos_;
  ObjectHandle target_;
};

}  // namespace df
