#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"

namespace hw {

// A grid of cells in its object's local space, handed out in the stored order and given back
// last-out-first-in by one counter. The cells are made at design time by CreateStack from
// cellSize, cellsCount and sp and stored with the scene; the running game only reads them.
//
// CreateStack's order: columns bottom-up (y fastest), then along z, then along x, in a block
// centred on x and z and standing on y = 0; neighbouring cells are `sp` apart along x and z and
// touch along y. The capacity is the number of stored cells.
class FactoryStack : public Component {
  HW_COMPONENT(FactoryStack)
 public:
  struct Cell {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    void Reflect(Fields& fields);
  };

  void Reflect(Fields& fields) override;
  void Awake() override;  // currentCellIndex = 0

  int Capacity() const { return static_cast<int>(cells.size()); }
  bool HasCell() const { return currentCellIndex < Capacity(); }
  // The next cell, then the counter moves on. Only while HasCell.
  Cell UseCell();
  // Gives back the last cell handed out (the counter stops at 0).
  void FreeCell();
  // The cell at `index` within the list (clamped); a zero cell for an empty grid.
  Cell CellAt(int index) const;
  // design time: fills `cells`
  void CreateStack();

  // designer-set
  glm::vec3 cellSize{0.0f};    // x width, y height, z depth
  glm::vec3 cellsCount{0.0f};  // cells along x, y, z (whole numbers)
  std::vector<Cell> cells;     // in hand-out order, stored with the scene
  int currentCellIndex = 0;    // cells handed out
  float sp = 1.0f;             // gap between cells along x and z
};

}  // namespace hw
