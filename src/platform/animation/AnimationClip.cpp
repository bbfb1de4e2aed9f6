/*
 * Plays keyed tracks of position, rotation, scale and visibility onto objects below a root, and
 * fires timed events at a target's components. Sample writes the pose for a given time, finding
 * each track's object by path and keeping it in the caller's ClipBinding. Advance moves the
 * caller's Cursor and fires the events it passes, but leaves the pose alone, so showing the new
 * time takes a Sample call as well. Neither changes the clip: the state of one playback lives in
 * the binding and the cursor. Sampling relies on keys in time order, which CheckContent verifies.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/content/HandlerTable.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace hw {

HW_DEFINE_ASSET(AnimationClip)

namespace {

// The value of vector keys at `time`: straight between keys (with `smooth`, the Hermite
// spline through their tangents), held outside them.
glm::vec3 SampleKeys(const std::vector<VectorKey>& keys, float time, bool smooth) {
  // The list must not be empty. The negated test also sends a NaN time to the first key.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Stops at the first key later than time, so where two keys share a time the later one wins and
  // the value jumps there.
  size_t i = 1;
  while (i + 1 < keys.size() && keys[i].time <= time) ++i;
  const VectorKey& a = keys[i - 1];
  const VectorKey& b = keys[i];
  const float span = b.time - a.time;
  // With keys at 1 and 3, a time of 1.5 gives s = 0.25.
  const float s = span > 0.0f ? (time - a.time) / span : 1.0f;
  if (!smooth) return glm::mix(a.value, b.value, s);
  // Hermite: the value basis is the ease in and out; the tangents' basis adds their slopes.
  const float s2 = s * s, s3 = s2 * s;
  // For values 0 and 10 at s = 0.25 the weight is 0.0625 * 2.5 = 0.15625, so eased is 1.5625 where
  // the straight line gives 2.5. Tangents are slopes per unit of time, hence the factor span on
  // the next line.
  const glm::vec3 eased = glm::mix(a.value, b.value, s2 * (3.0f - 2.0f * s));
  return eased + ((s3 - 2.0f * s2 + s) * span) * a.outTangent + ((s3 - s2) * span) * b.inTangent;
}

// The shown flag of the last key at or before `time`; false when none is due yet.
bool SampleActive(const std::vector<ActiveKey>& keys, float time, bool& active) {
  // When no key is due, active is left untouched, so the caller must look at the result before
  // using it.
  bool due = false;
  for (const ActiveKey& k : keys) {
    if (k.time > time) break;
    active = k.active;
    due = true;
  }
  return due;
}

}  // namespace

// Walks one name per slash: "arm/hand" looks for arm among root's children, then for hand among
// arm's. An empty path is root itself, and a missing name gives null. The first child with the
// name that is not being destroyed is taken; if the rest of the path fails below it, a namesake is
// not tried.
GameObject* AnimationClip::FindBelow(GameObject& root, const std::string& path) {
  GameObject* at = &root;
  size_t start = 0;
  while (at && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    GameObject* next = nullptr;
    for (Transform* child : at->transform().Children())
      if (child->gameObject().Name() == name && !child->gameObject().PendingDestroy()) {
        next = &child->gameObject();
        break;
      }
    at = next;
    // Skips the slash. After the last name, start lies beyond the path's size, which ends the
    // loop.
    start = end + 1;
  }
  return at;
}

namespace {

void CheckKeys(const std::vector<VectorKey>& keys, float length, bool smooth, const std::string& at,
               std::vector<std::string>& problems) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string key = at + "[" + std::to_string(i) + "]";
    // A key outside the clip is reported for that alone, not for its order too.
    if (keys[i].time < 0.0f || keys[i].time > length)
      problems.push_back(key + ".time: must lie within the clip (0 to " + std::to_string(length) +
                         ")");
    else if (i > 0 && keys[i].time < keys[i - 1].time)
      problems.push_back(key + ".time: keys must be in time order");
    if (!smooth && (keys[i].inTangent != glm::vec3(0.0f) || keys[i].outTangent != glm::vec3(0.0f)))
      problems.push_back(key + ": tangents shape a smooth track only; set \"smooth\": true");
  }
}

}  // namespace

void VectorKey::Reflect(Fields& f) {
  f("time", time);
  f("value", value);
  f("inTangent", inTangent);
  f("outTangent", outTangent);
}

void ActiveKey::Reflect(Fields& f) {
  f("time", time);
  f("active", active);
}

void ClipTrack::Reflect(Fields& f) {
  f("path", path);
  f("position", position);
  f("rotation", rotation);
  f("scale", scale);
  f("active", active);
  f("smooth", smooth);
}

void AnimationEvent::Reflect(Fields& f) {
  f("time", time);
  f("function", function);
  f("argument", argument);
}

void AnimationClip::Reflect(Fields& f) {
  f("length", length);
  f("loop", loop);
  f("events", events);
  f("tracks", tracks);
}

void AnimationClip::CheckContent(std::vector<std::string>& problems) const {
  // Written as a negation so that a NaN length is reported too.
  if (!(length >= 0.0f)) problems.push_back("length: must not be negative");
  for (size_t i = 0; i < events.size(); ++i) {
    const AnimationEvent& e = events[i];
    std::string at = "events[" + std::to_string(i) + "]";
    if (e.time < 0.0f || e.time > length)
      problems.push_back(at + ".time: must lie within the clip (0 to " + std::to_string(length) +
                         ")");
    if (e.function.empty())
      problems.push_back(at + ".function: names no handler");
    else if (!HandlerTable::Shared().HasMethod(e.function))
      problems.push_back(at + ".function: no component class has a handler '" + e.function + "'");
    if (i > 0 && e.time < events[i - 1].time)
      problems.push_back(at + ".time: events must be in time order");
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    const ClipTrack& t = tracks[i];
    const std::string at = "tracks[" + std::to_string(i) + "]";
    CheckKeys(t.position, length, t.smooth, at + ".position", problems);
    CheckKeys(t.rotation, length, t.smooth, at + ".rotation", problems);
    CheckKeys(t.scale, length, t.smooth, at + ".scale", problems);
    for (size_t k = 0; k < t.active.size(); ++k) {
      const std::string key = at + ".active[" + std::to_string(k) + "].time";
      if (t.active[k].time < 0.0f || t.active[k].time > length)
        problems.push_back(key + ": must lie within the clip (0 to " + std::to_string(length) +
                           ")");
      else if (k > 0 && t.active[k].time < t.active[k - 1].time)
        problems.push_back(key + ": keys must be in time order");
    }
    if (t.position.empty() && t.rotation.empty() && t.scale.empty() && t.active.empty())
      problems.push_back(at + ": a track needs position, rotation, scale or active keys");
  }
}

void AnimationClip::Bind(GameObject& root, ClipBinding& b) const {
  b.clip = this;
  b.root = &root;
  // Replaces the old entries whole, so nothing cached for another clip or root carries over.
  b.tracks.assign(tracks.size(), ClipBinding::Track{});
  for (size_t i = 0; i < tracks.size(); ++i) b.tracks[i].object = FindBelow(root, tracks[i].path);
}

void AnimationClip::Sample(float time, GameObject& root, ClipBinding& b) const {
  if (tracks.empty()) return;
  if (b.clip != this || b.root.get() != &root) Bind(root, b);
  // Collected first: showing or hiding one object runs hooks that may move others.
  for (size_t i = 0; i < tracks.size(); ++i) {
    ClipBinding::Track& bt = b.tracks[i];
    // A path that was not found is looked up again on each call, so an object added later is
    // picked up; the log line comes once per binding.
    if (bt.object) continue;
    GameObject* o = FindBelow(root, tracks[i].path);
    bt.object = o;
    if (!o && !bt.reported) {
      bt.reported = true;
      root.GetScene().GetGame().GetLog().Line("Animation clip " + Name() + ": no object '" +
                                              tracks[i].path + "' below " + root.Path());
    }
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    const ClipTrack& t = tracks[i];
    ClipBinding::Track& bt = b.tracks[i];
    GameObject* o = bt.object;
    if (!o) continue;
    Transform& tr = o->transform();
    if (!t.position.empty()) {
      const glm::vec3 p = SampleKeys(t.position, time, t.smooth);
      // A RectTransform takes x and y as its anchored position, and z is dropped. Here and below,
      // a setter is called only when the value differs.
      if (auto* rt = o->GetComponent<RectTransform>()) {
        if (rt->AnchoredPosition() != glm::vec2(p)) rt->SetAnchoredPosition(glm::vec2(p));
      } else if (tr.LocalPosition() != p) {
        tr.SetLocalPosition(p);
      }
    }
    if (!t.rotation.empty()) {
      // Angles are blended in degrees before they become a quaternion, so keys of 0 and 360 make a
      // full turn with 180 halfway, while 350 to 10 goes back through 180.
      const glm::vec3 angles = SampleKeys(t.rotation, time, t.smooth);
      // The quaternion is rebuilt only when the bits of the angles change; turned covers the first
      // call, when no sampled angles are stored yet.
      if (!bt.turned || std::memcmp(&angles, &bt.angles, sizeof angles) != 0) {
        bt.turned = true;
        bt.angles = angles;
        bt.rotation = glm::normalize(glm::quat(glm::radians(angles)));
      }
      const glm::quat q = bt.rotation;
      if (tr.LocalRotation() != q) tr.SetLocalRotation(q);
    }
    if (!t.scale.empty()) {
      const glm::vec3 sc = SampleKeys(t.scale, time, t.smooth);
      if (tr.LocalScale() != sc) tr.SetLocalScale(sc);
    }
    bool shown = false;
    // Before the first active key, or without such keys, the object keeps the state it has.
    if (SampleActive(t.active, time, shown) && o->ActiveSelf() != shown) o->SetActive(shown);
  }
}

// True means some component had a handler, even if the argument did not fit it. A misfit is logged
// here; a missing receiver is left to the caller to report.
bool AnimationClip::Fire(const AnimationEvent& event, GameObject& target,
                         const std::string& clipName) {
  // A receiver may add components: call a snapshot.
  std::vector<Component*> receivers;
  for (const auto& c : target.Components())
    if (!c->IsDestroyed()) receivers.push_back(c.get());
  bool any = false;
  for (Component* c : receivers) {
    const HandlerTable::Entry* entry = HandlerTable::Shared().Find(*c, event.function);
    if (!entry) continue;
    any = true;
    if (!entry->call(*c, event.argument))
      c->game().GetLog().Line("Animation event " + event.function + " of clip " + clipName +
                              ": argument '" + event.argument + "' does not fit");
  }
  return any;
}

void AnimationClip::Advance(Cursor& cursor, float delta, GameObject& target,
                            FunctionRef<bool()> keepGoing) const {
  if (!(delta >= 0.0f)) {  // back, or not a number
    // Moving back fires no events and stops at 0; a NaN delta leaves the cursor as it is.
    if (delta < 0.0f) cursor.time = std::max(0.0f, cursor.time + delta);
    return;
  }
  auto fireBetween = [&](float from, float to, bool withStart) {
    for (const AnimationEvent& e : events) {
      // An event exactly at from belongs to the step that ended there, so it counts again only
      // with withStart: for a fresh cursor or at the start of a new pass.
      bool due = (e.time > from || (withStart && e.time == from)) && e.time <= to;
      if (!due) continue;
      if (!Fire(e, target, Name()))
        target.GetScene().GetGame().GetLog().Line("Animation event " + e.function + " of clip " +
                                                  Name() + " has no receiver on " + target.Path());
      // keepGoing may be empty. Once it answers false, the remaining events of this call are
      // dropped.
      if (keepGoing && !keepGoing()) return false;
    }
    return true;
  };
  float from = cursor.time;
  float to = from + delta;
  bool start = cursor.fresh;
  cursor.fresh = false;
  if (!loop || length <= 0.0f) {
    // Once the cursor rests at the end, from equals to and later calls fire nothing. A clip of
    // length 0 still fires its events at 0 once, through the fresh start.
    to = std::min(to, std::max(length, 0.0f));
    cursor.time = to;
    if (!events.empty()) fireBetween(from, to, start);
    return;
  }
  // Looping: a frame longer than a few passes fires the events of at most four of them.
  int passes = 0;
  // With length 1, time 0.9 and delta 0.3, to is 1.2: this pass fires the events after 0.9 up to
  // 1, to becomes 0.2, and the call after the loop fires those from 0 to 0.2, with 0 included.
  while (to >= length && passes < 4) {
    // Set before firing, so that a stop by keepGoing leaves the cursor at the end of this pass.
    cursor.time = length;
    if (!events.empty() && !fireBetween(from, length, start)) return;
    to -= length;
    from = 0.0f;
    start = true;
    ++cursor.loops;
    ++passes;
  }
  // Drops the whole passes beyond four: from 0 with length 1 and delta 10.5, to is 6.5 here and
  // becomes 0.5. The dropped passes do not add to cursor.loops.
  if (to >= length) to = std::fmod(to, length);
  cursor.time = to;
  if (!events.empty()) fireBetween(from, to, start);
}

}  // namespace hw
