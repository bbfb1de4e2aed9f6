#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// The root of a block of screen-space interface. Its descendants are placed by RectTransform
// in canvas units: reference pixels of a `referenceResolution` canvas (720 x 1280 portrait),
// scaled so that the reference fits the screen; the longer side of a screen with another aspect
// gets more canvas units. Canvas units and screen pixels both have (0, 0) at the bottom-left,
// y up. Canvases draw in `sortOrder`, lowest first (ties in hierarchy order), over the world.
//
// The elements below keep their placement until something they are placed by changes (see
// RectTransform); a new screen size reaches every element at its next read, a new reference
// resolution through SetReferenceResolution.
class Canvas : public Component {
  HW_COMPONENT(Canvas)
 public:
  void Reflect(Fields& fields) override;

  // scaling (for the game's current screen size, Input().screenSize)
  float ScaleFactor() const;     // screen pixels per canvas unit
  glm::vec2 CanvasSize() const;  // the whole screen in canvas units
  static float ScaleFactor(const glm::vec2& screenSize, const glm::vec2& reference);
  void SetReferenceResolution(const glm::vec2& reference);

  int sortOrder = 0;

 private:
  void PlaceAfresh();  // every element of this canvas is placed again at its next read

  glm::vec2 referenceResolution_{720.0f, 1280.0f};
};

}  // namespace hw
