#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace hw {

class Animator;
class AnimationOutput;
class GameObject;
class Timeline;

namespace detail {
struct GraphData;
}

// The playback of timelines while an animation state is active, as small as a state behaviour
// needs:
//
//   graph = PlaybackGraph::Create();                              // OnStateEnter
//   output = graph.CreateAnimationOutput("animation", animator);
//   output.SetSource(timeline, animator.gameObject());
//   graph.Play();
//   ...
//   graph.Destroy();                                              // OnStateExit
//
// An output's source plays with full weight (one input, no blending). Each output is advanced
// by its Animator, in the Animator's Update after the state's clip and behaviours, with game
// time (not scaled by the Animator's speeds); a disabled Animator pauses it. What it drives
// wins over the state's clip for the properties both key.
//
// Nothing runs after its state: an output plays for the state entry that was current when the
// graph was played and is dropped when the Animator leaves that state (a new entry of the same
// state is a new entry), is destroyed, or plays another graph (the later one replaces it). A
// graph ends when Destroy() is called or when its PlaybackGraph handle goes (the handle owns
// it, so a behaviour's graph dies with the behaviour and its Animator). Outputs read invalid
// from then on.
class PlaybackGraph {
 public:
  PlaybackGraph();  // no graph: IsValid() is false
  ~PlaybackGraph();
  PlaybackGraph(PlaybackGraph&& other) noexcept;
  PlaybackGraph& operator=(PlaybackGraph&& other) noexcept;  // ends the graph it held
  PlaybackGraph(const PlaybackGraph&) = delete;
  PlaybackGraph& operator=(const PlaybackGraph&) = delete;

  static PlaybackGraph Create();

  // outputs
  AnimationOutput CreateAnimationOutput(const std::string& name, Animator& animator);

  // playing
  void Play();     // from where it stands: the start, or where Stop left it
  void Stop();     // keeps the pose and the time
  void Destroy();  // ends it
  bool IsValid() const;
  bool IsPlaying() const;

 private:
  std::shared_ptr<detail::GraphData> data_;
};

// One output of a graph: drives an Animator's object from its source.
class AnimationOutput {
 public:
  AnimationOutput() = default;

  // `timeline` played for `binding` (the tracks' paths start there); replaces an earlier source
  // and starts it from its beginning
  void SetSource(const Timeline* timeline, GameObject& binding);

  bool IsValid() const;  // its graph is alive and so is its Animator
  const std::string& Name() const;
  Animator* Target() const;  // null once invalid
  float Time() const;        // seconds its source has played
  bool IsDone() const;       // a source that does not loop has played to its end

 private:
  friend class PlaybackGraph;
  std::weak_ptr<detail::GraphData> graph_;
  size_t index_ = 0;
};

}  // namespace hw
