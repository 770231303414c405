// The game screen's online desk: the join of a robot desk, the start push,
// the rebuild from a desk state, the waiting indicator of an own move, the
// online buttons (take-back and draw offers, give-up, leave) and the
// server's end of the game.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/links/IStallModel.h"
#include "core/network/NetworkModule.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/Black.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameBoard.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/CChessWaitTip.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Graphic.h"

namespace xq::game {

using namespace xq::runtime;
using board::CChess;
using engine::GameMode;
using engine::GameState;
using framework::LocalizedUtil;
using json::JObject;

namespace {

void Send(const std::string& action, std::function<void(const framework::RPCResp&)> done = {}) {
  core::INetworkReq::Current().Req(action, nullptr, false, std::move(done), false, true);
}

void TipOnError(const framework::RPCResp& r) {
  if (!r.Success() && !r.IsNetErr) framework::CommonTip::Show(r.Error.value_or(""));
}

// Giving up always answers the player: the server's finish push on success,
// its reason on a refusal. Without a line to the server (never sent, or lost
// on the way) the board is left with the reason shown; the desk is then left
// after the next login.
void OnGiveUpReply(const framework::RPCResp& r) {
  if (r.Success()) return;
  // A call that went out has had its tip from the request layer already.
  bool neverSent = r.Req && r.Req->ID < 0;
  if (!r.IsNetErr && !neverSent) return;
  if (neverSent) framework::CommonTip::Show(r.Error.value_or(""));
  if (GameBoard* b = GameBoard::Ins()) b->OnLeave();
}

}  // namespace

// The network module's resume after a reconnect reads the open board's mode
// and rebuilds an online board from the desk state; hooks set by others stay.
void GameBoard::WireNetworkLinks() {
  core::Client* client = core::Client::Ins();
  core::NetworkModule* net = client ? client->Network : nullptr;
  if (!net) return;
  core::NetworkLinks& h = net->Links;
  if (!h.GameBoard) {
    h.GameBoard = [] {
      using Mode = core::NetworkLinks::BoardMode;
      GameBoard* b = GameBoard::Ins();
      if (!b) return Mode::None;
      switch (b->gameInfo.Mode) {
        case GameMode::OnlinePvp:
          return Mode::OnlinePvp;
        case GameMode::StallGame:
          return Mode::StallGame;
        default:
          return Mode::Other;
      }
    };
  }
  if (!h.RefreshOnline) {
    h.RefreshOnline = [](const json::JObjectPtr& desk) {
      GameBoard* b = GameBoard::Ins();
      std::shared_ptr<board::DeskInfo> info = desk ? board::DeskInfo::FromJson(*desk) : nullptr;
      if (b && b->Online() && info) b->RefreshOnline(std::move(info));
    };
  }
  if (!h.ShowOnlineGame) {
    h.ShowOnlineGame = [](const json::JObjectPtr& desk) {
      std::shared_ptr<board::DeskInfo> info = desk ? board::DeskInfo::FromJson(*desk) : nullptr;
      if (!info) return;
      // The mode is read before the desk is handed over: the order in which
      // a call's arguments are evaluated is not fixed.
      engine::OnlineGameMode mode = info->mode;
      GameBoard::ShowOnline(mode, std::move(info));
    };
  }
}

void GameBoard::JoinRobotDesk(engine::OnlineGameMode mode) {
  WireNetworkLinks();
  json::JObjectPtr param = JObject::New();
  param->Add("mode", static_cast<int>(mode));
  param->Add("index", 0);
  core::INetworkReq::Current().Req(
      "Desk.Join", param, true,
      [mode](const framework::RPCResp& r) {
        if (!r.Success()) return;  // the request layer has shown the error
        std::shared_ptr<board::DeskInfo> desk = r.Ret ? board::DeskInfo::FromJson(*r.Ret) : nullptr;
        if (!desk) {
          Log::Error("[Game] the joined desk cannot be read");
          return;
        }
        ShowOnline(mode, std::move(desk));
      },
      false, true);
}

void GameBoard::ShowOnline(engine::OnlineGameMode mode, std::shared_ptr<board::DeskInfo> desk) {
  Show(board::GameInfo::OnlinePvp(mode), std::move(desk));
}

// The desk set-up of online and stall games: the panel, both seats, the
// ready countdown, the offline mark, the push groups, then the game so far
// or the automatic readiness.
void GameBoard::DeskSetUp() {
  if (!deskInfo) {
    Log::Warning("[Game] a desk game without a desk waits for the server's start");
    return;
  }
  if (!deskInfo->myPlayer) {
    // A desk state without the own seat cannot be played or shown.
    Log::Error("[Game] the desk state " + std::to_string(deskInfo->id) + " has no own seat");
    return;
  }
  const board::DeskInfo& desk = *deskInfo;
  if (onlinePanel) {
    onlinePanel->gameObject().SetActive(desk.state == GameState::Prepare);
    onlinePanel->SetMatching(!desk.oppPlayer);
  }
  PlayerInfoItem* bottom = playerInfoItemBottom.get();
  PlayerInfoItem* top = playerInfoItemTop.get();
  if (bottom) {
    bottom->gameObject().SetActive(true);
    SeatDeskPlayer(*bottom, desk.myPlayer.get());
  }
  if (top) {
    top->gameObject().SetActive(true);
    SeatDeskPlayer(*top, desk.oppPlayer.get());
  }
  if (BottomName) BottomName->SetText(Text::Capped(desk.myPlayer->Name, Text::kMaxNameShown));
  if (TopName && desk.oppPlayer)
    TopName->SetText(Text::Capped(desk.oppPlayer->Name, Text::kMaxNameShown));
  // The own ready countdown runs only while the desk waits: at a running
  // game both seats are ready and nobody is to get ready.
  if (bottom && desk.state == GameState::Prepare && desk.oppPlayer && desk.oppPlayer->Ready &&
      !gameInfo.AutoReady)
    bottom->SetReadyTimer(true);
  // The hint button stands for the draw offer at a desk: no tip-card count.
  if (hintRedPoint) hintRedPoint->SetText(-1);
  if (top && top->offlineNode)
    top->offlineNode->SetActive(desk.oppPlayer && !desk.oppPlayer->Online);
  HideWaiting();
  OpenOnline();
  if (desk.state == GameState::Playing) {
    RefreshOnline(deskInfo);
  } else if (onlinePanel) {
    onlinePanel->AutoReady();
  }
}

void GameBoard::OpenOnline() {
  CloseOnline();
  board::CChessOnline::Screen screen;
  OwnerToken me = onlineLife_.Token();
  screen.ShowWaiting = [this, me] {
    if (!me.expired()) ShowWaiting();
  };
  screen.HideWaiting = [this, me] {
    if (!me.expired()) HideWaiting();
  };
  screen.RefreshOnline = [this, me](std::shared_ptr<board::DeskInfo> desk) {
    if (!me.expired()) RefreshOnline(std::move(desk));
  };
  screen.ModeName = [this, me] {
    if (me.expired() || !deskInfo) return std::string();
    return std::string(board::CChessOnline::ModeNameOf(deskInfo->mode));
  };
  online_ = std::make_unique<board::CChessOnline>(*Chess, std::move(screen));
  framework::RPCRouter& router = core::INetworkReq::Current().Router();
  online_->Register(&router);
  // The board's "Desk" handlers go under its own token, so that its close
  // removes only them and leaves other owners' handlers of the group.
  RegisterDeskPushes();
  CChess::EvtGameEnd.Register(
      [this, me](auto&, const core::EventArgs& args) {
        if (!me.expired()) OnOnlineGameEnd(args);
      },
      me);

  // The buttons of an online game; the local ones would move for the player.
  if (UndoBtn) {
    UndoBtn->onClick.RemoveAllListeners();
    UndoBtn->onClick.AddListener([this] { OnlineUndo(); }, me);
  }
  if (HintBtn) {
    HintBtn->onClick.RemoveAllListeners();
    HintBtn->onClick.AddListener([this] { OnlineDraw(); }, me);
    if (Text* label = HintBtn->transform().Find("Label")
                          ? HintBtn->transform().Find("Label")->gameObject().GetComponent<Text>()
                          : nullptr)
      label->SetText(LocalizedUtil::t("GameBoard_Online_DrawBtn"));
  }
  // The leave button runs the board's leave flow, as the back key does; the
  // verdict panel's leaves the desk after the game.
  if (LeaveBtn) {
    LeaveBtn->onClick.RemoveAllListeners();
    LeaveBtn->onClick.AddListener([this] { OnBackClick(); }, me);
  }
  if (VerdictLeaveBtn) {
    VerdictLeaveBtn->onClick.RemoveAllListeners();
    VerdictLeaveBtn->onClick.AddListener([this] { OnlineLeave(); }, me);
  }
  // The stall owner's kick of the seated guest.
  if (kickingBtn)
    if (auto* kick = kickingBtn->GetComponent<Button>()) {
      kick->onClick.RemoveAllListeners();
      kick->onClick.AddListener([this] { OnKickingClick(); }, me);
    }
  // Again: the server starts the next game with its start push.
  if (AgainBtn) {
    AgainBtn->onClick.RemoveAllListeners();
    AgainBtn->onClick.AddListener(
        [] {
          json::JObjectPtr p = JObject::New();
          p->Add("ready", true);
          core::INetworkReq::Current().Req("Desk.ChangeReady", p, false, TipOnError, false, true);
        },
        me);
  }
}

void GameBoard::CloseOnline() {
  StopReadyTimer();
  if (!online_) return;
  framework::RPCRouter& router = core::INetworkReq::Current().Router();
  router.Remove("Desk", deskLife_.Token());
  deskLife_.Reset();
  online_->Unregister();
  online_.reset();
  onlineLife_.Reset();
  WireLocalButtons();
  // The hint button's own label again.
  if (HintBtn)
    if (RectTransform* t = HintBtn->transform().Find("Label"))
      if (auto* helper = t->gameObject().GetComponent<framework::TextLocalizedHelper>())
        if (Text* label = t->gameObject().GetComponent<Text>())
          label->SetText(LocalizedUtil::t(helper->Key));
}

void GameBoard::OnStart(const json::JObject& param) {
  int side = param.Item("side")->OptInt(-1);
  if (!param.Item("side")->IsNumber() || side < 0 || side > 1) {
    Log::Error("[Game] the start push names no side: " + param.ToString());
    return;
  }
  core::Client* c = core::Client::Ins();
  if (param.Item("coin")->IsNumber()) {
    const auto& me = c && c->Player ? c->Player->Me() : nullptr;
    if (me && me->Coin) me->Coin->SetAmount(param.Item("coin")->OptInt(0));
  }
  // The entry cost of the game; friend and stall games cost nothing, and a
  // season match's entry was its ticket.
  if (deskInfo && c && c->System) {
    const engine::OnlineGameMode m = deskInfo->mode;
    if (m != engine::OnlineGameMode::StallGame && m != engine::OnlineGameMode::Friend &&
        m != engine::OnlineGameMode::SeasonMatch) {
      const core::SystemModule& sys = *c->System;
      const int field = OnlineGamePanel::CurField;
      std::optional<int> cost;
      if (m == engine::OnlineGameMode::Rank)
        cost = sys.RankModeCost;
      else if (field >= 0 && field < static_cast<int>(sys.ModeEnterCost.size()))
        cost = sys.ModeEnterCost[field];
      else
        Log::Error("[Game] no entry cost for field " + std::to_string(field));
      if (cost) framework::CommonTip::Show(LocalizedUtil::t("UI_GAMEBOARD_CHANGECOIN", {*cost}));
    }
  }
  gameInfo.MySide = side;
  gameInfo.AiDepth0 = side == 0 ? 0 : -1;
  gameInfo.AiDepth1 = side == 1 ? 0 : -1;
  if (deskInfo) {
    deskInfo->state = GameState::Playing;
    deskInfo->recordID = param.Item("recordID")->OptInt(deskInfo->recordID);
  }
  if (VerdictPanel) VerdictPanel->SetActive(false);
  if (onlinePanel) onlinePanel->gameObject().SetActive(false);
  // Nobody is to get ready any more.
  for (PlayerInfoItem* plate : {playerInfoItemBottom.get(), playerInfoItemTop.get()}) {
    if (!plate) continue;
    plate->SetReady(false);
    plate->SetReadyTimer(false);
  }
  if (gameInfo.Mode == GameMode::StallGame) StallSetReadyTimer(false);
  if (PlayerInfoItem* top = playerInfoItemTop.get(); top && top->PlayerInfo)
    StallOverDialogInfo = *top->PlayerInfo;
  HideWaiting();
  if (Chess) Chess->StartGame(gameInfo, std::nullopt);
}

void GameBoard::RefreshOnline(std::shared_ptr<board::DeskInfo> desk) {
  if (!desk || !Chess) return;
  if (!desk->myPlayer) {
    Log::Error("[Game] the desk state " + std::to_string(desk->id) + " has no own seat");
    return;
  }
  deskInfo = desk;
  gameInfo.MySide = desk->myPlayer->Side;
  gameInfo.AiDepth0 = gameInfo.MySide == 0 ? 0 : -1;
  gameInfo.AiDepth1 = gameInfo.MySide == 1 ? 0 : -1;
  if (BottomName) BottomName->SetText(Text::Capped(desk->myPlayer->Name, Text::kMaxNameShown));
  if (desk->oppPlayer && TopName)
    TopName->SetText(Text::Capped(desk->oppPlayer->Name, Text::kMaxNameShown));
  if (VerdictPanel) VerdictPanel->SetActive(false);
  HideWaiting();
  // The moves so far, an ended desk's verdict and both clocks.
  board::CChessOnline::Rebuild(*Chess, gameInfo, *desk);
  if (desk->winner != engine::SIDE_NONE) OnGameEnd();
}

void GameBoard::ShowWaiting() {
  if (WaitTip) WaitTip->Show();
}

void GameBoard::HideWaiting() {
  if (WaitTip) WaitTip->Hide();
}

bool GameBoard::IsWaiting() const { return WaitTip && WaitTip->gameObject().activeSelf(); }

void GameBoard::OnOnlineGameEnd(const core::EventArgs& args) {
  HideWaiting();
  if (deskInfo) deskInfo->state = GameState::End;
  // The own side's coins: new amount, unused, reward shown.
  if (args.size() < 2) return;
  const auto* coins = std::any_cast<std::vector<std::vector<int>>>(&args[1]);
  int side = gameInfo.MySide;
  if (!coins || side < 0 || side >= static_cast<int>(coins->size())) return;
  const std::vector<int>& own = (*coins)[side];
  if (own.size() >= 3 && own[2] != 0 && VerdictText)
    VerdictText->SetText(VerdictLine() + "\n" + (own[2] > 0 ? "+" : "") + std::to_string(own[2]));
}

void GameBoard::OnlineUndo() {
  if (!Chess || Chess->Busy || Chess->State != GameState::Playing || Chess->TotalMoves() <= 0)
    return;
  Send("Game.RequestUndo", TipOnError);
}

void GameBoard::OnlineDraw() {
  if (!Chess || Chess->State != GameState::Playing) return;
  framework::CommonDialog::Confirm(
      LocalizedUtil::t("MakeSure_DrawGame"),
      [] {
        Send("Game.RequestDraw", [](const framework::RPCResp& r) {
          if (r.Success())
            framework::CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_DRAW_CLICK"));
          else
            TipOnError(r);
        });
      },
      nullptr);
}

// While the game runs leaving means giving up (its result comes with the
// server's finish); after it the desk is left and the screen closes.
void GameBoard::OnlineLeave() {
  if (Chess && Chess->State == GameState::Playing) {
    framework::CommonDialog::Confirm(
        LocalizedUtil::t("GAME_BOARD_ON_GIVE_UP_CLICK"), [] { Send("Game.GiveUp", OnGiveUpReply); },
        nullptr);
    return;
  }
  Send("Desk.Leave");
  OnLeave();
}

// ---------------------------------------------------------------- desk pushes

namespace {

int OwnId() {
  core::Client* c = core::Client::Ins();
  return c && c->Player ? c->Player->ID : 0;
}

bool Shows(const PlayerInfoItem* plate) {
  return plate && plate->PlayerInfo && plate->PlayerInfo->ID > 0;
}

}  // namespace

json::JObjectPtr GameBoard::DeskModeParam() const {
  json::JObjectPtr p = JObject::New();
  if (deskInfo)
    p->Add(LocalizedUtil::t("UI_GAMEBOARD_ONGAMESTART"),
           std::string(board::CChessOnline::ModeNameOf(deskInfo->mode)));
  return p;
}

void GameBoard::RegisterDeskPushes() {
  OwnerToken desk = deskLife_.Token();
  framework::RPCRouter& router = core::INetworkReq::Current().Router();
  // Each handler runs only while the board's desk set-up is live.
  auto with = [this, desk](void (GameBoard::*f)(const JObject&)) {
    return [this, desk, f](const framework::RPCReqPtr& req) {
      if (desk.expired()) return;
      json::JObjectPtr param = req && req->Param ? req->Param : JObject::New();
      (this->*f)(*param);
    };
  };
  auto plain = [this, desk](void (GameBoard::*f)()) {
    return [this, desk, f](const framework::RPCReqPtr&) {
      if (!desk.expired()) (this->*f)();
    };
  };
  router.Register("Desk", desk,
                  {{"Reset", with(&GameBoard::Reset)},
                   {"OnPlayerJoin", with(&GameBoard::OnPlayerJoin)},
                   {"OnPlayerLeave", plain(&GameBoard::OnPlayerLeave)},
                   {"OnPlayerChangeReady", with(&GameBoard::OnPlayerChangeReady)},
                   {"OnPlayerConnect", plain(&GameBoard::OnPlayerConnect)},
                   {"OnPlayerDisconnect", plain(&GameBoard::OnPlayerDisconnect)},
                   {"OnStart", with(&GameBoard::OnStart)},
                   {"OnKickout", plain(&GameBoard::OnKickout)},
                   {"OnWatcherEnter", with(&GameBoard::OnWatcherEnter)},
                   {"OnWatcherLeave", with(&GameBoard::OnWatcherLeave)},
                   {"OnChatMsgPreset", with(&GameBoard::OnChatMsgPreset)}});
}

void GameBoard::Reset(const JObject& param) {
  json::JArrayPtr players = param.Item("players")->GetArray();
  std::shared_ptr<board::DeskPlayerInfo> mine, opp;
  const int me = OwnId();
  for (int i = 0; players && i < players->Count(); i++) {
    std::shared_ptr<board::DeskPlayerInfo> seat;
    try {
      seat = std::make_shared<board::DeskPlayerInfo>(*players->Item(i));
    } catch (const std::exception& e) {
      Log::Error(std::string("[Game] a reset seat cannot be read: ") + e.what());
      continue;
    }
    (seat->ID == me ? mine : opp) = seat;
  }
  // Without the own seat the own side is unknown: the board stays as it is.
  if (!mine) {
    Log::Error("[Game] a desk reset without the own seat is ignored: " + param.ToString());
    return;
  }
  gameInfo.MySide = mine->Side;
  gameInfo.AiDepth0 = mine->Side == 0 ? 0 : -1;
  gameInfo.AiDepth1 = mine->Side == 1 ? 0 : -1;
  PlayerInfoItem* bottom = playerInfoItemBottom.get();
  PlayerInfoItem* top = playerInfoItemTop.get();
  if (bottom) {
    SeatDeskPlayer(*bottom, mine.get());
    bottom->SetReady(mine->Ready);
  }
  if (top) SeatDeskPlayer(*top, opp.get());
  if (opp) {
    if (bottom) bottom->SetReadyTimer(opp->Ready && !mine->Ready);
    if (top) {
      top->SetReady(opp->Ready);
      top->SetReadyTimer(mine->Ready && !opp->Ready);
    }
  } else if (bottom) {
    bottom->SetReadyTimer(false);
  }
  if (deskInfo) {
    deskInfo->myPlayer = mine;
    deskInfo->oppPlayer = opp;
  }
  if (gameInfo.Mode == GameMode::StallGame && gameInfo.StallDeskInfo &&
      gameInfo.StallDeskInfo->DeskInfo) {
    gameInfo.StallDeskInfo->DeskInfo->myPlayer = mine;
    gameInfo.StallDeskInfo->DeskInfo->oppPlayer = opp;
  }
}

void GameBoard::OnPlayerJoin(const JObject& param) {
  std::shared_ptr<board::DeskPlayerInfo> seat;
  try {
    seat = std::make_shared<board::DeskPlayerInfo>(*param.Item("player"));
  } catch (const std::exception& e) {
    Log::Error(std::string("[Game] a joining seat cannot be read: ") + e.what());
    return;
  }
  if (onlinePanel) onlinePanel->SetMatching(false);
  if (deskInfo) deskInfo->oppPlayer = seat;
  PlayerInfoItem* bottom = playerInfoItemBottom.get();
  PlayerInfoItem* top = playerInfoItemTop.get();
  if (top) {
    SeatDeskPlayer(*top, seat.get());
    top->IsLeave = false;
    if (bottom && !bottom->Ready())
      top->SetReadyTimer(false);
    else if (Shows(top) && !top->Ready() && !gameInfo.AutoReady)
      top->SetReadyTimer(true);
  }
  // A joiner who is ready already (the robot is) starts the own countdown:
  // the server puts the player out when it runs down.
  if (bottom && seat->Ready && !bottom->Ready() && !gameInfo.AutoReady) bottom->SetReadyTimer(true);
  if (TopName) TopName->SetText(Text::Capped(seat->Name, Text::kMaxNameShown));
  if (gameInfo.Mode == GameMode::StallGame && gameInfo.StallDeskInfo) {
    const board::StallDeskInfo& stall = *gameInfo.StallDeskInfo;
    const bool playing = Chess && Chess->State == GameState::Playing;
    if (kickingBtn) kickingBtn->SetActive(stall.OwnerID == OwnId() && !playing);
    if (stall.DeskInfo) stall.DeskInfo->oppPlayer = seat;
    if (seat->ID != stall.OwnerID && bottom && !bottom->Ready()) StallSetReadyTimer(true);
  }
}

void GameBoard::OnPlayerLeave() {
  if (onlinePanel) onlinePanel->SetMatching(true);
  const bool playing = Chess && Chess->State == GameState::Playing;
  if (PlayerInfoItem* top = playerInfoItemTop.get()) {
    if (playing)
      top->IsLeave = true;  // the plate keeps the player who left the game
    else
      SeatDeskPlayer(*top, nullptr);
  }
  if (!playing && deskInfo) deskInfo->oppPlayer.reset();
  if (PlayerInfoItem* bottom = playerInfoItemBottom.get()) bottom->SetReadyTimer(false);
  if (gameInfo.Mode == GameMode::StallGame) {
    if (kickingBtn) kickingBtn->SetActive(false);
    StallSetReadyTimer(false);
  }
}

void GameBoard::OnPlayerChangeReady(const JObject& param) {
  const bool ready = param.Item("ready")->OptBool(false);
  if (PlayerInfoItem* top = playerInfoItemTop.get()) top->SetReady(ready);
  if (deskInfo && deskInfo->oppPlayer) deskInfo->oppPlayer->Ready = ready;
  if (gameInfo.Mode == GameMode::StallGame && onlinePanel)
    onlinePanel->gameObject().SetActive(true);
  if (!gameInfo.AutoReady)
    if (PlayerInfoItem* bottom = playerInfoItemBottom.get())
      bottom->SetReadyTimer(ready && !bottom->Ready());
  if (ready && Chess && Chess->State == GameState::End)
    framework::CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_PLAYER_CHANGE_READY"));
}

void GameBoard::OnPlayerConnect() {
  if (PlayerInfoItem* top = playerInfoItemTop.get()) {
    if (top->offlineNode) top->offlineNode->SetActive(false);
    if (top->disconnect) top->disconnect->SetActive(false);
  }
  if (deskInfo && deskInfo->oppPlayer) deskInfo->oppPlayer->Online = true;
}

void GameBoard::OnPlayerDisconnect() {
  if (PlayerInfoItem* top = playerInfoItemTop.get()) {
    if (top->offlineNode) top->offlineNode->SetActive(true);
    if (top->disconnect) top->disconnect->SetActive(true);
  }
  if (deskInfo && deskInfo->oppPlayer) deskInfo->oppPlayer->Online = false;
}

void GameBoard::BackToLobby() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) return;
  BoardLinks& links = BoardLinks::Ins();
  auto open = [](const std::function<framework::UIGroup*()>& g) { return g ? g() : nullptr; };
  framework::UIGroup* target = gameInfo.Mode == GameMode::StallGame ? open(links.StallBoardGroup)
                                                                    : open(links.OnlineLobbyGroup);
  if (!target) target = open(links.MainBoardGroup);
  if (target)
    menu->BackTo(target, true);
  else
    OnLeave();
}

void GameBoard::OnKickout() {
  core::StatEvent::联机对战_准备超时.Trigger(DeskModeParam());
  framework::CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_KICKOUT"));
  StopReadyTimer();
  BackToLobby();
}

void GameBoard::OnWatcherEnter(const JObject& param) {
  if (deskInfo) deskInfo->watcher = param.Item("count")->OptInt(deskInfo->watcher);
  if (watchNumLabel)
    watchNumLabel->SetText(LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") +
                           std::to_string(param.Item("count")->OptInt(0)));
  json::JArrayPtr watchers = param.Item("watcher")->GetArray();
  if (!watchers || !deskInfo) return;
  for (int i = 0; i < watchers->Count(); i++) {
    json::JTokenPtr w = watchers->Item(i);
    if (!w || !w->IsObject()) {
      Log::Error("[Game] a watcher that is no player card is skipped");
      continue;
    }
    try {
      deskInfo->watcherInfo.emplace_back(*w);
    } catch (const std::exception& e) {
      Log::Error(std::string("[Game] a watcher cannot be read: ") + e.what());
    }
  }
}

void GameBoard::OnWatcherLeave(const JObject& param) {
  if (deskInfo) deskInfo->watcher = param.Item("count")->OptInt(deskInfo->watcher);
  if (watchNumLabel)
    watchNumLabel->SetText(LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") +
                           std::to_string(param.Item("count")->OptInt(0)));
  json::JArrayPtr gone = param.Item("watcher")->GetArray();
  if (!gone || !deskInfo) return;
  std::vector<int> ids;
  for (int i = 0; i < gone->Count(); i++) ids.push_back(gone->Item(i)->OptInt(0));
  std::erase_if(deskInfo->watcherInfo, [&](const core::PlayerInfo& p) {
    return std::find(ids.begin(), ids.end(), p.ID) != ids.end();
  });
}

void GameBoard::OnChatMsgPreset(const JObject& param) {
  const int id = param.Item("id")->OptInt(-1);
  const int uid = param.Item("uid")->OptInt(0);
  PlayerInfoItem* bottom = playerInfoItemBottom.get();
  PlayerInfoItem* plate = bottom && bottom->PlayerInfo && bottom->PlayerInfo->ID == uid
                              ? bottom
                              : playerInfoItemTop.get();
  if (plate) plate->ShowChatById(id);
}

// ---------------------------------------------------------------- stall readiness

void GameBoard::StallSetReadyTimer(bool on) {
  if (stallTip) stallTip->SetActive(false);
  if (stallReadyObj) stallReadyObj->SetActive(on);
  StopReadyTimer();
  if (on) StallScheduleReadyCD();
}

void GameBoard::StopReadyTimer() {
  if (_readCd) FrameLoop::Ins().Cancel(_readCd);
  _readCd = 0;
  stallReadyLeft_ = -1;
}

// Shows the seconds left, once per second of real time, from the start
// value down to 0; one second after 0 the guest is put out of the desk.
void GameBoard::StallScheduleReadyCD() {
  core::Client* c = core::Client::Ins();
  stallReadyLeft_ = c && c->System ? c->System->StallReadyCountDownFrom : 60;
  StallReadyStep();
  _readCd = FrameLoop::Ins().Every(
      1.0, [this] { StallReadyStep(); }, Token(), /*unscaled=*/true);
}

void GameBoard::StallReadyStep() {
  if (stallReadyLeft_ < 0) {
    StallReadyTimeOut();
    return;
  }
  if (stallReadyTimeText) stallReadyTimeText->SetText(std::to_string(stallReadyLeft_));
  core::Client* c = core::Client::Ins();
  const int warnFrom = c && c->System ? c->System->StallShowTip : 30;
  if (warnFrom >= stallReadyLeft_ && stallTip) stallTip->SetActive(true);
  stallReadyLeft_--;
}

void GameBoard::StallReadyTimeOut() {
  StopReadyTimer();
  core::StatEvent::联机对战_准备超时.Trigger(DeskModeParam());
  framework::CommonTip::Show(LocalizedUtil::t("GAME_BOARD_ON_KICKOUT"));
  core::Client* c = core::Client::Ins();
  core::IStallModel* stall = c ? c->Stall : nullptr;
  OnLeave();
  // The stall's reply empties the seat and returns to the stall's board.
  if (stall) runtime::Spawn(stall->LeaveStallDesk());
}

void GameBoard::OnKickingClick() {
  const std::shared_ptr<board::StallDeskInfo> stall = gameInfo.StallDeskInfo;
  if (!stall || !stall->DeskInfo || !stall->DeskInfo->oppPlayer) return;
  core::Client* c = core::Client::Ins();
  core::IStallModel* model = c ? c->Stall : nullptr;
  if (!model) return;
  OwnerToken me = Token();
  auto kick = [](GameBoard* self, OwnerToken me, std::shared_ptr<board::StallDeskInfo> stall,
                 core::IStallModel* model) -> runtime::Task<void> {
    co_await model->KickStallDesk(stall->ID, stall->DeskInfo->oppPlayer->ID);
    // The reply is not read: the stall state is as the stall module left it.
    if (me.expired()) co_return;
    self->RefreshDialog(self->gameInfo, stall->DeskInfo, true, std::nullopt);
  };
  runtime::Spawn(kick(this, me, stall, model), me);
}

void GameBoard::OnStallTipClick() {
  if (gameInfo.StallDeskInfo)
    if (BoardLinks::Ins().ShowStallTips) BoardLinks::Ins().ShowStallTips(gameInfo.StallDeskInfo);
}

}  // namespace xq::game
