/*
 * A test lays out its scene with the helpers, then drives it by Pointer or Tap, which write the
 * input state and route it at once, without running a game frame. The Listener put beside a button
 * or surface writes to the world's one log, so the calls of several objects read as one ordered
 * list.
 */
#pragma once
// An interface scene for the pointer's tests: a canvas, elements placed by anchor and size,
// buttons and input surfaces whose handlers note their calls in `log`, and the pointer routed
// through RouteUiInput.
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

namespace hw::test {

// Notes every handler call as "<object>.<method>".
class Listener : public Component {
  HW_COMPONENT_INLINE(Listener)
 public:
  std::vector<std::string>* log = nullptr;
  HandlerRef Handler(const std::string& method) {
    HandlerRef h;
    h.target = method;
    h.component = this;
    // The lambda reads log when it is called, not when it is made, so log must point at a vector
    // before the first pointer event arrives.
    h.method = [this, method](Component&, const std::string&) {
      log->push_back(gameObject().Name() + "." + method);
    };
    return h;
  }
};

struct UiWorld : ::testing::Test {
  // Members initialize in declaration order: the scene needs game, and canvas calls MakeCanvas,
  // which needs scene.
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
    // A press and a release in one step, Pointer(true, true, at), count as not held, and so does a
    // step with neither.
    in.pointerDown = pressed && !released;
    RouteUiInput(game);
  }
  // Routes twice, with its own position for the press and for the release, so a test can let go
  // away from where it pressed.
  void Tap(glm::vec2 down, glm::vec2 up) {
    Pointer(true, false, down);
    Pointer(false, true, up);
  }
};

}  // namespace hw::test
