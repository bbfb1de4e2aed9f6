#pragma once
// The game's values: persistent observable assets (GameResource, GameResourceOf,
// StoredIntResource, the flag encoding PrefFlags), the money (Cash), the level numbers
// (LevelNumber, RealLevelNumber), the stock counters (Woods, Stones, WoodPlanks, Bricks), the
// ground material and the scene's value manager (GameResourceManager) that loads them all.
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/render/Material.h"

namespace hw {

// Class-level operations act on the current scene's managers (their `Instance`). Using one while
// the manager, or the asset it should hold, is missing is a content fault: it throws
// std::logic_error naming what is missing rather than reading through an empty reference.
[[noreturn]] void ThrowMissingInstance(const char* what, const char* missing);

template <class T>
T& RequireInstance(T* instance, const char* what, const char* missing) {
  if (!instance) ThrowMissingInstance(what, missing);
  return *instance;
}

class Log;
class PrefStore;

// A persistent observable value: the abstract base of every value asset. The current scene's
// GameResourceManager loads it (OnAwake) when the scene starts and drops its listeners
// (ClearEvents) when the scene ends; the value itself lives for the whole run.
class GameResource : public Asset {
 public:
  // scene lifecycle, called by the manager only
  virtual void ClearEvents() = 0;  // drops every listener
  virtual void OnAwake() = 0;      // loads the current value; saves nothing, notifies no one

  // True once OnAwake has run in this run of the program.
  bool Loaded() const { return loaded; }

 protected:
  // The key in the preference store; empty for a value that is not stored.
  virtual std::string PrefsKey() const = 0;

  // The preference store and log of the game the current scene's manager belongs to.
  static PrefStore& Prefs();
  static Log& GetLog();

  bool loaded = false;
};

// A value of type T: the current value, the designer-set default and the chain of listeners
// that hear every write.
//
// Writing always saves and notifies, even when the new value equals the current one. Listeners
// get the new value only, synchronously inside the write, in registration order. Loading
// (OnAwake) neither saves nor notifies: components read the current value themselves when they
// start.
template <class T>
class GameResourceOf : public GameResource {
 public:
  using Listener = typename Event<T>::Callback;

  // value
  const T& value() const { return value_; }
  void setValue(T newValue) {
    T previous = std::move(value_);
    value_ = std::move(newValue);
    SaveValue();
    OnValueChanged(previous, value_);
    if (!listener.Empty()) listener.Invoke(value_);
  }

  // listeners: the same callback twice is called twice; removing takes the most recent one
  void RegisterListener(Listener callback) { listener += std::move(callback); }
  void UnRegisterListener(const Listener& callback) { listener -= callback; }
  size_t ListenerCount() const { return listener.Count(); }

  // scene lifecycle
  void ClearEvents() override { listener.Clear(); }
  void OnAwake() override {
    value_ = LoadValue();
    loaded = true;
  }

  void Reflect(Fields& fields) override {
    GameResource::Reflect(fields);
    fields("defaultValue", defaultValue);
  }

  T defaultValue{};  // used when nothing is stored, and by the values that are never stored

 protected:
  virtual T LoadValue() = 0;     // where the value comes from when a scene starts
  virtual void SaveValue() = 0;  // writes the current value through, or does nothing
  virtual void OnValueChanged(const T& previous, const T& current) {
    (void)previous;
    (void)current;
  }

  Event<T> listener;

 private:
  T value_{};
};

// A value that is never stored: it starts from `defaultValue` at every scene start.
template <class T>
class UnsavedResource : public GameResourceOf<T> {
 protected:
  std::string PrefsKey() const override { return {}; }
  T LoadValue() override { return this->defaultValue; }
  void SaveValue() override {}
};

// An integer value stored under PrefsKey: loads the stored integer (defaultValue when the key is
// absent) and writes every change through at once. A write the store refuses is logged (the
// first of a spell of refusals; the store retries and reports the rest); the value in memory
// keeps the new number.
class StoredIntResource : public GameResourceOf<int> {
 protected:
  int LoadValue() override;
  void SaveValue() override;

 private:
  bool refusalLogged_ = false;
};

// The one encoding of a true/false flag in the preference store: the integer 1 for true, 0 for
// false. A flag reads true exactly when the stored integer is 1 (any other number reads false);
// an absent flag reads its default.
class PrefFlags {
 public:
  // Returns false when the store reports a failure.
  static bool SetBool(PrefStore& prefs, const std::string& key, bool value);
  static bool GetBool(const PrefStore& prefs, const std::string& key, bool defaultValue = false);
};

// The player's money, stored under "PlayerMoney"; carries over between scenes and runs.
class Cash : public StoredIntResource {
  HW_ASSET(Cash)
 public:
  // class-level: the money value of the current scene's manager
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

 protected:
  std::string PrefsKey() const override { return "PlayerMoney"; }
};

// The number of the level being played: copied from the real level number's in-memory value
// when the scene's manager starts and never stored, so it keeps addressing the level being
// played after a win raises the real number. Part of every per-level key.
//
// When the real level number has not been loaded yet in this run (the first scene of the run),
// it is loaded first, so a level scene started directly uses the stored number too.
class LevelNumber : public GameResourceOf<int> {
  HW_ASSET(LevelNumber)
 public:
  // class-level: the value of the current scene's manager
  static int Value();
  static void SetValue(int value);

 protected:
  std::string PrefsKey() const override { return {}; }
  int LoadValue() override;
  void SaveValue() override {}
};

// The number of the level the player is on, from 1 upward, stored under "RLN". It chooses the
// level scene; it must stay at least 1. A stored number below 1 (a damaged or hand-edited
// store) is read as 1, logged once per run, and 1 is written back for the store to commit. A
// defaultValue below 1 is refused with the content.
class RealLevelNumber : public StoredIntResource, public ContentCheck {
  HW_ASSET(RealLevelNumber)
 public:
  void CheckContent(std::vector<std::string>& problems) const override;
  // class-level: the value of the current scene's manager
  static int Value();
  static void SetValue(int value);

 protected:
  std::string PrefsKey() const override { return "RLN"; }
  int LoadValue() override;

 private:
  bool belowOneLogged_ = false;
};

// The four stock counters, one per material kind. Not stored: each starts at its default in
// every scene. The truck adds 1 when a piece of the kind appears in its cargo and subtracts 1
// when one is taken out.

class Woods : public UnsavedResource<int> {
  HW_ASSET(Woods)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

class Stones : public UnsavedResource<int> {
  HW_ASSET(Stones)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

class WoodPlanks : public UnsavedResource<int> {
  HW_ASSET(WoodPlanks)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

class Bricks : public UnsavedResource<int> {
  HW_ASSET(Bricks)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

// The material drawn on the level's ground. Not stored; nothing in the game writes it, so the
// ground keeps the material it was designed with. The value is a reference to a surface
// material asset.
class GroundMaterial : public UnsavedResource<Material*> {
  HW_ASSET(GroundMaterial)
 public:
  static Material* Value();
  static void SetValue(Material* value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

class Material;
class MeshRenderer;

// On the level's ground object: before its first frame it takes the mesh renderer of its own
// object and listens to GroundMaterial, setting the renderer's shared material to each new
// value. It does not apply the current value at start: the ground keeps the material it was
// designed with until someone writes GroundMaterial (nothing in the game does).
class GroundMaterialManager : public Component {
  HW_COMPONENT(GroundMaterialManager)
 public:
  void Start() override;

 private:
  void OnGroundMaterialChanged(Material* material);

  Ref<MeshRenderer> meshRenderer;  // found on this object
};

class TruckSpecs;

// Holds the value assets of a scene. When created it publishes itself as `Instance` and loads
// every assigned value in field order (the level number before the real level number and the
// TruckSpecs, whose keys and value depend on it); when destroyed it drops every listener of
// the values it loaded, so no listener of an unloaded scene is ever called.
//
// Every scene that uses values holds one; class-level operations of the values act on it.
class GameResourceManager : public Component {
  HW_COMPONENT(GameResourceManager)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  // class-level
  static GameResourceManager* Instance() { return Game::CurrentManager<GameResourceManager>(); }
  static Cash* GetCash();  // the money value of the current manager, or null
  // The value a field of the current manager holds; throws naming `what` when there is no
  // manager or the field is unassigned.
  template <class T>
  static T& Require(T* GameResourceManager::*field, const char* what) {
    GameResourceManager& manager =
        RequireInstance(Instance(), what, "no GameResourceManager in the scene");
    return RequireInstance(manager.*field, what, "the GameResourceManager does not hold it");
  }

  // The values this manager loaded, in load order.
  const std::vector<GameResource*>& DataSources() const { return dataSources; }

  // designer-set references, in load order
  Bricks* bricks = nullptr;
  Cash* cash = nullptr;
  GroundMaterial* groundMaterial = nullptr;
  LevelNumber* levelNumber = nullptr;
  RealLevelNumber* realLevelNumber = nullptr;
  Stones* stones = nullptr;
  TruckSpecs* truckSpecs = nullptr;
  WoodPlanks* woodPlanks = nullptr;
  Woods* woods = nullptr;
  GameResource* playerSkinsHolder = nullptr;  // the selected skin's value, of the skins folder

 private:
  std::vector<GameResource*> dataSources;
};

}  // namespace hw
