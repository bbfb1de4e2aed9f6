#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// Text standing in the 3D world at its object's position (remaining counts over a site, the
// "+3" over the truck), centred there, at `fontSize` world units per em times the object's
// scale (x). With `faceCamera` it always shows its face to the main camera; otherwise it lies in
// the object's x-y plane, read from behind its +z. Drawn over the world's depth-tested meshes
// like any other object.
class WorldText : public Component {
  HW_COMPONENT(WorldText)
 public:
  void Reflect(Fields& fields) override;

  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  const glm::vec4& Color() const { return color; }
  void SetColor(const glm::vec4& c) { color = c; }

  std::string text;
  float fontSize = 1.0f;
  glm::vec4 color{1.0f};
  bool bold = true;
  bool faceCamera = true;
  float outlineWidth = 0.08f;  // in lines (fractions of fontSize)
  glm::vec4 outlineColor{0.1f, 0.1f, 0.1f, 1.0f};
};

}  // namespace hw
