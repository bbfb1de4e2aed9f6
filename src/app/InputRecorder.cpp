/*
 * Turns the input state of each frame into text lines that InputScript can parse back. Frame
 * compares the state with what it last wrote and adds a line only for a difference, so the order
 * is Begin, then Frame with rising numbers, then End. The lines go through Line into text_, which
 * Flush empties into the file if Open made one; with no file the text just grows in memory.
 */
#include "app/InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace hw {

namespace {
constexpr size_t kFlushAt = 64 * 1024;  // bytes kept before a file is written to
// Indexed by the Key value, so the order here must follow the enum; the assert checks only the
// count.
const char* const kKeyNames[] = {"W", "A", "S", "D"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));

// Nine significant digits: a float read back from the text is the same float.
std::string Number(float v) {
  char text[32];
  // A float takes at most 15 characters here, as in -1.17549435e-38, so 32 are enough; 0.1f
  // becomes 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}

std::string ReplayCommand(const InputRecorder::Session& s, const std::string& frames) {
  return "haulwright run --scene " + s.scene + " --seed " + std::to_string(s.seed) + " --size " +
         std::to_string(s.screen.x) + "x" + std::to_string(s.screen.y) + " --frames " + frames +
         " --input FILE";
}
}  // namespace

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, std::string* error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = path + ": the recording cannot be written: " + std::strerror(errno);
    return false;
  }
  path_ = path;
  return true;
}

void InputRecorder::Begin(const Session& session) {
  session_ = session;
  screen_ = session.screen;
  Line("# Haulwright " + session.version +
       ": the input of a session, as the game saw it frame by frame.");
  Line("# Replay it on a copy of the store as it was when the session started (--data-dir):");
  Line("#   " + ReplayCommand(session, "FRAMES") + "   (FRAMES: on the last line)");
}

void InputRecorder::Line(const std::string& line) {
  text_ += line;
  text_ += '\n';
  if (file_ && text_.size() >= kFlushAt) Flush(nullptr);
}

void InputRecorder::Pointer(int frame, const char* what, const glm::vec2* at) {
  std::string line = "{\"frame\":" + std::to_string(frame) + ",\"pointer\":\"" + what + "\"";
  if (at) line += ",\"x\":" + Number(at->x) + ",\"y\":" + Number(at->y);
  Line(line + "}");
  ++events_;
}

void InputRecorder::Frame(int frame, const InputState& in) {
  if (in.screenSize != screen_) {
    screen_ = in.screenSize;
    Line("# frame " + std::to_string(frame) + ": the screen is now " + std::to_string(screen_.x) +
         "x" + std::to_string(screen_.y) + " pixels (a replay keeps the size it starts with)");
  }
  const glm::vec2 at = in.pointerPosition;
  // Edges as InputScript reads them: a press over a pointer that is down comes after a release
  // (the new press alone); a press and its release in one frame are both there.
  if (in.pointerPressed) {
    // On replay the up clears pointerDown, which lets the down count as a new press; without it
    // InputScript would find the pointer already down and raise no edge.
    if (down_) Pointer(frame, "up", &at);
    Pointer(frame, "down", &at);
    down_ = true;
  }
  // pointerDown being false tells that the release came last: a tap within one frame writes down,
  // then up.
  if (in.pointerReleased && !in.pointerDown && down_) {
    Pointer(frame, "up", &at);
    down_ = false;
  }
  if (in.pointerDown != down_) {  // a source without edges: the state alone
    Pointer(frame, in.pointerDown ? "down" : "up", &at);
    down_ = in.pointerDown;
  } else if (down_ && at != position_ && !in.pointerPressed) {
    // Not reached in the frame of a press, whose down line already holds this position.
    Pointer(frame, "move", &at);
  }
  position_ = at;

  std::string keys;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    // keys_ starts all false, so a key held from the first frame is written there, and a key that
    // stays held adds nothing more.
    if (in.keys[k] == keys_[k]) continue;
    keys_[k] = in.keys[k];
    keys += std::string(keys.empty() ? "" : ",") + "\"" + kKeyNames[k] +
            "\":" + (in.keys[k] ? "true" : "false");
  }
  if (!keys.empty()) {
    Line("{\"frame\":" + std::to_string(frame) + ",\"keys\":{" + keys + "}}");
    ++events_;
  }
}

bool InputRecorder::Flush(std::string* error) {
  if (!file_ || writeFailed_) return !writeFailed_;
  if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size())
    writeFailed_ = true;
  text_.clear();
  if (writeFailed_ && error) *error = path_ + ": the recording could not be written in full";
  return !writeFailed_;
}

std::string InputRecorder::EndLine(int frames) const {
  return "# end: " + std::to_string(frames) + " frames; " + std::to_string(events_) +
         " events. Replay: " + ReplayCommand(session_, std::to_string(frames));
}

bool InputRecorder::End(int frames, std::string* error) {
  Line(EndLine(frames));
  if (!file_) return true;
  bool ok = Flush(error);
  // Closed even when the write failed. fclose writes out what stdio still buffers, so a full disk
  // may show up only here.
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (ok && closed != 0) {
    ok = false;
    if (error) *error = path_ + ": the recording could not be written in full";
  }
  return ok;
}

}  // namespace hw
