// sdl_platform.cpp — the SDL window: creation, input, the letterboxed view and
// screenshots.
//
// The scene is drawn into a texture the size of the view, which is then copied
// into the window between black bars. Screenshots read that texture, so they
// hold exactly the view whatever the window's size, and can be taken at any
// time after a frame (a window's back buffer is undefined after a present).
//
// Coordinates: SDL reports the mouse in window points and touches as fractions
// of the window; both are turned into drawable pixels (high-DPI screens have
// more of those than points) and then into view pixels.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/platform/clipboard.h"
#include "engine/platform/platform.h"
#include "engine/media/png_writer.h"
#include "engine/platform/sdl/sdl_scene_renderer.h"

namespace df {
namespace {

// The desktop's clipboard through SDL (needs the video subsystem, which the
// window holds open for as long as the game runs).
class SdlClipboard final : public Clipboard {
 public:
  bool SetText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
  std::optional<std::string> GetText() override {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* t = SDL_GetClipboardText();
    if (!t) return std::nullopt;
    std::string out = t;
    SDL_free(t);
    return out;
  }
};

class SdlPlatform final : public Platform {
 public:
  SdlPlatform(SDL_Window* w, SDL_Renderer* r, Context& ctx, const std::string& fontPath)
      : window_(w), renderer_(r), scene_(std::make_unique<SceneRenderer>(r, ctx, fontPath)),
        start_(SDL_GetPerformanceCounter()) {
    UpdateLayout();
  }
  ~SdlPlatform() override {
    scene_.reset();
    if (target_) SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool Pump(Scene& scene, PlatformEvents& out) override;
  void Render(Scene& scene) override;
  bool Screenshot(const std::string& pngPath) override;
  double NowSeconds() override {
    return static_cast<double>(SDL_GetPerformanceCounter() - start_) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  Vec2 viewSize() override { return {static_cast<float>(box_.w), static_cast<float>(box_.h)}; }
  std::uint64_t presentedFrames() const override { return presented_; }
  int RefreshRate() override {
    // SDL keeps the display modes it read at start: no round trip to the display server.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
  }
  std::optional<WindowPlacement> Placement() override {
    WindowPlacement p;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    p.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (p.maximized || (flags & SDL_WINDOW_MINIMIZED)) {
      // The restored size is the one worth keeping; SDL cannot tell it, so
      // keep the last one seen while the window was normal.
      if (!normal_) return std::nullopt;
      WindowPlacement n = *normal_;
      n.maximized = p.maximized;
      return n;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    p.x = x;
    p.y = y;
    return p;
  }

 private:
  void UpdateLayout();
  Vec2 ToView(Vec2 drawable) const { return {drawable.x - static_cast<float>(box_.x), drawable.y - static_cast<float>(box_.y)}; }
  Vec2 Clamped(Vec2 v) const {
    return {std::clamp(v.x, 0.f, static_cast<float>(box_.w) - 1.f), std::clamp(v.y, 0.f, static_cast<float>(box_.h) - 1.f)};
  }
  Vec2 FromWindowPoints(int x, int y) const {
    return {static_cast<float>(x) * static_cast<float>(drawW_) / static_cast<float>(std::max(winW_, 1)),
            static_cast<float>(y) * static_cast<float>(drawH_) / static_cast<float>(std::max(winH_, 1))};
  }
  void SetBackground(bool on, PlatformEvents& out);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  SDL_Texture* target_ = nullptr;
  ViewBox box_;
  std::optional<WindowPlacement> normal_;  // the last place seen while neither maximised nor minimised
  int drawW_ = 0, drawH_ = 0;  // drawable pixels
  int winW_ = 0, winH_ = 0;    // window points
  Uint64 start_;
  bool background_ = false;
  bool rendered_ = false;  // the target holds the scene's picture
  bool exposed_ = true;    // the window needs the picture presented again
  std::uint64_t presented_ = 0;
  bool mouseHeld_ = false;
  bool fingerHeld_ = false;
  SDL_FingerID finger_ = 0;
};

void SdlPlatform::UpdateLayout() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  if (SDL_GetRendererOutputSize(renderer_, &drawW_, &drawH_) != 0) {
    drawW_ = winW_;
    drawH_ = winH_;
  }
  const ViewBox b = FitView(drawW_, drawH_);
  if (b.w <= 0 || b.h <= 0) return;  // minimised: keep the last view
  if (!target_ || b.w != box_.w || b.h != box_.h) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, b.w, b.h);
    rendered_ = false;
  }
  box_ = b;
}

void SdlPlatform::SetBackground(bool on, PlatformEvents& out) {
  if (on == background_) return;
  background_ = on;
  (on ? out.background : out.foreground) = true;
}

bool SdlPlatform::Pump(Scene& scene, PlatformEvents& out) {
  out = {};
  UpdateLayout();
  EventSystem& events = scene.events();
  events.screenSize = viewSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetBackground(true, out);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetBackground(false, out);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            out.quit = true;
            break;
          // Only a window the player cannot see is in the background. An idle
          // game left in a corner of the desktop while another window has the
          // focus keeps playing.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            SetBackground(true, out);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            exposed_ = true;
            SetBackground(false, out);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            exposed_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Some window managers restore a window by focusing it without a
            // restore event; a focused window is on screen.
            if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) SetBackground(false, out);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MOVED:
            exposed_ = true;
            if (!(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) normal_ = Placement();
            UpdateLayout();
            events.screenSize = viewSize();
            break;
          default:
            break;
        }
        break;
      // The renderer lost its textures' pixels, the scene's picture with them.
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        rendered_ = false;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
          out.escape = true;
          events.KeyDown(EventSystem::Key::Back);
        }
        if (!e.key.repeat && e.key.keysym.sym == SDLK_s && (e.key.keysym.mod & KMOD_CTRL))
          events.KeyDown(EventSystem::Key::Save);
        break;
      // Touches also arrive as mouse events from SDL_TOUCH_MOUSEID; those are
      // skipped so that one finger is one pointer.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerHeld_) {
          const Vec2 v = ToView(FromWindowPoints(e.button.x, e.button.y));
          if (ViewBox{0, 0, box_.w, box_.h}.Contains(v)) {  // a press on the bars is no press
            mouseHeld_ = true;
            events.PointerDown(v);
          }
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerHeld_)
          events.PointerMove(Clamped(ToView(FromWindowPoints(e.motion.x, e.motion.y))));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
          mouseHeld_ = false;
          events.PointerUp(Clamped(ToView(FromWindowPoints(e.button.x, e.button.y))));
        }
        break;
      case SDL_FINGERDOWN:
        if (!fingerHeld_ && !mouseHeld_) {
          const Vec2 v = ToView({e.tfinger.x * static_cast<float>(drawW_), e.tfinger.y * static_cast<float>(drawH_)});
          if (ViewBox{0, 0, box_.w, box_.h}.Contains(v)) {
            fingerHeld_ = true;
            finger_ = e.tfinger.fingerId;
            events.PointerDown(v);
          }
        }
        break;
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        if (fingerHeld_ && e.tfinger.fingerId == finger_) {
          const Vec2 v = Clamped(ToView({e.tfinger.x * static_cast<float>(drawW_), e.tfinger.y * static_cast<float>(drawH_)}));
          if (e.type == SDL_FINGERUP) {
            fingerHeld_ = false;
            events.PointerUp(v);
          } else {
            events.PointerMove(v);
          }
        }
        break;
      default:
        break;
    }
  }
  return !out.quit;
}

void SdlPlatform::Render(Scene& scene) {
  UpdateLayout();
  scene.events().screenSize = viewSize();
  // An unchanged picture on an undisturbed window is neither drawn nor
  // presented again: an idle panel costs next to nothing.
  bool present = exposed_ || !rendered_;
  if (target_ && SDL_SetRenderTarget(renderer_, target_) == 0) {
    present |= scene_->Draw(scene, viewSize(), !rendered_);
    SDL_SetRenderTarget(renderer_, nullptr);
    rendered_ = true;
  }
  exposed_ = false;
  if (!present) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (rendered_) {
    const SDL_Rect dst{box_.x, box_.y, box_.w, box_.h};
    SDL_RenderCopy(renderer_, target_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
  ++presented_;
}

bool SdlPlatform::Screenshot(const std::string& pngPath) {
  if (!rendered_ || !target_) return false;
  RasterImage img;
  img.w = box_.w;
  img.h = box_.h;
  img.rgba.resize(static_cast<size_t>(img.w) * static_cast<size_t>(img.h));
  if (SDL_SetRenderTarget(renderer_, target_) != 0) return false;
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.w * 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) return false;
  for (uint32_t& px : img.rgba) px |= SDL_SwapLE32(0xFF000000u);  // the view is opaque
  return WritePng(img, pngPath);
}

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const WindowOptions& o, Context& ctx, std::string& error) {
  if (o.softwareRenderer) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  auto fail = [&](const char* what, SDL_Window* w) -> std::unique_ptr<Platform> {
    error = std::string(what) + SDL_GetError();
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  };
  const int width = std::clamp(o.width, 90, 8192), height = std::clamp(o.height, 160, 8192);
  // A remembered place counts only while some display still shows a good part
  // of the window (monitors come and go between runs).
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (o.x && o.y) {
    const SDL_Rect want{*o.x, *o.y, width, height};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect bounds, seen;
      if (SDL_GetDisplayUsableBounds(d, &bounds) == 0 && SDL_IntersectRect(&want, &bounds, &seen) &&
          seen.w >= std::min(width, 100) && seen.h >= std::min(height, 100)) {
        x = *o.x;
        y = *o.y;
        break;
      }
    }
  }
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), x, y, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                       (o.maximized ? Uint32(SDL_WINDOW_MAXIMIZED) : 0u));
  if (!w) return fail("cannot open a window: ", nullptr);
  SDL_SetWindowMinimumSize(w, 90, 160);
  const Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = nullptr;
  if (!o.softwareRenderer) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) return fail("cannot draw in the window: ", w);
  ctx.SetClipboard(std::make_unique<SdlClipboard>());
  return std::make_unique<SdlPlatform>(w, r, ctx, o.fontPath);
}

}  // namespace df
