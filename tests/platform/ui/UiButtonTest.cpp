// A button's click is heard: the click clip after the handlers, only for a click, only while the
// audio output is not muted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/render/AudioClip.h"
#include "platform/services/HeadlessServices.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"

namespace hw {
namespace {

struct ButtonClick : ::testing::Test {
  Game game;
  Scene& scene = game.NewScene("ui");
  GameObject& object = scene.CreateObject("Button");
  UiButton& button = *object.AddComponent<UiButton>();
  std::vector<size_t> heardByHandler;  // the sounds played when the click handler ran

  void SetUp() override {
    object.AddComponent<RectTransform>();
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(UiButton::kClickClip);
    game.Assets().Add(std::move(clip));
    HandlerRef h;
    h.target = "Note";
    h.component = &button;
    h.method = [this](Component&, const std::string&) {
      heardByHandler.push_back(Audio().played.size());
    };
    button.onClick.push_back(h);
  }
  RecordingAudio& Audio() { return static_cast<RecordingAudio&>(game.Audio()); }
};

TEST_F(ButtonClick, AClickIsHeardAfterItsHandlers) {
  button.PointerDown();
  EXPECT_TRUE(Audio().played.empty()) << "a press alone is not a click";
  button.PointerUp(true);
  EXPECT_EQ(Audio().played, std::vector<std::string>{UiButton::kClickClip});
  EXPECT_EQ(heardByHandler, std::vector<size_t>{0});
}

TEST_F(ButtonClick, NoClickNoSound) {
  const struct {
    const char* why;
    void (*setup)(ButtonClick&);
    bool over;
  } cases[] = {
      {"released away from the button", [](ButtonClick&) {}, false},
      {"not interactable", [](ButtonClick& f) { f.button.SetInteractable(false); }, true},
      {"the output muted", [](ButtonClick& f) { f.Audio().SetMuted(true); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Audio().played.clear();
    Audio().SetMuted(false);
    button.SetInteractable(true);
    c.setup(*this);
    button.PointerDown();
    button.PointerUp(c.over);
    EXPECT_TRUE(Audio().played.empty());
  }
}

TEST(ButtonClickWithoutClip, ContentWithoutTheClickClipClicksSilently) {
  Game game;
  GameObject& o = game.NewScene("ui").CreateObject("Button");
  o.AddComponent<RectTransform>();
  auto* button = o.AddComponent<UiButton>();
  button->PointerDown();
  button->PointerUp(true);
  EXPECT_TRUE(static_cast<RecordingAudio&>(game.Audio()).calls.empty());
}

// A press runs the list as it was when the press came: a handler may rewire the list, press
// another button from inside its own call, or destroy the button, and the handlers after it
// still run, once each, from a copy that outlives the button. The press after shows the list
// as the handlers left it.
TEST(ButtonHandlers, APressRunsTheListAsItWas) {
  struct Fixture {
    Game game;
    Scene& scene = game.NewScene("ui");
    GameObject& object = scene.CreateObject("Button");
    UiButton& button = *object.AddComponent<UiButton>();
    GameObject& otherObject = scene.CreateObject("Other");
    UiButton& other = *otherObject.AddComponent<UiButton>();
    std::vector<std::string> ran;

    // a handler on `on` that notes `name` (a target longer than a short string's room)
    HandlerRef Note(Component& on, const std::string& name, std::function<void()> also = {}) {
      HandlerRef h;
      h.target = "Recorder.Note " + name + ", a target of some length";
      h.component = &on;
      h.method = [this, name, also](Component&, const std::string&) {
        ran.push_back(name);
        if (also) also();
      };
      return h;
    }
  };
  using Names = std::vector<std::string>;
  const struct {
    const char* why;
    void (*first)(Fixture&);  // what the first handler does besides noting itself
    Names firstPress, secondPress;
    bool destroys;
  } cases[] = {
      {"does nothing else", [](Fixture&) {}, {"first", "second"}, {"first", "second"}, false},
      {"rewires the list",
       [](Fixture& f) { f.button.onPointerDown = {f.Note(f.other, "rewired")}; },
       {"first", "second"},
       {"rewired"},
       false},
      {"presses another button",
       [](Fixture& f) { f.other.PointerDown(); },
       {"first", "other", "other again", "second"},
       {"first", "other", "other again", "second"},
       false},
      {"destroys the button",
       [](Fixture& f) { f.scene.DestroyImmediate(f.object); },
       {"first", "second"},
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Fixture f;
    f.other.onPointerDown = {f.Note(f.other, "other"), f.Note(f.other, "other again")};
    // "second" is the other button's, so that it may run after this one is gone
    f.button.onPointerDown = {f.Note(f.button, "first", [&f, &c] { c.first(f); }),
                              f.Note(f.other, "second")};
    f.button.PointerDown();
    EXPECT_EQ(f.ran, c.firstPress);
    if (c.destroys) continue;
    f.ran.clear();
    f.button.PointerDown();
    EXPECT_EQ(f.ran, c.secondPress);
  }
}

}  // namespace
}  // namespace hw
