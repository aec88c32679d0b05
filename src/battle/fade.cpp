// fade.cpp — the shared colour fade.
#include "battle/fade.h"

#include "engine/context.h"
#include "engine/ui/ui.h"

namespace df {

Routine FadeImages(Context& ctx, Image* first, Image* second, Color from, Color to, float rate, FadeStart start) {
  float fraction = start == FadeStart::Zero ? 0.f : rate * ctx.time.deltaTime;
  while (fraction <= 1.f) {
    const Color c = Lerp(from, to, Clamp01(fraction));
    if (first) first->color = c;
    if (second) second->color = c;
    co_await NextFrame{};
    fraction += rate * ctx.time.deltaTime;
  }
  // The last step may stop just short of the end colour; a cover left at 99 % would show.
  if (first) first->color = to;
  if (second) second->color = to;
}

}  // namespace df
