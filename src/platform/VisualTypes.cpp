/*
 * Registers the assets and components behind what the player sees, from meshes, effects and
 * cameras to the interface, with audio clips among the assets. Everything here is added through
 * plain AddAsset or AddComponent, unlike the animation components, which are added together with
 * their handlers.
 */
#include "platform/AudioClip.h"
#include "platform/BlobShadow.h"
#include "platform/Camera.h"
#include "platform/CameraBrain.h"
#include "platform/Canvas.h"
#include "platform/FloatingText.h"
#include "platform/InputSurface.h"
#include "platform/LayoutElement.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/ParticleEffect.h"
#include "platform/RectTransform.h"
#include "platform/RowLayout.h"
#include "platform/Sprite.h"
#include "platform/TrailRenderer.h"
#include "platform/TypeRegistry.h"
#include "platform/UiButton.h"
#include "platform/UiImage.h"
#include "platform/UiText.h"
#include "platform/VirtualCamera.h"
#include "platform/WorldText.h"

namespace hw {

// The type is chosen at compile time by the template argument, so adding one takes both its header
// above and a line here, in the group it belongs to.
void RegisterVisualTypes(TypeRegistry& registry) {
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
  // interface
  registry.AddComponent<Canvas>();
  registry.AddComponent<RectTransform>();
  registry.AddComponent<UiImage>();
  registry.AddComponent<UiText>();
  registry.AddComponent<UiButton>();
  registry.AddComponent<InputSurface>();
  registry.AddComponent<RowLayout>();
  registry.AddComponent<LayoutElement>();
}

}  // namespace hw
