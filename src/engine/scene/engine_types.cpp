// engine_types.cpp — JSON forms of engine values and the engine's registrations.
#include "engine/scene/engine_types.h"

#include <array>
#include <cstdio>

#include "engine/media/audio.h"
#include "engine/context.h"
#include "engine/scene/render_components.h"
#include "engine/media/picture.h"

namespace df {

// Writes the same two-element array that FromJson below insists on, so the two must change
// together.
Json ValueTraits<Vec2>::ToJson(const Vec2& v) {
  return Json::array({detail::FloatForJson(v.x), detail::FloatForJson(v.y)});
}

// Alpha is written even when it is 1, giving four numbers each time. The hex form is accepted on
// input only and never produced here.
Json ValueTraits<Color>::ToJson(const Color& c) {
  using detail::FloatForJson;
  return Json::array({FloatForJson(c.r), FloatForJson(c.g), FloatForJson(c.b), FloatForJson(c.a)});
}

bool ValueTraits<Vec2>::FromJson(const Json& j, Vec2& v, std::string& err) {
  // The size test comes before the indexing, because reading a missing element of a const array is
  // undefined. An array of three numbers is refused too, and v keeps its old value on failure.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    return err = "expected [x, y]", false;
  v = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

// Accepts exactly "#rrggbb" or "#rrggbbaa", in either letter case. `out` is written only after
// every digit has been read, so a failed parse leaves the caller's colour alone.
bool ParseHexColor(std::string_view s, Color& out) {
  if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
  uint32_t v = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
    else return false;
    // Each digit shifts the earlier ones up by four bits: "1a" gives 1, then 1 * 16 + 10 = 26. The
    // length test allows at most eight digits, which just fill the 32 bits.
    v = v * 16 + d;
  }
  // Six digits carry no alpha, so the value moves up a byte and gets a full one: "#ff8000" becomes
  // 0xff8000ff, the same as "#ff8000ff".
  if (s.size() == 7) v = (v << 8) | 0xFF;
  out = Color::FromHex(v);
  return true;
}

bool ValueTraits<Color>::FromJson(const Json& j, Color& c, std::string& err) {
  // A string that does not parse falls through: it is no array either, so it ends at the general
  // error at the bottom.
  if (j.is_string() && ParseHexColor(j.get<std::string>(), c)) return true;
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1 so that three numbers mean an opaque colour: [0.5, 0, 0] gives (0.5, 0, 0,
    // 1). The values gather here first, so a bad element leaves c untouched.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return err = "expected numbers in the colour", false;
      v[i] = j[i].get<float>();
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
  }
  err = "expected a colour \"#rrggbb[aa]\" or [r, g, b, a]";
  return false;
}

namespace {
template <class T, size_t N>
Json EnumTo(const T& v, const std::array<const char*, N>& names) {
  // The enumerator's number is the index into the names, so each table must keep the order of its
  // enum. A value past the table is written as a plain number.
  const size_t i = static_cast<size_t>(v);
  return i < N ? Json(names[i]) : Json(static_cast<int>(i));
}
// Reads a name, matched exactly with its case, or the enumerator's index. v changes only on
// success.
template <class T, size_t N>
bool EnumFrom(const Json& j, T& v, const std::array<const char*, N>& names, std::string& err) {
  if (j.is_string())
    for (size_t i = 0; i < N; ++i)
      if (j.get<std::string>() == names[i]) return v = static_cast<T>(i), true;
  // The sign is tested before the conversion to size_t, where a negative number would turn into a
  // huge one. With three names, 2 is taken and 3 refused; 1.0 is refused as well, being no
  // integer.
  if (j.is_number_integer() && j.get<int>() >= 0 && j.get<size_t>() < N) return v = static_cast<T>(j.get<int>()), true;
  // Reached by unknown names, indices out of range and other JSON types alike. For kShape the
  // message reads "expected one of Circle Box".
  err = "expected one of";
  for (auto* n : names) err += std::string(" ") + n;
  return false;
}
// These tables are indexed by enumerator value. The size is spelled out, so a table with too few
// names would still compile and hold null pointers, which the loops above would read as strings.
constexpr std::array<const char*, 2> kImageType{"Simple", "Filled"};
constexpr std::array<const char*, 3> kFill{"Horizontal", "Vertical", "Radial360"};
constexpr std::array<const char*, 9> kAlign{"TopLeft", "Top", "TopRight", "Left", "Center",
                                            "Right", "BottomLeft", "Bottom", "BottomRight"};
constexpr std::array<const char*, 2> kShape{"Circle", "Box"};

// A picture name in scene data must name a loaded picture, or it would draw
// nothing without a word. Scenes built before any picture is loaded (tools,
// engine tests) have nothing to check against.
bool KnownPicture(const Component& c, const std::string& sprite, std::string& err) {
  const PictureLibrary& pictures = c.ctx().Get<PictureLibrary>();
  // An empty name passes because it asks for no picture.
  if (sprite.empty() || pictures.size() == 0 || pictures.Find(sprite)) return true;
  err = "sprite: no picture named \"" + sprite + "\"";
  return false;
}
}  // namespace

// Defines both conversions of one enum from one table, so writing and reading cannot disagree on
// the names.
#define DF_ENUM_IMPL(T, NAMES)                                                                               \
  Json ValueTraits<T>::ToJson(const T& v) { return EnumTo(v, NAMES); }                                    \
  bool ValueTraits<T>::FromJson(const Json& j, T& v, std::string& err) { return EnumFrom(j, v, NAMES, err); }
// The compiler does not check that a table belongs to its enum; a wrong pairing would build and
// silently swap names.
DF_ENUM_IMPL(Image::Type, kImageType)
DF_ENUM_IMPL(Image::FillMethod, kFill)
DF_ENUM_IMPL(Text::Align, kAlign)
DF_ENUM_IMPL(Collider2D::Shape, kShape)
#undef DF_ENUM_IMPL

void ExposeEngine(Registry& r) {
  // The lambda finds the clock through the scene it is given, so the fields act on that scene's
  // own context and not on a shared object.
  r.Global<Time>("Time", [](Scene& s) { return &s.ctx().time; })
      .Field("timeScale", &Time::timeScale)
      .Field("deltaTime", &Time::deltaTime)
      .Field("unscaledDeltaTime", &Time::unscaledDeltaTime)
      .Field("time", &Time::time)
      .Field("realtimeSinceStartup", &Time::realtimeSinceStartup)
      .Field("frameCount", &Time::frameCount)
      .Field("targetFrameRate", &Time::targetFrameRate);
  r.Component<Camera>("Camera").Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
  r.Component<SpriteRenderer>("SpriteRenderer")
      .Check([](SpriteRenderer& c, std::string& err) { return KnownPicture(c, c.sprite, err); })
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("flipX", &SpriteRenderer::flipX);
  r.Component<TextMesh>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("size", &TextMesh::size)
      .Field("color", &TextMesh::color)
      .Field("sortingOrder", &TextMesh::sortingOrder);
  r.Component<Canvas>("Canvas")
      .Field("worldSpace", &Canvas::worldSpace)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortingOrder", &Canvas::sortingOrder);
  r.Component<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  // "type" and "imageType" both lead to the same member, so setting either one changes what the
  // other reads.
  r.Component<Image>("Image")
      .Check([](Image& c, std::string& err) { return KnownPicture(c, c.sprite, err); })
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("type", &Image::type)
      // Scene data names the component with "type"; the fill type goes by this name there.
      .Field("imageType", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("preserveAspect", &Image::preserveAspect)
      .Op("SetNativeSize", &Image::SetNativeSize);
  r.Component<Text>("Text")
      .Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("outline", &Text::outline)
      .Field("outlineScale", &Text::outlineScale);
  // Op registers a method to be called, where Field registers a value.
  r.Component<Button>("Button").Field("interactable", &Button::interactable).Op("Click", &Button::Click);
  r.Component<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("interactable", &Slider::interactable);
  // Only operations are exposed here, so a bool is read through GetBool and not as a field.
  r.Component<Animator>("Animator")
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("SetBool", &Animator::SetBool)
      .Op("GetBool", &Animator::GetBool);
  // The shape goes through kShape, so data may give "Box" or 1; size and offset take the [x, y]
  // form.
  r.Component<Collider2D>("Collider2D")
      .Field("shape", &Collider2D::shape)
      .Field("radius", &Collider2D::radius)
      .Field("size", &Collider2D::size)
      .Field("offset", &Collider2D::offset)
      .Field("isTrigger", &Collider2D::isTrigger);
  r.Component<Rigidbody2D>("Rigidbody2D")
      .Field("velocity", &Rigidbody2D::velocity)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("mass", &Rigidbody2D::mass)
      .Field("kinematic", &Rigidbody2D::kinematic);
  r.Component<AudioSource>("AudioSource")
      .Field("music", &AudioSource::music)
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop);
}

}  // namespace df
