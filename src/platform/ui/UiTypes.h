#pragma once

namespace hw {

class TypeRegistry;

// The interface module's component classes: canvas, rect transforms, images, texts, buttons,
// the input surface and layouts.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace hw
