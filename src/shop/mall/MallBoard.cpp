/*
 * Opens the mall screen and keeps its tabs in step with the requested indexes. Show passes the
 * indexes as show arguments, which come back through OnUIShowArgs to SwitchTab, while ShowOrSwitch
 * calls SwitchTab directly on a mall that is already open. Register must run before the mall's
 * component types are needed.
 */
#include "shop/mall/MallBoard.h"

#include <utility>

#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/links/PlayerLinks.h"
#include "core/player/PlayerCounter.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/UIStack.h"
#include "runtime/core/Log.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/LayoutFile.h"
#include "shop/mall/MallPages.h"
#include "shop/mall/SkinListener.h"
#include "shop/mall/SkinViewDialog.h"

namespace xq::shop {

using runtime::Log;

MallBoard::MallBoard() { SetShowArgsHandler(&MallBoard::OnUIShowArgs); }

// Only the base is copied; this class's own members start from their defaults. The handler is set
// here again, as in the default constructor.
MallBoard::MallBoard(const MallBoard& o) : ComponentOf(o) {
  SetShowArgsHandler(&MallBoard::OnUIShowArgs);
}

void MallBoard::Show(int index, int childIndex) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[UI] no screen stack to show the mall on");
    return;
  }
  menu->Cover(UINames, false, framework::MakeArgs(index, childIndex));
}

void MallBoard::ShowOrSwitch(int index, int childIndex) {
  // An instance alone is not enough: it must also belong to a group, otherwise the mall is shown
  // anew.
  if (MallBoard* open = Ins(); open && OpenGroup()) {
    open->SwitchTab(index, childIndex);
    return;
  }
  Show(index, childIndex);
}

framework::UIGroup* MallBoard::OpenGroup() {
  MallBoard* open = Ins();
  return open ? open->Group() : nullptr;
}

void MallBoard::Register() {
  // The check keeps a repeated Register call from adding this type twice.
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<MallBoard>();
  core::PlayerCounter::Register();
  // The top panel's labels come from the text tables.
  framework::RegisterLocalisationComponents();
  RegisterSkinListener();
  RegisterMallComponents();
  SkinViewDialog::Register();
  core::PlayerLinks::Ins().OpenMallCoinPage = [] { Show(kCoinTab, 0); };
}

std::vector<MallTag*> MallBoard::Tags() const {
  std::vector<MallTag*> tags;
  if (!tagsRoot) return tags;
  runtime::RectTransform& t = tagsRoot->transform();
  for (int i = 0; i < t.childCount(); i++) {
    // Children without a MallTag are skipped, so an index counts tags, not children: with tag,
    // plain object, tag, the last one has index 1.
    if (auto* tag = t.GetChild(i)->gameObject().GetComponent<MallTag>()) tags.push_back(tag);
  }
  return tags;
}

void MallBoard::OnUIShowArgs(int index, int childIndex) {
  core::Client* c = core::Client::Ins();
  // A missing client or config counts as no purchase support and selects the second title.
  const bool iap = c && c->Config && c->Config->SupportIAP;
  if (labPayTitle) {
    labPayTitle->SetText(
        framework::LocalizedUtil::t(iap ? "UI_MALLBOARD_SETDATA_1" : "UI_MALLBOARD_SETDATA_2"));
  }
  SwitchTab(index, childIndex);
  if (c && c->Ads) c->Ads->HideBanner();
  core::StatEvent::商城_进入.Trigger();
}

void MallBoard::OnUIResume(bool fromCover) {
  SingleUiBehaviour::OnUIResume(fromCover);
  core::Client* c = core::Client::Ins();
  // Hidden again here because a resume does not pass through OnUIShowArgs.
  if (c && c->Ads) c->Ads->HideBanner();
}

void MallBoard::OnUIClose() { SingleUiBehaviour::OnUIClose(); }

void MallBoard::SwitchTab(int index, int childIndex) {
  // Stored before the check below, so Index() reports the requested tab even when no such tab
  // exists.
  index_ = index;
  childIndex_ = childIndex;
  std::vector<MallTag*> tags = Tags();
  // With three tags, 0 to 2 are accepted; -1 or 3 only logs a warning.
  if (index >= 0 && index < static_cast<int>(tags.size()) && tags[index]->Toggle) {
    tags[index]->Toggle->SetIsOn(true);
  } else {
    Log::Warning("Mall: no tab " + std::to_string(index));
  }
  // Comes after the toggle, since turning a tab on is what shows its page; without a pay page
  // instance the child index is only stored.
  if (PayPage::instance) PayPage::instance->SwitchTab(childIndex);
}

void MallBoard::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("labPayTitle", runtime::SlotFor(labPayTitle));
  v.Reference("tagsRoot", runtime::SlotFor(tagsRoot));
  v.Reference("List", runtime::SlotFor(List));
  v.Reference("Cell", runtime::SlotFor(Cell));
}

}  // namespace xq::shop
