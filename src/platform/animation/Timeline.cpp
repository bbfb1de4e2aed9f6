/*
 * Describes a timeline's fields for loading, works out how long it lasts and reports tracks that
 * could not play.
 */
#include "platform/animation/Timeline.h"

#include <algorithm>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(Timeline)

void TimelineTrack::Reflect(Fields& f) {
  f("path", path);
  f("clip", clip);
  f("start", start);
  f("speed", speed);
}

void Timeline::Reflect(Fields& f) {
  f("tracks", tracks);
  f("loop", loop);
}

float Timeline::Duration() const {
  float end = 0.0f;
  for (const TimelineTrack& t : tracks)
    if (t.clip && t.speed > 0.0f) end = std::max(end, t.start + t.clip->Length() / t.speed);
  return end;
}

void Timeline::CheckContent(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TimelineTrack& t = tracks[i];
    const std::string at = "tracks[" + std::to_string(i) + "]";
    if (!t.clip) problems.push_back(at + ".clip: names no clip");
    if (!(t.start >= 0.0f)) problems.push_back(at + ".start: must not be negative");
    if (!(t.speed > 0.0f)) problems.push_back(at + ".speed: must be above 0");
  }
}

}  // namespace hw
