#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "truck/ObstaclesManager.h"

namespace hw {

// An obstacle's volume: forwards the enter and stay reports of any collider to the scene's
// ObstaclesManager (taken at Start); without one the reports are ignored.
class ObstacleTrigger : public Component {
  HW_COMPONENT(ObstacleTrigger)
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  Ref<ObstaclesManager> obstacleManager;
};

}  // namespace hw
