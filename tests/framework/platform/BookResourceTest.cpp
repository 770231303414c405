#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/CChessBook.h"
#include "framework/platform/BookResource.h"
#include "support/TempResources.h"

namespace xq::framework {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The app started from a folder that holds no assets (and with no assets
// setting) still plays with its book: the book comes through the resource
// loader, which knows where the assets are. The process book loads once, so
// this is the only test here that touches it.
TEST(BookResource, AppStartedFromAnotherFolderFindsItsBook) {
  const std::string book = ReadFile(fs::path(XQ_SOURCE_DIR) / "assets/book_data");
  ASSERT_FALSE(book.empty());
  test::TempResources res("book");
  res.Write("assets/book_data", book);
  res.Write("elsewhere/readme", "not the assets folder");
  res.Install();

  const fs::path before = fs::current_path();
  fs::current_path(res.root() / "elsewhere");
  const char* env = std::getenv("XQ_ASSETS_DIR");
  const std::string savedEnv = env ? env : "";
  ::unsetenv("XQ_ASSETS_DIR");

  BookResource::Register();
  const engine::CChessBook& loaded = engine::CChessBook::BOOK_DAT();

  fs::current_path(before);
  if (env) ::setenv("XQ_ASSETS_DIR", savedEnv.c_str(), 1);
  EXPECT_FALSE(loaded.empty());
  EXPECT_EQ(loaded.rows().size(), engine::CChessBook::Parse(book, nullptr).rows().size());
}

}  // namespace
}  // namespace xq::framework
