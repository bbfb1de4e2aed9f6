/*
 * Holds what trees and rocks share: the cutting flag, the cut event and the link to the area that
 * gates regrowth. The skin drives the flag and event, and asks AreaAllowsGrowth while it waits.
 */
#include "fields/BuildingMaterialSource.h"

#include "platform/content/Reflect.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_COMPONENT(TreeData)
HW_DEFINE_COMPONENT(RockData)

namespace {
// The content loader keeps templates in a scene of this name that never goes live.
constexpr const char* kTemplateStore = "templates";
}  // namespace

void BuildingMaterialSource::Reflect(Fields& fields) {
  fields("resourcesAreaData", resourcesAreaData);
  fields("IsCutting", IsCutting);
}

void BuildingMaterialSource::CheckContent(std::vector<std::string>& problems) const {
  const Scene& scene = gameObject().GetScene();
  // Nothing is reported when an area is set, the scene is already live or the object is a stored
  // template.
  if (resourcesAreaData || scene.Live() || scene.Name() == kTemplateStore) return;
  problems.push_back(
      "resourcesAreaData: a source placed in a level needs its area (it would regrow while the "
      "truck is inside it)");
}

bool BuildingMaterialSource::AreaAllowsGrowth() const {
  const ResourcesAreaData* area = resourcesAreaData;
  return !area || area->CanGrow();
}

}  // namespace hw
