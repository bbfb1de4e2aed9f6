#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputSurface.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRouting.h"

namespace hw {
namespace {

// Notes every handler call as "<object>.<method>".
class Listener : public Component {
  HW_COMPONENT_INLINE(Listener)
 public:
  std::vector<std::string>* log = nullptr;
  HandlerRef Handler(const std::string& method) {
    HandlerRef h;
    h.target = method;
    h.component = this;
    h.method = [this, method](Component&, const std::string&) {
      log->push_back(gameObject().Name() + "." + method);
    };
    return h;
  }
};

struct Interface : ::testing::Test {
  Game game;
  Scene* scene = &game.NewScene("ui");
  GameObject& canvas = MakeCanvas("Canvas", 0);
  std::vector<std::string> log;

  GameObject& MakeCanvas(const char* name, int sortOrder) {
    GameObject& o = scene->CreateObject(name);
    o.AddComponent<Canvas>()->sortOrder = sortOrder;
    return o;
  }
  GameObject& Element(const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 size,
                      glm::vec2 position = {0, 0}) {
    GameObject& o = scene->CreateObject(name, &parent.transform());
    auto* rt = o.AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
  }
  UiButton& Button(GameObject& o) {
    auto* b = o.AddComponent<UiButton>();
    auto* l = o.AddComponent<Listener>();
    l->log = &log;
    b->onPointerDown.push_back(l->Handler("down"));
    b->onPointerUp.push_back(l->Handler("up"));
    b->onClick.push_back(l->Handler("click"));
    return *b;
  }
  InputSurface& Surface(GameObject& o, bool fullScreen = true) {
    auto* s = o.AddComponent<InputSurface>();
    s->fullScreen = fullScreen;
    auto* l = o.AddComponent<Listener>();
    l->log = &log;
    s->onPointerDown.push_back(l->Handler("down"));
    s->onPointerUp.push_back(l->Handler("up"));
    return *s;
  }
  void Pointer(bool pressed, bool released, glm::vec2 at) {
    InputState& in = game.Input();
    in.pointerPosition = at;
    in.pointerPressed = pressed;
    in.pointerReleased = released;
    in.pointerDown = pressed && !released;
    RouteUiInput(game);
  }
  void Tap(glm::vec2 down, glm::vec2 up) {
    Pointer(true, false, down);
    Pointer(false, true, up);
  }
};

TEST_F(Interface, ElementsArePlacedByAnchorsPivotAndSizeOnEveryScreen) {
  struct Case {
    glm::ivec2 screen;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 expectMin, expectMax;  // screen pixels
  };
  const Case cases[] = {
      // a point-anchored badge in the middle of the reference screen
      {{720, 1280},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {310, 590},
       {410, 690}},
      // pinned to the top-right corner, 20 units in
      {{720, 1280}, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80}, {500, 1180}, {700, 1260}},
      // stretched over the screen with a margin
      {{720, 1280}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {700, 1260}},
      // the same corner badge on a screen twice the reference: twice the pixels
      {{1440, 2560}, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80}, {1000, 2360}, {1400, 2520}},
      // a square screen: the height fits, the width gets more canvas units
      {{1280, 1280}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}, {1180, 0}, {1280, 100}},
  };
  for (const Case& c : cases) {
    game.Input().screenSize = c.screen;
    GameObject& o = Element("E", canvas, c.anchorMin, c.sizeDelta, c.position);
    auto* rt = o.GetComponent<RectTransform>();
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    const glm::vec2 inside = c.expectMin + glm::vec2(1.0f),
                    insideMax = c.expectMax - glm::vec2(1.0f);
    EXPECT_TRUE(rt->ContainsScreenPoint(inside)) << c.screen.x << " min " << c.expectMin.x;
    EXPECT_TRUE(rt->ContainsScreenPoint(insideMax)) << c.screen.x << " max " << c.expectMax.x;
    EXPECT_FALSE(rt->ContainsScreenPoint(c.expectMin - glm::vec2(2.0f))) << c.screen.x;
    EXPECT_FALSE(rt->ContainsScreenPoint(c.expectMax + glm::vec2(2.0f))) << c.screen.x;
    const glm::vec2 pivotAt = c.expectMin + (c.expectMax - c.expectMin) * c.pivot;
    EXPECT_NEAR(rt->ScreenPosition().x, pivotAt.x, 0.01f);
    EXPECT_NEAR(rt->ScreenPosition().y, pivotAt.y, 0.01f);
    scene->DestroyImmediate(o);
  }
}

TEST_F(Interface, ChildrenFollowTheirParentsScaleAndRotation) {
  GameObject& parent = Element("Ring", canvas, {0.5f, 0.5f}, {200, 200});
  GameObject& child = Element("Handle", parent, {0.5f, 0.5f}, {20, 20}, {50, 0});
  parent.transform().SetLocalScale({2, 2, 1});
  EXPECT_NEAR(child.GetComponent<RectTransform>()->ScreenPosition().x, 460.0f, 0.01f);
  EXPECT_TRUE(child.GetComponent<RectTransform>()->ContainsScreenPoint({460 + 19, 640}));
  // a quarter turn counter-clockwise takes the handle from the right of the ring to its top
  parent.transform().SetLocalScale({1, 1, 1});
  parent.transform().SetLocalEulerAngles({0, 0, 90});
  const glm::vec2 at = child.GetComponent<RectTransform>()->ScreenPosition();
  EXPECT_NEAR(at.x, 360.0f, 0.01f);
  EXPECT_NEAR(at.y, 690.0f, 0.01f);
}

TEST_F(Interface, SetScreenPositionPutsThePivotOnTheScreenPoint) {
  game.Input().screenSize = {1440, 2560};
  GameObject& parent = Element("Pad", canvas, {0.2f, 0.1f}, {300, 300}, {30, 40});
  parent.transform().SetLocalScale({1.5f, 1.5f, 1});
  GameObject& child = Element("Handle", parent, {0, 1}, {50, 50});
  auto* rt = child.GetComponent<RectTransform>();
  for (glm::vec2 target : {glm::vec2(100, 200), glm::vec2(1300, 2400), glm::vec2(720, 1280)}) {
    rt->SetScreenPosition(target);
    EXPECT_NEAR(rt->ScreenPosition().x, target.x, 0.05f);
    EXPECT_NEAR(rt->ScreenPosition().y, target.y, 0.05f);
  }
}

TEST_F(Interface, ButtonsTakeThePointerBeforeTheInputSurface) {
  Surface(scene->CreateObject("Play"));
  Button(Element("Start", canvas, {0.5f, 0.5f}, {200, 100}));

  Tap({360, 640}, {365, 645});
  EXPECT_EQ(log, (std::vector<std::string>{"Start.down", "Start.up", "Start.click"}));

  log.clear();
  Tap({100, 100}, {360, 640});  // the release over the button belongs to the surface's press
  EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"}));
}

TEST_F(Interface, TheTopmostCandidateUnderThePointerWins) {
  GameObject& low = Element("Low", canvas, {0.5f, 0.5f}, {200, 200});
  Button(low);
  GameObject& high = Element("High", canvas, {0.5f, 0.5f}, {100, 100});
  Button(high);
  GameObject& over = MakeCanvas("Overlay", 5);
  GameObject& popup = Element("Popup", over, {0.5f, 0.5f}, {50, 50});
  Button(popup);
  // a canvas made earlier in the hierarchy but sorted higher still covers both
  canvas.transform().SetParent(nullptr);  // the low canvas is now the later root

  struct Case {
    glm::vec2 at;
    const char* expect;
  };
  const Case cases[] = {
      {{360, 640}, "Popup.down"}, {{360 + 40, 640}, "High.down"}, {{360 + 90, 640}, "Low.down"}};
  for (const Case& c : cases) {
    log.clear();
    Pointer(true, false, c.at);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.expect);
    Pointer(false, true, c.at);
  }
}

TEST_F(Interface, HiddenDisabledAndNonInteractableButtonsLetThePointerThrough) {
  Surface(scene->CreateObject("Play"));
  GameObject& a = Element("A", canvas, {0.5f, 0.5f}, {200, 200});
  UiButton& button = Button(a);
  struct Case {
    const char* name;
    void (*setup)(GameObject&, UiButton&);
  };
  const Case cases[] = {
      {"inactive", [](GameObject& o, UiButton&) { o.SetActive(false); }},
      {"disabled", [](GameObject&, UiButton& b) { b.SetEnabled(false); }},
      {"not interactable", [](GameObject&, UiButton& b) { b.SetInteractable(false); }},
  };
  for (const Case& c : cases) {
    a.SetActive(true);
    button.SetEnabled(true);
    button.SetInteractable(true);
    c.setup(a, button);
    log.clear();
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"})) << c.name;
  }
}

TEST_F(Interface, AReleaseAwayFromTheButtonIsNoClick) {
  Button(Element("Buy", canvas, {0.5f, 0.5f}, {200, 100}));
  Tap({360, 640}, {360, 900});
  EXPECT_EQ(log, (std::vector<std::string>{"Buy.down", "Buy.up"}));
}

TEST_F(Interface, RaycastTargetImagesCoverWhatIsBelowThem) {
  Surface(scene->CreateObject("Play"));
  Button(Element("Below", canvas, {0.5f, 0.5f}, {300, 300}));
  GameObject& panel = Element("Panel", canvas, {0.5f, 0.5f}, {200, 200});
  panel.AddComponent<UiImage>()->raycastTarget = true;
  Button(Element("OnPanel", panel, {0.5f, 0.5f}, {50, 50}));

  Tap({360, 640}, {360, 640});  // the panel's own button sits above the panel
  EXPECT_EQ(log.front(), "OnPanel.down");
  log.clear();
  Tap({360 + 80, 640}, {360 + 80, 640});  // the panel hides the button below and the surface
  EXPECT_TRUE(log.empty());
  Tap({360 + 130, 640}, {360 + 130, 640});  // outside the panel the lower button is reachable
  EXPECT_EQ(log.front(), "Below.down");
  log.clear();
  panel.GetComponent<UiImage>()->raycastTarget = false;
  scene->Find("Canvas/Below")->SetActive(false);
  Tap({360 + 80, 640}, {360 + 80, 640});
  EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"}));
}

TEST_F(Interface, ASurfaceSwitchedOffMidPressStillHearsTheRelease) {
  GameObject& play = scene->CreateObject("Play");
  Surface(play);
  Pointer(true, false, {100, 100});
  play.SetActive(false);
  Pointer(false, true, {100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"}));
}

TEST_F(Interface, ALostReleaseIsDeliveredBeforeTheNextPress) {
  Surface(scene->CreateObject("Play"));
  Pointer(true, false, {100, 100});
  Pointer(true, false, {200, 200});
  Pointer(true, true, {300, 300});  // down and up within one frame: in that order
  EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up", "Play.down", "Play.up",
                                           "Play.down", "Play.up"}));
}

TEST_F(Interface, RowLayoutClosesTheGapOfIgnoredAndHiddenEntries) {
  GameObject& row = Element("Row", canvas, {0, 1}, {600, 100});
  auto* rt = row.GetComponent<RectTransform>();
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({20, -20});
  auto* layout = row.AddComponent<RowLayout>();
  layout->spacing = 10;
  GameObject& wood = Element("Wood", row, {0.5f, 0.5f}, {100, 60});
  GameObject& stone = Element("Stone", row, {0.5f, 0.5f}, {120, 60});
  GameObject& brick = Element("Brick", row, {0.5f, 0.5f}, {80, 60});
  auto leftEdge = [](GameObject& o) {
    auto* r = o.GetComponent<RectTransform>();
    return r->CanvasPosition().x - r->Pivot().x * r->SizeDelta().x;
  };
  layout->Apply();
  EXPECT_FLOAT_EQ(leftEdge(wood), 20);
  EXPECT_FLOAT_EQ(leftEdge(stone), 130);
  EXPECT_FLOAT_EQ(leftEdge(brick), 260);
  // entries top-aligned inside the row
  EXPECT_FLOAT_EQ(wood.GetComponent<RectTransform>()->CanvasPosition().y, 1280 - 20 - 30);

  stone.AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  layout->Apply();
  EXPECT_FLOAT_EQ(leftEdge(brick), 130);
  stone.GetComponent<LayoutElement>()->SetIgnoreLayout(false);
  wood.SetActive(false);
  game.Frame(0.02f);  // the row applies itself after Update
  EXPECT_FLOAT_EQ(leftEdge(stone), 20);
  EXPECT_FLOAT_EQ(leftEdge(brick), 150);
}

}  // namespace
}  // namespace hw
