#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class GameObject;
class Scene;

// A camera placement that the CameraBrain of the main camera shows while this component's
// object is active. Of the live virtual cameras of a scene the one with the highest `priority`
// wins; among equals, the one activated last. With `follow` set the placement sits at the
// follow target's position plus `followOffset` (world axes); with `lookAt` set it faces the
// look-at target's position; otherwise its own Transform gives position and facing. The brain
// writes the resulting placement back into this object's Transform every frame.
//
// Framing. A following camera with `maxPullBack` above 1 (or asked with a larger limit) keeps
// the points asked for with
// FramePoint inside its safe area: the screen less `safeArea`'s shares of its width and height
// (left, bottom, right, top: the top share is the HUD's band, the bottom one the thumb's).
// It pulls back along `followOffset` (the offset times a factor within 1..maxPullBack (or a
// larger limit asked for this frame), the
// least that frames every point, the most when none does), so the follow target keeps its
// place on the screen; the factor eases towards its goal at `framingSpeed` per second of game
// time (the first framed pose takes it at once) and back to 1 when nothing is asked. Points are
// asked for every frame before the late update (they are forgotten after each UpdatePose); at most
// kMaxFramePoints count.
class VirtualCamera : public Component {
  HW_COMPONENT(VirtualCamera)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // targets
  GameObject* Follow() const { return follow.get(); }
  void SetFollow(GameObject* target) { follow = target; }
  GameObject* LookAt() const { return lookAt.get(); }
  void SetLookAt(GameObject* target) { lookAt = target; }

  // selection
  // The live virtual camera of `scene` that takes the view, or null.
  static VirtualCamera* Live(const Scene& scene);

  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 50.0f;
  };
  // Places the object after its targets and returns the placement.
  Pose UpdatePose();

  // framing
  static constexpr int kMaxFramePoints = 24;
  // For this frame's pose; `limit` above maxPullBack lets this frame pull back further (the
  // first view of a level, which shows every site).
  void FramePoint(const glm::vec3& world, float limit = 0.0f);
  float PullBack() const { return pullBack_; }
  // The pull-back factor within 1..maxPullBack that frames `points` from `target` for a screen
  // of `aspect` (width / height), with this camera's rotation, field of view and safe area.
  float PullBackFor(const glm::vec3& target, const glm::vec3* points, int count, float aspect,
                    float limit = 0.0f) const;
  // Whether `world` shows inside the safe area from `position` (with this camera's rotation).
  bool InSafeArea(const glm::vec3& position, const glm::vec3& world, float aspect) const;

  Ref<GameObject> follow;
  Ref<GameObject> lookAt;
  glm::vec3 followOffset{0.0f, 20.0f, -14.0f};
  int priority = 10;
  float fieldOfView = 50.0f;
  float blendTime = -1.0f;   // seconds to blend in; below 0: the brain's default
  float maxPullBack = 1.0f;  // 1: no framing
  glm::vec4 safeArea{0.06f, 0.14f, 0.06f, 0.2f};  // left, bottom, right, top shares kept free
  float framingSpeed = 2.0f;                      // of the pull-back factor, per second

 private:
  uint64_t activation_ = 0;
  float pullBack_ = 1.0f;
  bool framed_ = false;  // the first framed pose takes its goal at once
  glm::vec3 framePoints_[kMaxFramePoints];
  int framePointCount_ = 0;
  float frameLimit_ = 0.0f;  // the largest limit asked this frame
};

}  // namespace hw
