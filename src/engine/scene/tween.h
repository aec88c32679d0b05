// tween.h — value animations.
//
// A tween moves one value from where it is when the tween begins (after its
// delay) to an end value over a duration, with an easing curve, in game time
// unless told to use real time. It is tied to a scene object: when the object
// is gone the tween dies quietly. Tweens are stepped once a frame after the
// routines; one made during that step (by a completion) starts next frame.
// Loops carry the rest of a frame step over; a yoyo loop ends on its end
// value before it turns. Kill() is safe from anywhere, including the tween's
// own callback.
//
// Why our own: the C++ tween libraries (tweeny, CppTweener) animate plain
// values and know nothing of scene objects that die, game time that stops at
// a zero time scale, or killing from a callback; the easing curves are a
// page, and the rest is that scene glue.
//
//   auto t = tweens.Move(obj, {1, 2}, 0.5f).SetEase(Ease::QuadIn).OnComplete([]{...});
//   t.Kill();
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

class Image;
class Text;
class SpriteRenderer;
class RectTransform;

enum class Ease : uint8_t {
  Linear, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut,
  QuintIn, QuintOut, QuintInOut, SineIn, SineOut, SineInOut, OutBack, OutBounce
};
float Evaluate(Ease ease, float t);

class Tweens;

// A handle to a tween; stays valid (and harmless) after the tween ended.
class Tween {
 public:
  Tween() = default;
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetRelative(bool relative = true);
  Tween& SetRealTime(bool real = true);
  // loops: how many times to play in all (-1 = forever); yoyo plays every other loop backwards.
  Tween& SetLoops(int loops, bool yoyo = false);
  Tween& OnComplete(std::function<void()> fn);
  void Kill(bool complete = false);
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

 private:
  friend class Tweens;
  Tweens* owner_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

class Tweens {
 public:
  explicit Tweens(Scene& scene) : scene_(scene) {}

  // Generic: begin() captures start values when the delay is over; apply(p)
  // sets the value for eased progress p (0..1, may overshoot for OutBack).
  Tween Custom(GameObject* target, float duration, std::function<void(bool relative)> begin,
               std::function<void(float p)> apply);

  Tween Move(GameObject* obj, Vec2 endWorld, float duration);
  Tween MoveX(GameObject* obj, float endWorldX, float duration);
  Tween LocalMove(GameObject* obj, Vec2 endLocal, float duration);
  // Moves to endWorld while hopping numJumps times to jumpPower above the straight line.
  Tween Jump(GameObject* obj, Vec2 endWorld, float jumpPower, int numJumps, float duration);
  Tween Scale(GameObject* obj, Vec2 endScale, float duration);
  Tween Rotate(GameObject* obj, float endDegrees, float duration);
  // Shakes the local rotation around its start value and returns to it.
  Tween ShakeRotation(GameObject* obj, float duration, float strength, int vibrato = 10);
  Tween Color(SpriteRenderer* sr, df::Color end, float duration);
  Tween Color(Image* img, df::Color end, float duration);
  Tween Color(Text* txt, df::Color end, float duration);
  Tween Fade(SpriteRenderer* sr, float endAlpha, float duration);
  Tween Fade(Image* img, float endAlpha, float duration);
  Tween AnchorPos(RectTransform* rt, Vec2 end, float duration);
  // Types `text` into the Text over the duration, one character (code point) at a time.
  Tween TypeText(Text* txt, std::string text, float duration);
  Tween Float(GameObject* target, float from, float to, float duration, std::function<void(float)> set);

  // Kills every tween whose target is this object.
  void KillAll(GameObject* obj, bool complete = false);
  size_t activeCount() const;
  void Step();

 private:
  friend class Tween;
  // What a tween animates. The common kinds keep their values in the item
  // and are stepped by a switch; Custom calls its own functions.
  enum class Kind : uint8_t { Custom, Move, MoveX, Field, Rotate, Jump, Shake, Tint };
  struct Item {
    uint32_t generation = 1;
    Kind kind = Kind::Custom;
    bool live = false;
    bool begun = false;
    bool killed = false;
    bool relative = false;
    bool realTime = false;
    bool yoyo = false;
    Ease ease = Ease::QuadOut;  // the animation library's usual default
    int loops = 1;
    int loopDone = 0;
    float duration = 0, delay = 0;  // seconds
    double elapsed = 0;              // seconds into the current loop
    uint64_t born = 0;               // Step serial it was made in (0: outside a Step)
    ObjectHandle target;
    const GameObject* key = nullptr;  // the target when made: its entry in byTarget_
    // The typed kinds' values: start and end, where the end came from, and
    // the field animated (it lives as long as the target, which is checked).
    Vec2 from, to, end;
    Vec2* field = nullptr;     // Field: a Vec2 of the target or of one of its components
    df::Color* tint = nullptr;  // Tint: a colour of one of the target's components
    df::Color tintFrom, tintTo, tintEnd;
    bool tintHasEnd = false, tintHasAlpha = false;
    float tintAlpha = 0.f;
    float power = 0.f;  // Jump: height of a hop; Shake: strength (degrees)
    int count = 0;      // Jump: hops; Shake: vibrato
    std::function<void(bool)> begin;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
  };
  // Captures the start values when the delay is over, and sets the value for eased progress p.
  static void Begin(Item& it);
  static void Apply(Item& it, float p);
  // Apply for the typed kinds, with the target already looked up (null when gone).
  static void ApplyTyped(Item& it, GameObject* o, float p);
  static bool HasApply(const Item& it) { return it.kind != Kind::Custom || it.apply != nullptr; }
  Tween MakeTyped(GameObject* target, float duration, Kind kind, Vec2 end);
  // A Tint of `tint` to `end`, or to the same colour with alpha `alpha` (either may be null).
  Tween MakeTint(GameObject* target, float duration, df::Color* tint, const df::Color* end, const float* alpha);
  Item* Resolve(const Tween& t);
  Tween Make(GameObject* target, float duration, std::function<void(bool)> begin,
             std::function<void(float)> apply);

  void Unindex(uint32_t idx);
  // The first live slot at or after `from`, or items_.size().
  size_t NextLive(size_t from) const;
  void MarkLive(uint32_t idx, bool on);

  Scene& scene_;
  std::vector<Item> items_;
  std::vector<uint32_t> free_;
  // One bit a slot, set while it is live: a frame visits the few running
  // tweens, not every slot a busy moment once needed.
  std::vector<uint64_t> liveBits_;
  // Slots of the tweens made on each object, so that a hit's KillAll looks at
  // its own few instead of every running tween. An entry may outlive its
  // object (the handle check settles it) until Step frees its tweens, and an
  // emptied one stays while at most kKeptTargets objects have one.
  std::unordered_map<const GameObject*, std::vector<uint32_t>> byTarget_;
  static constexpr size_t kKeptTargets = 256;
  uint64_t stepSerial_ = 0;  // counts Steps; a tween made during one waits for the next
  bool stepping_ = false;
};

}  // namespace df
