// One rendered frame of a busy scene in the SDL window (dummy video driver,
// software renderer): 100 item sprites, 60 interface images with fills and
// 40 texts, two of which change every frame like counters do.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/context.h"
#include "engine/media/picture.h"
#include "engine/platform/platform.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace {

using namespace df;

// Loads the art library into the context before naming any sprite. Objects get their data straight
// through component fields, so nothing is drawn or measured until the caller renders the scene.
void BuildScene(Scene& scene, Context& ctx) {
  ctx.Get<PictureLibrary>().LoadDirectory(std::string(DF_SOURCE_DIR) + "/assets/art");
  scene.CreateObject("camera")->AddComponent<Camera>();
  const char* kinds[] = {"weapon_", "shield_", "potion_"};
  for (int i = 0; i < 100; ++i) {
    GameObject* o = scene.CreateObject("item");
    o->transform.localPosition = {-2.5f + static_cast<float>(i % 10) * 0.6f, -5.f + static_cast<float>(i / 10) * 1.f};
    auto* s = o->AddComponent<SpriteRenderer>();
    // Single digits are padded to two, so i = 5 gives potion_05 and i = 40 gives shield_08. The
    // two remainders repeat together only after 96 items, so the 100 items use 96 different names.
    s->sprite = kinds[i % 3] + std::string(i % 32 < 10 ? "0" : "") + std::to_string(i % 32);
    s->sortingOrder = i % 4;
  }
  GameObject* canvas = scene.CreateObject("canvas");
  canvas->AddComponent<Canvas>();
  auto* crt = canvas->AddComponent<RectTransform>();
  crt->anchorMin = {0, 0};
  crt->anchorMax = {1, 1};
  crt->sizeDelta = {0, 0};
  for (int i = 0; i < 60; ++i) {
    GameObject* o = scene.CreateObject("image", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = {-300.f + static_cast<float>(i % 6) * 120.f, -500.f + static_cast<float>(i / 6) * 110.f};
    rt->sizeDelta = {100, 100};
    auto* img = o->AddComponent<Image>();
    // Only odd images get a sprite name; i = 7 gives shield_17. The number starts at 10, so it
    // needs no padding.
    if (i % 2) img->sprite = kinds[i % 3] + std::to_string(10 + i % 20);
    img->color = {1, 1, 1, 0.8f};
    // Twelve of the 60 images are partly filled, six with a sprite name and six without.
    if (i % 5 == 0) {
      img->type = Image::Type::Filled;
      img->fillAmount = 0.6f;
    }
  }
  for (int i = 0; i < 40; ++i) {
    // BM_RenderBusyFrame finds these two by name and stores them in an array of two, so the number
    // of counters must match in both places.
    GameObject* o = scene.CreateObject(i < 2 ? "counter" : "label", canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchoredPosition = {0, -600.f + static_cast<float>(i) * 30.f};
    rt->sizeDelta = {600, 60};
    auto* t = o->AddComponent<Text>();
    t->text = i % 2 ? "관문 <color=#a52a2aff>12</color> 단계" : "关卡 12 得到等级";
    t->fontSize = 28;
  }
}

void BM_RenderBusyFrame(benchmark::State& state) {
  // The final 0 keeps a driver already set in the environment. This has to come before the
  // platform is created, because SDL picks its video driver when it initialises.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Context ctx;
  Scene scene(ctx);
  BuildScene(scene, ctx);
  WindowOptions o;
  o.softwareRenderer = true;
  // With vsync on, the figure could include waiting for the display.
  o.vsync = false;
  std::string error;
  auto platform = CreateSdlPlatform(o, ctx, error);
  if (!platform) {
    state.SkipWithError(error.c_str());
    return;
  }
  Text* counters[2] = {};
  int n = 0;
  for (auto& c : scene.components())
    if (auto* t = dynamic_cast<Text*>(c); t && t->gameObject().name == "counter") counters[n++] = t;
  PlatformEvents ev;
  long frame = 0;
  platform->Pump(scene, ev);
  platform->Render(scene);  // pictures rasterised outside the timing
  for (auto _ : state) {
    ++frame;
    // The number grows by 37 a frame (37 A, 74 A, ...), so neither counter repeats its previous
    // text.
    for (Text* t : counters) t->text = std::to_string(frame * 37) + " A";
    platform->Pump(scene, ev);
    platform->Render(scene);
  }
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
