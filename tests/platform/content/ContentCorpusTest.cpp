#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/FuzzContent.h"
#include "support/TempDir.h"

namespace hw {
namespace {

std::string CorpusDir() {
  return HW_FIXTURES_DIR "/../fuzz/corpus";
}

// Every seed input of the fuzz target, faults of the past among them, replayed as the fuzzer
// runs it (under AddressSanitizer in CI).
TEST(ContentCorpus, EverySeedGivesAResultOrMessages) {
  size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CorpusDir())) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = test::ReadFile(entry.path().string());
    EXPECT_EQ(fuzz::FuzzContent(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "");
    ++seeds;
  }
  EXPECT_GE(seeds, 2u);
}

// The seeds of the list read twice are scenes that load, so that replaying them reaches the
// references of both reads.
TEST(ContentCorpus, TheListReadTwiceSeedsLoad) {
  fuzz::World world;
  for (const char* seed :
       {"list-read-twice-type-and-type1.txt", "list-read-twice-child-and-override.txt"}) {
    SCOPED_TRACE(seed);
    const std::string bytes = test::ReadFile(CorpusDir() + "/" + seed);
    ASSERT_FALSE(bytes.empty());
    std::vector<std::string> errors;
    auto scene = world.loader->BuildSceneText(bytes.substr(1), seed, "", errors);
    EXPECT_TRUE(scene);
    for (const std::string& e : errors) ADD_FAILURE() << e;
  }
}

}  // namespace
}  // namespace hw
