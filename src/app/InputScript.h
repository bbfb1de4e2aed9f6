#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/services/Input.h"

namespace hw {

// Scripted input for the scenario runner: JSON lines, each one event at a frame of the run
// (frames count from 0, the run's first Frame call):
//
//   {"frame": 10, "pointer": "down", "x": 360, "y": 900}   press at a pixel position
//   {"frame": 11, "pointer": "move", "x": 380, "y": 880}   move (pressed or not)
//   {"frame": 12, "pointer": "up"}                          release (x, y optional)
//   {"frame": 12, "keys": {"W": true, "A": false}}          key states, kept until changed
//
// Positions are screen pixels with (0, 0) at the bottom-left corner, y up (the InputState
// convention), finite and within ±kMaxCoordinate (off the screen is allowed, 1e308 is not). Blank
// lines and lines starting with '#' are skipped. Events of one frame apply in file order; frames
// must not go backwards. Edges follow the window's pointer: a press and its release in one frame
// report both; a release and a new press in one frame report the new press alone, with the pointer
// down at the end of the frame.
class InputScript {
 public:
  static constexpr double kMaxCoordinate = 100000.0;

  struct Event {
    int frame = 0;
    enum class Kind { Down, Move, Up, Keys } kind = Kind::Move;
    bool hasPosition = false;
    glm::vec2 position{0.0f};
    bool keySet[static_cast<int>(Key::Count)] = {};
    bool keyDown[static_cast<int>(Key::Count)] = {};
  };

  // Parses the text; false with one message per bad line ("FILE:LINE: problem").
  bool Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors);
  // Reads and parses a file; a directory, an unreadable file and one over 64 MiB are refused.
  bool Load(const std::string& path, std::vector<std::string>& errors);

  // Fills `input` for run frame `frame`: clears the frame's edges, then applies its events.
  void Apply(int frame, InputState& input);

  const std::vector<Event>& Events() const { return events_; }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace hw
