/*
 * Keeps one list of enabled cameras for the whole process, picks a scene's main camera from it and
 * maps world points to pixels. OnEnable and OnDisable must stay paired, because the list holds
 * plain pointers.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Transform.h"

namespace hw {

HW_DEFINE_COMPONENT(Camera)

namespace {
// Active and enabled cameras of every live scene, in the order they were enabled.
std::vector<Camera*>& LiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::Reflect(Fields& f) {
  f("fieldOfView", fieldOfView);
  f("nearClip", nearClip);
  f("farClip", farClip);
  f("backgroundColor", backgroundColor);
}

void Camera::OnEnable() {
  LiveCameras().push_back(this);
}

void Camera::OnDisable() {
  auto& live = LiveCameras();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// A tagged camera wins even if it was enabled after others; the result is null when the scene has
// no camera in the list.
Camera* Camera::Main(const Scene& scene) {
  Camera* first = nullptr;
  for (Camera* c : LiveCameras()) {
    if (&c->gameObject().GetScene() != &scene) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const glm::vec3 r = t.Right(), u = t.Up(), f = t.Forward(), p = t.Position();
  glm::mat4 view(1.0f);
  // rows: right, up, forward; glm is column-major, so view[column][row]
  for (int i = 0; i < 3; ++i) {
    view[i][0] = r[i];
    view[i][1] = u[i];
    view[i][2] = f[i];
  }
  // The translation is the position measured along each axis, negated: a camera at z = -10 looking
  // along +z sees the world origin at view z = 10.
  view[3][0] = -glm::dot(r, p);
  view[3][1] = -glm::dot(u, p);
  view[3][2] = -glm::dot(f, p);
  return view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::ivec2& screenSize) const {
  const float aspect = screenSize.y > 0 ? float(screenSize.x) / float(screenSize.y) : 1.0f;
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(aspect) * view;
  // Here w equals the view depth, so a point level with the camera would divide by zero; it gets
  // pixel (0, 0) instead.
  if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * float(screenSize.x), (ndc.y * 0.5f + 0.5f) * float(screenSize.y),
          view.z};
}

}  // namespace hw
