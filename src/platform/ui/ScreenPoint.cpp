/*
 * Converts between screen pixels, canvas units and an element's own space. Screen pixels are the
 * common ground: a point from one canvas is turned into pixels with that canvas's scale and
 * divided by the other's. Functions that need an inverse matrix test its determinant first and
 * return false before writing anything.
 */
#include "platform/ui/ScreenPoint.h"

#include <cmath>

#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace hw {

namespace {
constexpr float kMinDeterminant = 1e-12f;  // below: a zero scale on the way, nothing shows
}

bool ScreenToLocalPoint(const RectTransform& rect, const glm::vec2& screen, glm::vec2& local) {
  const RectTransform::Frame f = RectTransform::FrameOf(rect.gameObject());
  // Written as a negated comparison so that a NaN determinant or scale is refused too.
  if (!(std::abs(glm::determinant(f.toCanvas)) > kMinDeterminant) || !(f.scale > 0.0f))
    return false;
  local = glm::vec2(glm::inverse(f.toCanvas) * glm::vec3(screen / f.scale, 1.0f));
  return true;
}

bool PivotInSpaceOf(const RectTransform& source, const RectTransform& space, glm::vec2& local) {
  return ScreenToLocalPoint(space, source.ScreenPosition(), local);
}

bool PlaceOver(RectTransform& element, const RectTransform& target) {
  // anchoredPosition moves the pivot through the parent's matrix
  const RectTransform::Frame own = RectTransform::FrameOf(element.gameObject());
  const Transform* parent = element.transform().Parent();
  const glm::mat3 parentToCanvas =
      parent ? RectTransform::FrameOf(parent->gameObject()).toCanvas : glm::mat3(1.0f);
  if (!(std::abs(glm::determinant(parentToCanvas)) > kMinDeterminant) || !(own.scale > 0.0f))
    return false;
  // Column 2 of toCanvas is where the element's pivot lies. With scale 2, a target at pixel 300 is
  // at 150 units; a pivot at 100 gives a delta of 50.
  const glm::vec2 delta = target.ScreenPosition() / own.scale - glm::vec2(own.toCanvas[2]);
  // The delta is a direction, so its third component is 0 and the parent's translation drops out.
  // Under a parent scaled by 2, a delta of 50 moves anchoredPosition by 25.
  element.SetAnchoredPosition(element.AnchoredPosition() +
                              glm::vec2(glm::inverse(parentToCanvas) * glm::vec3(delta, 0.0f)));
  return true;
}

bool WorldToScreenPoint(const Scene& scene, const glm::vec3& world, glm::vec3& screen) {
  const Camera* camera = Camera::Main(scene);
  if (!camera) return false;
  screen = camera->WorldToScreenPoint(world, scene.GetGame().Input().screenSize);
  return true;
}

}  // namespace hw
