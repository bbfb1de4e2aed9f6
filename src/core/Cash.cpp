/*
 * Sends each class-level money call to the cash asset that the current scene's GameResourceManager
 * holds, looking it up anew every time, so nothing here keeps a pointer from an ended scene.
 */
#include "core/Cash.h"

#include "core/GameResourceManager.h"
#include "core/RequireInstance.h"

namespace hw {

HW_DEFINE_ASSET(Cash)

namespace {
Cash& Current() {
  return RequireInstance(GameResourceManager::GetCash(), "Cash",
                         "no GameResourceManager with a cash value in the scene");
}
}  // namespace

int Cash::Value() {
  return Current().value();
}
void Cash::SetValue(int value) {
  Current().setValue(value);
}
void Cash::Register(Listener callback) {
  Current().RegisterListener(std::move(callback));
}
void Cash::UnRegister(const Listener& callback) {
  Current().UnRegisterListener(callback);
}

}  // namespace hw
