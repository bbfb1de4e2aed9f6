/*
 * Checks that the failure text keeps the first kMaxLines problems, sums up the rest as a count and
 * shortens overlong lines.
 */
#include <gtest/gtest.h>

#include "app/FailureScene.h"

namespace hw {
namespace {

TEST(FailureScene, ShowsTheFirstLinesAndCountsTheRest) {
  std::vector<std::string> errors;
  for (size_t i = 0; i < FailureScene::kMaxLines + 3; ++i)
    errors.push_back("problem " + std::to_string(i));
  // Overwriting entry 0 keeps the number of entries, so the long line still takes one of the
  // kMaxLines places.
  errors[0] = std::string(1000, 'x');
  const std::string text = FailureScene::Message("level", errors);
  EXPECT_NE(text.find("problem " + std::to_string(FailureScene::kMaxLines - 1)), std::string::npos);
  EXPECT_EQ(text.find("problem " + std::to_string(FailureScene::kMaxLines)), std::string::npos);
  EXPECT_NE(text.find("(3 more in the log)"), std::string::npos) << text;
  EXPECT_EQ(text.find(std::string(400, 'x')), std::string::npos) << "a long line is cut";
}

}  // namespace
}  // namespace hw
