/*
 * Turns the JSON result of a login into a checked LoginReply, or into nothing plus a reason. Read
 * fills a local object and returns it only when the checks have passed, so a caller does not see a
 * half-read reply. The presence of a token decides how strict the account fields are, and optional
 * members fall back to defaults.
 */
#include "core/login/LoginReply.h"

#include <exception>

#include "framework/rpc/RPCReq.h"

namespace xq::core {
using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

namespace {

// A JSON integer member, or nothing when absent or of another kind.
std::optional<int64_t> OptInteger(const JObject& o, std::string_view member) {
  if (!o.Item(member)->IsNumber()) return std::nullopt;
  // A number that ReadFrameInteger refuses by throwing counts as absent, so a required member then
  // fails the read and an optional one takes its default.
  try {
    return framework::ReadFrameInteger(o, member);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool RequireInteger(const JObject& o, const char* member, int64_t& out, std::string* error) {
  std::optional<int64_t> v = OptInteger(o, member);
  if (!v) {
    if (error) *error = std::string("登录回复缺少整数 ") + member;
    return false;
  }
  out = *v;
  return true;
}

}  // namespace

std::optional<LoginReply> LoginReply::Read(const JTokenPtr& ret, std::string* error) {
  JObjectPtr o = ret ? ret->GetObject() : nullptr;
  if (!o) {
    if (error) *error = "登录回复不是对象";
    return std::nullopt;
  }
  LoginReply r;
  r.result = o;
  r.token = o->Item("token")->GetString();
  if (r.token) {
    // The checks stop at the first failure, so error names the first missing or unusable member in
    // this order.
    if (!RequireInteger(*o, "id", r.id, error) || !RequireInteger(*o, "nScore", r.nScore, error) ||
        !RequireInteger(*o, "rScore", r.rScore, error) ||
        !RequireInteger(*o, "ring", r.ring, error) ||
        !RequireInteger(*o, "serverTime", r.serverTime, error)) {
      return std::nullopt;
    }
    std::optional<std::string> name = o->Item("name")->GetString();
    if (!name) {
      if (error) *error = "登录回复缺少文本 name";
      return std::nullopt;
    }
    r.name = *name;
  } else {
    // Without a token no account was logged in, so a missing id or serverTime becomes 0 instead of
    // failing the read.
    r.id = OptInteger(*o, "id").value_or(0);
    r.serverTime = OptInteger(*o, "serverTime").value_or(0);
  }
  JTokenPtr avatar = o->Item("avatar");
  r.avatar = avatar->IsNone() ? nullptr : avatar;
  r.removeAdv = OptInteger(*o, "removeAdv").value_or(0);
  r.today = o->Item("today")->GetObject();
  // An empty object stands in for a missing one, so code that applies the reply can look up
  // members without a null check.
  if (!r.today) r.today = JObject::New();
  r.location = o->Item("location")->GetString();
  r.newAccount = o->Item("newAccount")->GetBool().value_or(false);
  r.lastSeason = static_cast<int32_t>(OptInteger(*o, "lastSeason").value_or(0));
  r.curSeason = static_cast<int32_t>(OptInteger(*o, "curSeason").value_or(0));
  r.endGame = o->Item("endGame")->GetObject();
  if (!r.endGame) r.endGame = JObject::New();
  r.bag = o->Item("bag")->GetObject();
  if (!r.bag) r.bag = JObject::New();
  // This one stays optional, so a reward of 0 can be told from a reply that has no reward.
  r.rewardCoin = OptInteger(*o, "rewardCoin");
  r.forbidSpeak = OptInteger(*o, "forbidSpeak").value_or(0);

  JTokenPtr desk = o->Item("desk");
  if (desk->IsValid()) {
    r.desk = desk->GetObject();
    if (!r.desk) {
      if (error) *error = "登录回复的 desk 不是对象";
      return std::nullopt;
    }
  }
  // The stall pair is taken together: stallId 7 without an integer stallDeskId fails the whole
  // reply, while a stallDeskId without a stallId is not looked at.
  if (o->Item("stallId")->IsValid()) {
    std::optional<int64_t> stall = OptInteger(*o, "stallId");
    std::optional<int64_t> stallDesk = OptInteger(*o, "stallDeskId");
    if (!stall || !stallDesk) {
      if (error) *error = "登录回复的 stallId 或 stallDeskId 不是整数";
      return std::nullopt;
    }
    r.stallId = static_cast<int32_t>(*stall);
    r.stallDeskId = static_cast<int32_t>(*stallDesk);
  }
  return r;
}

}  // namespace xq::core
