#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/engine/Asset.h"

namespace hw {

class Fields;
class GameObject;

// One event placed in a clip: at `time` seconds the handler named `function` is called, with
// `argument` (as text: a number, true/false, a string or an asset's name), on every component
// of the playing object that lists a handler of that name (see HandlerTable).
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  std::string argument;

  void Reflect(Fields& fields);
};

// An animation clip as the game logic sees it: a length, whether it loops, and its events. The
// front end draws the motion; logic only needs the timing.
class AnimationClip : public Asset, public ContentCheck {
  HW_ASSET(AnimationClip)
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;

  float Length() const { return length; }
  bool Loop() const { return loop; }
  const std::vector<AnimationEvent>& Events() const { return events; }

  // A play position in the clip. `fresh`: the events at time 0 are still due.
  struct Cursor {
    float time = 0.0f;
    int loops = 0;  // completed passes of a looping clip
    bool fresh = true;
  };
  // Moves `cursor` on by `delta` seconds (negative: back, firing nothing), firing on `target`
  // the events passed: later than the old time, up to and including the new one. A looping clip
  // wraps; another stops at its end. `keepGoing` is asked after each event; false stops (the
  // receiver left the state). A receiver must not DestroyImmediate `target`.
  void Advance(Cursor& cursor, float delta, GameObject& target,
               const std::function<bool()>& keepGoing) const;
  // Calls one event's handlers on `target`; false when no component has the handler.
  static bool Fire(const AnimationEvent& event, GameObject& target, const std::string& clipName);

  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;  // in time order
};

}  // namespace hw
