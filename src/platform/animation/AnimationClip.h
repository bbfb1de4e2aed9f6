#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/engine/Asset.h"
#include "platform/engine/FunctionRef.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace hw {

class AnimationClip;
class Fields;

// One event placed in a clip: at `time` seconds the handler named `function` is called, with
// `argument` (as text: a number, true/false, a string or an asset's name), on every component
// of the playing object that lists a handler of that name (see HandlerTable).
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  std::string argument;

  void Reflect(Fields& fields);
};

// A key of a vector track: the value at `time` seconds into the clip. On a smooth track the
// motion arrives at the key with slope `inTangent` and leaves it with `outTangent` (value units
// per second, per axis; 0: it eases in and out of the key).
struct VectorKey {
  float time = 0.0f;
  glm::vec3 value{0.0f};
  glm::vec3 inTangent{0.0f};
  glm::vec3 outTangent{0.0f};

  void Reflect(Fields& fields);
};

// A key of an active track: from `time` on, the object is shown (`active`) or hidden.
struct ActiveKey {
  float time = 0.0f;
  bool active = true;

  void Reflect(Fields& fields);
};

// The motion of one object of the animated tree. Vector tracks run straight from key to key
// (with `smooth`, on the cubic Hermite spline through the keys' tangents, as AnimationCurve
// does per axis: without tangents, easing in and out of each key) and hold the first key's
// value before it and the last key's after it. An active track shows or hides the object as its
// last key at or before the time says; before its first key it leaves the object as it is.
struct ClipTrack {
  std::string path;  // the object below the animated one, "Model/Arrow"; "" itself
  std::vector<VectorKey>
      position;  // local position; on a RectTransform its anchoredPosition (x, y)
  std::vector<VectorKey> rotation;  // local Euler angles, degrees
  std::vector<VectorKey> scale;     // local scale
  std::vector<ActiveKey> active;
  bool smooth = false;

  void Reflect(Fields& fields);
};

// Which objects a clip's tracks drive below one animated object, found by path as the binding
// is made (AnimationClip::Bind) and again while one is missing (a swapped model); a path that
// names nothing is logged once. The player of the clip (Animator, AnimationPlayer, a timeline)
// keeps one per animated object and clip, made as the player wakes, so playing allocates
// nothing.
struct ClipBinding {
  struct Track {
    Ref<GameObject> object;
    bool reported = false;  // a missing path was logged
    // The last rotation sampled, in degrees and as a quaternion: the same angles (bit for bit)
    // are not turned into a quaternion again.
    bool turned = false;
    glm::vec3 angles{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const AnimationClip* clip = nullptr;
  Ref<GameObject> root;
  std::vector<Track> tracks;  // per track of the clip
};

// An animation clip: a length, whether it loops, its events and its tracks, which move, turn,
// scale, show and hide objects of the animated tree while it plays, so states are seen on
// screen (and headless tests see the same placement). What a playing clip keys is its own:
// code that moves the same property of the same object is overridden at the next sample, so
// motion that code places as a whole (an arrow put on its target) keys a child. What a clip
// stops keying keeps its last value. Vector keys are [x, y, z] in content (a RectTransform's
// position uses x and y).
//
//   "Bounce": { "type": "AnimationClip", "length": 0.4, "tracks": [
//       { "path": "Badge", "smooth": true, "scale": [ { "time": 0, "value": [1, 1, 1] },
//           { "time": 0.2, "value": [1.3, 1.3, 1] }, { "time": 0.4, "value": [1, 1, 1] } ] } ] }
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
               FunctionRef<bool()> keepGoing) const;
  // Calls one event's handlers on `target`; false when no component has the handler.
  static bool Fire(const AnimationEvent& event, GameObject& target, const std::string& clipName);
  // Puts the objects below `root` where the tracks say at `time` seconds (a cursor's time).
  // Writes only what differs from the object's current value, so a held pose costs no moves.
  // Showing or hiding runs those objects' hooks; a receiver must not DestroyImmediate `root`.
  void Sample(float time, GameObject& root, ClipBinding& binding) const;
  // Makes `binding` this clip's below `root`, finding the objects there now (Sample does when
  // `binding` is another clip's; a missing one is looked for, and logged, as it samples).
  void Bind(GameObject& root, ClipBinding& binding) const;
  bool HasTracks() const { return !tracks.empty(); }
  // The object a track path names below `root` ("" is `root`; names separated by "/", the
  // first child of each name), or null.
  static GameObject* FindBelow(GameObject& root, const std::string& path);

  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationEvent> events;  // in time order
  std::vector<ClipTrack> tracks;       // keys in time order, within the clip
};

}  // namespace hw
