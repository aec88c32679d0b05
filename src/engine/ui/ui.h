// ui.h — interface elements on a canvas with a 720×1280 reference resolution.
//
// Sections: Canvas, RectTransform, Graphic (Image, Text), Button, Slider,
// Animator (the stand-in for animation controllers).
//
// Canvas coordinates: reference pixels, origin bottom-left, y up. A screen
// canvas covers the letterboxed view exactly (9:16). A world canvas puts its
// elements in the world: their RectTransform size is in reference pixels and
// the object's lossy scale (the canvas usually carries 0.01) turns it into
// world units, centred on the object's world position and its pivot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

class Canvas : public Component {
 public:
  bool worldSpace = false;
  Vec2 referenceResolution{720.f, 1280.f};
  int sortingOrder = 0;  // world canvases draw among sprites by this order
  std::string_view TypeName() const override { return "Canvas"; }
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;   // reference pixels from the anchors to the pivot
  Vec2 sizeDelta{100.f, 100.f};  // reference pixels added to the anchors' span
  std::string_view TypeName() const override { return "RectTransform"; }

  Canvas* canvas() const;  // nearest canvas above (or on) this object
  bool inWorld() const;
  // Rectangle in canvas pixels (screen canvases), before this object's scale.
  Rect CanvasRect() const;
  // CanvasRect as drawn: with the scales of the objects between it and its canvas.
  Rect DrawnCanvasRect() const;
  // Rectangle in world units (world canvases only).
  Rect WorldRect() const;
  // Centre in screen pixels of a view of the given size, for either kind, as drawn.
  Vec2 ScreenCenter(Vec2 screenSize) const;
  Vec2 size() const;  // the rectangle's width and height in reference pixels
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  RectTransform* rect() const { return gameObject().GetComponent<RectTransform>(); }
};

class Image : public Graphic {
 public:
  enum class Type : uint8_t { Simple, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
  std::string sprite;     // picture name; empty draws a plain rectangle of `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.f;
  bool fillClockwise = true;
  int fillOrigin = 2;     // radial: 0 bottom, 1 right, 2 top, 3 left; linear: 0 left/bottom
  bool preserveAspect = true;
  std::string_view TypeName() const override { return "Image"; }
  // Sizes the rectangle to the picture's design size.
  void SetNativeSize();
};

class Text : public Graphic {
 public:
  enum class Align : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
  std::string text;       // UTF-8, may hold <color=#rrggbb[aa]>…</color> runs
  float fontSize = 32.f;  // reference pixels
  Align alignment = Align::Center;
  bool richText = true;
  bool outline = true;    // dark outline for contrast over art
  float outlineScale = 1.f;  // its width against the usual (a twentieth of the size); numbers over busy art want more
  Text() { raycastTarget = false; }
  std::string_view TypeName() const override { return "Text"; }
};

class Button : public Component {
 public:
  // While held, a button and all it holds draw at this colour factor and scale.
  static constexpr float kPressedShade = 0.78f;
  static constexpr float kPressedScale = 0.94f;

  bool interactable = true;
  std::vector<std::function<void()>> onClick;
  std::string_view TypeName() const override { return "Button"; }
  bool wantsPointer() const override { return true; }
  // Held under the pointer (since its press, until the release or a drag), and interactable.
  bool pressed() const { return held_ && interactable && isActiveAndEnabled(); }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnBeginDrag(const PointerEvent&) override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent&) override;
  // Runs the click handlers as a pointer release would (used by automation too).
  bool Click();

 private:
  bool held_ = false;
};

class Slider : public Component {
 public:
  float minValue = 0.f, maxValue = 1.f;
  float value = 1.f;
  bool interactable = true;
  std::vector<std::function<void(float)>> onValueChanged;
  std::string_view TypeName() const override { return "Slider"; }
  bool wantsPointer() const override { return true; }
  void SetValue(float v, bool notify = true);
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
};

// Stand-in for an animation controller: records triggers and booleans and
// runs whatever small procedural animation a behaviour hooks onto a trigger.
class Animator : public Component {
 public:
  std::string_view TypeName() const override { return "Animator"; }
  void SetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Wakes `c` (WakeUpdates) whenever a bool is set: a component that follows a
  // bool sleeps while nothing changes. `c` must live on this object.
  void WakeOnBoolSet(Component* c);
  // Calls `fn` every time the trigger fires (after it is recorded).
  void OnTrigger(const std::string& name, std::function<void()> fn);
  // What was fired since the last TakeFired(), oldest first (kept to 64 entries).
  std::vector<std::string> TakeFired();
  std::vector<std::string> fired() const;
  const std::string& lastTrigger() const { return last_; }

 private:
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<Component*> boolWatchers_;
  std::vector<std::pair<std::string, std::function<void()>>> hooks_;
  // The last kFiredKept triggers; once full, a ring whose oldest entry is at
  // firedHead_, so that a busy battle's triggers overwrite one string each
  // instead of shifting the whole record along.
  static constexpr size_t kFiredKept = 64;
  std::vector<std::string> fired_;
  size_t firedHead_ = 0;
  std::string last_;
};

}  // namespace df
