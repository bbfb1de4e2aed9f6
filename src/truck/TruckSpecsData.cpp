/*
 * Converts the upgrade record to and from JSON text through JsonRecord.
 */
#include "truck/TruckSpecsData.h"

#include "platform/content/JsonRecord.h"
#include "platform/content/Reflect.h"

namespace hw {

void TruckSpecsData::Reflect(Fields& fields) {
  // These names are also the keys of the stored text; after a rename, older records would load
  // that member as its default.
  fields("trailersCount", trailersCount);
  fields("trailersCapacity", trailersCapacity);
  fields("bladesPower", bladesPower);
}

std::string TruckSpecsData::ToJson() const {
  return JsonRecord::Write(*this);
}

bool TruckSpecsData::FromJson(const std::string& text, TruckSpecsData& out, std::string& error) {
  return JsonRecord::Read(text, out, &error);
}

}  // namespace hw
