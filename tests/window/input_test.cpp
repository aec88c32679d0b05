// input_test.cpp — the letterboxed view and how window input reaches the
// scene: pointer positions in view pixels, bars, touch, and window happenings.
#include "engine/ui/events.h"
#include "window_fixture.h"

#include <SDL.h>

namespace df {
namespace {

TEST(FitView, KeepsNineBySixteenCentred) {
  struct Case {
    int w, h;
    ViewBox expected;
  };
  const Case cases[] = {
      {450, 800, {0, 0, 450, 800}},
      {900, 800, {225, 0, 450, 800}},    // bars left and right
      {450, 1000, {0, 100, 450, 800}},   // bars above and below
      {901, 800, {225, 0, 450, 800}},    // odd spare pixel goes right
      {1080, 1920, {0, 0, 1080, 1920}},  // a high-DPI drawable
      {0, 0, {0, 0, 0, 0}},              // minimised
  };
  for (const Case& c : cases) {
    const ViewBox b = FitView(c.w, c.h);
    EXPECT_EQ((std::array{b.x, b.y, b.w, b.h}), (std::array{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.w << "x" << c.h;
  }
}

class InputTest : public testing::WindowTest {
 protected:
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    Push(e);
  }
  static void Finger(Uint32 type, float x, float y, SDL_FingerID id = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.fingerId = id;
    Push(e);
  }
  static void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  PlatformEvents PumpOnce() {
    PlatformEvents ev;
    running = platform->Pump(scene, ev);
    return ev;
  }
  // Lets a real display's own events for the new window (a pointer entering it) pass first.
  void Settle() {
    SDL_Delay(50);
    PumpOnce();
  }
  Vec2 pointer() { return scene.events().pointerScreen(); }
  bool held() { return scene.events().pointerHeld(); }
  bool running = true;
};

TEST_F(InputTest, MousePositionsAreViewPixelsOfAWideWindow) {
  ASSERT_TRUE(Open(900, 800));  // view x 225..675
  Settle();
  Mouse(SDL_MOUSEBUTTONDOWN, 325, 300);
  PumpOnce();
  EXPECT_TRUE(held());
  EXPECT_EQ(pointer(), (Vec2{100, 300}));
  EXPECT_EQ(scene.events().screenSize, (Vec2{450, 800}));

  Mouse(SDL_MOUSEMOTION, 890, 10);  // over the right bar: held at the view's edge
  PumpOnce();
  EXPECT_EQ(pointer(), (Vec2{449, 10}));
  Mouse(SDL_MOUSEBUTTONUP, 890, 10);
  PumpOnce();
  EXPECT_FALSE(held());

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 300);  // on the left bar: not a press
  PumpOnce();
  EXPECT_FALSE(held());
}

TEST_F(InputTest, OneFingerIsOnePointer) {
  ASSERT_TRUE(Open(900, 800));
  Settle();
  Finger(SDL_FINGERDOWN, 0.5f, 0.25f);
  Mouse(SDL_MOUSEBUTTONDOWN, 450, 200, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
  Finger(SDL_FINGERDOWN, 0.3f, 0.3f, 8);                    // a second finger is ignored
  PumpOnce();
  EXPECT_TRUE(held());
  EXPECT_EQ(pointer(), (Vec2{225, 200}));
  Finger(SDL_FINGERMOTION, 0.6f, 0.5f);
  PumpOnce();
  EXPECT_EQ(pointer(), (Vec2{315, 400}));
  Finger(SDL_FINGERUP, 0.6f, 0.5f, 8);
  PumpOnce();
  EXPECT_TRUE(held());
  Finger(SDL_FINGERUP, 0.6f, 0.5f);
  PumpOnce();
  EXPECT_FALSE(held());
}

TEST_F(InputTest, WindowHappeningsAreReportedOncePerChange) {
  ASSERT_TRUE(Open());
  Settle();
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  PlatformEvents ev = PumpOnce();
  EXPECT_TRUE(ev.background);
  EXPECT_FALSE(ev.foreground);
  ev = PumpOnce();
  EXPECT_FALSE(ev.background);  // reset every frame

  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  ev = PumpOnce();
  EXPECT_TRUE(ev.foreground);
  EXPECT_FALSE(ev.background);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  EXPECT_TRUE(PumpOnce().escape);
  // Behaviours see the key for the frame it went down in, and not after it.
  EXPECT_TRUE(scene.events().GetKeyDown(EventSystem::Key::Back));
  scene.events().EndFrame();
  EXPECT_FALSE(scene.events().GetKeyDown(EventSystem::Key::Back));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(PumpOnce().quit);
  EXPECT_FALSE(running);
}

TEST(NullPlatform, HasAFixedViewAndAFrameClock) {
  Context ctx;
  Scene scene(ctx);
  NullPlatform p;
  PlatformEvents ev;
  ev.quit = true;
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(p.Pump(scene, ev));
  EXPECT_FALSE(ev.quit);
  EXPECT_EQ(scene.events().screenSize, (Vec2{450, 800}));
  EXPECT_DOUBLE_EQ(p.NowSeconds(), 0.1);
  EXPECT_FALSE(scene.events().GetKeyDown(EventSystem::Key::Back));
  p.PressBackKey();
  EXPECT_TRUE(p.Pump(scene, ev));
  EXPECT_TRUE(ev.escape);
  EXPECT_TRUE(scene.events().GetKeyDown(EventSystem::Key::Back));
  EXPECT_FALSE(p.Screenshot(::testing::TempDir() + "null.png"));
}

TEST(SdlPlatform, NoDisplayIsAnErrorNotACrash) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Context ctx;
  std::string error;
  auto p = CreateSdlPlatform({}, ctx, error);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(p, nullptr);
  EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace df
