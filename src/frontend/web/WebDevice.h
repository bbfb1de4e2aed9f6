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

// True when the page's address has the parameter `name` (?record), with or without a value.
bool AddressFlag(const char* name);

// Shows `text` on the page over the canvas (start-up failures; the console has the details).
void ShowFailure(const std::string& text);

// Puts the page's "Save recording" button up (shell.html): it downloads the script that the
// exported hw_recording_text answers.
void OfferRecording();

// At most `fps` frames a second from the browser's frame callbacks: a callback that comes
// before the next frame is due answers Paused (PollEvents). 0: every callback runs a frame. A
// recording's frames of a fixed 1/60 s keep to real time with it on a screen that refreshes
// faster than 60 times a second. (Defined with the page's device, WebFrontend.cpp.)
void SetFrameCap(int fps);

}  // namespace hw::frontend
