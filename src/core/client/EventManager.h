#pragma once

#include <vector>

#include "core/links/ClientEvent.h"

namespace xq::core {

// The catalogue of the client-wide events of the feature modules and screens,
// created in this order. Arguments are given after each (none when not said).
struct EventManager {
  // A successful activity query has refreshed the activity list.
  static const ClientEvent Activity_FindActivity;
  // The activity banners have finished loading.
  static const ClientEvent Activity_BannerLoaded;
  // After every first-purchase reply.
  static const ClientEvent FirstPay_OnDataChangeEvent;
  // After a flash-sale ad-reward reply.
  static const ClientEvent FlashSales_GetAdReward;
  // A successful lucky-wheel spin reply has set the winning index.
  static const ClientEvent LuckyTurn_StartEvent;
  // A successful lucky-wheel reward reply has updated the items.
  static const ClientEvent LuckyTurn_GetRewardEvent;
  // After every sign-in reply.
  static const ClientEvent Sign_DataChange;
  // An avatar frame is selected in the avatar dialog; args: frame id (int).
  static const ClientEvent AvatarFrame_OnClickEvent;
  // A timed avatar frame's countdown has ended; args: frame id (int).
  static const ClientEvent AvatarFrame_RefreshEvent;
  // The player's frame changed or a timed frame expired.
  static const ClientEvent AvatarFrame_ChangeAvatarFrameEvent;
  // After a daily-endgame start reply.
  static const ClientEvent EndGame_OnStartGameEvent;
  // After a daily-endgame total-rank reply; args: reply succeeded (bool).
  static const ClientEvent EndGame_OnGetTotalRankEvent;
  // After a daily-endgame day-rank reply; args: reply succeeded (bool).
  static const ClientEvent EndGame_OnGetDayRankEvent;
  // After a daily-endgame ticket purchase reply.
  static const ClientEvent EndGame_OnRefreshInfoEvent;
  // After the daily-endgame query reply.
  static const ClientEvent EndGame_GetEndInfoEvent;
  // After the new-year sign-in query reply.
  static const ClientEvent newYearSign_RefreshNewYearsSign;
  // After every online-gift reply.
  static const ClientEvent OnlineGift_OnDataChanged;
  // After a rank-list reply; args: reply succeeded (bool).
  static const ClientEvent Rank_RefreshList;
  // After a season rank-list reply; args: reply succeeded (bool).
  static const ClientEvent Rank_SeasonMeRefreshList;
  // A feature's badge state may have changed; args: the badge kind (RedPointEnum).
  static const ClientEvent RedPoint_UpdateEvent;
  // The stall's title and notice were changed.
  static const ClientEvent Stall_SetTitleAndNoticeEvent;
  // A stall was created or joined from the join dialog.
  static const ClientEvent Stall_CreateStallDeskEvent;
  // A stall was edited from the player's stall list.
  static const ClientEvent Stall_EditStallEvent;
  // The stall list switched its edit buttons.
  static const ClientEvent Stall_ShowDeceleBtnStallEvent;
  // A stall desk was bought or its notice changed.
  static const ClientEvent Stall_BuyStallDeskEvent;
  // The player was put on a stall's black list (push).
  static const ClientEvent EventOnBlackList;
  // A speaking ban in the stall changed (push).
  static const ClientEvent EventOnBanSpeak;
  // A stall member's duty changed (push).
  static const ClientEvent EventChangeStallMemberDuty;
  // The hot-stall list was fetched.
  static const ClientEvent EventStallOnlineChange;
  // The desk owner's ready state changed; args: ready (bool).
  static const ClientEvent EventOwnerReady;
  // Not fired.
  static const ClientEvent OwnerLevel;
  // A member entered the stall (push, own entry, reconnection).
  static const ClientEvent EventOnMemberEnter;
  // A member left the stall (push).
  static const ClientEvent EventOnMemberLeave;
  // A member's state changed (push).
  static const ClientEvent EventOnMemberStateChange;
  // A stall desk changed (push).
  static const ClientEvent EventClearAllDesc;
  // A player sat down at a stall desk (push); args: desk id (int).
  static const ClientEvent EventStallDeskPlayerJoin;
  // A player left a stall desk (push); args: desk id (int).
  static const ClientEvent EventStallDeskPlayerLeave;
  // A stall desk's owner changed after a player left.
  static const ClientEvent EventChangeStallDeskMaster;
  // A stall desk's watchers changed (push); args: desk id (int).
  static const ClientEvent EventWatcherChange;
  // Not fired; a stall member cell listens to it.
  static const ClientEvent EventMemberStateChange;
  // A game started at a stall desk (push); args: desk id (int).
  static const ClientEvent EventDeskRefresh;
  // A stall desk's stake changed (push); args: desk id (int).
  static const ClientEvent EventDeskChangeCoin;
  // A stall desk's settings changed (push); args: desk id (int).
  static const ClientEvent EventDeskChangeSetting;
  // The records wall's refresh interval has passed.
  static const ClientEvent WatchGame_UpdateListByTime;

  // Every catalogue event, in creation order.
  static const std::vector<const ClientEvent*>& All();
};

}  // namespace xq::core
