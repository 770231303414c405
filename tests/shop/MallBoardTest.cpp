// The mall's coin page and the skin backdrop over the real layouts, with
// the client's shop, skin and player modules and a scripted network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ShopTestSupport.h"
#include "core/client/SystemModule.h"
#include "core/native/NativeModule.h"
#include "core/player/MeInfo.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/UiComponents.h"
#include "framework/ui/UiFixture.h"
#include "runtime/host/ScriptedHost.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "shop/mall/MallBoard.h"
#include "shop/mall/SkinListener.h"

namespace xq::shop {
namespace {

using core::test::Outcome;
using runtime::GameObject;
using runtime::Text;

class MallScreens : public core::test::ShopFixture {
 protected:
  MallScreens() {
    // The host answers videos as the test scripts them.
    core::NativeModule::ResetHost();
    previousHost_ = runtime::InstallHost(host);
    host->SetReply("init", runtime::ScriptedHost::Reply::AtOnce, "{}");
    runtime::Scene::Reset();
    framework::UITemplates::Clear();
    framework::RegisterUiComponents();
    // Layouts live in the language folders; they carry no words of their own.
    runtime::LayoutLoader::SetRootDirectory(std::string(XQ_SOURCE_DIR) + "/assets/zh");
    auto* root = GameObject::Create("UIRoot");
    stack = root->AddComponent<framework::testing::TestMod>();
    framework::AppStacks::SetMenu(stack);
    framework::AppStacks::SetTip(stack);
  }
  ~MallScreens() override {
    runtime::Scene::Reset();
    framework::UITemplates::Clear();
    runtime::InstallHost(previousHost_);
    core::NativeModule::ResetHost();
  }
  void StartMall(bool iap) {
    Start([iap](core::ClientConfig& c) { c.SupportIAP = iap; });
    MallBoard::Register();
    LoginBag(R"({"a":{"id":10,"amount":1500},"b":{"id":11,"amount":15}})");
  }
  MallBoard* Mall() const {
    framework::UIGroup* g = stack->TopGroup();
    if (!g || g->items.empty() || !g->items[0].Instance) return nullptr;
    return g->items[0].Instance->GetComponent<MallBoard>();
  }
  GameObject* Top() const {
    framework::UIGroup* g = stack->TopGroup();
    return g && g->items.size() > 1 ? g->items[1].Instance.get() : nullptr;
  }
  static std::string TextAt(GameObject& root, const char* path) {
    runtime::RectTransform* t = root.transform().Find(path);
    Text* text = t ? t->gameObject().GetComponent<Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    MallBoard* m = Mall();
    if (!m || !m->List) return out;
    runtime::RectTransform& list = m->List->transform();
    for (int i = 0; i < list.childCount(); i++) {
      GameObject& row = list.GetChild(i)->gameObject();
      if (!row.activeSelf()) continue;
      out.push_back(TextAt(row, "Title") + "|" + TextAt(row, "Amount") + "|" +
                    TextAt(row, "BtnBuy/Price"));
    }
    return out;
  }

  framework::testing::TestMod* stack = nullptr;
  std::shared_ptr<runtime::ScriptedHost> host = std::make_shared<runtime::ScriptedHost>();
  std::shared_ptr<runtime::NativeHost> previousHost_;
};

TEST_F(MallScreens, ShortCoinsOpenTheCoinPageOfTheBuildKind) {
  // The texts of the device's language.
  auto L = [this](const char* key) { return client->System->GetLocalization(key); };
  struct Case {
    bool iap;
    std::vector<std::string> rows;
  };
  auto cases = [&] {
    const std::string free = L("Shop_Coin_Ad") + "|300|" + L("Item_Ad");
    return std::vector<Case>{
        {true,
         {L("Shop_Coin_1") + "|1000|10 " + L("Item_Bamboo"),
          L("Shop_Coin_2") + "|12000|100 " + L("Item_Bamboo"), free}},
        {false, {free}},
    };
  };
  for (bool iap : {true, false}) {
    SCOPED_TRACE(iap);
    StartMall(iap);
    const Case c = cases()[iap ? 0 : 1];
    core::PlayerLinks::OpenMall();
    MallBoard* mall = Mall();
    ASSERT_NE(mall, nullptr);
    EXPECT_EQ(mall->Index(), 2);
    EXPECT_EQ(mall->ChildIndex(), 0);
    EXPECT_EQ(Rows(), c.rows);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(TextAt(*Top(), "Coin/Value"), "1500");
    EXPECT_EQ(TextAt(*Top(), "Bamboo/Value"), "15");
    stack->Back(true);
    TearDown();
  }
}

TEST_F(MallScreens, BuyingUpdatesTheCountsAndAFreeClaimLeavesThePageForTheDay) {
  StartMall(true);
  MallBoard::Show(2, 0);
  ASSERT_NE(Mall(), nullptr);
  net.Script("Business.Buy", Outcome::Success,
             R"({"currency":{"id":11,"amount":5},"item":{"id":10,"amount":2500}})");
  Mall()->BuyRow(0);
  EXPECT_EQ(TextAt(*Top(), "Coin/Value"), "2500");
  EXPECT_EQ(TextAt(*Top(), "Bamboo/Value"), "5");
  EXPECT_EQ(Rows().size(), 3u);

  net.Script("Business.Buy", Outcome::Success,
             R"({"currency":{"id":32,"amount":0},"item":{"id":10,"amount":2800}})");
  host->ScriptVideo(true, true);
  Mall()->BuyRow(2);  // the free coins, once the video was watched
  driver.Steps(2);
  EXPECT_EQ(shop->FreeAdClickTimes, 1);
  EXPECT_FALSE(shop->CanFreeCoin());
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(TextAt(*Top(), "Coin/Value"), "2800");

  // Too little bamboo: the tip, no request, the page stays.
  net.sent.clear();
  Mall()->BuyRow(1);
  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(tips.back(), "UI_MALL_BAMBOO_INSUFFICIENT");
  EXPECT_EQ(Rows().size(), 2u);
}

// The free coins come only after a video watched to its end: without a
// video ready, or with one closed early, the player is told and nothing is
// bought.
TEST_F(MallScreens, FreeCoinsNeedAVideoWatchedToTheEnd) {
  struct Case {
    const char* name;
    bool ready, watched;
    const char* tip;  // null: none
    bool bought;
  } cases[] = {
      {"no video", false, false, "No_Video_See", false},
      {"closed early", true, false, "UI_DAILYSIGNDIALOG_VIDEOPLAYFINISH_2", false},
      {"watched", true, true, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartMall(false);
    MallBoard::Show(2, 0);
    ASSERT_NE(Mall(), nullptr);
    ASSERT_EQ(Rows().size(), 1u) << "the free offer alone";
    net.Script("Business.Buy", Outcome::Success,
               R"({"currency":{"id":32,"amount":0},"item":{"id":10,"amount":1800}})");
    net.sent.clear();
    tips.clear();
    host->ScriptVideo(c.ready, c.watched);
    Mall()->BuyRow(0);
    driver.Steps(2);
    EXPECT_EQ(!net.sent.empty(), c.bought);
    EXPECT_EQ(TextAt(*Top(), "Coin/Value"), c.bought ? "1800" : "1500");
    if (c.tip) {
      ASSERT_FALSE(tips.empty());
      EXPECT_EQ(tips.back(), framework::LocalizedUtil::t(c.tip));
    } else {
      EXPECT_TRUE(tips.empty());
    }
    stack->Back(true);
    TearDown();
  }
}

TEST_F(MallScreens, TheBackButtonClosesTheMall) {
  StartMall(false);
  MallBoard::Show(2, 0);
  ASSERT_NE(Top(), nullptr);
  // The back bar under the mall carries the back button.
  runtime::RectTransform* back = nullptr;
  for (const auto& item : stack->TopGroup()->items)
    if (!back && item.Instance) back = item.Instance->transform().Find("BtnBack");
  ASSERT_NE(back, nullptr);
  back->gameObject().GetComponent<runtime::Button>()->onClick.Invoke();
  EXPECT_EQ(Mall(), nullptr);
}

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
    listener->OnChange.AddListener([this] { changes++; });
  }
  std::string Shown() const {
    return listener->skinObj ? listener->skinObj->gameObject().name() : "<none>";
  }

  GameObject* canvas = nullptr;
  SkinListener* listener = nullptr;
  int changes = 0;
};

TEST_F(SkinBackdrop, TheBackdropFollowsTheSkinOfItsKind) {
  LoginBag(R"({"a":{"id":102,"amount":1,"state":1}})");
  driver.Step();  // Start
  EXPECT_EQ(Shown(), "Skin_101");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(listener->skinObj->sizeDelta().y, 1000);  // the old place and size
  EXPECT_EQ(listener->skinObj->anchoredPosition().y, -50);
  EXPECT_EQ(listener->skinObj->GetSiblingIndex(), 0);  // still behind the front

  skin->UseSuccess(*items->Item(302));  // another kind
  EXPECT_EQ(changes, 1);
  skin->UseSuccess(*items->Item(102));
  EXPECT_EQ(Shown(), "Skin_102");
  EXPECT_EQ(changes, 2);
  listener->Refresh();  // a connect with the same skin changes nothing
  EXPECT_EQ(changes, 2);
  driver.Step();
  int backdrops = 0;
  for (int i = 0; i < canvas->transform().childCount(); i++) {
    const std::string& n = canvas->transform().GetChild(i)->gameObject().name();
    backdrops += n.rfind("Skin_", 0) == 0 || n == "Backdrop";
  }
  EXPECT_EQ(backdrops, 1);  // the old one is gone
}

TEST_F(SkinBackdrop, AKindWithoutTemplatesKeepsTheBackdrop) {
  listener->skinType = static_cast<int>(core::ItemType::ChessSkin);
  runtime::LogCapture log;
  driver.Step();
  EXPECT_EQ(Shown(), "Backdrop");
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(log.Contains("no backdrop for skin 201"));
}

}  // namespace
}  // namespace xq::shop
