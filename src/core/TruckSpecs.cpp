#include "core/TruckSpecs.h"

#include "core/Values.h"
#include "platform/content/JsonRecord.h"
#include "platform/engine/Reflect.h"
#include "platform/services/Services.h"

namespace hw {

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
  GameResourceOf<TruckSpecsData>::Reflect(fields);
  fields("maxTrailersCount", maxTrailersCount);
  fields("maxTrailersCapacity", maxTrailersCapacity);
  fields("maxBladesPower", maxBladesPower);
}

std::string TruckSpecs::PrefsKey() const {
  return "L" + std::to_string(LevelNumber::Value()) + "_TruckSpecs";
}

TruckSpecsData TruckSpecs::LoadValue() {
  const std::string key = PrefsKey();
  PrefStore& prefs = Prefs();
  if (!prefs.HasKey(key)) return defaultValue;
  TruckSpecsData read = defaultValue;  // a member the text lacks keeps its default
  std::string error;
  if (TruckSpecsData::FromJson(prefs.GetString(key), read, error)) return read;
  GetLog().Line(Name() + ": the record stored under " + key + " is unreadable (" + error +
                "); using the default record until the next upgrade is saved");
  return defaultValue;
}

void TruckSpecs::SaveValue() {
  const std::string key = PrefsKey();
  if (!Prefs().SetString(key, value().ToJson()))
    GetLog().Line(Name() + ": the preference store refused to store " + key);
}

int TruckSpecs::TrailersCount() {
  return Current().value().trailersCount;
}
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
void TruckSpecs::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void TruckSpecs::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
