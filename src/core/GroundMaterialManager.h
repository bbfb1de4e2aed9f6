#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class Material;
class MeshRenderer;

// On the level's ground object: before its first frame it takes the mesh renderer of its own
// object and listens to GroundMaterial, setting the renderer's shared material to each new
// value. It does not apply the current value at start: the ground keeps the material it was
// designed with until someone writes GroundMaterial (nothing in the game does).
class GroundMaterialManager : public Component {
  HW_COMPONENT(GroundMaterialManager)
 public:
  void Start() override;

  MeshRenderer* MeshRendererOf() const { return meshRenderer.get(); }

 private:
  void OnGroundMaterialChanged(Material* material);

  Ref<MeshRenderer> meshRenderer;  // found on this object
};

}  // namespace hw
