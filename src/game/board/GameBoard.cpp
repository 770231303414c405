/*
 * Runs the game screen from opening to result. Show stores the description in CChess::GameInfo and
 * covers the menu stack; OnUIShowArgs then wires the controls once and calls RefreshDialog, which
 * clears the screen and sets it up by mode, local games through CommonLocalSetUp and desks through
 * DeskSetUp. Game and network events arrive through listeners tied to activeLife_, Update drives
 * the back key, stopwatch and status line, and OnGameEnd packs the finished game for GameReward.
 * The open flag, the group and the CChess hooks are static, so hooks look up the live board and
 * test it for null.
 */
#include "game/board/GameBoard.h"

#include <cstdio>

#include "board/endgame/EndGameLevel.h"
#include "core/ads/AdsModule.h"
#include "core/audio/AudioManager.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/EventManager.h"
#include "core/client/SystemModule.h"
#include "core/items/BagModule.h"
#include "core/items/SkinModule.h"
#include "core/links/IStallModel.h"
#include "core/links/IVipModel.h"
#include "core/links/PlayerLinks.h"
#include "core/network/NetworkModule.h"
#include "core/player/FriendModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerCounter.h"
#include "core/player/PlayerModule.h"
#include "core/shop/ShopModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UiGrey.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/BoardLinks.h"
#include "game/board/GameReward.h"
#include "game/board/LocalGameOverDialog.h"
#include "game/board/LocalSelectBoard.h"
#include "game/board/OnlineGamePanel.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/BoardWidgets.h"
#include "game/board/widgets/CChessWaitTip.h"
#include "game/board/widgets/ChatDialog.h"
#include "game/board/widgets/ShowByMode.h"
#include "game/board/widgets/UndoBtn.h"
#include "game/endgame/EndGameModel.h"
#include "json/JToken.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Log.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Broadcast.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Input.h"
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
  // The effect is a child of the controller and can go with it before the 1.2 seconds are up, so
  // the timer holds a Ref and checks it instead of keeping a raw pointer.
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
  // Registered only when absent, so a type that other code registered earlier is left as it is.
  if (!ComponentRegistry::Has(PlayerInfoItem::kTypeName))
    ComponentRegistry::Register<PlayerInfoItem>();
  if (!ComponentRegistry::Has(OnlineGamePanel::kTypeName))
    ComponentRegistry::Register<OnlineGamePanel>();
  RegisterBoardWidgets();
  UndoBtn::Register();
  LocalGameOverDialog::Register();
  // The local result dialog's ways back into the open board.
  LocalGameOverLinks& over = LocalGameOverLinks::Ins();
  // Each link is filled only while empty, so one installed earlier stays in force. The lambdas
  // look up the board on every call instead of capturing it, which keeps them valid while boards
  // close and reopen.
  if (!over.EventState)
    over.EventState = []() -> GameEventState* {
      GameBoard* b = GameBoard::Ins();
      return b ? b->eventState.get() : nullptr;
    };
  if (!over.ShowNextLevel)
    over.ShowNextLevel = [](bool show) {
      if (GameBoard* b = GameBoard::Ins(); b && b->nextLevel) b->nextLevel->SetActive(show);
    };
  if (!over.LevelChanged)
    over.LevelChanged = [](const board::EndGameLevel& level) {
      if (GameBoard* b = GameBoard::Ins()) b->ShowLevelName(level.DisplayName());
    };
  if (!over.ExitFocus)
    over.ExitFocus = []() -> framework::FocusItem* {
      GameBoard* b = GameBoard::Ins();
      return b ? b->ExitFocus.get() : nullptr;
    };
  // Mode-dependent parts re-evaluate themselves when the board turns into a
  // replay.
  static bool answers = false;
  // The broadcast handler is added once per process, however often RegisterComponents is called,
  // so a replay does not notify the parts twice.
  if (!answers) {
    answers = true;
    runtime::Broadcast::On<ShowByMode>(kShowViewRecord, &ShowByMode::ShowViewRecord);
  }
  CChess::FirstStep = [] {
    if (GameBoard* b = GameBoard::Ins(); b && b->eventState) b->eventState->firstStep();
  };
}

GameBoard::GameBoard() { SetShowArgsHandler(&GameBoard::OnUIShowArgs); }

// A board made by copying installs the handler as well, bound to GameBoard's own OnUIShowArgs, so
// it too can receive show arguments.
GameBoard::GameBoard(const GameBoard& o) : ComponentOf(o) {
  SetShowArgsHandler(&GameBoard::OnUIShowArgs);
}

void GameBoard::Show(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk,
                     std::optional<std::vector<int>> mvList) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the game board on");
    return;
  }
  // The description is copied before an open board closes: `info` may be
  // that board's own.
  board::GameInfo next = info;
  // The first call returns to the open board's group from whatever lies over it, and the second
  // closes that group itself.
  if (isOpen && Group) {
    menu->BackTo(Group.get(), true);
    menu->Back(true);
  }
  // The store comes before Cover because the arguments are built from CChess::GameInfo; `next` has
  // been moved from and must not be used after this.
  CChess::GameInfo = std::move(next);
  IsGaming = true;
  Group = menu->Cover({kTemplate}, false,
                      framework::MakeArgs(CChess::GameInfo, std::move(desk), std::move(mvList)));
}

// Converts wall-clock milliseconds to ticks. The integer division is exact only while
// kTicksPerSecond is a multiple of 1000.
int64_t GameBoard::NowTicks() {
  return FrameLoop::Ins().clock().UnixMillis() * (kTicksPerSecond / 1000);
}

// Formats ticks as minutes and seconds with at least two digits each: 125 seconds give m = 2 and s
// = 5, so "02:05". There is no hour part, and 6000 seconds give "100:00". A negative span,
// possible when the clock is set back, shows as "00:00".
std::string GameBoard::StopwatchText(int64_t ticks) {
  if (ticks < 0) ticks = 0;
  const int64_t seconds = ticks / kTicksPerSecond;
  const int64_t m = seconds / 60, s = seconds % 60;
  return std::to_string(m / 10) + std::to_string(m % 10) + ":" + std::to_string(s / 10) +
         std::to_string(s % 10);
}

std::string GameBoard::WatcherText(const board::DeskInfo& desk) {
  return framework::LocalizedUtil::t("GAME_BOARD_ON_UI_SHOW") + std::to_string(desk.watcher);
}

// Local means every mode but the two played at a desk, so replays and the daily endgame count as
// local, and so would a mode added later.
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
  // Anchors a part to its parent's centre, so that `at` is an offset from there. A name the layout
  // lacks is skipped.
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
    // The seat offset is half the board's height plus 83 (the gap of 8 and half a seat, 75). A
    // board 700 high at y = 0 puts the seats at 433 and -433.
    const float half = boardRect->sizeDelta().y / 2;
    constexpr float kGap = 8, kSeatHalf = 75;
    place("TopSeat", {0, at.y + half + kGap + kSeatHalf});
    place("BottomSeat", {0, at.y - half - kGap - kSeatHalf});
    return;
  }
  // Column and board, 700 and 696 wide with a gap of 100: centred, they
  // leave about 210 units on each side of a 16:9 screen.
  constexpr float kColumn = -400, kBoard = 400;
  // Offsets count from the centre: the column spans -750 to -50 and the board 52 to 748. Parts of
  // the column are written relative to kColumn, so they move with it.
  place("Board", {kBoard, 0});
  place("TopSeat", {kColumn, 200});
  place("BottomSeat", {kColumn, -200});
  place("Buttons", {kColumn, -440});
  place("Verdict/Panel", {kBoard, 0});
  // This label and the next two land on the same spot, (-555, 440), so they depend on not showing
  // text at the same time.
  place("Titles", {kColumn - 155, 440});
  place("StallTitle", {kColumn - 155, 440});
  place("WatchNum", {kColumn - 155, 440});
  place("Status", {kColumn + 110, 440});
  place("BtnGroup", {kColumn + 350, 440});
  place("Battery", {kColumn - 330, 500});
  place("DailyPanel", {kColumn, -200});
  place("OnlinePanel", {kBoard, 0});
  place("StallReady", {kBoard, 230});
  place("WaitTip", {kBoard, 0});
  place("MenuBox", {kColumn + 350, 405});
  place("NextLevel", {kColumn, -340});
}

// The undo button's clicks go to its own widget, in every mode (its own
// listener goes whenever the board rewires its buttons).
void GameBoard::ForwardUndo() {
  if (!UndoBtn) return;
  // The field UndoBtn hides the class of the same name in this scope, so the widget type has to be
  // written with its namespace.
  auto* undo = UndoBtn->gameObject().GetComponent<game::UndoBtn>();
  // Returning before RemoveAllListeners leaves the button's existing listeners in place when it
  // carries no undo widget.
  if (!undo) return;
  Ref<game::UndoBtn> widget(undo);
  UndoBtn->onClick.RemoveAllListeners();
  // The widget is held by Ref and tested at the click, while the board's token ties the listener
  // to the board's own life.
  UndoBtn->onClick.AddListener(
      [widget] {
        if (widget) widget->onClick();
      },
      Token());
}

// Gives the local modes' buttons their handlers. All old listeners go first, so wiring again does
// not make one click act twice.
void GameBoard::WireLocalButtons() {
  OwnerToken me = Token();
  for (Button* b :
       {UndoBtn.get(), HintBtn.get(), LeaveBtn.get(), VerdictLeaveBtn.get(), AgainBtn.get()})
    if (b) b->onClick.RemoveAllListeners();
  // The undo widget acts for every local mode; its own listener went with
  // the others above, so the board hands the click on to it.
  ForwardUndo();
  if (HintBtn) HintBtn->onClick.AddListener([this] { OnHintClick(); }, me);
  if (LeaveBtn) LeaveBtn->onClick.AddListener([this] { OnBackClick(); }, me);
  if (VerdictLeaveBtn) VerdictLeaveBtn->onClick.AddListener([this] { OnLeave(); }, me);
  // Starts the same game again on the open screen, without a move list. RefreshDialog then
  // receives the board's own gameInfo by reference, so its first assignment copies the member onto
  // itself.
  if (AgainBtn)
    AgainBtn->onClick.AddListener([this] { RefreshDialog(gameInfo, deskInfo, false, {}); }, me);
}

void GameBoard::Start() {
  // OnUIShowArgs calls Start itself, so the body can be reached more than once; the flag keeps
  // layout, buttons and the undo listener from being set up twice.
  if (wired_) return;
  wired_ = true;
  ApplyLandscape();
  WireLocalButtons();
  OwnerToken me = Token();
  WireControls();
  // An undo can take back the move that ended the game, so the verdict must go. This listener
  // hangs on the board's full life, not on activeLife_, because Start registers it only once.
  CChess::EvtUndo.Register(
      [this](auto&, auto&) {
        if (VerdictPanel) VerdictPanel->SetActive(false);
      },
      me);
}

// The board's listeners while it is active; its own life token is renewed
// when it becomes inactive, which drops them all.
void GameBoard::ListenWhileActive() {
  // Renewing the life before registering also drops the listeners of an earlier call, so enabling
  // the board repeatedly does not stack them.
  activeLife_.Reset();
  OwnerToken me = activeLife_.Token();
  using core::EventManager;
  auto on = [me](const core::ClientEvent& e, std::function<void(const core::EventArgs&)> f) {
    e.Register([f = std::move(f)](auto&, const core::EventArgs& args) { f(args); }, me);
  };
  on(CChess::EvtStart, [this](auto&) { OnGameStart(); });
  on(CChess::EvtGameEnd, [this](const auto& a) { OnGameEnd(a); });
  on(core::NetworkModule::EvtConnect, [this](auto&) { OnConnect(); });
  on(core::NetworkModule::EvtDisconnect, [this](auto&) { OnDisconnect(); });
  on(EventManager::EventChangeStallDeskMaster, [this](auto&) { EventChangeMaster(); });
  on(EventManager::EventDeskChangeCoin, [this](const auto& a) { OnStallDeskChange(a); });
  on(EventManager::EventDeskChangeSetting, [this](const auto& a) { OnStallDeskChange(a); });
  on(EventManager::EndGame_OnStartGameEvent, [this](auto&) { EndGameStartGame(); });
  on(EventManager::EndGame_OnRefreshInfoEvent, [this](auto&) { EndGameBuyTicket(); });
  on(EventManager::EndGame_GetEndInfoEvent, [this](auto&) { RefreshDailyInfo(); });
  on(EventManager::EventOwnerReady, [this](const auto& a) { OnOwnerReady(a); });
}

// Registers the listeners anew on each activation, since OnDisable drops them, and clears a
// waiting tip left over from before.
void GameBoard::OnEnable() {
  ComponentOf::OnEnable();
  ListenWhileActive();
  HideWaiting();
}

void GameBoard::OnDisable() {
  activeLife_.Reset();
  ComponentOf::OnDisable();
}

void GameBoard::OnUIShowArgs(board::GameInfo info, std::shared_ptr<board::DeskInfo> desk,
                             std::optional<std::vector<int>> mvList) {
  // Must come before RefreshDialog, so that buttons and layout are ready when the first game is
  // set up.
  Start();
  isOpen = true;
  RefreshDialog(info, std::move(desk), false, std::move(mvList));
}

void GameBoard::ShowLevelName(const std::string& name) {
  if (Text* title = levelNameText()) title->SetText(name);
  if (levelNameText_en) levelNameText_en->SetText(name);
}

// More than a getter: each call switches on the title for the current orientation and switches off
// the other one. The result is null when the layout lacks that title, so callers test it.
Text* GameBoard::levelNameText() {
  const bool landscape = framework::AdaptorManager::IsLandscape();
  if (levelNameText_tv) levelNameText_tv->gameObject().SetActive(landscape);
  if (levelNameText_normal) levelNameText_normal->gameObject().SetActive(!landscape);
  return landscape ? levelNameText_tv.get() : levelNameText_normal.get();
}

namespace {

// The SetShown overloads ignore null, which lets callers pass parts that a layout may not have.
void SetShown(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
template <class T>
void SetShown(const Ref<T>& c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
// Being no template, this overload is chosen over the one above for Ref<GameObject>, so the object
// itself is switched.
void SetShown(const Ref<GameObject>& o, bool on) { SetShown(o.get(), on); }

core::Client* TheClient() { return core::Client::Ins(); }

// A player as a plate shows it: one without an avatar value (the second
// player at one device) gets the placeholder picture.
template <class P>
P ForPlate(const P& p) {
  // Works on a copy, so the game's or desk's own player data keeps its missing avatar; the value 0
  // is the number of the placeholder picture.
  P shown = p;
  if (!shown.Avatar || !(shown.Avatar->IsNumber() || shown.Avatar->IsString()))
    shown.Avatar = json::JToken::Create(0);
  return shown;
}

}  // namespace

// Fills a plate from a desk seat, or empties it for null. The plate is given the address of a
// local copy, which is valid only during the SetDeskPlayer call.
void GameBoard::SeatDeskPlayer(PlayerInfoItem& plate, const board::DeskPlayerInfo* player) {
  if (!player) {
    plate.SetDeskPlayer(nullptr);
    return;
  }
  const board::DeskPlayerInfo shown = ForPlate(*player);
  plate.SetDeskPlayer(&shown);
}

namespace {

// Gives 0 while there is no client or no player module, which callers compare with owner and seat
// ids like any other id.
int MyPlayerId() {
  core::Client* c = TheClient();
  return c && c->Player ? c->Player->ID : 0;
}

}  // namespace

// Turns the open screen over to another game. It hides what the previous mode showed, cleans the
// board, announces the entry and then lets the mode switch on its own parts. The order matters:
// the helpers read the gameInfo and deskInfo members, not the parameters, so each must be stored
// before the helpers that need it run.
void GameBoard::RefreshDialog(const board::GameInfo& info, std::shared_ptr<board::DeskInfo> desk,
                              bool isKicking, std::optional<std::vector<int>> mvList) {
  gameInfo = info;
  const GameMode mode = gameInfo.Mode;
  SetShown(stallReadyObj, false);
  SetShown(stallTip, false);
  if (VerdictPanel) VerdictPanel->SetActive(false);
  eventState = GameEventState::ForMode(mode);
  // A new game number and an empty hint slot separate this game from hints asked for in the one
  // before; OnUIClose does the same.
  hintGame_++;
  pendingHint_.reset();
  if (mode == GameMode::OnlinePvp && desk && desk->mode == engine::OnlineGameMode::Friend) {
    core::Client* c = TheClient();
    // Invitations are looked up by desk id. Without a client or friend module the player counts as
    // not invited, and the screen closes before the board is cleaned or the entry announced.
    const bool invited = c && c->Friend && c->Friend->InviteBattleRooms.count(desk->id) > 0;
    if (!invited) {
      // An invited battle at a desk the player holds no invitation for.
      Log::Warning("[Game] no invitation for friend desk " + std::to_string(desk->id));
      if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
      return;
    }
  }
  // Everything below needs the controller: ShowBoardSkin and CommonLocalSetUp use Chess without
  // testing it again.
  if (!Chess) return;
  ShowBoardSkin();
  Chess->Clean();
  if (PlayerInfoItem* bottom = playerInfoItemBottom.get()) {
    bottom->showMineInfo = mode != GameMode::ViewRecord;
    bottom->canClick = true;
    bottom->ForMe = true;
  }
  // Parts of single modes are all switched off here and the button group on, so each case below
  // names only what differs for it.
  SetShown(menuBox, false);
  SetShown(nextLevel, false);
  SetShown(dailyEndGameUI, false);
  SetShown(kickingBtn, false);
  SetShown(btnGroup, true);
  if (stallTitleText) SetShown(stallTitleText, false);
  if (watchNumLabel) SetShown(watchNumLabel, false);
  // The title is fetched in every mode, because levelNameText also picks the title for the
  // orientation. Only the local endgame skips the clearing, as its case writes the level's name.
  if (Text* title = levelNameText(); title && mode != GameMode::LocalEndGame) title->SetText("");
  // Listeners hear of the entry after the board is cleaned and before the mode's setup, so the new
  // game has not started yet.
  CChess::EvtEnter.Trigger();
  switch (mode) {
    case GameMode::StallGame: {
      deskInfo = std::move(desk);
      const std::shared_ptr<board::StallDeskInfo>& stall = gameInfo.StallDeskInfo;
      core::Client* c = TheClient();
      const std::optional<int32_t> stallId = c && c->Stall ? c->Stall->NowStallID() : std::nullopt;
      if (stallTitleText) {
        // The stall number falls back from the stall the player has entered to the one in the
        // desk's data, then to 0. In stall 3 at desk 12 the text receives 3 and 12.
        stallTitleText->SetText(framework::LocalizedUtil::t(
            "UI_GAMEBOARD_ONSTALLTIPCLICK",
            {stallId.value_or(stall ? stall->StallId : 0), stall ? stall->ID : 0}));
        SetShown(stallTitleText, true);
      }
      // Kicking is offered only to the desk's owner and only while somebody sits opposite;
      // OnGameStart hides the button again.
      SetShown(kickingBtn,
               stall && deskInfo && stall->OwnerID == MyPlayerId() && deskInfo->oppPlayer);
      if (watchNumLabel && deskInfo) watchNumLabel->SetText(WatcherText(*deskInfo));
      SetShown(btnGroup, false);
      DeskSetUp();
      // Comes after DeskSetUp, because any rewiring of the buttons would drop the forwarding
      // listener.
      ForwardUndo();
      StallDialogs(isKicking);
      if (undRedPoint) undRedPoint->SetText(-1);
      break;
    }
    case GameMode::OnlinePvp:
      deskInfo = std::move(desk);
      if (watchNumLabel && deskInfo) {
        watchNumLabel->SetText(WatcherText(*deskInfo));
        SetShown(watchNumLabel, true);
      }
      DeskSetUp();
      ForwardUndo();
      break;
    case GameMode::LocalEndGame: {
      // Dropping the desk keeps OnGameEnd from touching the seats of an online game played earlier
      // on this screen.
      deskInfo.reset();
      CloseOnline();
      std::string name;
      // A record that is missing or of another type leaves the name empty, which clears the title
      // instead of keeping the previous level's name.
      if (auto level = std::dynamic_pointer_cast<board::EndGameLevel>(gameInfo.Record))
        name = level->DisplayName();
      ShowLevelName(name);
      CommonLocalSetUp(std::move(mvList));
      break;
    }
    default:
      deskInfo.reset();
      CloseOnline();
      CommonLocalSetUp(std::move(mvList));
      break;
  }
  RefreshCollectBtn();
  // The mode rules run after the setup, so they have the last word over the visibility set above.
  ApplyModeRules();
  AskBanner();
}

// Hidden children are asked for too, since a part switched off by one mode must be found again to
// be shown in the next.
void GameBoard::ApplyModeRules() {
  for (ShowByMode* rule : gameObject().GetComponentsInChildren<ShowByMode>(true))
    rule->Apply(gameInfo.Mode);
}

// Shows how many hint cards the player has; a missing client, bag or card entry reads as 0.
void GameBoard::SetHintBadge() {
  core::Client* c = TheClient();
  core::ItemInfoPtr cards =
      c && c->Bag ? c->Bag->AcquireItemInfo(core::ItemType::TipCard) : nullptr;
  if (hintRedPoint) hintRedPoint->SetText(cards ? cards->Amount() : 0);
}

void GameBoard::AskBanner() {
  core::Client* c = TheClient();
  if (c && c->Ads) c->Ads->ShowBanner("", nullptr, nullptr, false);
}

// Sets up every mode without a desk: closes the online parts, fills both seats, starts the game
// and then adjusts the screen for the daily endgame. It must run after gameInfo is stored and with
// Chess present.
void GameBoard::CommonLocalSetUp(std::optional<std::vector<int>> mvList) {
  SetHintBadge();
  SetShown(onlinePanel, false);
  HideWaiting();
  if (PlayerInfoItem* bottom = playerInfoItemBottom.get()) {
    bottom->gameObject().SetActive(true);
    // The plate gets a pointer to this copy, which lives to the end of the block; ForPlate has
    // replaced a missing avatar in it.
    const core::PlayerInfo mine = ForPlate(gameInfo.MyPlayer);
    bottom->SetPlayer(&mine);
  }
  if (PlayerInfoItem* top = playerInfoItemTop.get()) {
    top->gameObject().SetActive(true);
    const core::PlayerInfo theirs = ForPlate(gameInfo.OppPlayer);
    top->SetPlayer(&theirs);
  }
  if (TopName) TopName->SetText(gameInfo.OppPlayer.Name);
  if (BottomName) BottomName->SetText(gameInfo.MyPlayer.Name);
  SetShown(hitBtn, true);
  SetShown(undoBtn, true);
  if (Text* title = levelNameText()) title->transform().parent()->gameObject().SetActive(true);
  Chess->StartGame(gameInfo, std::move(mvList));
  // The daily endgame takes back part of the common setup: the title's parent and the undo button
  // are hidden and the bottom plate is emptied, while the daily panel comes on.
  if (gameInfo.Mode == GameMode::DailyEndGame) {
    SetShown(hitBtn, true);
    if (Text* title = levelNameText()) title->transform().parent()->gameObject().SetActive(false);
    SetShown(undoBtn, false);
    if (PlayerInfoItem* bottom = playerInfoItemBottom.get()) bottom->SetPlayer(nullptr);
    SetShown(dailyEndGameUI, true);
    // An attempt starts its stopwatch here; the daily data's replies only
    // refresh the texts.
    ResetTimer();
    RefreshDailyInfo();
  }
}

// Picks the dialog for entering a stall desk; none opens for a kick. With owner 7, player 9 gets
// the rules. Player 7 gets them too while a game is running, and otherwise the stake dialog, or
// the timing rules when stakes are switched off.
void GameBoard::StallDialogs(bool isKicking) {
  if (isKicking) return;
  BoardLinks& links = BoardLinks::Ins();
  const std::shared_ptr<board::StallDeskInfo>& stall = gameInfo.StallDeskInfo;
  if (!stall) return;
  // The id of the player's seat at the desk goes first; the client's own id serves while no seat
  // is known.
  const int mine = deskInfo && deskInfo->myPlayer ? deskInfo->myPlayer->ID : MyPlayerId();
  const bool playing = deskInfo && deskInfo->state == GameState::Playing;
  if (mine != stall->OwnerID || playing) {
    if (links.ShowStallTips) links.ShowStallTips(stall);
    return;
  }
  core::Client* c = TheClient();
  const bool stakes = c && c->Config && c->Config->IsOpenStallStake;
  if (stakes) {
    if (links.ShowStallStake) links.ShowStallStake(stall);
  } else if (links.ShowStallTimingRules) {
    links.ShowStallTimingRules(stall);
  }
}

void GameBoard::ViewRecord(const board::GameInfo& info) {
  // Copied before Back, because `info` may belong to the screen that Back closes.
  board::GameInfo record = info;
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
  SetShown(menuBox, true);
  // Parts hidden by the finished game's mode are switched on before the broadcast; RefreshDialog
  // then applies the rules of the record's mode and hides what does not belong to it.
  for (ShowByMode* rule : gameObject().GetComponentsInChildren<ShowByMode>(true))
    rule->gameObject().SetActive(true);
  runtime::Broadcast::Send(gameObject(), kShowViewRecord, true);
  RefreshDialog(record, nullptr, false, std::nullopt);
}

// Only the bottom plate's side is compared. With an empty bottom plate or another side the top
// plate is returned unchecked, and it may be null.
PlayerInfoItem* GameBoard::GetPlayerItemBySide(int side) const {
  PlayerInfoItem* bottom = playerInfoItemBottom.get();
  if (bottom && bottom->Player() && bottom->Player()->Side == side) return bottom;
  return playerInfoItemTop.get();
}

// Restarts the stopwatch from zero; IsGaming is what makes Update refresh the texts each frame.
void GameBoard::ResetTimer() {
  IsGaming = true;
  start = NowTicks();
}

// The two nodes exclude each other and show only in a replay. An unset Collect counts as not
// collected.
void GameBoard::RefreshCollectBtn() {
  const bool replay = gameInfo.Mode == GameMode::ViewRecord;
  const bool collected = gameInfo.Collect.value_or(false);
  SetShown(unCollectNode, replay && collected);
  SetShown(collectNode, replay && !collected);
}

void GameBoard::RefreshStepAndTimer() {
  // The span is kept in a member because OnGameEnd passes it on as the attempt's time.
  current = NowTicks();
  pass = current - start;
  if (time) time->SetText(StopwatchText(pass));
  if (step && Chess) step->SetText(std::to_string(FullMoves(Chess->TotalMoves())));
}

void GameBoard::RefreshDailyInfo() {
  if (step && Chess) step->SetText(std::to_string(FullMoves(Chess->TotalMoves())));
  core::Client* c = TheClient();
  // The cast gives null when the client's endgame module is of another type, which is then treated
  // like no module.
  auto* model = c ? dynamic_cast<EndGameModel*>(c->EndGame) : nullptr;
  // Without the endgame module the day reads as empty.
  static const EndGameVo kNoDay;
  const EndGameVo& vo = model ? model->Vo() : kNoDay;
  if (info1)
    info1->SetText(framework::LocalizedUtil::t("GameBroad_RefreshDailyInfo_Info_1",
                                               {vo.JoinCount, vo.PassRate()}));
  if (info2) {
    // A best time of 0 means there is none to show, so the line is hidden. The time is in ticks;
    // 12.5 seconds' worth prints as "12.50".
    info2->gameObject().SetActive(vo.FastTime > 0);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f",
                  static_cast<double>(vo.FastTime) / static_cast<double>(kTicksPerSecond));
    info2->SetText(
        framework::LocalizedUtil::t("GameBroad_RefreshDailyInfo_Info_2", {vo.NickName, seconds}));
  }
}

void GameBoard::OnGameStart() {
  if (gameInfo.Mode == GameMode::OnlinePvp && deskInfo) {
    json::JObjectPtr param = json::JObject::New();
    param->Add(framework::LocalizedUtil::t("UI_GAMEBOARD_ONGAMESTART"),
               std::string(board::CChessOnline::ModeNameOf(deskInfo->mode)));
    PlayerInfoItem* top = playerInfoItemTop.get();
    // A robot opponent is reported whichever side the player has, while a human one is reported by
    // side 0 only, so the two clients of one match do not both count it.
    if (top && top->Robot)
      core::StatEvent::联机对战_匹配到机器人.Trigger(param);
    else if (gameInfo.MySide == 0)
      core::StatEvent::联机对战_匹配到真人.Trigger(param);
    core::StatEvent::联机对战_开战.Trigger(param);
  }
  if (core::AudioManager* audio = core::AudioManager::Ins()) audio->PlayRandomMusic();
  // OnGameEnd makes the same call with false, so the pair marks the span in which a game is
  // running.
  if (HintBtn) framework::UiGrey::SetBtnDisableGrey(HintBtn.get(), true);
  SetShown(nextLevel, false);
  SetShown(kickingBtn, false);
}

void GameBoard::OnDisconnect() {
  // Local games go on without a connection, so they show no offline mark. OnConnect has no such
  // test and clears the marks in every mode.
  if (IsLocal()) return;
  if (PlayerInfoItem* bottom = playerInfoItemBottom.get()) {
    SetShown(bottom->offlineNode, true);
    SetShown(bottom->disconnect, true);
  }
}

void GameBoard::OnConnect() {
  if (PlayerInfoItem* bottom = playerInfoItemBottom.get()) {
    SetShown(bottom->offlineNode, false);
    SetShown(bottom->disconnect, false);
  }
}

// The player became the stall desk's owner: between games the owner's
// stake or timing dialog opens.
void GameBoard::EventChangeMaster() {
  const std::shared_ptr<board::StallDeskInfo>& stall = gameInfo.StallDeskInfo;
  if (gameInfo.Mode != GameMode::StallGame || !stall) return;
  // A change of owner during a game opens nothing and leaves the ready state alone.
  if (Chess && Chess->State == GameState::Playing) return;
  BoardLinks& links = BoardLinks::Ins();
  core::Client* c = TheClient();
  framework::CommonTip::Show(framework::LocalizedUtil::t("GAMECLIENT_STALLMODULE_ONCHANGEMASTER"));
  if (c && c->Config && c->Config->IsOpenStallStake) {
    if (links.ShowStallStake) links.ShowStallStake(stall);
  } else if (links.ShowStallTimingRules) {
    links.ShowStallTimingRules(stall);
  }
  // The new owner is not ready: the owner readies with the stake or rule.
  OwnerToken me = Token();
  // The lambda captures nothing and takes all it needs as parameters: those are copied into the
  // coroutine's frame, whereas captures would go with the closure when this method returns.
  auto unready = [](GameBoard* self, OwnerToken me, bool wasReady,
                    core::IStallModel* model) -> runtime::Task<void> {
    // The stall module is told only when the seat was ready. Otherwise there is nothing to wait
    // for and the plate is updated at once.
    if (wasReady && model) co_await model->ChangeReady(false);
    // The board may have gone during the wait, so the token is tested before `self` is touched.
    if (me.expired()) co_return;
    core::StatEvent::联机对战_取消准备.Trigger(self->DeskModeParam());
    if (PlayerInfoItem* bottom = self->playerInfoItemBottom.get()) {
      bottom->SetReady(false);
      // The ready timer is stopped only if the bottom plate really shows this player.
      if (bottom->PlayerInfo && bottom->PlayerInfo->ID == MyPlayerId())
        bottom->SetReadyTimer(false);
    }
  };
  const bool wasReady =
      stall->DeskInfo && stall->DeskInfo->myPlayer && stall->DeskInfo->myPlayer->Ready;
  runtime::Spawn(unready(this, me, wasReady, c ? c->Stall : nullptr), me);
}

// The board's own stall desk changed its stake or rule: the tips dialog
// shows it, unless it is open already.
void GameBoard::OnStallDeskChange(const core::EventArgs& args) {
  const std::shared_ptr<board::StallDeskInfo>& stall = gameInfo.StallDeskInfo;
  if (gameInfo.Mode != GameMode::StallGame || !stall || args.empty()) return;
  // The first argument is the desk's id. The pointer form of any_cast gives null for another type
  // instead of throwing, and a change at desk 12 is ignored by a board showing desk 15.
  const int* id = std::any_cast<int>(&args[0]);
  if (!id || *id != stall->ID) return;
  BoardLinks& links = BoardLinks::Ins();
  if (links.StallTipsOpen && links.StallTipsOpen()) return;
  if (links.ShowStallTips) links.ShowStallTips(stall);
}

void GameBoard::StopStopwatch() { IsGaming = false; }

void GameBoard::OnRestartClick() {
  if (gameInfo.Mode != GameMode::DailyEndGame) return;
  core::Client* c = TheClient();
  // A VIP asks for the new attempt at once. Others confirm first and then pass through
  // DailyTryCheck, which looks at the tries left.
  if (c && c->VIP && c->VIP->IsVip()) {
    AskDailyAttempt();
    return;
  }
  // The answer can come after the board has closed, so the token is captured and tested before
  // `this` is used.
  OwnerToken me = Token();
  core::PlayerLinks::ShowConfirm(framework::LocalizedUtil::t("Tip_SpendChallengeStartAgain"),
                                 [this, me] {
                                   if (!me.expired()) DailyTryCheck();
                                 });
}

// A try left asks for a new attempt; without one, tries may be bought.
void GameBoard::DailyTryCheck() {
  core::Client* c = TheClient();
  auto* model = c ? dynamic_cast<EndGameModel*>(c->EndGame) : nullptr;
  if (!model) {
    Log::Error("[EndGame] no endgame module: no new daily attempt");
    return;
  }
  const EndGameVo& vo = model->Vo();
  // With 2 of 3 tries used a new attempt is asked for; with 3 of 3 the purchase dialog opens.
  if (vo.DailyTimes < vo.DailyTotal) {
    AskDailyAttempt();
    return;
  }
  // Stands in when the client has no system module. The client itself is known to exist here,
  // because the model was read from it.
  const core::SystemModule defaults;
  const core::SystemModule& sys = c->System ? *c->System : defaults;
  const int count = sys.EndGameBuyTimes;
  // The price covers the whole bundle: 5 tries at 20 coins cost 100. The same value is shown in
  // the dialog and compared with the coins on confirming.
  const int price = sys.EndGameTicketPrice * count;
  OwnerToken me = Token();
  using framework::LocalizedUtil;
  framework::CommonDialog::Confirm(
      LocalizedUtil::t("Times_NotEnough"),
      LocalizedUtil::t("EndGame_Buy_BattleTimes", {price, count}),
      [this, me, price] {
        if (me.expired()) return;
        // The client and the coins are read again on confirming, since both may have changed while
        // the dialog was open. Exactly the price is enough, and a missing coin entry counts as 0.
        core::Client* client = TheClient();
        const auto& mine = client && client->Player ? client->Player->Me() : nullptr;
        const int coins = mine && mine->Coin ? mine->Coin->Amount() : 0;
        if (coins < price) {
          core::PlayerLinks::ShowTip(LocalizedUtil::t("UI_SHOPPROPITEM_ONBUYCLICK"));
          return;
        }
        auto* m = client ? dynamic_cast<EndGameModel*>(client->EndGame) : nullptr;
        // This only buys. The attempt is asked for by EndGameBuyTicket, when
        // EndGame_OnRefreshInfoEvent arrives.
        if (m) runtime::Spawn(m->Proxy().OnBuyTimes(), Token());
      },
      nullptr);
}

// Only sends the request for the day held in the vo; the board acts when EndGame_OnStartGameEvent
// calls EndGameStartGame. Without the endgame module nothing happens.
void GameBoard::AskDailyAttempt() {
  core::Client* c = TheClient();
  auto* model = c ? dynamic_cast<EndGameModel*>(c->EndGame) : nullptr;
  if (model) runtime::Spawn(model->Proxy().OnStartGame(model->Vo().Day), Token());
}

// Tries were bought: a new attempt is asked for.
void GameBoard::EndGameBuyTicket() {
  core::Client* c = TheClient();
  auto* model = c ? dynamic_cast<EndGameModel*>(c->EndGame) : nullptr;
  if (model) runtime::Spawn(model->Proxy().OnStartGame(model->Vo().Day), Token());
}

// The stall ready box follows the owner's readiness events.
void GameBoard::OnOwnerReady(const core::EventArgs& args) {
  // An event with no argument, or whose first one is not a bool, is ignored instead of being read
  // as not ready.
  const bool* on = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
  if (!on) return;
  StallSetReadyTimer(*on);
}

// The picture sits on the same object as the board component. Chess must be set, which
// RefreshDialog checks before calling.
void GameBoard::ShowBoardSkin() {
  runtime::Image* image =
      Chess->Board ? Chess->Board->gameObject().GetComponent<runtime::Image>() : nullptr;
  if (!image) return;
  const int id = SkinInUse(core::ItemType::ChessSkin, core::SkinModule::DefaultChessSkin);
  image->SetSprite(core::SkinModule::BoardTexture(id), core::SkinModule::BoardSpriteName(id));
}

void GameBoard::OnUIClose() {
  // Read before the base's close runs, as that may change which board Ins returns.
  const bool current = Ins() == this;
  SingleUiBehaviour<GameBoard>::OnUIClose();
  isOpen = false;
  hintGame_++;
  pendingHint_.reset();
  // Leaving a game under way with a move played.
  if (Chess && Chess->State == GameState::Playing && Chess->TotalMoves() > 0 && eventState)
    eventState->leaveWhilePlaying();
  // The online part closes after leaveWhilePlaying, and Clean comes last, because the test above
  // still needs the game's state and move count.
  CloseOnline();
  // A closed game stops the engine and drops its answer.
  if (Chess) Chess->Clean();
  // Group is static and may already belong to a newer board, so an older one closing clears it
  // only if it was the live instance or if the group itself is gone.
  if (current || (Group && Group->Token().expired())) Group.reset();
}

void GameBoard::OnUIResume(bool fromCover) {
  SingleUiBehaviour<GameBoard>::OnUIResume(fromCover);
  // The number of hint cards may have changed while another screen covered the board.
  if (gameInfo.Mode == GameMode::DailyEndGame) SetHintBadge();
  AskBanner();
}

void GameBoard::OnLeave() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) return;
  // Screens lying over the board are left first, then the board's own group. Without a group
  // nothing is closed.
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
  // A negative winning side reads as a draw whatever the result says, so the code below can count
  // on a real winner.
  if (r == GameResult::Draw || win < 0) return LocalizedUtil::t("GAME_BOARD_VERDICT_LINE");
  // The reason goes on a line of its own under who won, so that the longest
  // of them still fits the panel.
  const char* why = nullptr;
  switch (r) {
    case GameResult::Mate:
      why = "GAME_BOARD_VERDICT_LINE_6";
      break;
    case GameResult::GiveUp:
      // Losing by perpetual check is recorded as giving up, so the controller is asked which of
      // the two it was.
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

void GameBoard::OnGameEnd(const core::EventArgs& args) {
  if (HintBtn) framework::UiGrey::SetBtnDisableGrey(HintBtn.get(), false);
  // Nobody is ready for the next game yet.
  for (PlayerInfoItem* plate : {playerInfoItemBottom.get(), playerInfoItemTop.get()})
    if (plate) plate->SetReady(false);
  if (deskInfo) {
    // The desk's data is cleared along with the plates, so filling a plate from the desk again
    // does not bring back the old ready mark.
    if (deskInfo->myPlayer) deskInfo->myPlayer->Ready = false;
    if (deskInfo->oppPlayer) deskInfo->oppPlayer->Ready = false;
  }
  const GameMode mode = gameInfo.Mode;
  // A replay that reaches its end has no verdict, result dialog or reward; only the hint button
  // and ready marks above are reset.
  if (mode == GameMode::ViewRecord) return;
  EndedGame ended;
  ended.gameInfo = gameInfo;
  ended.deskInfo = deskInfo;
  if (Chess) {
    ended.result = Chess->Result;
    ended.winSide = Chess->WinSide;
    ended.mySide = Chess->MyPlayer().Side;
  }
  // A desk whose result dialog is not there yet keeps the verdict panel; the
  // other modes open their own result dialog.
  const ResultDialogKind dialog = GameReward::Route(ended, {}).dialog;
  // The online dialogs count only while their hooks are set. A desk game routed to the Online
  // dialog without OnlineGameOverShow therefore shows the verdict panel, while a local mode does
  // not.
  const bool hasDialog =
      IsLocal() || (dialog == ResultDialogKind::SeasonMatch && GameReward::RankMatchOverShow) ||
      (dialog == ResultDialogKind::Online && GameReward::OnlineGameOverShow);
  if (!hasDialog) {
    if (VerdictText) VerdictText->SetText(VerdictLine());
    if (VerdictPanel) VerdictPanel->SetActive(true);
    // On a television the remote's focus moves onto the panel, or Return
    // would still press the board's buttons hidden behind it.
    if (framework::FocusManager::TVMode && AgainBtn) {
      if (auto* item = AgainBtn->gameObject().GetComponent<framework::FocusItem>())
        framework::FocusManager::Ins().Focus(item);
    }
  } else if (VerdictPanel) {
    VerdictPanel->SetActive(false);
  }
  if (mode == GameMode::DailyEndGame) {
    core::Client* c = TheClient();
    auto* model = c ? dynamic_cast<EndGameModel*>(c->EndGame) : nullptr;
    // The day is 0 without the endgame module. The stopwatch is read once more after this, so that
    // the time handed on is that of the end and not of the last frame.
    ended.day = model ? model->Vo().Day : 0;
    RefreshStepAndTimer();
    ended.passTicks = pass;
  }
  // Called last, when the result, day and time are all filled in; Route above needed only the
  // game, desk and result.
  GameReward::OnGameEnd(ended, args);
}

void GameBoard::Update() {
  // The back key runs the leave flow.
  if (BackPressed()) OnBackClick();
  // Any release of the pointer or of Escape (or of Return on a television)
  // closes the drop-down menu a moment later, after a button under the
  // release has had its click.
  if (menuBox && menuBox->activeSelf() &&
      (Input::GetPointerUp() || Input::GetKeyUp(KeyCode::Escape) ||
       (framework::FocusManager::TVMode && Input::GetKeyUp(KeyCode::Return))))
    DelayShowMenuBox(false, kMenuCloseDelay);
  RunPendingHint();
  if (IsGaming) RefreshStepAndTimer();
  // Only the status line depends on these two, so the back key, menu, hint and stopwatch are
  // handled before this return.
  if (!Chess || !StatusText) return;
  std::string line;
  if (Chess->State == GameState::Playing) {
    // Thinking is tested before the side to move, so the engine's turn shows as thinking and not
    // as a side's turn. Outside play the line stays empty, which clears the text.
    if (Chess->Thinking())
      line = framework::LocalizedUtil::t("GAME_BOARD_UPDATE_2");
    else if (Chess->Pos.sdPlayer() == 0)
      line = framework::LocalizedUtil::t("GAME_BOARD_UPDATE");
    else
      line = framework::LocalizedUtil::t("GAME_BOARD_UPDATE_1");
  }
  // Update runs every frame, so the text is set only when it changes.
  if (StatusText->text() != line) StatusText->SetText(line);
}

// Lists the references by the names a layout uses, so changing a string breaks the link to layouts
// naming it. Some names differ only slightly: UndoBtn takes the clicks, while undoBtn is what
// CommonLocalSetUp shows and hides.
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
  v.Reference("playerInfoItemTop", SlotFor(playerInfoItemTop));
  v.Reference("playerInfoItemBottom", SlotFor(playerInfoItemBottom));
  v.Reference("onlinePanel", SlotFor(onlinePanel));
  v.Reference("WaitTip", SlotFor(WaitTip));
  v.Reference("menuBox", SlotFor(menuBox));
  v.Reference("btnGroup", SlotFor(btnGroup));
  v.Reference("nextLevel", SlotFor(nextLevel));
  v.Reference("kickingBtn", SlotFor(kickingBtn));
  v.Reference("hitBtn", SlotFor(hitBtn));
  v.Reference("undoBtn", SlotFor(undoBtn));
  v.Reference("hintRedPoint", SlotFor(hintRedPoint));
  v.Reference("undRedPoint", SlotFor(undRedPoint));
  v.Reference("levelNameText_tv", SlotFor(levelNameText_tv));
  v.Reference("levelNameText_normal", SlotFor(levelNameText_normal));
  v.Reference("levelNameText_en", SlotFor(levelNameText_en));
  v.Reference("watchNumLabel", SlotFor(watchNumLabel));
  v.Reference("stallTitleText", SlotFor(stallTitleText));
  v.Reference("dailyEndGameUI", SlotFor(dailyEndGameUI));
  v.Reference("step", SlotFor(step));
  v.Reference("time", SlotFor(time));
  v.Reference("info1", SlotFor(info1));
  v.Reference("info2", SlotFor(info2));
  v.Reference("collectNode", SlotFor(collectNode));
  v.Reference("unCollectNode", SlotFor(unCollectNode));
  v.Reference("stallReadyObj", SlotFor(stallReadyObj));
  v.Reference("stallReadyTimeText", SlotFor(stallReadyTimeText));
  v.Reference("stallTip", SlotFor(stallTip));
  v.Reference("ExitFocus", SlotFor(ExitFocus));
}

}  // namespace xq::game
