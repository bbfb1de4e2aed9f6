#pragma once
#include <string>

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

}  // namespace hw
