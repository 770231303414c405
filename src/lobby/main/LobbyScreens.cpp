#include "lobby/main/LobbyScreens.h"

#include "core/client/RedPointSystem.h"
#include "core/links/StartLinks.h"
#include "core/player/PlayerCounter.h"
#include "core/start/QuitGameInAndorid.h"
#include "lobby/battle/BattleSelectBoard.h"
#include "lobby/main/MainBoard.h"
#include "lobby/main/TopPanel.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/profile/ProfileScreens.h"
#include "lobby/rank/RankLinks.h"
#include "lobby/settings/AgeReminderDialog.h"
#include "runtime/scene/LayoutFile.h"
#include "shop/activity/Notice.h"

namespace xq::lobby {

namespace {

template <class T>
void Once() {
  if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
}

}  // namespace

void AddLobbyScreens() {
  Once<MainBoard>();
  Once<MainBroadAdaptor>();
  TopPanel::Register();
  BattleSelectBoard::Register();
  // The main board's carousel of activity banners.
  shop::Notice::Register();
  // The ranked result's continue returns to the battle menu.
  RankLinks::Ins().BattleMenuGroup = [] { return BattleSelectBoard::Group.get(); };
  AddProfileScreens();
  // The main board answers the back key by asking to quit; its coins follow
  // the player's amount.
  Once<core::QuitGameInAndorid>();
  core::PlayerCounter::Register();
  // The main board's buttons carry the live features' badges.
  core::RedPointSystem::Register();
  core::StartLinks& links = core::StartLinks::Ins();
  links.ShowMainBoard = [] { MainBoard::Show(); };
  links.ShowChangeNick = [](const std::string& nick) { ChangeNickDialog::Show(nick); };
  // The previous app version's nickname, offered to a new account. It comes
  // with the login reply, before the start board opens the new account's
  // dialog, so it is kept for that dialog rather than opening a second one.
  links.OfferChangeNick = [](const std::string& nick) { ChangeNickDialog::Offer(nick); };
  links.ShowAgeReminder = [] { AgeReminderDialog::Show(); };
  links.InMainBoard = [] { return MainBoard::InMainBoard; };
  links.MainBoardGroup = [] { return MainBoard::Group.get(); };
}

}  // namespace xq::lobby
