#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"

namespace hw {

HW_DEFINE_COMPONENT(RectTransform)

namespace {

glm::mat3 Translate2(const glm::vec2& t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

// Rotation about z (from where the local x axis turns) and scale in x and y.
glm::mat3 RotateScale2(const Transform& t) {
  const glm::vec3 x = t.LocalRotation() * glm::vec3(1, 0, 0);
  const float angle = std::atan2(x.y, x.x);
  const float c = std::cos(angle), s = std::sin(angle);
  const glm::vec3 scale = t.LocalScale();
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  return m;
}

}  // namespace

void RectTransform::Reflect(Fields& f) {
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("anchoredPosition", anchoredPosition);
  f("sizeDelta", sizeDelta);
}

RectTransform::Frame RectTransform::Place(const Frame& outer, const GameObject& object) {
  if (const auto* canvas = object.GetComponent<Canvas>()) {
    Frame f;
    f.rect = {glm::vec2(0.0f), canvas->CanvasSize()};
    f.scale = canvas->ScaleFactor();
    return f;
  }
  const auto* rt = object.GetComponent<RectTransform>();
  if (!rt) return outer;
  const glm::vec2 aMin = outer.rect.min + rt->anchorMin * outer.rect.size;
  const glm::vec2 aMax = outer.rect.min + rt->anchorMax * outer.rect.size;
  const glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
  const glm::vec2 pivotAt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
  Frame own;
  own.rect = {-rt->pivot * size, size};
  own.toCanvas = outer.toCanvas * Translate2(pivotAt) * RotateScale2(object.transform());
  own.scale = outer.scale;
  return own;
}

RectTransform::Frame RectTransform::FrameOf(const GameObject& object) {
  if (object.GetComponent<Canvas>()) return Place(Frame{}, object);
  const Transform* parent = object.transform().Parent();
  return Place(parent ? FrameOf(parent->gameObject()) : Frame{}, object);
}

RectTransform::Rect RectTransform::LocalRect() const {
  return FrameOf(gameObject()).rect;
}

glm::mat3 RectTransform::CanvasMatrix() const {
  return FrameOf(gameObject()).toCanvas;
}

glm::vec2 RectTransform::CanvasPosition() const {
  return glm::vec2(CanvasMatrix()[2]);
}

glm::vec2 RectTransform::ScreenPosition() const {
  const Frame f = FrameOf(gameObject());
  return glm::vec2(f.toCanvas[2]) * f.scale;
}

void RectTransform::SetScreenPosition(const glm::vec2& screen) {
  const Frame f = FrameOf(gameObject());
  const glm::vec2 target = screen / f.scale;
  const glm::vec2 now(f.toCanvas[2]);
  // the pivot moves with anchoredPosition through the parent's matrix
  const Transform* parent = transform().Parent();
  const glm::mat3 parentToCanvas =
      parent ? FrameOf(parent->gameObject()).toCanvas : glm::mat3(1.0f);
  const glm::vec2 delta = glm::vec2(glm::inverse(parentToCanvas) * glm::vec3(target - now, 0.0f));
  anchoredPosition += delta;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
  const Frame f = FrameOf(gameObject());
  const glm::vec3 local = glm::inverse(f.toCanvas) * glm::vec3(screen / f.scale, 1.0f);
  return f.rect.Contains(glm::vec2(local));
}

Canvas* RectTransform::GetCanvas() const {
  return gameObject().GetComponentInParent<Canvas>(true);
}

}  // namespace hw
