#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class WorldText;

// Makes a short-lived label (the "+3" over the truck) rise by `rise` world units per second,
// fade out over the last `fade` part of its `lifetime` seconds of game time (every WorldText on
// its object and below), and destroy its object at the end. The clock starts when the object
// becomes active.
class FloatingText : public Component {
  HW_COMPONENT(FloatingText)
 public:
  void Reflect(Fields& fields) override;
  void OnEnable() override;
  void Update() override;

  glm::vec3 rise{0.0f, 1.5f, 0.0f};
  float lifetime = 1.0f;
  float fade = 0.5f;  // fraction of the lifetime

 private:
  float age_ = 0.0f;
  bool gone_ = false;
  std::vector<Ref<WorldText>> texts_;  // gathered when it becomes active
};

}  // namespace hw
