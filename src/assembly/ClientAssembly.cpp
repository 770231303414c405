#include "assembly/ClientAssembly.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/ads/AdsModule.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/links/LoginLinks.h"
#include "core/links/ModuleFactories.h"
#include "core/links/StartLinks.h"
#include "core/network/NetworkModule.h"
#include "core/network/NetworkStateIcon.h"
#include "core/player/FriendModule.h"
#include "core/player/PlayerModule.h"
#include "core/start/MenuScene.h"
#include "framework/platform/BookResource.h"
#include "game/GameModules.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "game/board/GameReward.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/widgets/BoardWidgets.h"
#include "game/board/widgets/UndoBtn.h"
#include "game/chapter/EndGameChapterBoard.h"
#include "game/daily/EndGameRankDialog.h"
#include "game/online/OnlineGameOverDialog.h"
#include "game/online/OnlineLobbyLinks.h"
#include "game/online/OnlineSelectBoard.h"
#include "game/online/RequestPraiseDialog.h"
#include "lobby/LobbyModules.h"
#include "lobby/battle/BattleMenuLinks.h"
#include "lobby/friends/BattleDialog.h"
#include "lobby/main/LobbyScreens.h"
#include "lobby/main/MainBoard.h"
#include "lobby/main/MainBoardLinks.h"
#include "lobby/profile/ChangeAvatarDialog.h"
#include "lobby/profile/GuideBtnShow.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankLinks.h"
#include "lobby/rank/RankMatchOverDialog.h"
#include "lobby/rank/RankScreens.h"
#include "lobby/settings/SettingsLinks.h"
#include "runtime/core/Log.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Scene.h"
#include "shop/ShopModules.h"
#include "shop/activity/ActivityScreens.h"
#include "shop/events/FlashSalesModel.h"
#include "shop/mall/MallBoard.h"
#include "shop/mall/SkinViewDialog.h"
#include "shop/store/FirstPayDialog.h"
#include "shop/store/StoreBoard.h"
#include "shop/store/VipDialog.h"
#include "stall/StallDialogs.h"
#include "stall/StallLinks.h"
#include "stall/StallModules.h"

namespace xq::assembly {

namespace {

// The network module's calls into the friends module and the phone guide.
void WireNetwork(core::NetworkModule& net) {
  // A desk resumed at the first login is a battle the player is in: the game
  // board opens a friend desk only when it is recorded here.
  net.Links.MarkInvitedRoom = [](int64_t deskId) {
    core::Client* c = core::Client::Ins();
    if (c && c->Friend) c->Friend->InviteBattleRooms[deskId] = true;
  };
  // On television the phone-binding guide checks the games played after a
  // resumed connection, while the main board's guide buttons exist.
  net.Links.GuideCheck = [] {
    if (lobby::GuideBtnShow* guide = lobby::GuideBtnShow::Ins()) guide->Check();
  };
}

// The module list the start-up screens hand to the client, with the network
// module wired to its neighbours once it is made.
void WrapModules() {
  core::StartLinks& links = core::StartLinks::Ins();
  auto inner = links.Factories;
  if (!inner) return;
  links.Factories = [inner] {
    core::ModuleFactories list = inner();
    for (core::NamedModuleFactory& f : list) {
      if (f.field != "Network" || !f.make) continue;
      f.make = [make = f.make]() {
        std::unique_ptr<core::BaseModule> m = make();
        if (auto* net = dynamic_cast<core::NetworkModule*>(m.get())) WireNetwork(*net);
        return m;
      };
    }
    return list;
  };
}

// The open game board as the stall's pushes read and point it.
class StallGameBoard final : public stall::IStallGameBoard {
 public:
  std::shared_ptr<board::DeskInfo> DeskInfo() const override { return Board()->deskInfo; }
  void SetDeskInfo(std::shared_ptr<board::DeskInfo> d) override {
    Board()->deskInfo = std::move(d);
  }
  const board::GameInfo& GameInfo() const override { return Board()->gameInfo; }
  static game::GameBoard* Board() { return game::GameBoard::Ins(); }
};

void LinkStallScreens() {
  static StallGameBoard board;
  stall::StallLinks::Ins().GameBoard = []() -> stall::IStallGameBoard* {
    return StallGameBoard::Board() ? &board : nullptr;
  };
  stall::StallLinks::Ins().MainGroup = [] { return lobby::MainBoard::Group.get(); };
  stall::StallLinks::Ins().HallGroup = [] { return stall::GuildSelectBoard::Group.get(); };
  stall::StallLinks::Ins().StallMainGroup = [] { return stall::StallMainBoard::Group.get(); };
  stall::RegisterStallDialogs();
  game::BoardLinks& links = game::BoardLinks::Ins();
  links.ShowStallTips = [](const auto& desk) { stall::StallTipsDialog::Show(desk); };
  links.ShowStallStake = [](const auto& desk) { stall::StallStakeDialog::Show(desk); };
  links.ShowStallTimingRules = [](const auto& desk) { stall::StallTimingRulesDialog::Show(desk); };
  links.StallTipsOpen = [] { return static_cast<bool>(stall::StallTipsDialog::Group); };
  links.StallBoardGroup = [] { return stall::StallMainBoard::Group.get(); };
  links.MainBoardGroup = [] { return lobby::MainBoard::Group.get(); };
}

// The local game menu's analytics event and banner hiding reach the
// analytics and ads modules.
void LinkBoardServices() {
  game::BoardLinks& links = game::BoardLinks::Ins();
  links.Analytics = [](const std::string& name) {
    for (const core::StatEvent* e : core::StatEvent::All())
      if (e->Name() == name) return e->Trigger();
    runtime::Log::Warning("[Stat] no analytics event named " + name);
  };
  links.HideBanner = [] {
    core::Client* c = core::Client::Ins();
    if (c && c->Ads) c->Ads->HideBanner();
  };
  // The daily board's rank button.
  links.OpenDailyRank = [] { game::EndGameRankDialog::Show(); };
}

// The season match's join, replay and result reach the game board.
void LinkRankScreens() {
  lobby::RankLinks& links = lobby::RankLinks::Ins();
  links.ShowSkinView = [](core::ItemType type, int skinId) {
    shop::SkinViewDialog::Show(type, skinId);
  };
  links.JoinSeasonDesk = [] {
    game::GameBoard::JoinRobotDesk(engine::OnlineGameMode::SeasonMatch);
  };
  links.ViewRecord = [](const board::GameInfo& info) {
    if (game::GameBoard* b = game::GameBoard::Ins()) return b->ViewRecord(info);
    runtime::Log::Warning("[Rank] no open game board to replay the record on");
  };
  game::GameReward::RankMatchOverShow = [](const std::vector<int>& scoreChange, float delay,
                                           const board::GameInfo& info,
                                           std::shared_ptr<board::DeskInfo> desk) {
    json::JArrayPtr list = json::JArray::New();
    for (int change : scoreChange) list->Add(change);
    lobby::RankMatchOverDialog::Show(list, delay, info, std::move(desk));
  };
}

// The online lobby's rank button and the coin shortage's shop reach their
// screens; the friend board and the watch board are not built yet.
void LinkOnlineLobby() {
  game::OnlineSelectBoard::Register();
  game::OnlineLobbyLinks& links = game::OnlineLobbyLinks::Ins();
  links.OpenRankList = [] { lobby::RankDialog::Show(); };
  links.OpenCoinShop = [] { shop::MallBoard::Show(2, 0); };
  links.OpenFriendBoard = [] { runtime::Log::Info("[Online] the friend board is not built yet"); };
}

// The online result reaches the flash sales and the lobby's and stall's
// screens it returns to.
void LinkOnlineResult() {
  game::OnlineGameOverDialog::Register();
  game::GameReward::OnlineGameOverShow = [](const std::vector<int>& scoreChange, int reward,
                                            float delay, const board::GameInfo& info,
                                            std::shared_ptr<board::DeskInfo> desk) {
    game::OnlineGameOverDialog::Show(scoreChange, reward, delay, info, std::move(desk));
  };
  game::OnlineResultLinks& links = game::OnlineResultLinks::Ins();
  links.FlashSalesShow = [] {
    core::Client* c = core::Client::Ins();
    auto* sales = c ? dynamic_cast<shop::FlashSalesModel*>(c->FlashSales) : nullptr;
    if (sales) runtime::Spawn(sales->Proxy().OnShow());
  };
  links.MainGroup = [] { return lobby::MainBoard::Group.get(); };
  links.StallHallGroup = [] { return stall::GuildSelectBoard::Group.get(); };
  links.StallGroup = [] { return stall::StallMainBoard::Group.get(); };
}

// The main board's first purchase, and its feedback badge for the settings'
// feedback page. (The location picker is not offered by itself yet: it would
// stand over the board of every new player in Chinese, walks and tests too.)
void LinkMainBoard() {
  lobby::MainBoardLinks& board = lobby::MainBoardLinks::Ins();
  board.ShowFirstPay = [] { shop::FirstPayDialog::Show(); };
  lobby::SettingsLinks::Ins().FeedbackPoint = [] { return lobby::MainBoard::showFeedbackPoint; };
  lobby::SettingsLinks::Ins().SetFeedbackPoint = [](bool on) {
    lobby::MainBoard::showFeedbackPoint = on;
  };
}

// The online pieces reach each other: one coin field for the lobby, the desk
// and the result; the result's desk change and readiness run the open desk's
// panel; the board, the lobby and the result reach the store-review prompt.
void LinkOnlinePlay() {
  game::OnlineResultLinks& result = game::OnlineResultLinks::Ins();
  result.GetCurField = [] { return game::OnlineGamePanel::CurField; };
  result.SetCurField = [](int field) { game::OnlineGamePanel::CurField = field; };
  result.ChangeDesk = [](int index) {
    game::OnlineGamePanel::CurField = index;
    if (game::GameBoard* b = game::GameBoard::Ins(); b && b->onlinePanel)
      b->onlinePanel->OnChangeDeskClick();
  };
  result.ToggleReady = [] {
    if (game::GameBoard* b = game::GameBoard::Ins(); b && b->onlinePanel)
      b->onlinePanel->OnChangeReadyClick();
  };
  result.LobbyGroup = [] { return game::OnlineSelectBoard::Group.get(); };
  game::BoardLinks::Ins().OnlineLobbyGroup = [] { return game::OnlineSelectBoard::Group.get(); };
  game::BoardLinks::Ins().RequestPraiseShow = [] { game::RequestPraiseDialog::Show(); };
  game::OnlineLobbyLinks::Ins().ShowPraisePrompt = [] { game::RequestPraiseDialog::Show(); };
}

}  // namespace

void Assemble(const ClientParts& parts) {
  if (parts.book) framework::BookResource::Register();

  core::NeighbourFactories neighbours;
  if (parts.neighbourModules) {
    game::AddGameModules(neighbours);
    lobby::AddLobbyModules(neighbours);
    stall::AddStallModules(neighbours, &core::NetworkModule::EvtConnect);
    shop::AddShopModules(neighbours);
  }
  if (parts.screens) {
    lobby::AddLobbyScreens();
    game::GameBoard::RegisterComponents();
    shop::MallBoard::Register();
    shop::VipDialog::Register();
    shop::FirstPayDialog::Register();
    shop::StoreBoard::Register();
    shop::RegisterActivityScreens();
    lobby::BattleDialog::Register();
    lobby::AddRankScreens();
    LinkRankScreens();
    LinkOnlineResult();
    game::RegisterBoardWidgets();
    game::UndoBtn::Register();
    game::LocalGameOverDialog::Register();
    game::EndGameRankDialog::Register();
    game::EndGameChapterBoard::Register();
    // The local result dialog's way back after a chapter's last puzzle.
    game::LocalGameOverLinks::Ins().ChapterGroup = [] {
      return game::EndGameChapterBoard::Group.get();
    };
    lobby::ChangeAvatarDialog::Register();
    LinkStallScreens();
    LinkOnlineLobby();
    LinkOnlinePlay();
    LinkMainBoard();
  }
  if (parts.audio) {
    core::AudioManager::RegisterType();
    core::AutoAudioBtn::RegisterType();
    core::NetworkStateIcon::RegisterType();
    core::AudioManager::Create();
  }
  // The store channel's daily gift is granted through the player module.
  core::LoginLinks::Ins().RequestCoinReward = [](int amount, bool showTip, auto onDone) {
    core::Client* c = core::Client::Ins();
    if (!c || !c->Player) {
      if (onDone) onDone(false);
      return;
    }
    c->Player->GetAdCoinReward(amount, showTip, std::move(onDone));
  };
  LinkBoardServices();
  if (parts.quitApp) core::StartLinks::Ins().QuitApp = parts.quitApp;
  if (parts.menuScene) {
    core::MenuScene::SetServerUrl(parts.serverUrl);
    core::MenuScene::Register(neighbours);
    WrapModules();
  }
  if (parts.followSceneLoads) runtime::ResManager::FollowSceneLoads(runtime::Scene::Ins());
}

void Disassemble() {
  core::StartLinks::Ins() = core::StartLinks{};
  core::MenuScene::SetServerUrl("");
  core::LoginLinks::Reset();
  stall::StallLinks::Reset();
  game::BoardLinks::Ins().ShowStallTips = nullptr;
  game::BoardLinks::Ins().ShowStallStake = nullptr;
  game::BoardLinks::Ins().ShowStallTimingRules = nullptr;
  game::BoardLinks::Ins().StallTipsOpen = nullptr;
  game::BoardLinks::Ins().StallBoardGroup = nullptr;
  game::BoardLinks::Ins().MainBoardGroup = nullptr;
  lobby::RemoveRankScreens();
  // The main board's and the battle menu's entries.
  lobby::MainBoardLinks::Reset();
  lobby::SettingsLinks::Reset();
  lobby::BattleMenuLinks::Reset();
  lobby::RankLinks::Ins().BattleMenuGroup = nullptr;
  lobby::RankLinks::Ins().JoinSeasonDesk = nullptr;
  lobby::RankLinks::Ins().ViewRecord = nullptr;
  game::GameReward::RankMatchOverShow = nullptr;
  game::GameReward::OnlineGameOverShow = nullptr;
  game::OnlineResultLinks::Reset();
  game::BoardLinks::Ins().Analytics = nullptr;
  game::BoardLinks::Ins().HideBanner = nullptr;
  game::OnlineLobbyLinks::Reset();
  game::BoardLinks::Ins().OpenDailyRank = nullptr;
  game::BoardLinks::Ins().OnlineLobbyGroup = nullptr;
  game::BoardLinks::Ins().RequestPraiseShow = nullptr;
}

}  // namespace xq::assembly
