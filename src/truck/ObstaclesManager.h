#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "truck/CarriageData.h"

namespace hw {

class Collider;

// Stops the truck in front of obstacles, one per level scene, published as `Instance`.
//
// An obstacle trigger's enter report blocks the truck at once (IsObstacle, so its speed is 0).
// From then on, every frame, the look-ahead ray (kRayLength units from the truck's position
// along its heading, against `layerMask`) keeps it blocked while it hits and releases it at the
// first frame it misses; a stay report blocks it again while the ray hits. The heading is the
// truck's forwardVec, or its body's facing while no drag has set one. Each change writes
// "Colliding......." or "Not Colliding......." to the log. Reports arriving while the scene has
// no truck are ignored.
class ObstaclesManager : public Component {
  HW_COMPONENT(ObstaclesManager)
 public:
  static constexpr float kRayLength = 20.0f;
  static constexpr const char* kBlockedLine = "Colliding.......";
  static constexpr const char* kReleasedLine = "Not Colliding.......";

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // class-level
  static ObstaclesManager* Instance() { return instance; }

  // the obstacle triggers' reports
  void OnObstacleEnter(Collider& other);
  void OnObstacleStay(Collider& other);

  // The look-ahead ray hits an obstacle.
  bool ObstacleAhead() const;
  bool Colliding() const { return colliding; }

  int layerMask = 0;           // the obstacles' layers (bit n = layer n)
  Ref<CarriageData> carriage;  // the scene's truck when unset

 private:
  void Block();
  static ObstaclesManager* instance;
  bool colliding = false;
};

}  // namespace hw
