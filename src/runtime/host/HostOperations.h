#pragma once

#include <array>
#include <string_view>

namespace xq::runtime {

// One operation of the native bridge: the id the host knows it by and the
// name the client asks for.
struct HostOperation {
  int id;
  std::string_view name;
};

// Every operation of the bridge. Ids 7, 8 and 9 are not assigned.
inline constexpr std::array<HostOperation, 48> kHostOperations = {{
    {0, "ins"},
    {1, "setCallback"},
    {2, "reportEvent"},
    {3, "getChannelName"},
    {4, "getPkgType"},
    {5, "getDeviceID"},
    {6, "getDeviceInfo"},
    {10, "init"},
    {11, "login"},
    {12, "logout"},
    {13, "order"},
    {14, "restore"},
    {15, "openUserCenter"},
    {16, "quit"},
    {17, "openWebView"},
    {18, "review"},
    {19, "moreGame"},
    {20, "initAds"},
    {21, "isVideoAdsReady"},
    {22, "showVideoAds"},
    {23, "showInterAds"},
    {24, "showBannerAds"},
    {25, "hideBannerAds"},
    {26, "showNativeAds"},
    {27, "hideNativeAds"},
    {28, "showFloatAds"},
    {29, "hideFloatAds"},
    {30, "initLeaderboard"},
    {31, "showLeaderboard"},
    {32, "reportLeaderboard"},
    {33, "share"},
    {34, "vibrator"},
    {35, "connectSNS"},
    {36, "localNotification"},
    {37, "cleanNotification"},
    {38, "updatePrice"},
    {39, "home"},
    {40, "checkSubscription"},
    {41, "showBoxAds"},
    {42, "hideBoxAds"},
    {43, "cameraScan"},
    {44, "savePhoto"},
    {45, "checkCloudArchive"},
    {46, "uploadCloudArchive"},
    {47, "downloadCloudArchive"},
    {48, "updateAdsConfig"},
    {49, "queryAuthInfo"},
    {50, "fetchAppLinkData"},
}};

// The operation's name for an id; empty for an unassigned id.
constexpr std::string_view HostOperationName(int id) {
  for (const HostOperation& op : kHostOperations) {
    if (op.id == id) return op.name;
  }
  return {};
}

}  // namespace xq::runtime
