#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"

namespace hw {

// A box relative to an object: its centre offset and its size.
struct HeightBounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  void Reflect(Fields& fields);
};

// Keeps its object on the ground: every frame it casts `bounds` straight down (at most
// kCastDistance) against `groundLayers` and eases its height to the hit's height plus
// `offsetPosY` at clamp(10 dt) of the way; with no hit the height stays.
class HeightManager : public Component {
  HW_COMPONENT(HeightManager)
 public:
  static constexpr float kCastDistance = 50.0f;
  static constexpr float kFollowRate = 10.0f;  // per second

  void Reflect(Fields& fields) override;
  void Update() override;

  float offsetPosY = 0.0f;  // height above the ground
  HeightBounds bounds;      // the shape cast down, relative to the object
  int groundLayers = 0;     // layer mask (bit n = layer n)
};

// Keeps its object on the ground and tilts it to the slope: every frame it casts a ray down
// from `pos1` and, only if that hits, from `pos2`. With both hits the height eases to
// `offsetPosY` over their mean height and the facing takes the slope from pos2's hit to pos1's
// (probes whose hits coincide give no slope: the tilt is skipped); otherwise nothing changes.
class HeightManager1 : public Component {
  HW_COMPONENT(HeightManager1)
 public:
  void Reflect(Fields& fields) override;
  void Update() override;

  float offsetPosY = 0.0f;
  HeightBounds bounds;  // not read: the editor's drawing only
  int groundLayers = 0;
  Ref<GameObject> pos1;  // front probe
  Ref<GameObject> pos2;  // back probe
};

}  // namespace hw
