#pragma once
#include <memory>
#include <string>

#include "platform/services/BrowserPrefStore.h"

namespace hw::frontend {

// The page's window.localStorage as BrowserPrefStore's storage. Every call catches what the
// browser throws (storage switched off, quota) and reports it as a failure with its message.
std::unique_ptr<PageStorage> MakeLocalStorage();

// A vibration through navigator.vibrate where the browser has it; nothing where it does not.
void Vibrate(int milliseconds);

// The scene the page's address asks for (?scene=NAME); empty when it asks for none. Only a name:
// the caller checks it against the content's scenes.
std::string AddressScene();

// Shows `text` on the page over the canvas (start-up failures; the console has the details).
void ShowFailure(const std::string& text);

}  // namespace hw::frontend
