#pragma once
#include "core/GameResourceOf.h"
#include "truck/TruckSpecsData.h"

namespace hw {

// The truck's upgrade levels, a value stored per level number under "L{0}_TruckSpecs" as the
// JSON text of TruckSpecsData, so each level keeps its own upgrades and a level never upgraded
// starts from the default record. Every setter assigns a whole new record: it is saved at once
// and every listener gets the full record, whichever member changed. Nothing is clamped; the
// upgrade station keeps each level within its maximum.
//
// A stored text that does not parse loads the default record and logs one line; the stored
// text stays as it is until the next save.
class TruckSpecs : public GameResourceOf<TruckSpecsData> {
  HW_ASSET(TruckSpecs)
 public:
  void Reflect(Fields& fields) override;

  // class-level: the specs of the current scene's manager
  static int TrailersCount();
  static void SetTrailersCount(int value);
  static int TrailersCapacity();
  static void SetTrailersCapacity(int value);
  static int BladesPower();
  static void SetBladesPower(int value);
  static int MaxTrailersCount();
  static int MaxTrailersCapacity();
  static int MaxBladesPower();
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);

  // designer-set: the highest level the upgrade station offers for each upgrade
  int maxTrailersCount = 0;
  int maxTrailersCapacity = 0;
  int maxBladesPower = 0;

 protected:
  std::string PrefsKey() const override;  // filled with the level number at load or save
  TruckSpecsData LoadValue() override;
  void SaveValue() override;
};

}  // namespace hw
