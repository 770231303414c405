/*
 * Builds the ordered list of name and factory pairs from which the client's modules can be made.
 * The core's own module types get a factory from Make, while the neighbour slots pass through
 * Neighbour, which keeps the supplied factory or swaps in one that yields a StandInModule. No
 * module is constructed here; that happens when a returned factory is called.
 */
#include "core/client/CoreModules.h"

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
#include "core/login/LoginModule.h"
#include "core/login/SarroModule.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/notify/NotificationModule.h"
#include "core/player/FriendModule.h"
#include "core/player/PlayerModule.h"
#include "core/shop/IAPModule.h"
#include "core/shop/ShopModule.h"
#include "runtime/core/Log.h"

namespace xq::core {

namespace {

template <class T>
ModuleFactory Make() {
  // The lambda captures nothing, so it can be called repeatedly, and each call hands a new T to
  // the caller, who owns it.
  return [] { return std::make_unique<T>(); };
}

// The supplied factory is tested once, while the list is being built, so filling a
// NeighbourFactories member afterwards does not change a list already returned.
ModuleFactory Neighbour(const ModuleFactory& f, const char* name) {
  if (f) return f;
  // Only the pointer is captured, so name must outlive the factory; the string literals passed by
  // CoreModules do.
  return [name]() -> std::unique_ptr<BaseModule> {
    runtime::Log::Warning(std::string("Client: no module for ") + name);
    return std::make_unique<StandInModule>();
  };
}

}  // namespace

ModuleFactories CoreModules(const NeighbourFactories& n) {
  // The string given to Neighbour serves only the warning, so keep it equal to the key beside it.
  return {
      {"System", Make<SystemModule>()},
      {"Native", Make<NativeModule>()},
      {"Ads", Make<AdsModule>()},
      {"Analytcs", Make<AnalytcsModule>()},
      {"Network", Make<NetworkModule>()},
      {"Login", Make<LoginModule>()},
      {"IAP", Make<IAPModule>()},
      {"Notification", Make<NotificationModule>()},
      {"Timer", Make<TimerModule>()},
      {"Icon", Make<IconModule>()},
      {"Player", Make<PlayerModule>()},
      {"Stall", Neighbour(n.Stall, "Stall")},
      {"Friend", Make<FriendModule>()},
      {"Activity", Neighbour(n.Activity, "Activity")},
      {"EndGame", Neighbour(n.EndGame, "EndGame")},
      {"Item", Make<ItemModule>()},
      {"TimeBox", Neighbour(n.TimeBox, "TimeBox")},
      {"Bag", Make<BagModule>()},
      {"Shop", Make<ShopModule>()},
      {"Skin", Make<SkinModule>()},
      {"OnlineGift", Neighbour(n.OnlineGift, "OnlineGift")},
      {"LuckyTurn", Neighbour(n.LuckyTurn, "LuckyTurn")},
      {"FlashSales", Neighbour(n.FlashSales, "FlashSales")},
      {"Sign", Neighbour(n.Sign, "Sign")},
      {"Sarro", Make<SarroModule>()},
      {"FirstPay", Neighbour(n.FirstPay, "FirstPay")},
      {"VIP", Neighbour(n.VIP, "VIP")},
      {"Season", Neighbour(n.Season, "Season")},
      {"WatchGame", Neighbour(n.WatchGame, "WatchGame")},
      {"Rank", Neighbour(n.Rank, "Rank")},
      {"NewYearSign", Neighbour(n.NewYearSign, "NewYearSign")},
      {"AvatarFrame", Neighbour(n.AvatarFrame, "AvatarFrame")},
  };
}

}  // namespace xq::core
