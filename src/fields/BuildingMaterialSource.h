#pragma once
#include "fields/ResourcesAreaData.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "truck/CarriageData.h"

namespace hw {

// One tree or rock that can be cut. It knows neither its skin nor its producer: the skin
// (BuildingMaterialSourceSkin) writes IsCutting and raises OnCutFinished; the producer and the
// rock shaker subscribe to OnCutFinished when they are created; the shakers read IsCutting.
//
// A source without an area grows back as if its area always allowed it; content check names
// such a source in a scene (a template leaves the area to the scenes that place it).
class BuildingMaterialSource : public Component, public ContentCheck {
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;

  // The area's CanGrow; true without an area.
  bool AreaAllowsGrowth() const;

  Ref<ResourcesAreaData> resourcesAreaData;  // the area that gates regrowth
  bool IsCutting = false;                    // the blade is cutting this source now
  Event<CarriageData&> OnCutFinished;        // once per completed cut, with the truck
};

class TreeData : public BuildingMaterialSource {
  HW_COMPONENT(TreeData)
};

class RockData : public BuildingMaterialSource {
  HW_COMPONENT(RockData)
};

}  // namespace hw
