/*
 * Supplies a component whose reflected fields are bound to string keys and whose handlers,
 * registered by name, leave traces when called. Some handlers record into members kept out of
 * Reflect, while others change reflected fields, so a call can be checked by its effect on the
 * instance. The registration function at the end adds the platform's types to a registry first,
 * then the probe with its handlers.
 */
#pragma once
// A component with one field of every kind content can set, for the loader's tests.
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/PlatformTypes.h"
#include "platform/content/HandlerTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TypeRegistry.h"

namespace hw::test {

struct ProbeEntry {
  int amount = 0;
  std::string kind = "Wood";
  void Reflect(Fields& f) {
    f("amount", amount);
    f("kind", kind);
  }
};

class Probe : public Component {
  HW_COMPONENT_INLINE(Probe)
 public:
  void Reflect(Fields& f) override {
    f("count", count);
    f("speed", speed);
    f("label", label);
    f("on", on);
    f("offset", offset);
    f("tint", tint);
    f("turn", turn);
    f("target", target);
    f("other", other);
    f("prefab", prefab);
    f("clip", clip);
    f("points", points);
    f("targets", targets);
    f("entry", entry);
    f("entries", entries);
    f("onClick", onClick);
    f("onEvents", onEvents);
    f("mount", mount);
  }
  // The strings are the names handlers are registered under, and renaming a method does not change
  // them. Together they cover no argument, int, float, bool, string, a clip pointer and an object
  // pointer.
  static void RegisterHandlers(HandlerTable& t) {
    t.Add<Probe>("Hit", &Probe::Hit);
    t.Add<Probe>("Add", &Probe::Add);
    t.Add<Probe>("Scale", &Probe::Scale);
    t.Add<Probe>("Toggle", &Probe::Toggle);
    t.Add<Probe>("Say", &Probe::Say);
    t.Add<Probe>("UseClip", &Probe::UseClip);
    t.Add<Probe>("Spawn", &Probe::Spawn);
  }
  void Hit() { ++hits; }
  // Shares its counter with Hit, so Hit followed by Add(5) takes hits from 0 to 6.
  void Add(int n) { hits += n; }
  void Scale(float s) { speed *= s; }
  void Toggle(bool b) { on = b; }
  void Say(const std::string& s) { said.push_back(s); }
  void UseClip(AnimationClip* c) { clip = c; }
  // Dereferences original unchecked, so it must not be null. The new object's address is kept as a
  // Ref.
  void Spawn(GameObject* original) { spawned.emplace_back(&scene().Instantiate(*original)); }

  int count = 1;  // defaults the content may leave alone
  float speed = 1.0f;
  std::string label = "default";
  bool on = false;
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  // glm takes w first, so this is the identity rotation.
  glm::quat turn{1, 0, 0, 0};
  Ref<Probe> target;
  Ref<GameObject> other;
  Ref<GameObject> prefab;
  AnimationClip* clip = nullptr;
  std::vector<glm::vec3> points;
  std::vector<Ref<GameObject>> targets;
  ProbeEntry entry;
  std::vector<ProbeEntry> entries;
  HandlerRef onClick;
  std::vector<HandlerRef> onEvents;
  Ref<Transform> mount;

  // Left out of Reflect, so hits, said and spawned show what handlers did, not what content set.
  int hits = 0;
  std::vector<std::string> said;
  std::vector<Ref<GameObject>> spawned;
};

inline void RegisterProbeTypes(TypeRegistry& r) {
  RegisterPlatformTypes(r);
  AddComponentWithHandlers<Probe>(r);
}

}  // namespace hw::test
