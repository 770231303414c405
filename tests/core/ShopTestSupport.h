#pragma once

// A client with the real player, item, bag, icon, shop and skin modules over
// the shipped tables, a scripted network, a season module that only holds
// the current season, atlases read from the assets, and a test clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerTestSupport.h"
#include "core/client/TimerModule.h"
#include "core/items/IconModule.h"
#include "core/items/SkinModule.h"
#include "core/links/ISeasonModule.h"
#include "core/shop/ShopModule.h"
#include "core/support/TestClient.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/util/DateTimeExt.h"
#include "runtime/scene/Graphic.h"

namespace xq::core::test {

class FakeSeason final : public ISeasonModule {
 public:
  void Init(const framework::JsonLiteDB&, Done done) override {
    if (done) done();
  }
  std::optional<SeasonRankData> GetRankDataByScore(int32_t) const override { return std::nullopt; }
};

// Atlases from the assets, optionally with some left out as if missing.
inline void UseAssetAtlases(std::vector<std::string> missing = {}) {
  runtime::SpriteSheetLibrary::Clear();
  runtime::SpriteSheetLibrary::SetLoader([missing = std::move(missing)](const std::string& path)
                                             -> std::shared_ptr<const runtime::SpriteSheet> {
    for (const auto& m : missing) {
      if (m == path) return nullptr;
    }
    runtime::AssetPtr a = runtime::ResManager::Ins().Load(path + ".json");
    if (!a) return nullptr;
    return runtime::ParseSpriteSheet(path, std::string(a->text()), a->file());
  });
}

// The Unix time of a UTC+8 wall-clock time.
inline int64_t Utc8(int year, int month, int day, int hour, int minute, int second = 0) {
  return framework::DateTimeExt::ToTimeStamp({year, month, day, hour, minute, second});
}

class ShopFixture : public ::testing::Test {
 protected:
  // Starts the client; `configure` may change the configuration first.
  void Start(std::function<void(ClientConfig&)> configure = {}) {
    runtime::ResPaths paths = runtime::ResPaths::FromEnvironment();
    paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
    runtime::ResManager::Reset(paths);
    framework::ResetSecurityKeys();
    UseAssetAtlases(missingAtlases);
    PlayerLinks::Ins().Tip = [this](const std::string& t) { tips.push_back(t); };
    NeighbourFactories n;
    n.VIP = [] { return std::make_unique<FakeVip>(); };
    n.Season = [this]() -> std::unique_ptr<BaseModule> {
      auto s = std::make_unique<FakeSeason>();
      season = s.get();
      return s;
    };
    if (moreModules) moreModules(n);
    client = Client::Create(test::WithoutNetwork(CoreModules(n)));
    ASSERT_TRUE(client);
    if (configure) configure(*client->Config);
    test::InitClient(*client, driver);
    ASSERT_TRUE(client->Inited());
    INetworkReq::Install(&net);
    shop = client->Shop;
    skin = client->Skin;
    icon = client->Icon;
    bag = client->Bag;
    items = client->Item;
    ASSERT_TRUE(shop && skin && icon && bag && items && season);
    ClientLink::SetLoggedIn(true);
  }
  void TearDown() override {
    ClientLink::SetLoggedIn(false);
    Client::Destroy();
    PlayerLinks::Reset();
    runtime::SpriteSheetLibrary::Clear();
    runtime::ResManager::Drop();
    framework::ResetSecurityKeys();
  }

  void SetNow(int64_t unixSeconds) { driver.clock().SetUnixMillis(unixSeconds * 1000); }
  int64_t Now() const { return framework::TimeUtil::Timestamp(); }
  void LoginBag(const std::string& bagJson) {
    bag->InitInfo(json::JToken::Parse(bagJson));
    client->Player->Me()->InitInfo();
  }
  int Amount(int itemId) const {
    auto e = bag->Item(itemId);
    return e ? e->Amount() : -1;
  }
  static std::vector<int> IdsOf(const std::vector<ShopItemDataPtr>& offers) {
    std::vector<int> out;
    for (const auto& o : offers) out.push_back(o->OrderID);
    return out;
  }

  runtime::TestDriver driver{0.25};
  runtime::ScopedMemoryPrefs prefs;
  FakeNetwork net;
  std::vector<std::string> tips;
  std::vector<std::string> missingAtlases;
  // Adds feature modules (shop, events) to the client Start makes.
  std::function<void(NeighbourFactories&)> moreModules;
  Client* client = nullptr;
  ShopModule* shop = nullptr;
  SkinModule* skin = nullptr;
  IconModule* icon = nullptr;
  BagModule* bag = nullptr;
  ItemModule* items = nullptr;
  FakeSeason* season = nullptr;
};

}  // namespace xq::core::test
