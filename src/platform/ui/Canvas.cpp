#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"

namespace hw {

HW_DEFINE_COMPONENT(Canvas)

void Canvas::Reflect(Fields& f) {
  f("referenceResolution", referenceResolution);
  f("sortOrder", sortOrder);
}

float Canvas::ScaleFactor(const glm::vec2& screen, const glm::vec2& reference) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor() const {
  return ScaleFactor(glm::vec2(game().Input().screenSize), referenceResolution);
}

glm::vec2 Canvas::CanvasSize() const {
  return glm::vec2(game().Input().screenSize) / ScaleFactor();
}

}  // namespace hw
