/*
 * Lays out a grid of cells at design time and, during play, hands the stored cells out by one
 * counter, which Awake puts back to 0.
 */
#include "buildings/FactoryStack.h"

#include <algorithm>

#include "platform/content/Reflect.h"

namespace hw {

HW_DEFINE_COMPONENT(FactoryStack)

void FactoryStack::Cell::Reflect(Fields& fields) {
  fields("center", center);
  fields("size", size);
}

void FactoryStack::Reflect(Fields& fields) {
  fields("cellSize", cellSize);
  fields("cellsCount", cellsCount);
  fields("cells", cells);
  fields("sp", sp);
}

void FactoryStack::Awake() {
  currentCellIndex = 0;
}

FactoryStack::Cell FactoryStack::UseCell() {
  const Cell cell = CellAt(currentCellIndex);
  ++currentCellIndex;
  return cell;
}

void FactoryStack::FreeCell() {
  if (currentCellIndex > 0) --currentCellIndex;
}

FactoryStack::Cell FactoryStack::CellAt(int index) const {
  // Checked first: with no cells the upper bound below would be -1, under the lower bound 0, and
  // std::clamp would be undefined.
  if (cells.empty()) return {};
  return cells[static_cast<size_t>(std::clamp(index, 0, Capacity() - 1))];
}

void FactoryStack::CreateStack() {
  cells.clear();
  const glm::vec3 block = cellSize * cellsCount;
  const glm::vec3 min(-block.x / 2.0f, 0.0f, -block.z / 2.0f);
  for (int x = 0; static_cast<float>(x) < cellsCount.x; ++x)
    for (int z = 0; static_cast<float>(z) < cellsCount.z; ++z)
      for (int y = 0; static_cast<float>(y) < cellsCount.y; ++y) {
        const glm::vec3 i(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        Cell cell;
        cell.size = cellSize;
        // Half a cell leads from the low corner to the centre: with cellSize.y 2 the layers'
        // centres lie at y 1, 3, 5.
        cell.center = min + cellSize / 2.0f + i * cellSize + glm::vec3(i.x * sp, 0.0f, i.z * sp);
        cells.push_back(cell);
      }
}

}  // namespace hw
