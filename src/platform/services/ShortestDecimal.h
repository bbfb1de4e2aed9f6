#pragma once

namespace hw {

// The double whose shortest decimal form is that of `v` (0.1f becomes 0.1, not
// 0.100000001490116), for JSON output of floats: plain records and analytics lines print it.
// A value that is not finite is returned as it is.
double ShortestDecimal(float v);

}  // namespace hw
