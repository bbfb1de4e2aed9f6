/*
 * Relays trigger reports to the obstacle manager, which is looked up in Start because it publishes
 * itself in Awake.
 */
#include "truck/ObstacleTrigger.h"

namespace hw {

HW_DEFINE_COMPONENT(ObstacleTrigger)

void ObstacleTrigger::Start() {
  obstacleManager = ObstaclesManager::Instance();
}

void ObstacleTrigger::OnTriggerEnter(Collider& other) {
  if (obstacleManager) obstacleManager->OnObstacleEnter(other);
}

void ObstacleTrigger::OnTriggerStay(Collider& other) {
  if (obstacleManager) obstacleManager->OnObstacleStay(other);
}

}  // namespace hw
