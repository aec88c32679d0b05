// redraw_test.cpp — a frame whose drawing is the same as the last one's is
// neither rasterised nor presented again, and every kind of change still is.
#include <functional>

#include "engine/platform/sdl/sdl_draw.h"
#include "engine/platform/sdl/sdl_scene_renderer.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "window_fixture.h"

namespace df {
namespace {

using testing::InlinePicture;

class RedrawTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ctx.Get<PictureLibrary>().Add(InlinePicture("square", R"({"w":100,"h":100,"shapes":[
      {"kind":"rect","x":0,"y":0,"w":100,"h":100,"fill":"#20c040"}]})"));
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->AddComponent<Camera>()->orthographicSize = 4.f;
    sprite = scene.CreateObject("square");
    sprite->AddComponent<SpriteRenderer>()->sprite = "square";
    GameObject* c = scene.CreateObject("Canvas");
    c->AddComponent<Canvas>();
    auto* crt = c->AddComponent<RectTransform>();
    crt->anchorMin = {0, 0};
    crt->anchorMax = {1, 1};
    GameObject* t = scene.CreateObject("label", c);
    auto* rt = t->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.2f};
    rt->sizeDelta = {300, 60};
    label = t->AddComponent<Text>();
    label->text = "12.3 A";
    label->fontSize = 30;
  }

  GameObject* sprite = nullptr;
  Text* label = nullptr;
};

// The scene renderer on a surface: which frames it rasterised, and that the
// target still shows the picture when it skipped one.
TEST_F(RedrawTest, OnlyAChangedFrameIsRasterised) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  {
    SceneRenderer renderer(r, ctx, WindowOptions{}.fontPath);
    auto centre = [&] {
      Uint32 px = 0;
      const SDL_Rect at{225, 400, 1, 1};
      EXPECT_EQ(SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0) << SDL_GetError();
      return px & 0xffffff;
    };
    EXPECT_TRUE(renderer.Draw(scene, {450, 800}));
    EXPECT_EQ(centre(), 0x20c040u);
    EXPECT_FALSE(renderer.Draw(scene, {450, 800}));
    EXPECT_EQ(centre(), 0x20c040u);  // the skipped frame's picture is the one there

    struct Change {
      const char* what;
      std::function<void()> make;
    };
    const Change changes[] = {
        {"a moved sprite", [&] { sprite->transform.localPosition = {1.5f, 0}; }},
        {"a new text", [&] { label->text = "12.4 A"; }},
        {"a tint", [&] { label->color = Color::FromHex(0xff0000ff); }},
        {"a hidden object", [&] { sprite->SetActive(false); }},
    };
    for (const Change& c : changes) {
      c.make();
      EXPECT_TRUE(renderer.Draw(scene, {450, 800})) << c.what;
      EXPECT_FALSE(renderer.Draw(scene, {450, 800})) << c.what << ", then nothing";
    }
    EXPECT_NE(centre(), 0x20c040u);  // the sprite left the centre
    // Pixels lost under it (a reset target) are drawn again on demand.
    EXPECT_TRUE(renderer.Draw(scene, {450, 800}, true));
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

// A texture made again after another was freed may sit at the same address
// with other pixels: the recorded frame must still differ.
TEST(DrawList, ATextureMadeAgainIsANewTexture) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  auto record = [](DrawList& list, SDL_Texture* tex) {
    list.Reset();
    list.Copy(tex, {0, 0, 8, 8}, {0, 0, 8, 8}, 0, {255, 255, 255, 255});
  };
  DrawList first, again, later;
  SDL_Texture* a = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 8, 8);
  record(first, a);
  record(again, a);
  EXPECT_TRUE(first.SameAs(again));
  SDL_DestroyTexture(a);
  SDL_Texture* b = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 8, 8);
  record(later, b);
  EXPECT_FALSE(first.SameAs(later)) << (a == b ? "same address" : "other address");
  // New pixels written into a kept texture count as a new texture too.
  TextureChanged(b);
  record(again, b);
  EXPECT_FALSE(later.SameAs(again));
  SDL_DestroyTexture(b);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

// The window: an unchanged frame is not presented, an expose is, and so is
// any change; a screenshot holds the current picture throughout.
TEST_F(RedrawTest, TheWindowPresentsChangesAndExposesOnly) {
  ASSERT_TRUE(Open());
  Frame();
  const std::uint64_t first = platform->presentedFrames();
  EXPECT_GE(first, 1u);
  Frame();
  EXPECT_EQ(platform->presentedFrames(), first);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  Frame();
  EXPECT_EQ(platform->presentedFrames(), first + 1);
  sprite->transform.localPosition = {1.5f, 0};
  const RasterImage moved = Frame();
  EXPECT_EQ(platform->presentedFrames(), first + 2);
  const RasterImage still = Frame();
  EXPECT_EQ(platform->presentedFrames(), first + 2);
  ASSERT_EQ(moved.rgba.size(), still.rgba.size());
  EXPECT_TRUE(moved.rgba == still.rgba);
  const auto p = still.At(225 + 150, 400);
  EXPECT_EQ((p.r << 16) | (p.g << 8) | p.b, 0x20c040);  // the sprite where it moved
}

}  // namespace
}  // namespace df
