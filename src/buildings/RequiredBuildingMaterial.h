#pragma once
#include <string>

#include "buildings/BuildingMaterial.h"
#include "platform/engine/Ref.h"
#include "platform/render/WorldText.h"

namespace hw {

class Fields;
class PrefStore;

// One entry of an unlockable building's price: a kind and the amount still owed, stored under
// "L{0}_{1}_{2}" ({0} the level number, {1} the owning building's name, {2} the kind's key),
// default `_amount`. Only usable after Init, which names the owner and the store.
//
// The stored amount is read within 0.._amount (an edited store cannot owe more than the price,
// nor less than nothing), so a building unlocks exactly when every entry reads 0.
struct RequiredBuildingMaterial {
  // Names the owner, then shows the stored amount in amountTxt.
  void Init(const std::string& parentBuildingName, PrefStore& prefs);

  int Amount() const;
  void SetAmount(int amount);        // stores; the text follows at ShowAmount
  void ShowAmount();                 // the stored amount, as a plain decimal number, in amountTxt
  const char* MaterialType() const;  // "" without a template
  // Takes one piece of `materialType` off the amount: false (nothing changed) for another kind
  // or when nothing is owed; otherwise stores the amount minus 1, shows it and returns true.
  bool LoadBuildingMaterial(const std::string& materialType);
  const std::string& PrefsKey() const;  // built again only when the level or the kind changes
  const std::string& ParentBuildingName() const { return parentBuildingName; }

  void Reflect(Fields& fields);

  // designer-set
  Ref<BuildingMaterial> buildingMaterial;  // a piece template: gives the kind
  int _amount = 0;                         // the price of this kind
  Ref<WorldText> amountTxt;

 private:
  std::string parentBuildingName;
  PrefStore* prefs = nullptr;  // the Game's store, from Init
  // PrefsKey's last result and what it was built from (amounts are read every frame)
  mutable std::string key;
  mutable int keyLevel = 0;
  mutable const char* keyMaterialType = nullptr;  // nullptr: not built since Init
};

}  // namespace hw
