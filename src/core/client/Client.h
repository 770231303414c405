#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/client/ClientConfig.h"
#include "core/links/ModuleFactories.h"
#include "core/notify/NotifyMark.h"
#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Lifetime.h"
#include "runtime/core/Task.h"

namespace xq::core {

class BaseModel;
class SystemModule;
class TimerModule;
class IStallModel;
class IFirstPayModel;
class IVipModel;
class ISeasonModule;
class INewYearSignModel;
class NativeModule;
class AdsModule;
class AnalytcsModule;
class NetworkModule;
struct NetworkLinks;
class LoginModule;
class IAPModule;
class NotificationModule;
class IconModule;
class PlayerModule;
class FriendModule;
class ItemModule;
class BagModule;
class SarroModule;
class ShopModule;
class SkinModule;

// The one object that owns every module of the app until it is destroyed or
// the app restarts. It loads the configuration when created, creates the 32
// modules in their fixed order, starts them strictly one after another and
// offers the operations that span all modules. Main thread only.
class Client {
 public:
  static constexpr const char* kDataResource = "Data";

  // The live client, or null.
  static Client* Ins();
  static bool IsInited();
  // Creates the client with the module factories in creation order (the
  // field names of kModuleOrder) and loads its configuration. A list that
  // does not match that order is refused with a logged reason (null). An
  // existing client is destroyed first.
  static Client* Create(ModuleFactories factories);
  // Destroys the live client: Destroy of every module in order, then the
  // client goes; no listener registered meanwhile is called afterwards.
  static void Destroy();
  // Restarts the app in this process: clears the tweens, destroys the client
  // and loads the scene "Menu", whose UI root starts everything again.
  static void RestartGame();

  // Reads "Data" into the table store; false with the reason (logged) when the
  // resource is missing or is not a table store.
  static bool LoadDataTables(framework::JsonLiteDB& db, std::string* error = nullptr);

  // Start-up: creates the modules, loads "Data", runs each module's Init after
  // the previous one's done, then Ready on all, then cb, then Inited. When
  // "Data" cannot be loaded no module starts and onFailed gets the reason.
  void Init(std::function<void()> cb, std::function<void(const std::string&)> onFailed = {});
  bool Inited() const { return inited_; }

  // The queries after every login: the login query of every feature model
  // with a proxy, awaited together; its open query, started and not awaited.
  // Failed queries are logged and do not fail it; completes with true.
  runtime::Task<bool> QueryModules();
  // Lets every feature model register its badge tests.
  void RegisteModulesRed();
  // Restarts the one-second ad-free countdown.
  void TurnDownAdsTime();
  // One tick of the countdown.
  void AdsTime();
  // The app went to the background (true) or came back (false); ignored
  // before Inited.
  void OnApplicationPause(bool paused);
  // What the app window reports (focus lost or minimised: paused; focus
  // back or restored: not): OnApplicationPause once per change, so the
  // reminders are registered once however many window events say so.
  void SetAppPaused(bool paused);

  const std::vector<BaseModule*>& modList() const { return modList_; }
  runtime::OwnerToken Token() const { return life_.Token(); }

  std::unique_ptr<ClientConfig> Config;
  std::shared_ptr<NotifyMark> RootNotifyMark = std::make_shared<NotifyMark>();

  // The modules, null when a factory made another type.
  SystemModule* System = nullptr;
  NativeModule* Native = nullptr;
  AdsModule* Ads = nullptr;
  AnalytcsModule* Analytcs = nullptr;
  NetworkModule* Network = nullptr;
  LoginModule* Login = nullptr;
  IAPModule* IAP = nullptr;
  NotificationModule* Notification = nullptr;
  TimerModule* Timer = nullptr;
  IconModule* Icon = nullptr;
  PlayerModule* Player = nullptr;
  IStallModel* Stall = nullptr;
  FriendModule* Friend = nullptr;
  BaseModel* Activity = nullptr;
  BaseModel* EndGame = nullptr;
  ItemModule* Item = nullptr;
  BaseModel* TimeBox = nullptr;
  BagModule* Bag = nullptr;
  ShopModule* Shop = nullptr;
  SkinModule* Skin = nullptr;
  BaseModel* OnlineGift = nullptr;
  BaseModel* LuckyTurn = nullptr;
  BaseModel* FlashSales = nullptr;
  BaseModel* Sign = nullptr;
  SarroModule* Sarro = nullptr;
  IFirstPayModel* FirstPay = nullptr;
  IVipModel* VIP = nullptr;
  ISeasonModule* Season = nullptr;
  BaseModel* WatchGame = nullptr;
  BaseModel* Rank = nullptr;
  INewYearSignModel* NewYearSign = nullptr;
  BaseModule* AvatarFrame = nullptr;

  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

 private:
  explicit Client(ModuleFactories factories);
  void AddModules();
  void AddModule(const NamedModuleFactory& factory);
  void readyAll();
  void destroyModules();
  void WireLoginReply(NetworkLinks& h);

  ModuleFactories factories_;
  std::vector<std::unique_ptr<BaseModule>> modules_;
  std::vector<BaseModule*> modList_;
  framework::JsonLiteDB db_;
  bool inited_ = false;
  bool destroyed_ = false;
  bool appPaused_ = false;
  runtime::TimerId adsTimer_ = 0;
  runtime::Lifetime life_;
};

}  // namespace xq::core
