#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace hw {

// A grid over the ground (world x and z) for finding a way to a point around what the truck
// must not touch. Each cell holds a fixed part (obstacles: blocked) and a part painted afresh
// for every search (things best driven around: trees the truck should not cut, zones that
// would take its load). Find is A* over the eight neighbours, weighted towards the goal (the
// way found may cost up to half as much again as the cheapest, for far less searching); its
// way is pulled tight into as few straight legs as the grid allows.
//
// Blocked cells are crossed only at a very high price (a truck standing in one leaves through
// the fewest, a goal inside them is reached through the fewest), so a way always exists.
// Points outside the grid are clamped to its edge. The buffers are sized by Reset; searches
// reuse them and make no heap allocation once they have grown to the grid.
class AutopilotRoute {
 public:
  static constexpr float kCell = 1.0f;          // world units per cell
  static constexpr uint8_t kBlocked = 255;      // a cell the truck must not enter
  static constexpr uint8_t kNearBlocked = 100;  // a cell beside one
  static constexpr float kCostWeight = 0.25f;   // a cell of cost c costs 1 + c x this to cross

  // set-up: the grid covers [min, max] (x, z), all free
  void Reset(glm::vec2 min, glm::vec2 max);
  bool Empty() const { return width_ == 0; }

  // fixed part: a box (centre, half extents and the unit x axis of a box turned about the
  // vertical) grown by `margin` on every side is blocked; grown by `softMargin` (when larger)
  // it costs kNearBlocked, so ways keep clear of it unless a goal lies close to it
  void BlockBox(glm::vec2 center, glm::vec2 halfExtents, glm::vec2 xAxis, float margin,
                float softMargin = 0.0f);

  // painted part, cleared by ClearPaint
  void ClearPaint();
  void PaintDisc(glm::vec2 center, float radius, uint8_t cost);
  void PaintBox(glm::vec2 center, glm::vec2 halfExtents, glm::vec2 xAxis, float margin,
                uint8_t cost);

  // queries
  uint8_t CostAt(glm::vec2 p) const;  // the higher of the two parts
  // No cell on the straight way from a to b costs more than `maxCost`.
  bool SegmentClear(glm::vec2 a, glm::vec2 b, uint8_t maxCost = 0) const;
  // The way from `from` to `to`: waypoints after `from`, the last one `to` itself. False (and
  // an empty way) only when the grid is empty.
  bool Find(glm::vec2 from, glm::vec2 to, std::vector<glm::vec2>& way);

  glm::vec2 Min() const { return min_; }
  glm::vec2 Max() const { return max_; }

 private:
  int CellOf(glm::vec2 p) const;
  glm::vec2 CentreOf(int cell) const;
  uint8_t Cost(int cell) const;
  template <class F>
  void ForBox(glm::vec2 center, glm::vec2 halfExtents, glm::vec2 xAxis, float margin, F&& f);

  glm::vec2 min_{0.0f}, max_{0.0f};
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> fixed_;
  std::vector<uint8_t> paint_;
  // search state, reused
  std::vector<float> g_;
  std::vector<int32_t> parent_;
  std::vector<uint32_t> seen_;  // the search that reached the cell
  std::vector<uint32_t> done_;  // the search that closed it
  uint32_t stamp_ = 0;
  std::vector<std::pair<float, int32_t>> open_;
  std::vector<int32_t> cells_;
};

}  // namespace hw
