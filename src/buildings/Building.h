#pragma once
#include <climits>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Sequence.h"

namespace hw {

class GameObject;

// A construction site: a building put together from material pieces, one slot per piece the
// designer placed in it. Its progress is stored per level number ({0}) and `buildingName` ({1}):
//
//   "{0}_{1}_rw" "{0}_{1}_rs" "{0}_{1}_rwp" "{0}_{1}_rb"   wood, stones, planks, bricks still
//                                                          needed (default: the slot count)
//   "{0}_{1}"                                              complete (flag)
//   "{0}_{1}_start"                                        started once (presence only)
//
// so a level left and entered again keeps what was delivered, and a replayed scene under a new
// level number starts empty. A site turns complete at the end of its completion, not when its
// counts reach 0; a site whose counts are all 0 but that is not complete runs its completion
// when it starts.
//
// Until the truck's unloading lands, pieces arrive through DeliverMaterial, and the completion
// waits the time of its two 0.3 s model scalings before it marks the site complete.
class Building : public Component {
  HW_COMPONENT(Building)
 public:
  static constexpr float kScaleDuration = 0.3f;  // each of the two model scalings
  static constexpr float kConfettiDelay = 1.0f;  // from completion to the site's own confetti

  void Reflect(Fields& fields) override;
  void Start() override;

  // stored progress (counts are clamped to 0..slots when read)
  int RemainedWoods() const;
  int RemainedStones() const;
  int RemainedWoodPlanks() const;
  int RemainedBricks() const;
  int RemainedMaterials() const;  // the sum of the four
  bool Completed() const;
  void SetCompleted(bool completed);
  bool IsCompleting() const { return completing; }

  // delivery: takes one piece of `materialType` into the next empty slot; false when the site
  // needs no more of that kind (or is complete). The last piece starts the completion.
  bool DeliverMaterial(const std::string& materialType);

  // designer-set
  std::vector<Ref<GameObject>> woodsTransforms;  // slots, in filling order
  std::vector<Ref<GameObject>> stonesTransforms;
  std::vector<Ref<GameObject>> woodPlanksTransforms;
  std::vector<Ref<GameObject>> bricksTransforms;
  Ref<GameObject> confetti;
  Ref<GameObject> UIParent;
  std::string buildingName;  // part of every stored key
  Ref<GameObject> completedBuilding;
  Ref<GameObject> buildingSkinHolder;  // the half-built model holding the slots
  Ref<GameObject> greenSpace;          // shown around a completed building

  // next slot to fill, per kind
  int lastWoodIndex = 0;
  int lastStoneIndex = 0;
  int lastWoodPlankIndex = 0;
  int lastBrickIndex = 0;

 protected:
  // the stored remaining counts
  int remainedWoods() const { return Remained(0); }
  int remainedStones() const { return Remained(1); }
  int remainedWoodPlanks() const { return Remained(2); }
  int remainedBricks() const { return Remained(3); }
  bool startBuilding() const;  // the start key is absent

 private:
  static constexpr int kKinds = 4;
  struct Kind {
    const char* materialType;
    std::vector<Ref<GameObject>>* slots;
    int* nextSlot;
  };
  struct Keys {
    int level = INT_MIN;
    std::string name;
    std::string remained[kKinds];
    std::string completed;
    std::string start;
  };

  Kind KindAt(int i);
  int SlotCount(int i) const;
  int Remained(int i) const;
  void SetRemained(int i, int count);
  const Keys& StoredKeys() const;  // rebuilt when the level number or name changes
  void ReportProgression(bool complete);
  Sequence ActiveNextBuilding();

  bool completing = false;
  mutable Keys keys;
};

}  // namespace hw
