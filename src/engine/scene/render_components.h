// render_components.h — what the renderer draws in the world: the camera,
// sprites (vector pictures by name) and world-space texts.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

// Orthographic camera; the first one in the scene is the main camera.
class Camera : public Component {
 public:
  float orthographicSize = 6.f;      // half the view height, world units
  Color backgroundColor{0.05f, 0.04f, 0.08f, 1.f};
  std::string_view TypeName() const override { return "Camera"; }

  // Screen: pixels of the letterboxed view, origin top-left, y down, size screenSize.
  Vec2 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
  Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
  float halfWidth(Vec2 screenSize) const { return orthographicSize * screenSize.x / screenSize.y; }
};

class SpriteRenderer : public Component {
 public:
  std::string sprite;     // picture name; empty draws nothing
  Color color;            // tint, multiplied with the picture
  int sortingOrder = 0;   // larger draws later (on top)
  bool flipX = false;
  std::string_view TypeName() const override { return "SpriteRenderer"; }
};

// Text drawn in the world (floating damage numbers, labels on the landscape).
class TextMesh : public Component {
 public:
  std::string text;
  float size = 0.4f;      // line height, world units
  Color color;
  int sortingOrder = 10;
  std::string_view TypeName() const override { return "TextMesh"; }
};

}  // namespace df
