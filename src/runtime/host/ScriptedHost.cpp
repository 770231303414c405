/*
 * Plays the host from a script: setters fill tables of names, results and reply rules, and Invoke
 * records the call, looks the method up in them and answers through the receiver it last saw among
 * the arguments. One mutex guards the script, the records and the receiver. It is not recursive,
 * and receivers are called without it, so a callback may call back into this host. Answers given
 * before a receiver has arrived are dropped.
 */
#include "runtime/host/ScriptedHost.h"

#include <thread>
#include <utility>

#include "runtime/host/HostOperations.h"

namespace xq::runtime {

bool ScriptedHost::LoadAll(const std::string& entryClass) {
  std::lock_guard lock(mutex_);
  lookups_.push_back("loadAll(" + entryClass + ")");
  return true;
}

std::string ScriptedHost::GetV(int index) {
  std::lock_guard lock(mutex_);
  lookups_.push_back("getV(" + std::to_string(index) + ")");
  if (index == 2) return kBridgeClass;
  if (index == 3) return kCallbackInterface;
  return {};
}

std::string ScriptedHost::GetFunc(int id) {
  std::lock_guard lock(mutex_);
  lookups_.push_back("getFunc(" + std::to_string(id) + ")");
  // A name set by SetFunc wins over the operation table even when it is empty, which lets a test
  // take an operation away.
  auto it = funcs_.find(id);
  if (it != funcs_.end()) return it->second;
  return std::string(HostOperationName(id));
}

bool ScriptedHost::GetInstance(const std::string& bridgeClass, const std::string& method) {
  std::lock_guard lock(mutex_);
  lookups_.push_back("getInstance(" + bridgeClass + "," + method + ")");
  return hasInstance_;
}

// With the arguments (String, Int 7, Int 8, Receiver), callbackArg 1 gives 7 and a negative
// callbackArg gives 8. An index past the end gives -1, and an argument that is neither Int nor
// Long gives 0.
int ScriptedHost::callbackIdOf(const std::vector<HostArg>& args, int callbackArg) {
  if (callbackArg >= 0) {
    return callbackArg < static_cast<int>(args.size())
               ? static_cast<int>(args[static_cast<size_t>(callbackArg)].AsLong())
               : -1;
  }
  // Searches from the back and for Int only, so a Long is passed over here although an explicit
  // index accepts one.
  for (auto it = args.rbegin(); it != args.rend(); ++it) {
    if (it->kind == HostArg::Kind::Int) return static_cast<int>(it->AsLong());
  }
  return -1;
}

std::string ScriptedHost::Invoke(const std::string& method, const std::vector<HostArg>& args) {
  Rule rule;
  std::string result;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back({method, args});
    // The receiver is kept from call to call, so later methods need not pass it again; a newer one
    // replaces it.
    for (const HostArg& a : args) {
      if (a.kind == HostArg::Kind::Receiver) receiver_ = a.receiver;
    }
    if (auto it = results_.find(method); it != results_.end()) result = it->second;
    auto it = rules_.find(method);
    if (it == rules_.end()) return result;
    // Copied, because the answers below run without the lock and a receiver may change the script
    // meanwhile.
    rule = it->second;
    if (rule.mode == Reply::Late) {
      // The id is worked out now, while the arguments are at hand; ReleaseLate sees only the id
      // and the content.
      held_.push_back({callbackIdOf(args, rule.callbackArg), rule.content});
      return result;
    }
  }
  // These must stay outside the locked block, since Answer locks the mutex again to fetch the
  // receiver. They go out before the main answer, so a start handler hears before its finish
  // handler.
  for (const auto& [arg, content] : rule.also) Answer(callbackIdOf(args, arg), content);
  int id = callbackIdOf(args, rule.callbackArg);
  switch (rule.mode) {
    case Reply::AtOnce:
      Answer(id, rule.content);
      break;
    case Reply::Twice:
      Answer(id, rule.content);
      Answer(id, rule.content);
      break;
    case Reply::FromThread:
      AnswerFromThread(id, rule.content);
      break;
    default:
      break;
  }
  return result;
}

void ScriptedHost::ScriptVideo(bool ready, bool watched) {
  SetResult("isVideoAdsReady", ready ? "true" : "false");
  SetReply("showVideoAds", Reply::AtOnce, watched ? "{\"Status\":true}" : "{\"Status\":false}", 2);
  std::lock_guard lock(mutex_);
  // Has to follow SetReply, which replaces the whole rule and empties this list. With ids 11 and
  // 12 as arguments 1 and 2, showVideoAds answers 11 with {} and then 12 with the Status.
  rules_["showVideoAds"].also = {{1, "{}"}};
}

void ScriptedHost::ScriptAds(bool shown) {
  const std::string finish = shown ? "{\"Status\":true}" : "{\"Status\":false}";
  SetReply("showInterAds", Reply::AtOnce, finish, 2);
  SetReply("showBannerAds", Reply::AtOnce, finish, 2);
  std::lock_guard lock(mutex_);
  rules_["showInterAds"].also = {{1, "{}"}};
  rules_["showBannerAds"].also = {{1, "{}"}};
}

void ScriptedHost::ScriptPayment(const std::string& answer) {
  for (const char* method : {"order", "restore", "checkSubscription"})
    SetReply(method, Reply::AtOnce, answer);
}

void ScriptedHost::SetFunc(int id, std::string method) {
  std::lock_guard lock(mutex_);
  funcs_[id] = std::move(method);
}

void ScriptedHost::SetHasInstance(bool has) {
  std::lock_guard lock(mutex_);
  hasInstance_ = has;
}

void ScriptedHost::SetResult(const std::string& method, std::string text) {
  std::lock_guard lock(mutex_);
  results_[method] = std::move(text);
}

void ScriptedHost::SetReply(const std::string& method, Reply mode, std::string content,
                            int callbackArg) {
  std::lock_guard lock(mutex_);
  rules_[method] = {mode, std::move(content), callbackArg, {}};
}

std::shared_ptr<IHostReceiver> ScriptedHost::receiver() const {
  std::lock_guard lock(mutex_);
  return receiver_;
}

void ScriptedHost::Answer(int id, const std::string& content) {
  if (auto r = receiver()) r->onCallback(id, content);
}

void ScriptedHost::AnswerFromThread(int id, const std::string& content) {
  // Joined at once, so the answer is complete on return and capturing this is sound. The caller
  // must not hold a lock the receiver needs, or the join waits forever.
  std::thread([this, id, content] { Answer(id, content); }).join();
}

void ScriptedHost::Event(const std::string& evt, const std::string& content) {
  if (auto r = receiver()) r->onEvent(evt, content);
}

void ScriptedHost::EventFromThread(const std::string& evt, const std::string& content) {
  std::thread([this, evt, content] { Event(evt, content); }).join();
}

int ScriptedHost::ReleaseLate() {
  std::vector<Held> held;
  {
    std::lock_guard lock(mutex_);
    // Takes the whole list in one step: an answer held while these are delivered goes into the
    // fresh list and waits for the next release.
    held.swap(held_);
  }
  for (const Held& h : held) Answer(h.id, h.content);
  return static_cast<int>(held.size());
}

std::vector<HostCall> ScriptedHost::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<HostCall> ScriptedHost::Calls(const std::string& method) const {
  std::lock_guard lock(mutex_);
  std::vector<HostCall> out;
  for (const HostCall& c : calls_) {
    if (c.method == method) out.push_back(c);
  }
  return out;
}

int ScriptedHost::CallCount(const std::string& method) const {
  return static_cast<int>(Calls(method).size());
}

// Must be given the same callbackArg as the method's rule to find the id that the rule answers.
int ScriptedHost::LastCallbackId(const std::string& method, int callbackArg) const {
  auto calls = Calls(method);
  if (calls.empty()) return -1;
  return callbackIdOf(calls.back().args, callbackArg);
}

std::vector<std::string> ScriptedHost::Lookups() const {
  std::lock_guard lock(mutex_);
  return lookups_;
}

bool ScriptedHost::HasReceiver() const { return receiver() != nullptr; }

// Clears the records only; the script, the held answers and the receiver stay.
void ScriptedHost::ClearRecords() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  lookups_.clear();
}

}  // namespace xq::runtime
