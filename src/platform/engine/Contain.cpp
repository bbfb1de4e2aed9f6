#include "platform/engine/Contain.h"

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"

namespace hw {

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

void ReportFailure(const Component& owner, const char* where, const char* message) {
  ReportFailure(owner.game(), &owner, where, message);
}

}  // namespace hw
