/*
 * Builds a self-contained scene that covers the screen with a load error. A canvas with a high
 * sort order holds a plain background and a text block, both stretched by one helper so that they
 * follow the screen size. The text comes from a separate function that needs no Game.
 */
#include "app/FailureScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hw {

namespace {
constexpr size_t kMaxLineChars = 300;

// With the anchors on the parent's corners, the size delta is added to the parent's size: a margin
// of 36 gives -72, 36 for each of two opposite sides.
RectTransform& Stretch(GameObject& o, float margin) {
  auto* rect = o.AddComponent<RectTransform>();
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect->SetSizeDelta({-2.0f * margin, -2.0f * margin});
  return *rect;
}
}  // namespace

std::string FailureScene::Message(const std::string& sceneName,
                                  const std::vector<std::string>& errors) {
  std::string text = "The scene '" + sceneName + "' could not be loaded.";
  for (size_t i = 0; i < errors.size() && i < kMaxLines; ++i) {
    std::string line = errors[i];
    // 297 characters and three dots make exactly the limit of 300.
    if (line.size() > kMaxLineChars) line = line.substr(0, kMaxLineChars - 3) + "...";
    text += "\n\n" + line;
  }
  // With 15 errors, 12 are shown and the last line says 3 more.
  if (errors.size() > kMaxLines)
    text += "\n\n(" + std::to_string(errors.size() - kMaxLines) + " more in the log)";
  return text;
}

std::unique_ptr<Scene> FailureScene::Build(Game& game, const std::string& sceneName,
                                           const std::vector<std::string>& errors) {
  auto scene = std::make_unique<Scene>(game, kName);
  GameObject& root = scene->CreateObject("Failure");
  root.AddComponent<Canvas>()->sortOrder = 1000;
  GameObject& background = scene->CreateObject("Background", &root.transform());
  Stretch(background, 0.0f);
  background.AddComponent<UiImage>()->SetColor({0.12f, 0.12f, 0.14f, 1.0f});
  GameObject& message = scene->CreateObject("Message", &root.transform());
  Stretch(message, 36.0f);
  auto* text = message.AddComponent<UiText>();
  text->SetText(Message(sceneName, errors));
  text->fontSize = 26.0f;
  text->alignment = TextAlign::Left;
  text->verticalAlignment = TextVerticalAlign::Top;
  text->bold = false;
  text->wrap = true;
  return scene;
}

}  // namespace hw
