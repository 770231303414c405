/*
 * Lists the activity screens to be photographed, each as a named pair of functions that open and
 * close it. Most entries show a board tab or dialog and close by stepping back once on the menu
 * stack. The banner carousel needs data, so opening it first swaps a sample model into the client,
 * and closing it puts the former pointer back. That loan lives in one static record shared by the
 * two functions, so each open must be followed by its close.
 */
#include "ActivityShots.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>
#include <string>

#include "core/client/Client.h"
#include "core/items/ItemInfo.h"
#include "core/start/ActivityNoticeDialog.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/ui/UIMod.h"
#include "json/JToken.h"
#include "runtime/res/Asset.h"
#include "runtime/scene/LayoutFile.h"
#include "shop/activity/ActivityBoard.h"
#include "shop/activity/GetItemDialog.h"
#include "shop/activity/Notice.h"
#include "shop/activity/ScreensByName.h"
#include "shop/events/ActivityModel.h"

namespace xq::gallery {

namespace {

// Does nothing when there is no menu stack, so a close is harmless after an open that found no
// menu.
void BackOne() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

// The gallery's client runs without the shop's modules: the carousel reads
// sample activities from a model lent while it is drawn.
struct Lent {
  shop::ActivityModel model;
  // The client's own Activity pointer, kept during the loan; it may be null.
  core::BaseModel* standIn = nullptr;
  // Tells a null standIn that was saved from one that was never saved.
  bool lent = false;
};

// A static local is built on first use and lasts to the end of the program, so the pointer lent to
// the client outlives the function that lends it.
Lent& Activities() {
  static Lent l;
  return l;
}

// A banner picture, PNG-encoded as a download would bring it: a sky in the
// colour of the id with a red seal.
runtime::AssetPtr BannerPicture(int id) {
  const int w = 600, h = 240;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<uint32_t*>(s->pixels);
  // SDL gives the pitch in bytes and a row may be padded, so rows are stepped by pitch in 4-byte
  // pixels, not by the width.
  const int pitch = s->pitch / 4;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      px[y * pitch + x] = SDL_MapRGB(s->format, static_cast<Uint8>(50 + id * 37 % 120 + y / 4),
                                     static_cast<Uint8>(80 + id * 53 % 100), 160 - y / 3);
  // The seal moves left as the id grows, from x 380 for id 1 to x 220 for id 5, so the banners can
  // be told apart.
  SDL_Rect seal{420 - id * 40, 60, 110, 110};
  SDL_FillRect(s, &seal, SDL_MapRGB(s->format, 200, 40, 30));
  SDL_Rect band{0, 190, w, 14};
  SDL_FillRect(s, &band, SDL_MapRGB(s->format, 236, 200, 130));
  // The memory stream cannot grow, so the buffer holds the raw pixels (600 * 240 * 4 = 576000
  // bytes) plus 4096 for the PNG's own overhead.
  std::string bytes(static_cast<size_t>(w) * h * 4 + 4096, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 0 keeps the stream open after saving, because its position is still needed to learn the
  // encoded length.
  const bool saved = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
  bytes.resize(saved ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (!saved) return nullptr;
  return std::make_shared<runtime::Asset>(
      runtime::AssetType::Picture, "gallery/banner" + std::to_string(id), "", std::move(bytes));
}

// Five banners held (not cached: nothing is written), their pictures in.
void LendActivities(bool zh) {
  core::Client* c = core::Client::Ins();
  if (!c) return;
  Lent& l = Activities();
  // Saves the client's pointer on the first loan only. A second loan without a return would
  // otherwise save the sample model as the one to restore.
  if (!l.lent) {
    l.standIn = c->Activity;
    l.lent = true;
  }
  c->Activity = &l.model;
  const char* titles[] = {"新版本公告", "商城特惠", "会员特权", "首充礼包", "每日签到"};
  const char* titlesEn[] = {"What's new", "Store offers", "VIP rewards", "First purchase",
                            "Daily sign-in"};
  for (int id = 1; id <= 5; id++) {
    // The titles go into the JSON unescaped, so they must not contain a double quote or a
    // backslash.
    const std::string doc = "{\"_id\":" + std::to_string(id) +
                            ",\"version\":1,\"sortId\":" + std::to_string(id) + ",\"title\":\"" +
                            (zh ? titles[id - 1] : titlesEn[id - 1]) +
                            "\",\"beginTime\":0,\"endTime\":0,\"gotoType\":2,"
                            "\"image\":\"http://127.0.0.1:1/activity/" +
                            std::to_string(id) + ".png\"}";
    l.model.Config().AddActivity(id, *json::JObject::Parse(doc), false);
    // The picture is attached directly to the stored entry, so the carousel has it without a
    // download.
    if (shop::ActivityInfoPtr info = l.model.Config().Item(id))
      info->AdvPic->Pic = BannerPicture(id);
  }
}

void ReturnActivities() {
  core::Client* c = core::Client::Ins();
  Lent& l = Activities();
  // Without a loan the client's pointer is left alone, since standIn would then be stale or null.
  if (c && l.lent) c->Activity = l.standIn;
  l.lent = false;
}

void ShowCarousel(bool zh) {
  // Lends before the menu is checked; the close function returns the loan even when nothing was
  // opened.
  LendActivities(zh);
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) return;
  runtime::Ref<framework::UIGroup> g = menu->Overlay({"UI/AlphaBG"});
  if (!g || g->items.empty() || !g->items[0].Instance) return;
  // The carousel layout is loaded under the first object of the overlay, so stepping back from the
  // overlay takes the carousel with it.
  runtime::LayoutLoader::Load("UI/ActivityBanner", g->items[0].Instance.get());
}

// Each pair is an item id and its amount, kept in the given order: {10, 500} becomes 500 of item
// 10.
shop::ItemList Items(std::initializer_list<std::pair<int, int>> list) {
  shop::ItemList out;
  for (auto [id, amount] : list) out.push_back(std::make_shared<core::ItemInfo>(id, amount, 0, -1));
  return out;
}

void ShowBoard(int tab) {
  // The sign-in dialog comes with the sign-in feature; the board's sign-in
  // tab finds it listed and the picture shows the board under it.
  if (!shop::ScreensByName::Has("DailySignDialog"))
    shop::ScreensByName::Add("DailySignDialog", [] {});
  shop::ActivityBoard::Show(tab);
}

}  // namespace

std::vector<ActivityShot> ActivityShots() {
  // Captured by value below, because the returned functions run after this one has ended.
  auto title = [](bool zh) { return std::string(zh ? "恭喜获得" : "You got"); };
  return {
      {"ActivityBoardSign", [](bool) { ShowBoard(0); }, BackOne},
      {"ActivityBoardGift", [](bool) { ShowBoard(1); }, BackOne},
      {"ActivityBoardVip", [](bool) { ShowBoard(2); }, BackOne},
      {"ActivityBoardWheel", [](bool) { ShowBoard(3); }, BackOne},
      {"GetItemDialog1",
       [title](bool zh) {
         shop::GetItemDialog::Show(title(zh), Items({{10, 500}}), nullptr);
       },
       BackOne},
      {"GetItemDialog3",
       [title](bool zh) {
         shop::GetItemDialog::Show(title(zh), Items({{10, 500}, {11, 20}, {20, 3}}), nullptr);
       },
       BackOne},
      {"GetItemDialog4",
       [title](bool zh) {
         shop::GetItemDialog::Show(title(zh), Items({{10, 500}, {11, 20}, {20, 3}, {21, 2}}),
                                   nullptr);
       },
       BackOne},
      {"GetItemDialog8",
       [title](bool zh) {
         shop::GetItemDialog::Show(
             title(zh),
             Items({{10, 500}, {11, 20}, {20, 3}, {21, 2}, {22, 1}, {23, 1}, {402, 1}, {401, 1}}),
             nullptr);
       },
       BackOne},
      {"GetItemDialogSkins",
       [title](bool zh) {
         shop::GetItemDialog::Show(title(zh), Items({{201, 1}, {301, 1}, {101, 1}}), nullptr);
       },
       BackOne},
      {"ActivityNoticeDialog",
       [](bool zh) {
         core::ActivityNoticeDialog::Show(
             zh ? "新版本公告" : "What's new",
             zh ? "欢迎来到象棋！新版本带来活动横幅、奖励弹窗与限时头像框。"
                : "Welcome! This version brings activity banners, the reward popup and "
                  "timed avatar frames.",
             nullptr, nullptr);
       },
       BackOne},
      {"ActivityBanner", ShowCarousel,
       [] {
         // The screen is closed while the sample model is still on loan, and only then does the
         // client get its own pointer back.
         BackOne();
         ReturnActivities();
       }},
  };
}

}  // namespace xq::gallery
