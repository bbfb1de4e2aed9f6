#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/physics/Physics.h"

namespace hw {

HW_DEFINE_COMPONENT(Collider)

void Collider::Reflect(Fields& fields) {
  fields("center", center_);
  fields("isTrigger", isTrigger_);
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  ShapeChanged();
}

ColliderPlacement ColliderPlacement::Of(const Transform& t) {
  ColliderPlacement p;
  if (t.Parent()) {
    p.localToWorld = t.LocalToWorld();
    p.rotation = t.Rotation();
    p.scale = t.LossyScale();
    p.root = false;
  } else {
    p.position = t.LocalPosition();
    p.rotation = t.LocalRotation();
    p.scale = t.LocalScale();
  }
  return p;
}

void LocalShape::Place(const ColliderPlacement& p, ColliderShape& out) const {
  if (kind == ColliderShape::Kind::Sphere) {
    glm::vec3 s = glm::abs(p.scale);
    out.SetSphere(p.Point(center), std::abs(size.x) * std::max({s.x, s.y, s.z}));
  } else {
    out.SetBox(p.Point(center), p.rotation, size * 0.5f * p.scale);
  }
}

glm::vec3 ColliderPlacement::Point(const glm::vec3& local) const {
  if (!root) return glm::vec3(localToWorld * glm::vec4(local, 1.0f));
  if (local == glm::vec3(0.0f)) return position;
  return position + rotation * (scale * local);
}

void Collider::ComputeWorldShape(ColliderShape& out) const {
  ComputeWorldShape(ColliderPlacement::Of(transform()), out);
}

void Collider::ShapeChanged() {
  if (InPhysics()) game().GetPhysics().ShapeChanged(*this);
}

void Collider::OnEnable() {
  game().GetPhysics().Register(*this);
}

void Collider::OnDisable() {
  game().GetPhysics().Unregister(*this);
}

void Collider::OnDestroy() {
  game().GetPhysics().Forget(*this);
}

// --- shapes ---------------------------------------------------------------------------

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kParallel = 1e-7f;  // |dir . axis| below this: the ray runs along the slab

// Ray against the box [-e, e] in its own frame, faces included. Fills the entry distance and the
// entry face (axis index and side). False when the ray misses or starts inside.
bool RayLocalBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& e, float& t, int& axis,
                 float& side) {
  float tEnter = -kInf, tExit = kInf;
  axis = -1;
  side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kParallel) {
      if (o[i] < -e[i] || o[i] > e[i]) return false;
      continue;
    }
    float t1 = (-e[i] - o[i]) / d[i];
    float t2 = (e[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      side = d[i] > 0.0f ? -1.0f : 1.0f;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  if (axis < 0 || tEnter < 0.0f) return false;  // inside, or a point inside a flat box
  t = tEnter;
  return true;
}

// Ray against a sphere; false when it misses or starts inside.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
  glm::vec3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (cc < 0.0f) return false;  // starts inside
  if (b > 0.0f) return false;   // heading away
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

// Ray against the infinite cylinder of radius r around the line through `c` along axis k,
// accepted where the hit lies within [-len, len] of `c` along k.
bool RayEdge(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, int k, float len, float r,
             float& t) {
  int i = (k + 1) % 3, j = (k + 2) % 3;
  float a = o[i] - c[i], b = o[j] - c[j];
  float A = d[i] * d[i] + d[j] * d[j];
  if (A < 1e-12f) return false;  // along the edge: the faces and corners meet it first
  float B = a * d[i] + b * d[j];
  float C = a * a + b * b - r * r;
  if (C < 0.0f) return false;  // beside the edge, beyond its ends: the corners meet it first
  float disc = B * B - A * C;
  if (disc < 0.0f) return false;
  float tt = (-B - std::sqrt(disc)) / A;
  if (tt < 0.0f) return false;
  float along = o[k] + d[k] * tt - c[k];
  if (along < -len || along > len) return false;
  t = tt;
  return true;
}

glm::vec3 LocalToWorld(const ColliderShape& box, const glm::vec3& local) {
  return box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

glm::vec3 WorldToLocal(const ColliderShape& box, const glm::vec3& world) {
  return {glm::dot(world, box.axis[0]), glm::dot(world, box.axis[1]), glm::dot(world, box.axis[2])};
}

float ProjectedRadius(const ColliderShape& box, const glm::vec3& l) {
  return box.halfExtents.x * std::abs(glm::dot(box.axis[0], l)) +
         box.halfExtents.y * std::abs(glm::dot(box.axis[1], l)) +
         box.halfExtents.z * std::abs(glm::dot(box.axis[2], l));
}

// Separating-axis test of two oriented boxes; touching counts as separated. `Separates` is the
// test of one axis, the reference: BoxBox gives the answer of testing every axis with it.
bool Separates(const ColliderShape& a, const ColliderShape& b, const glm::vec3& t,
               const glm::vec3& l) {
  return std::abs(glm::dot(t, l)) >= ProjectedRadius(a, l) + ProjectedRadius(b, l);
}

// The edge axis a.axis[i] x b.axis[j], as the reference measures it: skipped (false) when the
// edges are parallel, the face axes decide then.
bool SeparatesOnEdges(const ColliderShape& a, const ColliderShape& b, const glm::vec3& t, int i,
                      int j) {
  const glm::vec3 l = glm::cross(a.axis[i], b.axis[j]);
  const float len2 = glm::dot(l, l);
  return len2 >= 1e-10f && Separates(a, b, t, l / std::sqrt(len2));
}

// The 15 axes in a's frame, from the nine dot products of the boxes' axes (the usual fast form
// of the test). Its rounding differs from the reference's, so it decides an axis only where the
// boxes are clear of touching along it by far more than either computation errs; any other axis
// (touching faces: a truck on the ground) is tested by the reference. The answer is always the
// reference's.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
  if (a.axisAligned && b.axisAligned) return true;  // the bounds test was exact
  const glm::vec3 tw = b.center - a.center;
  if (!a.orthonormal || !b.orthonormal) {
    for (int i = 0; i < 3; ++i)
      if (Separates(a, b, tw, a.axis[i]) || Separates(a, b, tw, b.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (SeparatesOnEdges(a, b, tw, i, j)) return false;
    return true;
  }
  const glm::vec3 t{glm::dot(tw, a.axis[0]), glm::dot(tw, a.axis[1]), glm::dot(tw, a.axis[2])};
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  float r[3][3], ar[3][3];  // r[i][j] = a.axis[i] . b.axis[j]
  // (the loops are unrolled so that every index is a constant)
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axis[i], b.axis[j]);
      ar[i][j] = std::abs(r[i][j]);
    }
  // Both computations err by a few units of float rounding, and of the axes' departure from
  // orthonormal (kept under 1e-6 by SetBox), times the sizes involved. An edge axis's margin
  // is scaled by its length (at most 1) here, so the bound holds for it too.
  const float tol = 2e-5f * (std::abs(tw.x) + std::abs(tw.y) + std::abs(tw.z) + ea.x + ea.y + ea.z +
                             eb.x + eb.y + eb.z);
  // margin: > 0 overlapping along the axis, < 0 separated
  auto separated = [tol](float margin, auto&& reference) {
    return margin < -tol || (margin <= tol && reference());
  };
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i)
    if (separated(ea[i] + eb.x * ar[i][0] + eb.y * ar[i][1] + eb.z * ar[i][2] - std::abs(t[i]),
                  [&] { return Separates(a, b, tw, a.axis[i]); }))
      return false;
#pragma GCC unroll 3
  for (int j = 0; j < 3; ++j)
    if (separated(ea.x * ar[0][j] + ea.y * ar[1][j] + ea.z * ar[2][j] + eb[j] -
                      std::abs(t.x * r[0][j] + t.y * r[1][j] + t.z * r[2][j]),
                  [&] { return Separates(a, b, tw, b.axis[j]); }))
      return false;
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
#pragma GCC unroll 3
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      auto reference = [&] { return SeparatesOnEdges(a, b, tw, i, j); };
      // the squared length of the axis; near-parallel edges are left to the reference
      if (r[i1][j] * r[i1][j] + r[i2][j] * r[i2][j] < 1e-5f) {
        if (reference()) return false;
        continue;
      }
      if (separated(ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j] + eb[j1] * ar[i][j2] +
                        eb[j2] * ar[i][j1] - std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]),
                    reference))
        return false;
    }
  }
  return true;
}

// Two upright boxes (the shapes of a level: the truck on flat ground, trees, zones): their y
// axes are world y exactly, so the 15 axes reduce to world y and the four horizontal face axes
// (the nine edge axes repeat these, up to rounding). The margins are BoxBox's own for those
// axes, term for term; an answer is given only where every margin is clear of touching by
// twice BoxBox's tolerance, so that BoxBox, whose edge margins differ from these by far less
// than its tolerance, would decide every one of its axes the same way. Nearer pairs are left
// to BoxBox (kUnsure).
enum class Verdict : uint8_t { kApart, kOverlap, kUnsure };
Verdict UprightBoxBox(const ColliderShape& a, const ColliderShape& b) {
  const glm::vec3 tw = b.center - a.center;
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  const glm::vec3 &a0 = a.axis[0], &a2 = a.axis[2], &b0 = b.axis[0], &b2 = b.axis[2];
  // world y: |t.y| against the half heights is what the reference measures there, exactly
  const float ty = std::abs(tw.y);
  const float my = ea.y + eb.y - ty;
  if (my <= 0.0f) return Verdict::kApart;
  const float tol =
      2e-5f * (std::abs(tw.x) + ty + std::abs(tw.z) + ea.x + ea.y + ea.z + eb.x + eb.y + eb.z);
  const float band = 2.0f * tol;
  // The centre of one deep inside the other (the truck in a zone it stays in): every axis's
  // margin is at least that depth.
  const float t0 = tw.x * a0.x + tw.z * a0.z, t2 = tw.x * a2.x + tw.z * a2.z;  // in a's frame
  if (ty < ea.y - band && std::abs(t0) < ea.x - band && std::abs(t2) < ea.z - band)
    return Verdict::kOverlap;
  if (ty < eb.y - band && std::abs(tw.x * b0.x + tw.z * b0.z) < eb.x - band &&
      std::abs(tw.x * b2.x + tw.z * b2.z) < eb.z - band)
    return Verdict::kOverlap;
  // the axes' y components are zero: these are BoxBox's dot products
  const float r00 = a0.x * b0.x + a0.z * b0.z, r02 = a0.x * b2.x + a0.z * b2.z;
  const float r20 = a2.x * b0.x + a2.z * b0.z, r22 = a2.x * b2.x + a2.z * b2.z;
  const float ar00 = std::abs(r00), ar02 = std::abs(r02), ar20 = std::abs(r20),
              ar22 = std::abs(r22);
  const float margins[4] = {
      ea.x + eb.x * ar00 + eb.z * ar02 - std::abs(t0),
      ea.z + eb.x * ar20 + eb.z * ar22 - std::abs(t2),
      ea.x * ar00 + ea.z * ar20 + eb.x - std::abs(t0 * r00 + t2 * r20),
      ea.x * ar02 + ea.z * ar22 + eb.z - std::abs(t0 * r02 + t2 * r22),
  };
  bool unsure = my <= band;
  for (float m : margins) {
    if (m < -band) return Verdict::kApart;
    unsure |= m <= band;
  }
  return unsure ? Verdict::kUnsure : Verdict::kOverlap;
}

// The slack of UprightBoxBox's test of a's centre inside b, less a guard for the rounding of
// that test and of this one.
float UprightCentreDepth(const ColliderShape& a, const ColliderShape& b) {
  const glm::vec3 tw = b.center - a.center;
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  const float ty = std::abs(tw.y);
  const float sum = std::abs(tw.x) + ty + std::abs(tw.z) + ea.x + ea.y + ea.z + eb.x + eb.y + eb.z;
  const float band = 2.0f * (2e-5f * sum);
  const float slack =
      std::min({eb.y - band - ty, eb.x - band - std::abs(tw.x * b.axis[0].x + tw.z * b.axis[0].z),
                eb.z - band - std::abs(tw.x * b.axis[2].x + tw.z * b.axis[2].z)});
  return std::max(0.0f, slack - 1e-5f * sum);
}

bool SphereBox(const ColliderShape& sphere, const ColliderShape& box) {
  glm::vec3 d = box.ClosestPoint(sphere.center) - sphere.center;
  return glm::dot(d, d) < sphere.radius * sphere.radius;
}

// Box `a` swept along `dir` against box `b`: the 15 separating axes are the face normals of the
// boxes' Minkowski difference, so clipping the motion against each axis's overlap interval gives
// the exact first contact.
bool SweepBoxBox(const ColliderShape& a, const glm::vec3& dir, const ColliderShape& b,
                 float maxDistance, float& distance, glm::vec3& normal) {
  glm::vec3 t = b.center - a.center;
  float tEnter = -kInf, tExit = kInf;
  glm::vec3 enterNormal(0.0f);
  auto clip = [&](const glm::vec3& l) {
    float r = ProjectedRadius(a, l) + ProjectedRadius(b, l);
    float p = glm::dot(t, l);
    float v = glm::dot(dir, l);
    // overlapping on this axis while |p - v * s| < r
    if (std::abs(v) < kParallel) return std::abs(p) < r;
    float t1 = (p - r) / v, t2 = (p + r) / v;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      enterNormal = v > 0.0f ? -l : l;
    }
    tExit = std::min(tExit, t2);
    return tEnter < tExit;
  };
  for (const glm::vec3& l : a.axis)
    if (!clip(l)) return false;
  for (const glm::vec3& l : b.axis)
    if (!clip(l)) return false;
  for (const glm::vec3& u : a.axis)
    for (const glm::vec3& v : b.axis) {
      glm::vec3 l = glm::cross(u, v);
      float len2 = glm::dot(l, l);
      if (len2 < 1e-10f) continue;
      if (!clip(l / std::sqrt(len2))) return false;
    }
  if (tEnter < 0.0f || tEnter > maxDistance) return false;  // overlapping at the start, or too far
  distance = tEnter;
  normal = enterNormal;
  return true;
}

// Box `a` swept along `dir` against a sphere: the sphere's centre moves the other way against
// the box rounded by the radius (three face slabs, twelve edge cylinders, eight corners).
bool SweepBoxSphere(const ColliderShape& a, const glm::vec3& dir, const ColliderShape& s,
                    float maxDistance, float& distance, glm::vec3& localContact,
                    glm::vec3& localCentre) {
  const glm::vec3& e = a.halfExtents;
  float r = s.radius;
  glm::vec3 o = WorldToLocal(a, s.center - a.center);
  glm::vec3 d = -WorldToLocal(a, dir);
  glm::vec3 closest = glm::clamp(o, -e, e);
  if (glm::dot(o - closest, o - closest) < r * r) return false;  // overlapping at the start
  float best = kInf;
  float t;
  int axis;
  float side;
  for (int i = 0; i < 3; ++i) {
    glm::vec3 slab = e;
    slab[i] += r;
    if (RayLocalBox(o, d, slab, t, axis, side) && t < best) {
      glm::vec3 q = o + d * t;
      bool onFace = true;
      for (int k = 0; k < 3; ++k)
        if (k != axis && (q[k] < -e[k] || q[k] > e[k])) onFace = false;
      if (onFace) best = t;
    }
  }
  if (r > 0.0f) {
    for (int k = 0; k < 3; ++k) {
      int i = (k + 1) % 3, j = (k + 2) % 3;
      for (float si : {-1.0f, 1.0f})
        for (float sj : {-1.0f, 1.0f}) {
          glm::vec3 c(0.0f);
          c[i] = si * e[i];
          c[j] = sj * e[j];
          if (RayEdge(o, d, c, k, e[k], r, t) && t < best) best = t;
        }
    }
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
          if (RaySphere(o, d, {sx * e.x, sy * e.y, sz * e.z}, r, t) && t < best) best = t;
  }
  if (best > maxDistance) return false;
  distance = best;
  localCentre = o + d * best;
  localContact = glm::clamp(localCentre, -e, e);
  return true;
}

}  // namespace

void ColliderShape::SetBox(const glm::vec3& c, const glm::quat& q, const glm::vec3& half) {
  kind = Kind::Box;
  center = c;
  halfExtents = glm::abs(half);
  radius = 0.0f;
  // The rotation's matrix columns, written out: this runs for every moving collider every step.
  axisAligned = q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
  glm::vec3 extent = halfExtents;
  orthonormal = true;
  if (axisAligned) {
    axis[0] = {1, 0, 0};
    axis[1] = {0, 1, 0};
    axis[2] = {0, 0, 1};
  } else {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    extent = glm::abs(axis[0]) * halfExtents.x + glm::abs(axis[1]) * halfExtents.y +
             glm::abs(axis[2]) * halfExtents.z;
    // a rotation not quite of unit length gives axes the fast box test cannot trust
    auto off = [](float v) { return std::abs(v) > 1e-6f; };
    orthonormal = !(off(glm::dot(axis[0], axis[0]) - 1) || off(glm::dot(axis[1], axis[1]) - 1) ||
                    off(glm::dot(axis[2], axis[2]) - 1) || off(glm::dot(axis[0], axis[1])) ||
                    off(glm::dot(axis[0], axis[2])) || off(glm::dot(axis[1], axis[2])) ||
                    off(glm::dot(glm::cross(axis[0], axis[1]), axis[2]) - 1));
  }
  upright = orthonormal && q.x == 0.0f && q.z == 0.0f;
  boundsMin = center - extent;
  boundsMax = center + extent;
}

void ColliderShape::SetSphere(const glm::vec3& c, float r) {
  kind = Kind::Sphere;
  center = c;
  radius = std::abs(r);
  halfExtents = glm::vec3(radius);
  axisAligned = true;
  orthonormal = true;
  upright = false;  // not a box
  axis[0] = {1, 0, 0};
  axis[1] = {0, 1, 0};
  axis[2] = {0, 0, 1};
  boundsMin = center - glm::vec3(radius);
  boundsMax = center + glm::vec3(radius);
}

bool ColliderShape::BoundsOverlap(const ColliderShape& o) const {
  return boundsMin.x < o.boundsMax.x && o.boundsMin.x < boundsMax.x &&
         boundsMin.y < o.boundsMax.y && o.boundsMin.y < boundsMax.y &&
         boundsMin.z < o.boundsMax.z && o.boundsMin.z < boundsMax.z;
}

bool ColliderShape::Overlap(const ColliderShape& a, const ColliderShape& b) {
  if (!a.BoundsOverlap(b)) return false;
  if (a.kind == Kind::Box && b.kind == Kind::Box) {
    if (a.axisAligned && b.axisAligned) return true;  // the bounds test was exact
    if (a.upright && b.upright) {
      const Verdict v = UprightBoxBox(a, b);
      if (v != Verdict::kUnsure) return v == Verdict::kOverlap;
    }
    return BoxBox(a, b);
  }
  return OverlapGeneral(a, b);
}

float ColliderShape::CentreDepth(const ColliderShape& a, const ColliderShape& b) {
  if (a.kind != Kind::Box || b.kind != Kind::Box || !a.upright || !b.upright) return 0.0f;
  return UprightCentreDepth(a, b);
}

bool ColliderShape::OverlapGeneral(const ColliderShape& a, const ColliderShape& b) {
  if (!a.BoundsOverlap(b)) return false;
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBox(a, b);
  if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) {
    glm::vec3 d = b.center - a.center;
    float r = a.radius + b.radius;
    return glm::dot(d, d) < r * r;
  }
  return a.kind == Kind::Sphere ? SphereBox(a, b) : SphereBox(b, a);
}

glm::vec3 ColliderShape::ClosestPoint(const glm::vec3& p) const {
  if (kind == Kind::Sphere) {
    glm::vec3 d = p - center;
    float len = glm::length(d);
    return len <= radius ? p : center + d * (radius / len);
  }
  glm::vec3 local = glm::clamp(WorldToLocal(*this, p - center), -halfExtents, halfExtents);
  return center + LocalToWorld(*this, local);
}

bool ColliderShape::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                            float& distance, glm::vec3& normal) const {
  float t;
  if (kind == Kind::Sphere) {
    if (!RaySphere(origin, dir, center, radius, t) || t > maxDistance) return false;
    glm::vec3 n = origin + dir * t - center;
    float len = glm::length(n);
    normal = len > 0.0f ? n / len : -dir;
  } else {
    int axisIndex;
    float side;
    if (!RayLocalBox(WorldToLocal(*this, origin - center), WorldToLocal(*this, dir), halfExtents, t,
                     axisIndex, side) ||
        t > maxDistance)
      return false;
    normal = axis[axisIndex] * side;
  }
  distance = t;
  return true;
}

bool ColliderShape::BoxCast(const ColliderShape& caster, const glm::vec3& dir, float maxDistance,
                            float& distance, glm::vec3& point, glm::vec3& normal) const {
  if (kind == Kind::Sphere) {
    glm::vec3 contact, centre;
    if (!SweepBoxSphere(caster, dir, *this, maxDistance, distance, contact, centre)) return false;
    glm::vec3 casterAt = caster.center + dir * distance;
    point = casterAt + LocalToWorld(caster, contact);
    glm::vec3 n = LocalToWorld(caster, contact - centre);
    float len = glm::length(n);
    normal = len > 0.0f ? n / len : -dir;
    return true;
  }
  if (!SweepBoxBox(caster, dir, *this, maxDistance, distance, normal)) return false;
  // The caster's feature deepest along -normal at the contact (its centre when a face or an
  // edge lies flat on the contact), brought onto this box.
  glm::vec3 support = caster.center + dir * distance;
  for (int i = 0; i < 3; ++i) {
    float along = glm::dot(caster.axis[i], normal);
    if (std::abs(along) > 1e-4f)
      support -= caster.axis[i] * (caster.halfExtents[i] * (along > 0.0f ? 1.0f : -1.0f));
  }
  point = ClosestPoint(support);
  return true;
}

}  // namespace hw
