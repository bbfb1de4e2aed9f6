// A button's click is heard: the click clip after the handlers, only for a click, only while the
// audio output is not muted.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hw
