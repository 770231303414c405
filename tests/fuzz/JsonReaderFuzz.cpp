// libFuzzer entry for the JSON reader; built only with -DXQ_FUZZ=ON and clang.
#include <cstdio>
#include <cstdlib>

#include "fuzz/JsonFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem =
      xq::fuzz::CheckJsonInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
