#pragma once
#include <string>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/engine/Asset.h"

namespace hw {

class AnimationClip;
class Fields;

// One clip placed on a timeline: from `start` seconds of the timeline on, `clip` plays at
// `speed` on the object at `path` below the timeline's bound object ("" the bound object
// itself): its tracks move that object's tree and its events call that object's handlers.
struct TimelineTrack {
  std::string path;
  AnimationClip* clip = nullptr;
  float start = 0.0f;  // seconds
  float speed = 1.0f;

  void Reflect(Fields& fields);
};

// A timeline (asset): clips placed in time on objects of one tree, played by a PlaybackGraph
// for one bound object while an animation state is active. It lasts until its last clip ends
// (a looping clip counts once) and then holds its last pose, or starts again with `loop`.
//
//   "Reveal": { "type": "Timeline", "tracks": [
//       { "path": "Roof", "clip": "asset:DropIn" },
//       { "path": "Flag", "clip": "asset:Wave", "start": 0.5, "speed": 2 } ] }
class Timeline : public Asset, public ContentCheck {
  HW_ASSET(Timeline)
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;

  float Duration() const;  // seconds

  std::vector<TimelineTrack> tracks;
  bool loop = false;
};

}  // namespace hw
