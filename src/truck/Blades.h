#pragma once
// The blades: the spinning blade that cuts (TruckBlade) and its wood and rock models.
#include <vector>

#include "core/TruckSpecs.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "truck/Cargo.h"

namespace hw {

// The visible side of cutting, one component per blade kind (WoodBlade, RocksBlade) beside the
// blades' trigger volume on the truck: which kind is shown, how fast it spins, which model
// matches the blade power, and the cutting effect while the truck cuts.
//
// Power. The blade power is TruckSpecs' BladesPower clamped to 0..MaxBladesPower (0 without a
// value manager); the model shown and the effect used are those of that index, each bounded by
// its own list. Content check asks for more models and more effects than the maximum power.
//
// Start: "BladePower" (integer) of truckAnimator = the power; only the power's model shown; the
// effects hidden; the power listener registered. Every change of the upgrades runs ChangeBlade:
// the power's model shows at once and, kSwapWait seconds later, it alone stays shown (so two
// purchases within the wait leave one model). Every frame the joints spin while IsRotating,
// and the power's effect shows exactly while the truck cuts and this kind IsActive.
//
// The trigger volume reacts by the other collider's layer: kTreeLayer (tree surroundings) calls
// for the wood blade, kRockLayer (rock surroundings) for the rock blade.
class TruckBlade : public Component, public ContentCheck {
 public:
  static constexpr int kTreeLayer = 11;
  static constexpr int kRockLayer = 16;
  static constexpr float kSwapWait = 0.3f;  // seconds before the old model goes
  static constexpr const char* kBladePower = "BladePower";

  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  void Start() override;
  void Update() override;

  // the TruckSpecs listener: starts ChangeBlade
  void OnPowerChanged(TruckSpecsData truckSpecsData);
  Sequence ChangeBlade();
  virtual void Rotate() = 0;  // spins the joints, per kind

  // queries
  int Power() const;       // the clamped blade power
  int ShownModel() const;  // the first model shown, -1 for none

  // designer-set, in the order the game's design lists them
  Ref<TruckData> truckData;
  std::vector<Ref<GameObject>> bladeJoints;       // the spinning parts
  std::vector<Ref<GameObject>> cuttingParticles;  // one cutting effect per power level
  float rotateSpeed = 1.0f;                       // degrees per second
  std::vector<Ref<GameObject>> bladeObjects;      // one model per power level
  Ref<Animator> truckAnimator;                    // "BladePower"
  bool IsActive = false;                          // this kind is the one in use
  bool IsRotating = false;

 protected:
  // Switches the renderers of every model (this kind shown or not); models keep their objects.
  void SetRenderersEnabled(bool enabled);
  // Every joint turned about its own up axis by `degrees`.
  void Spin(float degrees);

 private:
  static int Bound(int index, size_t size);  // -1 for an empty list
  void SetPowerParameter();
  void ShowOnly(int model);
  GameObject* Effect() const;  // the power's effect, null without one
  void FindRenderers();        // fills renderers_ once

  std::vector<Ref<MeshRenderer>> renderers_;  // of every model, found at the start
  bool renderersFound_ = false;
};

// The blade for trees, in use from the start. Tree surroundings entering its volume bring it
// up at full spin with its motion at kFastMotion; leaving them slows it to a fifth
// (kSlowFactor) and the motion back to 1, still shown; rock surroundings hide it.
class WoodBlade : public TruckBlade {
  HW_COMPONENT(WoodBlade)
 public:
  static constexpr float kSlowFactor = 0.2f;
  static constexpr float kFastMotion = 1.5f;

  void Reflect(Fields& fields) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Rotate() override;

  Ref<AnimationPlayer> bladeMovementAniamtion;  // the blade's motion
  bool slowRotate = true;                       // spin at kSlowFactor
};

// The blade for rocks, hidden at the start (its renderers off). Rock surroundings entering its
// volume bring it up, tree surroundings hide it; it spins at its one speed and ignores leaving.
class RocksBlade : public TruckBlade {
  HW_COMPONENT(RocksBlade)
 public:
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void Rotate() override;
};

}  // namespace hw
