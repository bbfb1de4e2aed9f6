/*
 * Registers the asset and component types of rendering and interface, together with the audio
 * clip, in the type registry it is given. A single function does this in a straight run of calls:
 * assets first, then world, camera and interface components. It keeps no state of its own, so the
 * result lives entirely in the caller's registry.
 */
#include "platform/engine/TypeRegistry.h"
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
#include "platform/services/AudioClip.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/InputSurface.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hw {

// Each type is named as a template argument, so its header has to be included above. A class added
// to one of these groups needs both its include and its line here.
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
  registry.AddComponent<GridLayout>();
  registry.AddComponent<LayoutElement>();
}

}  // namespace hw
