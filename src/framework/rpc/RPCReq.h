#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "json/JToken.h"

namespace xq::framework {
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

class RPCReq;
class RPCResp;
using RPCReqPtr = std::shared_ptr<RPCReq>;

// Completion of a call the client made; runs once on the main thread.
using OnRPCResp = std::function<void(const RPCResp&)>;
// Handler of a call the server made.
using OnRPCReq = std::function<void(const RPCReqPtr&)>;

// One call, made by the client or received from the server. Frames:
// {"T":"Req"|"Push","ID":n,"A":"Module.Method","P":{...}}, "P" only when
// there are parameters, "Push" when no reply is awaited.
class RPCReq : public std::enable_shared_from_this<RPCReq> {
 public:
  // -1 for a call that was never sent.
  int64_t ID = -1;
  std::string Action;
  // Null when the call has no parameters (and "P" is left out of its frame).
  JObjectPtr Param;
  // Null for a one-way call.
  OnRPCResp OnResp;
  bool AllowRetry = false;
  // Client clock, seconds, at the latest send; 0 while waiting after a failure.
  double StartTime = 0;
  int SendTimes = 0;

  RPCReq(int64_t id, std::string action, JObjectPtr param)
      : ID(id), Action(std::move(action)), Param(std::move(param)) {}
  static RPCReqPtr Make(int64_t id, std::string action, JObjectPtr param) {
    return std::make_shared<RPCReq>(id, std::move(action), std::move(param));
  }

  // Reads a received call frame. "ID" must be an integer and "A" a text, else
  // JInvalidTypeException; a "P" that is not an object becomes an empty object.
  static RPCReqPtr FromFrame(const JObject& frame);

  bool NeedResp() const { return static_cast<bool>(OnResp); }
  JObjectPtr ToJson() const;

  // Answers a call received from the server through OnResp; does nothing for
  // a push. Each call sends another reply.
  void Ret(std::optional<std::string> error, JTokenPtr ret);
  void RetSuccess(JTokenPtr ret = nullptr) { Ret(std::nullopt, std::move(ret)); }
  void RetError(std::string error, JTokenPtr ret = nullptr) {
    Ret(std::move(error), std::move(ret));
  }
};

// Reads a frame member that must be a JSON integer (not a float, not text);
// throws JInvalidTypeException naming the member otherwise.
int64_t ReadFrameInteger(const JObject& frame, std::string_view member);

}  // namespace xq::framework
