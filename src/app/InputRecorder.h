#pragma once
#include <cstdio>
#include <glm/glm.hpp>
#include <string>

#include "platform/services/Input.h"

namespace hw {

// Records a session's input as an input script (app/InputScript's JSON lines), so that
// `haulwright run --input FILE` with the same first scene, seed, screen size and store replays
// it frame for frame: the same stored values, the same dump.
//
// It records what the engine saw at each input step, after the keyboard and the gamepad became
// the pointer (DrivingControls): the pointer's presses, releases and moves while pressed, with
// the positions the frame ended on, and the driving keys. The replay's frames last as long as
// the run's --dt (1/60 s by default), so a recorded session runs on that fixed step. The script
// opens with comment lines that say how to replay it and closes with one that gives the frame
// count; a screen that changed size during the session is noted where it did.
class InputRecorder {
 public:
  struct Session {
    std::string scene = "boot";  // the first scene
    unsigned seed = 1;
    glm::ivec2 screen{720, 1280};
    std::string version;  // the game's
  };

  InputRecorder() = default;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  ~InputRecorder();

  // To a file (created or emptied); false with the reason. Without Open the script is kept in
  // memory (Text()).
  bool Open(const std::string& path, std::string* error);
  // The opening comments; call once, before the first frame.
  void Begin(const Session& session);
  // The input of run frame `frame` (from 0, as PlayLoop counts), after the input source wrote it.
  void Frame(int frame, const InputState& input);
  // The closing line; the file is complete when it returns true (else the reason).
  bool End(int frames, std::string* error);

  // The script so far (all of it in memory; with a file, what has not been written out yet).
  const std::string& Text() const { return text_; }
  // An in-memory script as it would end after `frames` frames, the recording going on (the
  // page's download).
  std::string Script(int frames) const { return text_ + EndLine(frames) + "\n"; }
  int Events() const { return events_; }

 private:
  void Line(const std::string& line);
  std::string EndLine(int frames) const;
  void Pointer(int frame, const char* what, const glm::vec2* at);
  bool Flush(std::string* error);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::string text_;
  bool writeFailed_ = false;
  Session session_;
  int events_ = 0;
  // the state the script has put the replay in so far
  bool down_ = false;
  glm::vec2 position_{0.0f};
  bool keys_[static_cast<int>(Key::Count)] = {};
  glm::ivec2 screen_{0};
};

}  // namespace hw
