#pragma once
// The truck's TruckSpecs: the stored record (TruckSpecsData) and its value asset (TruckSpecs),
// read by the truck, the fields and the upgrade station.
#include <string>

#include "core/Values.h"

namespace hw {

class Fields;

// The truck's three upgrade levels. Stored as the JSON record text
// {"trailersCount":2,"trailersCapacity":15,"bladesPower":0}: one object, these members in this
// order, no spaces.
struct TruckSpecsData {
  int trailersCount = 0;     // trailers in use: the first entries of the truck's trailer list
  int trailersCapacity = 0;  // stack positions per trailer
  int bladesPower = 0;       // blade level from 0: blade model, cutting effect, cutting speed

  void Reflect(Fields& fields);
  bool operator==(const TruckSpecsData&) const = default;

  // stored form
  std::string ToJson() const;
  // Reads `text` over `out`: members the text lacks keep their value in `out`, other members
  // are ignored. False, with `error` naming the fault, when the text does not parse, is not an
  // object or holds a member that is not a 32-bit integer; `out` is left unchanged then.
  static bool FromJson(const std::string& text, TruckSpecsData& out, std::string& error);
};

// The truck's upgrade levels, a value stored per level number under "L{0}_TruckSpecs" as the
// JSON text of TruckSpecsData, so each level keeps its own upgrades and a level never upgraded
// starts from the default record. Every setter assigns a whole new record: it is saved at once
// and every listener gets the full record, whichever member changed. The setters clamp nothing;
// the upgrade station keeps each level within its maximum.
//
// A stored text that does not parse loads the default record and logs one line; the stored
// text stays as it is until the next save. A stored record with a member the truck cannot play
// with (no trailer, no stack position, a blade power below 0) or above what the station sells
// (its maximum: a hand edit, a damaged file) is read clamped into that range, with one log
// line, so the truck can always play; a smaller truck than the default stays as stored.
//
// Content: the default record needs at least one trailer with at least one stack position and
// a blade power from 0, and every maximum at least the default.
class TruckSpecs : public GameResourceOf<TruckSpecsData>, public ContentCheck {
  HW_ASSET(TruckSpecs)
 public:
  void Reflect(Fields& fields) override;
  void CheckContent(std::vector<std::string>& problems) const override;
  // `read` with every member brought into [1, max] (trailers, capacity) and [0, max] (power);
  // a maximum below the default record counts as the default.
  TruckSpecsData Clamped(const TruckSpecsData& read) const;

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
