// The pointer router (UiRouting) over a scene that changes between a press and a release, and
// between two presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputSurface.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRouting.h"
#include "support/UiFixture.h"

namespace hw {
namespace {

// Gives the shared fixture a suite name of its own. The cases' lambdas capture nothing, so that
// they fit a plain function pointer, and get the fixture as an argument instead.
struct PointerRouter : test::UiWorld {};

// What happens to a pressed button before the pointer lifts decides what the release reaches.
TEST_F(PointerRouter, AReleaseReachesThePressedButtonAsItIsThen) {
  struct Case {
    const char* name;
    void (*between)(PointerRouter&, GameObject& buy);
    std::vector<std::string> log;
  };
  // A button destroyed or switched off hears nothing more. One made non-interactable still gets
  // its up, so that it is not left pressed, but the release is no click.
  const Case cases[] = {
      {"left alone", [](PointerRouter&, GameObject&) {}, {"Buy.down", "Buy.up", "Buy.click"}},
      {"destroyed",
       [](PointerRouter& t, GameObject& buy) { t.scene->DestroyImmediate(buy); },
       {"Buy.down"}},
      {"switched off", [](PointerRouter&, GameObject& buy) { buy.SetActive(false); }, {"Buy.down"}},
      {"made non-interactable",
       [](PointerRouter&, GameObject& buy) { buy.GetComponent<UiButton>()->interactable = false; },
       {"Buy.down", "Buy.up"}},
      {"moved to another canvas",
       [](PointerRouter& t, GameObject& buy) {
         // The button is still under the release point in its new canvas, so the press survives
         // the change of parent and ends in a click.
         buy.transform().SetParent(&t.MakeCanvas("Other", 1).transform(), false);
       },
       {"Buy.down", "Buy.up", "Buy.click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject& buy = Element("Buy", canvas, {0.5f, 0.5f}, {200, 100});
    Button(buy);
    Pointer(true, false, {360, 640});
    c.between(*this, buy);
    Pointer(false, true, {360, 640});
    EXPECT_EQ(log, c.log);
    // The cases share one scene, so the button has to go before the next one is made. It is looked
    // up by path and not through buy, which dangles after the case that destroyed it.
    if (GameObject* left = scene->Find("Canvas/Buy")) scene->DestroyImmediate(*left);
    if (GameObject* left = scene->Find("Other/Buy")) scene->DestroyImmediate(*left);
  }
}

// The router keeps what it found in the scene between presses: a change of the interface's
// hierarchy in between is seen by the next press.
TEST_F(PointerRouter, APressSeesTheInterfaceAsItIsNow) {
  struct Case {
    const char* name;
    void (*change)(PointerRouter&, GameObject& low, GameObject& high);
    std::string pressed;  // after the change
  };
  // Of two surfaces outside any canvas the later root wins; a surface inside a canvas beats both,
  // even when that canvas is an earlier root than High.
  const Case cases[] = {
      {"a surface made since",
       [](PointerRouter& t, GameObject&, GameObject&) {
         t.Surface(t.scene->CreateObject("Newest"));
       },
       "Newest.down"},
      {"the top one destroyed",
       [](PointerRouter& t, GameObject&, GameObject& high) { t.scene->DestroyImmediate(high); },
       "Low.down"},
      {"the low one moved into the canvas",
       [](PointerRouter& t, GameObject& low, GameObject&) {
         low.transform().SetParent(&t.canvas.transform(), false);
       },
       "Low.down"},
      {"a canvas added above the low one",
       [](PointerRouter&, GameObject& low, GameObject&) {
         // Low's new parent is a bare object at first and becomes a canvas only once Low is inside
         // it.
         GameObject& holder = low.GetScene().CreateObject("Holder");
         low.transform().SetParent(&holder.transform(), false);
         holder.AddComponent<Canvas>();
       },
       "Low.down"},
      {"the top one switched off",
       [](PointerRouter&, GameObject&, GameObject& high) { high.SetActive(false); }, "Low.down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroying an object changes the list being walked, so both loops go over a copy. The
    // fixture's canvas stays, since a case moves Low into it.
    for (Transform* root : std::vector<Transform*>(scene->Roots()))
      if (&root->gameObject() != &canvas) scene->DestroyImmediate(root->gameObject());
    for (Transform* child : std::vector<Transform*>(canvas.transform().Children()))
      scene->DestroyImmediate(child->gameObject());
    GameObject& low = scene->CreateObject("Low");
    Surface(low);
    GameObject& high = scene->CreateObject("High");
    Surface(high);
    log.clear();
    // Makes the router look at the scene before the change; without this tap it would have nothing
    // kept that could be out of date.
    Tap({100, 100}, {100, 100});
    ASSERT_EQ(log.front(), "High.down");
    c.change(*this, low, high);
    log.clear();
    Tap({100, 100}, {100, 100});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), c.pressed);
  }
}

// A press that a scene change cuts short is not released into the next scene.
TEST_F(PointerRouter, APressLeftInAnOldSceneReachesNothingInTheNewOne) {
  Button(Element("Buy", canvas, {0.5f, 0.5f}, {200, 100}));
  Pointer(true, false, {360, 640});
  scene = &game.NewScene("next");
  Surface(scene->CreateObject("Play"));
  // This release ends the press on Buy. Play lies under the pointer but never heard a down, so it
  // must not get an up; the tap that follows shows that the new scene does take presses.
  Pointer(false, true, {360, 640});
  Tap({360, 640}, {360, 640});
  EXPECT_EQ(log, (std::vector<std::string>{"Buy.down", "Play.down", "Play.up"}));
}

}  // namespace
}  // namespace hw
