#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/content/HandlerTable.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {

HW_DEFINE_ASSET(AnimationClip)

void AnimationEvent::Reflect(Fields& f) {
  f("time", time);
  f("function", function);
  f("argument", argument);
}

void AnimationClip::Reflect(Fields& f) {
  f("length", length);
  f("loop", loop);
  f("events", events);
}

void AnimationClip::CheckContent(std::vector<std::string>& problems) const {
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
}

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
                            const std::function<bool()>& keepGoing) const {
  if (!(delta >= 0.0f)) {  // back, or not a number
    if (delta < 0.0f) cursor.time = std::max(0.0f, cursor.time + delta);
    return;
  }
  auto fireBetween = [&](float from, float to, bool withStart) {
    for (const AnimationEvent& e : events) {
      bool due = (e.time > from || (withStart && e.time == from)) && e.time <= to;
      if (!due) continue;
      if (!Fire(e, target, Name()))
        target.GetScene().GetGame().GetLog().Line("Animation event " + e.function + " of clip " +
                                                  Name() + " has no receiver on " + target.Path());
      if (keepGoing && !keepGoing()) return false;
    }
    return true;
  };
  float from = cursor.time;
  float to = from + delta;
  bool start = cursor.fresh;
  cursor.fresh = false;
  if (!loop || length <= 0.0f) {
    to = std::min(to, std::max(length, 0.0f));
    cursor.time = to;
    fireBetween(from, to, start);
    return;
  }
  // Looping: a frame longer than a few passes fires the events of at most four of them.
  int passes = 0;
  while (to >= length && passes < 4) {
    cursor.time = length;
    if (!fireBetween(from, length, start)) return;
    to -= length;
    from = 0.0f;
    start = true;
    ++cursor.loops;
    ++passes;
  }
  if (to >= length) to = std::fmod(to, length);
  cursor.time = to;
  fireBetween(from, to, start);
}

}  // namespace hw
