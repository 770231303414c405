#pragma once

#include <map>
#include <mutex>
#include <string>

#include "gameserver/HttpServices.h"

namespace xq::gameserver {

// Development stand-ins for the account, real-name and user-centre services
// the client reaches over HTTP, hung on an HttpServices under three path
// prefixes. Accounts, bindings and verifications live in memory. Answers are
// plausible, not the production services': any card number that the client's
// validator accepts verifies, the birth year decides adulthood, and a minor
// may play unless a test says otherwise. Tests script further answers by
// routing a longer prefix (say "/realname/auth/Playtime") on the same
// HttpServices. Every method may be called from any thread.
class AccountServices {
 public:
  static constexpr const char* kAccountPrefix = "/account";
  static constexpr const char* kRealNamePrefix = "/realname";
  static constexpr const char* kUserCenterPrefix = "/usercenter";

  struct Account {
    std::string username;
    std::string password;
    std::string openId;
    std::string token;
    bool bound = false;  // "id_card1"
  };
  struct Verification {
    int status = 2;  // 0 running, 1 verified, 2 none on file
    bool adult = true;
  };

  explicit AccountServices(HttpServices& http);
  ~AccountServices();
  AccountServices(const AccountServices&) = delete;
  AccountServices& operator=(const AccountServices&) = delete;

  // "http://127.0.0.1:<port>/account" and so on.
  std::string AccountURL() const;
  std::string RealNameURL() const;
  std::string UserCenterURL() const;

  Account AddAccount(const std::string& username, const std::string& password, bool bound = false);
  bool FindAccount(const std::string& username, Account* out) const;
  // The real-name state of "sdk_" + open id.
  void SetVerification(const std::string& uid, Verification v);
  Verification VerificationOf(const std::string& uid) const;
  // Whether a verified minor may play now (default true).
  void SetMinorMayPlay(bool may);

 private:
  HttpServiceReply Visitor(const HttpServiceRequest& r);
  HttpServiceReply Login(const HttpServiceRequest& r);
  HttpServiceReply Register(const HttpServiceRequest& r);
  HttpServiceReply BindCard(const HttpServiceRequest& r);
  HttpServiceReply Check(const HttpServiceRequest& r);
  HttpServiceReply Query(const HttpServiceRequest& r);
  HttpServiceReply Playtime(const HttpServiceRequest& r);
  std::string LoginReply(const Account& a) const;
  Account NewAccountLocked(const std::string& username, const std::string& password, bool bound);

  HttpServices& http_;
  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;            // by user name
  std::map<std::string, std::string> visitors_;        // device -> user name
  std::map<std::string, Verification> verifications_;  // by uid
  bool minorMayPlay_ = true;
  int next_ = 1;
};

}  // namespace xq::gameserver
