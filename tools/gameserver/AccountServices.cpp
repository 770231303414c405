/*
 * Answers the account, real-name and user-centre requests of the local services out of its own
 * maps. The constructor hangs the handlers on the HTTP server it is given and the destructor takes
 * them off again. Accounts are keyed by username, and a visitor's device leads to one of those
 * names; verification results are kept apart, by uid. One mutex guards this state: handlers take
 * it themselves, while NewAccountLocked expects its caller to hold it.
 */
#include "gameserver/AccountServices.h"

#include <ctime>

#include "json/JToken.h"

namespace xq::gameserver {

namespace {

using json::JObject;

// The outcome travels in the body's code field, 0 for success. With a null data the key is left
// out altogether, as in BindCard's replies.
HttpServiceReply Code(int code, const std::string& msg, json::JObjectPtr data = nullptr) {
  auto o = JObject::New();
  o->Add("code", code);
  o->Add("msg", msg);
  if (data) o->Put("data", data);
  return HttpServiceReply::Json(o->ToString());
}

HttpServiceReply Page(const std::string& title) {
  return {200, "text/html; charset=utf-8",
          "<!doctype html><meta charset=utf-8><title>" + title + "</title><h1>" + title +
              "</h1><p>Development page of the local services.</p>"};
}

int CurrentYear() {
  // The year is taken in UTC, so around New Year it can differ from the local one. tm_year counts
  // from 1900: 125 becomes 2025.
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

// The birth year of an 18- or 15-character card number (0 when unreadable).
int BirthYear(const std::string& id) {
  auto num = [&](size_t from, size_t n) {
    int v = 0;
    for (size_t k = from; k < from + n && k < id.size(); k++) {
      if (id[k] < '0' || id[k] > '9') return -1;
      v = v * 10 + (id[k] - '0');
    }
    return v;
  };
  // The year starts at index 6 in both forms: a long number holding 1990 there gives 1990, a short
  // one holding 85 gives 1900 + 85 = 1985.
  if (id.size() == 18) return num(6, 4);
  if (id.size() == 15) return 1900 + num(6, 2);
  return 0;
}

}  // namespace

AccountServices::AccountServices(HttpServices& http) : http_(http) {
  const std::string a = kAccountPrefix;
  http_.Route(a + "/ucenter/user/login_with_visitor", [this](auto& r) { return Visitor(r); });
  http_.Route(a + "/ucenter/user/login_with_username", [this](auto& r) { return Login(r); });
  http_.Route(a + "/ucenter/user/register_with_username", [this](auto& r) { return Register(r); });
  http_.Route(a + "/ucenter/user/bind_card", [this](auto& r) { return BindCard(r); });
  http_.Route(a, [](const HttpServiceRequest& r) {
    // The length test comes first because size() - 5 would wrap around on a shorter path and make
    // substr throw.
    if (r.path.size() > 5 && r.path.substr(r.path.size() - 5) == ".html") return Page("账号服务");
    return HttpServiceReply::Text("no such account service", 404);
  });
  const std::string n = kRealNamePrefix;
  http_.Route(n + "/auth/Check", [this](auto& r) { return Check(r); });
  http_.Route(n + "/auth/Query", [this](auto& r) { return Query(r); });
  http_.Route(n + "/auth/Playtime", [this](auto& r) { return Playtime(r); });
  http_.Route(kUserCenterPrefix, [](const HttpServiceRequest&) { return Page("用户中心"); });
}

// The handlers capture this, so each path routed in the constructor has to be taken out here; a
// route added there needs its counterpart in this list.
AccountServices::~AccountServices() {
  const std::string a = kAccountPrefix, n = kRealNamePrefix;
  for (const char* p : {"/ucenter/user/login_with_visitor", "/ucenter/user/login_with_username",
                        "/ucenter/user/register_with_username", "/ucenter/user/bind_card"})
    http_.Unroute(a + p);
  http_.Unroute(a);
  for (const char* p : {"/auth/Check", "/auth/Query", "/auth/Playtime"}) http_.Unroute(n + p);
  http_.Unroute(kUserCenterPrefix);
}

std::string AccountServices::AccountURL() const { return http_.Url(kAccountPrefix); }
std::string AccountServices::RealNameURL() const { return http_.Url(kRealNamePrefix); }
std::string AccountServices::UserCenterURL() const { return http_.Url(kUserCenterPrefix); }

// The counter makes the ids distinct: n = 7 gives open1007 and a token starting with tok7-. An
// account already stored under the name is replaced, so a caller that must not overwrite checks
// first, as Register does. The result is a copy; later changes to the stored account do not reach
// it.
AccountServices::Account AccountServices::NewAccountLocked(const std::string& username,
                                                           const std::string& password,
                                                           bool bound) {
  int n = next_++;
  Account a{username, password, "open" + std::to_string(1000 + n),
            "tok" + std::to_string(n) + "-" + std::to_string(std::time(nullptr)), bound};
  accounts_[username] = a;
  return a;
}

AccountServices::Account AccountServices::AddAccount(const std::string& username,
                                                     const std::string& password, bool bound) {
  std::lock_guard lock(mutex_);
  return NewAccountLocked(username, password, bound);
}

bool AccountServices::FindAccount(const std::string& username, Account* out) const {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(username);
  if (it == accounts_.end()) return false;
  // A null out asks only whether the account exists; otherwise the caller gets a copy made under
  // the lock.
  if (out) *out = it->second;
  return true;
}

void AccountServices::SetVerification(const std::string& uid, Verification v) {
  std::lock_guard lock(mutex_);
  verifications_[uid] = v;
}

AccountServices::Verification AccountServices::VerificationOf(const std::string& uid) const {
  std::lock_guard lock(mutex_);
  auto it = verifications_.find(uid);
  // A uid that was never checked reads as a default Verification and is not added to the map.
  return it == verifications_.end() ? Verification{} : it->second;
}

void AccountServices::SetMinorMayPlay(bool may) {
  std::lock_guard lock(mutex_);
  minorMayPlay_ = may;
}

std::string AccountServices::LoginReply(const Account& a) const {
  auto data = JObject::New();
  data->Add("username", a.username);
  data->Add("open_id", a.openId);
  data->Add("token", a.token);
  data->Add("id_card1", a.bound);
  return data->ToString();
}

// The same device gets the same account back, with its first token and password. A new account is
// made when the device is unknown or its remembered name no longer has an account.
HttpServiceReply AccountServices::Visitor(const HttpServiceRequest& r) {
  std::string device = r.Param("device");
  if (r.Param("appid").empty() || device.empty()) return Code(1, "缺少参数");
  std::lock_guard lock(mutex_);
  auto v = visitors_.find(device);
  Account a;
  if (v != visitors_.end() && accounts_.count(v->second)) {
    a = accounts_[v->second];
  } else {
    // Read before NewAccountLocked advances the counter, so name and open id share a number: 7
    // gives visitor100007 and open1007.
    std::string name = "visitor" + std::to_string(100000 + next_);
    a = NewAccountLocked(name, "pw" + std::to_string(std::time(nullptr) % 1000000) + "v", false);
    visitors_[device] = name;
  }
  // A visitor learns its generated password only from this reply.
  auto data = JObject::OptParse(LoginReply(a));
  data->Add("password", a.password);
  return Code(0, "ok", data);
}

HttpServiceReply AccountServices::Login(const HttpServiceRequest& r) {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(r.Param("username"));
  // An unknown name and a wrong password get the same reply. A successful login hands out the
  // token made with the account, not a fresh one.
  if (it == accounts_.end() || it->second.password != r.Param("pwd"))
    return Code(2, "用户名或密码错误");
  return Code(0, "ok", JObject::OptParse(LoginReply(it->second)));
}

HttpServiceReply AccountServices::Register(const HttpServiceRequest& r) {
  std::string name = r.Param("username"), pwd = r.Param("pwd");
  if (name.empty() || pwd.empty()) return Code(1, "缺少参数");
  // Taken before the name is looked up and held until the account is stored, so two requests for
  // one name cannot both succeed.
  std::lock_guard lock(mutex_);
  if (accounts_.count(name)) return Code(3, "用户名已存在");
  Account a = NewAccountLocked(name, pwd, false);
  return Code(0, "ok", JObject::OptParse(LoginReply(a)));
}

HttpServiceReply AccountServices::BindCard(const HttpServiceRequest& r) {
  std::string token = r.Param("token");
  std::lock_guard lock(mutex_);
  // Accounts are keyed by name, so the token is searched for one by one. An empty token matches
  // none and falls through to the expired-login reply.
  for (auto& [name, a] : accounts_) {
    if (!token.empty() && a.token == token) {
      a.bound = true;
      return Code(0, "ok");
    }
  }
  return Code(4, "登录已失效");
}

HttpServiceReply AccountServices::Check(const HttpServiceRequest& r) {
  std::string uid = r.Param("uid"), id = r.Param("idNum");
  if (r.Param("bizId").empty() || uid.empty() || r.Param("idName").empty())
    return Code(1, "缺少参数");
  int year = BirthYear(id);
  // Catches the 0 of a wrong length as well as the -1 of a non-digit in a long number's year.
  // Nothing is stored then, so an earlier result for the uid stays.
  if (year <= 0) return Code(5, "身份信息不匹配");
  // Only the years are compared: in 2025 a birth year of 2007 counts as adult from 1 January.
  Verification v{1, CurrentYear() - year >= 18};
  std::lock_guard lock(mutex_);
  verifications_[uid] = v;
  auto data = JObject::New();
  data->Add("status", v.status);
  data->Add("isAdult", v.adult);
  return Code(0, "ok", data);
}

HttpServiceReply AccountServices::Query(const HttpServiceRequest& r) {
  std::string uid = r.Param("uid");
  if (r.Param("bizId").empty() || uid.empty()) return Code(1, "缺少参数");
  // VerificationOf takes the lock itself, so none is held here.
  Verification v = VerificationOf(uid);
  auto data = JObject::New();
  data->Add("status", v.status);
  data->Add("isAdult", v.adult);
  return Code(0, "ok", data);
}

HttpServiceReply AccountServices::Playtime(const HttpServiceRequest& r) {
  std::string uid = r.Param("uid");
  if (r.Param("bizId").empty() || uid.empty()) return Code(1, "缺少参数");
  bool may;
  {
    std::lock_guard lock(mutex_);
    may = minorMayPlay_;
  }
  auto data = JObject::New();
  // A refusal is still code 0; the answer is in status, 0 for may play and 1 for may not. It
  // follows the one shared switch, whatever the uid.
  data->Add("status", may ? 0 : 1);
  return Code(0, "ok", data);
}

}  // namespace xq::gameserver
