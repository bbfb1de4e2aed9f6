#pragma once
#include "core/GameResourceOf.h"
#include "platform/render/Material.h"

namespace hw {

// The material drawn on the level's ground. Not stored; nothing in the game writes it, so the
// ground keeps the material it was designed with. The value is a reference to a surface
// material asset.
class GroundMaterial : public UnsavedResource<Material*> {
  HW_ASSET(GroundMaterial)
 public:
  static Material* Value();
  static void SetValue(Material* value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

}  // namespace hw
