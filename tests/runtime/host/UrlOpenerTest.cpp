/*
 * Tests which addresses UrlOpener accepts and how it hands them to the opener program. A table
 * drives IsWebUrl; the spawn tests put a small shell script in a fresh folder, which writes its
 * argument count and first argument to a file beside it. Open returns a process id, and Wait must
 * come before that file is read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/core/Log.h"
#include "runtime/host/UrlOpener.h"

using namespace xq::runtime;
namespace fs = std::filesystem;

TEST(UrlOpener, OnlyWebAddressesPass) {
  struct Case {
    std::string url;
    bool web;
  };
  const Case cases[] = {
      {"https://example.org/terms.html", true},
      {"http://127.0.0.1:8080/a?b=c#d", true},
      {"HTTPS://Example.org", true},
      {"https://h/user/my.html?data={\"appid\":\"1\"}", true},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"https://@host", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"-https://example.org", false},
      {"example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--new-window", false},
      {"https://example.org/\x7f", false},
      {"https://example.org/" + std::string(9000, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsWebUrl(c.url), c.web) << c.url;
}

class UrlOpenerSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "xq_open_XXXXXX").string();
    // mkdtemp writes the final name over the XXXXXX, so it needs a writable buffer.
    dir = ::mkdtemp(tmpl.data());
    // Stands in for xdg-open: writes how many arguments it got and the first.
    script = dir / "opener";
    // The unnamed stream closes at the end of this statement, so the script is complete before it
    // is run. It prints no line end, which lets Got() be compared exactly.
    std::ofstream(script)
        << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/got\"\n";
    ::chmod(script.c_str(), 0755);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Gives an empty string if the opener has not written its file.
  std::string Got() {
    std::ifstream in(dir / "got");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, script;
};

TEST_F(UrlOpenerSpawnTest, TheUrlReachesTheOpenerAsOneArgumentWithNoShell) {
  LogCapture log;
  UrlOpener opener(script.string());
  std::string url = "https://example.org/?q=$(touch%20pwned);x=`id`&y=1'\"";
  pid_t pid = opener.Open(url);
  ASSERT_GT(pid, 0);
  // The script has written its file once it has exited; reading before this would race with it.
  EXPECT_EQ(opener.Wait(pid), 0);
  EXPECT_EQ(Got(), "1|" + url);
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(UrlOpenerSpawnTest, RefusedAndUnstartableOpensAreLoggedWithoutTheQuery) {
  LogCapture log;
  UrlOpener opener(script.string());
  EXPECT_EQ(opener.Open("mailto:someone@example.org"), -1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "scheme \"mailto\""), 1);
  EXPECT_FALSE(fs::exists(dir / "got"));

  // The address is fine but the program does not exist: Open itself must report that with -1, not
  // leave it to Wait.
  UrlOpener missing((dir / "none").string());
  EXPECT_EQ(missing.Open("https://example.org/?token=secret"), -1);
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot start"), 1);
  EXPECT_FALSE(log.Contains("secret"));
}
