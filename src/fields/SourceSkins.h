#pragma once
// How a source looks and reacts: its skins (BuildingMaterialSourceSkin, tree and rock skins),
// the tree skin manager, the tree's drop speed and the shakers of trees and rocks.
#include <glm/glm.hpp>

#include "core/TruckSpecs.h"
#include "fields/Sources.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/GameObject.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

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
// change of TruckSpecs. The power is read within 0..maxBladesPower, as the blades read it. At a
// power whose factor is zero or negative (a maximum set that high) a cut completes at the first
// check, one frame after it starts. Without a value manager the power reads 0 and nothing is
// registered.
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

// A tree's skin: after a cut a falling tree (a copy of `treeCutPrefab`) tips over away from the
// truck for kFallSeconds, a stump (`treeBasePrefab`) stands while the tree waits to regrow, and
// a growing tree (`treeGrowPrefab`) plays for growDuration before the grown tree shows again.
// The copies are children of the skin's object.
//
// The fall faces from the truck to the skin on the ground plane; when the two stand at one
// point the copy keeps its template's rotation.
class TreeSkin : public BuildingMaterialSourceSkin {
 public:
  static constexpr float kFallSeconds = 2.5f;

  void Reflect(Fields& fields) override;

  // designer-set templates, and the stump shown now
  Ref<GameObject> treeBasePrefab;
  Ref<GameObject> treeGrowPrefab;
  Ref<GameObject> treeCutPrefab;
  Ref<GameObject> treeBase;

 protected:
  Sequence OnGrowingStart() override;
  Sequence OnGrowingEnd() override;
  Sequence OnCuttingEnd() override;

 private:
  GameObject* Copy(GameObject* prefab);  // null without a template
};

class TreeSkinNormal : public TreeSkin {
  HW_COMPONENT(TreeSkinNormal)
 protected:
  float speedDropCoef() const override { return 10.0f; }
};

// A rock's skin: the base behaviour; the rock shaker shakes and shrinks it while it is cut.
// While cut down a rock shows nothing.
class RockSkin : public BuildingMaterialSourceSkin {};

class RockSkin1 : public RockSkin {
  HW_COMPONENT(RockSkin1)
 protected:
  float speedDropCoef() const override { return 4.0f; }
};

// Sits on the object that holds a tree's visuals (the one the tree shaker tilts).
class TreeSkinManager : public Component {
  HW_COMPONENT(TreeSkinManager)
 public:
  void Reflect(Fields& fields) override;

  TreeSkin* treeSkin() const { return _treeSkin; }

  Ref<TreeSkin> _treeSkin;
};

// On a falling tree: before its first frame the fall animation's float parameter "DropSpeed"
// follows the blade power (1, 1.5, 2 for powers 0, 1, 2; any other power leaves it as it is).
class TreeDropSpeedManager : public Component {
  HW_COMPONENT(TreeDropSpeedManager)
 public:
  static constexpr const char* kDropSpeed = "DropSpeed";

  void Reflect(Fields& fields) override;
  void Start() override;

  Ref<Animator> cutAnimator;
};

// Rocks a tree's visuals while it is cut: every frame the holder's up direction is its own
// object's up at creation, turned about the world z axis by sin(game time x speed) x amount
// degrees while `treeData` is cut, and that up again once it is not (nothing else turns the
// holder, so a tree at rest costs no write).
class TreeShaker : public Component {
  HW_COMPONENT(TreeShaker)
 public:
  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  // designer-set
  Ref<TreeSkinManager> treeSkinManager;  // the holder of the visuals
  Ref<BuildingMaterialSource> treeData;
  float amount = 0.0f;  // degrees
  float speed = 0.0f;   // radians per second
  glm::vec3 startingUp{0.0f, 1.0f, 0.0f};
  bool isShaking = false;
};

// Shakes a rock's visuals while it is cut and shrinks them as it breaks: every frame with
// w = sin(game time x speed), while `rockData` is cut, the holder stands w x amount / 10 above
// its own object's position at creation, its up turned about the world z axis by w x amount
// degrees, and every kShrinkStep seconds of cutting it shrinks by kShrinkFactor, at most
// maxScaleCount - 1 times; once the cut stops it stands at that position again, upright,
// keeping its scale (nothing else moves the holder, so a rock at rest costs no write). A
// completed cut restores the holder's scale and shows `cuttingEndParticle` (hidden again when
// the next cut starts).
class RockShaker : public Component {
  HW_COMPONENT(RockShaker)
 public:
  static constexpr float kShrinkStep = 0.1f;     // seconds of cutting per shrink
  static constexpr float kShrinkFactor = 0.97f;  // on all three axes

  void Reflect(Fields& fields) override;
  void Awake() override;
  void Update() override;

  void OnCutFinishied(CarriageData& carriage);

  // designer-set
  Ref<GameObject> rockSkinManager;  // the holder of the visuals
  Ref<GameObject> cuttingEndParticle;
  Ref<BuildingMaterialSource> rockData;
  float amount = 0.0f;
  float speed = 0.0f;  // radians per second
  // captured when created
  glm::vec3 startingPos{0.0f};
  glm::vec3 startingUp{0.0f, 1.0f, 0.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 s{1.0f};
  bool isShaking = false;
  float dt = 0.0f;  // seconds of cutting since the last shrink
  int scaleCount = 0;
  int maxScaleCount = 20;
};

}  // namespace hw
