/*
 * Runs CacheFile against a real temporary folder that the fixture installs as the data folder, so
 * results are checked through the class and, where it matters, on disk with std::filesystem. Tests
 * write straight to dir() when they want content placed without going through Save. LogCapture
 * counts the messages that a refusal, a damaged file or a failed save leaves.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "StorageFixture.h"
#include "framework/storage/CacheFile.h"
#include "runtime/core/Log.h"

using namespace xq::framework;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

class CacheFileTest : public xq::framework::storagetest::StorageTest {};

TEST_F(CacheFileTest, RootIsTheDataFolder) {
  EXPECT_EQ(CacheFile::RootDir(), dir().string() + "/");
}

TEST_F(CacheFileTest, SaveReadReplaceAndDelete) {
  // Starts non-empty so that the failed read proves Read clears its output rather than leaving old
  // text in it.
  std::string content = "stale";
  EXPECT_FALSE(CacheFile::Read("Activity/sign.json", content));
  EXPECT_EQ(content, "");
  EXPECT_FALSE(CacheFile::IsFileExist("Activity/sign.json"));

  ASSERT_TRUE(CacheFile::Save("Activity/sign.json", R"({"day":3,"名":"签到"})"));
  EXPECT_TRUE(CacheFile::IsFileExist("Activity/sign.json"));
  EXPECT_TRUE(CacheFile::Read("Activity/sign.json", content));
  EXPECT_EQ(content, R"({"day":3,"名":"签到"})");

  // Zero bytes is a valid file: Read returns true with empty content, so only the return value
  // tells it from a missing file.
  ASSERT_TRUE(CacheFile::Save("Activity/sign.json", ""));
  EXPECT_TRUE(CacheFile::Read("Activity/sign.json", content));
  EXPECT_EQ(content, "");
  EXPECT_FALSE(std::filesystem::exists(dir() / "Activity" / "sign.json.tmp"));

  EXPECT_TRUE(CacheFile::DeleteFile("Activity/sign.json"));
  EXPECT_FALSE(CacheFile::IsFileExist("Activity/sign.json"));
  EXPECT_TRUE(CacheFile::DeleteFile("Activity/sign.json"));  // missing: no failure
  EXPECT_FALSE(CacheFile::IsFileExist("Activity"));          // a folder is not a file
}

TEST_F(CacheFileTest, DeleteDirRemovesEverythingAndFailsWhenMissing) {
  CacheFile::Save("Events/a/b.txt", "1");
  CacheFile::Save("Events/c.txt", "2");
  CacheFile::Save("Keep.txt", "3");
  EXPECT_TRUE(CacheFile::DeleteDir("Events"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "Events"));
  EXPECT_TRUE(CacheFile::IsFileExist("Keep.txt"));
  // Unlike DeleteFile, a repeated DeleteDir reports false, and so does one aimed at a plain file.
  EXPECT_FALSE(CacheFile::DeleteDir("Events"));
  EXPECT_FALSE(CacheFile::DeleteDir("Keep.txt"));
}

TEST_F(CacheFileTest, DamagedFileIsDroppedAndLogged) {
  // \xC3 opens a two-byte UTF-8 sequence that the file ends without completing, so the content is
  // not valid text.
  std::ofstream(dir() / "bad.json", std::ios::binary) << "{\"a\":\xC3";
  LogCapture cap;
  std::string content;
  EXPECT_FALSE(CacheFile::Read("bad.json", content));
  EXPECT_EQ(content, "");
  EXPECT_EQ(cap.Count(LogLevel::Warning, "dropped damaged file"), 1);
  EXPECT_FALSE(CacheFile::IsFileExist("bad.json"));
}

TEST_F(CacheFileTest, PathsOutsideTheRootAreRefused) {
  std::filesystem::create_directories(dir() / "in");
  std::ofstream(dir() / "in" / "x.txt") << "x";
  // Covers empty, absolute and climbing paths, paths that resolve to the root itself such as
  // "in/..", and backslashes.
  for (const char* bad : {"", "/etc/passwd", "../escape.txt", "in/../../escape.txt", ".", "in/..",
                          "./", "..\\escape.txt", "in\\x.txt"}) {
    LogCapture cap;
    std::string content;
    EXPECT_FALSE(CacheFile::Save(bad, "x")) << bad;
    EXPECT_FALSE(CacheFile::Read(bad, content)) << bad;
    // One refusal each from Save and Read; counted before the deletes, so their logging does not
    // matter here.
    EXPECT_EQ(cap.Count(LogLevel::Error, "refused path"), 2) << bad;
    EXPECT_FALSE(CacheFile::DeleteDir(bad)) << bad;
    EXPECT_FALSE(CacheFile::DeleteFile(bad)) << bad;
  }
  EXPECT_TRUE(std::filesystem::exists(dir() / "in" / "x.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir().parent_path() / "escape.txt"));
  EXPECT_FALSE(CacheFile::IsFileExist("in\\x.txt"));
  EXPECT_TRUE(CacheFile::IsFileExist("in/./x.txt"));
  // Two dots inside a name are not a parent step, so refusing every path that contains ".." would
  // be too strict.
  EXPECT_TRUE(CacheFile::Save("a..b.txt", "kept"));
  EXPECT_TRUE(CacheFile::Save("orrin/event/pending", "[]"));
}

TEST_F(CacheFileTest, SaveFailureIsReportedAndLogged) {
  CacheFile::Save("file.txt", "x");
  LogCapture cap;
  EXPECT_FALSE(CacheFile::Save("file.txt/child.txt", "y"));  // a file stands where a folder must
  EXPECT_EQ(cap.Count(LogLevel::Error, "[CacheFile] Save"), 1);
}
