/*
 * Turns a text of JSON lines into a list of events in frame order, then plays that list into the
 * input state one frame at a time. Load reads a file and hands its text to Parse, which checks
 * each line by itself and goes on after a bad one, so one pass reports the problems of the whole
 * text. Good lines stay in events_ even when Parse returns false. Apply walks the list with next_,
 * relying on the order that Parse enforces.
 */
#include "app/InputScript.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLoader.h"
#include "platform/services/TextFile.h"

namespace hw {

namespace {
const char* kKeyNames[] = {"W", "A", "S", "D"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& file,
                        std::vector<std::string>& errors) {
  // The list may already hold messages from elsewhere, so success is judged by whether this call
  // added any.
  const size_t before = errors.size();
  events_.clear();
  next_ = 0;
  size_t start = 0;
  int lineNo = 0;
  int lastFrame = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Without a final newline end is text.size(), so start lands one past it and the loop stops.
    start = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string at = file + ":" + std::to_string(lineNo) + ": ";
    // Tested on the raw text, before the parser builds anything; a valid event needs only two
    // levels, the object and its keys.
    if (JsonNestingDepth(line) > 4) {
      errors.push_back(at + "nested too deeply for an input event");
      continue;
    }
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(line);
    } catch (const std::exception&) {
      errors.push_back(at + "not a JSON object");
      continue;
    }
    // The type is tested before the value is read, and the upper limit of 1000000000 lets the cast
    // to int below keep the number.
    if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer() ||
        j["frame"].get<int64_t>() < 0 || j["frame"].get<int64_t>() > 1000000000) {
      errors.push_back(at + "an event needs \"frame\": a frame number from 0");
      continue;
    }
    Event e;
    e.frame = static_cast<int>(j["frame"].get<int64_t>());
    // lastFrame moves on only with accepted events, so a rejected line does not make later ones
    // fail. Equal frames pass: 10, 12, 12 is fine, 10, 12, 11 is not.
    if (e.frame < lastFrame) {
      errors.push_back(at + "frame " + std::to_string(e.frame) + " comes after frame " +
                       std::to_string(lastFrame));
      continue;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "frame" && it.key() != "pointer" && it.key() != "x" && it.key() != "y" &&
          it.key() != "keys") {
        errors.push_back(at + "unknown key \"" + it.key() + "\"");
        // No continue here, so the remaining checks can still report more about the same line; the
        // test of ok further down drops it.
        ok = false;
      }
    // Equal means that both are there or neither is.
    if (j.contains("pointer") == j.contains("keys")) {
      errors.push_back(at + "an event has either \"pointer\" or \"keys\"");
      continue;
    }
    if (j.contains("pointer")) {
      const auto& p = j["pointer"];
      // A value that is not a string equals none of these and ends in the error.
      if (p == "down")
        e.kind = Event::Kind::Down;
      else if (p == "move")
        e.kind = Event::Kind::Move;
      else if (p == "up")
        e.kind = Event::Kind::Up;
      else {
        errors.push_back(at + "\"pointer\" is \"down\", \"move\" or \"up\"");
        continue;
      }
      bool hasX = j.contains("x"), hasY = j.contains("y");
      if (hasX != hasY || (hasX && (!j["x"].is_number() || !j["y"].is_number()))) {
        errors.push_back(at + "a position needs both \"x\" and \"y\" as numbers");
        continue;
      }
      if (!hasX && e.kind != Event::Kind::Up) {
        errors.push_back(at + "\"down\" and \"move\" need \"x\" and \"y\"");
        continue;
      }
      if (hasX) {
        // Pixels: a finite number within reach of any screen; 1e308 would be infinite as a
        // float and make the pad's position not a number.
        const double x = j["x"].get<double>(), y = j["y"].get<double>();
        auto bad = [](double v) { return !std::isfinite(v) || std::fabs(v) > kMaxCoordinate; };
        if (bad(x) || bad(y)) {
          errors.push_back(at + "\"" + std::string(bad(x) ? "x" : "y") + "\" is " +
                           j[bad(x) ? "x" : "y"].dump() + ": a position is pixels from " +
                           std::to_string(static_cast<int>(-kMaxCoordinate)) + " to " +
                           std::to_string(static_cast<int>(kMaxCoordinate)));
          continue;
        }
        e.hasPosition = true;
        e.position = {static_cast<float>(x), static_cast<float>(y)};
      }
    } else {
      const auto& keys = j["keys"];
      if (!keys.is_object()) {
        errors.push_back(at + "\"keys\" is an object of key names and true/false");
        continue;
      }
      e.kind = Event::Kind::Keys;
      for (auto it = keys.begin(); it != keys.end(); ++it) {
        int k = -1;
        for (int i = 0; i < static_cast<int>(Key::Count); ++i)
          if (it.key() == kKeyNames[i]) k = i;
        if (k < 0 || !it.value().is_boolean()) {
          errors.push_back(at + "keys: \"" + it.key() + "\" must be one of W, A, S, D, with " +
                           "true or false");
          ok = false;
          continue;
        }
        // keySet marks the keys this line names, so Apply leaves the others as they are: {"W":
        // true} does not release A.
        e.keySet[k] = true;
        e.keyDown[k] = it.value().get<bool>();
      }
    }
    if (!ok) continue;
    lastFrame = e.frame;
    events_.push_back(e);
  }
  return errors.size() == before;
}

bool InputScript::Load(const std::string& path, std::vector<std::string>& errors) {
  std::string text, error;
  if (!TextFile::Read(path, text, error)) {
    errors.push_back(path + ": cannot be read as an input script: " + error);
    return false;
  }
  return Parse(text, path, errors);
}

// Call it with rising frame numbers: next_ only moves forward, and only Parse sets it back. The
// position, pointerDown and the keys keep what input held before, while the edges last one frame.
void InputScript::Apply(int frame, InputState& input) {
  input.pointerPressed = false;
  input.pointerReleased = false;
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames skipped
  for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
    const Event& e = events_[next_];
    if (e.hasPosition) input.pointerPosition = e.position;
    switch (e.kind) {
      case Event::Kind::Down:
        // as the window does: a new press within the frame of a release closes that release
        // (the interface ends the old press when the new one arrives), so a quick re-tap is a
        // press alone and the finger is down at the end of the frame
        if (!input.pointerDown) {
          input.pointerPressed = true;
          input.pointerReleased = false;
        }
        input.pointerDown = true;
        break;
      case Event::Kind::Up:
        // An up with the pointer already up raises no edge. After a down in the same frame
        // pointerDown is true, so both edges end up set.
        if (input.pointerDown) input.pointerReleased = true;
        input.pointerDown = false;
        break;
      // Nothing is left to do, as the position was set before the switch.
      case Event::Kind::Move:
        break;
      case Event::Kind::Keys:
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
          if (e.keySet[k]) input.keys[k] = e.keyDown[k];
        break;
    }
  }
}

}  // namespace hw
