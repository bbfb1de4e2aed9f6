#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// Interface text inside its RectTransform, in DejaVu Sans (bold when `bold`). `fontSize` is the
// font's size (its em) in canvas units; lines are about 1.16 × fontSize apart. Lines break at "\n"
// and, with `wrap`, between words that would leave the rectangle; without `wrap` a line wider
// than the rectangle is drawn smaller to fit its width. An outline of `outlineWidth`
// canvas units in `outlineColor` keeps it readable over the world. A new text (SetText) is told
// to the layout of the element's parent.
class UiText : public Component {
  HW_COMPONENT(UiText)
 public:
  void Reflect(Fields& fields) override;

  const std::string& Text() const { return text; }
  void SetText(std::string t);

  std::string text;
  float fontSize = 40.0f;
  glm::vec4 color{1.0f};
  TextAlign alignment = TextAlign::Center;
  TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
  bool bold = true;
  bool wrap = true;
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace hw
