#pragma once

namespace hw {

class TypeRegistry;

// The render module's component and asset classes: renderers, effects, cameras, materials,
// sprites and sound clips.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace hw
