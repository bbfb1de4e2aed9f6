#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Sprite;

enum class FillMethod { Horizontal, Vertical, Radial };

// An interface picture filling its RectTransform: `sprite` tinted by `color` (no sprite: a
// plain rectangle of `color`). `fillAmount` (0 to 1) shows part of it: from the left
// (horizontal), from the bottom (vertical) or clockwise from the top (radial). An image with
// `raycastTarget` stops the pointer from reaching input surfaces below it.
class UiImage : public Component {
  HW_COMPONENT(UiImage)
 public:
  void Reflect(Fields& fields) override;

  // picture
  Sprite* GetSprite() const { return sprite; }
  void SetSprite(Sprite* s) { sprite = s; }
  const glm::vec4& Color() const { return color; }
  void SetColor(const glm::vec4& c) { color = c; }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);  // clamped to [0, 1]

  Sprite* sprite = nullptr;
  glm::vec4 color{1.0f};
  float fillAmount = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;  // draw the picture square, centred in the rectangle
  bool raycastTarget = false;
  std::string unknownFillMethod;
};

}  // namespace hw
