#include "game/board/GameBoard.h"

#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/SkinModule.h"
#include "core/links/PlayerLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerCounter.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/LocalSelectBoard.h"
#include "game/board/PlayerInfoItem.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::game {

using namespace xq::runtime;
using board::CChess;
using engine::GameMode;
using engine::GameResult;
using engine::GameState;

namespace {

// The item id of the skin of that kind in use; the kind's default without a
// client.
int SkinInUse(core::ItemType kind, int fallback) {
  core::Client* c = core::Client::Ins();
  core::ItemDataPtr skin = c && c->Skin ? c->Skin->GetCurrentSkin(kind) : nullptr;
  return skin ? skin->ID : fallback;
}

// How long a board effect (check, mate, start) stays on the board.
constexpr double kFxSeconds = 1.2;

// A board effect is a layout under the live controller, at its centre, that
// removes itself after a while; a missing layout only logs.
void SpawnBoardFx(const std::string& path) {
  CChess* chess = CChess::Ins();
  if (!chess) return;
  LayoutResult made = LayoutLoader::Load(path, &chess->gameObject());
  if (!made.ok() || !made.root) {
    Log::Warning("[Game] no board effect " + path);
    return;
  }
  Ref<GameObject> fx(made.root);
  made.root->transform().SetLocalPosition({0, 0, 0});
  made.root->SetActive(true);
  FrameLoop::Ins().After(
      kFxSeconds,
      [fx] {
        if (GameObject* o = fx.get(); o && !o->destroyed()) {
          o->SetActive(false);
          GameObject::Destroy(o);
        }
      },
      made.root->Token());
}

}  // namespace

void GameBoard::RegisterComponents() {
  // The pieces are drawn from the atlas of the piece skin in use (the
  // layout's atlas name is the skins' common prefix).
  board::CChessRes::PieceSkin = [] {
    return std::to_string(SkinInUse(core::ItemType::PieceSkin, core::SkinModule::DefaultPieceSkin));
  };
  board::CChessRes::Fx = SpawnBoardFx;
  framework::RegisterFocusComponents();
  framework::RegisterLocalisationComponents();
  core::PlayerCounter::Register();
  ComponentRegistry::Register<board::CChess>();
  ComponentRegistry::Register<board::CChessBoard>();
  ComponentRegistry::Register<board::CChessPiece>();
  ComponentRegistry::Register<GameBoard>();
  ComponentRegistry::Register<LocalSelectBoard>();
  ComponentRegistry::Register<PlayerInfoItem>();
}

GameBoard::GameBoard() { SetShowArgsHandler(&GameBoard::OnUIShowArgs); }

GameBoard::GameBoard(const GameBoard& o) : ComponentOf(o) {
  SetShowArgsHandler(&GameBoard::OnUIShowArgs);
}

void GameBoard::Show(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk,
                     std::optional<std::vector<int>> mvList) {
  CChess::GameInfo = info;
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the game board on");
    return;
  }
  if (Ins() && Group) {
    menu->BackTo(Group.get(), true);
    menu->Back(true);
  }
  Group = menu->Overlay({kTemplate}, framework::MakeArgs(info, std::move(desk), std::move(mvList)));
}

bool GameBoard::IsLocal() const {
  GameMode m = gameInfo.Mode;
  return m != GameMode::OnlinePvp && m != GameMode::StallGame;
}

// The layout is drawn for a 720x1280 phone. On a landscape screen
// (television) the seats and buttons stand in a column beside the board, the
// two centred together so that both sides keep the television's safe margin.
// On a taller phone the seats stay against the board (the layout anchors
// them to the screen's edges), so no empty band opens between them.
void GameBoard::ApplyLandscape() {
  auto place = [this](const char* name, Vector2 at) {
    if (RectTransform* t = transform().Find(name)) {
      t->SetAnchorMin({0.5f, 0.5f});
      t->SetAnchorMax({0.5f, 0.5f});
      t->SetAnchoredPosition(at);
    }
  };
  if (!framework::AdaptorManager::IsLandscape()) {
    RectTransform* boardRect = transform().Find("Board");
    if (!boardRect) return;
    const Vector2 at = boardRect->anchoredPosition();
    const float half = boardRect->sizeDelta().y / 2;
    constexpr float kGap = 8, kSeatHalf = 75;
    place("TopSeat", {0, at.y + half + kGap + kSeatHalf});
    place("BottomSeat", {0, at.y - half - kGap - kSeatHalf});
    return;
  }
  // Column and board, 700 and 696 wide with a gap of 100: centred, they
  // leave about 210 units on each side of a 16:9 screen.
  constexpr float kColumn = -400, kBoard = 400;
  place("Board", {kBoard, 0});
  place("TopSeat", {kColumn, 200});
  place("BottomSeat", {kColumn, -200});
  place("Buttons", {kColumn, -440});
  place("Status", {kColumn, 440});
  place("Verdict/Panel", {kBoard, 0});
}

void GameBoard::Start() {
  if (wired_) return;
  wired_ = true;
  ApplyLandscape();
  OwnerToken me = Token();
  if (UndoBtn) UndoBtn->onClick.AddListener([this] { OnUndo(); }, me);
  if (HintBtn) HintBtn->onClick.AddListener([this] { OnHint(); }, me);
  if (LeaveBtn) LeaveBtn->onClick.AddListener([this] { OnLeave(); }, me);
  if (VerdictLeaveBtn) VerdictLeaveBtn->onClick.AddListener([this] { OnLeave(); }, me);
  if (AgainBtn)
    AgainBtn->onClick.AddListener([this] { RefreshDialog(gameInfo, deskInfo, false, {}); }, me);
  CChess::EvtGameEnd.Register([this](auto&, auto&) { OnGameEnd(); }, me);
  CChess::EvtUndo.Register(
      [this](auto&, auto&) {
        if (VerdictPanel) VerdictPanel->SetActive(false);
      },
      me);
}

void GameBoard::OnUIShowArgs(board::GameInfo info, std::shared_ptr<board::DeskInfo> desk,
                             std::optional<std::vector<int>> mvList) {
  Start();
  RefreshDialog(info, std::move(desk), false, std::move(mvList));
}

void GameBoard::RefreshDialog(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk,
                              bool, std::optional<std::vector<int>> mvList) {
  gameInfo = info;
  deskInfo = std::move(desk);
  if (VerdictPanel) VerdictPanel->SetActive(false);
  if (TopName) TopName->SetText(gameInfo.OppPlayer.Name);
  if (BottomName) BottomName->SetText(gameInfo.MyPlayer.Name);
  if (!Chess) return;
  ShowBoardSkin();
  Chess->Clean();
  CChess::EvtEnter.Trigger();
  if (IsLocal()) {
    Chess->StartGame(gameInfo, std::move(mvList));
  } else {
    Log::Warning("[Game] an online game waits for the server's start");
  }
}

void GameBoard::ShowBoardSkin() {
  runtime::Image* image =
      Chess->Board ? Chess->Board->gameObject().GetComponent<runtime::Image>() : nullptr;
  if (!image) return;
  const int id = SkinInUse(core::ItemType::ChessSkin, core::SkinModule::DefaultChessSkin);
  image->SetSprite(core::SkinModule::BoardTexture(id), core::SkinModule::BoardSpriteName(id));
}

void GameBoard::OnUIClose() {
  // A closed game stops the engine and drops its answer.
  if (Chess) Chess->Clean();
  if (Group && Group->Token().expired()) Group.reset();
  SingleUiBehaviour<GameBoard>::OnUIClose();
}

namespace {

// May the seat of `side` take back in an engine game or a puzzle? Only once
// it has moved, so that no card is spent on a take-back that cannot happen;
// not after a game against the engine has ended, nor after a solved puzzle.
bool CardUndoAllowed(const CChess& chess, GameMode mode, int side) {
  if (side < 0 || side > 1 || chess.Players[side].Step() < 1) return false;
  if (chess.State == GameState::End) {
    if (mode == GameMode::LocalAi) return false;
    if (chess.WinSide == side) return false;
  }
  return chess.Result != GameResult::Timeout;
}

// Spends one undo card, then takes back for `side`; the screen may have
// closed by the time the server answers.
void SpendCardAndUndo(const core::ItemInfoPtr& card, Ref<CChess> chess, int side, bool stat) {
  card->Use(1, {}, [card, chess, side, stat](bool ok) {
    if (!ok || !chess) return;
    chess->UndoMove(side);
    if (stat && card->Data) {
      json::JObjectPtr param = json::JObject::New();
      param->Add("id", card->Data->ID);
      core::StatEvent::道具_使用.Trigger(param);
    }
  });
}

}  // namespace

void GameBoard::OnUndo() {
  if (!Chess || Chess->Busy) return;
  const GameMode mode = gameInfo.Mode;
  if (mode == GameMode::LocalPvp) {
    Chess->UndoLastMove();
    return;
  }
  if (mode != GameMode::LocalAi && mode != GameMode::LocalEndGame) return;
  // Against the engine and in a puzzle a take-back costs an undo card; one
  // is bought from the prop shop when none is left.
  const int side = gameInfo.MySide;
  if (!CardUndoAllowed(*Chess, mode, side)) return;
  core::Client* client = core::Client::Ins();
  core::ItemInfoPtr card =
      client && client->Bag ? client->Bag->AcquireItemInfo(core::ItemType::BackCard) : nullptr;
  if (!card) {
    Log::Warning("[Game] no undo card entry: the take-back is refused");
    return;
  }
  Ref<CChess> chess(Chess.get());
  if (card->Amount() >= 1) {
    SpendCardAndUndo(card, chess, side, true);
    return;
  }
  core::ShopItemDataPtr offer =
      client->Shop ? client->Shop->GetPropByType(core::ItemType::BackCard) : nullptr;
  if (!offer) {
    Log::Warning("[Game] the prop shop sells no undo card");
    return;
  }
  using framework::LocalizedUtil;
  core::PlayerLinks::ShowConfirm(
      LocalizedUtil::t("UNDO_BTN_ON_CLICK_1", {offer->CurrencyAmount}), [offer, card, chess, side] {
        core::Client* c = core::Client::Ins();
        const auto& me = c && c->Player ? c->Player->Me() : nullptr;
        const int coins = me && me->Coin ? me->Coin->Amount() : 0;
        if (coins < offer->CurrencyAmount) {
          core::PlayerLinks::ShowTip(LocalizedUtil::t("UI_UNDOBTN_ONCLICK"));
          core::PlayerLinks::OpenMall();
          return;
        }
        offer->Buy([card, chess, side](bool ok) {
          if (ok && chess) SpendCardAndUndo(card, chess, side, false);
        });
      });
}

void GameBoard::OnHint() {
  if (!Chess) return;
  Ref<CChess> chess(Chess.get());
  Chess->SearchHint(HINT_DEPTH, [chess](int mv) {
    if (chess && mv) chess->AddMove(mv & 255, mv >> 8, false);
  });
}

void GameBoard::OnLeave() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) return;
  if (framework::UIGroup* g = Group.get()) {
    menu->BackTo(g, true);
    menu->Back(true);
  }
}

std::string GameBoard::VerdictLine() const {
  using framework::LocalizedUtil;
  if (!Chess) return "";
  GameResult r = Chess->Result;
  int win = Chess->WinSide;
  if (r == GameResult::Draw || win < 0) return LocalizedUtil::t("GAME_BOARD_VERDICT_LINE");
  // The reason goes on a line of its own under who won, so that the longest
  // of them still fits the panel.
  const char* why = nullptr;
  switch (r) {
    case GameResult::Mate:
      why = "GAME_BOARD_VERDICT_LINE_6";
      break;
    case GameResult::GiveUp:
      why =
          Chess->LostByPerpetualCheck() ? "GAME_BOARD_VERDICT_LINE_5" : "GAME_BOARD_VERDICT_LINE_7";
      break;
    case GameResult::Timeout:
      why = "GAME_BOARD_VERDICT_LINE_8";
      break;
    case GameResult::Leave:
      why = "GAME_BOARD_VERDICT_LINE_9";
      break;
    default:
      break;
  }
  const char* who =
      gameInfo.Mode == GameMode::LocalPvp
          ? (win == 0 ? "GAME_BOARD_VERDICT_LINE_1" : "GAME_BOARD_VERDICT_LINE_2")
          : (win == gameInfo.MySide ? "GAME_BOARD_VERDICT_LINE_3" : "GAME_BOARD_VERDICT_LINE_4");
  std::string line = LocalizedUtil::t(who);
  if (why) line += "\n" + LocalizedUtil::t(why);
  return line;
}

void GameBoard::OnGameEnd() {
  if (VerdictText) VerdictText->SetText(VerdictLine());
  if (VerdictPanel) VerdictPanel->SetActive(true);
  // On a television the remote's focus moves onto the panel, or Return would
  // still press the board's buttons hidden behind it.
  if (framework::FocusManager::TVMode && AgainBtn) {
    if (auto* item = AgainBtn->gameObject().GetComponent<framework::FocusItem>())
      framework::FocusManager::Ins().Focus(item);
  }
}

void GameBoard::Update() {
  if (!Chess || !StatusText) return;
  std::string line;
  if (Chess->State == GameState::Playing) {
    if (Chess->Thinking())
      line = framework::LocalizedUtil::t("GAME_BOARD_UPDATE_2");
    else if (Chess->Pos.sdPlayer() == 0)
      line = framework::LocalizedUtil::t("GAME_BOARD_UPDATE");
    else
      line = framework::LocalizedUtil::t("GAME_BOARD_UPDATE_1");
  }
  if (StatusText->text() != line) StatusText->SetText(line);
}

void GameBoard::Fields(FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("Chess", SlotFor(Chess));
  v.Reference("UndoBtn", SlotFor(UndoBtn));
  v.Reference("HintBtn", SlotFor(HintBtn));
  v.Reference("LeaveBtn", SlotFor(LeaveBtn));
  v.Reference("TopName", SlotFor(TopName));
  v.Reference("BottomName", SlotFor(BottomName));
  v.Reference("StatusText", SlotFor(StatusText));
  v.Reference("VerdictPanel", SlotFor(VerdictPanel));
  v.Reference("VerdictText", SlotFor(VerdictText));
  v.Reference("AgainBtn", SlotFor(AgainBtn));
  v.Reference("VerdictLeaveBtn", SlotFor(VerdictLeaveBtn));
}

}  // namespace xq::game
