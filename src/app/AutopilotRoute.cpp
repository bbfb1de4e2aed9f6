/*
 * Turns obstacles and areas to avoid into per-cell costs on a ground grid, then searches that grid
 * for a short list of waypoints. Reset must come first: it sizes every buffer and wipes both cost
 * layers, so boxes are blocked after it and paint is renewed between searches. Cost merges the two
 * layers, and both the search and the straight-line test read the ground through it alone. Find
 * runs in two passes, first a cell-by-cell search, then a shortening pass that uses SegmentClear
 * to drop corners.
 */
#include "app/AutopilotRoute.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace hw {

namespace {
constexpr float kDiagonal = 1.41421356f;
constexpr float kEscapeCost = 200.0f;  // per blocked cell crossed, where nothing else will do
constexpr int kMaxCells = 1 << 20;     // a grid of at most about a thousand cells square
// The distance still to go counts this much over the plain distance: a way at most this much
// dearer than the cheapest, found with far fewer cells looked at.
constexpr float kGreed = 1.5f;

// Cheapest way between two cells on free ground: diagonal steps cover the shorter offset and
// straight steps the rest. For offsets 5 and 2 that is 3 + 2 x 1.414, about 5.83.
float Octile(int dx, int dz) {
  dx = std::abs(dx);
  dz = std::abs(dz);
  return static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) +
         kDiagonal * static_cast<float>(std::min(dx, dz));
}
}  // namespace

// The corners may come in either order. Both sizes are at least 1, even for an area of no extent,
// so the grid counts as empty only before the first call.
void AutopilotRoute::Reset(glm::vec2 min, glm::vec2 max) {
  min_ = glm::min(min, max);
  max_ = glm::max(min, max);
  width_ = std::max(1, static_cast<int>(std::ceil((max_.x - min_.x) / kCell)));
  height_ = std::max(1, static_cast<int>(std::ceil((max_.y - min_.y) / kCell)));
  // Halving the counts makes the cells larger while the area stays the same: 3000 x 1000 cells
  // become 1500 x 500, each about 2 units wide. CellOf and CentreOf therefore work out the cell
  // size from the counts and not from kCell.
  while (static_cast<int64_t>(width_) * height_ > kMaxCells) {  // keep a huge level searchable
    width_ = std::max(1, width_ / 2);
    height_ = std::max(1, height_ / 2);
  }
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  fixed_.assign(n, 0);
  paint_.assign(n, 0);
  g_.assign(n, 0.0f);
  parent_.assign(n, -1);
  seen_.assign(n, 0);
  done_.assign(n, 0);
  // Find raises the stamp before using it, so the zeros in the marks mean "never reached".
  stamp_ = 0;
  open_.clear();
  open_.reserve(n);
  cells_.clear();
  cells_.reserve(n);
}

int AutopilotRoute::CellOf(glm::vec2 p) const {
  const float sx = (max_.x - min_.x) / static_cast<float>(width_);
  const float sz = (max_.y - min_.y) / static_cast<float>(height_);
  int x = sx > 0.0f ? static_cast<int>(std::floor((p.x - min_.x) / sx)) : 0;
  int z = sz > 0.0f ? static_cast<int>(std::floor((p.y - min_.y) / sz)) : 0;
  x = std::clamp(x, 0, width_ - 1);
  // A point exactly on the far edge comes out one past the last cell; the clamp brings it back in.
  z = std::clamp(z, 0, height_ - 1);
  return z * width_ + x;
}

glm::vec2 AutopilotRoute::CentreOf(int cell) const {
  const float sx = (max_.x - min_.x) / static_cast<float>(width_);
  const float sz = (max_.y - min_.y) / static_cast<float>(height_);
  return {min_.x + (static_cast<float>(cell % width_) + 0.5f) * sx,
          min_.y + (static_cast<float>(cell / width_) + 0.5f) * sz};
}

uint8_t AutopilotRoute::Cost(int cell) const {
  return std::max(fixed_[static_cast<size_t>(cell)], paint_[static_cast<size_t>(cell)]);
}

uint8_t AutopilotRoute::CostAt(glm::vec2 p) const {
  return Empty() ? 0 : Cost(CellOf(p));
}

// Calls `f` for each cell whose centre lies in the turned, grown box. The scan covers the
// world-aligned rectangle around it, and the test along both box axes drops the corners. That test
// also rejects the edge cells which clamping yields for a box outside the grid.
template <class F>
void AutopilotRoute::ForBox(glm::vec2 center, glm::vec2 halfExtents, glm::vec2 xAxis, float margin,
                            F&& f) {
  if (Empty()) return;
  const float len = glm::length(xAxis);
  const glm::vec2 ax = len > 0.0f ? xAxis / len : glm::vec2(1.0f, 0.0f);
  const glm::vec2 az(-ax.y, ax.x);
  const glm::vec2 h = glm::abs(halfExtents) + glm::vec2(margin);
  // A box of half extents 2 and 1 turned by 45 degrees reaches 0.707 x 2 + 0.707 x 1, about 2.12,
  // along both world axes.
  const glm::vec2 reach = glm::abs(ax) * h.x + glm::abs(az) * h.y;  // world-aligned bounds
  const int c0 = CellOf(center - reach), c1 = CellOf(center + reach);
  for (int z = c0 / width_; z <= c1 / width_; ++z)
    for (int x = c0 % width_; x <= c1 % width_; ++x) {
      const int cell = z * width_ + x;
      const glm::vec2 d = CentreOf(cell) - center;
      if (std::abs(glm::dot(d, ax)) <= h.x && std::abs(glm::dot(d, az)) <= h.y) f(cell);
    }
}

void AutopilotRoute::BlockBox(glm::vec2 center, glm::vec2 halfExtents, glm::vec2 xAxis,
                              float margin, float softMargin) {
  if (softMargin > margin)
    ForBox(center, halfExtents, xAxis, softMargin, [this](int cell) {
      uint8_t& c = fixed_[static_cast<size_t>(cell)];
      // Taking the maximum keeps cells that another box has already blocked at 255 instead of
      // lowering them to 100.
      c = std::max(c, kNearBlocked);
    });
  ForBox(center, halfExtents, xAxis, margin,
         [this](int cell) { fixed_[static_cast<size_t>(cell)] = kBlocked; });
}

void AutopilotRoute::ClearPaint() {
  std::fill(paint_.begin(), paint_.end(), uint8_t{0});
}

void AutopilotRoute::PaintDisc(glm::vec2 center, float radius, uint8_t cost) {
  if (Empty()) return;
  const int c0 = CellOf(center - glm::vec2(radius)), c1 = CellOf(center + glm::vec2(radius));
  for (int z = c0 / width_; z <= c1 / width_; ++z)
    for (int x = c0 % width_; x <= c1 % width_; ++x) {
      const int cell = z * width_ + x;
      const glm::vec2 d = CentreOf(cell) - center;
      uint8_t& c = paint_[static_cast<size_t>(cell)];
      // The cell's centre decides, so with cells of 1 unit a disc of radius under about 0.7 may
      // lie between centres and paint nothing.
      if (glm::dot(d, d) <= radius * radius) c = std::max(c, cost);
    }
}

void AutopilotRoute::PaintBox(glm::vec2 center, glm::vec2 halfExtents, glm::vec2 xAxis,
                              float margin, uint8_t cost) {
  ForBox(center, halfExtents, xAxis, margin, [this, cost](int cell) {
    uint8_t& c = paint_[static_cast<size_t>(cell)];
    c = std::max(c, cost);
  });
}

bool AutopilotRoute::SegmentClear(glm::vec2 a, glm::vec2 b, uint8_t maxCost) const {
  if (Empty()) return true;
  const glm::vec2 d = b - a;
  const float length = glm::length(d);
  // Samples lie at most a quarter of kCell apart: a line of 10 units is tested at 41 points. A
  // line of no length still gets one step, which avoids dividing by zero.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (kCell * 0.25f))));
  int last = -1;
  for (int i = 0; i <= steps; ++i) {
    const int cell = CellOf(a + d * (static_cast<float>(i) / static_cast<float>(steps)));
    if (cell == last) continue;
    last = cell;
    if (Cost(cell) > maxCost) return false;
  }
  return true;
}

bool AutopilotRoute::Find(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& way) {
  way.clear();
  if (Empty()) return false;
  const int start = CellOf(from), goal = CellOf(to);
  // A mark counts only when it equals the current stamp, which spares clearing the per-cell arrays
  // for each search. After a wrap, old marks could match again, hence the refill.
  if (++stamp_ == 0) {  // the stamps wrapped: start the marks afresh
    std::fill(seen_.begin(), seen_.end(), 0u);
    std::fill(done_.begin(), done_.end(), 0u);
    stamp_ = 1;
  }
  const int gx = goal % width_, gz = goal / width_;
  auto heuristic = [&](int cell) {
    return kGreed * Octile(cell % width_ - gx, cell / width_ - gz);
  };
  using Entry = std::pair<float, int32_t>;
  open_.clear();
  g_[static_cast<size_t>(start)] = 0.0f;
  parent_[static_cast<size_t>(start)] = -1;
  seen_[static_cast<size_t>(start)] = stamp_;
  open_.push_back({heuristic(start), start});
  bool reached = start == goal;
  while (!open_.empty() && !reached) {
    std::pop_heap(open_.begin(), open_.end(), std::greater<Entry>());
    const int cell = open_.back().second;
    open_.pop_back();
    // A cell is pushed again whenever a cheaper way to it turns up, and its older entries stay in
    // the heap. The first one popped closes the cell; later ones are skipped here.
    if (done_[static_cast<size_t>(cell)] == stamp_) continue;
    done_[static_cast<size_t>(cell)] = stamp_;
    if (cell == goal) {
      reached = true;
      break;
    }
    const int cx = cell % width_, cz = cell / width_;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const int nx = cx + dx, nz = cz + dz;
        if (nx < 0 || nz < 0 || nx >= width_ || nz >= height_) continue;
        const int next = nz * width_ + nx;
        const uint8_t cost = Cost(next);
        // Entering a free cell costs 1, one of cost 100 costs 1 + 0.25 x 100 = 26, and a blocked
        // one 200, each times 1.414 on a diagonal. A blocked goal is charged as free, since it has
        // to be entered anyway.
        float step = (dx != 0 && dz != 0) ? kDiagonal : 1.0f;
        if (cost == kBlocked && next != goal)
          step *= kEscapeCost;  // only where there is no other way: out of it, or to a goal in it
        else
          step *= 1.0f + kCostWeight * static_cast<float>(cost == kBlocked ? 0 : cost);
        const float g = g_[static_cast<size_t>(cell)] + step;
        if (seen_[static_cast<size_t>(next)] == stamp_ && g >= g_[static_cast<size_t>(next)])
          continue;
        seen_[static_cast<size_t>(next)] = stamp_;
        g_[static_cast<size_t>(next)] = g;
        parent_[static_cast<size_t>(next)] = cell;
        open_.push_back({g + heuristic(next), next});
        std::push_heap(open_.begin(), open_.end(), std::greater<Entry>());
      }
  }
  if (!reached) {  // cannot happen: every cell may be crossed at a price; go straight
    way.push_back(to);
    return true;
  }
  // the cells from start to goal
  cells_.clear();
  // The start's parent of -1 ends this walk.
  for (int c = goal; c != -1; c = parent_[static_cast<size_t>(c)]) cells_.push_back(c);
  std::reverse(cells_.begin(), cells_.end());
  // pulled tight: from each corner the way runs straight on as far as the line stays clear of
  // anything dearer than the cells it replaces, then turns at the last cell it reached
  glm::vec2 at = from;
  size_t i = 0;
  const size_t last = cells_.size() - 1;
  while (i < last) {
    // The next cell is accepted without a line test, so each round moves on by at least one cell
    // and the loop ends.
    size_t j = i + 1;
    uint8_t allowed = std::max(Cost(cells_[i]), Cost(cells_[j]));
    while (j < last) {
      // The limit rises with the cells the searched way itself crosses: once it includes a cell of
      // cost 100, the straight line may cross others up to 100, but not a blocked one.
      const uint8_t next = std::max(allowed, Cost(cells_[j + 1]));
      const glm::vec2 target = j + 1 == last ? to : CentreOf(cells_[j + 1]);
      if (!SegmentClear(at, target, next)) break;
      allowed = next;
      ++j;
    }
    const glm::vec2 corner = j == last ? to : CentreOf(cells_[j]);
    way.push_back(corner);
    at = corner;
    i = j;
  }
  // When start and goal share a cell the loop above adds nothing, and this supplies the single
  // waypoint.
  if (way.empty() || way.back() != to) way.push_back(to);
  return true;
}

}  // namespace hw
