// render_test.cpp — what the SDL renderer puts on screen: read back through
// real screenshots of small scenes built in code.
#include <cstring>

#include "engine/ui/events.h"
#include "engine/scene/render_components.h"
#include "engine/platform/sdl/sdl_scene_renderer.h"
#include "engine/platform/sdl/sdl_text.h"
#include "engine/ui/ui.h"
#include "window_fixture.h"

namespace df {
namespace {

using testing::InlinePicture;

struct Rgb {
  int r, g, b;
};
Rgb At(const RasterImage& img, int x, int y) {
  const auto p = img.At(x, y);
  return {p.r, p.g, p.b};
}
bool Near(Rgb a, Rgb b) {
  constexpr int tol = 6;
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

constexpr Rgb kBg{26, 51, 77};
constexpr Rgb kGreen{32, 192, 64};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};

class RenderTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    auto& lib = ctx.Get<PictureLibrary>();
    // One world unit square.
    lib.Add(InlinePicture("square", R"({"w":100,"h":100,"shapes":[
      {"kind":"rect","x":0,"y":0,"w":100,"h":100,"fill":"#20c040"}]})"));
    // Left half red, right half blue: shows flips and rotations.
    lib.Add(InlinePicture("halves", R"({"w":100,"h":100,"shapes":[
      {"kind":"rect","x":0,"y":0,"w":50,"h":100,"fill":"#ff0000"},
      {"kind":"rect","x":50,"y":0,"w":50,"h":100,"fill":"#0000ff"}]})"));
    // A view of 450×800 with orthographicSize 4 is 100 px per world unit.
    GameObject* cam = scene.CreateObject("Main Camera");
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 4.f;
    camera->backgroundColor = Color::FromHex(0x1a334dff);
    GameObject* c = scene.CreateObject("Canvas");
    c->AddComponent<Canvas>();
    RectTransform* rt = c->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    canvas = c;
  }

  SpriteRenderer* Sprite(const std::string& pic, Vec2 pos) {
    GameObject* o = scene.CreateObject(pic);
    o->transform.localPosition = pos;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = pic;
    return s;
  }

  // A screen-canvas element centred at `canvasCentre` (reference px from the
  // canvas's bottom-left) of `size` reference px.
  template <class G>
  G* Element(Vec2 canvasCentre, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject("element", parent ? parent : canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    if (parent) rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = canvasCentre;
    rt->sizeDelta = size;
    return o->AddComponent<G>();
  }

  Camera* camera = nullptr;
  GameObject* canvas = nullptr;
};

// The brief's smoke scene: background, a sprite, a screen image and a text of both scripts.
TEST_F(RenderTest, DrawsBackgroundSpriteImageAndText) {
  ASSERT_TRUE(Open());
  Sprite("square", {0, 1});  // screen centre (225, 300), 100 px wide
  Image* img = Element<Image>({360, 240}, {200, 100});  // screen centre (225, 650), 125×62.5 px
  img->color = Color::FromHex(0xffff00ff);
  Text* t = Element<Text>({360, 1040}, {600, 120});  // screen x 37..412, y 112..187
  t->text = "关卡 12 단계";
  t->fontSize = 48;
  t->outline = false;

  const RasterImage f = Frame();
  ASSERT_EQ(f.w, 450);
  ASSERT_EQ(f.h, 800);
  EXPECT_PRED2(Near, At(f, 5, 795), kBg);
  EXPECT_PRED2(Near, At(f, 225, 220), kBg);
  EXPECT_PRED2(Near, At(f, 225, 300), kGreen);
  EXPECT_PRED2(Near, At(f, 180, 300), kGreen);  // 100 px wide: x 175..275
  EXPECT_PRED2(Near, At(f, 170, 300), kBg);
  EXPECT_PRED2(Near, At(f, 225, 650), kYellow);
  EXPECT_PRED2(Near, At(f, 225, 690), kBg);

  int lit = 0, litOutside = 0;
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 450; ++x) {
      const bool bright = At(f, x, y).r > 200 && At(f, x, y).g > 200;
      const bool inRect = x >= 37 && x <= 412 && y >= 112 && y <= 188;
      (inRect ? lit : litOutside) += bright;
    }
  EXPECT_GT(lit, 300);  // eight glyphs at 30 px, not boxes of nothing
  EXPECT_EQ(litOutside, 0);
}

TEST_F(RenderTest, WorldOrderFollowsSortingOrderAndSkipsHiddenThings) {
  ASSERT_TRUE(Open());
  SpriteRenderer* front = Sprite("halves", {0, 0});  // earlier in the hierarchy but higher order
  front->sortingOrder = 5;
  Sprite("square", {0, 0});
  SpriteRenderer* hidden = Sprite("halves", {1.5f, 0});
  hidden->gameObject().SetActive(false);
  SpriteRenderer* disabled = Sprite("halves", {-1.5f, 0});
  disabled->SetEnabled(false);
  Sprite("no-such-picture", {0, 2});

  const RasterImage f = Frame();
  EXPECT_PRED2(Near, At(f, 205, 400), kRed);
  EXPECT_PRED2(Near, At(f, 245, 400), kBlue);
  EXPECT_PRED2(Near, At(f, 375, 400), kBg);
  EXPECT_PRED2(Near, At(f, 75, 400), kBg);
  EXPECT_PRED2(Near, At(f, 225, 200), kBg);
  ASSERT_FALSE(ctx.log.empty());
  EXPECT_NE(ctx.log.back().find("no-such-picture"), std::string::npos);
}

TEST_F(RenderTest, SpritesFlipRotateScaleAndTint) {
  struct Case {
    const char* what;
    bool flip;
    float rotation;  // degrees, counter-clockwise
    Vec2 scale;
    Vec2 probe;      // screen px from the sprite's centre
    Rgb expected;
  };
  const Case cases[] = {
      {"plain", false, 0, {1, 1}, {-20, 0}, kRed},
      {"flipX", true, 0, {1, 1}, {-20, 0}, kBlue},
      {"negative scale flips too", false, 0, {-1, 1}, {-20, 0}, kBlue},
      {"90° turns the left half down", false, 90, {1, 1}, {0, 20}, kRed},
      {"double width", false, 0, {2, 1}, {-90, 0}, kRed},
      {"double width keeps the height", false, 0, {2, 1}, {0, -60}, kBg},
  };
  ASSERT_TRUE(Open());
  SpriteRenderer* s = Sprite("halves", {0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s->flipX = c.flip;
    s->gameObject().transform.localRotation = c.rotation;
    s->gameObject().transform.localScale = c.scale;
    const RasterImage f = Frame();
    EXPECT_PRED2(Near, At(f, 225 + static_cast<int>(c.probe.x), 400 + static_cast<int>(c.probe.y)), c.expected);
  }
  s->gameObject().transform = {};
  s->color = {1, 1, 1, 0.5f};  // half see-through over the background
  const RasterImage f = Frame();
  EXPECT_PRED2(Near, At(f, 205, 400), (Rgb{(255 + 26) / 2, 51 / 2, 77 / 2}));
}

TEST_F(RenderTest, PictureIsPlacedByItsPivot) {
  ctx.Get<PictureLibrary>().Add(InlinePicture("grip", R"({"w":100,"h":100,"pivot":[0,1],"shapes":[
      {"kind":"rect","x":0,"y":0,"w":100,"h":100,"fill":"#20c040"}]})"));
  ASSERT_TRUE(Open());
  Sprite("grip", {0, 0});  // pivot bottom-left at the view's centre: the square lies up and right
  const RasterImage f = Frame();
  EXPECT_PRED2(Near, At(f, 275, 350), kGreen);
  EXPECT_PRED2(Near, At(f, 175, 450), kBg);
}

TEST_F(RenderTest, FilledImagesShowTheirShare) {
  struct Case {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    bool tl, tr, bl, br;  // which quadrants show
  };
  using F = Image::FillMethod;
  const Case cases[] = {
      {"half from the left", F::Horizontal, 0, true, 0.5f, true, false, true, false},
      {"half from the right", F::Horizontal, 1, true, 0.5f, false, true, false, true},
      {"half from the bottom", F::Vertical, 0, true, 0.5f, false, false, true, true},
      {"half from the top", F::Vertical, 1, true, 0.5f, true, true, false, false},
      {"quarter clockwise from the top", F::Radial360, 2, true, 0.25f, false, true, false, false},
      {"quarter anticlockwise from the top", F::Radial360, 2, false, 0.25f, true, false, false, false},
      {"three quarters clockwise from the bottom", F::Radial360, 0, true, 0.75f, true, true, true, false},
      {"full", F::Radial360, 2, true, 1.f, true, true, true, true},
      {"empty", F::Radial360, 2, true, 0.f, false, false, false, false},
  };
  ASSERT_TRUE(Open());
  Image* img = Element<Image>({360, 640}, {400, 400});  // a 250 px square at the view's centre
  img->color = Color::FromHex(0xffff00ff);
  img->type = Image::Type::Filled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    const RasterImage f = Frame();
    EXPECT_EQ(Near(At(f, 165, 340), kYellow), c.tl);
    EXPECT_EQ(Near(At(f, 285, 340), kYellow), c.tr);
    EXPECT_EQ(Near(At(f, 165, 460), kYellow), c.bl);
    EXPECT_EQ(Near(At(f, 285, 460), kYellow), c.br);
  }
}

TEST_F(RenderTest, InterfaceScaleActsThroughParentsAndAspectIsKept) {
  ASSERT_TRUE(Open());
  Element<Image>({360, 640}, {720, 1280});  // a plain white panel over the whole view
  // A parent scaled to a half shrinks a child of 400 reference px to 125 view px.
  GameObject* holder = scene.CreateObject("holder", canvas);
  auto* hrt = holder->AddComponent<RectTransform>();
  hrt->anchorMin = hrt->anchorMax = {0.5f, 0.5f};
  hrt->sizeDelta = {400, 400};
  holder->transform.localScale = {0.5f, 0.5f};
  Image* child = Element<Image>({0, 0}, {400, 400}, holder);
  child->color = Color::FromHex(0x0000ffff);
  const RasterImage f = Frame();
  EXPECT_PRED2(Near, At(f, 225 + 50, 400), kBlue);
  EXPECT_PRED2(Near, At(f, 225 + 75, 400), (Rgb{255, 255, 255}));

  // A square picture in a wide rectangle keeps its shape, centred.
  child->sprite = "square";
  holder->transform.localScale = {1, 1};
  child->rect()->sizeDelta = {400, 200};  // 250×125 view px; the square is 125×125
  child->color = {1, 1, 1, 1};
  const RasterImage g = Frame();
  EXPECT_PRED2(Near, At(g, 225 + 50, 400), kGreen);
  EXPECT_PRED2(Near, At(g, 225 + 100, 400), (Rgb{255, 255, 255}));
}

TEST_F(RenderTest, RichTextColoursItsRuns) {
  ASSERT_TRUE(Open());
  Text* t = Element<Text>({360, 640}, {700, 200});
  t->text = "<color=#ff0000ff>关卡关卡</color>";
  t->fontSize = 80;
  t->outline = false;
  t->color = {1, 1, 1, 1};
  const RasterImage f = Frame();
  int red = 0, white = 0;
  for (int y = 300; y < 500; ++y)
    for (int x = 0; x < 450; ++x) {
      const Rgb c = At(f, x, y);
      red += c.r > 200 && c.g < 60 && c.b < 60;
      white += c.r > 200 && c.g > 200 && c.b > 200;
    }
  EXPECT_GT(red, 200);
  EXPECT_EQ(white, 0);
}

TEST_F(RenderTest, OutlinedTextIsWhiteInsideADarkRing) {
  ASSERT_TRUE(Open());
  camera->backgroundColor = {0.8f, 0.8f, 0.8f, 1.f};
  Text* t = Element<Text>({360, 640}, {700, 200});
  t->text = "关卡关卡";
  t->fontSize = 80;
  const RasterImage f = Frame();
  int dark = 0, white = 0;
  for (int y = 300; y < 500; ++y)
    for (int x = 0; x < 450; ++x) {
      const Rgb c = At(f, x, y);
      dark += c.r < 80;
      white += c.r > 250 && c.g > 250;
    }
  EXPECT_GT(dark, 300);
  EXPECT_GT(white, 300);
}

// Every frame showing new numbers must not grow the text cache without bound.
TEST(TextPainter, CacheStaysBounded) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  {
    TextPainter painter(r, WindowOptions{}.fontPath);
    ASSERT_TRUE(painter.ok()) << painter.error();
    size_t most = 0;
    for (int i = 0; i < 3000; ++i) {
      painter.Draw(std::to_string(i * 7919), {0, 0, 64, 64}, 12, {}, Affine{}, {64, 64});
      painter.EndFrame();
      most = std::max(most, painter.cachedRuns());
    }
    EXPECT_GT(most, 100u);   // it does cache
    EXPECT_LE(most, 1000u);  // and forgets
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

// A sprite far wider than the view (the landscape layers) is drawn from tiles:
// only those in view get a texture, they meet without a gap or a shift, and
// they are given back once out of view for a while.
TEST_F(RenderTest, WideSpriteIsDrawnFromTilesInViewOnly) {
  // 4000 px at 100 px a unit: stripes 50 px wide, red then blue.
  std::string shapes;
  for (int i = 0; i < 80; ++i)
    shapes += std::string(i ? "," : "") + R"({"kind":"rect","x":)" + std::to_string(i * 50) + R"(,"y":0,"w":50,"h":100,"fill":)" +
              (i % 2 ? "\"#0000ff\"" : "\"#ff0000\"") + "}";
  ctx.Get<PictureLibrary>().Add(InlinePicture("stripes", R"({"w":4000,"h":100,"shapes":[)" + shapes + "]}"));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  {
    SceneRenderer renderer(r, ctx, WindowOptions{}.fontPath);
    SpriteRenderer* s = Sprite("stripes", {0, 0});
    auto row = [&] {
      renderer.Draw(scene, {450, 800});
      std::vector<Uint32> px(450);
      const SDL_Rect line{0, 400, 450, 1};
      EXPECT_EQ(SDL_RenderReadPixels(r, &line, SDL_PIXELFORMAT_ARGB8888, px.data(), 450 * 4), 0) << SDL_GetError();
      return px;
    };
    // Drawn at the tiles' own scale, then a little smaller than they were made
    // for (so each tile is stretched to a width that is no whole number of px).
    for (float scale : {1.f, 0.97f}) {
      s->gameObject().transform.localScale = {scale, scale};
      int wrong = 0;
      for (int shift = 0; shift < 8; ++shift) {  // places across the pixel grid
        const float offset = 0.0037f + 0.0013f * static_cast<float>(shift);
        s->gameObject().transform.localPosition.x = offset;
        const float width = 50.f * scale, left = 225.f + offset * 100.f - 2000.f * scale;
        const std::vector<Uint32> px = row();
        for (int x = 0; x < 450; ++x) {
          const float stripe = (static_cast<float>(x) + 0.5f - left) / width;
          if (std::fabs(stripe - std::round(stripe)) * width < 1.5f) continue;  // a stripe's soft edge
          const Uint32 p = px[static_cast<size_t>(x)];
          const Rgb got{static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)};
          wrong += !Near(got, static_cast<int>(std::floor(stripe)) % 2 ? kBlue : kRed);
        }
      }
      EXPECT_EQ(wrong, 0) << "at scale " << scale;
      EXPECT_GE(renderer.liveTiles(), 2u);
      EXPECT_LE(renderer.liveTiles(), 3u);  // of 16
      // Out of view long enough, its tiles go.
      s->gameObject().transform.localPosition.x = 100.f;
      for (uint64_t i = 0; i <= SceneRenderer::kTileKeepFrames + 1; ++i) renderer.Draw(scene, {450, 800});
      EXPECT_EQ(renderer.liveTiles(), 0u);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

TEST_F(RenderTest, ScreenshotHoldsTheViewOfAWideWindow) {
  ASSERT_TRUE(Open(900, 800));
  EXPECT_FALSE(platform->Screenshot(::testing::TempDir() + "never.png"));  // nothing rendered yet
  Sprite("square", {-2.f, 0});  // near the view's left edge: x 0..75
  const RasterImage f = Frame();
  ASSERT_EQ(f.w, 450);
  ASSERT_EQ(f.h, 800);
  EXPECT_PRED2(Near, At(f, 10, 400), kGreen);
  EXPECT_EQ(platform->viewSize(), (Vec2{450, 800}));
  EXPECT_EQ(scene.events().screenSize, (Vec2{450, 800}));
}

}  // namespace
}  // namespace df
