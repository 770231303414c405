#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "runtime/host/NativeHost.h"

namespace xq::runtime {

// One call of a host method, as the host received it.
struct HostCall {
  std::string method;
  std::vector<HostArg> args;

  // The argument's text; empty past the end.
  std::string Arg(size_t i) const { return i < args.size() ? args[i].ToText() : std::string(); }
};

// A host for tests. It records every lookup and every call with its
// arguments, answers method names by the operation table (or as a test sets
// them), and answers callbacks the way each test scripts it: not at all, at
// once inside the call, late (when the test says), twice, or from another
// thread. The test can also answer any id or send any event itself.
class ScriptedHost : public NativeHost {
 public:
  enum class Reply {
    None,        // the callback is never answered
    AtOnce,      // answered inside the call, on the caller's thread
    Late,        // held until ReleaseLate
    Twice,       // answered twice inside the call
    FromThread,  // answered from another thread (joined before the call returns)
  };

  static constexpr const char* kBridgeClass = "xq.host.Bridge";
  static constexpr const char* kCallbackInterface = "xq.host.Callback";

  bool LoadAll(const std::string& entryClass) override;
  std::string GetV(int index) override;
  std::string GetFunc(int id) override;
  bool GetInstance(const std::string& bridgeClass, const std::string& method) override;
  std::string Invoke(const std::string& method, const std::vector<HostArg>& args) override;

  // --- script
  // The method name answered for an operation id ("" = the host has none).
  void SetFunc(int id, std::string method);
  // Whether the bridge instance can be fetched.
  void SetHasInstance(bool has);
  // What a method returns.
  void SetResult(const std::string& method, std::string text);
  // How the callback of a method is answered, and with what. The callback id
  // is the argument at callbackArg, by default the last integer argument.
  void SetReply(const std::string& method, Reply mode, std::string content, int callbackArg = -1);

  // --- ads and payments in one call each (all answered at once)
  // Whether a rewarded video is ready and how it ends: the start handler gets
  // {} and the finish handler {"Status": watched}.
  void ScriptVideo(bool ready, bool watched);
  // Interstitial and banner ads start ({}) and end ({"Status": shown}).
  void ScriptAds(bool shown);
  // The store's answer to "order", "restore" and "checkSubscription": an
  // object text for a success, "null" for a cancelled or failed payment.
  void ScriptPayment(const std::string& answer);

  // --- deliveries by the test
  void Answer(int id, const std::string& content);
  void AnswerFromThread(int id, const std::string& content);
  void Event(const std::string& evt, const std::string& content);
  void EventFromThread(const std::string& evt, const std::string& content);
  // Delivers the held Late answers, in call order; how many.
  int ReleaseLate();

  // --- records
  std::vector<HostCall> Calls() const;
  std::vector<HostCall> Calls(const std::string& method) const;
  int CallCount(const std::string& method) const;
  // The callback id of the method's last call (as the reply rule finds it); -1 when none.
  int LastCallbackId(const std::string& method, int callbackArg = -1) const;
  // "loadAll(<class>)", "getV(2)", "getFunc(5)", "getInstance(<class>,<method>)".
  std::vector<std::string> Lookups() const;
  bool HasReceiver() const;
  void ClearRecords();

 private:
  struct Rule {
    Reply mode = Reply::None;
    std::string content;
    int callbackArg = -1;
    // Further handlers answered at once with the main one: (argument, content).
    std::vector<std::pair<int, std::string>> also;
  };
  struct Held {
    int id;
    std::string content;
  };
  static int callbackIdOf(const std::vector<HostArg>& args, int callbackArg);
  std::shared_ptr<IHostReceiver> receiver() const;

  mutable std::mutex mutex_;
  std::vector<HostCall> calls_;
  std::vector<std::string> lookups_;
  std::map<int, std::string> funcs_;
  std::map<std::string, std::string> results_;
  std::map<std::string, Rule> rules_;
  std::vector<Held> held_;
  std::shared_ptr<IHostReceiver> receiver_;
  bool hasInstance_ = true;
};

}  // namespace xq::runtime
