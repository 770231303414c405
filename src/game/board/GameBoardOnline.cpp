// The game screen's online desk: the join of a robot desk, the start push,
// the rebuild from a desk state, the waiting indicator of an own move, the
// online buttons (take-back and draw offers, give-up, leave) and the
// server's end of the game.

#include <string>
#include <utility>

#include "core/client/Client.h"
#include "core/links/ClientLink.h"
#include "core/links/INetworkReq.h"
#include "core/network/NetworkModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/board/GameBoard.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/CChessWaitTip.h"
#include "runtime/core/Log.h"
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
  OwnerToken desk = deskLife_.Token();
  router.Register("Desk", desk, {{"OnStart", [this, desk](const framework::RPCReqPtr& req) {
                                    if (!desk.expired() && req->Param) OnStart(*req->Param);
                                  }}});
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
  for (Button* leave : {LeaveBtn.get(), VerdictLeaveBtn.get()}) {
    if (!leave) continue;
    leave->onClick.RemoveAllListeners();
    leave->onClick.AddListener([this] { OnlineLeave(); }, me);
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
  gameInfo.MySide = side;
  gameInfo.AiDepth0 = side == 0 ? 0 : -1;
  gameInfo.AiDepth1 = side == 1 ? 0 : -1;
  if (deskInfo) deskInfo->state = GameState::Playing;
  // Every game at a desk is its own record: review and collect ask for it.
  if (deskInfo && param.Item("recordID")->IsNumber())
    deskInfo->recordID = param.Item("recordID")->OptInt(deskInfo->recordID);
  if (VerdictPanel) VerdictPanel->SetActive(false);
  if (onlinePanel) onlinePanel->gameObject().SetActive(false);
  // Nobody is to get ready any more.
  for (PlayerInfoItem* plate : {playerInfoItemBottom.get(), playerInfoItemTop.get()})
    if (plate) plate->SetReadyTimer(false);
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

}  // namespace xq::game
