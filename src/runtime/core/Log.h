#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace xq::runtime {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// One process-wide logger. Lines carry their own fixed prefixes ("[WS] ...");
// sinks receive every line at or above the minimum level, from any thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  static void SetMinLevel(LogLevel level);
  // Adds a sink; returns an id for RemoveSink. The console sink is always there
  // unless silenced with SetConsole(false).
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetConsole(bool on);
};

// Records every line written while it lives; tests use it to check what was
// logged. Capturing also silences the console for the duration.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> Lines() const;
  // Lines at the given level containing the fragment (any level when fragment is empty).
  int Count(LogLevel level, std::string_view fragment = {}) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
  };
  std::shared_ptr<State> state_;
  int sinkId_;
};

}  // namespace xq::runtime
