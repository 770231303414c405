#pragma once

#include <functional>
#include <string>

namespace xq::framework {
class JsonLiteDB;
}

namespace xq::core {

// The interface of every module of the client. The client calls Init on each
// module in turn and starts the next one only when `done` has been called;
// then Ready on all of them in the same order, and Destroy when it goes.
class BaseModule {
 public:
  using Done = std::function<void()>;

  BaseModule() = default;
  BaseModule(const BaseModule&) = delete;
  BaseModule& operator=(const BaseModule&) = delete;
  virtual ~BaseModule() = default;

  // Reads the module's tables from the shared store (only valid during the
  // call) and calls `done` exactly once, before returning or later.
  virtual void Init(const framework::JsonLiteDB& db, Done done) = 0;
  virtual void Ready() {}
  virtual void Destroy() {}

  // Wraps `done` so that only its first call goes through; a second call is
  // logged with the module's name and ignored, so a faulty module cannot start
  // the modules after it twice.
  static Done OnceOnly(Done done, std::string moduleName);
};

}  // namespace xq::core
