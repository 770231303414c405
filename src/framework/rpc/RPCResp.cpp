#include "framework/rpc/RPCResp.h"

namespace xq::framework {
using json::JInvalidTypeException;
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;
using json::JTypeName;

RPCResp RPCResp::FromFrame(RPCReqPtr req, const JObject& frame) {
  RPCResp r;
  r.Req = std::move(req);
  JTokenPtr e = frame.Item("E");
  if (e->IsString()) {
    r.Error = e->AsString();
  } else if (!e->IsNone() && !e->IsNull()) {
    throw JInvalidTypeException(std::string("reply error \"E\" is not a text (") +
                                JTypeName(e->Type()) + ")");
  }
  r.Ret = frame.Item("P");
  r.Extra = frame.Item("EX")->GetObject();
  return r;
}

JObjectPtr RPCResp::ToJson() const {
  JObjectPtr o = JObject::New();
  o->Add("T", "Resp");
  if (Req) o->Add("ID", Req->ID);
  if (Error) o->Add("E", *Error);
  if (Ret) o->Put("P", Ret);
  if (Extra) o->Put("EX", Extra);
  return o;
}

}  // namespace xq::framework
