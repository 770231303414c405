// The mall's tabs, pages and cells and the skin backdrop over the real
// layouts, with the client's shop, skin and player modules, a scripted
// network and the test clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ShopTestSupport.h"
#include "core/client/SystemModule.h"
#include "core/native/NativeModule.h"
#include "core/network/NetworkModule.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/Localization.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "shop/mall/MallBoard.h"
#include "shop/mall/MallPages.h"
#include "shop/mall/MallPayItem.h"
#include "shop/mall/MallSkinItem.h"
#include "shop/mall/SkinListener.h"
#include "shop/mall/SkinViewDialog.h"

namespace xq::shop {
namespace {

using core::test::Outcome;
using runtime::GameObject;
using runtime::Text;

// Runs the mall's real layouts against the client modules. The constructor installs a scripted
// host and an empty scene, and StartMall then starts the modules, registers the board and logs in
// a bag. Tests open a tab with MallBoard::Show, step the driver so the pages come up, and read
// them through the static page instances. Cell rules are checked without a page, on the faces
// FaceOf computes from a row. SkinBackdrop reuses the scene setup for the backdrop listener and
// opens no mall. Host, scene and templates are global, so the destructor puts them back.
class MallScreens : public core::test::ShopFixture {
 protected:
  MallScreens() {
    // The host answers videos as the test scripts them.
    core::NativeModule::ResetHost();
    // The replaced host is kept so that the destructor can put it back for later tests.
    previousHost_ = runtime::InstallHost(host);
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, "{}");
    runtime::Scene::Reset();
    // Templates are global too, so they are emptied before the components register, and nothing of
    // an earlier test is reused.
    framework::UITemplates::Clear();
    framework::RegisterUiComponents();
    // Layouts live in the language folders; they carry no words of their own.
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    auto* root = GameObject::Create("UIRoot");
    root->transform().SetSizeDelta({720, 1280});  // a phone's screen for the lists
    stack = root->AddComponent<framework::testing::TestMod>();
    // One stack serves as both menu and tip stack, so the mall and its dialogs land in the groups
    // that Mall() and Top() look at.
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
  }
  ~MallScreens() override {
    // The scene goes while the scripted host is still installed, so objects that call the host as
    // they are destroyed still meet this test's host.
    runtime::Scene::Reset();
    framework::UITemplates::Clear();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
  }
  // The flag decides whether store purchases are on; without them the pay page lists the shop's
  // own rows. The board has to be registered before Show can open it. The login gives 1,500 coins
  // (item 10) and 15 bamboo (item 11).
  void StartMall(bool iap) {
    Start([iap](core::ClientConfig& c) { c.SupportIAP = iap; });
    MallBoard::Register();
    LoginBag(R"({"a":{"id":10,"amount":1500},"b":{"id":11,"amount":15}})");
  }
  // The mall is the first item of the top group. Null means no group, an empty one or a destroyed
  // instance, which is how the back button test sees that the mall has closed.
  MallBoard* Mall() const {
    framework::UIGroup* g = stack->TopGroup();
    if (!g || g->items.empty() || !g->items[0].Instance) return nullptr;
    return g->items[0].Instance->GetComponent<MallBoard>();
  }
  // The second item of the top group, or null when the group holds fewer than two.
  GameObject* Top() const {
    framework::UIGroup* g = stack->TopGroup();
    return g && g->items.size() > 1 ? g->items[1].Instance.get() : nullptr;
  }
  static std::string TextAt(GameObject& root, const char* path) {
    runtime::RectTransform* t = root.transform().Find(path);
    Text* text = t ? t->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  // The rows the pay page's list holds, as order ids.
  std::vector<int> PayRows() const {
    std::vector<int> out;
    if (!PayPage::instance || !PayPage::instance->Scroller) return out;
    for (const std::any& r : PayPage::instance->Scroller->Datas()) {
      // The list stores std::any. The pointer form of any_cast gives null for an entry of another
      // type, so such entries are left out instead of throwing.
      if (auto* row = std::any_cast<core::ShopItemDataPtr>(&r)) out.push_back((*row)->OrderID);
    }
    return out;
  }
  // Looks through the coin, bamboo and prop lists, then the skins of each type, and returns the
  // first match or null. The loop copies the lists but not the rows, so the result is the shop's
  // own row: a test that wants to change one must copy it first.
  core::ShopItemDataPtr Row(int orderId) const {
    for (const auto& list :
         {shop->CoinShopDataList, shop->BambooShopDataList, shop->PropShopDataList}) {
      for (const auto& r : list)
        if (r->OrderID == orderId) return r;
    }
    for (const auto& [type, list] : shop->SkinShopDataList) {
      for (const auto& r : list)
        if (r->OrderID == orderId) return r;
    }
    return nullptr;
  }
  // A store product with its price in CnPrice and its bamboo in a one-element payload array, as in
  // [{"bamboo":66}]. The firstPay key is added only when true, so a product without the offer
  // lacks the key altogether.
  static std::shared_ptr<core::IAPProduct> Product(float cn, int bamboo, bool firstPay) {
    framework::OrrinPayOrder order;
    order.ID = 1;
    order.CnPrice = cn;
    order.UsPrice = 0.99f;
    order.Payload = json::JArray::Parse("[{\"bamboo\":" + std::to_string(bamboo) + "}]");
    if (firstPay) order.Info->Add("firstPay", true);
    return std::make_shared<core::IAPProduct>(std::move(order));
  }

  // Not owned here: the component belongs to UIRoot, so the pointer is good only until the scene
  // is reset.
  framework::testing::TestMod* stack = nullptr;
  // Created by its initializer, so it exists before the constructor body installs it.
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

TEST_F(MallScreens, TopBarSwitchesAnOpenMallWithoutASecond) {
  StartMall(false);
  MallBoard::Show(0, 0);
  driver.Steps(2);
  ASSERT_NE(Mall(), nullptr);
  ASSERT_NE(SkinPage::instance, nullptr);
  EXPECT_TRUE(SkinPage::instance->gameObject().activeInHierarchy());
  // A tab's page is built when the tab is first opened, so the pay page does not exist yet.
  EXPECT_EQ(PayPage::instance, nullptr);
  // Counted before the switch: the same count afterwards shows that the open mall was reused.
  const size_t pages = stack->Pages().size();

  MallBoard::ShowOrSwitch(2, 1);
  driver.Steps(2);
  EXPECT_EQ(stack->Pages().size(), pages) << "no second mall";
  EXPECT_EQ(Mall()->Index(), 2);
  ASSERT_NE(PayPage::instance, nullptr);
  EXPECT_EQ(PayPage::instance->index, 1);
  // The page left behind is hidden, not destroyed, so its instance is still there to ask.
  EXPECT_FALSE(SkinPage::instance->gameObject().activeInHierarchy());
  // Without store purchases the bamboo tab lists the shop's bamboo rows.
  EXPECT_EQ(PayRows(), IdsOf(shop->GetFreeBamboo()));

  MallBoard::ShowOrSwitch(2, 0);
  driver.Steps(2);
  EXPECT_EQ(PayPage::instance->index, 0);
  EXPECT_EQ(PayRows(), IdsOf(shop->GetCoinShopDataList()));
}

TEST_F(MallScreens, LandscapeGridsTurnHorizontalAndStaySo) {
  StartMall(false);
  runtime::Scene::Ins().SetScreenSize(1920, 1080);
  MallBoard::Show(0, 0);
  driver.Steps(2);
  ASSERT_NE(SkinPage::instance, nullptr);
  using O = runtime::SimpleScroller::Orientation;
  EXPECT_EQ(SkinPage::instance->Scroller->orientation(), O::Horizontal);
  // The screen turns to portrait after the skin grid was built and before the pay page exists. The
  // pay page therefore comes up vertical, while the skin grid keeps its horizontal layout even
  // when it is shown again.
  runtime::Scene::Ins().SetScreenSize(720, 1280);
  MallBoard::ShowOrSwitch(2, 0);
  driver.Steps(2);
  ASSERT_NE(PayPage::instance, nullptr);
  EXPECT_EQ(PayPage::instance->Scroller->orientation(), O::Vertical);
  MallBoard::ShowOrSwitch(0, 0);
  driver.Steps(2);
  EXPECT_EQ(SkinPage::instance->Scroller->orientation(), O::Horizontal);
}

TEST_F(MallScreens, PayCellBonuses) {
  StartMall(true);
  struct RowCase {
    int order;
    bool badge;
    const char* amount;
  };
  // 1001: 1,000 coins for 10 bamboo; 1002: 12,000 for 100; 1003 free.
  for (const RowCase& c : {RowCase{1001, false, "x1000"}, RowCase{1002, true, "x10000"},
                           RowCase{1003, false, "x300"}}) {
    SCOPED_TRACE(c.order);
    ASSERT_TRUE(Row(c.order));
    // The base amount is 100 coins per bamboo and anything above it is the bonus. Row 1001 gives
    // 10 x 100 = 1,000, so no badge. Row 1002 gives 100 x 100 = 10,000 of its 12,000, so it shows
    // x10000 and a badge. The free row has no price to compare with and shows its full 300.
    const PayCellFace f = MallPayItem::FaceOf(*Row(c.order));
    EXPECT_EQ(f.bonus, c.badge);
    EXPECT_EQ(f.amount, c.amount);
    EXPECT_EQ(f.free, Row(c.order)->IsAdBuy());
    EXPECT_EQ(f.pay, !Row(c.order)->IsAdBuy());
  }
  // A row selling 1,200 coins for 10 bamboo has a bonus of 200.
  core::ShopItemData coins = *Row(1001);
  // Changed on a copy, so the shop's row keeps its amount. The base stays 10 x 100 = 1,000, which
  // leaves 200 as the bonus.
  coins.ItemAmount = 1200;
  PayCellFace f = MallPayItem::FaceOf(coins);
  EXPECT_TRUE(f.bonus);
  EXPECT_EQ(f.bonusText, framework::LocalizedUtil::t("UI_MALLBAMBOOITEM_UPDATECELL", {200}));
  EXPECT_EQ(f.amount, "x1000");

  struct ProductCase {
    float cn;
    int bamboo;
    bool firstPay;
    bool badge;
    std::string text;
    const char* amount;
  };
  // Store products count 10 bamboo per unit of price, so a price of 6 is worth 60. With 66 the
  // cell shows x60 and a bonus of 6; with 50 it shows the full amount. The first-pay offer brings
  // a badge with its own text even when nothing is left over.
  const ProductCase products[] = {
      {6, 60, false, false, "", "x60"},
      {6, 66, false, true, framework::LocalizedUtil::t("UI_MALLPAYITEM_UPDATECELL_2", {"6"}),
       "x60"},
      {6, 60, true, true, framework::LocalizedUtil::t("UI_MALLPAYITEM_UPDATECELL_1"), "x60"},
      {6, 50, false, false, "", "x50"},  // worth less than its price: no badge
  };
  for (const ProductCase& c : products) {
    SCOPED_TRACE(std::to_string(c.bamboo) + (c.firstPay ? " first" : ""));
    const PayCellFace p = MallPayItem::FaceOf(*Product(c.cn, c.bamboo, c.firstPay));
    EXPECT_TRUE(p.pay);
    EXPECT_TRUE(p.orderGroup);
    EXPECT_EQ(p.bonus, c.badge);
    // The text is compared only where a badge is due; without one its content is left open.
    if (c.badge) {
      EXPECT_EQ(p.bonusText, c.text);
    }
    EXPECT_EQ(p.amount, c.amount);
  }
  // A price of zero makes the product free: the cell takes the free title and drops the pay
  // button.
  const PayCellFace free = MallPayItem::FaceOf(*Product(0, 10, false));
  EXPECT_TRUE(free.free);
  EXPECT_FALSE(free.pay);
  EXPECT_EQ(free.title, framework::LocalizedUtil::t("UI_FREEBAMBOO_MALLBOARD"));
}

TEST_F(MallScreens, FreeCoinsCountDownFromMinutesToFree) {
  StartMall(false);
  // The interval has to be set before SetFreeCoinTime, which starts the wait from it.
  client->System->FreeAdGetTimeInterval = 125;
  shop->SetFreeCoinTime();
  MallBoard::Show(2, 0);
  driver.Steps(3);
  // With 1003 as the only row, row 0 below is sure to be the cell that counts down.
  ASSERT_EQ(PayRows(), (std::vector<int>{1003}));
  runtime::GameObject* cell = PayPage::instance->Scroller->CellForRow(0);
  ASSERT_NE(cell, nullptr);
  auto* item = cell->GetComponent<MallPayItem>();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->runUpdate);
  driver.Step();
  // The steps above have already used some of the 125 seconds, so the rest is read back instead of
  // assumed. More than 120 must be left for the label to start above two minutes.
  const int64_t left = shop->GetRemainFreeCoinTime();
  ASSERT_GT(left, 120);
  EXPECT_EQ(item->labFreeAdDownTime->text(), MallPayItem::MinutesSeconds(left));
  // Leaves exactly one minute whatever the rest was: with 124 left the clock moves 64 seconds and
  // 60 remain.
  driver.clock().Advance(static_cast<double>(left - 60));
  driver.Step();
  EXPECT_EQ(item->labFreeAdDownTime->text(), "01:00");
  // One second past the end. The label turns to the free text and the cell stops updating itself.
  driver.clock().Advance(61);
  driver.Step();
  EXPECT_EQ(item->labFreeAdDownTime->text(), framework::LocalizedUtil::t("Free_Tips"));
  EXPECT_FALSE(item->runUpdate);
  EXPECT_EQ(MallPayItem::MinutesSeconds(3725), "02:05");  // minutes within the hour
}

TEST_F(MallScreens, SkinCellsByOwnershipPriceAndLanguage) {
  StartMall(false);
  // 4001 sells background 102 for coins; 6002 the season piece 303.
  LoginBag(R"({"a":{"id":10,"amount":9000},"s":{"id":201,"amount":1,"state":2}})");
  core::ShopItemDataPtr background = Row(4001), season = Row(6002), board = Row(5001);
  ASSERT_TRUE(background && season && board);
  struct Case {
    const char* name;
    core::ShopItemDataPtr row;
    int owned;
    MallSkinItem::Click click;
    bool price, use, grey;
  };
  // The face decides the click. A price group means Buy and a use button means Use, but a greyed
  // use button means the piece is not for sale and has to be earned. The season piece gets that
  // face because it is not owned.
  const Case cases[] = {
      {"for sale", background, 0, MallSkinItem::Click::Buy, true, false, false},
      {"owned", background, 1, MallSkinItem::Click::Use, false, true, false},
      {"earned", season, 0, MallSkinItem::Click::Earned, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SkinCellFace f = MallSkinItem::FaceOf(*c.row, c.owned);
    EXPECT_EQ(MallSkinItem::ClickOf(f), c.click);
    EXPECT_EQ(f.priceGroup, c.price);
    EXPECT_EQ(f.useGroup, c.use);
    EXPECT_EQ(f.greyUse, c.grey);
  }
  // The board in use only logs.
  core::ShopItemData inUse = *board;
  inUse.Item = items->Item(201);
  const SkinCellFace used = MallSkinItem::FaceOf(inUse, 1);
  EXPECT_TRUE(used.inUse);
  EXPECT_EQ(MallSkinItem::ClickOf(used), MallSkinItem::Click::InUse);
  EXPECT_EQ(used.use, framework::LocalizedUtil::t("UI_MALLSKINITEM_11"));

  // Chinese names sit on a plate above the picture; other languages show none.
  struct Lang {
    framework::LanguageEnum lang;
    bool plates;
    float y;
  };
  // The language is global, so it is saved here and restored after the loop. The checks in between
  // are EXPECTs, which do not leave the test early, so the restore is reached.
  const auto before = framework::Localization::Language();
  // Both Chinese variants move the picture holder down to -18.21 to make room for the plate;
  // without a plate it sits at 6.
  for (const Lang& l : {Lang{framework::LanguageEnum::zh, true, -18.21f},
                        Lang{framework::LanguageEnum::zht, true, -18.21f},
                        Lang{framework::LanguageEnum::en, false, 6}}) {
    framework::Localization::SetLanguage(l.lang);
    const SkinCellFace f = MallSkinItem::FaceOf(*background, 0);
    EXPECT_EQ(f.namePlates, l.plates);
    EXPECT_FLOAT_EQ(f.holderY, l.y);
  }
  framework::Localization::SetLanguage(before);
}

TEST_F(MallScreens, RedDotFollowsTheFreePacksButNeverInTelevisionMode) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv);
    // Each pass starts the modules afresh with its own mode, set in the config before they run.
    Start([tv](core::ClientConfig& c) { c.TVMode = tv; });
    MallBoard::Register();
    GameObject* holder = GameObject::Create("Badge");
    GameObject* dot = GameObject::Create("Dot", holder);
    // The dot starts hidden, so in the normal pass it must be switched on and in television mode
    // it must stay as it is.
    dot->SetActive(false);
    auto* red = holder->AddComponent<MallRedPoint>();
    red->goRedPoint = runtime::Ref<GameObject>(dot);
    shop->NotifyMark->ChangeNotify(true);
    driver.Step();
    EXPECT_EQ(dot->activeSelf(), !tv);
    // Destroy takes effect with the next step, so the red point is gone before the modules are
    // torn down.
    GameObject::Destroy(holder);
    driver.Step();
    // Called by hand so that the next pass can start again. gtest calls it once more after the
    // test body, so TearDown has to stand a repeated call.
    TearDown();
  }
}

TEST_F(MallScreens, TheBackButtonClosesTheMall) {
  StartMall(false);
  MallBoard::Show(2, 0);
  ASSERT_NE(Top(), nullptr);
  // The back bar under the mall carries the back button.
  runtime::RectTransform* back = nullptr;
  // The bar's position in the group is not fixed here, so each live item is asked for the button
  // and the first match is taken.
  for (const auto& item : stack->TopGroup()->items)
    if (!back && item.Instance) back = item.Instance->transform().Find("BtnBack");
  ASSERT_NE(back, nullptr);
  back->gameObject().GetComponent<runtime::Button>()->onClick.Invoke();
  // No step in between: the click closes the mall at once.
  EXPECT_EQ(Mall(), nullptr);
}

// A canvas with a backdrop behind a front object, and a listener that replaces the backdrop. The
// sibling order, size and position are set to known values so that tests can see whether the
// replacement takes over the old one's place. The listener does its first work on the first driver
// step, so a test may still change its fields before that.
class SkinBackdrop : public MallScreens {
 protected:
  void SetUp() override {
    Start();
    RegisterSkinListener();
    canvas = GameObject::Create("Canvas");
    GameObject* backdrop = GameObject::Create("Backdrop", canvas);
    backdrop->transform().SetSizeDelta({720, 1000});
    backdrop->transform().SetAnchoredPosition({0, -50});
    GameObject::Create("Front", canvas);
    listener = canvas->AddComponent<SkinListener>();
    listener->skinObj = runtime::Ref<runtime::RectTransform>(&backdrop->transform());
    // Added before the first step, so the change made on start is counted as well.
    listener->OnChange.AddListener([this] { changes++; });
  }
  // Tells backdrops apart by object name: Backdrop is the one built here and Skin_ plus an id is a
  // replacement.
  std::string Shown() const {
    return listener->skinObj ? listener->skinObj->gameObject().name() : "<none>";
  }

  GameObject* canvas = nullptr;
  SkinListener* listener = nullptr;
  int changes = 0;
};

TEST_F(SkinBackdrop, TheBackdropFollowsTheSkinOfItsKind) {
  // State 1 is owned but not in use, so the listener starts with background 101.
  LoginBag(R"({"a":{"id":102,"amount":1,"state":1}})");
  driver.Step();  // Start
  EXPECT_EQ(Shown(), "Skin_101");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(listener->skinObj->sizeDelta().y, 1000);  // the old place and size
  EXPECT_EQ(listener->skinObj->anchoredPosition().y, -50);
  EXPECT_EQ(listener->skinObj->GetSiblingIndex(), 0);  // still behind the front

  skin->UseSuccess(*items->Item(302));  // another kind
  EXPECT_EQ(changes, 1);
  // No step follows: the listener swaps the backdrop while the event is being handled.
  skin->UseSuccess(*items->Item(102));
  EXPECT_EQ(Shown(), "Skin_102");
  EXPECT_EQ(changes, 2);
  listener->Refresh();  // a connect with the same skin changes nothing
  EXPECT_EQ(changes, 2);
  // Lets the destruction of the replaced backdrop finish before the children are counted.
  driver.Step();
  int backdrops = 0;
  for (int i = 0; i < canvas->transform().childCount(); i++) {
    const std::string& n = canvas->transform().GetChild(i)->gameObject().name();
    // rfind at position 0 is a prefix test. The original name is counted as well, so a leftover of
    // either sort would raise the sum above one.
    backdrops += n.rfind("Skin_", 0) == 0 || n == "Backdrop";
  }
  EXPECT_EQ(backdrops, 1);  // the old one is gone
}

TEST_F(SkinBackdrop, AKindWithoutTemplatesKeepsTheBackdrop) {
  // Must be set before the first step, when the listener looks up its skin.
  listener->skinType = static_cast<int>(core::ItemType::ChessSkin);
  runtime::LogCapture log;
  driver.Step();
  EXPECT_EQ(Shown(), "Backdrop");
  // Nothing was replaced, so listeners of OnChange are not called either.
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(log.Contains("no backdrop for skin 201"));
}

TEST_F(SkinBackdrop, AConnectRebuildsForASkinChangedMeanwhile) {
  driver.Step();  // Start
  EXPECT_EQ(Shown(), "Skin_101");
  // A login brings background 102 in use; no skin event was fired for it.
  LoginBag(R"({"a":{"id":102,"amount":1,"state":2}})");
  EXPECT_EQ(Shown(), "Skin_101");
  // On a connect the listener compares the skin in use with the one it shows. They differ now, so
  // it rebuilds: one change from the start plus this one makes two.
  core::NetworkModule::EvtConnect.Trigger();
  EXPECT_EQ(Shown(), "Skin_102");
  EXPECT_EQ(changes, 2);
}

TEST_F(MallScreens, SkinPreviewShowsOneKindAndATitleOnlyInChinese) {
  StartMall(false);
  struct Case {
    const char* name;
    std::function<void()> show;
    const char* group;  // null: none of the three
    std::string sprite;
    bool title;
  };
  const auto before = framework::Localization::Language();
  framework::Localization::SetLanguage(framework::LanguageEnum::zh);
  // Only the background opened from its item has a title. The board opened by type and id and the
  // piece opened from a record have none, even in Chinese.
  const Case cases[] = {
      {"board by type and id", [] { SkinViewDialog::Show(core::ItemType::ChessSkin, 202); },
       "Board", "f_board_202", false},
      {"background by item", [this] { SkinViewDialog::Show(*items->Item(102)); }, "Bg", "bg_102",
       true},
      {"piece by record",
       [] {
         SkinViewDialog::Show(
             SkinData::From(*json::JToken::Parse(R"({"SkinID":302,"SkinType":301})")));
       },
       "Piece", "i_piece302", false},
      {"another kind", [] { SkinViewDialog::Show(core::ItemType::RingSkin, 402); }, nullptr, "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    driver.Step();
    framework::UIGroup* g = stack->TopGroup();
    ASSERT_TRUE(g && g->items.size() == 2 && g->items[1].Instance);
    auto* d = g->items[1].Instance->GetComponent<SkinViewDialog>();
    ASSERT_NE(d, nullptr);
    // A null group ends the condition before std::string is built from it, which would be
    // undefined behaviour. For that case all three panels must be hidden.
    EXPECT_EQ(d->bgObj->activeSelf(), c.group && std::string(c.group) == "Bg");
    EXPECT_EQ(d->boardObj->activeSelf(), c.group && std::string(c.group) == "Board");
    EXPECT_EQ(d->pieceObj->activeSelf(), c.group && std::string(c.group) == "Piece");
    if (c.group) {
      runtime::Image* view = std::string(c.group) == "Board"   ? d->boardView.get()
                             : std::string(c.group) == "Piece" ? d->pieceView.get()
                                                               : nullptr;
      // The background panel has no view field of its own, so its picture is the first Image found
      // under it.
      if (!view) view = d->bgObj->GetComponentsInChildren<runtime::Image>(true).front();
      EXPECT_EQ(view->spriteName(), c.sprite);
    }
    EXPECT_EQ(d->labTitle->gameObject().activeSelf(), c.title);
    // Closed and stepped, so that the next case finds its own dialog on top.
    d->OnCloseClick();
    driver.Step();
  }
  // In English even the item's preview has no title.
  framework::Localization::SetLanguage(framework::LanguageEnum::en);
  SkinViewDialog::Show(*items->Item(102));
  driver.Step();
  auto* d = stack->TopGroup()->items[1].Instance->GetComponent<SkinViewDialog>();
  EXPECT_FALSE(d->labTitle->gameObject().activeSelf());
  framework::Localization::SetLanguage(before);
}

TEST_F(MallScreens, MarkShowsOnlyWithItsBackgroundInUse) {
  StartMall(false);
  // Neither item carries a state, so background 102 is owned but not in use.
  LoginBag(R"({"a":{"id":102,"amount":1},"b":{"id":202,"amount":1}})");
  GameObject* mark = GameObject::Create("Mark");
  auto* by = mark->AddComponent<ShowBySkinId>();
  by->skinId = 102;
  driver.Step();
  EXPECT_FALSE(mark->activeSelf());
  // The component has hidden its own object by now, yet must still hear the skin event. Waiting
  // for a frame update on the inactive object would never show it again.
  skin->UseSuccess(*items->Item(102));
  EXPECT_TRUE(mark->activeSelf());
  skin->UseSuccess(*items->Item(202));  // a board: no change
  EXPECT_TRUE(mark->activeSelf());
  skin->UseSuccess(*items->Item(101));
  EXPECT_FALSE(mark->activeSelf());
  GameObject::Destroy(mark);
}

}  // namespace
}  // namespace xq::shop
