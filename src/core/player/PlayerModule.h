#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/client/Today.h"
#include "core/items/ItemInfo.h"
#include "core/links/BaseModule.h"
#include "core/links/ClientEvent.h"
#include "core/player/MeInfo.h"
#include "json/JToken.h"
#include "runtime/core/Lifetime.h"

namespace xq::core {

// The signed-in player's record and the account-wide values of the login
// reply; the coin check; the requests through which the server grants coins
// and bamboo; the uploads of location and endgame progress. Every request
// reports failure through its callback and then changes nothing.
class PlayerModule : public BaseModule {
 public:
  // My record changed (no arguments).
  static const ClientEvent EventMineInfoChanged;
  // My nickname changed through the rename card (no arguments).
  static const ClientEvent EventChangeName;
  // Declared for the store screens; nothing fires it.
  static const ClientEvent EventCoinChanged;
  // The owned bamboo changed (no arguments).
  static const ClientEvent EventBambooChanged;

  // The location shown while none is stored.
  static constexpr const char* kNoLocal = "全国";

  void Init(const framework::JsonLiteDB& db, Done done) override;
  // Hooks the bamboo item so that its changes fire EventBambooChanged.
  void Ready() override;

  // --- the login reply (applied by the network module, in this order)
  // "removeAdv", "today", "location", "id", "newAccount" and "endGame".
  void ApplyLoginAccount(const json::JObject& result);
  // "id", "name", "avatar", "nScore", "rScore", "ring" onto Me, in place.
  void ApplyLoginRecord(const json::JObject& result);
  // Every player and bag step of a login reply with a token: the account
  // values, the bag ("bag"), Me.InitInfo, the merge of local item counts
  // (its continuation gets the merge's success, then Me.InitInfo runs again
  // when it succeeded), the record, SaveMyInfo. The network module sets the
  // season, VIP and server time around it.
  void ApplyLoginReply(const json::JObject& result, std::function<void(bool merged)> onMerged);

  // --- my record
  const std::shared_ptr<MeInfo>& Me() const { return me_; }
  // Replaces the record and fires EventMineInfoChanged.
  void SetMe(std::shared_ptr<MeInfo> me);
  // Fires EventMineInfoChanged.
  void SaveMyInfo();

  // onDone(true) when my coins cover the cost. Otherwise a tip in television
  // mode, else (with isOpenTip) a dialog leading to the mall's coin page;
  // then onDone(false).
  void CheckCoin(int cost, std::function<void(bool)> onDone = nullptr, bool isOpenTip = true);

  // --- rewards the server decides
  // Video reward in bamboo; the reply is the new total.
  void GetAdBamboo();
  void GetAdCoinReward(int amount, bool showTip, std::function<void(bool)> onDone = nullptr);
  void GetAdBambooReward(int amount, std::function<void(bool)> onDone = nullptr);
  // key: "LocalAiWin", "LocalAiLose", "LocalEndGameWin".
  void GetLocalGameReward(const std::string& key,
                          std::function<void(bool, ItemInfoPtr)> onDone = nullptr);
  void GetReviewReward(std::function<void(bool)> onDone = nullptr);
  // Collects the paid orders the server has granted. cb(granted) runs after
  // the rewards and the VIP time are applied. A reply without "vip" leaves
  // the VIP time as it is.
  void GetPayResult(std::function<void(bool)> cb);

  // --- location and progress
  // "province|city", or empty when either is empty; then UploadLocal.
  void ChangeLocal(const std::string& province, const std::string& city);
  // Sends the stored location while logged in.
  void UploadLocal();
  // Sends UnlockedEndGame while logged in, unless compare is given and holds
  // exactly the same members with equal values.
  void UploadEndGame(const json::JObjectPtr& compare = nullptr);

  // The stored location, or "全国" when it is empty or absent.
  std::string Local() const;
  void SetLocal(std::optional<std::string> local) { local_ = std::move(local); }
  const std::optional<std::string>& StoredLocal() const { return local_; }
  // No location was ever stored (absent, not merely empty).
  bool ShowLocalTip() const { return !local_.has_value(); }

  core::Today Today{json::JObject::New()};
  bool LoginOut = false;
  bool IsFirstLog = false;
  bool IsDeskValid = false;
  // Chapter number as text -> level index reached in it.
  json::JObjectPtr UnlockedEndGame = json::JObject::New();
  // Seconds of ad-free time left; counted down by the client.
  int64_t RemoveAdv = 0;
  int ID = 0;
  bool NewAccount = false;

 private:
  // One reward request whose reply value is an item object for the bag.
  void ItemReward(const std::string& action, json::JObjectPtr param,
                  std::function<void(bool, const json::JTokenPtr&)> onDone);

  std::shared_ptr<MeInfo> me_;
  std::optional<std::string> local_;
  runtime::Lifetime life_;
};

}  // namespace xq::core
