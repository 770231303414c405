/*
 * Defines the shared event objects through which modules and screens signal each other, and a list
 * of pointers to them for code that has to walk the whole catalogue. Each event is a single static
 * object, so a sender and a listener meet by naming the same member. RedPointSystem, for example,
 * calls Register on RedPoint_UpdateEvent, keeps the returned handle and passes it to Remove on
 * that same event. A new event needs a declaration in the struct, a definition here and an entry
 * in All.
 */
#include "core/client/EventManager.h"

namespace xq::core {

// Defined in one translation unit so that they are created in this order.
const ClientEvent EventManager::Activity_FindActivity{"Activity_FindActivity"};
// Each string repeats its member's name exactly, and the compiler does not check that, so rename
// both together. The creation order holds only within this file: a static initialiser in another
// source file cannot count on these events being constructed yet.
const ClientEvent EventManager::Activity_BannerLoaded{"Activity_BannerLoaded"};
const ClientEvent EventManager::FirstPay_OnDataChangeEvent{"FirstPay_OnDataChangeEvent"};
const ClientEvent EventManager::FlashSales_GetAdReward{"FlashSales_GetAdReward"};
const ClientEvent EventManager::LuckyTurn_StartEvent{"LuckyTurn_StartEvent"};
const ClientEvent EventManager::LuckyTurn_GetRewardEvent{"LuckyTurn_GetRewardEvent"};
const ClientEvent EventManager::Sign_DataChange{"Sign_DataChange"};
const ClientEvent EventManager::AvatarFrame_OnClickEvent{"AvatarFrame_OnClickEvent"};
const ClientEvent EventManager::AvatarFrame_RefreshEvent{"AvatarFrame_RefreshEvent"};
const ClientEvent EventManager::AvatarFrame_ChangeAvatarFrameEvent{
    "AvatarFrame_ChangeAvatarFrameEvent"};
const ClientEvent EventManager::EndGame_OnStartGameEvent{"EndGame_OnStartGameEvent"};
const ClientEvent EventManager::EndGame_OnGetTotalRankEvent{"EndGame_OnGetTotalRankEvent"};
const ClientEvent EventManager::EndGame_OnGetDayRankEvent{"EndGame_OnGetDayRankEvent"};
const ClientEvent EventManager::EndGame_OnRefreshInfoEvent{"EndGame_OnRefreshInfoEvent"};
const ClientEvent EventManager::EndGame_GetEndInfoEvent{"EndGame_GetEndInfoEvent"};
// The prefix starts with a small n in both the member and the string, unlike the NewYearSign
// spelling used for the module and the badge kind.
const ClientEvent EventManager::newYearSign_RefreshNewYearsSign{"newYearSign_RefreshNewYearsSign"};
const ClientEvent EventManager::OnlineGift_OnDataChanged{"OnlineGift_OnDataChanged"};
const ClientEvent EventManager::Rank_RefreshList{"Rank_RefreshList"};
const ClientEvent EventManager::Rank_SeasonMeRefreshList{"Rank_SeasonMeRefreshList"};
// The first argument must be held as a RedPointEnum. The badge listener reads it with any_cast,
// which does not convert, so passing the int 1 in place of RedPointEnum::Sign leaves the badges
// unchanged.
const ClientEvent EventManager::RedPoint_UpdateEvent{"RedPoint_UpdateEvent"};
const ClientEvent EventManager::Stall_SetTitleAndNoticeEvent{"Stall_SetTitleAndNoticeEvent"};
const ClientEvent EventManager::Stall_CreateStallDeskEvent{"Stall_CreateStallDeskEvent"};
const ClientEvent EventManager::Stall_EditStallEvent{"Stall_EditStallEvent"};
const ClientEvent EventManager::Stall_ShowDeceleBtnStallEvent{"Stall_ShowDeceleBtnStallEvent"};
const ClientEvent EventManager::Stall_BuyStallDeskEvent{"Stall_BuyStallDeskEvent"};
const ClientEvent EventManager::EventOnBlackList{"EventOnBlackList"};
const ClientEvent EventManager::EventOnBanSpeak{"EventOnBanSpeak"};
const ClientEvent EventManager::EventChangeStallMemberDuty{"EventChangeStallMemberDuty"};
const ClientEvent EventManager::EventStallOnlineChange{"EventStallOnlineChange"};
const ClientEvent EventManager::EventOwnerReady{"EventOwnerReady"};
const ClientEvent EventManager::OwnerLevel{"OwnerLevel"};
const ClientEvent EventManager::EventOnMemberEnter{"EventOnMemberEnter"};
const ClientEvent EventManager::EventOnMemberLeave{"EventOnMemberLeave"};
// A separate object from EventMemberStateChange below, despite the near-identical name; a listener
// registered on one does not hear the other.
const ClientEvent EventManager::EventOnMemberStateChange{"EventOnMemberStateChange"};
const ClientEvent EventManager::EventClearAllDesc{"EventClearAllDesc"};
const ClientEvent EventManager::EventStallDeskPlayerJoin{"EventStallDeskPlayerJoin"};
const ClientEvent EventManager::EventStallDeskPlayerLeave{"EventStallDeskPlayerLeave"};
const ClientEvent EventManager::EventChangeStallDeskMaster{"EventChangeStallDeskMaster"};
const ClientEvent EventManager::EventWatcherChange{"EventWatcherChange"};
const ClientEvent EventManager::EventMemberStateChange{"EventMemberStateChange"};
const ClientEvent EventManager::EventDeskRefresh{"EventDeskRefresh"};
const ClientEvent EventManager::EventDeskChangeCoin{"EventDeskChangeCoin"};
const ClientEvent EventManager::EventDeskChangeSetting{"EventDeskChangeSetting"};
const ClientEvent EventManager::WatchGame_UpdateListByTime{"WatchGame_UpdateListByTime"};

// Returns a reference to one shared vector, built on the first call and kept until the program
// ends, so callers need not copy it. The pointers refer to static members and carry no ownership:
// do not delete them.
const std::vector<const ClientEvent*>& EventManager::All() {
  // The order is kept equal to the definitions above by hand, and a forgotten or misplaced entry
  // still compiles.
  static const std::vector<const ClientEvent*> all{
      &Activity_FindActivity,
      &Activity_BannerLoaded,
      &FirstPay_OnDataChangeEvent,
      &FlashSales_GetAdReward,
      &LuckyTurn_StartEvent,
      &LuckyTurn_GetRewardEvent,
      &Sign_DataChange,
      &AvatarFrame_OnClickEvent,
      &AvatarFrame_RefreshEvent,
      &AvatarFrame_ChangeAvatarFrameEvent,
      &EndGame_OnStartGameEvent,
      &EndGame_OnGetTotalRankEvent,
      &EndGame_OnGetDayRankEvent,
      &EndGame_OnRefreshInfoEvent,
      &EndGame_GetEndInfoEvent,
      &newYearSign_RefreshNewYearsSign,
      &OnlineGift_OnDataChanged,
      &Rank_RefreshList,
      &Rank_SeasonMeRefreshList,
      &RedPoint_UpdateEvent,
      &Stall_SetTitleAndNoticeEvent,
      &Stall_CreateStallDeskEvent,
      &Stall_EditStallEvent,
      &Stall_ShowDeceleBtnStallEvent,
      &Stall_BuyStallDeskEvent,
      &EventOnBlackList,
      &EventOnBanSpeak,
      &EventChangeStallMemberDuty,
      &EventStallOnlineChange,
      &EventOwnerReady,
      &OwnerLevel,
      &EventOnMemberEnter,
      &EventOnMemberLeave,
      &EventOnMemberStateChange,
      &EventClearAllDesc,
      &EventStallDeskPlayerJoin,
      &EventStallDeskPlayerLeave,
      &EventChangeStallDeskMaster,
      &EventWatcherChange,
      &EventMemberStateChange,
      &EventDeskRefresh,
      &EventDeskChangeCoin,
      &EventDeskChangeSetting,
      &WatchGame_UpdateListByTime,
  };
  return all;
}

}  // namespace xq::core
