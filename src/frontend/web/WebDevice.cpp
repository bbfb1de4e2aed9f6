/*
 * Connects the C++ side to what the browser page offers: localStorage, vibration, the address's
 * query parameters, the page's failure line and its recording button. The EM_JS bodies run as
 * JavaScript; those that answer text hand back a heap pointer, which goes through Take exactly
 * once to become a std::string. LocalStorage builds on them and turns null, a message or a JSON
 * reply into the results PageStorage wants. No state is kept on the C++ side.
 */
#include "frontend/web/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

// Strings cross into the page as UTF-8 copies made with malloc; the C++ side frees them.
// clang-format off
EM_JS(char*, hw_ls_names, (const char* prefix), {
  var out;
  try {
    var p = UTF8ToString(prefix), names = [];
    for (var i = 0; i < localStorage.length; ++i) {
      var n = localStorage.key(i);
      if (n === null || !n.startsWith(p)) continue;
      // UTF-8 cannot carry a lone surrogate, so such a name would reach C++ changed and no longer
      // match its entry. encodeURIComponent throws on one, which makes it the test.
      try { encodeURIComponent(n); } catch (e) { continue; }  // a lone surrogate: not ours
      names.push(n);
    }
    out = JSON.stringify({names: names});
  } catch (e) {
    out = JSON.stringify({error: String(e)});
  }
  var size = lengthBytesUTF8(out) + 1, ptr = _malloc(size);
  stringToUTF8(out, ptr, size);
  return ptr;
});

// A read that throws answers null, just like a missing name. A stored empty string still gets a
// one-byte copy, so it stays distinct from null.
EM_JS(char*, hw_ls_get, (const char* name), {
  var v = null;
  try { v = localStorage.getItem(UTF8ToString(name)); } catch (e) {}
  if (v === null) return 0;
  var size = lengthBytesUTF8(v) + 1, ptr = _malloc(size);
  stringToUTF8(v, ptr, size);
  return ptr;
});

// null when done, else the browser's message
EM_JS(char*, hw_ls_write, (const char* name, const char* value, int remove), {
  var error;
  try {
    if (remove) localStorage.removeItem(UTF8ToString(name));
    else localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 0;
  } catch (e) {
    error = String(e);
  }
  var size = lengthBytesUTF8(error) + 1, ptr = _malloc(size);
  stringToUTF8(error, ptr, size);
  return ptr;
});

EM_JS(void, hw_vibrate, (int ms), {
  try { if (navigator.vibrate) navigator.vibrate(ms); } catch (e) {}
});

EM_JS(char*, hw_address_scene, (), {
  var name = new URLSearchParams(location.search).get("scene") || "";
  var size = lengthBytesUTF8(name) + 1, ptr = _malloc(size);
  stringToUTF8(name, ptr, size);
  return ptr;
});

EM_JS(int, hw_address_flag, (const char* name), {
  return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
});

EM_JS(void, hw_offer_recording, (), {
  if (globalThis.haulwrightOfferRecording) haulwrightOfferRecording();
});

// the page's own failure line (shell.html), where there is one
EM_JS(void, hw_show_failure, (const char* text), {
  if (globalThis.haulwrightFail) haulwrightFail(UTF8ToString(text));
});
// clang-format on

namespace hw::frontend {

namespace {
// Takes a string the page made; empty optional for null.
std::optional<std::string> Take(char* p) {
  if (!p) return std::nullopt;
  std::string s(p);
  std::free(p);
  return s;
}

class LocalStorage : public PageStorage {
 public:
  bool Names(const std::string& prefix, std::vector<std::string>& names,
             std::string* error) const override {
    // A null reply becomes "{}", and the false argument makes parse return a discarded value
    // instead of throwing on bad JSON; both then fail the test for names below.
    const auto reply =
        nlohmann::json::parse(Take(hw_ls_names(prefix.c_str())).value_or("{}"), nullptr, false);
    if (!reply.is_object() || !reply.contains("names")) {
      if (error)
        *error = reply.is_object() && reply.contains("error") && reply["error"].is_string()
                     ? reply["error"].get<std::string>()
                     : "no answer";
      return false;
    }
    // Appends, so whatever the caller's list already held stays in it.
    for (const auto& n : reply["names"])
      if (n.is_string()) names.push_back(n.get<std::string>());
    return true;
  }
  std::optional<std::string> Get(const std::string& name) const override {
    return Take(hw_ls_get(name.c_str()));
  }
  bool Set(const std::string& name, const std::string& value, std::string* error) override {
    return Done(hw_ls_write(name.c_str(), value.c_str(), 0), error);
  }
  bool Remove(const std::string& name, std::string* error) override {
    return Done(hw_ls_write(name.c_str(), nullptr, 1), error);
  }

 private:
  static bool Done(char* failure, std::string* error) {
    // Take runs even when the caller passes no error, since it also frees the message. When
    // setItem throws over quota, the message is present and Set returns false; null means the
    // write went through.
    std::optional<std::string> message = Take(failure);
    if (message && error) *error = *message;
    return !message;
  }
};
}  // namespace

std::unique_ptr<PageStorage> MakeLocalStorage() {
  return std::make_unique<LocalStorage>();
}

void Vibrate(int milliseconds) {
  // navigator.vibrate(0) would stop a vibration already running, so zero and negative lengths are
  // not passed on.
  if (milliseconds > 0) hw_vibrate(milliseconds);
}

std::string AddressScene() {
  return Take(hw_address_scene()).value_or("");
}

bool AddressFlag(const char* name) {
  return hw_address_flag(name) != 0;
}

void ShowFailure(const std::string& text) {
  hw_show_failure(text.c_str());
}

void OfferRecording() {
  hw_offer_recording();
}

}  // namespace hw::frontend
