#pragma once
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Collider;

// Runs designer-wired handlers when a collider on one of the `layerMask` layers (bit n =
// layer n) enters or leaves the volume beside it; stays do nothing.
class TriggerManager : public Component {
  HW_COMPONENT(TriggerManager)
 public:
  void Reflect(Fields& fields) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  std::vector<HandlerRef> enterEvent;  // called in order, without an argument
  std::vector<HandlerRef> exitEvent;
  int layerMask = 0;
};

}  // namespace hw
