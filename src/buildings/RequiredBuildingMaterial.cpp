/*
 * Keeps the amount still owed of one kind in the preference store. Amounts are read back from
 * there through PrefsKey at each call, so no second copy can go stale. Before Init there is no
 * store: Amount gives the price and SetAmount drops the write.
 */
#include "buildings/RequiredBuildingMaterial.h"

#include <algorithm>

#include "core/LevelNumber.h"
#include "platform/content/Reflect.h"
#include "platform/services/Services.h"

namespace hw {

void RequiredBuildingMaterial::Reflect(Fields& fields) {
  fields("buildingMaterial", buildingMaterial);
  fields("_amount", _amount);
  fields("amountTxt", amountTxt);
}

void RequiredBuildingMaterial::Init(const std::string& name, PrefStore& store) {
  parentBuildingName = name;
  prefs = &store;
  // Drops the cached key, which may hold a former owner's name: PrefsKey compares level and kind,
  // not the name.
  keyMaterialType = nullptr;
  ShowAmount();
}

const std::string& RequiredBuildingMaterial::PrefsKey() const {
  const int level = LevelNumber::Value();
  const char* materialType = MaterialType();  // the kinds' names are constants
  if (keyMaterialType != materialType || keyLevel != level) {
    key = "L" + std::to_string(level) + "_" + parentBuildingName + "_" + materialType;
    keyLevel = level;
    keyMaterialType = materialType;
  }
  return key;
}

const char* RequiredBuildingMaterial::MaterialType() const {
  const BuildingMaterial* piece = buildingMaterial;
  return piece ? piece->MaterialType() : "";
}

int RequiredBuildingMaterial::Amount() const {
  const int price = std::max(_amount, 0);
  if (!prefs) return price;
  // With a price of 10, a stored 14 reads as 10 and a stored -2 as 0.
  return std::clamp(prefs->GetInt(PrefsKey(), _amount), 0, price);
}

void RequiredBuildingMaterial::SetAmount(int amount) {
  if (prefs) prefs->SetInt(PrefsKey(), amount);
}

void RequiredBuildingMaterial::ShowAmount() {
  if (WorldText* text = amountTxt) text->SetText(std::to_string(Amount()));
}

bool RequiredBuildingMaterial::LoadBuildingMaterial(const std::string& materialType) {
  if (materialType != MaterialType()) return false;
  const int amount = Amount();
  if (amount <= 0) return false;
  SetAmount(amount - 1);
  ShowAmount();
  return true;
}

}  // namespace hw
