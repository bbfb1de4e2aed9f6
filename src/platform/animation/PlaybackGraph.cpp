/*
 * Plays timelines on scene objects for an Animator. The PlaybackGraph handle owns the shared graph
 * data, while an AnimationOutput holds a weak pointer and an index and looks its entry up anew on
 * each call. Play hands the outputs to their Animators, and AdvanceOutput then moves one output on
 * by a time step through Run. A generation counter, raised whenever outputs or sources change,
 * lets a pass under way notice that an event receiver altered the graph.
 */
#include "platform/animation/PlaybackGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/PlaybackGraphData.h"
#include "platform/animation/Timeline.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {

namespace {
// Name() returns a reference, so an invalid output needs a string that outlives the call.
const std::string kNoName;
}

// --- the graph -----------------------------------------------------------------------------

PlaybackGraph::PlaybackGraph() = default;
PlaybackGraph::~PlaybackGraph() {
  Destroy();
}
PlaybackGraph::PlaybackGraph(PlaybackGraph&& other) noexcept : data_(std::move(other.data_)) {}
PlaybackGraph& PlaybackGraph::operator=(PlaybackGraph&& other) noexcept {
  if (this != &other) {
    Destroy();
    data_ = std::move(other.data_);
  }
  return *this;
}

PlaybackGraph PlaybackGraph::Create() {
  PlaybackGraph g;
  g.data_ = std::make_shared<detail::GraphData>();
  return g;
}

AnimationOutput PlaybackGraph::CreateAnimationOutput(const std::string& name, Animator& animator) {
  AnimationOutput out;
  if (!IsValid()) return out;
  detail::GraphOutput o;
  o.name = name;
  o.animator = &animator;
  data_->outputs.push_back(std::move(o));
  ++data_->generation;
  out.graph_ = data_;
  out.index_ = data_->outputs.size() - 1;
  // On a graph that already plays, Play's loop has run without this output, so it is attached
  // here.
  if (data_->playing) animator.AttachGraph(data_, out.index_);
  return out;
}

void PlaybackGraph::Play() {
  if (!IsValid()) return;
  data_->playing = true;
  for (size_t i = 0; i < data_->outputs.size(); ++i)
    if (Animator* a = data_->outputs[i].animator) a->AttachGraph(data_, i);
}

void PlaybackGraph::Stop() {
  if (IsValid()) data_->playing = false;
}

void PlaybackGraph::Destroy() {
  if (!data_) return;
  // The flags are set before the handle lets go of the data: whoever still shares it, such as a
  // pass under way, sees that the graph has ended.
  data_->destroyed = true;
  data_->playing = false;
  data_->outputs.clear();
  ++data_->generation;
  data_.reset();
}

bool PlaybackGraph::IsValid() const {
  return data_ && !data_->destroyed;
}

bool PlaybackGraph::IsPlaying() const {
  return IsValid() && data_->playing;
}

// --- outputs -------------------------------------------------------------------------------

namespace {
detail::GraphOutput* OutputOf(const std::weak_ptr<detail::GraphData>& graph, size_t index) {
  std::shared_ptr<detail::GraphData> g = graph.lock();
  if (!g || g->destroyed || index >= g->outputs.size()) return nullptr;
  return &g->outputs[index];  // the graph's owner keeps it alive past this call
}
}  // namespace

void AnimationOutput::SetSource(const Timeline* timeline, GameObject& binding) {
  std::shared_ptr<detail::GraphData> g = graph_.lock();
  detail::GraphOutput* o = OutputOf(graph_, index_);
  if (!o) return;
  o->timeline = timeline;
  o->binding = &binding;
  // Fresh tracks drop the old cursors, found objects and reported flags. A null timeline leaves
  // none, and AdvanceOutput then returns early.
  o->tracks.assign(timeline ? timeline->tracks.size() : 0, detail::GraphTrack{});
  o->time = 0.0f;
  o->done = false;
  ++g->generation;
}

bool AnimationOutput::IsValid() const {
  const detail::GraphOutput* o = OutputOf(graph_, index_);
  return o && o->animator;
}

const std::string& AnimationOutput::Name() const {
  const detail::GraphOutput* o = OutputOf(graph_, index_);
  return o ? o->name : kNoName;
}

Animator* AnimationOutput::Target() const {
  const detail::GraphOutput* o = OutputOf(graph_, index_);
  return o ? o->animator.get() : nullptr;
}

float AnimationOutput::Time() const {
  const detail::GraphOutput* o = OutputOf(graph_, index_);
  return o ? o->time : 0.0f;
}

bool AnimationOutput::IsDone() const {
  const detail::GraphOutput* o = OutputOf(graph_, index_);
  return o && o->done;
}

// --- advancing -----------------------------------------------------------------------------

namespace detail {

namespace {

// Plays the tracks from timeline time `from` to `to`; false when the pass must stop.
bool Run(GraphData& g, size_t index, float from, float to, FunctionRef<bool()> keepGoing) {
  const uint32_t generation = g.generation;
  // Asks keepGoing only while the graph itself is unchanged.
  auto intact = [&] { return !g.destroyed && g.generation == generation && keepGoing(); };
  const Timeline& timeline = *g.outputs[index].timeline;
  for (size_t i = 0; i < timeline.tracks.size(); ++i) {
    const TimelineTrack& t = timeline.tracks[i];
    // A track whose start equals `to` already runs, with a delta of 0, so its first pose shows.
    // The negated test also skips a NaN speed.
    if (!t.clip || !(t.speed > 0.0f) || to < t.start) continue;
    GraphOutput& out = g.outputs[index];
    GameObject* root = out.binding;
    if (!root) return false;
    GraphTrack& track = out.tracks[i];
    if (!track.object) track.object = AnimationClip::FindBelow(*root, t.path);
    GameObject* object = track.object;
    if (!object) {
      if (!track.reported)
        root->GetScene().GetGame().GetLog().Line("Timeline " + timeline.Name() + ": no object '" +
                                                 t.path + "' below " + root->Path());
      track.reported = true;
      continue;
    }
    // Only the time after the track's start counts, scaled to clip time: start 0.5, speed 2, from
    // 0.4 to 0.6 gives (0.6 - 0.5) * 2 = 0.2 s.
    const float delta = (to - std::max(from, t.start)) * t.speed;
    t.clip->Advance(track.cursor, delta, *object, intact);
    // Must come before `track` is used again: a receiver that added an output or set a source may
    // have left the reference dangling.
    if (!intact()) return false;
    t.clip->Sample(track.cursor.time, *object, g.outputs[index].tracks[i].binding);
    if (!intact()) return false;
  }
  return true;
}

}  // namespace

void AdvanceOutput(GraphData& g, size_t index, float dt, FunctionRef<bool()> keepGoing) {
  if (!g.playing || g.destroyed || index >= g.outputs.size()) return;
  GraphOutput& o = g.outputs[index];
  if (!o.timeline || o.done || !o.binding || !(dt >= 0.0f)) return;
  const uint32_t generation = g.generation;
  const float duration = o.timeline->Duration();
  const float from = o.time;
  const float to = from + dt;
  // The new time is stored before Run, because receivers may change the outputs and invalidate
  // `o`.
  if (to < duration) {
    o.time = to;
    Run(g, index, from, to, keepGoing);
    return;
  }
  // the end: hold there, or go round once more (a frame longer than the timeline drops the
  // passes it skips)
  o.time = duration;
  // After a change by a receiver the entry may hold a new source, which must not be marked done or
  // rewound.
  if (!Run(g, index, from, duration, keepGoing) || g.generation != generation) return;
  GraphOutput& end = g.outputs[index];
  // A timeline of zero duration ends even with `loop`, which keeps fmod from dividing by 0.
  if (!end.timeline->loop || !(duration > 0.0f)) {
    end.done = true;
    return;
  }
  for (GraphTrack& t : end.tracks) t.cursor = AnimationClip::Cursor{};
  // With duration 2, from 1.9 and dt 4.3, `to` is 6.2 and fmod(4.2, 2) = 0.2: the pass ends, two
  // whole ones are dropped, and the next plays from 0 to 0.2.
  end.time = std::fmod(to - duration, duration);
  Run(g, index, 0.0f, end.time, keepGoing);
}

}  // namespace detail
}  // namespace hw
