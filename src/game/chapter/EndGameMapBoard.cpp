/*
 * Builds and drives the map of an endgame chapter, on which each point starts one level. Awake
 * fits the map to the width of the game area; showing a chapter then creates or refills the
 * points, marks them against the chapter's current level and scrolls to that level's row. A return
 * to the screen repeats the marking and the scrolling. Both editions share this path in
 * EndGameMapBoardBase and differ in their scroll offsets and pictures. For the remote,
 * MapPointFocusItem glides the map toward the focused slot.
 */
#include "game/chapter/EndGameMapBoard.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "board/GameInfo.h"
#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/fit/ScreenFit.h"
#include "framework/ui/focus/FocusManager.h"
#include "game/board/AvatarManager.h"
#include "game/daily/DailyEndGame.h"
#include "json/JToken.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/EventSystem.h"

namespace xq::game {

using runtime::Log;
using runtime::RectTransform;
using runtime::Vector2;

namespace {

// The y of a row in the map's parent, which the map moves in.
float RowY(const RectTransform& row) { return row.anchoredPosition().y; }

}  // namespace

// --- level points

void EndGameMapPoint::Awake() {
  ComponentOf::Awake();
  if (button) button->onClick.AddListener([this] { Click(); }, Token());
}

void EndGameMapPoint::SetLevel(const std::shared_ptr<board::EndGameChapter>& chapter, int index) {
  // Level numbers start at 1. A null level marks a spare slot, and the other methods of the point
  // check for it.
  level = board::EndGameChapter::SharedLevel(chapter, index);
  // The map may have more slots than the chapter has levels: the spare
  // slots show nothing.
  gameObject().SetActive(level != nullptr);
  // Nor does the remote stop on them.
  if (RectTransform* slot = transform().parent())
    if (auto* focus = slot->gameObject().GetComponent<framework::FocusItem>())
      focus->SetEnabled(level != nullptr);
  if (descLabel) descLabel->SetText(level ? level->DisplayName() : std::string());
}

void EndGameMapPoint::SetFlag(const std::string& sprite) {
  if (flagSp) flagSp->SetSprite(flagAtlas, sprite);
}

void EndGameMapPoint::Refresh(int c) {
  if (!level) return;
  const int index = level->Index();
  // With c at 3, levels 1 and 2 show flag2, level 3 shows flag1, and from level 4 on the flag is
  // hidden and the button is off.
  const bool locked = index > c;
  if (flagSp) flagSp->gameObject().SetActive(!locked);
  if (button) button->SetInteractable(!locked);
  if (!locked) SetFlag(index < c ? flag2 : flag1);
}

void EndGameMapPoint::Click() {
  // StartLevel uses the level without a check, so the check has to stand here.
  if (!level) return;
  StartLevel();
}

void EndGameMapPoint::StartLevel() {
  DailyEndGameSeams::Open(board::GameInfo::LocalEndGame(level, false));
  json::JObjectPtr param = json::JObject::New();
  const int chapter = level->Chapter() ? level->Chapter()->Index() : 0;
  // Level 12 of chapter 3 is recorded as "3-12"; a level without a chapter gets 0 as the first
  // number.
  param->Add("level", std::to_string(chapter) + "-" + std::to_string(level->Index()));
  core::StatEvent::残局_开始游戏.Trigger(param);
}

void EndGameMapPoint::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("descLabel", runtime::SlotFor(descLabel));
  v.Reference("flagSp", runtime::SlotFor(flagSp));
  v.Reference("button", runtime::SlotFor(button));
  v.String("flagAtlas", flagAtlas);
  v.String("flag1", flag1);
  v.String("flag2", flag2);
}

// Unlike the base, this edition shows the flag on locked levels too. With c at 3, levels 1 and 2
// show flag2, level 3 shows flag1 with the avatar, and level 4 shows flag1 but cannot be clicked.
void EndGameMapPoint_KLMB::Refresh(int c) {
  if (!level) return;
  const int index = level->Index();
  if (flagSp) flagSp->gameObject().SetActive(true);
  const bool current = index == c;
  if (index > c) {
    SetFlag(flag1);
    if (button) button->SetInteractable(false);
  } else {
    SetFlag(current ? flag1 : flag2);
    if (button) button->SetInteractable(true);
  }
  // The avatar marks the current level only, so it is hidden on the others before any picture is
  // set.
  if (!Avater) return;
  Avater->gameObject().SetActive(current);
  if (!current) return;
  core::Client* client = core::Client::Ins();
  const auto& me = client && client->Player ? client->Player->Me() : nullptr;
  AvatarManager::SetAvatarForImage(Avater.get(), me ? me->Avatar : json::JInt::New(0), nullptr,
                                   true);
}

// Opens the level as the base does, but records no statistic.
void EndGameMapPoint_KLMB::StartLevel() {
  DailyEndGameSeams::Open(board::GameInfo::LocalEndGame(level, false));
}

void EndGameMapPoint_KLMB::Fields(runtime::FieldVisitor& v) {
  EndGameMapPoint::Fields(v);
  v.Reference("Avater", runtime::SlotFor(Avater));
}

// --- both editions

std::optional<int> EndGameMapBoardBase::RowNumber(const std::string& name) {
  // The number is what follows the last underscore: "row_12" gives 12, while "row", "row_" and
  // "row_1a" give none.
  const size_t cut = name.rfind('_');
  if (cut == std::string::npos || cut + 1 >= name.size()) return std::nullopt;
  int n = 0;
  for (size_t i = cut + 1; i < name.size(); ++i) {
    // The bound is tested before the next digit is added, so n stays at or below 1000009 and
    // cannot overflow an int. The cast is needed because isdigit is undefined for negative char
    // values.
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000) return std::nullopt;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

Vector2 EndGameMapBoardBase::GameAreaSize(const RectTransform& fallback) {
  framework::ScreenFit* fit = framework::ScreenFit::Ins();
  // The fallback's own rectangle is used only when there is no ScreenFit or it has no game area.
  if (fit && fit->GameArea) {
    const runtime::Rect r = fit->GameArea->rect();
    return {r.width, r.height};
  }
  const runtime::Rect r = fallback.rect();
  return {r.width, r.height};
}

std::vector<RectTransform*> EndGameMapBoardBase::SlotsInLevelOrder(RectTransform& map) {
  std::vector<RectTransform*> slots;
  // Levels start in the last row and climb to the first, running in child order within a row. With
  // two rows of five slots, the last row holds levels 1 to 5 and the first row 6 to 10.
  for (int r = map.childCount() - 1; r >= 0; --r) {
    RectTransform* row = map.GetChild(r);
    for (int s = 0; s < row->childCount(); ++s) slots.push_back(row->GetChild(s));
  }
  return slots;
}

void EndGameMapBoardBase::Awake() {
  UIBehaviour::Awake();
  if (!mapContent) {
    Log::Error("[EndGame] map board without its map");
    return;
  }
  const float mapWidth = mapContent->rect().width;
  // An area 1080 wide and a map 720 wide give a scale of 1.5. A map without width keeps scale 1,
  // which avoids a division by zero.
  const float scale = mapWidth > 0 ? GameAreaSize(transform()).x / mapWidth : 1;
  // The scale is stored as well as applied, because ScrollToCurrent multiplies row positions by
  // it.
  SetScale(scale);
  mapContent->SetLocalScale({scale, scale, 1});
}

void EndGameMapBoardBase::OnUIShowArgs(std::shared_ptr<board::EndGameChapter> shown,
                                       std::string titleLabel) {
  chapter = std::move(shown);
  if (!chapter) {
    Log::Error("[EndGame] map board shown without a chapter");
    return;
  }
  // The points are created at the first showing and reused afterwards: entry i of the list takes
  // level i + 1 of the new chapter.
  if (list.empty()) {
    BuildPoints();
  } else {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]) list[i]->SetLevel(chapter, static_cast<int>(i) + 1);
    // This has to follow SetLevel, since Refresh compares the index of the level each point now
    // holds.
    RefreshPoints();
  }
  OnShown(titleLabel);
  // Scrolling needs the points in place, as it finds the row through the current level's point.
  ScrollToCurrent();
  if (HidesBanner()) {
    core::Client* c = core::Client::Ins();
    if (c && c->Ads) c->Ads->HideBanner();
  }
}

void EndGameMapBoardBase::BuildPoints() {
  if (!mapContent || !mapPoint) {
    Log::Error("[EndGame] map board without its map or point template");
    return;
  }
  const int c = chapter->CurrentIndex();
  int n = 0;
  for (RectTransform* slot : SlotsInLevelOrder(*mapContent)) {
    // Each point becomes a child of its slot. SetLevel and ScrollToCurrent both depend on this
    // when they ask for the point's parent.
    auto* point = runtime::GameObject::Instantiate(*mapPoint, &slot->gameObject());
    point->transform().SetLocalPosition({0, 50, 0});
    point->transform().SetLocalScale(runtime::Vector3::one());
    point->gameObject().SetActive(true);
    // Slots beyond the last level get a point too, which SetLevel hides. A longer chapter shown
    // later can then use them.
    point->SetLevel(chapter, ++n);
    point->Refresh(c);
    list.emplace_back(point);
  }
  if (n != chapter->MaxIndex())
    Log::Warning("[EndGame] the map has " + std::to_string(n) + " slots for " +
                 std::to_string(chapter->MaxIndex()) + " levels");
}

void EndGameMapBoardBase::RefreshPoints() {
  if (!chapter) return;
  const int c = chapter->CurrentIndex();
  for (auto& point : list)
    if (point) point->Refresh(c);
}

void EndGameMapBoardBase::ScrollToCurrent() {
  if (!chapter || !mapContent || list.empty()) return;
  const int levels = std::min(chapter->MaxIndex(), static_cast<int>(list.size()));
  // The current index can lie outside the map: with 20 levels and an index of 21, n is 20. The
  // inner max keeps the bounds valid for a chapter with no levels, and the list is known not to be
  // empty.
  const int n = std::clamp(chapter->CurrentIndex(), 1, std::max(levels, 1));
  EndGameMapPoint* point = list[n - 1].get();
  // The point sits in a slot and the slot in a row; only the row's y is a position within the map.
  RectTransform* slot = point ? point->transform().parent() : nullptr;
  RectTransform* row = slot ? slot->parent() : nullptr;
  if (!row) return;
  const float h = GameAreaSize(transform()).y;
  // Moving the map by the negated, scaled row position cancels the row's own distance. A row at
  // -400 with scale 1.5 gives 600, to which the edition adds its offset for the slot.
  targetY = -(RowY(*row) * Scale()) + SlotOffset(*row, slot->GetSiblingIndex(), h);
  OnScrolled(*slot);
  const Vector2 at = mapContent->anchoredPosition();
  mapContent->SetAnchoredPosition({at.x, targetY});
}

void EndGameMapBoardBase::OnUIResume(bool fromCover) {
  UIBehaviour::OnUIResume(fromCover);
  // The chapter is unchanged, so the points keep their levels. Only their marks are renewed, as
  // play may have moved the current level.
  RefreshPoints();
  ScrollToCurrent();
  if (HidesBanner()) {
    core::Client* c = core::Client::Ins();
    if (c && c->Ads) c->Ads->HideBanner();
  }
}

void EndGameMapBoardBase::Fields(runtime::FieldVisitor& v) {
  UIBehaviour::Fields(v);
  v.Reference("mapContent", runtime::SlotFor(mapContent));
  v.Reference("mapPoint", runtime::SlotFor(mapPoint));
}

// --- standard edition

EndGameMapBoard::EndGameMapBoard() { SetShowArgsHandler(&EndGameMapBoardBase::OnUIShowArgs); }

EndGameMapBoard::EndGameMapBoard(const EndGameMapBoard& o) : ComponentOf(o) {
  // A copied board needs the handler too, or it would depend on the base class to carry it over.
  SetShowArgsHandler(&EndGameMapBoardBase::OnUIShowArgs);
}

void EndGameMapBoard::Register() {
  auto once = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  once(static_cast<EndGameMapBoard*>(nullptr));
  once(static_cast<EndGameMapBoard_KLMB*>(nullptr));
  once(static_cast<EndGameMapPoint*>(nullptr));
  once(static_cast<EndGameMapPoint_KLMB*>(nullptr));
  once(static_cast<MapPointFocusItem*>(nullptr));
}

void EndGameMapBoard::Show(std::shared_ptr<board::EndGameChapter> chapter, std::string titleLabel,
                           const std::string& layout) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the map on");
    return;
  }
  menu->Cover({layout}, false, framework::MakeArgs(std::move(chapter), std::move(titleLabel)));
}

float EndGameMapBoard::SlotOffset(const RectTransform& row, int s, float h) const {
  // Slots count from 0. Above scale 1.7, with h at 1000, slot 3 of row 3 gives -600. In row 4, as
  // in each row whose number divides by 4, slot 3 gives 0 and slot 4 gives -1600. A row without a
  // number is treated like row 3.
  if (contentScale > 1.7f) {
    const std::optional<int> number = RowNumber(row.gameObject().name());
    if (!number) Log::Warning("[EndGame] map row " + row.gameObject().name() + " has no number");
    if (!number || *number % 4 != 0) return s >= 3 ? -0.2f * s * h : 0;
    return s >= 4 ? -0.4f * s * h : 0;
  }
  // From above 1.1 up to 1.7, slots 5 and later move by half the height; at smaller scales nothing
  // is added.
  return s >= 5 && contentScale > 1.1f ? -0.5f * h : 0;
}

void EndGameMapBoard::OnScrolled(RectTransform& slot) {
  if (!framework::FocusManager::TVMode) return;
  if (auto* focus = slot.gameObject().GetComponent<framework::FocusItem>())
    focus->FirstFocus = true;
}

// --- alternative edition

EndGameMapBoard_KLMB::EndGameMapBoard_KLMB() {
  SetShowArgsHandler(&EndGameMapBoardBase::OnUIShowArgs);
}

EndGameMapBoard_KLMB::EndGameMapBoard_KLMB(const EndGameMapBoard_KLMB& o)
    : ComponentOf(o), contentScale(o.contentScale) {
  SetShowArgsHandler(&EndGameMapBoardBase::OnUIShowArgs);
}

int EndGameMapBoard_KLMB::MapNumber(int chapterIndex) {
  // Chapters 6 to 10 reuse the maps of 1 to 5, so chapter 7 gives 2.
  return chapterIndex > 5 ? chapterIndex - 5 : chapterIndex;
}

void EndGameMapBoard_KLMB::OnShown(const std::string& titleLabel) {
  if (Title) Title->SetText(titleLabel);
  LoadMapPictures();
}

void EndGameMapBoard_KLMB::LoadMapPictures() {
  if (!chapter) return;
  // Chapter 7 gives "Map/map_2", and its edge pictures add "_top" and "_bottom" to that path.
  const std::string base = "Map/map_" + std::to_string(MapNumber(chapter->Index()));
  auto put = [](runtime::Image* image, const std::string& path) {
    if (!image) return;
    // Each map picture is an atlas of one sprite, the whole texture.
    const std::string name = path.substr(path.rfind('/') + 1);
    runtime::Sprite sprite;
    if (runtime::SpriteSheetLibrary::Get(path))
      sprite = runtime::SpriteSheetLibrary::GetSprite(path, name);
    if (!sprite.valid()) Log::Error("[EndGame] no map picture " + path + ": the image stays empty");
    // The sprite is set even when none was found, so the picture of a chapter shown earlier does
    // not stay.
    image->SetSprite(sprite);
  };
  put(mapBG.get(), base);
  put(mapBgTop.get(), base + "_top");
  put(mapBgBottom.get(), base + "_bottom");
}

float EndGameMapBoard_KLMB::SlotOffset(const RectTransform&, int s, float h) const {
  // Row and scale play no part in this edition: slots 0 to 4 add nothing, later ones half the
  // height.
  return s > 4 ? -0.5f * h : 0;
}

void EndGameMapBoard_KLMB::Fields(runtime::FieldVisitor& v) {
  EndGameMapBoardBase::Fields(v);
  v.Reference("mapBG", runtime::SlotFor(mapBG));
  v.Reference("mapBgTop", runtime::SlotFor(mapBgTop));
  v.Reference("mapBgBottom", runtime::SlotFor(mapBgBottom));
  v.Reference("Title", runtime::SlotFor(Title));
}

// --- television focus on a slot

float MapPointFocusItem::TargetFor(float rowY, float scale, std::optional<int> rowNumber, int s,
                                   float h) {
  // The shift grows with the slot, and slot 0 has none. With rowY -400, scale 1.5 and h 1000, slot
  // 2 of row 3 gives 600 - 600 = 0, and slot 4 of row 4 gives 600 - 1600 = -1000.
  float f;
  if (!rowNumber || *rowNumber % 4 != 0) {
    f = s <= 4 ? 0.30f : 0.35f;
  } else {
    f = s <= 3 ? 0.30f : 0.40f;
  }
  return -(rowY * scale) - f * s * h;
}

void MapPointFocusItem::OnFocused() {
  FocusItem::OnFocused();
  // This item sits on the slot itself, so its parent is the row.
  RectTransform* row = transform().parent();
  if (!row) return;
  const auto* board = GetComponentInParent<EndGameMapBoardBase>();
  const float h = EndGameMapBoardBase::GameAreaSize(board ? board->transform() : *row).y;
  targetY = TargetFor(RowY(*row), EndGameMapBoard::contentScale,
                      EndGameMapBoardBase::RowNumber(row->gameObject().name()),
                      transform().GetSiblingIndex(), h);
  // Set last, once targetY holds the new goal that Update moves toward.
  isMove = true;
}

void MapPointFocusItem::OnLostFocuse() {
  FocusItem::OnLostFocuse();
  // The map stops where it is, so this item no longer pulls against the slot that gains the focus.
  isMove = false;
}

void MapPointFocusItem::Update() {
  FocusItem::Update();
  if (!isMove || !mapRect) return;
  const Vector2 at = mapRect->anchoredPosition();
  // Each update covers a tenth of the remaining way: from 0 toward 100 the map goes to 10, 19 and
  // 27.1, slowing as it nears the target.
  mapRect->SetAnchoredPosition({at.x, at.y + (targetY - at.y) * 0.1f});
}

void MapPointFocusItem::DoPointerClick() {
  // The point's button decides: a locked point is not interactable.
  if (transform().childCount() == 0) return;
  // The click goes to the slot's first child, where BuildPoints puts the level point when the slot
  // was empty before.
  runtime::ExecutePointerClick(&transform().GetChild(0)->gameObject());
}

void MapPointFocusItem::Fields(runtime::FieldVisitor& v) {
  FocusItem::Fields(v);
  v.Reference("mapRect", runtime::SlotFor(mapRect));
  v.Float("targetY", targetY);
}

}  // namespace xq::game
