/*
 * Scans one column's pieces in placing order to tell how many cells precede a piece and whether
 * the column holds it.
 */
#include "truck/StackPos.h"

#include "buildings/BuildingMaterial.h"

namespace hw {

int StackPos::CellsBefore(const BuildingMaterial* piece) const {
  int cells = 0;
  for (const Ref<BuildingMaterial>& item : stackItems) {
    const BuildingMaterial* p = item.get();
    // Empty references take no cells here.
    if (!p) continue;
    if (p == piece) break;
    cells += p->requiredCells;
  }
  return cells;
}

bool StackPos::Holds(const BuildingMaterial* piece) const {
  if (!piece) return false;
  for (const Ref<BuildingMaterial>& item : stackItems)
    if (item.get() == piece) return true;
  return false;
}

}  // namespace hw
