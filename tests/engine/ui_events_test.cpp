// ui_events_test.cpp — anchored rectangles on the 720×1280 canvas, the
// pointer-over-interface test, button clicks, sliders and the animator stand-in.
#include "engine/ui/events.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"
#include "engine_fixture.h"

namespace df::testing {
namespace {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    canvasObj = scene.CreateObject("MainCanvas");
    canvasObj->AddComponent<Canvas>();
    canvasObj->AddComponent<RectTransform>();
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->AddComponent<Camera>()->orthographicSize = 8.f;
    scene.events().screenSize = {450, 800};  // the default window, 1280/800 = 1.6 px per canvas px
  }
  // An element at a rectangle given in canvas pixels (bottom-left anchors).
  GameObject* Element(const std::string& name, Rect r, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent ? parent : canvasObj);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.w, r.h};
    o->AddComponent<Image>();
    return o;
  }
  // Screen pixels (origin top-left) of a canvas point.
  Vec2 Screen(Vec2 canvas) { return scene.events().CanvasToScreen(canvas); }
  void Tap(Vec2 canvas) {
    scene.events().PointerDown(Screen(canvas));
    scene.events().PointerUp(Screen(canvas));
  }
  GameObject* canvasObj;
};

TEST_F(UiTest, AnchoredRectanglesFollowAnchorsPivotAndSize) {
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect expect;
  };
  const Case cases[] = {
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1280}},           // stretched over the canvas
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 680, 1240}},     // with a margin
      {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {200, 80}, {260, 1190, 200, 80}},  // top centre
      {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 50}, {615, 5, 100, 50}},              // bottom right
      {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 100}, {0, 60}, {0, 710, 720, 60}},   // stretched row
  };
  GameObject* o = scene.CreateObject("E", canvasObj);
  auto* rt = o->AddComponent<RectTransform>();
  for (const Case& c : cases) {
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.pos;
    rt->sizeDelta = c.size;
    const Rect r = rt->CanvasRect();
    EXPECT_FLOAT_EQ(r.x, c.expect.x);
    EXPECT_FLOAT_EQ(r.y, c.expect.y);
    EXPECT_FLOAT_EQ(r.w, c.expect.w);
    EXPECT_FLOAT_EQ(r.h, c.expect.h);
  }
  // Nested: a child anchored to the middle of its parent.
  GameObject* child = scene.CreateObject("Child", o);
  auto* crt = child->AddComponent<RectTransform>();
  crt->sizeDelta = {10, 10};
  const Rect r = crt->CanvasRect();
  EXPECT_FLOAT_EQ(r.x, 0 + 720 / 2.f - 5);
  EXPECT_FLOAT_EQ(r.y, 710 + 30 - 5);
}

TEST_F(UiTest, ScreenCanvasAndWorldMappingsRoundTrip) {
  EventSystem& ev = scene.events();
  EXPECT_EQ(ev.ScreenToCanvas({0, 800}), (Vec2{0, 0}));      // bottom-left
  EXPECT_EQ(ev.ScreenToCanvas({450, 0}), (Vec2{720, 1280}));  // top-right
  const Vec2 w = ev.ScreenToWorld({225, 400});
  EXPECT_NEAR(w.x, 0, 1e-5f);
  EXPECT_NEAR(w.y, 0, 1e-5f);
  EXPECT_NEAR(ev.ScreenToWorld({225, 0}).y, 8.f, 1e-5f);
  const Vec2 back = ev.WorldToScreen(ev.ScreenToWorld({100, 300}));
  EXPECT_NEAR(back.x, 100, 1e-3f);
  EXPECT_NEAR(back.y, 300, 1e-3f);
}

TEST_F(UiTest, PointerIsOverTheInterfaceOnlyOverAShownRaycastTarget) {
  GameObject* panel = Element("Panel", {100, 100, 200, 200});
  GameObject* label = Element("Label", {400, 100, 100, 100});
  label->GetComponent<Image>()->raycastTarget = false;
  EventSystem& ev = scene.events();
  EXPECT_TRUE(ev.IsPointerOverUI(Screen({150, 150})));
  EXPECT_FALSE(ev.IsPointerOverUI(Screen({350, 150})));
  EXPECT_FALSE(ev.IsPointerOverUI(Screen({450, 150})));  // not a target

  panel->transform.localScale = {0, 0};  // shrunk away by a closing animation
  EXPECT_FALSE(ev.IsPointerOverUI(Screen({150, 150})));
  panel->transform.localScale = {0.5f, 0.5f};  // half size about its bottom-left pivot
  EXPECT_TRUE(ev.IsPointerOverUI(Screen({190, 190})));
  EXPECT_FALSE(ev.IsPointerOverUI(Screen({250, 250})));
  panel->transform.localScale = {1, 1};
  panel->SetActive(false);
  EXPECT_FALSE(ev.IsPointerOverUI(Screen({150, 150})));

  // A world canvas element is hit but is not "interface".
  GameObject* wc = scene.CreateObject("WorldCanvas");
  auto* c = wc->AddComponent<Canvas>();
  c->worldSpace = true;
  wc->transform.localScale = {0.01f, 0.01f};
  GameObject* badge = scene.CreateObject("Badge", wc);
  badge->AddComponent<RectTransform>()->sizeDelta = {100, 100};  // one world unit square at the origin
  badge->AddComponent<Image>();
  const Vec2 centre = ev.WorldToScreen({0, 0});
  EXPECT_EQ(&ev.HitTest(centre)->gameObject(), badge);
  EXPECT_FALSE(ev.IsPointerOverUI(centre));
}

TEST_F(UiTest, AScreenCanvasSortedHigherTakesThePointerWhereverItSitsInTheHierarchy) {
  // The panel's canvas comes first in the scene but draws over the later one.
  GameObject* top = scene.CreateObject("PanelCanvas");
  top->AddComponent<Canvas>()->sortingOrder = 20;
  top->AddComponent<RectTransform>();
  top->SetSiblingIndex(0);
  GameObject* yes = Element("YesButton", {100, 100, 200, 100}, top);
  GameObject* below = scene.CreateObject("ShopCanvas");
  below->AddComponent<Canvas>()->sortingOrder = 5;
  below->AddComponent<RectTransform>();
  Element("InfoBox", {0, 0, 720, 640}, below);
  EXPECT_EQ(&scene.events().HitTest(Screen({150, 150}))->gameObject(), yes);
  EXPECT_EQ(scene.events().HitTest(Screen({500, 500}))->gameObject().name, "InfoBox");
  top->GetComponent<Canvas>()->sortingOrder = 0;  // sorted below the shop now: its box takes the pointer
  EXPECT_EQ(scene.events().HitTest(Screen({150, 150}))->gameObject().name, "InfoBox");
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableShownAndReleasedOnIt) {
  GameObject* o = Element("Button", {100, 100, 200, 100});
  auto* b = o->AddComponent<Button>();
  int clicks = 0;
  b->onClick.push_back([&] { ++clicks; });
  EventSystem& ev = scene.events();

  Tap({150, 150});
  EXPECT_EQ(clicks, 1);

  ev.PointerDown(Screen({150, 150}));  // released elsewhere
  ev.PointerUp(Screen({500, 500}));
  EXPECT_EQ(clicks, 1);

  ev.PointerDown(Screen({150, 150}));  // dragged past the threshold, back, released
  ev.PointerMove(Screen({250, 150}));
  ev.PointerUp(Screen({150, 150}));
  EXPECT_EQ(clicks, 1);

  b->interactable = false;
  Tap({150, 150});
  EXPECT_FALSE(b->Click());
  b->interactable = true;
  o->SetActive(false);
  Tap({150, 150});
  EXPECT_FALSE(b->Click());
  EXPECT_EQ(clicks, 1);

  // A later sibling over the button takes the press.
  o->SetActive(true);
  Element("Cover", {0, 0, 720, 1280});
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ClickOnAChildGraphicBubblesToTheButton) {
  GameObject* o = Element("Button", {100, 100, 200, 100});
  int clicks = 0;
  o->AddComponent<Button>()->onClick.push_back([&] { ++clicks; });
  Element("Icon", {0, 0, 50, 50}, o);  // relative to the button's rectangle
  Tap({120, 120});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderFollowsThePointerAcrossItsWidth) {
  GameObject* o = Element("Slider", {100, 600, 400, 40});
  auto* s = o->AddComponent<Slider>();
  s->value = 0.5f;
  std::vector<float> seen;
  s->onValueChanged.push_back([&](float v) { seen.push_back(v); });
  EventSystem& ev = scene.events();
  ev.PointerDown(Screen({200, 620}));
  EXPECT_NEAR(s->value, 0.25f, 1e-3f);
  ev.PointerMove(Screen({400, 620}));
  EXPECT_NEAR(s->value, 0.75f, 1e-3f);
  ev.PointerMove(Screen({700, 620}));  // past the end
  EXPECT_EQ(s->value, 1.f);
  ev.PointerUp(Screen({700, 620}));
  EXPECT_EQ(seen.size(), 3u);

  s->SetValue(1.f);  // unchanged: no notification
  s->SetValue(-3.f, false);
  EXPECT_EQ(s->value, 0.f);
  EXPECT_EQ(seen.size(), 3u);

  s->interactable = false;
  ev.PointerDown(Screen({400, 620}));
  ev.PointerUp(Screen({400, 620}));
  EXPECT_EQ(s->value, 0.f);
}

TEST_F(UiTest, AnimatorRecordsTriggersAndBoolsAndRunsHooks) {
  auto* a = scene.CreateObject("Body")->AddComponent<Animator>();
  int swings = 0;
  a->OnTrigger("attack", [&] { ++swings; });
  a->SetTrigger("attack");
  a->SetTrigger("die");
  a->SetTrigger("attack");
  a->SetBool("notRun", true);
  EXPECT_EQ(swings, 2);
  EXPECT_EQ(a->lastTrigger(), "attack");
  EXPECT_TRUE(a->GetBool("notRun"));
  EXPECT_FALSE(a->GetBool("never set"));
  EXPECT_EQ(a->TakeFired(), (std::vector<std::string>{"attack", "die", "attack"}));
  EXPECT_TRUE(a->fired().empty());
}

}  // namespace
}  // namespace df::testing

namespace df::testing {
namespace {

// The pressed look lasts from the press to the release; a drag, a button made
// not interactable or switched off ends it, and only a release on it clicks.
TEST_F(UiTest, AButtonIsPressedOnlyWhileHeld) {
  GameObject* o = Element("B", {100, 100, 200, 100});
  auto* b = o->AddComponent<Button>();
  int clicks = 0;
  b->onClick.push_back([&] { ++clicks; });
  EventSystem& ev = scene.events();
  const Vec2 at = Screen({200, 150});

  ev.PointerDown(at);
  EXPECT_TRUE(b->pressed());
  b->interactable = false;
  EXPECT_FALSE(b->pressed()) << "a refused button never looks pressed";
  b->interactable = true;
  ev.PointerUp(at);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(clicks, 1);

  ev.PointerDown(at);
  ev.PointerMove(at + Vec2{60, 0});  // past the drag threshold: a drag, not a press
  EXPECT_FALSE(b->pressed());
  ev.PointerUp(at + Vec2{60, 0});
  EXPECT_EQ(clicks, 1);

  ev.PointerDown(at);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FALSE(b->pressed()) << "hidden while held, it comes back unpressed";
  ev.PointerUp(at);
}

}  // namespace
}  // namespace df::testing
