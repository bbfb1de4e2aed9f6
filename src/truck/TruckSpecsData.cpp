#include "truck/TruckSpecsData.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/Reflect.h"

namespace hw {

void TruckSpecsData::Reflect(Fields& fields) {
  fields("trailersCount", trailersCount);
  fields("trailersCapacity", trailersCapacity);
  fields("bladesPower", bladesPower);
}

std::string TruckSpecsData::ToJson() const {
  nlohmann::ordered_json json;
  json["trailersCount"] = trailersCount;
  json["trailersCapacity"] = trailersCapacity;
  json["bladesPower"] = bladesPower;
  return json.dump();
}

bool TruckSpecsData::FromJson(const std::string& text, TruckSpecsData& out, std::string& error) {
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  TruckSpecsData read;
  const std::pair<const char*, int*> members[] = {{"trailersCount", &read.trailersCount},
                                                  {"trailersCapacity", &read.trailersCapacity},
                                                  {"bladesPower", &read.bladesPower}};
  for (const auto& [name, target] : members) {
    auto it = json.find(name);
    if (it == json.end()) {
      error = std::string("member ") + name + " is missing";
      return false;
    }
    if (!it->is_number_integer()) {
      error = std::string("member ") + name + " is not an integer";
      return false;
    }
    constexpr int64_t kMin = std::numeric_limits<int>::min(),
                      kMax = std::numeric_limits<int>::max();
    const bool inRange = it->is_number_unsigned()
                             ? it->get<uint64_t>() <= static_cast<uint64_t>(kMax)
                             : it->get<int64_t>() >= kMin && it->get<int64_t>() <= kMax;
    if (!inRange) {
      error = std::string("member ") + name + " is out of range";
      return false;
    }
    *target = it->get<int>();
  }
  out = read;
  return true;
}

}  // namespace hw
