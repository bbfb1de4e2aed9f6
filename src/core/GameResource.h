#pragma once
#include <string>

#include "platform/engine/Asset.h"

namespace hw {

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

}  // namespace hw
