#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/JToken.h"
#include "runtime/core/Lifetime.h"
#include "runtime/host/NativeHost.h"

namespace xq::core {

// Routes the host's asynchronous answers back into the client: one-shot
// handlers by callback id, and multicast handlers by event name. Main thread
// only; AndroidDelegate below brings the host's calls there.
class NativeDelegate {
 public:
  // Takes the answer as a JSON object; null when the host sent something else.
  using Handler = std::function<void(json::JObjectPtr)>;
  using EventHandlerId = uint64_t;

  NativeDelegate() = default;
  NativeDelegate(const NativeDelegate&) = delete;
  NativeDelegate& operator=(const NativeDelegate&) = delete;

  // Stores the handler under a new callback id and returns it; -1 for a null
  // handler (nothing stored). Ids are unique for the life of the process, not
  // per delegate, so a late answer meant for a client that has been restarted
  // can never reach a handler of the new one.
  int WrapCallback(Handler cb);
  // An answer for an id: an unknown id (never handed out, -1, or answered
  // already) is ignored; otherwise the entry is removed and its handler runs
  // one frame later with the content parsed.
  void OnCallback(int id, const std::string& content);
  // An event: every handler registered under the name runs at once, in
  // registration order; a name without handlers is ignored.
  void OnEvent(const std::string& evt, const std::string& content);

  // Adds a handler after the ones already under the name; the id takes it
  // out again.
  EventHandlerId RegisterEvent(const std::string& evt, Handler handler);
  // Takes one handler out; the name stays in the table.
  void RemoveEvent(const std::string& evt, EventHandlerId id);

  // Callbacks handed out and not yet answered.
  size_t PendingCallbacks() const { return cbList.size(); }
  bool HasEvent(const std::string& evt) const { return evtList.count(evt) > 0; }

  // Parses host content: the JSON object, or null for anything else.
  static json::JObjectPtr ParseContent(const std::string& content);

 private:
  static void run(const Handler& h, const json::JObjectPtr& content, const char* what);

  std::map<std::string, std::vector<std::pair<EventHandlerId, Handler>>> evtList;
  std::unordered_map<int, Handler> cbList;
  EventHandlerId lastEventHandler_ = 0;
  runtime::Lifetime life_;
};

// The callback interface handed to the host. It forwards to the delegate of
// the client's native module while that lives. The host may call from any
// thread: on the main thread both calls go straight to the delegate; from
// another thread they are posted to the main loop, so client code never runs
// on the host's thread.
class AndroidDelegate : public runtime::IHostReceiver {
 public:
  AndroidDelegate(std::weak_ptr<NativeDelegate> target, std::thread::id mainThread)
      : target_(std::move(target)), mainThread_(mainThread) {}

  void onCallback(int id, const std::string& content) override;
  void onEvent(const std::string& evt, const std::string& content) override;

 private:
  std::weak_ptr<NativeDelegate> target_;
  std::thread::id mainThread_;
};

}  // namespace xq::core
