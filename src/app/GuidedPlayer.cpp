/*
 * Plays a level by going where the tutorial arrows point, and hands the pointer to the autopilot
 * while no arrow shows. On each frame the autopilot runs first, then the level state is read and
 * the showing arrow picked; with an arrow, the autopilot's pointer is undone and the guided finger
 * written in its place. Steering and the patience check both work from that one state reading, so
 * it has to come before them. The run fails when neither the arrow nor the truck's load changes
 * for longer than the options allow.
 */
#include "app/GuidedPlayer.h"

#include <algorithm>
#include <cmath>

#include "buildings/Building.h"
#include "flow/Screens.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/Input.h"
#include "platform/ui/RectTransform.h"
#include "truck/Input.h"
#include "tutorials/Tutorial.h"
#include "tutorials/UpgradeTutorial.h"

namespace hw {

namespace {
constexpr float kArrive = 1.0f;               // units from the arrow's point: there
constexpr double kCutGiveUp = 8.0;            // seconds driving at one source before another
constexpr float kArrowMoved = 0.5f;           // units (or pixels) the arrow moves to count as moved
constexpr float kZoneMargin = 1.5f;           // driven around: other places' zones, grown by this
constexpr uint8_t kZoneCost = 60;             // what crossing one costs on the route grid
constexpr glm::vec2 kTouchPoint{0.5f, 0.3f};  // where drags start, as a share of the screen
constexpr float kDragRadius = 0.07f;  // the finger off the ring's centre, share of the short side

// The plan view of a world point: x and z are kept and the height dropped, so distances to arrows
// ignore how high they hover.
glm::vec2 Ground(const glm::vec3& p) {
  return {p.x, p.z};
}
}  // namespace

// The lambda reads the constructor's parameter and not options_, so it does not depend on the
// order in which the members are initialised.
GuidedPlayer::GuidedPlayer(const GuidedOptions& options)
    : options_(options), autopilot_([&options] {
        AutopilotOptions o;
        o.out = options.out;
        o.levels = options.levels;
        o.levelTimeLimit = options.levelTimeLimit;
        return o;
      }()) {}

// Everything tied to the old scene is dropped before the checks, so an attempt that returns early
// leaves attached_ false and Step tries again on its next frame. The far-off goal_ makes the first
// arrow count as a new target.
void GuidedPlayer::Attach(Game& game) {
  attached_ = false;
  arrows_.clear();
  screenArrows_.clear();
  startContent_ = nullptr;
  Scene* scene = game.ActiveScene();
  if (!scene || !GameManager::Instance() || !view_.Attach(game, *scene)) return;
  view_.PrepareRoute(route_);
  steering_.Reset();
  goal_ = glm::vec2(1e9f);
  arrivedAt_ = -1.0;
  cutSource_ = -1;
  watching_ = false;
  for (TutorialBase* tutorial : scene->FindObjectsOfType<TutorialBase>(true)) {
    // Tutorials may share one arrow object; it is kept once.
    if (Transform* arrow = tutorial->arrowTransform.get())
      if (std::find(arrows_.begin(), arrows_.end(), &arrow->gameObject()) == arrows_.end())
        arrows_.emplace_back(&arrow->gameObject());
    if (auto* upgrade = dynamic_cast<UpgradeTutorial*>(tutorial))
      if (Transform* arrow = upgrade->uiArrowTransform.get())
        if (auto* rect = arrow->gameObject().GetComponent<RectTransform>())
          screenArrows_.emplace_back(rect);
  }
  if (StartPanel* start = scene->FindObjectOfType<StartPanel>(true)) startContent_ = start->content;
  attached_ = true;
}

// False also once no buildings remain, while the start panel's content shows, or without a truck.
// A scene without a start panel counts as started.
bool GuidedPlayer::InPlay() const {
  const GameManager* manager = GameManager::Instance();
  if (!attached_ || !view_.Attached() || !manager || manager->RemainedBuildings() == 0)
    return false;
  const GameObject* start = startContent_.get();
  return !(start && start->ActiveInHierarchy()) && view_.Truck();
}

// Screen arrows win over world arrows, and within each list the first active one wins. Kind None
// tells Step to leave the frame to the autopilot.
GuidedPlayer::Guide GuidedPlayer::Look() const {
  Guide guide;
  for (const Ref<RectTransform>& ref : screenArrows_)
    if (const RectTransform* rect = ref.get(); rect && rect->gameObject().ActiveInHierarchy()) {
      guide.kind = Guide::Kind::Tap;
      guide.screen = rect->ScreenPosition();
      return guide;
    }
  for (const Ref<GameObject>& ref : arrows_)
    if (const GameObject* arrow = ref.get(); arrow && arrow->ActiveInHierarchy()) {
      guide.kind = Guide::Kind::Point;
      guide.point = arrow->transform().Position();
      return guide;
    }
  return guide;
}

// The index of the first area whose arrow lies less than 1 unit away, height included, or -1 when
// the arrow marks no field.
int GuidedPlayer::FieldAt(glm::vec3 arrow) const {
  for (size_t a = 0; a < state_.areas.size(); ++a)
    if (glm::length(state_.areas[a].arrow - arrow) < 1.0f) return static_cast<int>(a);
  return -1;
}

void GuidedPlayer::Step(Game& game) {
  InputState& input = game.Input();
  // The guided pointer as the last frame left it, saved because the autopilot writes to the same
  // input state.
  const bool wasDown = input.pointerDown;
  const glm::vec2 wasAt = input.pointerPosition;
  autopilot_.Step(game);
  // The autopilot's own finger is followed by its press and release edges, since pointerDown may
  // hold the guided finger's state instead.
  if (input.pointerPressed) autoDown_ = true;
  if (input.pointerReleased) autoDown_ = false;
  if (Finished()) return;

  if (!attached_ || !view_.Attached()) Attach(game);
  Guide guide;
  if (attached_ && view_.Attached()) {
    view_.Read(game, state_);
    if (InPlay()) guide = Look();
  }
  // Handing back must raise the matching edge: if the guided finger was down when the arrow
  // vanished and the autopilot's is up, pointerDown turns false together with pointerReleased.
  // Clearing watching_ restarts the patience clock at the next arrow.
  if (guide.kind == Guide::Kind::None) {
    // The autopilot plays: the pointer as its last frame left it, which ours may have changed.
    if (autoDown_ != input.pointerDown) {
      input.pointerDown = autoDown_;
      (autoDown_ ? input.pointerPressed : input.pointerReleased) = true;
    }
    tapping_ = false;
    watching_ = false;
    doing_ = "as the autopilot: " + autopilot_.Waiting();
    return;
  }
  // The autopilot's edges are cleared too; otherwise its press or release would reach the game
  // along with the guided finger's.
  input.pointerDown = wasDown;
  input.pointerPosition = wasAt;
  input.pointerPressed = input.pointerReleased = false;
  ++guidedFrames_;
  Follow(game, guide);
  Watch(game, guide);
}

void GuidedPlayer::Follow(Game& game, const Guide& guide) {
  InputState& input = game.Input();
  if (guide.kind == Guide::Kind::Tap) {
    doing_ = "tapping where the screen arrow points";
    Tap(input, guide.screen);
    return;
  }
  const double now = game.TimeExact();
  const glm::vec2 point = Ground(guide.point);
  // Measured from the point stored at the last change, so an arrow bobbing by 0.3 keeps its goal,
  // while a slow drift adds up until it passes 0.5.
  if (glm::length(point - goal_) > kArrowMoved) {  // a new target
    goal_ = point;
    arrivedAt_ = -1.0;
    cutSource_ = -1;
    steering_.Reset();
  }
  const glm::vec2 at = state_.truck.position;
  const int field = FieldAt(guide.point);
  if (field >= 0 && (cutSource_ >= 0 || arrivedAt_ >= 0.0)) {
    // At a field's arrow: into its standing sources, nearest first.
    const bool keep = cutSource_ >= 0 && cutSource_ < static_cast<int>(state_.sources.size()) &&
                      state_.sources[static_cast<size_t>(cutSource_)].standing &&
                      now - cutSince_ < kCutGiveUp;
    // The source just felled or given up after 8 seconds is skipped for this one choice. If it was
    // the only one standing, nothing is chosen and the code below runs; cutSource_ is then -1, so
    // a later choice may take it again.
    if (!keep) {
      const int last = cutSource_;
      cutSource_ = -1;
      float best = 1e9f;
      for (size_t i = 0; i < state_.sources.size(); ++i) {
        const plan::Source& s = state_.sources[i];
        if (s.area != field || !s.standing || static_cast<int>(i) == last) continue;
        const float d = glm::length(s.position - at);
        if (d < best) {
          best = d;
          cutSource_ = static_cast<int>(i);
        }
      }
      cutSince_ = now;
      steering_.Reset();
    }
    if (cutSource_ >= 0) {
      doing_ = "cutting in the field the arrow shows";
      DriveTo(game, state_.sources[static_cast<size_t>(cutSource_)].position);
      return;
    }
  }
  // Arrival has slack: the truck must come within 1 unit to arrive, but is sent back only when
  // more than 3 units away. At 2 units it stays put, which keeps it from switching between driving
  // and standing.
  if (glm::length(point - at) > kArrive && arrivedAt_ < 0.0) {
    doing_ = "driving to the arrow";
    DriveTo(game, point);
    return;
  }
  if (arrivedAt_ < 0.0) arrivedAt_ = now;
  doing_ = "standing at the arrow";
  Lift(input);
  if (glm::length(point - at) > 3.0f * kArrive) arrivedAt_ = -1.0;  // pushed off: drive back
}

// Needs state_ read this frame. A zero drag from the steering means stop, so the finger lifts;
// this also keeps a zero vector from being normalised in Drag.
void GuidedPlayer::DriveTo(Game& game, glm::vec2 point) {
  SteeringTruck truck;
  truck.position = state_.truck.position;
  truck.heading = state_.truck.heading;
  truck.holding = state_.truck.cutting;
  truck.blocked = state_.truck.blocked;
  const glm::vec2 goal = point;
  const glm::vec2 drag = steering_.Steer(
      game.TimeExact(), truck, point, route_.Empty() ? nullptr : &route_, &game.GetPhysics(),
      view_.ObstacleMask(), [this, goal](AutopilotRoute& route) {
        // a careful player keeps clear of the places on the way that would take the load
        route.ClearPaint();
        // A zone around the goal itself is left unpainted, or the destination would carry the cost
        // meant for places passed on the way.
        auto paint = [&](const plan::Zone& z) {
          if (z.Contains(goal, -kZoneMargin)) return;
          route.PaintBox(z.center, z.half, z.axis, kZoneMargin, kZoneCost);
        };
        for (const plan::Site& s : state_.sites) paint(s.zone);
        for (const plan::House& h : state_.houses) paint(h.zone);
        for (const plan::Factory& f : state_.factories) {
          paint(f.load);
          paint(f.release);
        }
        if (state_.ship.present) paint(state_.ship.zone);
      });
  if (glm::length(drag) > 0.0f)
    Drag(game.Input(), drag);
  else
    Lift(game.Input());
}

// Takes one step per frame: lift a tapping finger, then press at the touch point, then move. On a
// 1080 by 1920 screen the press lands at (540, 576) and the finger is then held 75.6 pixels from
// the ring's centre.
void GuidedPlayer::Drag(InputState& input, glm::vec2 direction) {
  if (tapping_ || !input.pointerDown) {
    if (input.pointerDown) {  // a tap's finger lifts first
      Lift(input);
      return;
    }
    pressedAt_ = glm::vec2(input.screenSize) * kTouchPoint;
    input.pointerPosition = pressedAt_;
    input.pointerDown = true;
    input.pointerPressed = true;
    return;
  }
  const JoyPad* pad = view_.Pad();
  const glm::vec2 ring = pad ? pad->RingCenter() : pressedAt_;
  const float shortSide = static_cast<float>(std::min(input.screenSize.x, input.screenSize.y));
  input.pointerPosition = ring + glm::normalize(direction) * (kDragRadius * shortSide);
}

// Does nothing when the finger is already up, so no release is raised without a press before it.
void GuidedPlayer::Lift(InputState& input) {
  if (!input.pointerDown) return;
  input.pointerDown = false;
  input.pointerReleased = true;
  tapping_ = false;
}

// A tap spans two frames, press then release, so the game sees both edges. While the screen arrow
// stays, the next call presses again.
void GuidedPlayer::Tap(InputState& input, glm::vec2 screen) {
  if (input.pointerDown && !tapping_) {  // a driving finger lifts first
    Lift(input);
    return;
  }
  if (!input.pointerDown) {
    input.pointerPosition = screen;
    input.pointerDown = true;
    input.pointerPressed = true;
    tapping_ = true;
    return;
  }
  input.pointerPosition = screen;
  Lift(input);
}

// Runs after Follow, which sets the doing_ text quoted in the failure. Driving about does not
// count as progress: only a moved arrow or a changed load count restarts the clock.
void GuidedPlayer::Watch(Game& game, const Guide& guide) {
  const double now = game.TimeExact();
  bool changed = !watching_;
  if (guide.kind == Guide::Kind::Point)
    changed = changed || glm::length(guide.point - watchedPoint_) > kArrowMoved;
  else
    changed = changed || glm::length(guide.screen - watchedScreen_) > kArrowMoved;
  for (int k = 0; k < plan::kKinds; ++k)
    if (state_.truck.carried[k] != watchedLoad_[k]) changed = true;
  if (changed) {
    watching_ = true;
    watchedPoint_ = guide.point;
    watchedScreen_ = guide.screen;
    std::copy(std::begin(state_.truck.carried), std::end(state_.truck.carried), watchedLoad_);
    stillSince_ = now;
    return;
  }
  const double still = now - stillSince_;
  longestWait_ = std::max(longestWait_, still);
  if (still <= options_.arrowPatience) return;
  // snprintf cuts a message that would outgrow the buffer.
  char text[320];
  std::snprintf(text, sizeof text,
                "the arrow stood still at (%.1f, %.1f, %.1f) for %.0f s of game time while "
                "nothing on the truck changed; the player was %s",
                guide.point.x, guide.point.y, guide.point.z, still, doing_.c_str());
  failure_ = text;
  finished_ = true;
}

}  // namespace hw
