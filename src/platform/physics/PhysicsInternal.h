#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>

// Helpers shared by the physics' source files; not for use outside physics/.
namespace hw::physics_internal {

inline bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Hash of a grid cell; the bucket count is a power of two.
inline size_t CellHash(int x, int z, size_t bucketCount) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
  h ^= h >> 15;
  return h & (bucketCount - 1);
}

// Runs `f` when the scope ends, however it ends: the engine's own state is put back even when
// an exception leaves the scope.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { f_(); }

 private:
  F f_;
};

}  // namespace hw::physics_internal
