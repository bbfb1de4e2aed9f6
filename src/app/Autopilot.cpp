/*
 * Plays levels by turning the scene's state into one finger action per frame. Step checks the time
 * limit, then the start and win screens, and only in open play passes on to Play, which reads the
 * view into state_, asks the planner for a goal and taps, lifts or drives. Stand and Drive work
 * from that same snapshot, so the read has to come first. stageStart_ times the current stage,
 * while inLevel_ and levelWon_ tell which stage it is. Once finished_ is set, Step only keeps the
 * finger up.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cstring>

#include "buildings/Building.h"
#include "core/Values.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "truck/Cargo.h"

namespace hw {

namespace {
// a truck within this of a stand's edge has not arrived yet (units; small zones use less)
constexpr float kStandMargin = 1.0f;
constexpr float kApproachRun = 4.0f;    // units in front of a zone where the straight run in starts
constexpr float kApproachReach = 1.5f;  // units: near enough to that point

// The cap at 0.4 of the shorter half leaves room inside small zones: halves of 5 and 2 give min(1,
// 0.8) = 0.8, so the truck's middle must come within 1.2 of the centre line on the short axis.
float StandMargin(const plan::Zone& zone) {
  return std::min(kStandMargin, 0.4f * std::min(zone.half.x, zone.half.y));
}
}  // namespace

std::string Autopilot::Waiting() const {
  if (!inLevel_ || levelWon_) return flow_;
  const plan::Goal& g = planner_.Current();
  std::string text = g.what;
  if (g.name && !g.name->empty()) text += " " + *g.name;
  return text;
}

void Autopilot::StartLevel(Game& game) {
  Scene* scene = game.ActiveScene();
  inLevel_ = scene && view_.Attach(game, *scene);
  levelWon_ = false;
  planner_.Reset();
  steering_.Reset();
  // Far from any zone centre, so the first stand of the level counts as a new place in
  // StandApproach.
  approachFor_ = glm::vec2(1e9f);
  approached_ = false;
  // Returning before stageStart_ is set keeps the limit running across attempts that find no
  // level.
  if (!inLevel_) return;
  view_.PrepareRoute(route_);
  level_ = LevelNumber::Value();
  scene_ = scene->Name();
  levelStart_ = stageStart_ = game.TimeExact();
  levelStartFrame_ = game.FrameCount();
  nextReport_ = levelStart_ + options_.reportEvery;
  flow_ = "the start screen";
}

void Autopilot::Step(Game& game) {
  InputState& input = game.Input();
  finger_.BeginFrame(input);
  // BeginFrame has already run, which clears the release edge that the last Lift may have left.
  if (finished_) {
    finger_.Lift(input);
    return;
  }
  ++frames_;
  if (frames_ == 1) stageStart_ = game.TimeExact();
  if (!view_.Attached() || (inLevel_ && !view_.Truck())) {
    if (inLevel_) stageStart_ = game.TimeExact();  // the level went: the next one is awaited
    inLevel_ = false;
    if (GameManager::Instance()) StartLevel(game);
  }
  // every stage (a level from its start to its win, the way from a win or from the start to
  // the next level) is given the level's time
  if (game.TimeExact() - stageStart_ > options_.levelTimeLimit) {
    Fail(game);
    finger_.Lift(input);
    return;
  }
  if (!inLevel_) {
    flow_ = "the level to load";
    finger_.Lift(input);
    return;
  }

  // the flow: the start screen, the win, the victory screen
  glm::vec2 tap;
  if (view_.StartScreen(tap)) {
    flow_ = "the start screen";
    finger_.Tap(input, tap);
    return;
  }
  // levelWon_ latches the win, so it is counted and reported once although Won is asked again on
  // later frames. The limit restarts here for the way to the next level.
  if (!levelWon_ && view_.Won()) {
    levelWon_ = true;
    ++won_;
    stageStart_ = game.TimeExact();
    Report(game, "won");
    if (options_.levels > 0 && won_ >= options_.levels) {
      finished_ = true;
      finger_.Lift(input);
      return;
    }
  }
  if (levelWon_) {
    if (view_.VictoryScreen(tap)) {
      flow_ = "the next level";
      finger_.Tap(input, tap);
    } else {
      flow_ = "the victory screen";
      finger_.Lift(input);
    }
    return;
  }
  Play(game);
  if (options_.reportEvery > 0.0 && game.TimeExact() >= nextReport_) {
    // Steps from the planned time, not from now, so the reports keep their rhythm. With an
    // interval of 5 and a report due at 105, a frame at 112 reports and sets 110, and the next
    // frame reports again to catch up.
    nextReport_ += options_.reportEvery;
    Report(game, "playing");
  }
}

void Autopilot::Play(Game& game) {
  InputState& input = game.Input();
  view_.Read(game, state_);
  const plan::Goal& goal = planner_.Decide(state_);
  switch (goal.type) {
    case plan::Goal::Type::Tap:
      finger_.Tap(input, goal.screen);
      break;
    case plan::Goal::Type::Wait:
      finger_.Lift(input);
      break;
    case plan::Goal::Type::Stand:
      Stand(game, goal.zone);
      break;
    case plan::Goal::Type::Cut:
      Drive(game, goal.point);
      break;
  }
}

void Autopilot::Stand(Game& game, const plan::Zone& zone) {
  if (!zone.Contains(state_.truck.position, StandMargin(zone))) {
    Drive(game, StandApproach(zone));
    return;
  }
  finger_.Lift(game.Input());
}

// Returns the entry point in front of the zone until approached_ is set, then the centre. A zone
// with no front, its out vector zero, is driven at directly.
glm::vec2 Autopilot::StandApproach(const plan::Zone& zone) {
  if (zone.out == glm::vec2(0.0f)) return zone.center;
  if (glm::length(zone.center - approachFor_) > 0.5f) {  // a new place: from its front
    approachFor_ = zone.center;
    approached_ = false;
  }
  const glm::vec2 across(-zone.out.y, zone.out.x);
  const glm::vec2 perpAxis(-zone.axis.y, zone.axis.x);
  // Half extents of the turned box along its front direction and across it. With halves 3 and 2
  // and the front along the axis, depth is 3 and width 2, so the entry lies 3 + 4 = 7 units from
  // the centre.
  const float depth = std::abs(glm::dot(zone.out, zone.axis)) * zone.half.x +
                      std::abs(glm::dot(zone.out, perpAxis)) * zone.half.y;
  const float width = std::abs(glm::dot(across, zone.axis)) * zone.half.x +
                      std::abs(glm::dot(across, perpAxis)) * zone.half.y;
  const glm::vec2 d = state_.truck.position - zone.center;
  const bool inFront = glm::dot(d, zone.out) > 0.0f && std::abs(glm::dot(d, across)) < width;
  const glm::vec2 entry = zone.center + zone.out * (depth + kApproachRun);
  // Stays set until the zone's centre changes by more than half a unit; without the latch, a truck
  // drifting out of the front strip on its way in would be sent back to the entry. A blocked entry
  // counts as reached, since waiting to get there could hold the truck forever.
  if (!approached_ && (inFront || glm::length(state_.truck.position - entry) < kApproachReach ||
                       route_.CostAt(entry) == AutopilotRoute::kBlocked))  // no front to use
    approached_ = true;
  return approached_ ? zone.center : entry;
}

void Autopilot::Drive(Game& game, glm::vec2 point) {
  SteeringTruck truck;
  truck.position = state_.truck.position;
  truck.heading = state_.truck.heading;
  truck.holding = state_.truck.cutting;
  truck.blocked = state_.truck.blocked;
  const plan::Goal& goal = planner_.Current();
  // The callback paints the route for the goal decided this frame, as Current refers to the
  // planner's own goal.
  const glm::vec2 drag = steering_.Steer(
      game.TimeExact(), truck, point, route_.Empty() ? nullptr : &route_, &game.GetPhysics(),
      view_.ObstacleMask(),
      [this, &goal](AutopilotRoute& route) { view_.PaintRoute(state_, goal, planner_, route); });
  // the game's drag convention: screen right is world +x, screen up is world +z
  finger_.Drag(game.Input(), view_.Pad(), drag);
}

void Autopilot::Report(Game& game, const char* what) {
  if (!options_.out) return;
  // Counted from levelStart_, because stageStart_ has already moved to the win when a win is
  // reported.
  const double time = game.TimeExact() - levelStart_;
  const long frames = static_cast<long>(game.FrameCount() - levelStartFrame_);
  const int money = Cash::Value();
  if (std::strcmp(what, "won") == 0) {
    std::fprintf(options_.out,
                 "autopilot: level %d (%s) won in %.1f s of game time, %ld frames; money %d\n",
                 level_, scene_.c_str(), time, frames, money);
  } else {
    const plan::Truck& t = state_.truck;
    std::fprintf(options_.out,
                 "autopilot: level %d (%s) %.0f s: %s; sites open %d of %d; truck %d wood, %d "
                 "stone, %d planks, %d bricks; money %d\n",
                 level_, scene_.c_str(), time, Waiting().c_str(), view_.SitesOpen(),
                 view_.SitesCount(), t.carried[plan::kWood], t.carried[plan::kStone],
                 t.carried[plan::kPlank], t.carried[plan::kBrick], money);
  }
  std::fflush(options_.out);
}

// Sets the failure text by stage: no level, won but not followed, or not won. A non-empty text is
// what makes Failed true, and snprintf cuts it to fit the buffer.
void Autopilot::Fail(Game& game) {
  (void)game;
  char text[512];
  if (!inLevel_) {
    std::snprintf(text, sizeof text,
                  "no level played within %.0f s of game time; the autopilot was waiting for: %s "
                  "(a level scene has a GameManager and a truck)",
                  options_.levelTimeLimit, Waiting().c_str());
  } else if (levelWon_) {
    std::snprintf(text, sizeof text,
                  "level %d (scene %s) was won, but the next level did not come within %.0f s of "
                  "game time; the autopilot was waiting for: %s",
                  level_, scene_.c_str(), options_.levelTimeLimit, Waiting().c_str());
  } else {
    std::snprintf(text, sizeof text,
                  "level %d (scene %s) not won within %.0f s of game time (%d of %d sites still "
                  "open); the autopilot was waiting for: %s",
                  level_, scene_.c_str(), options_.levelTimeLimit, view_.SitesOpen(),
                  view_.SitesCount(), Waiting().c_str());
  }
  failure_ = text;
  finished_ = true;
}

}  // namespace hw
