#pragma once
#include <memory>

#include "platform/services/BrowserPrefStore.h"

namespace hw::frontend {

// The page's window.localStorage as BrowserPrefStore's storage. Every call catches what the
// browser throws (storage switched off, quota) and reports it as a failure with its message.
std::unique_ptr<PageStorage> MakeLocalStorage();

// A vibration through navigator.vibrate where the browser has it; nothing where it does not.
void Vibrate(int milliseconds);

}  // namespace hw::frontend
