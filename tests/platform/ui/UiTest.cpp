/*
 * Drives the interface through a running game and checks where elements land on the screen, which
 * of them a pointer event reaches, and how much layout work a change causes. Placement tests
 * compare RectTransform's answers with pixels worked out by hand. Pointer tests send presses and
 * releases and compare the log, where buttons and surfaces note what they heard, with the expected
 * order. The Hud tests change one thing at a time, run frames, and compare the kept layout with a
 * fresh one or count placements. Cases of one table share a world, so what one leaves behind
 * reaches the next unless the loop resets it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/services/HeadlessServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputSurface.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRouting.h"
#include "platform/ui/UiText.h"
#include "support/UiFixture.h"

namespace hw {
namespace {

using test::Listener;

// Names the suite, and is the base that Hud builds its richer scene on.
struct Interface : test::UiWorld {};

TEST_F(Interface, ElementsArePlacedByAnchorsPivotAndSizeOnEveryScreen) {
  struct Case {
    glm::ivec2 screen;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec2 expectMin, expectMax;  // screen pixels
  };
  // The pivot lands on the anchor plus the position: for the corner badge 720 - 20 = 700 and 1280
  // - 20 = 1260, and the size then extends down and left to 500 and 1180. Between spread anchors
  // the size is added to the span, so -40 on 720 leaves 680, a margin of 20 on each side. On the
  // square screen the scale is the height's 1280 / 1280 = 1, not the width's 1.78, so 100 units
  // stay 100 pixels.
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
    // Element() takes a single anchor point, so the stretched case gets its far corner here.
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    // The probes stay one pixel inside and two pixels outside the expected edges, so rounding at
    // an edge cannot decide the result.
    const glm::vec2 inside = c.expectMin + glm::vec2(1.0f),
                    insideMax = c.expectMax - glm::vec2(1.0f);
    EXPECT_TRUE(rt->ContainsScreenPoint(inside)) << c.screen.x << " min " << c.expectMin.x;
    EXPECT_TRUE(rt->ContainsScreenPoint(insideMax)) << c.screen.x << " max " << c.expectMax.x;
    EXPECT_FALSE(rt->ContainsScreenPoint(c.expectMin - glm::vec2(2.0f))) << c.screen.x;
    EXPECT_FALSE(rt->ContainsScreenPoint(c.expectMax + glm::vec2(2.0f))) << c.screen.x;
    // The pivot is a fraction of the rectangle: {1, 1} is its top-right corner, {0.5, 0.5} its
    // middle.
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
  // The ring's middle is at 360; the handle's offset of 50 is doubled to 100 by the ring's scale.
  // Its half width doubles too, from 10 to 20, so a point 19 pixels further right is still inside.
  EXPECT_NEAR(child.GetComponent<RectTransform>()->ScreenPosition().x, 460.0f, 0.01f);
  EXPECT_TRUE(child.GetComponent<RectTransform>()->ContainsScreenPoint({460 + 19, 640}));
  // a quarter turn counter-clockwise takes the handle from the right of the ring to its top
  parent.transform().SetLocalScale({1, 1, 1});
  // The scale is back to 1 by now, so the offset of 50 counts once: 640 + 50 = 690.
  parent.transform().SetLocalEulerAngles({0, 0, 90});
  const glm::vec2 at = child.GetComponent<RectTransform>()->ScreenPosition();
  EXPECT_NEAR(at.x, 360.0f, 0.01f);
  EXPECT_NEAR(at.y, 690.0f, 0.01f);
}

TEST_F(Interface, SetScreenPositionPutsThePivotOnTheScreenPoint) {
  // The screen doubles the canvas units and the pad scales by another 1.5, so one unit of the
  // handle's position is three pixels. SetScreenPosition() has to undo both, and the pad's own
  // offset and the handle's corner anchor as well, for the pivot to read back as the target.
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
  // The surface sits on a plain object outside the canvas and takes a press wherever no button
  // does.
  Surface(scene->CreateObject("Play"));
  Button(Element("Start", canvas, {0.5f, 0.5f}, {200, 100}));

  // The pointer moves between press and release but stays inside the 200 x 100 button, so it is a
  // click.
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
  // The second argument is the sorting order: 5 puts this canvas above the fixture's one, whatever
  // their places in the hierarchy.
  GameObject& over = MakeCanvas("Overlay", 5);
  GameObject& popup = Element("Popup", over, {0.5f, 0.5f}, {50, 50});
  Button(popup);
  // a canvas made earlier in the hierarchy but sorted higher still covers both
  canvas.transform().SetParent(nullptr);  // the low canvas is now the later root

  struct Case {
    glm::vec2 at;
    const char* expect;
  };
  // From the shared centre Popup reaches 25 pixels, High 50 and Low 100. At 40 only High and Low
  // are hit, and the later sibling wins; at 90 only Low is left.
  const Case cases[] = {
      {{360, 640}, "Popup.down"}, {{360 + 40, 640}, "High.down"}, {{360 + 90, 640}, "Low.down"}};
  for (const Case& c : cases) {
    log.clear();
    Pointer(true, false, c.at);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.expect);
    // Ends the press before the next case. A press left open would have its up delivered ahead of
    // the next down, and log.front() would then be that up.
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
  // Three separate switches: the object's, the component's and the button's own flag. With any one
  // of them off the press goes on to the surface behind.
  const Case cases[] = {
      {"inactive", [](GameObject& o, UiButton&) { o.SetActive(false); }},
      {"disabled", [](GameObject&, UiButton& b) { b.SetEnabled(false); }},
      {"not interactable", [](GameObject&, UiButton& b) { b.SetInteractable(false); }},
  };
  for (const Case& c : cases) {
    // All three switches go back on first, so that each case tests its own switch alone.
    a.SetActive(true);
    button.SetEnabled(true);
    button.SetInteractable(true);
    c.setup(a, button);
    log.clear();
    Tap({360, 640}, {360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"})) << c.name;
  }
}

// A handler that fails (a content fault, a reference to something destroyed) is logged with the
// element's path, its list and the handler's text; the handlers after it run and the game goes
// on. Before, the failure left the process (an abort, the store's pending writes lost).
TEST_F(Interface, AFailingHandlerIsLoggedAndTheNextOneRuns) {
  GameObject& shop = Element("Buy", canvas, {0.5f, 0.5f}, {200, 100});
  UiButton& buy = Button(shop);
  HandlerRef broken;
  broken.target = "@Canvas/Buy:Listener.Broken";
  broken.component = shop.GetComponent<Listener>();
  broken.method = [](Component&, const std::string&) {
    throw NullReference("a reference to a destroyed or missing Skin");
  };
  // The failing handler goes in front of the one that writes to the log, so an entry in the log
  // proves that the list went on after the throw.
  for (auto* list : {&buy.onPointerDown, &buy.onPointerUp, &buy.onClick})
    list->insert(list->begin(), broken);
  GameObject& field = scene->CreateObject("Field");
  InputSurface& surface = Surface(field);
  // The same handler, whose component is on Buy, now sits in the field's lists. The message must
  // name the element that owns the list, which is why lines[4] starts with Field.
  surface.onPointerDown.insert(surface.onPointerDown.begin(), broken);
  surface.onPointerUp.insert(surface.onPointerUp.begin(), broken);

  Tap({360, 640}, {360, 640});
  Tap({10, 10}, {10, 10});
  // All five working handlers ran, although each had a failing one before it.
  EXPECT_EQ(
      log, (std::vector<std::string>{"Buy.down", "Buy.up", "Buy.click", "Field.down", "Field.up"}));
  const auto& lines = static_cast<MemoryLog&>(game.GetLog()).lines;
  // One line for each of the five lists, in the order of the events: down, up and click of Buy,
  // then down and up of Field. The asserts below index into the lines, so a wrong count has to
  // stop the test here.
  ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[0],
            "Canvas/Buy: UiButton.onPointerDown '@Canvas/Buy:Listener.Broken': a reference to a "
            "destroyed or missing Skin");
  EXPECT_EQ(lines[2].rfind("Canvas/Buy: UiButton.onClick '@Canvas/Buy:Listener.Broken': ", 0), 0u)
      << lines[2];
  EXPECT_EQ(lines[4].rfind("Field: InputSurface.onPointerUp ", 0), 0u) << lines[4];
  // The pressed state is cleared even though a handler threw during the release; otherwise both
  // would stay held down.
  EXPECT_FALSE(buy.Pressed());
  EXPECT_FALSE(surface.Pressed());
}

TEST_F(Interface, AReleaseAwayFromTheButtonIsNoClick) {
  Button(Element("Buy", canvas, {0.5f, 0.5f}, {200, 100}));
  // The button covers 590 to 690 in height, so 900 is well off it. It still hears the up that ends
  // its press.
  Tap({360, 640}, {360, 900});
  EXPECT_EQ(log, (std::vector<std::string>{"Buy.down", "Buy.up"}));
}

TEST_F(Interface, RaycastTargetImagesCoverWhatIsBelowThem) {
  Surface(scene->CreateObject("Play"));
  Button(Element("Below", canvas, {0.5f, 0.5f}, {300, 300}));
  GameObject& panel = Element("Panel", canvas, {0.5f, 0.5f}, {200, 200});
  // As a raycast target the image takes part in the search for the topmost element. It has no
  // handlers, so a press that lands on it reaches nobody.
  panel.AddComponent<UiImage>()->raycastTarget = true;
  Button(Element("OnPanel", panel, {0.5f, 0.5f}, {50, 50}));

  Tap({360, 640}, {360, 640});  // the panel's own button sits above the panel
  EXPECT_EQ(log.front(), "OnPanel.down");
  log.clear();
  // The panel reaches 100 pixels from the centre, its own button 25 and the button below 150. So
  // 80 is on the bare panel and 130 is past it, on the lower button only.
  Tap({360 + 80, 640}, {360 + 80, 640});  // the panel hides the button below and the surface
  EXPECT_TRUE(log.empty());
  Tap({360 + 130, 640}, {360 + 130, 640});  // outside the panel the lower button is reachable
  EXPECT_EQ(log.front(), "Below.down");
  log.clear();
  // The panel is still drawn above but no longer takes the pointer. The lower button has to go
  // too, or it would hear the press before the surface.
  panel.GetComponent<UiImage>()->raycastTarget = false;
  scene->Find("Canvas/Below")->SetActive(false);
  Tap({360 + 80, 640}, {360 + 80, 640});
  EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"}));
}

TEST_F(Interface, ASurfaceSwitchedOffMidPressStillHearsTheRelease) {
  GameObject& play = scene->CreateObject("Play");
  Surface(play);
  Pointer(true, false, {100, 100});
  // Unlike a button, which hears nothing more once its object is switched off, a surface gets its
  // release, so whatever the press began is also ended.
  play.SetActive(false);
  Pointer(false, true, {100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up"}));
}

TEST_F(Interface, ALostReleaseIsDeliveredBeforeTheNextPress) {
  Surface(scene->CreateObject("Play"));
  Pointer(true, false, {100, 100});
  // No release came for the first press, so the router sends the missing up before this down. The
  // same happens before the next call, which then brings a down and an up of its own: six entries
  // in all.
  Pointer(true, false, {200, 200});
  Pointer(true, true, {300, 300});  // down and up within one frame: in that order
  EXPECT_EQ(log, (std::vector<std::string>{"Play.down", "Play.up", "Play.down", "Play.up",
                                           "Play.down", "Play.up"}));
}

TEST_F(Interface, RowLayoutClosesTheGapOfIgnoredAndHiddenEntries) {
  GameObject& row = Element("Row", canvas, {0, 1}, {600, 100});
  auto* rt = row.GetComponent<RectTransform>();
  // With the pivot at the top-left corner the row starts at x = 20, and its top is at 1280 - 20.
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({20, -20});
  auto* layout = row.AddComponent<RowLayout>();
  layout->spacing = 10;
  GameObject& wood = Element("Wood", row, {0.5f, 0.5f}, {100, 60});
  GameObject& stone = Element("Stone", row, {0.5f, 0.5f}, {120, 60});
  GameObject& brick = Element("Brick", row, {0.5f, 0.5f}, {80, 60});
  // CanvasPosition() is the pivot, so the part of the width left of it is taken off. This holds
  // only while nothing above the entry is scaled or turned.
  auto leftEdge = [](GameObject& o) {
    auto* r = o.GetComponent<RectTransform>();
    return r->CanvasPosition().x - r->Pivot().x * r->SizeDelta().x;
  };
  layout->Apply();
  // Each entry starts where the one before ends, plus the spacing: 20 + 100 + 10 = 130, then 130 +
  // 120 + 10 = 260.
  EXPECT_FLOAT_EQ(leftEdge(wood), 20);
  EXPECT_FLOAT_EQ(leftEdge(stone), 130);
  EXPECT_FLOAT_EQ(leftEdge(brick), 260);
  // entries top-aligned inside the row
  EXPECT_FLOAT_EQ(wood.GetComponent<RectTransform>()->CanvasPosition().y, 1280 - 20 - 30);

  stone.AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  layout->Apply();
  // Without Stone, Brick follows Wood directly, in the place Stone had.
  EXPECT_FLOAT_EQ(leftEdge(brick), 130);
  stone.GetComponent<LayoutElement>()->SetIgnoreLayout(false);
  wood.SetActive(false);
  game.Frame(0.02f);  // the row applies itself after Update
  // Now Wood is the one left out: Stone moves to the start and Brick to 20 + 120 + 10 = 150.
  EXPECT_FLOAT_EQ(leftEdge(stone), 20);
  EXPECT_FLOAT_EQ(leftEdge(brick), 150);
}

// A HUD as the levels have it: a bar across the top holding a centred row of three badges (each
// with a count text), and a panel with a button inside an object without a RectTransform.
struct Hud : Interface {
  // The initialisers run from top to bottom and each object needs its parent, so bar, row, badges
  // and then group, panel, button have to keep this order.
  GameObject& bar = Element("Bar", canvas, {0, 1}, {-40, 160});
  GameObject& row = Element("Row", bar, {0, 0}, {-20, -20});
  RowLayout& layout = *row.AddComponent<RowLayout>();
  // Wood has a LayoutElement from the start, so that a case can take it out of the row by its flag
  // alone.
  GameObject& wood = Badge("Wood", 100, true);
  GameObject& stone = Badge("Stone", 120);
  GameObject& brick = Badge("Brick", 80);
  GameObject& group = scene->CreateObject("Group", &canvas.transform());
  GameObject& panel = Element("Panel", group, {0.5f, 0.5f}, {300, 200}, {0, -100});
  GameObject& button = Element("Button", panel, {0.5f, 0}, {200, 60}, {0, 50});

  void SetUp() override {
    // Stretched across the top, the bar is 720 - 40 = 680 wide; the row fills it less 20 each way,
    // 660 x 140.
    bar.GetComponent<RectTransform>()->SetAnchors({0, 1}, {1, 1});
    bar.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
    row.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    layout.childAlignment = TextAlign::Center;
    // This text is on the row entry itself, while the counts are on children of the entries. The
    // difference decides whether a changed text lays the row out again.
    stone.AddComponent<UiText>()->SetText("Stone");
    Button(button);
    // One frame lets the row settle, so the tests begin with a finished layout and see only what
    // their own changes cause.
    game.Frame(1.0f / 60);
  }
  GameObject& Badge(const char* name, float width, bool layoutElement = false) {
    GameObject& badge = Element(name, row, {0.5f, 0.5f}, {width, 80});
    if (layoutElement) badge.AddComponent<LayoutElement>();
    Element("Count", badge, {0.5f, 0.5f}, {60, 40}).AddComponent<UiText>()->SetText("0");
    return badge;
  }
  RectTransform& Rt(GameObject& o) { return *o.GetComponent<RectTransform>(); }
  std::vector<RectTransform*> Elements() const {
    return scene->FindObjectsOfType<RectTransform>(true);
  }
  // Every element placed afresh from the canvases down, after every row laid out again.
  std::map<const RectTransform*, RectTransform::Frame> FullLayout() {
    // The rows go first, since they move their entries, and the walk below has to place those
    // entries where the rows put them.
    for (RowLayout* r : scene->FindObjectsOfType<RowLayout>(true)) r->Apply();
    std::map<const RectTransform*, RectTransform::Frame> frames;
    std::function<void(const GameObject&, const RectTransform::Frame&)> walk =
        [&](const GameObject& o, const RectTransform::Frame& outer) {
          // An object without a RectTransform, such as Group, gets a frame too and hands it on to
          // its children; it is just not recorded. The walk does not ask whether an object is
          // active, so hidden badges are in the result.
          const RectTransform::Frame f = RectTransform::Place(outer, o);
          if (const auto* rt = o.GetComponent<RectTransform>()) frames[rt] = f;
          for (const Transform* child : o.transform().Children()) walk(child->gameObject(), f);
        };
    for (Canvas* c : scene->FindObjectsOfType<Canvas>(true)) walk(c->gameObject(), {});
    return frames;
  }
  static bool Same(const RectTransform::Frame& a, const RectTransform::Frame& b) {
    auto near = [](glm::vec2 x, glm::vec2 y) {
      return glm::all(glm::lessThan(glm::abs(x - y), glm::vec2(1e-3f)));
    };
    // The two layouts may do their sums in a different order, so the values are compared within a
    // tolerance and not exactly.
    if (!near(a.rect.min, b.rect.min) || !near(a.rect.size, b.rect.size)) return false;
    for (int c = 0; c < 3; ++c)
      if (!near(glm::vec2(a.toCanvas[c]), glm::vec2(b.toCanvas[c])) ||
          std::abs(a.toCanvas[c].z - b.toCanvas[c].z) > 1e-3f)
        return false;
    return std::abs(a.scale - b.scale) < 1e-6f;
  }
};

TEST_F(Hud, AKeptLayoutAfterAChangeEqualsAFullLayout) {
  struct Case {
    const char* name;
    std::function<void(Hud&)> change;
  };
  // The changes add up: each case starts from what the ones before it left. Wood stays out of the
  // row once its flag is set, Brick lives in the panel after its move, and Stone is gone after it
  // is destroyed, so no later case may touch h.stone. Mind this when adding or moving a case.
  const Case cases[] = {
      {"a badge grows",
       [](Hud& h) {
         h.Rt(h.stone).SetSizeDelta({160, 80});
       }},
      {"a badge is hidden", [](Hud& h) { h.stone.SetActive(false); }},
      {"and shown again", [](Hud& h) { h.stone.SetActive(true); }},
      {"a badge leaves the row's layout",
       [](Hud& h) { h.wood.GetComponent<LayoutElement>()->SetIgnoreLayout(true); }},
      {"a new badge", [](Hud& h) { h.Badge("Plank", 90); }},
      {"a badge moves to the panel",
       [](Hud& h) { h.brick.transform().SetParent(&h.panel.transform(), false); }},
      {"a badge is destroyed", [](Hud& h) { h.scene->DestroyImmediate(h.stone); }},
      {"the row's spacing", [](Hud& h) { h.layout.spacing = 30; }},
      {"the row's alignment", [](Hud& h) { h.layout.childAlignment = TextAlign::Right; }},
      {"a badge's pivot",
       [](Hud& h) {
         h.Rt(h.wood).SetPivot({0, 0});
       }},
      {"a count",
       [](Hud& h) {
         h.wood.transform().GetChild(0)->gameObject().GetComponent<UiText>()->SetText("12");
       }},
      {"the bar's height",
       [](Hud& h) {
         h.Rt(h.bar).SetSizeDelta({-40, 200});
       }},
      {"the bar scaled",
       [](Hud& h) {
         h.bar.transform().SetLocalScale({1.5f, 1.5f, 1});
       }},
      {"the panel turned",
       [](Hud& h) {
         h.panel.transform().SetLocalEulerAngles({0, 0, 30});
       }},
      {"the panel's anchors",
       [](Hud& h) {
         h.Rt(h.panel).SetAnchors({0, 0}, {0.5f, 0.5f});
       }},
      {"the panel put on a screen point",
       [](Hud& h) {
         h.Rt(h.panel).SetScreenPosition({200, 300});
       }},
      {"the panel moves to the bar",
       [](Hud& h) { h.panel.transform().SetParent(&h.bar.transform(), false); }},
      {"a wider screen",
       [](Hud& h) {
         h.game.Input().screenSize = {1280, 720};
       }},
      {"a taller screen",
       [](Hud& h) {
         h.game.Input().screenSize = {1080, 2400};
       }},
      {"the reference resolution",
       [](Hud& h) {
         h.canvas.GetComponent<Canvas>()->SetReferenceResolution({1080, 1920});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(*this);
    game.Frame(1.0f / 60);
    std::map<const RectTransform*, RectTransform::Frame> kept;
    // The kept frames have to be read before FullLayout(), which applies the rows again and could
    // itself repair the stale layout this test looks for.
    for (const RectTransform* rt : Elements()) kept[rt] = rt->GetFrame();
    const auto full = FullLayout();
    // Both maps must hold the same elements, as kept.at() below throws for one that is absent.
    ASSERT_EQ(kept.size(), full.size());
    for (const auto& [rt, frame] : full)
      EXPECT_TRUE(Same(kept.at(rt), frame)) << rt->gameObject().Path();
  }
}

TEST_F(Hud, AnIdleFrameLaysOutNothingAndAChangeOnlyWhatItReaches) {
  // Reads each element first and takes its counter afterwards, so that placing done on demand by a
  // read is counted as well.
  auto placements = [&] {
    std::map<std::string, uint32_t> counts;
    for (const RectTransform* rt : Elements()) {
      (void)rt->GetFrame();  // read as drawing and pointer routing read it
      (void)rt->ContainsScreenPoint({360, 640});
      // Keyed by path, so the paths must be unique; the three Count objects differ by their badge.
      counts[rt->gameObject().Path()] = rt->PlacementCount();
    }
    return counts;
  };
  struct Case {
    const char* name;
    std::function<void(Hud&)> change;
    std::set<std::string> placedAgain;
    bool rowLaysOut;
  };
  // A change reaches the element and what is below it: the panel takes its button along, the
  // button nobody. A count's text touches neither the row nor a placement, while text on the entry
  // itself makes the row lay out once, with the same result and so no placement. When Stone grows
  // by 20 in the centred row, Wood moves 10 left and Brick 10 right, each with its count; the bar
  // and the row stay as they were.
  const Case cases[] = {
      {"nothing", [](Hud&) {}, {}, false},
      {"the button moves",
       [](Hud& h) {
         h.Rt(h.button).SetAnchoredPosition({0, 60});
       },
       {"Canvas/Group/Panel/Button"},
       false},
      {"the panel grows",
       [](Hud& h) {
         h.Rt(h.panel).SetSizeDelta({320, 200});
       },
       {"Canvas/Group/Panel", "Canvas/Group/Panel/Button"},
       false},
      {"a count inside a badge",
       [](Hud& h) {
         h.stone.transform().GetChild(0)->gameObject().GetComponent<UiText>()->SetText("3");
       },
       {},
       false},
      {"the text of a row entry",
       [](Hud& h) { h.stone.GetComponent<UiText>()->SetText("Stones"); },
       {},
       true},
      {"a badge grows",
       [](Hud& h) {
         h.Rt(h.stone).SetSizeDelta({140, 80});
       },
       {"Canvas/Bar/Row/Wood", "Canvas/Bar/Row/Wood/Count", "Canvas/Bar/Row/Stone",
        "Canvas/Bar/Row/Stone/Count", "Canvas/Bar/Row/Brick", "Canvas/Bar/Row/Brick/Count"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, since the counters only matter as a difference from the state the
    // last case left.
    const auto before = placements();
    const uint32_t layouts = layout.LayoutCount();
    c.change(*this);
    // Three frames and not one: the change must be paid for once, so a row that laid out every
    // frame would show 3 below instead of 1.
    for (int i = 0; i < 3; ++i) game.Frame(1.0f / 60);
    const auto after = placements();
    std::set<std::string> placedAgain;
    // The cases neither add nor rename objects, so each path is also in the earlier map and at()
    // finds it.
    for (const auto& [path, count] : after)
      if (count != before.at(path)) placedAgain.insert(path);
    EXPECT_EQ(placedAgain, c.placedAgain);
    EXPECT_EQ(layout.LayoutCount() - layouts, c.rowLaysOut ? 1u : 0u);
  }
}

}  // namespace
}  // namespace hw
