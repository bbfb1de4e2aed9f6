#pragma once
#include <string>

namespace hw {

class Fields;

// The truck's three upgrade levels. Stored as the JSON text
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
  // False, with `error` saying why, unless `text` is a JSON object whose three members are
  // 32-bit integers (other members are ignored); `out` is left unchanged then.
  static bool FromJson(const std::string& text, TruckSpecsData& out, std::string& error);
};

}  // namespace hw
