/*
 * Shows the endgame chapters as a list and leads from a chapter to its map. Show loads the
 * chapters and passes them through the screen stack to OnUIShowArgs, which fills the list for the
 * current orientation; the cells take their chapters through UpdateCell. A tap opens an unlocked
 * chapter's map, or first goes through confirmation, coin check and unlock. The static Group holds
 * the open screen from Show until OnUIClose, and BackToChapters relies on it. Register hands that
 * way back to the rank and daily result dialogs.
 */
#include "game/chapter/EndGameChapterBoard.h"

#include <memory>
#include <type_traits>

#include "board/endgame/EndGameBook.h"
#include "core/ads/AdsModule.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/fit/AdaptorManager.h"
#include "game/chapter/EndGameMapBoard.h"
#include "game/daily/DailyEndGameOverDialog.h"
#include "game/daily/EndGameRankDialog.h"
#include "game/endgame/EndGameModel.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using framework::LocalizedUtil;
using runtime::Log;

// --- chapter cell

void EndGameChapterItem::Awake() {
  ComponentOf::Awake();
  if (button) button->onClick.AddListener([this] { OnClick(); }, Token());
}

void EndGameChapterItem::UpdateCell(runtime::SimpleScroller&, const std::any& row) {
  // The row arrives as std::any, and any_cast matches the exact type: a row of another type gives
  // null, and the cell keeps its old chapter.
  if (const auto* chapter = std::any_cast<board::EndGameChapterInfo>(&row)) {
    SetInfo(*chapter);
  } else {
    Log::Error("[EndGame] a chapter cell was given a row that is no chapter");
  }
}

void EndGameChapterItem::SetInfo(const board::EndGameChapterInfo& chapter) {
  info = chapter;
  Refresh();
}

void EndGameChapterItem::Refresh() {
  if (bg) {
    // A cell can be given a new chapter, so an empty picture name must clear the picture of the
    // one before.
    if (info.Img.empty()) {
      bg->SetSprite(runtime::Sprite{});
    } else {
      bg->SetSprite(EndGameChapterBoard::kAtlas, info.Img);
    }
  }
  if (chapterNameLabel) chapterNameLabel->SetText(info.Name);
  // State 0 is locked, 1 is going and 2 is passed, so at most one of the three marks shows. The
  // title is hidden only while the chapter is locked.
  const int state = info.GetState();
  if (lockObj) lockObj->SetActive(state == 0);
  if (goingObj) goingObj->SetActive(state == 1);
  if (passedObj) passedObj->SetActive(state == 2);
  if (title) title->SetActive(state != 0);
}

void EndGameChapterItem::OnClick() {
  if (!info.Book) {
    Log::Error("[EndGame] a chapter cell without its book");
    return;
  }
  if (info.GetState() != 0) {
    OpenMap();
    return;
  }
  core::Client* c = core::Client::Ins();
  const int price = c && c->System ? c->System->UnlockChapterCost : 0;
  runtime::Ref<EndGameChapterItem> self(this);
  // The callbacks hold a copy of the chapter, so the unlock applies to the one that was confirmed
  // even if the cell is given another row meanwhile.
  const board::EndGameChapterInfo chapter = info;
  framework::CommonDialog::Confirm(
      LocalizedUtil::t("END_GAME_CHAPTER_ITEM_ON_CLICK", {price}),
      [self, chapter, price] {
        core::Client* client = core::Client::Ins();
        if (!client || !client->Player) {
          Log::Error("[EndGame] no player module: the chapter stays locked");
          return;
        }
        // The steps are nested because each waits for the one before: the unlock runs only with
        // enough coins, and the map opens only from the unlock's callback.
        client->Player->CheckCoin(
            price,
            [self, chapter](bool enough) {
              if (!enough) return;
              chapter.UnLock([self] {
                // The cell may be gone by now. The chapter is unlocked all the same, but no map
                // opens.
                if (self) self->OpenMap();
              });
            },
            true);
      },
      nullptr);
}

void EndGameChapterItem::OpenMap() {
  std::shared_ptr<board::EndGameChapter> chapter =
      info.Book ? info.Book->LoadChapter(info.Index) : nullptr;
  if (!chapter) {
    Log::Error("[EndGame] chapter " + std::to_string(info.Index) + " has no levels to show");
    return;
  }
  EndGameMapBoard::Show(chapter, chapterNameLabel ? chapterNameLabel->text() : info.Name);
}

void EndGameChapterItem::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("bg", runtime::SlotFor(bg));
  v.Reference("chapterNameLabel", runtime::SlotFor(chapterNameLabel));
  v.Reference("goingObj", runtime::SlotFor(goingObj));
  v.Reference("passedObj", runtime::SlotFor(passedObj));
  v.Reference("lockObj", runtime::SlotFor(lockObj));
  v.Reference("title", runtime::SlotFor(title));
  v.Reference("button", runtime::SlotFor(button));
}

// --- chapter board

EndGameChapterBoard::EndGameChapterBoard() {
  // The handler takes the list that Show packs with MakeArgs, so its parameter must keep the same
  // type. Both constructors set it, so a copied board receives the list as well.
  SetShowArgsHandler(&EndGameChapterBoard::OnUIShowArgs);
}

EndGameChapterBoard::EndGameChapterBoard(const EndGameChapterBoard& o) : ComponentOf(o) {
  SetShowArgsHandler(&EndGameChapterBoard::OnUIShowArgs);
}

void EndGameChapterBoard::Register() {
  // The null pointer only carries the type and is never dereferenced. The Has check lets Register
  // run again without registering a type twice.
  auto once = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  once(static_cast<EndGameChapterBoard*>(nullptr));
  once(static_cast<EndGameChapterItem*>(nullptr));
  EndGameMapBoard::Register();
  EndGameRankDialog::Register();
  DailyEndGameOverDialog::Register();
  EndGameRankDialog::BackToChapters = &EndGameChapterBoard::BackToChapters;
  EndGameRankDialog::HideBanner = [] {
    core::Client* c = core::Client::Ins();
    if (c && c->Ads) c->Ads->HideBanner();
  };
  DailyEndGameOverDialog::Links().BackToChapters = &EndGameChapterBoard::BackToChapters;
}

void EndGameChapterBoard::Show() {
  EndGameModel* model = DailyEndGameSeams::CurrentModel();
  if (!model) {
    Log::Error("[EndGame] no endgame module: the chapters are not shown");
    return;
  }
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the chapters on");
    return;
  }
  // The chapters are loaded only after the model and the menu are known to exist.
  std::vector<board::EndGameChapterInfo> list = model->Book().LoadChapters();
  // The group returned by Cover is kept, as BackToChapters needs it to find this screen in the
  // stack.
  Group = menu->Cover({"UI/TopPanel", "UI/BottomWithBack", kUIName}, false,
                      framework::MakeArgs(std::move(list)));
}

void EndGameChapterBoard::BackToChapters() {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) return;
  if (framework::UIGroup* g = Group.get()) {
    menu->BackTo(g, true);
  } else {
    Log::Warning("[EndGame] no chapter board open to return to");
  }
}

// Besides choosing a list this switches both: in landscape the portrait list is hidden, and the
// other way round. The result is null when the layout has no list for the orientation.
runtime::SimpleScroller* EndGameChapterBoard::CurrentScroll() {
  const bool landscape = framework::AdaptorManager::IsLandscape();
  if (LandscapeScorll) LandscapeScorll->gameObject().SetActive(landscape);
  if (PortraitScroll) PortraitScroll->gameObject().SetActive(!landscape);
  return landscape ? LandscapeScorll.get() : PortraitScroll.get();
}

void EndGameChapterBoard::OnUIShowArgs(std::vector<board::EndGameChapterInfo> list) {
  if (runtime::SimpleScroller* scroll = CurrentScroll()) {
    // Movement left from an earlier showing is stopped before the new rows arrive.
    scroll->StopMovement();
    scroll->SetDatas(list);
  }
  HideBanner();
  if (sprVip) sprVip->SetActive(DailyEndGameSeams::Vip());
  if (dailyEndGame) dailyEndGame->SetData();
}

void EndGameChapterBoard::OnUIResume(bool fromCover) {
  ComponentOf::OnUIResume(fromCover);
  // The chapters are read again only when a covering screen has gone, since play may have changed
  // their states. The daily panel and the banner are handled on every resume.
  if (fromCover) {
    EndGameModel* model = DailyEndGameSeams::CurrentModel();
    if (runtime::SimpleScroller* scroll = CurrentScroll(); scroll && model)
      scroll->SetDatas(model->Book().LoadChapters());
  }
  if (dailyEndGame) dailyEndGame->SetData();
  HideBanner();
}

void EndGameChapterBoard::OnUIClose() {
  ComponentOf::OnUIClose();
  // Group is static and shared by all boards. Once it is cleared, BackToChapters logs a warning
  // and goes nowhere.
  Group.reset();
}

void EndGameChapterBoard::HideBanner() {
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->HideBanner();
}

void EndGameChapterBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("LandscapeScorll", runtime::SlotFor(LandscapeScorll));
  v.Reference("PortraitScroll", runtime::SlotFor(PortraitScroll));
  v.Reference("dailyEndGame", runtime::SlotFor(dailyEndGame));
  v.Reference("sprVip", runtime::SlotFor(sprVip));
}

}  // namespace xq::game
