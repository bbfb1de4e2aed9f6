#pragma once
#include <exception>
#include <functional>
#include <string>

namespace hw {

class Component;
class Game;

// Failures stay where they happen. Every dispatch boundary of the engine (a hook, a trigger
// report, a sequence resume, a delayed call, a listener) runs the game's code through Contained:
// an exception escaping it is logged with the component's object path and the message
// ("Truck/Body: CarriageMovement.Update: <what>"), that call is skipped, and the caller carries
// on with its own state intact. Nothing is rethrown.
void ReportFailure(Game& game, const Component* owner, const char* where, const char* message);

// The owner's Game, read only on the failure path.
void ReportFailure(const Component& owner, const char* where, const char* message);

// Runs `f()`; returns false when it threw (after logging it).
template <class F>
bool Contained(Game& game, const Component* owner, const char* where, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ReportFailure(game, owner, where, e.what());
  } catch (...) {
    ReportFailure(game, owner, where, "unknown exception");
  }
  return false;
}

// The same for a hook of `owner`: costs nothing over the bare call until something throws, so
// the per-frame batches use it for every component.
template <class F>
bool Contained(const Component& owner, const char* where, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ReportFailure(owner, where, e.what());
  } catch (...) {
    ReportFailure(owner, where, "unknown exception");
  }
  return false;
}

// A boundary with no game at hand (a listener bound to no component) reports to the
// process-wide failure hook instead: one line, "<where>: <what>". With no hook set the line goes
// to standard error. Set it from the main thread; an empty hook restores the default.
using FailureHook = std::function<void(const std::string& line)>;
void SetFailureHook(FailureHook hook);
void ReportFailure(const char* where, const char* message);

template <class F>
bool Contained(const char* where, F&& f) noexcept {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    ReportFailure(where, e.what());
  } catch (...) {
    ReportFailure(where, "unknown exception");
  }
  return false;
}

}  // namespace hw
