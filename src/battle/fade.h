// fade.h — the screen fades of the restart, the stage change and the map: a
// colour interpolation driven by a fraction that grows by rate × the frame's
// game-time step until it passes 1. The screen cover's fraction starts at one
// step's worth; the map's starts at 0, so its first frame shows `from`.
#pragma once

#include "engine/math.h"
#include "engine/scene/routine.h"

namespace df {

class Context;
class Image;

// Runs to its end as a nested routine: co_await FadeImages(ctx, a, b, from, to, rate).
// Either image may be null. The colour ends exactly on `to`.
enum class FadeStart { OneStep, Zero };
Routine FadeImages(Context& ctx, Image* first, Image* second, Color from, Color to, float rate,
                   FadeStart start = FadeStart::OneStep);

inline constexpr Color kClear{0.f, 0.f, 0.f, 0.f};
inline constexpr Color kBlack{0.f, 0.f, 0.f, 1.f};
inline constexpr Color kClearWhite{1.f, 1.f, 1.f, 0.f};
inline constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};

}  // namespace df
