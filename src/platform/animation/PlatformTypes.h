#pragma once

namespace hw {

class TypeRegistry;

// Every component and asset class of the engine, each module's own list (RegisterPhysicsTypes,
// RegisterRenderTypes, RegisterUiTypes, RegisterAnimationTypes). It lives in the top module,
// the only one that sees all the others; the executable and the tests call it beside the
// game's RegisterGameTypes.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace hw
