/*
 * Enters the render module's classes into the TypeRegistry handed in, assets through AddAsset and
 * components through AddComponent. The function keeps no state and returns nothing, so its whole
 * effect is on that registry. Each class is named as a template argument, so its header is
 * included above. A class added to the module needs both an include and a line here.
 */
#include "platform/render/RenderTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/AudioClip.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/FloatingText.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"

namespace hw {

void RegisterRenderTypes(TypeRegistry& registry) {
  // assets
  registry.AddAsset<Material>();
  registry.AddAsset<Sprite>();
  registry.AddAsset<AudioClip>();
  // world
  registry.AddComponent<MeshRenderer>();
  registry.AddComponent<BlobShadow>();
  registry.AddComponent<Outline>();
  registry.AddComponent<ParticleEffect>();
  registry.AddComponent<TrailRenderer>();
  registry.AddComponent<WorldText>();
  registry.AddComponent<FloatingText>();
  // cameras
  registry.AddComponent<Camera>();
  registry.AddComponent<VirtualCamera>();
  registry.AddComponent<CameraBrain>();
}

}  // namespace hw
