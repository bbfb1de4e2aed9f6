#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "buildings/BuildingMaterial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hw {

// One cargo column of a trailer: a run of the truck's stackCellsCount equal cells along the
// container's z, centred on `center` (the x and y of every piece in it). Owned by the truck;
// a new layout replaces every column, so a piece's column is current only while it is on board.
class StackPos {
 public:
  glm::vec3 center{0.0f};                         // in the container's local frame
  std::vector<Ref<BuildingMaterial>> stackItems;  // in the order they were placed
  Ref<GameObject> container;                      // the trailer's cargo container
  int freeCells = 0;                              // cells not yet taken

  // Cells taken by the pieces placed before `piece` (all of them when it is not here).
  int CellsBefore(const BuildingMaterial* piece) const;
  bool Holds(const BuildingMaterial* piece) const;
};

}  // namespace hw
