/*
 * Moves the number between memory and the preference store; setValue updates value() before
 * SaveValue, so the new number is written.
 */
#include "core/StoredIntResource.h"

#include "platform/services/Services.h"

namespace hw {

int StoredIntResource::LoadValue() {
  return Prefs().GetInt(PrefsKey(), defaultValue);
}

void StoredIntResource::SaveValue() {
  const std::string key = PrefsKey();
  if (!Prefs().SetInt(key, value()))
    GetLog().Line(Name() + ": the preference store refused to store " + key);
}

}  // namespace hw
