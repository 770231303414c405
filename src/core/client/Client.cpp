/*
 * Owns the single running client and drives its modules through start-up, login queries, pause and
 * tear-down. Create checks the factory list, Init turns it into modules, loads the tables and
 * starts the modules one by one through callbacks, and Destroy takes everything down again.
 * factories_, modules_ and modList_ share one index, so a position names the same module in all
 * three. The typed fields borrow from modules_ and may be null. An exception from one module is
 * caught and logged so that the others still get their turn, and start-up callbacks test a
 * lifetime token before touching the client.
 */
#include "core/client/Client.h"

#include <exception>
#include <utility>

#include "core/ads/AdsModule.h"
#include "core/audio/AnalytcsModule.h"
#include "core/client/StandInModule.h"
#include "core/client/SystemModule.h"
#include "core/client/TimerModule.h"
#include "core/items/BagModule.h"
#include "core/items/IconModule.h"
#include "core/items/ItemModule.h"
#include "core/items/SkinModule.h"
#include "core/links/BaseModel.h"
#include "core/links/ClientLink.h"
#include "core/links/FriendLinks.h"
#include "core/links/IFirstPayModel.h"
#include "core/links/INewYearSignModel.h"
#include "core/links/ISeasonModule.h"
#include "core/links/IStallModel.h"
#include "core/links/IVipModel.h"
#include "core/login/LoginModule.h"
#include "core/login/LoginReply.h"
#include "core/login/SarroModule.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/network/NetworkStateIcon.h"
#include "core/notify/NotificationModule.h"
#include "core/player/FriendModule.h"
#include "core/player/PlayerModule.h"
#include "core/shop/IAPModule.h"
#include "core/shop/ShopModule.h"
#include "core/start/UpgradeOldVersion.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/util/AsyncExt.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/tween/Tween.h"

namespace xq::core {

using runtime::Log;

namespace {

// A function-local static is built on first use, so the holder is ready however early Ins() is
// called. It holds null until Create and again after Destroy.
std::unique_ptr<Client>& Instance() {
  static std::unique_ptr<Client> ins;
  return ins;
}

// Rethrowing is the only way to look inside an exception_ptr, so the pointer must not be null.
// Callers pass std::current_exception() from within a catch block.
std::string What(std::exception_ptr e) {
  try {
    std::rethrow_exception(std::move(e));
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown error";
  }
}

// The cast needs T to be a complete type, so the header of each bound module class has to be
// included here. A mismatch leaves the field null and start-up goes on, which is why users of
// these fields test them first.
template <class T>
void Bind(T*& field, BaseModule* module, std::string_view name) {
  field = dynamic_cast<T*>(module);
  if (!field) Log::Warning("Client: module " + std::string(name) + " is not of its field's type");
}

}  // namespace

Client* Client::Ins() { return Instance().get(); }

bool Client::IsInited() { return Ins() && Ins()->Inited(); }

Client* Client::Create(ModuleFactories factories) {
  // The size is compared first and the loop stops at the first mismatch, so factories[i] and
  // kModuleOrder[i] are never read out of range. An entry with the right name but no make function
  // also fails.
  bool ordered = factories.size() == kModuleOrder.size();
  for (size_t i = 0; ordered && i < factories.size(); i++)
    ordered = factories[i].field == kModuleOrder[i] && factories[i].make;
  if (!ordered) {
    Log::Error("Client: the module factories must be the 32 modules in creation order");
    return nullptr;
  }
  // This comes after the check, so a refused list leaves the running client untouched.
  if (Ins()) Destroy();
  Instance().reset(new Client(std::move(factories)));
  ClientLink::SetClientExists(true);
  return Ins();
}

// Only the configuration is read here. The modules are made later by Init, so until then every
// module field is null.
Client::Client(ModuleFactories factories) : factories_(std::move(factories)) {
  Config = ClientConfig::Load();
}

Client::~Client() {
  // Returns at once when the static Destroy has already run it. Here it covers a client that is
  // deleted in another way.
  destroyModules();
  // The server clock hook reads this client's network module.
  if (Network) {
    FriendLinks::Ins().ServerNow = nullptr;
    NetworkStateIcon::Connection = nullptr;
  }
  UpgradeOldVersion::ForgetRun();
}

// Does nothing without a live client, so calling it twice is harmless.
void Client::Destroy() {
  auto& ins = Instance();
  if (!ins) return;
  // Modules are destroyed while Ins still names their client, then the
  // registry of listeners is emptied: nothing of this client is called again.
  ins->destroyModules();
  // Moving the pointer out makes Ins() null before the destructor runs, so code reached from there
  // finds no client instead of a half-destroyed one.
  std::unique_ptr<Client> dying = std::move(ins);
  ClientLink::SetClientExists(false);
  dying.reset();
}

void Client::RestartGame() {
  Log::Info("Client: restart");
  runtime::TweenEngine::Ins().KillAll();
  // The objects kept across scene loads go too (logged); the others go with
  // the scene load. Both are destroyed before the new scene is built.
  runtime::Scene& scene = runtime::Scene::Ins();
  // The roots are collected first and destroyed in a second loop, so the scene's list is not
  // walked while its objects are being destroyed.
  std::vector<runtime::GameObject*> kept;
  for (const auto& root : scene.roots()) {
    if (root->persistent()) kept.push_back(root.get());
  }
  for (runtime::GameObject* root : kept) {
    Log::Info("Client: restart destroys " + root->name());
    runtime::GameObject::Destroy(root);
  }
  // The client goes before the load, so the new scene cannot pick up the old one.
  Destroy();
  scene.LoadScene("Menu");
}

bool Client::LoadDataTables(framework::JsonLiteDB& db, std::string* error) {
  auto asset = runtime::ResManager::Ins().Load(kDataResource, runtime::AssetType::Text);
  if (!asset) {
    const std::string reason = "配置表资源 Data 缺失";
    Log::Error(reason);
    if (error) *error = reason;
    return false;
  }
  std::string why;
  // Both tests are needed: the text must load and the store must also report itself initialised.
  if (!db.Load(asset->text(), &why) || !db.inited()) {
    const std::string reason = "配置表资源 Data 无法读取: " + why;
    Log::Error(reason);
    if (error) *error = reason;
    return false;
  }
  return true;
}

// Appends exactly one module per factory, whatever happens. If one were skipped, the following
// modules would move down a place and AddModules would bind them to the wrong fields. A factory
// that throws is logged twice, once for the exception and once for the replacement.
void Client::AddModule(const NamedModuleFactory& factory) {
  std::unique_ptr<BaseModule> module;
  try {
    module = factory.make();
  } catch (...) {
    Log::Error("Client: module " + factory.field +
               " cannot be created: " + What(std::current_exception()));
  }
  if (!module) {
    // Keep the order intact with a module that only starts.
    Log::Error("Client: module " + factory.field + " replaced by an empty module");
    module = std::make_unique<StandInModule>();
  }
  modList_.push_back(module.get());
  modules_.push_back(std::move(module));
}

void Client::AddModules() {
  // A second Init, for example after the tables failed to load, reuses the modules already made.
  if (!modules_.empty()) return;
  for (const auto& f : factories_) AddModule(f);
  // Create has checked the names and the count, and AddModule keeps the positions, so indices 0 to
  // 31 exist. A change to kModuleOrder must be repeated in these numbers.
  BaseModule* const* m = modList_.data();
  Bind(System, m[0], "System");
  Bind(Native, m[1], "Native");
  Bind(Ads, m[2], "Ads");
  Bind(Analytcs, m[3], "Analytcs");
  Bind(Network, m[4], "Network");
  Bind(Login, m[5], "Login");
  Bind(IAP, m[6], "IAP");
  Bind(Notification, m[7], "Notification");
  Bind(Timer, m[8], "Timer");
  Bind(Icon, m[9], "Icon");
  Bind(Player, m[10], "Player");
  Bind(Stall, m[11], "Stall");
  Bind(Friend, m[12], "Friend");
  Bind(Activity, m[13], "Activity");
  Bind(EndGame, m[14], "EndGame");
  Bind(Item, m[15], "Item");
  Bind(TimeBox, m[16], "TimeBox");
  Bind(Bag, m[17], "Bag");
  Bind(Shop, m[18], "Shop");
  Bind(Skin, m[19], "Skin");
  Bind(OnlineGift, m[20], "OnlineGift");
  Bind(LuckyTurn, m[21], "LuckyTurn");
  Bind(FlashSales, m[22], "FlashSales");
  Bind(Sign, m[23], "Sign");
  Bind(Sarro, m[24], "Sarro");
  Bind(FirstPay, m[25], "FirstPay");
  Bind(VIP, m[26], "VIP");
  Bind(Season, m[27], "Season");
  Bind(WatchGame, m[28], "WatchGame");
  Bind(Rank, m[29], "Rank");
  Bind(NewYearSign, m[30], "NewYearSign");
  AvatarFrame = m[31];
  if (Network) {
    // The friends module's chat cursor follows the server's clock: the
    // server time of the latest login plus the time since.
    FriendLinks::Ins().ServerNow = [this]() -> int64_t {
      int64_t now = framework::TimeUtil::Timestamp();
      // Until a login has set ServerTime the local clock is used. Afterwards, with ServerTime 1000
      // taken at local time 990, a call at local time 995 gives 1000 + (995 - 990) = 1005.
      if (!Network || Network->ServerTime <= 0) return now;
      return Network->ServerTime + (now - Network->RefreshServerTime);
    };
    // The connection indicator reads this client's game server socket.
    NetworkStateIcon::Connection = [this] {
      framework::WsClient* ws = Network ? Network->Ws() : nullptr;
      return ws ? NetworkStateIcon::ProbeOf(*ws) : NetworkStateIcon::Probe{};
    };
    // The old version's import and account merge, once the login reply is
    // in (unless whoever made the network module has set its own).
    if (!Network->Links.MergeAccount && Player) {
      Network->Links.MergeAccount = [this] {
        if (Player) UpgradeOldVersion::OnLoginApplied(*Player);
      };
    }
    // Runs after all fields are bound, because it installs handlers only for modules that are
    // present.
    WireLoginReply(Network->Links);
  }
  if (Native) {
    // What the host answered to "init": its configuration layer, and the
    // platform's login data for the first login.
    Native->OnInitAnswer = [this](json::JObjectPtr config, json::JObjectPtr loginData) {
      // A missing configuration is skipped here, whereas the login data is passed on even when
      // null.
      if (Config && config) Config->UpdateNativeConfig(std::move(config));
      if (Network) Network->SetHostLoginData(std::move(loginData));
    };
    Native->OnConfigUpdate = [this](json::JObjectPtr update) {
      if (Config) Config->UpdateThirdConfig(std::move(update));
    };
    if (Network) {
      // The login module's part until it is built: the platform account
      // logged out, so the player logs out of the server too.
      Native->RegisterEvent("User.Logout", [this](json::JObjectPtr) {
        if (Network) Network->OnLogout();
      });
    }
  }
}

// Returns before start-up is complete if a module finishes its Init later. Success is reported
// through cb and a table failure through onFailed. In the failure case the modules already exist
// but none has had Init called.
void Client::Init(std::function<void()> cb, std::function<void(const std::string&)> onFailed) {
  Log::Info("客户端开始初始化");
  AddModules();
  std::string error;
  if (!LoadDataTables(db_, &error)) {
    if (onFailed) onFailed(error);
    return;
  }
  std::vector<size_t> order(modList_.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = i;
  // The callbacks below hold a raw this. They test this token first, because the client may be
  // destroyed while a module is still starting.
  runtime::OwnerToken alive = Token();
  framework::AsyncExt::ForEachAsync<size_t>(
      std::move(order),
      [this, alive](const size_t& index, framework::AsyncExt::Next next) {
        if (alive.expired()) return;
        const std::string& name = factories_[index].field;
        // Records whether the module has reported done, so the catch block below can tell a throw
        // before that report from one after it.
        auto called = std::make_shared<bool>(false);
        // A done that arrives after the client has gone starts nothing.
        BaseModule::Done done = BaseModule::OnceOnly(
            [alive, called, next] {
              *called = true;
              if (!alive.expired()) next();
            },
            name);
        try {
          modList_[index]->Init(db_, done);
        } catch (...) {
          Log::Error("Client: module " + name +
                     " failed in Init: " + What(std::current_exception()));
          // A module that threw before reporting is reported here, or the chain would stop at it
          // and start-up would never end. One that had already reported has moved the chain on and
          // must not do so twice.
          if (!*called) done();
        }
      },
      [this, alive, cb = std::move(cb)] {
        if (alive.expired()) return;
        // Reached only after every module's Init has reported done, so a module's Ready can rely
        // on the others having been through Init.
        readyAll();
        Log::Info("客户端初始化结束");
        if (cb) {
          try {
            cb();
          } catch (...) {
            Log::Error("Client: start-up callback failed: " + What(std::current_exception()));
          }
        }
        // cb may have destroyed or restarted the client, so the token is tested again before
        // members are written. Inited() is still false while cb runs.
        if (alive.expired()) return;
        inited_ = true;
        ClientLink::SetClientInited(true);
      });
}

void Client::readyAll() {
  for (size_t i = 0; i < modList_.size(); i++) {
    try {
      modList_[i]->Ready();
    } catch (...) {
      Log::Error("Client: module " + factories_[i].field +
                 " failed in Ready: " + What(std::current_exception()));
    }
  }
}

void Client::destroyModules() {
  if (destroyed_) return;
  // Set before the loop, so a module whose Destroy leads back here does not start a second round.
  destroyed_ = true;
  // The id is set to 0 as it is cancelled, since 0 means that no countdown is running.
  if (adsTimer_) runtime::FrameLoop::Ins().Cancel(std::exchange(adsTimer_, 0));
  for (size_t i = 0; i < modList_.size(); i++) {
    try {
      // The module objects stay in modules_ until the client itself is freed, so a module may
      // still reach one whose Destroy has already run.
      modList_[i]->Destroy();
    } catch (...) {
      Log::Error("Client: module " + factories_[i].field +
                 " failed in Destroy: " + What(std::current_exception()));
    }
  }
  // Comes last, so tokens of this client remain valid while the modules shut down.
  life_.Reset();
}

runtime::Task<bool> Client::QueryModules() {
  const int64_t start = runtime::FrameLoop::Ins().clock().UnixSeconds();
  std::vector<runtime::Completion<runtime::Unit>> settled;
  for (size_t i = 0; i < modList_.size(); i++) {
    auto* model = dynamic_cast<BaseModel*>(modList_[i]);
    // Modules that are not feature models, and models without a proxy, have nothing to ask and add
    // nothing to the wait.
    if (!model || !model->Proxy()) continue;
    BaseProxy* proxy = model->Proxy();
    runtime::Completion<runtime::Unit> done;
    settled.push_back(done);
    // Started now, so each proxy's first request goes out in module order.
    auto login = [](BaseProxy* p, std::string name,
                    runtime::Completion<runtime::Unit> done) -> runtime::Task<void> {
      try {
        co_await p->_LoginQuery();
      } catch (...) {
        Log::Error("Client: login query of " + name + " failed: " + What(std::current_exception()));
      }
      // Stands after the catch, so a failed query also resolves. Otherwise the wait below would
      // never finish.
      done.Resolve();
    };
    // Proxy, name and completion are passed as parameters, not captured: a coroutine copies its
    // parameters into its frame, while captures would die with the lambda at the end of this loop
    // pass.
    runtime::Spawn(login(proxy, factories_[i].field, done), proxy->Token());
    auto open = [](BaseProxy* p, std::string name) -> runtime::Task<void> {
      try {
        co_await p->_OpenQuery();
      } catch (...) {
        Log::Error("Client: open query of " + name + " failed: " + What(std::current_exception()));
      }
    };
    runtime::Spawn(open(proxy, factories_[i].field), proxy->Token());
  }
  // The queries are already running, so waiting in turn takes about as long as the slowest one,
  // not the sum of all.
  for (auto& s : settled) co_await s;
  Log::Info("模块请求耗时：" +
            std::to_string(runtime::FrameLoop::Ins().clock().UnixSeconds() - start));
  co_return true;
}

void Client::RegisteModulesRed() {
  for (size_t i = 0; i < modList_.size(); i++) {
    auto* model = dynamic_cast<BaseModel*>(modList_[i]);
    if (!model) continue;
    try {
      model->RedSysRegister();
    } catch (...) {
      Log::Error("Client: module " + factories_[i].field +
                 " failed in RedSysRegister: " + What(std::current_exception()));
    }
  }
}

void Client::TurnDownAdsTime() {
  auto& loop = runtime::FrameLoop::Ins();
  // Without this, a second call would leave two timers running and the ad-free time would fall by
  // two each second.
  if (adsTimer_) loop.Cancel(adsTimer_);
  adsTimer_ = loop.Every(
      1.0, [this] { AdsTime(); }, Token());
}

// Tests first and counts down afterwards, so the timer stops one tick after the time is used up.
// With no VIP time and RemoveAdv at 2, the ticks leave 1, then 0, and the third cancels the timer.
void Client::AdsTime() {
  const int64_t vipLeft = VIP ? VIP->DurationTime() : 0;
  const int64_t adFree = Player ? Player->RemoveAdv : 0;
  if (vipLeft <= 0 && adFree <= 0 && adsTimer_) {
    runtime::FrameLoop::Ins().Cancel(std::exchange(adsTimer_, 0));
  }
  // Also runs while VIP time remains, so both periods elapse side by side and are not added
  // together.
  if (Player && Player->RemoveAdv > 0) Player->RemoveAdv--;
}

void Client::OnApplicationPause(bool paused) {
  // A paused app may be ended without another frame: what is stored is
  // written now, not at the next frame's end.
  if (paused) runtime::PlayerPrefs::Save();
  // Only the reminders wait for start-up to finish; the save above happens regardless.
  if (!inited_ || !Notification) return;
  if (paused)
    Notification->Register();
  else
    Notification->Clean();
}

void Client::SetAppPaused(bool paused) {
  // The state starts as not paused, so a first report of false does nothing. Focus lost followed
  // by minimised reports true twice, and only the first gets through.
  if (paused == appPaused_) return;
  appPaused_ = paused;
  OnApplicationPause(paused);
}

// Each handler is installed only if its module exists and its slot is empty. It looks the module
// field up again when called instead of keeping the pointer.
void Client::WireLoginReply(NetworkLinks& h) {
  // The login reply's player, bag and item steps reach this client's player,
  // bag and item modules, unless whoever made the network module set its own.
  if (Player && !h.SetPlayer) {
    h.SetPlayer = [this](const LoginReply& r) {
      if (Player) Player->ApplyLoginAccount(*r.result);
    };
  }
  if (Bag && !h.BagInitInfo) {
    h.BagInitInfo = [this](const json::JObjectPtr& bag) {
      if (Bag) Bag->InitInfo(bag);
    };
  }
  if (Player && !h.MeInitInfo) {
    h.MeInitInfo = [this] {
      if (Player && Player->Me()) Player->Me()->InitInfo();
    };
  }
  if (Item && !h.MergeLocalItemInfo) {
    h.MergeLocalItemInfo = [this](std::function<void(bool)> done) {
      if (Item) {
        Item->MergeLocalItemInfo(std::move(done));
      } else if (done) {
        // Answers even without an item module, so a login step waiting for the result can go on.
        done(false);
      }
    };
  }
  if (Player && !h.SetMe) {
    h.SetMe = [this](const LoginReply& r) {
      if (Player) Player->ApplyLoginRecord(*r.result);
    };
  }
  if (Player && !h.SaveMyInfo) {
    h.SaveMyInfo = [this] {
      if (Player) Player->SaveMyInfo();
    };
  }
  if (Player && !h.SetLoginFlags) {
    h.SetLoginFlags = [this](bool isFirstLog, bool isDeskValid) {
      if (!Player) return;
      Player->IsFirstLog = isFirstLog;
      Player->IsDeskValid = isDeskValid;
    };
  }
}

}  // namespace xq::core
