#pragma once
#include "fields/BuildingMaterialSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "truck/CarriageData.h"
#include "truck/SkinTrigger.h"
#include "truck/TruckSpecsData.h"

namespace hw {

class AudioClip;

// Shows a source, cuts it while the truck's blade is in `skinTrigger`, and grows it back.
//
// States: Grown (resourceMesh shown, trigger on) -> Cutting (the blade entered while the truck
// had space; the source's and the truck's IsCutting are true and the truck is held still) ->
// Cut (OnCutFinished raised, resourceMesh hidden, trigger off) -> Waiting (the regrowth delay:
// growDelay plus a random 0..4 s drawn once, counted only in frames whose area allows growth)
// -> Regrowing -> Grown. The blade leaving ends Cutting with `t` kept, so the next enter goes
// on from there; a new enter while a Cutting sequence still runs replaces it (one cut, one
// vibration at a time).
//
// Cutting duration: cuttingDuration = defaultCuttingDuration x (1 - kPowerStep x BladesPower),
// the scene's duration captured when created, recomputed before the first frame and at every
// change of TruckSpecs. At a power whose factor is zero or negative a cut completes at the
// first check, one frame after it starts. Without a value manager the power reads 0 and
// nothing is registered.
//
// Every frame, while the source is cut and the truck has space, the truck's moveSpeedCoef is
// held at 0 (recovering towards 1 at dt per frame while a full truck cuts on); otherwise a
// skin that has met the truck lets the coefficient recover towards 1 at dt x 0.5 per frame
// once the truck no longer cuts.
class BuildingMaterialSourceSkin : public Component {
 public:
  static constexpr float kPowerStep = 0.4f;     // cutting time saved per blade power level
  static constexpr float kRandomDelay = 4.0f;   // seconds, the random part of the delay
  static constexpr int kCutVibrationMs = 10;    // at the start of every cut
  static constexpr float kHoldRecovery = 1.0f;  // coefficient recovery per second, truck full
  static constexpr float kRecovery = 0.5f;      // coefficient recovery per second, after cuts

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // the skin trigger's reports (the blade of `carriage`)
  virtual void OnCarriageEnter(CarriageData& carriage);
  virtual void OnCarriageExit(CarriageData& carriage);
  // the TruckSpecs listener: recomputes cuttingDuration from the current blade power
  void OnPowerChanged(TruckSpecsData truckSpecs);

  // sequences
  Sequence Cutting(Ref<CarriageData> cutter);
  Sequence Grow();

  // state
  bool IsRegrowing() const { return regrowing_; }  // from the end of a cut until grown again
  float GrowDelayDrawn() const { return growDelayDrawn_; }
  float GrowElapsed() const { return growElapsed_; }

  // designer-set, in the order the game's design lists them
  float cuttingDuration = 0.05f;
  float growDelay = 7.0f;
  float growDuration = 3.0f;  // trees only
  Ref<BuildingMaterialSource> parentData;
  Ref<GameObject> cuttingParticle;  // shown at every completed cut; restarted if still shown
  Ref<GameObject> resourceMesh;     // the grown tree or rock
  AudioClip* cuttingEndAudioClip = nullptr;
  Ref<CarriageData> carriage;  // the truck that last started a cut here
  Ref<SkinTrigger> skinTrigger;
  float t = 0.0f;  // cutting progress, kept over an interrupted cut
  float defaultCuttingDuration = 0.0f;

 protected:
  virtual float speedDropCoef() const = 0;  // not read
  // hooks of the sequences; the base ones wait one frame
  virtual Sequence OnGrowingStart();
  virtual Sequence OnGrowingEnd();
  virtual Sequence OnCuttingStart();
  virtual Sequence OnCuttingEnd();

 private:
  void Complete(CarriageData* cutter);

  SequenceHandle cutting_;
  bool regrowing_ = false;
  float growDelayDrawn_ = 0.0f;
  float growElapsed_ = 0.0f;
};

}  // namespace hw
