/*
 * Turns the screen size and the reference resolution into the scale and size from which
 * RectTransform builds a canvas's frame. Both are computed at each call, so a new reference only
 * has to mark the placements made from the old one as stale.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_COMPONENT(Canvas)

void Canvas::Reflect(Fields& f) {
  const glm::vec2 before = referenceResolution_;
  f("referenceResolution", referenceResolution_);
  f("sortOrder", sortOrder);
  if (referenceResolution_ != before) PlaceAfresh();  // written by a load or a copy
}

void Canvas::SetReferenceResolution(const glm::vec2& reference) {
  if (reference == referenceResolution_) return;
  referenceResolution_ = reference;
  PlaceAfresh();
}

void Canvas::PlaceAfresh() {
  // InvalidateBelow starts at the children, so the element on the canvas object itself is marked
  // here.
  if (RectTransform* own = gameObject().GetComponent<RectTransform>()) own->placed_ = false;
  RectTransform::InvalidateBelow(transform());
}

float Canvas::ScaleFactor(const glm::vec2& screen, const glm::vec2& reference) {
  if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  // The smaller ratio lets the whole reference fit: for 720 x 1280, a 1440 x 1280 screen gives
  // min(2, 1) = 1 and a CanvasSize of 1440 x 1280.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::ScaleFactor() const {
  return ScaleFactor(glm::vec2(game().Input().screenSize), referenceResolution_);
}

glm::vec2 Canvas::CanvasSize() const {
  return glm::vec2(game().Input().screenSize) / ScaleFactor();
}

}  // namespace hw
