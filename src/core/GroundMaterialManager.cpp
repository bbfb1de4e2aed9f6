/*
 * Applies each material written to GroundMaterial to this object's mesh renderer; Start finds the
 * renderer before registering, so the callback can use it.
 */
#include "core/GroundMaterialManager.h"

#include "core/GroundMaterial.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace hw {

HW_DEFINE_COMPONENT(GroundMaterialManager)

void GroundMaterialManager::Start() {
  meshRenderer = gameObject().GetComponent<MeshRenderer>();
  GroundMaterial::Register(Bind(this, &GroundMaterialManager::OnGroundMaterialChanged));
}

void GroundMaterialManager::OnGroundMaterialChanged(Material* material) {
  // Without a renderer the change is ignored.
  if (meshRenderer) meshRenderer->SetSharedMaterial(material);
}

}  // namespace hw
