/*
 * Builds a client whose network answers come from a script, and keeps what its modules send and
 * show for a test to inspect. Requests reach FakeNetwork through the installed INetworkReq, while
 * tips, dialogs and skin changes arrive in Screens through PlayerLinks. PlayerFixture ties these
 * together: it creates the client first, then puts its own network in place, and undoes the global
 * hooks in TearDown. Answers run inside the request call unless the action is held.
 */
#pragma once

// A client with the real player, item and bag modules over the shipped
// tables, a scripted network and stand-ins for the screens.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/client/Client.h"
#include "core/client/CoreModules.h"
#include "core/items/BagModule.h"
#include "core/items/ItemModule.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/links/IVipModel.h"
#include "core/links/PlayerLinks.h"
#include "core/player/PlayerModule.h"
#include "core/support/TestClient.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/storage/SecurityKeys.h"
#include "json/JToken.h"
#include "runtime/core/TestDriver.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"

namespace xq::core::test {

using json::JObject;
using json::JObjectPtr;
using json::JTokenPtr;

// How the fake network answers an action.
enum class Outcome { Success, Refusal, NetError };

inline const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Success:
      return "success";
    case Outcome::Refusal:
      return "refusal";
    case Outcome::NetError:
      return "network error";
  }
  return "?";
}

// Records every request and answers it at once: success with the scripted
// result (null when none), or the scripted failure.
class FakeNetwork final : public INetworkReq {
 public:
  struct Sent {
    std::string action;
    JObjectPtr param;
    bool block = false;
    bool withHandler = false;
  };

  // The installed network is one global slot. The fixture's client overwrites it during start-up,
  // so SetUp installs this object a second time.
  FakeNetwork() { Install(this); }
  ~FakeNetwork() override { Install(nullptr); }

  void Req(const std::string& action, framework::JObjectPtr param, bool block, OnDone onDone, bool,
           bool) override {
    // Recorded before the hold check, so Of also shows requests still waiting for Release.
    sent.push_back({action, param, block, static_cast<bool>(onDone)});
    if (held.count(action)) {
      pending.push_back({action, param, std::move(onDone)});
      return;
    }
    Answer(action, param, onDone);
  }
  framework::RPCRouter& Router() override { return router_; }

  void Script(const std::string& action, Outcome outcome, JTokenPtr result = nullptr) {
    outcomes[action] = {outcome, std::move(result)};
  }
  void Script(const std::string& action, Outcome outcome, const std::string& resultJson) {
    Script(action, outcome, json::JToken::Parse(resultJson));
  }
  // Keeps the action's requests until Release.
  void Hold(const std::string& action) { held.insert({action, true}); }
  // The waiting list is emptied before the answers run, because a callback may send another held
  // request, which then joins a new list instead of changing the one being walked. The action
  // stays held afterwards.
  void Release() {
    auto calls = std::move(pending);
    pending.clear();
    for (auto& c : calls) Answer(c.action, c.param, c.onDone);
  }

  std::vector<Sent> Of(const std::string& action) const {
    std::vector<Sent> out;
    for (const auto& s : sent) {
      if (s.action == action) out.push_back(s);
    }
    return out;
  }

  std::vector<Sent> sent;

 private:
  struct Pending {
    std::string action;
    JObjectPtr param;
    OnDone onDone;
  };
  void Answer(const std::string& action, const JObjectPtr& param, const OnDone& onDone) {
    // An action without a script succeeds with an empty result, so a test scripts just the answers
    // it cares about.
    auto it = outcomes.find(action);
    Outcome o = it == outcomes.end() ? Outcome::Success : it->second.first;
    JTokenPtr result = it == outcomes.end() ? nullptr : it->second.second;
    // Each answer gets its own copy, so a callback that changes the result leaves the script as it
    // was for the next request.
    framework::RPCResp resp(framework::RPCReq::Make(1, action, param), std::nullopt,
                            result ? result->Copy() : json::JTokenPtr(json::JNone::New()), nullptr);
    if (o == Outcome::Refusal) resp.Error = "服务器拒绝";
    // A network error carries a null Ret pointer, where an unscripted success carries a JNone
    // token. A refusal keeps the scripted result beside its error.
    if (o == Outcome::NetError) {
      resp.Error = "网络断开";
      resp.IsNetErr = true;
      resp.Ret = nullptr;
    }
    if (onDone) onDone(resp);
  }

  std::map<std::string, std::pair<Outcome, JTokenPtr>> outcomes;
  std::map<std::string, bool> held;
  std::vector<Pending> pending;
  framework::RPCRouter router_;
};

// The VIP feature reduced to its remaining time and the replies it took.
class FakeVip final : public IVipModel {
 public:
  class Vo final : public IVipVo {
   public:
    explicit Vo(FakeVip& vip) : vip_(vip) {}
    using BaseVO::DispatchReq;
    void DispatchReq(const std::string&, const framework::RPCResp&) override {}
    // Replaces the remaining time instead of adding to it: a reply with vip 500 leaves 500
    // whatever was there before, and a missing result leaves 0, which also turns IsVip false.
    void RewardInfo(const framework::RPCResp& resp) override {
      vip_.rewardInfoCalls++;
      vip_.left = resp.Ret ? resp.Ret->Item("vip")->OptLong(0) : 0;
    }

   private:
    FakeVip& vip_;
  };
  bool IsVip() const override { return left > 0; }
  int64_t DurationTime() const override { return left; }
  IVipVo& VipVo() override { return vo; }
  int64_t left = 0;
  int rewardInfoCalls = 0;
  // Vo just stores this reference, so it can be handed over while the object is still being built.
  Vo vo{*this};
};

// What the screens were asked to show.
struct Screens {
  std::vector<std::string> tips;
  std::vector<std::string> dialogs;
  // Kept uncalled, so a test can confirm the latest dialog itself or leave it unanswered.
  std::function<void()> lastConfirm;
  int mallOpened = 0;
  std::vector<int> skinsUsed;
};

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    PlayerLinks::Ins().Tip = [this](const std::string& t) { screens.tips.push_back(t); };
    PlayerLinks::Ins().Confirm = [this](const std::string& t, std::function<void()> ok) {
      screens.dialogs.push_back(t);
      screens.lastConfirm = std::move(ok);
    };
    PlayerLinks::Ins().OpenMallCoinPage = [this] { screens.mallOpened++; };
    PlayerLinks::Ins().OnSkinUsed = [this](const ItemData& skin) {
      screens.skinsUsed.push_back(skin.ID);
    };
    NeighbourFactories n;
    // The client takes ownership of the fake; the fixture keeps a plain pointer to it, for use
    // until Client::Destroy in TearDown.
    n.VIP = [this]() -> std::unique_ptr<BaseModule> {
      auto v = std::make_unique<FakeVip>();
      vip = v.get();
      return v;
    };
    client = Client::Create(test::WithoutNetwork(CoreModules(n)));
    ASSERT_TRUE(client);
    test::InitClient(*client, driver);
    ASSERT_TRUE(client->Inited());
    // The client's network module installed itself; these tests answer instead.
    INetworkReq::Install(&net);
    player = client->Player;
    items = client->Item;
    bag = client->Bag;
    ASSERT_TRUE(player && items && bag && vip);
    ClientLink::SetLoggedIn(true);
  }
  // The client goes before the links and the resources, so both are still there while its modules
  // shut down.
  void TearDown() override {
    ClientLink::SetLoggedIn(false);
    Client::Destroy();
    PlayerLinks::Reset();
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }

  // The bag entry's amount, or -1 when the bag has none.
  int Amount(int itemId) const {
    // The -1 keeps a missing entry apart from one that is present with amount 0.
    auto e = bag->Item(itemId);
    return e ? e->Amount() : -1;
  }
  // Fills the bag as a login would.
  void LoginBag(const std::string& bagJson) {
    bag->InitInfo(json::JToken::Parse(bagJson));
    player->Me()->InitInfo();
  }

  runtime::TestDriver driver{0.25};
  runtime::ScopedMemoryPrefs prefs;
  FakeNetwork net;
  Screens screens;
  Client* client = nullptr;
  PlayerModule* player = nullptr;
  ItemModule* items = nullptr;
  BagModule* bag = nullptr;
  FakeVip* vip = nullptr;
};

}  // namespace xq::core::test
