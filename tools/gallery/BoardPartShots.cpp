/*
 * Opens parts of the game board and the avatar dialog with sample data, each paired with a
 * function that closes it. The avatar shots put a sample frame model into the client and fill its
 * bag before the dialog opens; their close function steps back and restores the former model. The
 * board strip needs no board: it builds a canvas and two player plates in code, then sets their
 * states by hand. The strip's root and the sample frames are kept in static storage between open
 * and close.
 */
#include "BoardPartShots.h"

#include <memory>
#include <string>

#include "core/client/Client.h"
#include "core/client/Defines.h"
#include "core/client/EventManager.h"
#include "core/items/BagModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TimeUtil.h"
#include "framework/ui/UIMod.h"
#include "game/board/PlayerInfoItem.h"
#include "game/board/widgets/BatteryIcon.h"
#include "game/board/widgets/CChessWaitTip.h"
#include "game/board/widgets/ChatDialog.h"
#include "game/board/widgets/TurnTimer.h"
#include "lobby/profile/ChangeAvatarDialog.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"
#include "shop/events/AvatarFrameModel.h"

namespace xq::gallery {

namespace {

using runtime::GameObject;
using runtime::Vector2;

void BackOne() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

// The frame model of the sample client, with the frame table and a bag that
// holds one frame for good and one for two minutes.
struct SampleFrames {
  shop::AvatarFrameModel model;
  // The client's own frame model, put back when the shot closes.
  core::BaseModule* standIn = nullptr;
  // Set after the first attempt to load the tables, so later shots do not load them again.
  bool ready = false;
};
SampleFrames& Frames() {
  static SampleFrames frames;
  return frames;
}

void UseSampleFrames() {
  core::Client* c = core::Client::Ins();
  if (!c) return;
  SampleFrames& f = Frames();
  if (!f.ready) {
    framework::JsonLiteDB db;
    if (core::Client::LoadDataTables(db)) f.model.Init(db, nullptr);
    f.ready = true;
  }
  // Saves the client's pointer only when it is not already the sample model. Otherwise a second
  // open would save the sample as the one to restore.
  if (c->AvatarFrame != &f.model) f.standIn = c->AvatarFrame;
  c->AvatarFrame = &f.model;
  const int64_t now = framework::TimeUtil::Timestamp();
  // Frame 401 has no end time; frame 402 ends 125 seconds from now, which leaves five seconds for
  // the dialog to open while still showing two minutes. Frame 403 is left out, which is what the
  // for-sale shot relies on.
  if (c->Bag)
    c->Bag->InitInfo(json::JToken::Parse(R"({"a":{"id":401,"amount":1},"b":{"id":402,"amount":1,)"
                                         R"("validTime":)" +
                                         std::to_string(now + 125) + "}}"));
  // The player wears frame 401, which the bag holds. The avatar, the ring and the bag's content
  // are not put back by DropSampleFrames.
  if (c->Player && c->Player->Me()) {
    c->Player->Me()->Avatar = json::JToken::Create(6);
    c->Player->Me()->Ring = 401;
  }
}

void DropSampleFrames() {
  // Closes the dialog before the model is swapped, so the dialog does not lose its sample data
  // while open.
  BackOne();
  core::Client* c = core::Client::Ins();
  // Restores only while the sample model is in place; a model that something else has set since is
  // kept.
  if (c && c->AvatarFrame == &Frames().model) c->AvatarFrame = Frames().standIn;
}

void ShowFrameTab(int frameId) {
  // The model and bag must be ready before the dialog is shown, since it presents what they hold.
  UseSampleFrames();
  lobby::ChangeAvatarDialog::Show();
  lobby::ChangeAvatarDialog* d = lobby::ChangeAvatarDialog::Open();
  if (!d) return;
  d->OnTabClick(true, "1");
  // The selection is stored before the event is sent, so a handler that reads the model finds the
  // same frame id that the event carries.
  Frames().model.isSerecc = frameId;
  core::EventManager::AvatarFrame_OnClickEvent.Trigger({frameId});
}

// Places a new object under the parent; pos is an offset from the child's anchor, not a screen
// position.
GameObject* Child(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetSizeDelta(size);
  o->transform().SetAnchoredPosition(pos);
  return o;
}

runtime::Text* Label(GameObject* parent, const std::string& name, const std::string& text,
                     Vector2 size, Vector2 pos, int fontSize, runtime::Color color) {
  auto* t = Child(parent, name, size, pos)->AddComponent<runtime::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->alignment = runtime::TextAnchor::MiddleCenter;
  // Text here is decoration, so it must not catch clicks meant for something behind it.
  t->SetRaycastTarget(false);
  return t;
}

runtime::Image* Picture(GameObject* parent, const std::string& name, const char* atlas,
                        const std::string& sprite, Vector2 size, Vector2 pos) {
  auto* img = Child(parent, name, size, pos)->AddComponent<runtime::Image>();
  // The sprite is named by atlas and sprite name, so a plate can mix art from several atlases.
  img->SetSprite(atlas, sprite);
  img->SetRaycastTarget(false);
  return img;
}

// A plate as the board's layouts build one: avatar, ring, name, rank, marks,
// the turn ring, the clocks, the ready countdown and the chat bubble.
game::PlayerInfoItem* Plate(GameObject* parent, Vector2 pos, bool top) {
  const runtime::Color ink{0.29f, 0.18f, 0.08f, 1};
  GameObject* o = Child(parent, top ? "TopPlate" : "BottomPlate", {660, 170}, pos);
  o->AddComponent<runtime::Shape>()->SetColor({0.96f, 0.90f, 0.78f, 0.95f});
  auto* plate = o->AddComponent<game::PlayerInfoItem>();
  // The top plate is the opponent's and the bottom one the player's own, so this one flag follows
  // from the position.
  plate->ForMe = !top;
  plate->avatar = Picture(o, "Avatar", "art/Avatars", "0", {110, 110}, {-250, 0});
  plate->ring = Picture(o, "Ring", "art/RingSkinView", "i_ring401", {132, 132}, {-250, 0});
  GameObject* turn = Child(o, "Turn", {150, 150}, {-250, 0});
  auto* timer = turn->AddComponent<game::TurnTimer>();
  timer->ring =
      Picture(turn, "TurnRing", game::TurnTimer::kAtlas, "d_progress", {150, 150}, {0, 0});
  // A filled image draws only a part of its sprite, which lets the ring show the share of time
  // left.
  timer->ring->type = runtime::Image::Type::Filled;
  timer->ring->fillOrigin = 2;
  timer->fx =
      Picture(turn, "Spark", game::TurnTimer::kAtlas, "d_progress_effect", {150, 150}, {0, 0});
  plate->turnTimer = timer;
  plate->nickname = Label(o, "Name", "", {300, 44}, {-20, 40}, 30, ink);
  plate->rankName = Label(o, "Rank", "", {300, 36}, {-20, 0}, 24, {0.55f, 0.40f, 0.25f, 1});
  GameObject* clocks = Child(o, "Clocks", {300, 40}, {-20, -45});
  // Both clock labels hang under this node, so switching it on or off shows or hides them
  // together.
  plate->timerNode = clocks;
  plate->totalTimeRemain = Label(clocks, "Total", "", {150, 40}, {-75, 0}, 22, ink);
  plate->stepTimeRemain = Label(clocks, "Step", "", {150, 40}, {75, 0}, 22, ink);
  plate->finalCDText = Label(o, "FinalCD", "", {120, 120}, {250, 0}, 72, {0.78f, 0.05f, 0.05f, 1});
  // The plate's field wants the object and not the image, so the picture's owner is taken.
  plate->readyNode =
      &Picture(o, "Ready", game::TurnTimer::kAtlas, "ready_mark", {48, 48}, {-190, -50})
           ->gameObject();
  // Sits at the same spot as the final countdown, so the two are not meant to show together on one
  // plate.
  GameObject* readyTimer = Child(o, "ReadyTimer", {90, 90}, {250, 0});
  readyTimer->AddComponent<runtime::Shape>()->kind = runtime::Shape::Kind::Circle;
  plate->readyTimerNode = readyTimer;
  plate->readyTimerText = Label(readyTimer, "Count", "", {90, 90}, {0, 0}, 40, ink);
  plate->offlineNode =
      &Picture(o, "Offline", game::TurnTimer::kAtlas, "offline_mark", {48, 48}, {-310, -50})
           ->gameObject();
  // An empty node without graphics: it gives the plate an object to switch but draws nothing.
  plate->disconnect = Child(o, "Disconnect", {10, 10}, {0, 0});
  // The bubble points to the middle of the strip: below the top plate, above the bottom one. With
  // half-heights of 85 and 45, an offset of 120 makes it overlap the plate's edge by 10 units.
  GameObject* bubble = Child(o, "Bubble", {300, 90}, {150, top ? -120.0f : 120.0f});
  bubble->AddComponent<runtime::Image>()->SetSprite(game::TurnTimer::kAtlas, "chat_bubble");
  plate->chatMsgNode = bubble->AddComponent<runtime::CanvasGroup>();
  plate->chatMsgText = Label(bubble, "Text", "", {270, 60}, {0, 6}, 24, ink);
  // Hidden at first; a chat line brings it up.
  bubble->SetActive(false);
  return plate;
}

// The strip: both plates (the opponent waiting with the ready countdown and a
// chat line, the player with the clocks and a red turn ring), the battery
// gauge and the board's wait overlay.
GameObject* strip = nullptr;

void ShowStrip(bool zh) {
  core::Client* c = core::Client::Ins();
  GameObject* root = GameObject::Create("BoardStrip");
  // Remembered at once, so HideStrip can destroy the whole tree through its root.
  strip = root;
  auto* canvas = root->AddComponent<runtime::Canvas>();
  canvas->SetSortingOrder(500);
  auto* scaler = root->AddComponent<runtime::CanvasScaler>();
  const bool landscape = runtime::Scene::Ins().ScreenWidth() > runtime::Scene::Ins().ScreenHeight();
  scaler->referenceResolution = landscape ? Vector2{1920, 1080} : Vector2{720, 1280};
  // Landscape scales by height (1) and portrait by width (0). The outermost parts then fit: a
  // plate reaches 380 + 85 = 465 of the 540 units above the centre, and its width of 660 stays
  // within 720.
  scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
  GameObject* back = Child(root, "Back", {0, 0}, {0, 0});
  // Anchors at opposite corners with a size of zero make the background as large as the canvas.
  back->transform().SetAnchorMin({0, 0});
  back->transform().SetAnchorMax({1, 1});
  back->AddComponent<runtime::Shape>()->SetColor({0.55f, 0.38f, 0.22f, 1});

  core::PlayerInfo opp;
  opp.ID = 100002;
  opp.Name = zh ? "江边客" : "Riverside";
  opp.Avatar = json::JToken::Create(3);
  opp.Ring = 402;
  opp.NScore = 1480;
  board::DeskPlayerInfo seated;
  // Copies the player into the base part of the seat; the seat's own fields keep their defaults.
  static_cast<core::PlayerInfo&>(seated) = opp;
  game::PlayerInfoItem* top = Plate(root, {0, 380}, true);
  top->SetDeskPlayer(&seated);
  top->SetReadyTimer(true);
  // Written after the countdown has started, so the picture shows a fixed number.
  top->readyTimerText->SetText("17");
  top->ShowChatById(2);

  core::PlayerInfo mine;
  mine.ID = c && c->Player && c->Player->Me() ? c->Player->Me()->ID : 1;
  mine.Name = zh ? "楚河汉界" : "RiverBank";
  mine.Avatar = json::JToken::Create(6);
  mine.RScore = 1620;
  game::PlayerInfoItem* bottom = Plate(root, {0, -380}, false);
  bottom->SetPlayer(&mine);
  // The texts and nodes below are set by hand after SetPlayer, so that its own updates do not
  // overwrite them.
  bottom->nickname->SetText(mine.Name);
  bottom->timerNode->SetActive(true);
  bottom->totalTimeRemain->SetText(
      framework::LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_TotalTime") + "08:42");
  bottom->stepTimeRemain->SetText(
      framework::LocalizedUtil::t("WatchBoard_Top_Top_PlayerInfo2_Timer_StepTime") + "00:12");
  // Three tenths of the ring remain, and the ring is red.
  bottom->turnTimer->Set(0.3f, true);
  bottom->finalCDText->gameObject().SetActive(true);
  bottom->finalCDText->SetText("12");
  // No game runs behind the strip: the plate's clock step would hide the
  // ring and the countdown again.
  bottom->SetEnabled(false);

  GameObject* battery = Child(root, "Battery", {48, 24}, {300, 500});
  // Kept inactive until the fill image is assigned, so the gauge first comes to life with its
  // slider in place.
  battery->SetActive(false);
  battery->AddComponent<runtime::Image>()->SetSprite(game::TurnTimer::kAtlas, "battery_frame");
  auto* fill = Picture(battery, "Fill", game::TurnTimer::kAtlas, "battery_fill", {36, 16}, {-3, 0});
  // Filled along the horizontal, so the charge shows as the width of the bar.
  fill->type = runtime::Image::Type::Filled;
  fill->fillMethod = runtime::Image::FillMethod::Horizontal;
  battery->AddComponent<game::BatteryIcon>()->slider = fill;
  battery->SetActive(true);

  GameObject* wait = Child(root, "WaitTip", {420, 120}, {0, 0});
  // Built inactive for the same reason as the battery: the tip's group and text are wired before
  // it is shown.
  wait->SetActive(false);
  auto* group = wait->AddComponent<runtime::CanvasGroup>();
  wait->AddComponent<runtime::Shape>()->SetColor({0, 0, 0, 0.6f});
  auto* tip = wait->AddComponent<game::CChessWaitTip>();
  tip->CanvasGroup = group;
  tip->Tip = &Label(wait, "Tip", framework::LocalizedUtil::t("GameBoard_Online_Waiting"), {400, 60},
                    {0, 0}, 30, {1, 1, 1, 1})
                  ->gameObject();
  tip->Show();
  tip->Tip->SetActive(true);  // as it shows after its second
}

void HideStrip() {
  // Clearing the pointer makes a second close harmless and leaves none to a destroyed object.
  if (strip) GameObject::Destroy(strip);
  strip = nullptr;
}

}  // namespace

// The three frame shots differ only in the frame id: 401 is owned for good, 402 is timed and 403
// is not in the bag. Every shot that calls UseSampleFrames must close with DropSampleFrames, or
// the client keeps the sample model.
std::vector<BoardPartShot> BoardPartShots() {
  return {
      {"ChatDialog", [](bool) { game::ChatDialog::Show(); }, BackOne},
      {"ChangeAvatarDialog",
       [](bool) {
         UseSampleFrames();
         lobby::ChangeAvatarDialog::Show();
       },
       DropSampleFrames},
      {"ChangeAvatarDialogFrameOwned", [](bool) { ShowFrameTab(401); }, DropSampleFrames},
      {"ChangeAvatarDialogFrameTimed", [](bool) { ShowFrameTab(402); }, DropSampleFrames},
      {"ChangeAvatarDialogFrameForSale", [](bool) { ShowFrameTab(403); }, DropSampleFrames},
      {"BoardStrip", ShowStrip, HideStrip},
  };
}

}  // namespace xq::gallery
