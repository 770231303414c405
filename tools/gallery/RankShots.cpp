#include "RankShots.h"

#include <string>

#include "core/client/Client.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/ui/UIMod.h"
#include "game/board/PlayerIconItem.h"
#include "json/JToken.h"
#include "lobby/rank/RankDialog.h"
#include "lobby/rank/RankIcon.h"
#include "lobby/rank/RankListItem.h"
#include "lobby/rank/ScoreRuleDialog.h"
#include "lobby/rank/SeasonModule.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/Text.h"

namespace xq::gallery {

namespace {

using runtime::GameObject;
using runtime::Vector2;

GameObject* strip = nullptr;
// The gallery's client runs without the lobby's modules; the badges read
// the shipped tier table through a season module lent for the strip.
core::ISeasonModule* lentFrom = nullptr;
bool lent = false;

void LendSeason() {
  core::Client* c = core::Client::Ins();
  if (!c || c->Season) return;
  static lobby::SeasonModule season;
  static bool loaded = false;
  if (!loaded) {
    framework::JsonLiteDB db;
    if (core::Client::LoadDataTables(db)) season.Init(db, nullptr);
    loaded = true;
  }
  lentFrom = c->Season;
  c->Season = &season;
  lent = true;
}

void ReturnSeason() {
  core::Client* c = core::Client::Ins();
  if (c && lent) c->Season = lentFrom;
  lent = false;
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
  icon->rankIcon = Picture(o, "Tier", "i_rank_101", {128, 128}, {0, 40});
  icon->rankName = Picture(o, "Name", "", {120, 40}, {0, -44});
  Picture(o, "BarBack", "bar_bg", {200, 18}, {0, -76});
  icon->scoreSlider = Picture(o, "Bar", "bar_fill", {200, 18}, {0, -76});
  icon->scoreSlider->type = runtime::Image::Type::Filled;
  icon->scoreSlider->fillMethod = runtime::Image::FillMethod::Horizontal;
  for (int j = 0; j < lobby::RankIcon::kStars; j++) {
    GameObject* slot = Child(o, "Star" + std::to_string(j), {34, 34},
                             {static_cast<float>((j % 5 - 2) * 38), -108});
    auto* star = slot->AddComponent<lobby::RankStar>();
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
  row->crown = Picture(o, "Crown", "crown_1", {64, 56}, {-280, 0});
  row->notCrownNode = Child(o, "NotCrown", {64, 56}, {-280, 0});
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
  LendSeason();
  GameObject* root = GameObject::Create("RankStrip");
  strip = root;
  auto* canvas = root->AddComponent<runtime::Canvas>();
  canvas->SetSortingOrder(500);
  auto* scaler = root->AddComponent<runtime::CanvasScaler>();
  const bool landscape = runtime::Scene::Ins().ScreenWidth() > runtime::Scene::Ins().ScreenHeight();
  scaler->referenceResolution = landscape ? Vector2{1920, 1080} : Vector2{720, 1280};
  scaler->matchWidthOrHeight = landscape ? 1.0f : 0.0f;
  GameObject* back = Child(root, "Back", {0, 0}, {0, 0});
  back->transform().SetAnchorMin({0, 0});
  back->transform().SetAnchorMax({1, 1});
  back->AddComponent<runtime::Shape>()->SetColor({0.55f, 0.38f, 0.22f, 1});

  // One badge a tier, each at another star count (the shipped rows are 30
  // to 80 points wide from 0).
  const int scores[] = {75, 480, 1010, 1750, 2700};
  for (int i = 0; i < 5; i++) {
    Badge(root, "Badge" + std::to_string(i),
          {static_cast<float>((i % 3 - 1) * 230), static_cast<float>(i < 3 ? 430 : 170)})
        ->SetRankIcon(scores[i]);
  }
  const char* names[] = {"棋圣", "Flying Horse", "江东客", "Cannon Fire"};
  const char* en[] = {"Sage", "Flying Horse", "East River", "Cannon Fire"};
  lobby::RankDialog::Type = 2;
  for (int i = 0; i < 4; i++) {
    auto data = json::JObject::New();
    data->Add("id", 900001 + i);
    data->Add("name", zh ? names[i] : en[i]);
    data->Add("nScore", 2300 - i * 120);
    data->Add("win", 30 - i * 4);
    data->Add("lose", 10 + i);
    data->Add("index", i + 1 == 4 ? 12 : i + 1);
    Row(root, "Row" + std::to_string(i), {0, static_cast<float>(-10 - i * 104)})->UpdateCell(data);
  }
  auto mine = json::JObject::New();
  mine->Add("id", 100001);
  mine->Add("name", zh ? "楚河汉界" : "RiverBank");
  mine->Add("nScore", 1200);
  mine->Add("index", 0);
  Row(root, "Mine", {0, -470})->UpdateCell(mine);
  lobby::RankDialog::Type = 1;
}

void HideStrip() {
  if (strip) GameObject::Destroy(strip);
  strip = nullptr;
  ReturnSeason();
}

}  // namespace

std::vector<RankShot> RankShots() {
  return {
      {"ScoreRuleDialog_Rank", [](bool) { lobby::ScoreRuleDialog::Show(1); }, BackOne},
      {"ScoreRuleDialog_Score", [](bool) { lobby::ScoreRuleDialog::Show(2); }, BackOne},
      {"RankStrip", ShowStrip, HideStrip},
  };
}

}  // namespace xq::gallery
