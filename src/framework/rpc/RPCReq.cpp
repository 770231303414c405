#include "framework/rpc/RPCReq.h"

#include "framework/rpc/RPCResp.h"

namespace xq::framework {
using json::DynamicJCast;
using json::JInt;
using json::JInvalidTypeException;
using json::JLong;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;
using json::JTypeName;

int64_t ReadFrameInteger(const JObject& frame, std::string_view member) {
  JTokenPtr node = frame.Item(member);
  if (auto i = DynamicJCast<JInt>(node)) return i->value();
  if (auto l = DynamicJCast<JLong>(node)) return l->value();
  throw JInvalidTypeException("frame member \"" + std::string(member) + "\" is not an integer (" +
                              JTypeName(node->Type()) + ")");
}

RPCReqPtr RPCReq::FromFrame(const JObject& frame) {
  int64_t id = ReadFrameInteger(frame, "ID");
  std::string action = frame.Item("A")->AsString();
  JObjectPtr param = frame.Item("P")->GetObject();
  if (!param) param = JObject::New();
  return Make(id, std::move(action), std::move(param));
}

JObjectPtr RPCReq::ToJson() const {
  JObjectPtr o = JObject::New();
  o->Add("T", NeedResp() ? "Req" : "Push");
  o->Add("ID", ID);
  o->Add("A", Action);
  if (Param) o->Put("P", Param);
  return o;
}

void RPCReq::Ret(std::optional<std::string> error, JTokenPtr ret) {
  if (!OnResp) return;
  RPCResp resp(shared_from_this(), std::move(error), std::move(ret), nullptr);
  OnResp(resp);
}

}  // namespace xq::framework
