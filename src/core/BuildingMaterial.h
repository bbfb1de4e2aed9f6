#pragma once
// The pieces the truck hauls: the material kinds (MaterialTypes) and the piece component
// (BuildingMaterial and its kinds: logs, stones, planks, bricks), shared by every folder.
#include <string>

#include "core/Values.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

class StackPos;

// The material type keys: the one home of the strings that name a material kind. Compared as
// exact, case-sensitive strings.
struct MaterialTypes {
  static constexpr const char* kWood = "Wood";
  static constexpr const char* kStone = "Stone";
  static constexpr const char* kWoodPlank = "WoodPlank";
  static constexpr const char* kBrick = "Brick";
};

// One piece of cargo: a wood log, a stone, a wood plank or a brick. The four kinds below are the
// only subclasses; each names its key and the stock counter that counts its pieces (the current
// scene manager's Woods, Stones, WoodPlanks or Bricks, shared by every piece of the kind).
class BuildingMaterial : public Component, public ContentCheck {
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;  // requiredCells >= 1
  void Awake() override;

  // kind
  virtual const char* MaterialType() const = 0;
  virtual GameResourceOf<int>& StockCounter() const = 0;  // throws without a value manager

  // cargo: the cell column holding the piece while it is on the truck; set by the truck when it
  // places the piece and not cleared when the piece leaves
  StackPos* GetStackPos() const { return stackPos; }
  void SetStackPos(StackPos* pos) { stackPos = pos; }

  int requiredCells = 4;  // consecutive cells of one column the piece takes along the trailer

 protected:
  virtual void OnAwake() {}  // run when the component is created; no kind overrides it

 private:
  StackPos* stackPos = nullptr;
};

class WoodData : public BuildingMaterial {
  HW_COMPONENT(WoodData)
 public:
  const char* MaterialType() const override { return MaterialTypes::kWood; }
  GameResourceOf<int>& StockCounter() const override;
};

class StoneBuildingMaterial : public BuildingMaterial {
  HW_COMPONENT(StoneBuildingMaterial)
 public:
  const char* MaterialType() const override { return MaterialTypes::kStone; }
  GameResourceOf<int>& StockCounter() const override;
};

class WoodPlankMaterial : public BuildingMaterial {
  HW_COMPONENT(WoodPlankMaterial)
 public:
  const char* MaterialType() const override { return MaterialTypes::kWoodPlank; }
  GameResourceOf<int>& StockCounter() const override;
};

class BrickBuildingMaterial : public BuildingMaterial {
  HW_COMPONENT(BrickBuildingMaterial)
 public:
  const char* MaterialType() const override { return MaterialTypes::kBrick; }
  GameResourceOf<int>& StockCounter() const override;
};

}  // namespace hw
