/*
 * Runs the choice of a coin field for online games and the dialog shown when the player's coins do
 * not cover a field's cost. Show puts either dialog on the screen stack with the game mode as its
 * argument. A field click, or quick start through the same path, stores CurField, compares the
 * player's coins with the cost and limits, and joins a desk. The tables come from the system
 * module or from defaults, and FieldCount limits the indexes used on them. The shortage dialog
 * offers an ad video, the shop or field 0.
 */
#include "game/online/ChooseFieldDialog.h"

#include <algorithm>
#include <string>

#include "board/CChessOnline.h"
#include "core/ads/AdService.h"
#include "core/ads/AdsModule.h"
#include "core/audio/StatEvent.h"
#include "core/client/Client.h"
#include "core/client/SystemModule.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UIMod.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/online/OnlineLobbyLinks.h"
#include "game/online/OnlineSelectBoard.h"
#include "runtime/core/Log.h"
#include "runtime/scene/CloneMap.h"
#include "runtime/scene/ComponentRegistry.h"

namespace xq::game {

using engine::OnlineGameMode;
using framework::LocalizedUtil;
using runtime::Log;

namespace {

constexpr int kFieldSlots = 4;
// Fields pairs entry i of these three name lists with slot i of the matching vector, so their
// order is the order of the fields.
constexpr const char* kCostFields[kFieldSlots] = {"cost0", "cost1", "cost2", "cost3"};
constexpr const char* kLimitFields[kFieldSlots] = {"limit0", "limit1", "limit2", "limit3"};
constexpr const char* kFieldBtnFields[kFieldSlots] = {"field0", "field1", "field2", "field3"};

// A missing client, player or coin record counts as 0 coins, so a field with a positive cost then
// leads to the shortage dialog.
int MyCoins() {
  core::Client* c = core::Client::Ins();
  const core::PlayerModule* player = c ? c->Player : nullptr;
  const auto& me = player ? player->Me() : nullptr;
  return me && me->Coin ? me->Coin->Amount() : 0;
}

void ShowBanner() {
  core::Client* c = core::Client::Ins();
  if (c && c->Ads) c->Ads->ShowBanner("");
}

void BackOne() {
  if (framework::UIMod<>* menu = framework::AppStacks::Menu()) menu->Back(true);
}

}  // namespace

ChooseFieldDialog::ChooseFieldDialog() { SetShowArgsHandler(&ChooseFieldDialog::OnUIShowArgs); }

// The members are listed by hand, so a new one must be added here or clones lose its value. The
// copied references still name the original's objects until RemapRefs runs.
ChooseFieldDialog::ChooseFieldDialog(const ChooseFieldDialog& o)
    : ComponentOf(o),
      costText(o.costText),
      coinLimitText(o.coinLimitText),
      fieldBtns(o.fieldBtns),
      quickStartBtn(o.quickStartBtn),
      closeBtn(o.closeBtn),
      _mode(o._mode) {
  SetShowArgsHandler(&ChooseFieldDialog::OnUIShowArgs);
}

void ChooseFieldDialog::Register() {
  auto once = [](auto* type) {
    using T = std::remove_pointer_t<decltype(type)>;
    // The Has test lets Register be called more than once. The null pointers passed below only
    // carry the type and are not dereferenced.
    if (!runtime::ComponentRegistry::Has(T::kTypeName)) runtime::ComponentRegistry::Register<T>();
  };
  once(static_cast<ChooseFieldDialog*>(nullptr));
  once(static_cast<CoinNotEnoughDialog*>(nullptr));
}

void ChooseFieldDialog::Show(OnlineGameMode mode) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[Online] no screen stack to show the field choice on");
    return;
  }
  // The mode packed here comes out again in OnUIShowArgs, through the handler that the
  // constructors set.
  menu->Overlay({"UI/AlphaBGBlock", kUIName}, framework::MakeArgs(mode));
}

const core::SystemModule& ChooseFieldDialog::System() {
  // Being static, the defaults outlive the call, so a reference can be returned even when there is
  // no client or system module.
  static const core::SystemModule defaults;
  core::Client* c = core::Client::Ins();
  return c && c->System ? *c->System : defaults;
}

// The shortest of the four parallel tables decides, so an index below the result is valid in all
// of them. Sizes 4, 4, 3, 4 give 3 and a logged mismatch; one empty table gives 0.
int ChooseFieldDialog::FieldCount(const core::SystemModule& sys) {
  const size_t sizes[] = {sys.ModeEnterCost.size(), sys.ModeEnterReward.size(),
                          sys.ModeEnterCostMin.size(), sys.ModeEnterCostMax.size()};
  const size_t n = *std::min_element(std::begin(sizes), std::end(sizes));
  if (*std::max_element(std::begin(sizes), std::end(sizes)) != n)
    Log::Error("[Online] the coin field lists differ in length (cost " + std::to_string(sizes[0]) +
               ", reward " + std::to_string(sizes[1]) + ", min " + std::to_string(sizes[2]) +
               ", max " + std::to_string(sizes[3]) + "): only their first " + std::to_string(n) +
               " fields are offered");
  return static_cast<int>(n);
}

void ChooseFieldDialog::Awake() {
  ComponentOf::Awake();
  // The index is captured by value, so each button keeps its own field number. Slots without a
  // button are skipped.
  for (size_t i = 0; i < fieldBtns.size(); i++)
    if (fieldBtns[i])
      fieldBtns[i]->onClick.AddListener([this, i] { OnFieldClick(static_cast<int>(i)); }, Token());
  if (quickStartBtn) quickStartBtn->onClick.AddListener([this] { OnQuickStartClick(); }, Token());
  if (closeBtn) closeBtn->onClick.AddListener([] { BackOne(); }, Token());
}

void ChooseFieldDialog::OnUIShowArgs(OnlineGameMode mode) {
  _mode = mode;
  const int count = FieldCount(System());
  const core::SystemModule& sys = System();
  for (size_t i = 0; i < costText.size(); i++) {
    // The loop runs over the text slots, which can outnumber the fields, so this test has to come
    // before a table is read. With three fields, slot 3 gets its button hidden and the loop moves
    // on.
    const bool offered = static_cast<int>(i) < count;
    // A slot the tables have no field for is not offered.
    if (i < fieldBtns.size() && fieldBtns[i]) fieldBtns[i]->gameObject().SetActive(offered);
    if (!offered) continue;
    if (costText[i]) costText[i]->SetText(std::to_string(sys.ModeEnterCost[i]));
    if (i < coinLimitText.size() && coinLimitText[i])
      coinLimitText[i]->SetText(GetCoinLimitStr(static_cast<int>(i)));
  }
  ShowBanner();
}

// Gives the coin range as text: minimum 1000 and maximum 5000 become "1000~5000", while a negative
// maximum means no upper limit and puts a localized suffix after the minimum. An index outside the
// fields gives an empty string.
std::string ChooseFieldDialog::GetCoinLimitStr(int index) {
  const core::SystemModule& sys = System();
  if (index < 0 || index >= FieldCount(sys)) return {};
  const int max = sys.ModeEnterCostMax[index];
  std::string text = std::to_string(sys.ModeEnterCostMin[index]);
  if (max < 0) return text + LocalizedUtil::t("UI_CHOOSEFIELDDIALOG_GETCOINLIMITSTR");
  return text + "~" + std::to_string(max);
}

// Judges the static CurField, so the caller has to set it first. Both limits are inclusive: with
// 1000 to 5000, a player holding 5000 enters and one holding 5001 gets the tip. A maximum of 0 or
// less sets no upper limit.
bool ChooseFieldDialog::CheckCanEnter() {
  const core::SystemModule& sys = System();
  if (CurField < 0 || CurField >= FieldCount(sys)) {
    Log::Error("[Online] no coin field " + std::to_string(CurField));
    return false;
  }
  const int coins = MyCoins();
  const int min = sys.ModeEnterCostMin[CurField];
  const int max = sys.ModeEnterCostMax[CurField];
  if (coins >= min && (max <= 0 || coins <= max)) return true;
  framework::CommonTip::Show(LocalizedUtil::t("UI_CHOOSEFIELDDIALOG_CHECKCANENTER"));
  return false;
}

void ChooseFieldDialog::OnFieldClick(int field) {
  const core::SystemModule& sys = System();
  if (field < 0 || field >= FieldCount(sys)) {
    Log::Error("[Online] no coin field " + std::to_string(field) + " to choose");
    return;
  }
  // Stored before the coin checks, so the choice stays set even when the click ends in the
  // shortage dialog or the tip.
  CurField = field;
  // The cost is tested before the limits, so a player who cannot pay is offered ways to get coins
  // and not just the tip about limits.
  if (MyCoins() < sys.ModeEnterCost[field]) {
    CoinNotEnoughDialog::Show(_mode);
    return;
  }
  if (!CheckCanEnter()) return;
  // Copied to a local because BackOne takes this dialog off the stack; after that call only locals
  // and statics are used.
  const OnlineGameMode mode = _mode;
  const int reward = sys.ModeEnterReward[field];
  BackOne();
  OnlineSelectBoard::JoinInDesk(mode, reward, CurField);
  json::JObjectPtr param = json::JObject::New();
  param->Add("mode", board::CChessOnline::ModeNameOf(mode));
  param->Add("field", field);
  core::StatEvent::对弈_积分场.Trigger(param);
}

// Searches downwards, so the highest field whose minimum is covered wins. With minimums 0, 1000
// and 5000 and 2000 coins, i = 2 fails and i = 1 is returned. Field 0 is returned untested, even
// when there are no fields; OnFieldClick does the checking.
int ChooseFieldDialog::QuickStartField(int coins) {
  const core::SystemModule& sys = System();
  for (int i = FieldCount(sys) - 1; i > 0; i--)
    if (coins >= sys.ModeEnterCostMin[i]) return i;
  return 0;
}

void ChooseFieldDialog::OnQuickStartClick() { OnFieldClick(QuickStartField(MyCoins())); }

void ChooseFieldDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  // The vectors may still be empty, so they are grown before the loop indexes four slots of each.
  // Taking the maximum keeps a longer vector from being cut.
  costText.resize(std::max<size_t>(costText.size(), kFieldSlots));
  coinLimitText.resize(std::max<size_t>(coinLimitText.size(), kFieldSlots));
  fieldBtns.resize(std::max<size_t>(fieldBtns.size(), kFieldSlots));
  for (int i = 0; i < kFieldSlots; i++) {
    v.Reference(kCostFields[i], runtime::SlotFor(costText[i]));
    v.Reference(kLimitFields[i], runtime::SlotFor(coinLimitText[i]));
    v.Reference(kFieldBtnFields[i], runtime::SlotFor(fieldBtns[i]));
  }
  v.Reference("quickStartBtn", runtime::SlotFor(quickStartBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

// Has to cover the same references as Fields; one left out would keep a clone tied to the
// original's object.
void ChooseFieldDialog::RemapRefs(const runtime::CloneMap& m) {
  for (auto& r : costText) m.Remap(r);
  for (auto& r : coinLimitText) m.Remap(r);
  for (auto& r : fieldBtns) m.Remap(r);
  m.Remap(quickStartBtn);
  m.Remap(closeBtn);
}

// ------------------------------------------------------------ coin shortage

void CoinNotEnoughDialog::Show(OnlineGameMode mode) {
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  if (!menu) {
    Log::Error("[Online] no screen stack to show the coin shortage on");
    return;
  }
  menu->Overlay({"UI/AlphaBGBlock", kUIName}, framework::MakeArgs(mode));
}

// Both the label and the reward take their amount from here. Without a client config, the default
// of a newly built ClientConfig applies.
int CoinNotEnoughDialog::AdCoin() {
  core::Client* c = core::Client::Ins();
  return c && c->Config ? c->Config->NewAdRewardCoin : core::ClientConfig{}.NewAdRewardCoin;
}

void CoinNotEnoughDialog::Awake() {
  ComponentOf::Awake();
  if (goAd) goAd->onClick.AddListener([this] { OnWatchADClick(); }, Token());
  if (toShopBtn) toShopBtn->onClick.AddListener([this] { OnToShopClick(); }, Token());
  if (primaryFieldBtn)
    primaryFieldBtn->onClick.AddListener([this] { OnPrimaryFieldClick(); }, Token());
  if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); }, Token());
}

void CoinNotEnoughDialog::OnUIShow(const framework::UIArgs& args) {
  ComponentOf::OnUIShow(args);
  // The empty test comes first so that args[0] is not read from an empty list. A missing mode is
  // logged, but the dialog is still filled in and shown.
  if (args.empty() || !framework::detail::ArgAs(args[0], _mode))
    Log::Error("[Online] the coin shortage dialog was shown without its mode");
  if (coinLabel) coinLabel->SetText(std::to_string(AdCoin()));
  core::Client* c = core::Client::Ins();
  // Without a config the ad button is hidden, just as when SupportIAA is off.
  if (goAd) goAd->gameObject().SetActive(c && c->Config && c->Config->SupportIAA);
  ShowBanner();
}

void CoinNotEnoughDialog::Close() {
  // Only this dialog's own group: the field choice beneath stays.
  framework::UIMod<>* menu = framework::AppStacks::Menu();
  // If another group has come on top, nothing is popped, so a late call, such as the one after a
  // video, cannot close a different screen.
  if (menu && Group() && menu->TopGroup() == Group()) menu->Back(true);
}

void CoinNotEnoughDialog::OnToShopClick() {
  // Closing comes first: once the shop is on top, Close would no longer find its own group there
  // and this dialog would remain beneath. The callback belongs to OnlineLobbyLinks, not to this
  // dialog, so it can still be used afterwards.
  Close();
  if (const auto& open = OnlineLobbyLinks::Ins().OpenCoinShop) return open();
  Log::Info("[Online] the mall's coin page is not offered here");
}

void CoinNotEnoughDialog::OnWatchADClick() {
  core::AdService* ads = core::AdService::Ins();
  if (!ads) {
    Log::Warning("[Online] no ad service for a coin video");
    return;
  }
  // Fixed before the video starts and captured by value, so a config change while it plays does
  // not alter the reward.
  const int amount = AdCoin();
  // The closing callback holds a Ref and tests it, since the dialog may be gone by the time it
  // runs. The reward callback uses no dialog at all, so the coins do not depend on it.
  runtime::Ref<CoinNotEnoughDialog> self(this);
  ads->ShowVideo(
      true,
      [amount] {
        core::Client* c = core::Client::Ins();
        if (c && c->Player) c->Player->GetAdCoinReward(amount, true);
      },
      [self] {
        if (self) self->Close();
      });
}

void CoinNotEnoughDialog::OnPrimaryFieldClick() {
  ChooseFieldDialog::CurField = 0;
  const core::SystemModule& sys = ChooseFieldDialog::System();
  // This check protects the [0] below, because the reward table may be empty.
  if (ChooseFieldDialog::FieldCount(sys) <= 0) {
    Log::Error("[Online] no coin field to join");
    Close();
    return;
  }
  // The join comes before Close because it still reads _mode from this dialog.
  OnlineSelectBoard::JoinInDesk(_mode, sys.ModeEnterReward[0], 0);
  Close();
}

void CoinNotEnoughDialog::Fields(runtime::FieldVisitor& v) {
  ComponentOf::Fields(v);
  v.Reference("coinLabel", runtime::SlotFor(coinLabel));
  v.Reference("goAd", runtime::SlotFor(goAd));
  v.Reference("toShopBtn", runtime::SlotFor(toShopBtn));
  v.Reference("primaryFieldBtn", runtime::SlotFor(primaryFieldBtn));
  v.Reference("closeBtn", runtime::SlotFor(closeBtn));
}

// Covers the same five references as Fields. The mode is no reference; OnUIShow takes it from the
// arguments.
void CoinNotEnoughDialog::RemapRefs(const runtime::CloneMap& m) {
  m.Remap(coinLabel);
  m.Remap(goAd);
  m.Remap(toShopBtn);
  m.Remap(primaryFieldBtn);
  m.Remap(closeBtn);
}

}  // namespace xq::game
