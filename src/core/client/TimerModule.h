#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/links/BaseModule.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"

namespace xq::core {

// The client's shared clock for work at a wall-clock time (the midnight
// re-query) or every so many seconds (badges, count-downs, play-time checks).
// It checks once a second, and only while the client is inited and the player
// is logged in, so a timer that fell due while offline fires at the first
// check after the next login.
//
// An action is named by a key (usually its owner object, or the address of
// the member it runs when an owner has several), since callables cannot be
// compared; an owner token, when given, drops the action once its owner dies.
class TimerModule : public BaseModule {
 public:
  using Action = std::function<void()>;
  using ActionKey = const void*;

  // Takes the per-frame step on the current frame loop.
  TimerModule();
  ~TimerModule() override;
  TimerModule(const TimerModule&) = delete;
  TimerModule& operator=(const TimerModule&) = delete;

  void Init(const framework::JsonLiteDB&, Done done) override {
    if (done) done();
  }
  void Init(const std::function<void()>& done) {
    if (done) done();
  }
  void Destroy() override;

  // Runs action once at Unix time date (seconds). The same key at the same
  // time is registered only once.
  void AddTimer(int64_t date, ActionKey key, Action action, runtime::OwnerToken owner = {});
  void RemoveTimer(int64_t date, ActionKey key);
  // Runs action every `time` seconds of the app's running time. Actions of
  // one period share one record; the same key twice runs twice.
  void AddUpdateTimer(float time, ActionKey key, Action action, runtime::OwnerToken owner = {});
  void RemoveUpdateTimer(float time, ActionKey key);

  // The frame step (also callable by hand).
  void Update();

  size_t TimerCount() const { return timerList.size(); }
  size_t UpdateTimerCount() const { return updateTimerList.size(); }

  float checkTime = 1;

 private:
  struct Entry {
    ActionKey key;
    Action fn;
    runtime::OwnerToken owner;
    uint64_t serial;  // registration order, to leave out what a check added
    std::shared_ptr<bool> removed;
  };
  struct UpdateTimer {
    double lastUpdateTime = 0;
    std::vector<Entry> func;
  };

  void checkTimers(int64_t now, uint64_t serialAtStart);
  void checkUpdateTimers(double now, uint64_t serialAtStart);
  Entry makeEntry(ActionKey key, Action action, runtime::OwnerToken owner);
  static void run(const Entry& e, const char* what);

  std::map<int64_t, std::vector<Entry>> timerList;
  std::map<float, UpdateTimer> updateTimerList;
  // The actions of the wall-clock time being run, taken out of timerList.
  std::vector<Entry>* running_ = nullptr;
  int64_t runningDate_ = 0;
  double lastUpdateTimer = 0;
  uint64_t nextSerial_ = 1;
  runtime::CallbackId frameStep_ = 0;
  runtime::Lifetime life_;
};

}  // namespace xq::core
