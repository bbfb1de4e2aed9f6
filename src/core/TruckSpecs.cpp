/*
 * Keeps the truck's three upgrade numbers as one record per level, stored as JSON text. Loading
 * falls back to the default record when the key is absent or the text unreadable, and otherwise
 * clamps what it read. The static setters copy the current record, change one member and pass the
 * whole through setValue, which saves it and then notifies listeners. All static calls go through
 * the current scene's manager, and the storage key needs LevelNumber to be loaded first.
 */
#include "core/TruckSpecs.h"

#include <algorithm>

#include "core/Values.h"
#include "platform/content/JsonRecord.h"
#include "platform/engine/Reflect.h"
#include "platform/services/Services.h"

namespace hw {

// The JSON example in StoredKey::Check's message spells out these names, so a rename has to reach
// that text too.
void TruckSpecsData::Reflect(Fields& fields) {
  fields("trailersCount", trailersCount);
  fields("trailersCapacity", trailersCapacity);
  fields("bladesPower", bladesPower);
}

std::string TruckSpecsData::ToJson() const {
  return JsonRecord::Write(*this);
}

bool TruckSpecsData::FromJson(const std::string& text, TruckSpecsData& out, std::string& error) {
  return JsonRecord::Read(text, out, &error);
}

HW_DEFINE_ASSET(TruckSpecs)

namespace {
TruckSpecs& Current() {
  return GameResourceManager::Require(&GameResourceManager::truckSpecs, "TruckSpecs");
}
}  // namespace

void TruckSpecs::Reflect(Fields& fields) {
  // Binds defaultValue, which CheckContent, Clamped and LoadValue all read.
  GameResourceOf<TruckSpecsData>::Reflect(fields);
  fields("maxTrailersCount", maxTrailersCount);
  fields("maxTrailersCapacity", maxTrailersCapacity);
  fields("maxBladesPower", maxBladesPower);
}

// Appends one message per problem and carries on, so a single pass reports them all.
void TruckSpecs::CheckContent(std::vector<std::string>& problems) const {
  const TruckSpecsData& d = defaultValue;
  if (d.trailersCount < 1)
    problems.push_back("defaultValue.trailersCount: " + std::to_string(d.trailersCount) +
                       " is below 1 (the truck needs a trailer to carry anything)");
  if (d.trailersCapacity < 1)
    problems.push_back("defaultValue.trailersCapacity: " + std::to_string(d.trailersCapacity) +
                       " is below 1 (a trailer needs a stack position)");
  if (d.bladesPower < 0)
    problems.push_back("defaultValue.bladesPower: " + std::to_string(d.bladesPower) +
                       " is below 0");
  // A maximum equal to the default passes; a maximum of 3 against a default of 4 is reported.
  auto atLeast = [&](const char* field, int max, int value) {
    if (max < value)
      problems.push_back(std::string(field) + ": " + std::to_string(max) +
                         " is below the default record's " + std::to_string(value));
  };
  atLeast("maxTrailersCount", maxTrailersCount, d.trailersCount);
  atLeast("maxTrailersCapacity", maxTrailersCapacity, d.trailersCapacity);
  atLeast("maxBladesPower", maxBladesPower, d.bladesPower);
}

TruckSpecsData TruckSpecs::Clamped(const TruckSpecsData& read) const {
  auto clamp = [](int v, int low, int max, int fallback) {
    // The upper bound is the largest of the three, so it never drops below `low`, which std::clamp
    // requires, nor below the default. With a maximum of 5 and a default of 2, a stored
    // trailersCount of 9 becomes 5 and 0 becomes 1; with a maximum of 0, the bound would be 2.
    return std::clamp(v, low, std::max({low, max, fallback}));
  };
  return {clamp(read.trailersCount, 1, maxTrailersCount, defaultValue.trailersCount),
          clamp(read.trailersCapacity, 1, maxTrailersCapacity, defaultValue.trailersCapacity),
          clamp(read.bladesPower, 0, maxBladesPower, defaultValue.bladesPower)};
}

std::string TruckSpecs::PrefsKey() const {
  // Level 3 gives "L3_TruckSpecs". StoredKey::Of recognises this exact form, so the two must
  // change together.
  return "L" + std::to_string(LevelNumber::Value()) + "_TruckSpecs";
}

TruckSpecsData TruckSpecs::LoadValue() {
  const std::string key = PrefsKey();
  PrefStore& prefs = Prefs();
  if (!prefs.HasKey(key)) return defaultValue;
  TruckSpecsData read = defaultValue;  // a member the text lacks keeps its default
  std::string error;
  if (TruckSpecsData::FromJson(prefs.GetString(key), read, error)) {
    const TruckSpecsData clamped = Clamped(read);
    // The clamped record is only returned, so the stored text stays as it was and the line is
    // logged again at each load until a setter saves.
    if (clamped != read)
      GetLog().Line(
          Name() + ": the record stored under " + key + " (" + read.ToJson() +
          ") holds values a truck cannot play with or the upgrade station does not sell; it is "
          "read as " +
          clamped.ToJson() + " and saved so at the next upgrade");
    return clamped;
  }
  GetLog().Line(Name() + ": the record stored under " + key + " is unreadable (" + error +
                "); using the default record until the next upgrade is saved");
  // Returns the default itself, not `read`, which a failed parse may have partly filled.
  return defaultValue;
}

void TruckSpecs::SaveValue() {
  const std::string key = PrefsKey();
  // setValue has already replaced the value, so this writes the new record. After a refusal the
  // new record stays in memory and listeners still hear it.
  if (!Prefs().SetString(key, value().ToJson()))
    GetLog().Line(Name() + ": the preference store refused to store " + key);
}

int TruckSpecs::TrailersCount() {
  return Current().value().trailersCount;
}
// The number goes in unclamped, since limits are applied only on load; callers compare with
// MaxTrailersCount themselves. Changing two members through two setters means two saves and two
// notifications, the first carrying a record with only one change.
void TruckSpecs::SetTrailersCount(int value) {
  TruckSpecs& specs = Current();
  TruckSpecsData next = specs.value();
  next.trailersCount = value;
  specs.setValue(next);
}
int TruckSpecs::TrailersCapacity() {
  return Current().value().trailersCapacity;
}
void TruckSpecs::SetTrailersCapacity(int value) {
  TruckSpecs& specs = Current();
  TruckSpecsData next = specs.value();
  next.trailersCapacity = value;
  specs.setValue(next);
}
int TruckSpecs::BladesPower() {
  return Current().value().bladesPower;
}
void TruckSpecs::SetBladesPower(int value) {
  TruckSpecs& specs = Current();
  TruckSpecsData next = specs.value();
  next.bladesPower = value;
  specs.setValue(next);
}
int TruckSpecs::MaxTrailersCount() {
  return Current().maxTrailersCount;
}
int TruckSpecs::MaxTrailersCapacity() {
  return Current().maxTrailersCapacity;
}
int TruckSpecs::MaxBladesPower() {
  return Current().maxBladesPower;
}
// The callback receives the whole record, whichever member was written. It is attached to the
// current manager's asset, so it has to be registered again after a scene change.
void TruckSpecs::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void TruckSpecs::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
