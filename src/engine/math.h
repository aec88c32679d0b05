// math.h — small value types shared by the whole engine: vectors, colours, rectangles.
#pragma once

#include <cmath>
#include <cstdint>

namespace df {

// Does the engine's float arithmetic on points, colours and rectangles. The colour Lerp runs the
// scalar one on each channel, while the Vec2 one goes through the vector operators. No Lerp limits
// t, so values outside 0..1 extrapolate unless the caller applies Clamp01 first.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact, with no tolerance: results reached by different arithmetic can compare unequal.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Needs lo <= hi; a NaN fails both tests and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static Color FromHex(uint32_t rgba) {
    // Red is the top byte and alpha the lowest: 0xFF800040 gives r 1, g 0.502, b 0, a 0.251.
    return {((rgba >> 24) & 255) / 255.f, ((rgba >> 16) & 255) / 255.f, ((rgba >> 8) & 255) / 255.f,
            (rgba & 255) / 255.f};
  }
};
inline Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Axis-aligned rectangle; y grows upwards (canvas and world alike).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: bottom-left corner
  // All four edges count as inside, so a point on the border between two touching rectangles is in
  // both.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

}  // namespace df
