#pragma once
// Test components that write every hook they run into a shared log.
#include <string>
#include <vector>

#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"

namespace hw::test {

inline std::vector<std::string>& HookLog() {
  static std::vector<std::string> log;
  return log;
}

// Every hook, per frame ones included.
class Recorder : public Component {
  HW_COMPONENT_INLINE(Recorder)
 public:
  std::string label;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* hook) { HookLog().push_back(Label() + "." + hook); }
  std::string Label() const { return label.empty() ? gameObject().Name() : label; }
};

// Creation hooks only: it never runs per frame.
class Quiet : public Component {
  HW_COMPONENT_INLINE(Quiet)
 public:
  void Awake() override { HookLog().push_back(gameObject().Name() + ".Awake"); }
  void Start() override { HookLog().push_back(gameObject().Name() + ".Start"); }
};

}  // namespace hw::test
