#pragma once
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// A highlight drawn around every mesh of its object and the object's descendants: a shell
// `width` world units thick in `color`, seen only where it stands out behind the meshes.
// Switching the component off removes it.
class Outline : public Component {
  HW_COMPONENT(Outline)
 public:
  void Reflect(Fields& fields) override;

  const glm::vec4& Color() const { return color; }
  void SetColor(const glm::vec4& c) { color = c; }

  glm::vec4 color{0.12f, 0.1f, 0.14f, 1.0f};
  float width = 0.06f;
};

}  // namespace hw
