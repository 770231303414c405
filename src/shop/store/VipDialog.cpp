/*
 * Drives the VIP offer dialog, whose layout and click handling depend on whether the build
 * supports store purchases. With them, OnUIShow takes the VIP product and builds the reward list
 * from it, and OnBuyClick leads to startPay, which closes the dialog once the order is granted.
 * Without them, clicks play videos that raise a saved count until the model allows a claim, and
 * the next click then requests the reward from the server. Work that goes on after the click
 * checks the owner token before touching the dialog.
 */
#include "shop/store/VipDialog.h"

#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/client/Client.h"
#include "core/client/ClientConfig.h"
#include "core/client/SystemModule.h"
#include "core/links/PlayerLinks.h"
#include "core/shop/IAPModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/localisation/TextLocalizedHelper.h"
#include "framework/ui/UIStack.h"
#include "framework/ui/UiGrey.h"
#include "framework/ui/dialogs/CommonDialog.h"
#include "framework/ui/dialogs/DialogButtons.h"
#include "framework/ui/dialogs/WaitTip.h"
#include "runtime/core/Log.h"
#include "runtime/scene/ComponentRegistry.h"
#include "runtime/scene/Fields.h"
#include "shop/activity/GetItemDialog.h"
#include "shop/activity/ScreensByName.h"
#include "shop/store/StoreShow.h"
#include "shop/vip/VipModel.h"

namespace xq::shop {

using framework::LocalizedUtil;

namespace {

core::Client* C() { return core::Client::Ins(); }
bool Iap() { return C() && C()->Config && C()->Config->SupportIAP; }
bool Iaa() { return C() && C()->Config && C()->Config->SupportIAA; }
void Tip(const std::string& t) { core::PlayerLinks::ShowTip(t); }

}  // namespace

VipModel* Vip() {
  core::Client* c = C();
  // The cast also gives null when the client's VIP module is of another type, so callers must test
  // the result.
  return c ? dynamic_cast<VipModel*>(c->VIP) : nullptr;
}

void VipDialog::Register() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<VipDialog>();
  framework::RegisterLocalisationComponents();
  ScreensByName::Add("VipDialog", [] { Show(); });
}

void VipDialog::Show() { ShowAfterProductUpdate(UINames); }

std::string VipDialog::AdDescription() {
  VipModel* vip = Vip();
  if (vip && vip->IsVip()) return LocalizedUtil::t("UI_VIPPAGE_ONENABLE");
  core::Client* c = C();
  const int n = c && c->System ? c->System->VipAdTimes : 0;
  // With 3 videos required and 1 watched, the text receives 2 and 3. Without a model the remaining
  // count is given as 1.
  return LocalizedUtil::t("UI_VIPDIALOG_10", {vip ? vip->RemainTimes() : 1, n});
}

void VipDialog::Awake() {
  const runtime::OwnerToken t = gameObject().Token();
  // Both buttons share one handler, as OnBuyClick itself chooses between buying, claiming and
  // playing a video. It is a coroutine, so it is spawned with the dialog's token.
  auto buy = [this] { runtime::Spawn(OnBuyClick(), gameObject().Token()); };
  if (btnBuy) btnBuy->onClick.AddListener(buy, t);
  if (btnVideo) btnVideo->onClick.AddListener(buy, t);
  if (btnRewards) btnRewards->onClick.AddListener([this] { OnSkinViewClick(); }, t);
  if (btnClose) btnClose->onClick.AddListener([this] { Close(); }, t);
}

void VipDialog::OnUIShow(const framework::UIArgs& args) {
  UIBehaviour::OnUIShow(args);
  VipModel* vip = Vip();
  const bool active = vip && vip->IsVip();
  core::Client* c = C();
  if (Iap()) {
    if (goAd) goAd->SetActive(false);
    if (goNormal) goNormal->SetActive(true);
    const std::string line =
        LocalizedUtil::t(active ? "UI_VIPPAGE_ONENABLE" : "UI_VIPPAGE_ONENABLE_1");
    // Both labels get the same line, so the text is right whichever layout holds the visible one.
    if (labVipDesc) labVipDesc->SetText(line);
    if (labVipDescAd) labVipDescAd->SetText(line);
    // Kept for OnBuyClick and startPay, which do nothing when it is null.
    vipIAP = c && c->IAP ? c->IAP->vipIAP : nullptr;
    // The dialog's own list, rebuilt at every show.
    rewards.clear();
    // The rewards are read from the second entry of Goods, hence the test for more than one.
    // Otherwise the list stays empty.
    json::JArrayPtr list = vipIAP && vipIAP->Goods && vipIAP->Goods->Count() > 1
                               ? vipIAP->Goods->Item(1)->Item("rewards")->GetArray()
                               : nullptr;
    if (list) {
      for (int i = 0; i < list->Count(); i++) {
        json::JTokenPtr r = list->Item(i);
        rewards.push_back(std::make_shared<core::ItemInfo>(r->Item("id")->OptInt(0),
                                                           r->Item("amount")->OptInt(0), 0, -1));
      }
    }
    // Without a VIP product there is nothing to buy.
    if (btnBuy) framework::UiGrey::SetBtnDisableGrey(btnBuy.get(), vipIAP != nullptr);
  } else {
    if (goAd) goAd->SetActive(true);
    if (goNormal) goNormal->SetActive(false);
    const std::string line = AdDescription();
    if (labVipDesc) labVipDesc->SetText(line);
    if (labVipDescAd) labVipDescAd->SetText(line);
    // The assignment copies the table's row, so the dialog's list can be cleared without touching
    // the table.
    rewards = vip ? vip->GerReward(1) : RewardList();
  }
  // The title and goVip follow ad support, which is a separate switch from the purchase support
  // that chose the layout above.
  if (labTitle)
    labTitle->SetText(LocalizedUtil::t(Iaa() ? "UI_VIPDIALOG_TITLE" : "UI_VIPDIALOG_TITLE_1"));
  if (goVip) goVip->SetActive(Iaa());
  if (c && c->Ads) c->Ads->ShowBanner("", nullptr, nullptr, false);
}

// Takes one of three ways: payment in builds with store purchases, otherwise a claim if enough
// videos were watched, otherwise another video.
runtime::Task<void> VipDialog::OnBuyClick() {
  if (Iap()) {
    if (!vipIAP) {
      runtime::Log::Warning("VipDialog: no VIP product to buy");
      co_return;
    }
    core::Client* c = C();
    if (c && c->Config && c->Config->IsTavona) {
      runtime::OwnerToken alive = gameObject().Token();
      framework::CommonDialog::Confirm(
          LocalizedUtil::t("UI_VIPDIALOG_ONBUYCLICK", {vipIAP->LocalPrice()}),
          [this, alive] {
            if (!alive.expired()) startPay();
          },
          nullptr, true);
      co_return;
    }
    startPay();
    co_return;
  }
  VipModel* vip = Vip();
  if (!vip) co_return;
  runtime::OwnerToken alive = gameObject().Token();
  // With 3 required, the count reaches this point after 2 videos, and the third click claims
  // instead of playing a video.
  if (vip->CanGetVip()) {
    framework::RPCResp resp = co_await vip->Proxy().OnGetReward(1);
    // The dialog may be gone after the wait, so the token is tested before any member is used. A
    // failed request leaves the watched count as it was, and the claim can be repeated.
    if (!resp.Success() || alive.expired()) co_return;
    // The model is fetched again rather than reusing the pointer from before the wait. The reset
    // makes the next grant start from zero videos.
    if (VipModel* v = Vip()) v->Config().Reset();
    GetItemDialog::Show(LocalizedUtil::t("UI_CommonTip_Get"), rewards, [this, alive] {
      if (!alive.expired()) Close();
    });
    co_return;
  }
  core::AdService* ads = core::AdService::Ins();
  if (!ads) {
    Tip(LocalizedUtil::t("No_Video_See"));
    co_return;
  }
  ads->ShowVideo(true, [this, alive] {
    if (!alive.expired()) onVideoWatched();
  });
}

// The count is raised and saved before the text is built, because AdDescription reads the new
// count through the model.
void VipDialog::onVideoWatched() {
  VipModel* vip = Vip();
  if (!vip) return;
  vip->Config().VipWatchAdTimes++;
  vip->Config().Save();
  const std::string line = AdDescription();
  if (labVipDesc) labVipDesc->SetText(line);
  if (labVipDescAd) labVipDescAd->SetText(line);
}

void VipDialog::startPay() {
  // The local copy holds the product for the call, whatever happens to the member meanwhile.
  std::shared_ptr<core::IAPProduct> product = vipIAP;
  if (!product) return;
  runtime::OwnerToken alive = gameObject().Token();
  framework::WaitTip::Show();
  product->Consumable(
      [this, alive](json::JArrayPtr result) {
        // The wait tip is hidden before the result is looked at, so that failure removes it too.
        framework::WaitTip::Hide();
        if (!result) {
          Tip(LocalizedUtil::t("PayFailure"));
          return;
        }
        core::Client* c = C();
        if (!c || !c->IAP) return;
        c->IAP->UpdateResults(
            [this, alive](bool granted) {
              if (!granted) {
                Tip(LocalizedUtil::t("OrderStateError"));
                return;
              }
              Tip(LocalizedUtil::t("PaySuccessed"));
              // The tips appear even if the dialog is gone; only closing it needs the dialog
              // alive.
              if (!alive.expired()) Close();
            },
            false);
      },
      true);
}

void VipDialog::OnSkinViewClick() {
  GetItemDialog::Show(LocalizedUtil::t("UI_VIPDIALOG_ONSKINVIEWCLICK"), rewards, nullptr);
}

void VipDialog::Close() {
  if (framework::UIGroup* g = Group(); g && g->Stack) g->Stack->Back(true);
}

void VipDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("labVipDescAd", runtime::SlotFor(labVipDescAd));
  v.Reference("labVipDesc", runtime::SlotFor(labVipDesc));
  v.Reference("labTitle", runtime::SlotFor(labTitle));
  v.Reference("goAd", runtime::SlotFor(goAd));
  v.Reference("goNormal", runtime::SlotFor(goNormal));
  v.Reference("goVip", runtime::SlotFor(goVip));
  v.Reference("btnBuy", runtime::SlotFor(btnBuy));
  v.Reference("btnVideo", runtime::SlotFor(btnVideo));
  v.Reference("btnRewards", runtime::SlotFor(btnRewards));
  v.Reference("btnClose", runtime::SlotFor(btnClose));
}

}  // namespace xq::shop
