#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/links/BaseModule.h"
#include "core/links/ClientEvent.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCResp.h"
#include "runtime/core/Lifetime.h"

namespace xq::core {

// The server's friend pushes turned into client events and notices, the
// unread-chat counts behind the friends screens' red dots, and the desks of
// friend battles. Pushes arrive after every login under the group "Friend".
class FriendModule : public BaseModule {
 public:
  // Each fired with one argument, the push request (framework::RPCReqPtr).
  static const ClientEvent EventOnRequest;
  static const ClientEvent EventOnAccept;
  static const ClientEvent EventOnRecvChat;
  static const ClientEvent EventOnReceiveCoin;
  // The read or unread counts changed (no arguments).
  static const ClientEvent EventOnRead;
  // Declared for the friend list; nothing fires it.
  static const ClientEvent EventFriendLeave;

  // Plain preference keys.
  static constexpr const char* kReadChatInfo = "ReadChatInfo";
  static constexpr const char* kLastChatQuery = "LastChatQuery";

  void Init(const framework::JsonLiteDB& db, Done done) override;
  // Reads the persisted read counts.
  void Ready() override;
  void Destroy() override;

  // Binds the push handlers in the network's router (after every login).
  void RegisterPushes();

  // --- pushes (the router's "Friend.<method>")
  void OnRequest(const framework::RPCReqPtr& req);
  void OnInviteBattle(const framework::RPCReqPtr& req);
  void OnInviteBattleRefuse(const framework::RPCReqPtr& req);
  void OnRecvChat(const framework::RPCReqPtr& req);
  void OnAccept(const framework::RPCReqPtr& req);
  void OnRefuse(const framework::RPCReqPtr& req);
  void OnReceiveCoin(const framework::RPCReqPtr& req);

  // --- unread counts
  // max(0, unread - read) for one friend; for -1 the sum over every friend
  // with an unread count.
  int GetFriendRedNumById(int64_t id) const;
  // Takes the reply of "Friend.GetChatListNew".
  void SetFriendUnreadInfo(const framework::RPCResp& resp);
  // Writes ReadChatDict to "ReadChatInfo".
  void SaveReadInfo();
  // "LastChatQuery" as sent with "Friend.GetChatListNew" and "Friend.RedPoint".
  static int64_t LastChatQuery();

  std::map<int64_t, bool> InviteBattleRooms;
  std::map<std::string, int> ReadChatDict;
  std::map<std::string, int> UnReadChatDict;
  int64_t FriendInviteId = -1;

 private:
  static void StoreLastChatQuery();

  ListenerHandle connect_ = 0;
  runtime::Lifetime life_;
};

}  // namespace xq::core
