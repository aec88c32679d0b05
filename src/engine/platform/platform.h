// platform.h — what the frame loop asks of the machine it runs on: input,
// drawing, screenshots and a clock. Two backends: a real SDL window and a null
// one for headless runs.
//
// Layout:
//   WindowOptions / PlatformEvents   what the app asks for, what happened this frame
//   ViewBox / FitView()              the letterboxed 9:16 view inside a window
//   Platform                         the interface the app drives once per frame
//   NullPlatform                     headless: no window, a fixed 450×800 view
//   CreateSdlPlatform()              the window backend (null when there is no display)
//
// View pixels: the letterboxed view's own pixels, origin top-left, y down. The
// scene's event system sees nothing else: pointer positions, screenSize and
// screenshots are all in view pixels, whatever the window's size or DPI.
#pragma once

#include <memory>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

// Where the window stood and how large it was, in window points.
struct WindowPlacement {
  std::optional<int> x, y;  // nothing: centred
  int width = 450;
  int height = 800;
  bool maximized = false;
};

struct WindowOptions {
  std::string title = "Demon Forge";
  int width = 450;   // window points
  int height = 800;  // window points
  std::optional<int> x, y;  // window points on the desktop; nothing: centred
  bool maximized = false;
  bool vsync = true;
  // Software rendering without GL: identical pixels every run and a cheaper
  // first frame under Xvfb; what the window tests use.
  bool softwareRenderer = false;
  std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

// What happened since the previous Pump(). Both background and foreground set
// means the window went away and came back within one frame: handle them in
// that order.
struct PlatformEvents {
  bool quit = false;        // the window was closed
  bool background = false;  // minimised or hidden (an unfocused window plays on)
  bool foreground = false;  // restored after a background
  bool escape = false;      // Escape (or a device's back key) went down
};

// The largest 9:16 rectangle centred in a drawable of w × h pixels.
struct ViewBox {
  int x = 0, y = 0, w = 0, h = 0;  // drawable pixels
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};
ViewBox FitView(int drawableW, int drawableH);

class Platform {
 public:
  virtual ~Platform() = default;
  // Reads pending input: pointer presses, moves and releases go to
  // scene.events() in view pixels (mouse and touch alike), and `out` is reset
  // and filled with this frame's window happenings. Also sets
  // scene.events().screenSize to the view size. False once the window was closed.
  virtual bool Pump(Scene& scene, PlatformEvents& out) = 0;
  // Draws the scene and shows the frame.
  virtual void Render(Scene& scene) = 0;
  // Writes the last rendered frame (the view only, no bars) as PNG. False when
  // nothing was rendered yet or the file cannot be written.
  virtual bool Screenshot(const std::string& pngPath) = 0;
  // Seconds since the platform was made, on a steady clock.
  virtual double NowSeconds() = 0;
  virtual Vec2 viewSize() = 0;  // view pixels
  // The window's place on the desktop, for the next start; nothing without a window.
  virtual std::optional<WindowPlacement> Placement() { return std::nullopt; }
  // Refresh rate of the display showing the window, frames a second; 0 when unknown.
  virtual int RefreshRate() { return 0; }
  // Frames sent to the screen so far: a window skips a frame whose picture
  // did not change.
  virtual std::uint64_t presentedFrames() const { return 0; }
};

// Headless: nothing is drawn and no input arrives. The app steps its own
// virtual clock by 1/60 s a frame; NowSeconds() follows the same rule (one
// Pump() is one frame) so that both agree.
class NullPlatform : public Platform {
 public:
  bool Pump(Scene& scene, PlatformEvents& out) override;
  void Render(Scene&) override {}
  bool Screenshot(const std::string&) override { return false; }
  double NowSeconds() override { return static_cast<double>(frames_) / 60.0; }
  Vec2 viewSize() override { return {450.f, 800.f}; }
  // A key press the next Pump() reports, as a window's keyboard would.
  void PressBackKey() { backPending_ = true; }

 private:
  long long frames_ = 0;
  bool backPending_ = false;
};

// The SDL window. Returns null and a one-line `error` when no window can be
// opened (no display, no video driver). `ctx` supplies the PictureLibrary the
// sprites and images are looked up in, and the log. One at a time per process.
std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& options, Context& ctx, std::string& error);

}  // namespace df
