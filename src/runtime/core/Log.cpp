/*
 * Passes each log line to the registered sinks and then, if the console is on, unmuted and the
 * level is high enough, to stderr. One registry mutex guards all of this. A capture is one more
 * sink, which stores lines in a state of its own, plus a count that mutes the console. Writing
 * locks the registry first and the capture's state second; the capture's reading methods lock only
 * its state.
 */
#include "runtime/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace xq::runtime {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  LogLevel minLevel = LogLevel::Info;
  // A count rather than a flag, so captures can overlap: with two alive it is 2, and ending one
  // leaves 1, still silent.
  int consoleMuted = 0;
  bool consoleOn = true;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  Registry& r = registry();
  std::string line(text);
  // Held while the sinks run, so a sink must not call back into Log: this mutex is not recursive.
  std::lock_guard lock(r.mutex);
  // Captures see everything; the console only what passes the minimum level.
  for (auto& [id, sink] : r.sinks) sink(level, line);
  if (r.consoleOn && r.consoleMuted == 0 && level >= r.minLevel) {
    std::fprintf(stderr, "%s: %s\n", LogLevelName(level), line.c_str());
  }
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(registry().mutex);
  registry().minLevel = level;
}

int Log::AddSink(Sink sink) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  int id = r.nextId++;
  r.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(registry().mutex);
  registry().sinks.erase(id);
}

void Log::SetConsole(bool on) {
  std::lock_guard lock(registry().mutex);
  registry().consoleOn = on;
}

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // Weak, so the sink stored in the registry does not own the captured lines.
  std::weak_ptr<State> weak = state_;
  sinkId_ = Log::AddSink([weak](LogLevel level, const std::string& text) {
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->mutex);
      s->lines.push_back({level, text});
    }
  });
  std::lock_guard lock(registry().mutex);
  registry().consoleMuted++;
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  std::lock_guard lock(registry().mutex);
  registry().consoleMuted--;
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (const Line& l : state_->lines) {
    // The level has to match even when the fragment is empty; an empty fragment only skips the
    // text test.
    if (l.level == level && (fragment.empty() || l.text.find(fragment) != std::string::npos)) n++;
  }
  return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  for (const Line& l : state_->lines) {
    if (l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace xq::runtime
