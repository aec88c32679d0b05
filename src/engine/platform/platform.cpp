// platform.cpp — the letterbox arithmetic and the headless platform.
#include "engine/platform/platform.h"

#include "engine/ui/events.h"

namespace df {

ViewBox FitView(int drawableW, int drawableH) {
  ViewBox b;
  if (drawableW <= 0 || drawableH <= 0) return b;
  // Integer maths so that the bars never shift by a pixel from frame to frame.
  if (static_cast<long long>(drawableW) * 16 > static_cast<long long>(drawableH) * 9) {
    b.h = drawableH;
    b.w = static_cast<int>((static_cast<long long>(drawableH) * 9 + 8) / 16);
  } else {
    b.w = drawableW;
    b.h = static_cast<int>((static_cast<long long>(drawableW) * 16 + 4) / 9);
    if (b.h > drawableH) b.h = drawableH;
  }
  if (b.w < 1) b.w = 1;
  if (b.h < 1) b.h = 1;
  b.x = (drawableW - b.w) / 2;
  b.y = (drawableH - b.h) / 2;
  return b;
}

bool NullPlatform::Pump(Scene& scene, PlatformEvents& out) {
  out = {};
  ++frames_;
  scene.events().screenSize = viewSize();
  if (backPending_) {
    backPending_ = false;
    out.escape = true;
    scene.events().KeyDown(EventSystem::Key::Back);
  }
  return true;
}

}  // namespace df
