/*
 * Turns a caught failure into one line of text and sends it to the Game's log or, with no Game at
 * hand, to the process-wide hook or standard error.
 */
#include "platform/engine/Contain.h"

#include <cstdio>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

namespace {
// The static is built on first use, so a hook can be set even during static initialisation.
FailureHook& Hook() {
  static FailureHook hook;
  return hook;
}
}  // namespace

void ReportFailure(Game& game, const Component* owner, const char* where, const char* message) {
  std::string line;
  if (owner) {
    line = owner->gameObject().Path() + ": " + owner->Type().name + ".";
  }
  line += where;
  line += ": ";
  line += message;
  game.GetLog().Line(line);
}

void SetFailureHook(FailureHook hook) {
  Hook() = std::move(hook);
}

void ReportFailure(const char* where, const char* message) {
  std::string line = std::string(where) + ": " + message;
  // An empty hook, or one that throws, falls through to standard error.
  if (const FailureHook& hook = Hook()) {
    try {
      hook(line);
      return;
    } catch (...) {  // a failing hook must not take the boundary down with it
    }
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void ReportFailure(const Component& owner, const char* where, const char* message) {
  ReportFailure(owner.game(), &owner, where, message);
}

}  // namespace hw
