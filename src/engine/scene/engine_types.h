// engine_types.h — how engine value types read and write as JSON, and the
// registration of the engine's own components for scene data and automation.
#pragma once

#include "engine/math.h"
#include "engine/scene/physics.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"

namespace df {

bool ParseHexColor(std::string_view s, Color& out);

#define DF_ENUM_TRAITS(T)                                          \
  template <>                                                      \
  struct ValueTraits<T> {                                          \
    static Json ToJson(const T& v);                                \
    static bool FromJson(const Json& j, T& v, std::string& err);   \
  };
DF_ENUM_TRAITS(Image::Type)
DF_ENUM_TRAITS(Image::FillMethod)
DF_ENUM_TRAITS(Text::Align)
DF_ENUM_TRAITS(Collider2D::Shape)
#undef DF_ENUM_TRAITS

// Registers Camera, SpriteRenderer, TextMesh, Canvas, RectTransform, Image,
// Text, Button, Slider, Animator, Collider2D, Rigidbody2D, AudioSource and Time.
void ExposeEngine(Registry& r);

}  // namespace df
