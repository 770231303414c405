#pragma once

#include <optional>
#include <string>

#include "framework/rpc/RPCReq.h"
#include "json/JToken.h"

namespace xq::framework {
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

// One reply: {"T":"Resp","ID":n,"E":error,"P":result,"EX":{...}}, each of
// "E", "P" and "EX" only when set.
class RPCResp {
 public:
  RPCReqPtr Req;
  // Absent on success; otherwise the text shown to the user.
  std::optional<std::string> Error;
  // The result: a JNone when the frame had no "P"; null in replies the
  // client made itself.
  JTokenPtr Ret;
  JObjectPtr Extra;
  // The failure was made by the client (connection lost, time-out).
  bool IsNetErr = false;

  RPCResp() = default;
  RPCResp(RPCReqPtr req, std::optional<std::string> error, JTokenPtr ret, JObjectPtr extra)
      : Req(std::move(req)),
        Error(std::move(error)),
        Ret(std::move(ret)),
        Extra(std::move(extra)) {}

  // Reads a received reply frame for the call req. An "E" that is neither a
  // text nor null is refused (JInvalidTypeException): a reply whose error
  // cannot be read must not pass for a success.
  static RPCResp FromFrame(RPCReqPtr req, const JObject& frame);

  bool Success() const { return !Error.has_value(); }
  JObjectPtr ToJson() const;
};

}  // namespace xq::framework
