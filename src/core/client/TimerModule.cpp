/*
 * Runs actions from the frame loop, either once at a Unix time or repeatedly by period. Update
 * lets a check through when more than checkTime seconds have passed, then runs the due wall-clock
 * actions and after them the periodic ones. Actions may add or remove timers or destroy the module
 * while a check runs, so each pass works on entries moved or copied out of the maps. The shared
 * removed flag reaches those copies, the serial number holds back entries added during the check,
 * and the lifetime token shows whether the module still exists.
 */
#include "core/client/TimerModule.h"

#include <exception>
#include <string>

#include "core/links/ClientLink.h"
#include "runtime/core/Log.h"

using xq::runtime::Log;

namespace xq::core {

TimerModule::TimerModule() {
  frameStep_ = runtime::FrameLoop::Ins().AddCallback(
      runtime::FramePhase::Update, [this] { Update(); }, life_.Token());
}

TimerModule::~TimerModule() { runtime::FrameLoop::Ins().RemoveCallback(frameStep_); }

// Flags are set before the maps are cleared because a check in progress holds its own entries.
// Those being run for a wall-clock time are no longer in timerList and are reached only through
// running_.
void TimerModule::Destroy() {
  for (auto& [date, entries] : timerList)
    for (auto& e : entries) *e.removed = true;
  for (auto& [period, rec] : updateTimerList)
    for (auto& e : rec.func) *e.removed = true;
  if (running_)
    for (auto& e : *running_) *e.removed = true;
  timerList.clear();
  updateTimerList.clear();
}

TimerModule::Entry TimerModule::makeEntry(ActionKey key, Action action, runtime::OwnerToken owner) {
  return Entry{key, std::move(action), std::move(owner), nextSerial_++,
               std::make_shared<bool>(false)};
}

void TimerModule::AddTimer(int64_t date, ActionKey key, Action action, runtime::OwnerToken owner) {
  if (!action) return;
  auto& entries = timerList[date];
  // The first registration wins and the new action is dropped. Entries being run have left
  // timerList, so an action may register its own key again for the same time; it then runs at the
  // next check.
  for (const auto& e : entries)
    if (e.key == key) return;
  entries.push_back(makeEntry(key, std::move(action), std::move(owner)));
}

void TimerModule::RemoveTimer(int64_t date, ActionKey key) {
  // An action of the time now running is only marked, so it does not run later in this check.
  if (running_ && runningDate_ == date) {
    // Erasing here would shift the vector that checkTimers is looping over. Entries that have
    // fired are already marked, so an action that registered itself again and then removes itself
    // falls through to the new entry in timerList.
    for (auto& e : *running_)
      if (e.key == key && !*e.removed) {
        *e.removed = true;
        return;
      }
  }
  auto it = timerList.find(date);
  if (it == timerList.end()) return;
  auto& entries = it->second;
  for (auto e = entries.begin(); e != entries.end(); ++e) {
    if (e->key == key) {
      *e->removed = true;
      entries.erase(e);
      break;
    }
  }
  if (entries.empty()) timerList.erase(it);
}

void TimerModule::AddUpdateTimer(float time, ActionKey key, Action action,
                                 runtime::OwnerToken owner) {
  if (!action) return;
  // A new period's record starts with lastUpdateTime 0, so at 100 seconds of running time a
  // 30-second timer runs at the next check. An action added to an existing period follows that
  // record's rhythm.
  updateTimerList[time].func.push_back(makeEntry(key, std::move(action), std::move(owner)));
}

void TimerModule::RemoveUpdateTimer(float time, ActionKey key) {
  auto it = updateTimerList.find(time);
  if (it == updateTimerList.end()) return;
  auto& func = it->second.func;
  // Searches from the back, so with one key registered twice the newest entry goes first, one per
  // call.
  for (auto e = func.rbegin(); e != func.rend(); ++e) {
    if (e->key == key) {
      *e->removed = true;
      // A reverse iterator's base points one element past its own, so it is advanced once before
      // being converted for erase.
      func.erase(std::next(e).base());
      break;
    }
  }
  if (func.empty()) updateTimerList.erase(it);
}

// Exceptions stop here, so one failing action does not keep the rest of the check from running.
void TimerModule::run(const Entry& e, const char* what) {
  try {
    e.fn();
  } catch (const std::exception& ex) {
    Log::Error(std::string("a ") + what + " timer action failed: " + ex.what());
  } catch (...) {
    Log::Error(std::string("a ") + what + " timer action failed");
  }
}

void TimerModule::Update() {
  if (!ClientLink::ClientInited() || !ClientLink::LoggedIn()) return;
  auto& loop = runtime::FrameLoop::Ins();
  const double running = loop.RealtimeSinceStartup();
  if (!(running - lastUpdateTimer > checkTime)) return;
  lastUpdateTimer = running;
  // Taken once for both passes, so a periodic timer added by a wall-clock action also waits for a
  // later check.
  const uint64_t serialAtStart = nextSerial_;
  auto keep = life_.Token();
  checkTimers(loop.clock().UnixSeconds(), serialAtStart);
  // An action may have destroyed this module; past that point no member may be touched.
  if (keep.expired()) return;
  checkUpdateTimers(running, serialAtStart);
}

void TimerModule::checkTimers(int64_t now, uint64_t serialAtStart) {
  std::vector<int64_t> due;
  for (const auto& [date, entries] : timerList) {
    // The map is sorted by time, so the first future date ends the search. Dates are collected
    // first because actions can change the map.
    if (date > now) break;
    due.push_back(date);
  }
  auto keep = life_.Token();
  for (int64_t date : due) {
    auto node = timerList.extract(date);
    if (node.empty()) continue;
    std::vector<Entry> entries = std::move(node.mapped());
    // Actions a check added for this time wait for the next check.
    std::vector<Entry> later;
    // Points at a local vector, so it must be reset before that vector goes out of scope; the
    // early return skips this because the module is gone by then.
    running_ = &entries;
    runningDate_ = date;
    for (size_t i = 0; i < entries.size(); i++) {
      const Entry e = entries[i];
      if (e.serial >= serialAtStart) {
        later.push_back(e);
        continue;
      }
      if (*e.removed || !runtime::OwnerAlive(e.owner)) continue;
      *e.removed = true;  // fired, even when it fails
      run(e, "wall-clock");
      if (keep.expired()) return;
    }
    running_ = nullptr;
    for (auto& e : later)
      if (!*e.removed) timerList[date].push_back(std::move(e));
  }
}

void TimerModule::checkUpdateTimers(double now, uint64_t serialAtStart) {
  std::vector<float> periods;
  for (const auto& [period, rec] : updateTimerList) periods.push_back(period);
  auto keep = life_.Token();
  for (float period : periods) {
    // Looked up again for each period, since an earlier action may have removed the record.
    auto it = updateTimerList.find(period);
    if (it == updateTimerList.end()) continue;
    auto& rec = it->second;
    // Owners that died take their actions with them.
    std::erase_if(rec.func, [](const Entry& e) { return !runtime::OwnerAlive(e.owner); });
    if (rec.func.empty()) {
      updateTimerList.erase(it);
      continue;
    }
    if (!(period < now - rec.lastUpdateTime)) continue;
    // Set to the present time, not advanced by one period, so missed runs are not made up: after a
    // 17-second gap a 5-second timer runs once.
    rec.lastUpdateTime = now;
    // Copied because an action may add to this list or erase the whole record; rec is not used
    // after this line.
    const std::vector<Entry> actions = rec.func;
    for (const auto& e : actions) {
      if (e.serial >= serialAtStart || *e.removed) continue;
      run(e, "period");
      if (keep.expired()) return;
    }
  }
}

}  // namespace xq::core
