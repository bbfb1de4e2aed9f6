/*
 * Forwards the class-level operations to the GroundMaterial asset held by the current scene's
 * manager. Current() looks it up on each call, so nothing is cached across scenes, and it throws
 * when unassigned.
 */
#include "core/GroundMaterial.h"

#include "core/GameResourceManager.h"

namespace hw {

HW_DEFINE_ASSET(GroundMaterial)

namespace {
GroundMaterial& Current() {
  return GameResourceManager::Require(&GameResourceManager::groundMaterial, "GroundMaterial");
}
}  // namespace

Material* GroundMaterial::Value() {
  return Current().value();
}
void GroundMaterial::SetValue(Material* value) {
  Current().setValue(value);
}
void GroundMaterial::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void GroundMaterial::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
