/*
 * Enters the interface's nine component classes in the registry the caller passes in, with one
 * AddComponent call for each, so a component class added to this module gets its own include and
 * its own call here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/engine/TypeRegistry.h"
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

void RegisterUiTypes(TypeRegistry& registry) {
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
