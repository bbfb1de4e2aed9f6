#pragma once
#include <string>
#include <vector>

namespace hw {

// A component or asset class whose loaded fields must agree with each other (a controller's
// transitions name existing states, say) also derives from ContentCheck. The loader calls it
// after the file's references are resolved; each problem refuses the file like a bad field.
class ContentCheck {
 public:
  virtual ~ContentCheck() = default;
  // Appends one line per problem, naming the field ("states[2].transitions[0].to: ...").
  virtual void CheckContent(std::vector<std::string>& problems) const = 0;
};

}  // namespace hw
