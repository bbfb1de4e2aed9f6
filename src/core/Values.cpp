/*
 * Loads and saves the game's values and gives the rest of the program static access to them. A
 * scene starts in GameResourceManager::Awake, which publishes the manager and then calls OnAwake
 * on each assigned value, so that a LoadValue can reach the preference store through that manager.
 * Later reads and writes look the asset up on the current manager at every call and throw when it
 * is missing. A write goes through setValue to SaveValue and then to the listeners, which the
 * manager drops in OnDestroy.
 */
#include "core/Values.h"

#include <stdexcept>
#include <string>

#include "core/TruckSpecs.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Services.h"

namespace hw {

// The parts join into one message: "Woods" with "the GameResourceManager does not hold it" gives
// "Woods: the GameResourceManager does not hold it (every scene ...)". It must not return, because
// RequireInstance dereferences the pointer right after the check.
void ThrowMissingInstance(const char* what, const char* missing) {
  throw std::logic_error(std::string(what) + ": " + missing +
                         " (every scene that uses it must hold its manager with the asset set)");
}

// The store is looked up through the current manager at every call, never cached, so loading or
// saving a stored value while no manager is published throws.
PrefStore& GameResource::Prefs() {
  return RequireInstance(GameResourceManager::Instance(), "value store",
                         "no GameResourceManager in the scene")
      .game()
      .Prefs();
}

Log& GameResource::GetLog() {
  return RequireInstance(GameResourceManager::Instance(), "value log",
                         "no GameResourceManager in the scene")
      .game()
      .GetLog();
}

int StoredIntResource::LoadValue() {
  return Prefs().GetInt(PrefsKey(), defaultValue);
}

void StoredIntResource::SaveValue() {
  const std::string key = PrefsKey();
  if (Prefs().SetInt(key, value())) {
    // A success ends the spell of refusals, so a later refusal is logged again.
    refusalLogged_ = false;
    return;
  }
  if (refusalLogged_) return;
  refusalLogged_ = true;
  GetLog().Line(Name() + ": the preference store refused to store " + key + " (" +
                std::to_string(value()) + "); the game goes on with the value in memory");
}

bool PrefFlags::SetBool(PrefStore& prefs, const std::string& key, bool value) {
  return prefs.SetInt(key, value ? 1 : 0);
}

// With the key absent, a default of true goes in as 1 and compares equal to 1; a stored 2 reads
// false whatever the default.
bool PrefFlags::GetBool(const PrefStore& prefs, const std::string& key, bool defaultValue) {
  return prefs.GetInt(key, defaultValue ? 1 : 0) == 1;
}

HW_DEFINE_ASSET(Cash)

namespace {
// GetCash returns null both without a manager and with an unassigned cash field, so one message
// covers both cases.
Cash& CurrentCash() {
  return RequireInstance(GameResourceManager::GetCash(), "Cash",
                         "no GameResourceManager with a cash value in the scene");
}
}  // namespace

int Cash::Value() {
  return CurrentCash().value();
}
void Cash::SetValue(int value) {
  CurrentCash().setValue(value);
}
void Cash::Register(Listener callback) {
  CurrentCash().RegisterListener(std::move(callback));
}
void Cash::UnRegister(const Listener& callback) {
  CurrentCash().UnRegisterListener(callback);
}

HW_DEFINE_ASSET(LevelNumber)

int LevelNumber::LoadValue() {
  GameResourceManager* manager = GameResourceManager::Instance();
  RealLevelNumber* real = manager ? manager->realLevelNumber : nullptr;
  if (!real) return defaultValue;
  // In the first scene this loads the real number ahead of its turn; the manager's loop then loads
  // it once more, which is harmless because loading notifies no one.
  if (!real->Loaded()) real->OnAwake();
  return real->value();
}

int LevelNumber::Value() {
  return GameResourceManager::Require(&GameResourceManager::levelNumber, "LevelNumber").value();
}

// The new number lasts only until the next scene start, when LoadValue copies the real level
// number over it.
void LevelNumber::SetValue(int value) {
  GameResourceManager::Require(&GameResourceManager::levelNumber, "LevelNumber").setValue(value);
}

HW_DEFINE_ASSET(RealLevelNumber)

int RealLevelNumber::Value() {
  return GameResourceManager::Require(&GameResourceManager::realLevelNumber, "RealLevelNumber")
      .value();
}

int RealLevelNumber::LoadValue() {
  const int stored = StoredIntResource::LoadValue();
  // A number below 1 with no stored key can only be defaultValue, which is returned as it is; a
  // stored 0 goes on to the repair below.
  if (stored >= 1 || !Prefs().HasKey(PrefsKey())) return stored;
  if (!belowOneLogged_)
    GetLog().Line(Name() + ": the stored level number " + std::to_string(stored) + " (" +
                  PrefsKey() + ") is below 1; it is read as 1 and stored as 1");
  belowOneLogged_ = true;
  // Writes to the store directly, since setValue would notify listeners during a load. If the
  // write is refused, 1 is still returned and the next load tries again.
  if (!Prefs().SetInt(PrefsKey(), 1))
    GetLog().Line(Name() + ": the preference store refused to store " + PrefsKey());
  return 1;
}

void RealLevelNumber::CheckContent(std::vector<std::string>& problems) const {
  if (defaultValue < 1)
    problems.push_back("defaultValue: " + std::to_string(defaultValue) +
                       " is below 1 (the first level is 1)");
}

// Callers must pass at least 1: the number is saved unchecked, and the repair in LoadValue runs
// only at a load.
void RealLevelNumber::SetValue(int value) {
  GameResourceManager::Require(&GameResourceManager::realLevelNumber, "RealLevelNumber")
      .setValue(value);
}

// The macro below gives these four counters identical static operations; #Class turns the class
// name into the text that Require puts in its error.
HW_DEFINE_ASSET(Woods)
HW_DEFINE_ASSET(Stones)
HW_DEFINE_ASSET(WoodPlanks)
HW_DEFINE_ASSET(Bricks)

#define HW_COUNTER_OPERATIONS(Class, field)                                            \
  int Class::Value() {                                                                 \
    return GameResourceManager::Require(&GameResourceManager::field, #Class).value();  \
  }                                                                                    \
  void Class::SetValue(int value) {                                                    \
    GameResourceManager::Require(&GameResourceManager::field, #Class).setValue(value); \
  }                                                                                    \
  void Class::Register(Listener callback) {                                            \
    GameResourceManager::Require(&GameResourceManager::field, #Class)                  \
        .RegisterListener(std::move(callback));                                        \
  }                                                                                    \
  void Class::UnRegister(const Listener& callback) {                                   \
    GameResourceManager::Require(&GameResourceManager::field, #Class)                  \
        .UnRegisterListener(callback);                                                 \
  }

HW_COUNTER_OPERATIONS(Woods, woods)
HW_COUNTER_OPERATIONS(Stones, stones)
HW_COUNTER_OPERATIONS(WoodPlanks, woodPlanks)
HW_COUNTER_OPERATIONS(Bricks, bricks)

#undef HW_COUNTER_OPERATIONS

HW_DEFINE_ASSET(GroundMaterial)

namespace {
GroundMaterial& CurrentGround() {
  return GameResourceManager::Require(&GameResourceManager::groundMaterial, "GroundMaterial");
}
}  // namespace

// Require checks that the asset is assigned, not the material inside it, so the result can be
// null, as it is when defaultValue is left unset.
Material* GroundMaterial::Value() {
  return CurrentGround().value();
}
void GroundMaterial::SetValue(Material* value) {
  CurrentGround().setValue(value);
}
void GroundMaterial::Register(Listener callback) {
  CurrentGround().RegisterListener(std::move(callback));
}
void GroundMaterial::UnRegister(const Listener& callback) {
  CurrentGround().UnRegisterListener(callback);
}

HW_DEFINE_COMPONENT(GroundMaterialManager)

void GroundMaterialManager::Start() {
  meshRenderer = gameObject().GetComponent<MeshRenderer>();
  // Needs a manager that is already published and holds the ground material, otherwise Register
  // throws.
  GroundMaterial::Register(Bind(this, &GroundMaterialManager::OnGroundMaterialChanged));
}

void GroundMaterialManager::OnGroundMaterialChanged(Material* material) {
  // On an object without a mesh renderer the change is ignored.
  if (meshRenderer) meshRenderer->SetSharedMaterial(material);
}

HW_DEFINE_COMPONENT(GameResourceManager)

void GameResourceManager::Reflect(Fields& fields) {
  fields("bricks", bricks);
  fields("cash", cash);
  fields("groundMaterial", groundMaterial);
  fields("levelNumber", levelNumber);
  fields("realLevelNumber", realLevelNumber);
  fields("stones", stones);
  fields("truckSpecs", truckSpecs);
  fields("woodPlanks", woodPlanks);
  fields("woods", woods);
  fields("playerSkinsHolder", playerSkinsHolder);
}

void GameResourceManager::Awake() {
  // Must come before the loop: Prefs and LevelNumber::LoadValue both find the manager through
  // Instance.
  game().SetManager(this);
  dataSources.clear();
  // truckSpecs has to stay behind levelNumber, because its key is filled with the level number at
  // load; ahead of it, the key would use the number left from before this scene.
  GameResource* const inOrder[] = {
      bricks, cash,       groundMaterial, levelNumber, realLevelNumber,
      stones, truckSpecs, woodPlanks,     woods,       playerSkinsHolder};
  for (GameResource* value : inOrder) {
    if (!value) continue;
    dataSources.push_back(value);
    value->OnAwake();
  }
}

void GameResourceManager::OnDestroy() {
  // Walks the list built in Awake rather than the fields, so exactly the values loaded there lose
  // their listeners; the values themselves stay in memory for the next scene.
  for (GameResource* value : dataSources) value->ClearEvents();
  game().ClearManager(this);
}

Cash* GameResourceManager::GetCash() {
  GameResourceManager* manager = Instance();
  return manager ? manager->cash : nullptr;
}

}  // namespace hw
