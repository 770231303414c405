#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/links/BaseModule.h"

namespace xq::core {

// Makes one module of the client.
using ModuleFactory = std::function<std::unique_ptr<BaseModule>()>;

// One module of the client: its field name and its factory.
struct NamedModuleFactory {
  std::string field;
  ModuleFactory make;
};
using ModuleFactories = std::vector<NamedModuleFactory>;

// The client's 32 module fields in creation order, which is also the order of
// Init, Ready, the login queries and Destroy.
inline constexpr std::array<std::string_view, 32> kModuleOrder = {
    "System",       "Native",     "Ads",         "Analytcs",   "Network",  "Login",  "IAP",
    "Notification", "Timer",      "Icon",        "Player",     "Stall",    "Friend", "Activity",
    "EndGame",      "Item",       "TimeBox",     "Bag",        "Shop",     "Skin",   "OnlineGift",
    "LuckyTurn",    "FlashSales", "Sign",        "Sarro",      "FirstPay", "VIP",    "Season",
    "WatchGame",    "Rank",       "NewYearSign", "AvatarFrame"};

// The factories of the modules that live above the core, handed in by the app
// (and by tests). Stall must make an IStallModel, FirstPay an IFirstPayModel,
// VIP an IVipModel, Season an ISeasonModule and NewYearSign an
// INewYearSignModel; the feature models derive from BaseModel.
struct NeighbourFactories {
  ModuleFactory Stall;
  ModuleFactory Activity;
  ModuleFactory EndGame;
  ModuleFactory TimeBox;
  ModuleFactory OnlineGift;
  ModuleFactory LuckyTurn;
  ModuleFactory FlashSales;
  ModuleFactory Sign;
  ModuleFactory FirstPay;
  ModuleFactory VIP;
  ModuleFactory Season;
  ModuleFactory WatchGame;
  ModuleFactory Rank;
  ModuleFactory NewYearSign;
  ModuleFactory AvatarFrame;
};

}  // namespace xq::core
