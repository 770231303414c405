#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "runtime/core/Clock.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/AtomicFile.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/prefs/PrefsStore.h"

using namespace xq::runtime;
namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "xq_prefs_XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& p) { return ReadWholeFile(p).value_or("<missing>"); }

void WriteRaw(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
}

}  // namespace

TEST(PrefsStore, ValuesReadBackOnlyAsTheKindWritten) {
  MemoryPrefsStore s;
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_EQ(s.GetString("a", "d"), "d");
  s.SetString("a", "text");
  s.SetInt("n", -42);
  s.SetFloat("vol", 0.25f);
  EXPECT_EQ(s.GetString("a"), "text");
  EXPECT_EQ(s.GetInt("n"), -42);
  EXPECT_FLOAT_EQ(s.GetFloat("vol"), 0.25f);
  EXPECT_EQ(s.GetInt("a", 7), 7);
  EXPECT_EQ(s.GetString("n", "d"), "d");
  EXPECT_FLOAT_EQ(s.GetFloat("n", 1.5f), 1.5f);

  s.SetInt("a", 3);  // a key changes kind when rewritten
  EXPECT_EQ(s.GetInt("a"), 3);
  EXPECT_TRUE(s.DeleteKey("a"));
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_TRUE(s.DeleteKey("never"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("n"));
}

TEST(FilePrefsStore, EverythingReadsBackThroughAFreshStore) {
  TempDir dir;
  fs::path file = dir.path() / "sub" / "prefs.txt";  // the folder is made on first write
  const std::string odd = "tab\tnew\nline\rback\\slash\\n 象棋";
  {
    FilePrefsStore s(file);
    EXPECT_TRUE(s.SetString("plain", "v"));
    EXPECT_TRUE(s.SetString(odd, odd));
    EXPECT_TRUE(s.SetString("empty", ""));
    EXPECT_TRUE(s.SetString("", "empty key"));
    EXPECT_TRUE(s.SetInt("min", INT32_MIN));
    EXPECT_TRUE(s.SetFloat("vol", 0.1f));
    EXPECT_TRUE(s.SetInt("gone", 1));
    EXPECT_TRUE(s.DeleteKey("gone"));
  }
  FilePrefsStore s(file);
  EXPECT_EQ(s.GetString("plain"), "v");
  EXPECT_EQ(s.GetString(odd), odd);
  EXPECT_TRUE(s.HasKey("empty"));
  EXPECT_EQ(s.GetString("empty", "d"), "");
  EXPECT_EQ(s.GetString(""), "empty key");
  EXPECT_EQ(s.GetInt("min"), INT32_MIN);
  EXPECT_EQ(s.GetFloat("vol"), 0.1f);
  EXPECT_FALSE(s.HasKey("gone"));
}

TEST(FilePrefsStore, FileIsOwnerOnly) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.txt";
  WriteRaw(file, "");
  ::chmod(file.c_str(), 0644);
  FilePrefsStore s(file);
  s.SetInt("x", 1);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FilePrefsStore, DamagedLinesAreDroppedAndTheRestSurvive) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.txt";
  WriteRaw(file,
           "XQPREFS 1\n"
           "s\tgood\tvalue\n"
           "i\tnum\tnot-a-number\n"
           "i\ttoo-big\t99999999999\n"
           "s\tbad-escape\t\\q\n"
           "z\tkind\tv\n"
           "garbage line\n"
           "\x01\x02\x03\n"
           "i\tcount\t12\n"
           "s\tcut");  // a file cut short in the middle of a line
  LogCapture cap;
  FilePrefsStore s(file);
  EXPECT_EQ(s.GetString("good"), "value");
  EXPECT_EQ(s.GetInt("count"), 12);
  EXPECT_EQ(s.GetInt("num", -1), -1);
  EXPECT_FALSE(s.HasKey("bad-escape"));
  EXPECT_EQ(cap.Count(LogLevel::Warning, "dropped 7 damaged"), 1);

  // The next write leaves a clean file.
  s.SetInt("count", 13);
  EXPECT_EQ(FilePrefsStore(file).GetInt("count"), 13);
  std::string text = ReadAll(file);
  EXPECT_EQ(text.find("garbage"), std::string::npos);
}

TEST(FilePrefsStore, LeftOverTemporaryFileFromACrashIsIgnored) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.txt";
  FilePrefsStore(file).SetString("k", "old");
  // A crash between writing the temporary file and the rename.
  WriteRaw(file.string() + ".tmp", "XQPREFS 1\ns\tk\thalf-writ");
  FilePrefsStore s(file);
  EXPECT_EQ(s.GetString("k"), "old");
  EXPECT_TRUE(s.SetString("k", "new"));
  EXPECT_EQ(FilePrefsStore(file).GetString("k"), "new");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// A write that fails part-way (here: the file size limit, standing in for a
// full disk) must leave the old file whole and report the failure.
TEST(FilePrefsStore, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  fs::path file = dir.path() / "prefs.txt";
  FilePrefsStore s(file);
  ASSERT_TRUE(s.SetString("k", "old"));
  const std::string before = ReadAll(file);

  LogCapture cap;
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = before.size() + 8;
  ::setrlimit(RLIMIT_FSIZE, &small);
  bool stored = s.SetString("k", std::string(4096, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(stored);
  EXPECT_EQ(cap.Count(LogLevel::Error, "could not store preferences"), 1);
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_EQ(FilePrefsStore(file).GetString("k"), "old");
  // The value is kept for this run and reaches the disk on the next Save.
  EXPECT_EQ(s.GetString("k"), std::string(4096, 'n'));
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(FilePrefsStore(file).GetString("k"), std::string(4096, 'n'));
}

// A file that is there but cannot be read may hold every stored value: it is
// moved aside with a log line, never replaced by the next write.
TEST(FilePrefsStore, UnreadableFileIsKeptAsideAndNeverOverwritten) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"no read permission",
       [](const fs::path& p) {
         WriteRaw(p, "XQPREFS 1\ni\tcoins\t500\n");
         ::chmod(p.c_str(), 0200);
       }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inner"); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.txt";
    c.make(file);
    if (std::string(c.name) == "no read permission" && ::access(file.c_str(), R_OK) == 0) {
      continue;  // root reads it anyway: nothing to keep aside
    }
    LogCapture cap;
    FilePrefsStore s(file);
    EXPECT_FALSE(s.HasKey("coins")) << c.name;
    EXPECT_EQ(cap.Count(LogLevel::Error, "kept aside as"), 1) << c.name;
    const fs::path aside = file.string() + ".unreadable";
    EXPECT_EQ(s.keptAside(), aside) << c.name;
    EXPECT_TRUE(s.SetInt("x", 1)) << c.name;
    EXPECT_EQ(FilePrefsStore(file).GetInt("x"), 1) << c.name;
    if (std::string(c.name) == "no read permission") {
      ::chmod(aside.c_str(), 0600);
      EXPECT_EQ(ReadAll(aside), "XQPREFS 1\ni\tcoins\t500\n");
    } else {
      EXPECT_TRUE(fs::is_directory(aside / "inner"));
    }
  }
}

// Opening a FIFO for reading waits for a writer: the store must refuse it at
// once instead of hanging start-up. Should it hang, the test opens the other
// end itself after a while, so it fails instead of blocking the run.
TEST(FilePrefsStore, FifoAtThePathIsRefusedAtOnce) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.txt";
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  LogCapture cap;
  auto opened = std::async(std::launch::async, [&] {
    FilePrefsStore s(file);
    return s.HasKey("x");
  });
  if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "opening the store blocked on the FIFO";
    int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_FALSE(opened.get());
  EXPECT_EQ(cap.Count(LogLevel::Error, "not a readable file"), 1);
  EXPECT_TRUE(fs::is_fifo(file.string() + ".unreadable"));
}

// The writer ends every line, so a last line without its end was cut short:
// it is dropped, with one warning, instead of read as a shorter value.
TEST(FilePrefsStore, CutLastLineIsDroppedWithOneWarning) {
  struct Case {
    const char* text;
    const char* name;
    int dropped;
  };
  const Case cases[] = {
      {"XQPREFS 1\ns\tname\tAlice\ns\tname2\tBo", "cut value", 1},
      {"XQPREFS 1\ns\tname\tAlice\ni\tcoins\t5", "cut number", 1},
      {"XQPREFS 1\ns\tname\tAlice\n", "whole file", 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.txt";
    WriteRaw(file, c.text);
    LogCapture cap;
    FilePrefsStore s(file);
    EXPECT_EQ(s.GetString("name"), "Alice") << c.name;
    EXPECT_FALSE(s.HasKey("name2")) << c.name;
    EXPECT_FALSE(s.HasKey("coins")) << c.name;
    EXPECT_EQ(cap.Count(LogLevel::Warning), c.dropped) << c.name;
    EXPECT_EQ(cap.Count(LogLevel::Warning, "cut short"), c.dropped) << c.name;
  }
}

// The app's store writes at most once a frame, and Save writes what is left
// before a pause or quit; every write is still a whole-file replacement.
TEST(FilePrefsStore, OncePerFrameStoreWritesAtTheFrameEndAndOnSave) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.txt";
  FrameLoop::Reset(std::make_shared<TestClock>());
  FilePrefsStore s(file, FilePrefsStore::WriteMode::OncePerFrame);
  for (int i = 0; i < 10; i++) EXPECT_TRUE(s.SetInt("k" + std::to_string(i), i));
  EXPECT_FALSE(fs::exists(file));
  FrameLoop::Ins().Frame(1.0 / 60);
  EXPECT_EQ(FilePrefsStore(file).GetInt("k9"), 9);
  const auto written = fs::last_write_time(file);

  // A frame without changes writes nothing.
  fs::last_write_time(file, written - std::chrono::hours(1));
  FrameLoop::Ins().Frame(1.0 / 60);
  EXPECT_EQ(fs::last_write_time(file), written - std::chrono::hours(1));

  s.SetString("name", "Alice");
  EXPECT_TRUE(s.Save());  // the pause or quit hook
  EXPECT_EQ(FilePrefsStore(file).GetString("name"), "Alice");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  FrameLoop::Reset();
}

TEST(PlayerPrefs, OpensTheFileInTheDataFolderAndTestsCanSwapTheStore) {
  TempDir dir;
  SetDataDir(dir.path());
  auto previous = PlayerPrefs::Install(nullptr);
  EXPECT_TRUE(PlayerPrefs::SetInt("Login_FirstLogin", 1));
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_TRUE(fs::exists(dir.path() / FilePrefsStore::kDefaultFileName));
  {
    ScopedMemoryPrefs mem;
    EXPECT_FALSE(PlayerPrefs::HasKey("Login_FirstLogin"));
    PlayerPrefs::SetFloat("Vol", 0.5f);
    EXPECT_FLOAT_EQ(mem.store().GetFloat("Vol"), 0.5f);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("Login_FirstLogin"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("Vol"));
  PlayerPrefs::Install(previous);
  ClearDataDir();
}

TEST(DataDir, SettingWinsOverTheEnvironment) {
  ::setenv("XQ_DATA_DIR", "/tmp/xq-env-dir", 1);
  EXPECT_EQ(DataDir(), fs::path("/tmp/xq-env-dir"));
  SetDataDir("/tmp/xq-set-dir");
  EXPECT_EQ(DataDir(), fs::path("/tmp/xq-set-dir"));
  ClearDataDir();
  ::unsetenv("XQ_DATA_DIR");
  EXPECT_NE(DataDir(), fs::path("/tmp/xq-env-dir"));
}

// A static object destroyed after the process-wide store (the platform
// service's, for one) still writes at exit: the value reaches the file and
// nothing touches the destroyed store.
TEST(PlayerPrefs, AWriteFromAStaticDestroyedAfterTheStoreReachesTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A fixed name: the death test's child is a new process with its own pid.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "xq-prefs-exit";
  std::filesystem::remove_all(dir);
  EXPECT_EXIT(
      {
        xq::runtime::SetDataDir(dir);
        struct Late {
          ~Late() { xq::runtime::PlayerPrefs::SetString("late", "kept"); }
        };
        static Late late;  // made before the store, so destroyed after it
        xq::runtime::PlayerPrefs::SetString("early", "kept");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  xq::runtime::FilePrefsStore store(dir / xq::runtime::FilePrefsStore::kDefaultFileName);
  EXPECT_EQ(store.GetString("early", ""), "kept");
  EXPECT_EQ(store.GetString("late", ""), "kept");
  std::filesystem::remove_all(dir);
}
