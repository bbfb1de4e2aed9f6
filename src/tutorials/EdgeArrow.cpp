/*
 * Points the player to an off-screen tutorial target by moving and turning one UI element along
 * the screen's border. Start picks up the 3D arrow; Update then projects its world position to the
 * screen each frame and lets Place decide whether the border arrow is needed and where. When any
 * step of that fails, the element is hidden.
 */
#include "tutorials/EdgeArrow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/ScreenPoint.h"
#include "tutorials/Tutorial.h"

namespace hw {

HW_DEFINE_COMPONENT(EdgeArrow)

void EdgeArrow::Reflect(Fields& fields) {
  fields("edge", edge);
  fields("inset", inset);
  fields("topBand", topBand);
  fields("hudBand", hudBand);
}

// Takes the arrow of the first manager that has one set. The element is hidden here so that it
// does not show before the first Update has placed it.
void EdgeArrow::Start() {
  for (TutorialManager* manager : scene().FindObjectsOfType<TutorialManager>(true))
    if (manager->tutorialArrow) {
      arrow = manager->tutorialArrow;
      break;
    }
  if (edge) edge->gameObject().SetActive(false);
}

// For example, with the default insets a 1080 x 1920 screen gives a safe area from (80, 80) to
// (1000, 1660), centred on (540, 870). A target in front of the camera at (1540, 870) is off the
// right side, so `way` is (1, 0) and `at` is (1000, 870).
bool EdgeArrow::Place(const glm::vec3& screen, const glm::vec2& size, glm::vec2& at,
                      glm::vec2& way) const {
  const glm::vec2 low(inset, inset);
  const glm::vec2 high(size.x - inset, size.y - topBand);
  // A screen too small for the insets leaves no border to stand on. `at` and `way` stay unset on
  // this and the other false return.
  if (high.x <= low.x || high.y <= low.y) return false;
  const glm::vec2 centre = 0.5f * (low + high);
  glm::vec2 d = glm::vec2(screen) - centre;
  if (screen.z < 0.0f) d = -d;  // behind the camera the picture is mirrored
  const bool seen = screen.z > 0.0f && screen.x >= 0.0f && screen.x <= size.x && screen.y >= 0.0f &&
                    screen.y <= size.y - hudBand;
  if (seen) return false;
  // A target on the centre itself, for instance straight behind the camera, gives no direction.
  // Down is used, since normalizing a zero vector would yield NaN.
  if (glm::dot(d, d) < 1e-6f) d = {0.0f, -1.0f};
  way = glm::normalize(d);
  // the border point along the way: the nearer of the two sides it heads for
  const glm::vec2 half = 0.5f * (high - low);
  // The distance along `way` to the side it heads for. A way parallel to that side gets a huge
  // distance, which avoids a division by zero and lets the other side win the min.
  const float sx = std::abs(way.x) > 1e-6f ? half.x / std::abs(way.x) : 1e9f;
  const float sy = std::abs(way.y) > 1e-6f ? half.y / std::abs(way.y) : 1e9f;
  at = centre + way * std::min(sx, sy);
  return true;
}

bool EdgeArrow::Showing() const {
  return edge && edge->gameObject().ActiveSelf();
}

void EdgeArrow::Update() {
  RectTransform* element = edge;
  if (!element) return;
  GameObject* target = arrow;
  bool show = false;
  if (target && target->ActiveInHierarchy()) {
    const glm::vec3 world = target->transform().Position();
    if (VirtualCamera* camera = VirtualCamera::Live(scene())) camera->FramePoint(world);
    glm::vec3 screen;
    glm::vec2 at, way;
    const glm::vec2 size(game().Input().screenSize);
    if (WorldToScreenPoint(scene(), world, screen) && Place(screen, size, at, way)) {
      show = true;
      if (!element->gameObject().ActiveSelf()) element->gameObject().SetActive(true);
      element->SetScreenPosition(at);
      // the icon points up (+y) at rest; turn it to the way
      const float angle = std::atan2(-way.x, way.y);
      // A positive angle about z turns counterclockwise, hence the negated x: a way of (1, 0)
      // gives -90 degrees, from up to right.
      element->transform().SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
    }
  }
  if (!show && element->gameObject().ActiveSelf()) element->gameObject().SetActive(false);
}

}  // namespace hw
