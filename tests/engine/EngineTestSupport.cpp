#include "EngineTestSupport.h"

#include <fstream>
#include <sstream>

#include "engine/CChessBook.h"

namespace xq::engine::test {

std::string RepoBookPath() { return std::string(XQ_SOURCE_DIR) + "/assets/book_data"; }

namespace {

// Every test binary reads the repository's book, whatever the working folder.
const bool kReaderSet = [] {
  CChessBook::SetBookResourceReader([]() -> std::optional<std::string> {
    std::ifstream in(RepoBookPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  });
  return true;
}();

}  // namespace

}  // namespace xq::engine::test
