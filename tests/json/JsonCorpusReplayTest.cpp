#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/JsonFuzzCheck.h"

// Replays the fuzz seed corpus (and any crash inputs saved next to it)
// through the normal build.
TEST(JsonCorpus, EverySeedParsesOrIsRefusedAndRoundTrips) {
  const std::filesystem::path dir = std::filesystem::path(XQ_SOURCE_DIR) / "tests/fuzz/corpus/json";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(xq::fuzz::CheckJsonInput(ss.str()), "") << entry.path().filename();
    ++files;
  }
  EXPECT_GT(files, 0) << "corpus folder missing: " << dir;
}
