/*
 * Opens the rank and season screens on sample data. Most entries start with Begin, which lends
 * modules to the client and installs a sample network, and finish with End, which steps back and
 * undoes both. The strip instead builds its own canvas of badges and rows, borrows the modules
 * without a network and has its own closer. The loan, the strip's root and the rank dialog's
 * static Type are shared between entries, so a picture has to be closed before the next one opens.
 */
#include "RankShots.h"

#include <string>

#include "board/DeskInfo.h"
#include "board/GameInfo.h"
#include "core/client/Client.h"
#include "core/links/INetworkReq.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/rpc/RPCReq.h"
#include "framework/rpc/RPCRouter.h"
#include "framework/ui/UIMod.h"
#include "game/board/PlayerIconItem.h"
#include "json/JToken.h"
#include "lobby/rank/GetTicket.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankIcon.h"
#include "lobby/rank/RankListItem.h"
#include "lobby/rank/RankMatchDialog.h"
#include "lobby/rank/RankMatchOverDialog.h"
#include "lobby/rank/RankModel.h"
#include "lobby/rank/ScoreRuleDialog.h"
#include "lobby/rank/SeasonManual.h"
#include "lobby/rank/SeasonModule.h"
#include "lobby/rank/SeasonRankDialog.h"
#include "lobby/rank/SeasonRecord.h"
#include "lobby/rank/SeasonSettlementDialog.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"

namespace xq::gallery {

namespace {

using runtime::GameObject;
using runtime::Vector2;

// Root of the strip between ShowStrip and HideStrip, null when none is up.
GameObject* strip = nullptr;
// The gallery's client runs without the lobby's modules; the rank screens
// read the shipped tier and reward tables through a season module and the
// leaderboards through a rank module lent while they are shown.
core::ISeasonModule* lentSeason = nullptr;
// This and lentSeason hold what the client had before the loan, possibly null, so that
// ReturnSeason can put it back. They do not point to the lent modules.
core::BaseModel* lentRank = nullptr;
// True from LendSeason to ReturnSeason. It keeps a second loan from overwriting the saved pointers
// with the lent modules.
bool lent = false;

lobby::SeasonModule& Season() {
  static lobby::SeasonModule season;
  static bool loaded = false;
  // The load is tried once: the flag is set even when the tables cannot be read, and the module is
  // then returned without Init. The database lives only inside this block, so Init has to take
  // what it needs from it.
  if (!loaded) {
    framework::JsonLiteDB db;
    if (core::Client::LoadDataTables(db)) season.Init(db, nullptr);
    loaded = true;
  }
  return season;
}

void LendSeason() {
  core::Client* c = core::Client::Ins();
  if (!c || lent) return;
  static lobby::RankModel rank;
  // The old pointers are saved before the slots are filled. A module the client already has stays
  // in place, and only an empty slot gets a lent one.
  lentSeason = c->Season;
  lentRank = c->Rank;
  if (!c->Season) c->Season = &Season();
  if (!c->Rank) c->Rank = &rank;
  // The shipped season, with a skin of every kind.
  Season().SetSeason(1, 1);
  lent = true;
}

void ReturnSeason() {
  core::Client* c = core::Client::Ins();
  // Without a loan the client is left untouched, because the saved pointers would then mean
  // nothing.
  if (c && lent) {
    c->Season = lentSeason;
    c->Rank = lentRank;
  }
  lent = false;
}

// Answers the rank and season requests at once with sample players.
class SampleSeason final : public core::INetworkReq {
 public:
  bool zh = true;
  int topCount = 3;

  void Req(const std::string& action, json::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    json::JTokenPtr ret;
    if (action == "User.FetchRankList" || action == "Season.FetchRankList") {
      const bool season = action == "Season.FetchRankList";
      // A season request without parameters counts as 50 rows.
      const int count = season && param ? param->Item("count")->OptInt(50) : 50;
      // A short season list, of three places or fewer, gets topCount rows, and the others get
      // eight. With topCount 1, a request for 3 returns one row and a request for 50 returns
      // eight. The user list ignores topCount.
      ret = Board(season, season && count <= 3 ? topCount : 8);
    } else if (action == "Season.Clear") {
      ret = json::JToken::Parse(R"({"cur":1500,"remain":12,"curId":1,"ticket":2,"rewards":[]})");
    }
    std::optional<std::string> error;
    // An action outside the three above has no sample and is answered with an error.
    if (!ret) error = "no sample";
    onDone(framework::RPCResp(framework::RPCReq::Make(1, action, std::move(param)), error, ret,
                              nullptr));
  }
  framework::RPCRouter& Router() override { return router_; }

 private:
  json::JTokenPtr Board(bool season, int rows) const {
    const char* names[] = {"棋圣",     "Flying Horse", "江东客",    "Cannon Fire",
                           "小卒过河", "马后炮",       "Iron Rook", "楚河汉界"};
    const char* en[] = {"Sage",        "Flying Horse", "East River", "Cannon Fire",
                        "Little Pawn", "Horse Cannon", "Iron Rook",  "RiverBank"};
    auto list = json::JArray::New();
    // rows must not exceed eight, the length of both name arrays. The scores fall with the place,
    // so the list is already in order: i = 2 gives index 3, rScore 2300 and sScore 2270.
    for (int i = 0; i < rows; i++) {
      auto row = json::JObject::New();
      row->Add("id", 900001 + i);
      row->Add("name", zh ? names[i] : en[i]);
      row->Add("avatar", 1 + i % 15);
      row->Add("index", i + 1);
      row->Add("rScore", 2600 - i * 150);
      row->Add("nScore", 9800 - i * 700);
      row->Add("fans", 320 - i * 31);
      row->Add("sScore", 2750 - i * 240);
      row->Add("win", 40 - i * 3);
      row->Add("lose", 8 + i);
      row->Add("draw", 2);
      list->Add(row);
    }
    auto me = json::JObject::New();
    me->Add("id", 100001);
    me->Add("name", zh ? "楚河汉界" : "RiverBank");
    me->Add("avatar", 6);
    // The own entry travels beside the list, not in it. It has place 23 in a season and 0, for no
    // place, on the user boards.
    me->Add("index", season ? 23 : 0);
    me->Add("rScore", 900);
    me->Add("nScore", 1200);
    me->Add("fans", 3);
    me->Add("sScore", 820);
    me->Add("win", 5);
    me->Add("lose", 4);
    auto out = json::JObject::New();
    out->Add("me", me);
    out->Add("list", list);
    return out;
  }
  framework::RPCRouter router_;
};

SampleSeason& Network() {
  // Static because the installed pointer is used after Begin has returned.
  static SampleSeason network;
  return network;
}

// Every rank screen shot starts with the lent modules and the sample network.
void Begin(bool zh, int topCount = 3) {
  // Modules and network must be in place before a screen is shown, so openers call Begin first.
  // The language and topCount are written each time, since the shared network would otherwise keep
  // the last picture's values.
  LendSeason();
  Network().zh = zh;
  Network().topCount = topCount;
  core::INetworkReq::Install(&Network());
}

void End() {
  // Steps back while the modules and the network are still there, then undoes what Begin did. It
  // takes off one level, so an opener that ends here may stack only one.
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
  core::INetworkReq::Install(nullptr);
  // Puts the static Type back to 1, the value ShowStrip also leaves behind, so the next picture
  // does not start on another board.
  lobby::RankDialog::Type = 1;
  ReturnSeason();
}

template <class T>
T* TopOf() {
  // Looks through the top group in item order and returns the first component of the wanted type.
  // The result is null when there is no menu, group or match, so callers have to test it.
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  framework::UIGroup* g = menu ? menu->TopGroup() : nullptr;
  if (!g) return nullptr;
  for (const auto& item : g->items)
    if (item.Instance)
      if (T* t = item.Instance->GetComponent<T>()) return t;
  return nullptr;
}

void Leaderboard(bool zh, int tab) {
  Begin(zh);
  lobby::RankDialog::Show();
  // Tabs count from 1 and the buttons from 0, so tab 3 is tabBtns[2]. Tab 1 is left as Show opened
  // it, and the size is checked before the button is read.
  if (auto* d = TopOf<lobby::RankDialog>())
    if (tab > 1 && static_cast<int>(d->tabBtns.size()) >= tab && d->tabBtns[tab - 1])
      d->tabBtns[tab - 1]->SetActive(true);
}

// A season match that ended with the change on the own (red) side.
void Result(bool zh, int change, engine::GameResult result, int winner) {
  Begin(zh);
  auto desk = std::make_shared<board::DeskInfo>();
  desk->result = result;
  desk->winner = winner;
  desk->recordID = 1;
  desk->myPlayer = std::make_shared<board::DeskPlayerInfo>();
  // The own player sits on side 0 here and in info.MySide below, and the two must agree. The
  // winner uses the same numbering: 0 is a win, 1 a loss and SIDE_NONE a draw.
  desk->myPlayer->Side = 0;
  desk->myPlayer->SScore = 1500;
  board::GameInfo info = board::GameInfo::OnlinePvp(engine::OnlineGameMode::SeasonMatch);
  info.MySide = 0;
  auto scores = json::JArray::New();
  // The own change comes first because the own side is 0, followed by its mirror: -12 gives [-12,
  // 12].
  scores->Add(change);
  scores->Add(-change);
  // Shown 0.3 s in, so the gallery's half second catches the count midway.
  lobby::RankMatchOverDialog::Show(scores, 0.3f, info, desk);
}

void Settlement(bool zh, bool skin) {
  Begin(zh);
  lobby::SeasonSettlementDialog::Show(
      1620, 770, 1,
      json::JToken::Parse(skin ? R"([{"id":10,"amount":4000,"change":1500},
                                     {"id":10,"amount":7000,"change":3000},
                                     {"id":404,"amount":1,"change":1},
                                     {"id":304,"amount":1,"change":1}])"
                               : R"([{"id":10,"amount":1500,"change":500}])")
          ->GetArray());
}

void BackOne() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

GameObject* Child(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetSizeDelta(size);
  o->transform().SetAnchoredPosition(pos);
  return o;
}

runtime::Image* Picture(GameObject* parent, const std::string& name, const std::string& sprite,
                        Vector2 size, Vector2 pos) {
  // The sprite is taken from the rank icon atlas, so a name passed here has to exist there, the
  // crown of a leaderboard row included.
  auto* img = Child(parent, name, size, pos)->AddComponent<runtime::Image>();
  img->SetSprite(lobby::RankIcon::kIconAtlas, sprite);
  return img;
}

runtime::Text* Label(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos,
                     int fontSize) {
  auto* t = Child(parent, name, size, pos)->AddComponent<runtime::Text>();
  t->SetFontSize(fontSize);
  t->SetColor({1, 0.95f, 0.85f, 1});
  return t;
}

// A badge at the position: tier picture, name picture, bar and ten stars.
lobby::RankIcon* Badge(GameObject* parent, const std::string& name, Vector2 pos) {
  GameObject* o = Child(parent, name, {240, 240}, pos);
  auto* icon = o->AddComponent<lobby::RankIcon>();
  // The badge's parts are wired by hand, and all of them are set before the badge is returned
  // because the caller gives it a score at once.
  icon->rankIcon = Picture(o, "Tier", "i_rank_101", {128, 128}, {0, 40});
  icon->rankName = Picture(o, "Name", "", {120, 40}, {0, -44});
  Picture(o, "BarBack", "bar_bg", {200, 18}, {0, -76});
  // Has the same size and place as BarBack and fills horizontally, so a partly filled bar lets the
  // background show beside it.
  icon->scoreSlider = Picture(o, "Bar", "bar_fill", {200, 18}, {0, -76});
  icon->scoreSlider->type = runtime::Image::Type::Filled;
  icon->scoreSlider->fillMethod = runtime::Image::FillMethod::Horizontal;
  for (int j = 0; j < lobby::RankIcon::kStars; j++) {
    // The column is j % 5 - 2, which centres five stars 38 units apart: j = 3 gives x = 38, and j
    // = 5 starts again at -76.
    GameObject* slot = Child(o, "Star" + std::to_string(j), {34, 34},
                             {static_cast<float>((j % 5 - 2) * 38), -108});
    auto* star = slot->AddComponent<lobby::RankStar>();
    // The gray and the light picture lie on the same spot, and the star holds both objects so that
    // it can switch between them.
    star->grayStar = &Picture(slot, "Gray", "star_off", {32, 32}, {0, 0})->gameObject();
    star->lightStar = &Picture(slot, "Light", "star_on", {32, 32}, {0, 0})->gameObject();
    icon->RankStars[j] = star;
  }
  return icon;
}

lobby::RankListItem* Row(GameObject* parent, const std::string& name, Vector2 pos) {
  GameObject* o = Child(parent, name, {660, 96}, pos);
  o->AddComponent<runtime::Shape>()->SetColor({0.32f, 0.2f, 0.12f, 1});
  auto* row = o->AddComponent<lobby::RankListItem>();
  // The crown, the place number and the dash for no rank share the spot at x = -280, as
  // alternatives for UpdateCell to choose from.
  row->crown = Picture(o, "Crown", "crown_1", {64, 56}, {-280, 0});
  row->notCrownNode = Child(o, "NotCrown", {64, 56}, {-280, 0});
  // The number is a child of the NotCrown node, so hiding that node hides the number too.
  row->rankNumLabel = Label(row->notCrownNode.get(), "Number", {64, 56}, {0, 0}, 30);
  row->noRank = &Label(o, "NoRank", {64, 56}, {-280, 0}, 30)->gameObject();
  row->noRank->GetComponent<runtime::Text>()->SetText("-");
  GameObject* plate = Child(o, "Player", {260, 80}, {-100, 0});
  row->player = plate->AddComponent<game::PlayerIconItem>();
  row->player->nickname = Label(plate, "Name", {240, 40}, {0, 14}, 26);
  row->player->rankName = Label(plate, "Rank", {240, 30}, {0, -20}, 20);
  row->rateLabel = Label(o, "Rate", {160, 40}, {120, 0}, 22);
  row->scoreLabel = Label(o, "Score", {120, 40}, {260, 0}, 26);
  return row;
}

void ShowStrip(bool zh) {
  // Only the modules are lent. The rows are fed from data made below, so no network is installed.
  LendSeason();
  GameObject* root = GameObject::Create("RankStrip");
  strip = root;
  auto* canvas = root->AddComponent<runtime::Canvas>();
  canvas->SetSortingOrder(500);
  auto* scaler = root->AddComponent<runtime::CanvasScaler>();
  // Landscape is laid out for a height of 1080 and portrait for a width of 720; the match value
  // selects the axis that sets the scale.
  const bool landscape = runtime::Scene::Ins().ScreenWidth() > runtime::Scene::Ins().ScreenHeight();
  scaler->referenceResolution = landscape ? Vector2{1920, 1080} : Vector2{720, 1280};
  scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
  GameObject* back = Child(root, "Back", {0, 0}, {0, 0});
  // Anchors in opposite corners with a zero size delta stretch the background over the whole root,
  // whatever the screen's shape.
  back->transform().SetAnchorMin({0, 0});
  back->transform().SetAnchorMax({1, 1});
  back->AddComponent<runtime::Shape>()->SetColor({0.55f, 0.38f, 0.22f, 1});

  // One badge a tier, each at another star count (the shipped rows are 30
  // to 80 points wide from 0).
  const int scores[] = {75, 480, 1010, 1750, 2700};
  // Three badges go in the upper row and two in the lower one: i = 4 gives x = (4 % 3 - 1) * 230 =
  // 0 and y = 170.
  for (int i = 0; i < 5; i++) {
    Badge(root, "Badge" + std::to_string(i),
          {static_cast<float>((i % 3 - 1) * 230), static_cast<float>(i < 3 ? 430 : 170)})
        ->SetRankIcon(scores[i]);
  }
  const char* names[] = {"棋圣", "Flying Horse", "江东客", "Cannon Fire"};
  const char* en[] = {"Sage", "Flying Horse", "East River", "Cannon Fire"};
  // Type is static, so it is set before the first UpdateCell and put back to 1 after the last one.
  lobby::RankDialog::Type = 2;
  for (int i = 0; i < 4; i++) {
    auto data = json::JObject::New();
    data->Add("id", 900001 + i);
    data->Add("name", zh ? names[i] : en[i]);
    data->Add("nScore", 2300 - i * 120);
    data->Add("win", 30 - i * 4);
    data->Add("lose", 10 + i);
    // Gives places 1, 2 and 3 and then 12, so the fourth row shows a place number where the others
    // have crowns.
    data->Add("index", i + 1 == 4 ? 12 : i + 1);
    Row(root, "Row" + std::to_string(i), {0, static_cast<float>(-10 - i * 104)})->UpdateCell(data);
  }
  auto mine = json::JObject::New();
  mine->Add("id", 100001);
  mine->Add("name", zh ? "楚河汉界" : "RiverBank");
  mine->Add("nScore", 1200);
  // Place 0 means unranked, which gives the own row its dash.
  mine->Add("index", 0);
  Row(root, "Mine", {0, -470})->UpdateCell(mine);
  lobby::RankDialog::Type = 1;
}

void HideStrip() {
  // The strip was never on the menu, so it is destroyed directly, with no step back. Clearing the
  // pointer keeps a second call from destroying it again.
  if (strip) GameObject::Destroy(strip);
  strip = nullptr;
  ReturnSeason();
}

// The season history: three seasons, so the list loops.
class SampleLog final : public core::INetworkReq {
 public:
  void Req(const std::string& action, json::JObjectPtr param, bool, OnDone onDone, bool,
           bool) override {
    // The same list answers any action and no error is reported, so this network suits only the
    // history screen.
    json::JTokenPtr ret = json::JToken::Parse(
        R"([{"id":1,"score":420},{"id":2,"score":1180},{"id":3,"score":2050}])");
    onDone(framework::RPCResp(framework::RPCReq::Make(1, action, std::move(param)), std::nullopt,
                              ret, nullptr));
  }
  framework::RPCRouter& Router() override { return router_; }

 private:
  framework::RPCRouter router_;
};

}  // namespace

std::vector<RankShot> RankShots() {
  // Entries opened through Begin must close with End, or the loan and the network would outlast
  // the picture. The rule dialogs borrow nothing, so BackOne is enough for them.
  return {
      {"ScoreRuleDialog_Rank", [](bool) { lobby::ScoreRuleDialog::Show(1); }, BackOne},
      {"ScoreRuleDialog_Score", [](bool) { lobby::ScoreRuleDialog::Show(2); }, BackOne},
      {"RankStrip", ShowStrip, HideStrip},
      {"RankDialog_Power", [](bool zh) { Leaderboard(zh, 1); }, End},
      {"RankDialog_Score", [](bool zh) { Leaderboard(zh, 2); }, End},
      {"RankDialog_Fans", [](bool zh) { Leaderboard(zh, 3); }, End},
      {"SeasonRankDialog",
       [](bool zh) {
         Begin(zh);
         lobby::SeasonRankDialog::Show();
       },
       End},
      {"RankMatchDialog_TopOne",
       [](bool zh) {
         Begin(zh, 1);
         lobby::RankMatchDialog::Show();
       },
       End},
      {"RankMatchDialog_TopThree",
       [](bool zh) {
         Begin(zh, 3);
         lobby::RankMatchDialog::Show();
       },
       End},
      {"GetTicket",
       [](bool zh) {
         Begin(zh);
         lobby::GetTicket::Show(nullptr);
       },
       End},
      {"RankMatchOver_Win", [](bool zh) { Result(zh, 30, engine::GameResult::Mate, 0); }, End},
      {"RankMatchOver_Loss", [](bool zh) { Result(zh, -12, engine::GameResult::GiveUp, 1); }, End},
      {"RankMatchOver_Draw",
       [](bool zh) { Result(zh, 0, engine::GameResult::Draw, engine::SIDE_NONE); }, End},
      {"RankUp",
       [](bool zh) {
         Begin(zh);
         lobby::RankUpOrDownDialog::Show(true, 1330);
       },
       End},
      {"RankDown",
       [](bool zh) {
         Begin(zh);
         lobby::RankUpOrDownDialog::Show(false, 1313);
       },
       End},
      {"SeasonManual",
       [](bool zh) {
         Begin(zh);
         lobby::SeasonManual::Show();
       },
       End},
      {"SeasonRecord",
       [](bool zh) {
         Begin(zh);
         static SampleLog log;
         // Has to follow Begin, which installs its own network and would displace this one. End
         // uninstalls whichever is in place.
         core::INetworkReq::Install(&log);
         lobby::SeasonRecord::Show();
       },
       End},
      {"SeasonSettlement_Coins", [](bool zh) { Settlement(zh, false); }, End},
      {"SeasonSettlement_Skins", [](bool zh) { Settlement(zh, true); }, End},
      {"NewSeason",
       [](bool zh) {
         Begin(zh);
         lobby::NewSeason::Show(770);
       },
       End},
  };
}

}  // namespace xq::gallery
