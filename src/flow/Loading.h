#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// The boot scene's step: in its first frame it loads the level scene of the real level number,
// which the boot scene's GameResourceManager has loaded by then.
class Loading : public Component {
  HW_COMPONENT(Loading)
 public:
  void Start() override;
};

}  // namespace hw
