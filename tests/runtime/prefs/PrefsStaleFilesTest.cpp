// Preferences files left by other runs or edited elsewhere: a stale temporary
// file of any kind is replaced without being followed, and lines ended with
// CR LF read as their LF form.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/prefs/AtomicFile.h"
#include "runtime/prefs/PrefsStore.h"

using namespace xq::runtime;
namespace fs = std::filesystem;

namespace {

class Dir {
 public:
  Dir() {
    // mkdtemp fills in the XXXXXX in place, so the template must be a writable string of its own.
    std::string tmpl = (fs::temp_directory_path() / "xq_prefs_stale_XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~Dir() {
    std::error_code ec;
    // Links are deleted themselves, not what they point to, and the error_code form does not throw
    // out of the destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Binary mode keeps CR and LF bytes as given, and the unnamed stream is closed on return, so a
// store opened next sees the whole text.
void WriteRaw(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

std::string ReadRaw(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What stands at "<file>.tmp" when the next save comes; `target` is a file
// outside the preferences that a followed link would overwrite.
struct StaleCase {
  const char* name;
  std::function<void(const fs::path& tmp, const fs::path& target)> make;
};

TEST(PrefsStaleTemporary, IsRemovedWhateverItIsAndNeverFollowed) {
  // Each case breaks a plain reopening of the temporary file in its own way: a link would lead the
  // write elsewhere, a link to itself cannot be opened, and a read-only file refuses writing to an
  // ordinary user.
  const std::vector<StaleCase> cases = {
      {"symlink to another file",
       [](const fs::path& tmp, const fs::path& target) { fs::create_symlink(target, tmp); }},
      {"dangling symlink",
       [](const fs::path& tmp, const fs::path& target) {
         // The ".missing" file is not there, so a followed link would create it.
         fs::create_symlink(target.string() + ".missing", tmp);
       }},
      {"symlink to itself",
       [](const fs::path& tmp, const fs::path&) { fs::create_symlink(tmp, tmp); }},
      {"read-only half-written file",
       [](const fs::path& tmp, const fs::path&) {
         // Mode 0400 blocks writing to the file but not its removal, which depends on the folder's
         // permissions.
         WriteRaw(tmp, "XQPREFS 1\ns\tk\thalf");
         ::chmod(tmp.c_str(), 0400);
       }},
  };
  for (const StaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Dir dir;
    fs::path file = dir.path() / "preferences.txt";
    fs::path target = dir.path() / "elsewhere.txt";
    WriteRaw(target, "untouched");
    c.make(file.string() + ".tmp", target);

    FilePrefsStore store(file);
    EXPECT_TRUE(store.SetString("k", "new"));
    // A fresh store has nothing in memory, so this value must come from the disk.
    EXPECT_EQ(FilePrefsStore(file).GetString("k"), "new");
    EXPECT_EQ(ReadRaw(target), "untouched");
    // Renaming the stale link into place would have left the preferences file itself a link.
    EXPECT_FALSE(fs::is_symlink(file));
    // symlink_status looks at the link itself; a plain exists() on the path would miss a dangling
    // link left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + ".tmp")));
  }
}

TEST(PrefsStaleTemporary, WriteFileAtomicReplacesAStaleLink) {
  Dir dir;
  fs::path file = dir.path() / "cache.json";
  fs::path target = dir.path() / "victim";
  WriteRaw(target, "keep");
  fs::create_symlink(target, file.string() + ".tmp");
  std::string error;
  // Calls the writer directly, so the rule holds for files other than preferences too.
  ASSERT_TRUE(WriteFileAtomic(file, "{}", &error)) << error;
  EXPECT_EQ(ReadRaw(file), "{}");
  EXPECT_EQ(ReadRaw(target), "keep");
}

TEST(PrefsLineEnds, CrLfLinesReadAsLf) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The mixed case needs the line end judged line by line, not once for the whole file. A CR left
  // in place would make the name "ab\r".
  const std::vector<Case> cases = {
      {"every line CR LF", "XQPREFS 1\r\ni\tcount\t42\r\nf\tvol\t0.5\r\ns\tname\tab\r\n"},
      {"mixed ends", "XQPREFS 1\ni\tcount\t42\r\nf\tvol\t0.5\ns\tname\tab\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dir dir;
    fs::path file = dir.path() / "preferences.txt";
    WriteRaw(file, c.text);
    FilePrefsStore store(file);
    // The fallbacks differ from the stored values, so a dropped line shows up as a failure.
    EXPECT_EQ(store.GetInt("count", -1), 42);
    EXPECT_FLOAT_EQ(store.GetFloat("vol", -1), 0.5f);
    EXPECT_EQ(store.GetString("name", "?"), "ab");
  }
}

// An escaped CR inside a value is part of the value, not a line end.
TEST(PrefsLineEnds, EscapedCarriageReturnStaysInTheValue) {
  Dir dir;
  fs::path file = dir.path() / "preferences.txt";
  // The CR comes last in the value, just where an unescaped one would be taken for part of the
  // line end.
  ASSERT_TRUE(FilePrefsStore(file).SetString("k", "a\r"));
  EXPECT_EQ(FilePrefsStore(file).GetString("k", "?"), "a\r");
}

}  // namespace
