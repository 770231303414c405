/*
 * Checks the item table, the amount and expiry rules of a single entry, and the player's bag as a
 * whole. Table rows (ItemData) describe an item and carry the change hooks; entries (ItemInfo)
 * point at a row and hold the amount, state and expiry. The first groups of tests build rows and
 * entries directly, with no client, while the Bag tests log a player in through the fixture and
 * then change entries with server-shaped JSON. The last tests follow the counts stored on the
 * device from the preferences into the merge request and back to zero.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/PlayerTestSupport.h"
#include "core/items/BackCard.h"
#include "core/items/BackgroundSkin.h"
#include "core/items/ChangeNameCard.h"
#include "core/items/ChessSkin.h"
#include "core/items/PieceSkin.h"
#include "core/items/ResetCard.h"
#include "core/items/RingSkin.h"
#include "core/items/TipCard.h"
#include "core/player/MeInfo.h"
#include "framework/configdb/JsonLiteDB.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/core/Log.h"

namespace xq::core::test {
namespace {

using runtime::LogCapture;
using runtime::LogLevel;

// An item row that counts the calls of its expiry hook.
class WatchedItem final : public ItemData {
 public:
  using ItemData::ItemData;
  // Called through the row when an entry's expiry changes, so the count belongs to the row and not
  // to one entry.
  void OnNowValidTimeChange() override { expiryChanges++; }
  int expiryChanges = 0;
};

TEST(ItemKinds, EachKindMakesItsClassAndOtherKindsMakePlainRows) {
  struct Case {
    int type;
    const std::type_info& cls;
  } cases[] = {
      {1, typeid(ItemData)},         {2, typeid(ItemData)},       {3, typeid(BackCard)},
      {4, typeid(TipCard)},          {5, typeid(ChangeNameCard)}, {6, typeid(ResetCard)},
      {7, typeid(ItemData)},         {8, typeid(ItemData)},       {9, typeid(ItemData)},
      {101, typeid(BackgroundSkin)}, {201, typeid(ChessSkin)},    {301, typeid(PieceSkin)},
      {401, typeid(RingSkin)},       {0, typeid(ItemData)},       {55, typeid(ItemData)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ItemDataPtr row = ItemModule::MakeItemData(1, "x", static_cast<ItemType>(c.type), 0, "", 0);
    // typeid compares the exact dynamic class, so a card class would not pass for a plain ItemData
    // row.
    EXPECT_EQ(typeid(*row), c.cls);
    // The kind number survives even where no class matches it: 55 gives a plain row whose ItemType
    // still reads 55.
    EXPECT_EQ(static_cast<int>(row->ItemType), c.type);
  }
}

TEST(ItemKinds, TableRowsAreReadInOrderWithFractionalKindsCut) {
  framework::JsonLiteDB db;
  // Kinds are cut, not rounded: 3.9 becomes 3 and makes a BackCard. Rounding would give 4, and the
  // later search for a TipCard would then meet row 20 before row 21.
  ASSERT_TRUE(db.Load(R"({"Item":{"Columns":["ID","Name","Type","Icon","Param"],"Values":[
      [30,"Item_Season",7.0,3,""],[20,"Item_BackCard",3.9,4,"p"],[21,"Item_X",4,null]]}})"));
  ItemModule m;
  bool done = false;
  m.Init(db, [&] { done = true; });
  ASSERT_TRUE(done);
  ASSERT_EQ(m.Rows().size(), 3u);
  EXPECT_EQ(typeid(*m.Item(30)), typeid(ItemData));
  EXPECT_EQ(m.Item(30)->ItemType, ItemType::Season);
  EXPECT_EQ(typeid(*m.Item(20)), typeid(BackCard));
  EXPECT_EQ(m.Item(20)->SpriteID, 4);
  EXPECT_EQ(m.Item(20)->ItemParam, "p");
  EXPECT_EQ(m.Item(20)->FrameID, 0);  // no "Frame" column
  EXPECT_EQ(m.Item(21)->ItemParam, "");
  EXPECT_EQ(m.Item(30)->Name, "Item_Season");  // no system module: the key itself
  EXPECT_EQ(m.FindItemByType(ItemType::TipCard)->ID, 21);
  EXPECT_EQ(m.FindItemById(20), m.Item(20));
  EXPECT_FALSE(m.Item(99));
  m.Destroy();
  EXPECT_FALSE(m.Item(20));
}

TEST(ItemKinds, SeasonSkinNeedsParamTwoBarSeason) {
  framework::JsonLiteDB db;
  // For piece skins of season 3, row 301 fails on its first part, 302 names no season and 303 is
  // of another kind, so 304 is the first match. Season 4 passes over those and finds 306.
  ASSERT_TRUE(db.Load(R"({"Item":{"Columns":["ID","Name","Type","Param"],"Values":[
      [301,"a",301,"1|3"],[302,"b",301,"2"],[303,"c",201,"2|3"],[304,"d",301,"2|3"],
      [305,"e",301,"2|3|x"],[306,"f",301,"2|4"]]}})"));
  ItemModule m;
  m.Init(db, nullptr);
  EXPECT_EQ(m.FindSeasonSkinItem(ItemType::PieceSkin, 3)->ID, 304);
  EXPECT_EQ(m.FindSeasonSkinItem(ItemType::PieceSkin, 4)->ID, 306);
  EXPECT_EQ(m.FindSeasonSkinItem(ItemType::ChessSkin, 3)->ID, 303);
  EXPECT_FALSE(m.FindSeasonSkinItem(ItemType::PieceSkin, 5));
  EXPECT_FALSE(m.FindSeasonSkinItem(std::nullopt, 3));
}

TEST(ItemAmounts, SetAmountClampsAtZeroAndNotifiesOnlyOnChange) {
  auto row = std::make_shared<WatchedItem>(20, "card", ItemType::BackCard);
  int changes = 0;
  // The handler sits on the row, and the entry reaches it through its row pointer.
  row->OnAmountChange = [&] { changes++; };
  ItemInfo e(row, 2, 0, -1);
  struct Step {
    int set;
    int stored;
    int changes;
  } steps[] = {{5, 5, 1}, {5, 5, 1}, {-5, 0, 2}, {0, 0, 2}, {-1, 0, 2}, {3, 3, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    e.SetAmount(s.set);
    EXPECT_EQ(e.Amount(), s.stored);
    EXPECT_EQ(changes, s.changes);
  }
  e.SetPlainAmount(9);  // the plain setter tells nobody
  EXPECT_EQ(changes, 3);
}

TEST(ItemAmounts, ChangeAmountRefusesZeroAndGoingBelowZero) {
  auto row = std::make_shared<ItemData>(20, "card", ItemType::BackCard);
  struct Case {
    int start, delta;
    bool ok;
    int after;
  } cases[] = {{2, -3, false, 2}, {2, 0, false, 2}, {2, -2, true, 0},
               {0, -1, false, 0}, {0, 4, true, 4},  {2, 1, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.delta);
    int changes = 0;
    row->OnAmountChange = [&] { changes++; };
    // Building an entry with a start amount does not notify, which is why the refused cases can
    // expect 0 changes.
    ItemInfo e(row, c.start, 0, -1);
    EXPECT_EQ(e.ChangeAmount(c.delta), c.ok);
    EXPECT_EQ(e.Amount(), c.after);
    EXPECT_EQ(changes, c.ok ? 1 : 0);
  }
}

TEST(ItemAmounts, ValidTimeHookRunsOnlyWhenTheExpiryChanges) {
  auto row = std::make_shared<WatchedItem>(401, "ring", ItemType::RingSkin);
  // The last argument is the expiry, and -1 stands for none, so setting -1 again below is no
  // change and leaves the hook uncalled.
  ItemInfo e(row, 1, 1, -1);
  e.SetValidTime(-1);
  EXPECT_EQ(row->expiryChanges, 0);
  e.SetValidTime(1700000000);
  e.SetValidTime(1700000000);
  EXPECT_EQ(row->expiryChanges, 1);
  EXPECT_EQ(e.ValidTime(), 1700000000);
  e.SetValidTime(-1);
  EXPECT_EQ(row->expiryChanges, 2);
}

TEST(ItemAmounts, ItemInfoFromJsonReadsItsFiveMembers) {
  // The JSON leaves out validTime, and the entry then takes -1, meaning it does not expire.
  ItemInfo e(*json::JToken::Parse(R"({"id":7,"amount":3,"state":2,"change":3})"));
  EXPECT_FALSE(e.Data);  // no client, so no item table
  EXPECT_EQ(e.Amount(), 3);
  EXPECT_EQ(e.State(), 2);
  EXPECT_EQ(e.Change, 3);
  EXPECT_EQ(e.ValidTime(), -1);
}

class Bag : public PlayerFixture {};

TEST_F(Bag, LoginBagFillsEntriesAndSkipsEmptyUnknownAndRepeated) {
  // Item 999 has no table row and "f" is not an object, so neither makes an entry. Item 20 comes
  // twice: the second object moves the amount from 2 to 4 but leaves the state at 1.
  LoginBag(R"({"a":{"id":10,"amount":0},"b":{"id":11,"amount":7,"validTime":99},
               "c":{"id":20,"amount":2,"state":1},"d":{"id":999,"amount":5},
               "e":{"id":20,"amount":4,"state":2},"f":3})");
  EXPECT_EQ(Amount(11), 7);
  EXPECT_EQ(bag->Item(11)->ValidTime(), 99);
  EXPECT_EQ(Amount(20), 4);  // the repeated id only sets the amount
  EXPECT_EQ(bag->Item(20)->State(), 1);
  EXPECT_FALSE(bag->Item(999));
  // No coin entry came with the bag: InitInfo made one with 0.
  ASSERT_TRUE(player->Me()->Coin);
  EXPECT_EQ(player->Me()->Coin, bag->Item(10));
  EXPECT_EQ(Amount(10), 0);
  EXPECT_EQ(player->Me()->Bamboo, bag->Item(11));
}

TEST_F(Bag, EmptyMissingOrMalformedLoginBagEmptiesTheBag) {
  const json::JTokenPtr bags[] = {json::JToken::Parse("{}"), json::JToken::Parse("[]"),
                                  json::JInt::New(5), json::JNone::New("bag"), nullptr};
  for (const json::JTokenPtr& b : bags) {
    SCOPED_TRACE(b ? b->ToString() : "no bag");
    LoginBag(R"({"x":{"id":20,"amount":2}})");
    ASSERT_EQ(Amount(20), 2);
    // Only the bag is refilled here, not the whole player, so even the zero coin entry that a
    // login makes is absent and the bag is really empty.
    bag->InitInfo(b);
    EXPECT_FALSE(bag->Item(20));
    EXPECT_TRUE(bag->Entries().empty());
  }
}

TEST_F(Bag, EntriesFollowTheMeRecordAndLoginReplacesThem) {
  LoginBag(R"({"x":{"id":10,"amount":100}})");
  // Keeping the old entry alive makes the later comparison sound, since a new entry cannot be
  // given the address of one that still exists.
  ItemInfoPtr coin = player->Me()->Coin;
  items->SetAmount(*json::JToken::Parse(R"({"id":10,"amount":250})"));
  EXPECT_EQ(player->Me()->Coin->Amount(), 250);
  EXPECT_EQ(player->Me()->Coin, coin);  // updated in place between logins
  LoginBag(R"({"x":{"id":10,"amount":5}})");
  EXPECT_NE(player->Me()->Coin, coin);
  EXPECT_EQ(player->Me()->Coin->Amount(), 5);
}

TEST_F(Bag, AcquireCreatesEmptyEntriesOnlyForKnownItems) {
  LogCapture log;
  ItemInfoPtr e = bag->AcquireItemInfo(21);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Amount(), 0);
  EXPECT_EQ(e->State(), 0);
  EXPECT_EQ(e->ValidTime(), -1);
  // A second call returns the entry made by the first, so callers can acquire freely without
  // creating duplicates.
  EXPECT_EQ(bag->AcquireItemInfo(21), e);
  EXPECT_EQ(bag->AcquireItemInfo(ItemType::ResetCard)->Data->ID, 23);
  EXPECT_FALSE(bag->AcquireItemInfo(12345));
  EXPECT_TRUE(log.Contains("Item 12345 not exist!"));
}

TEST_F(Bag, ServerItemObjectsSetAmountAndExpiry) {
  LoginBag(R"({"x":{"id":402,"amount":1,"validTime":500}})");
  items->SetAmount(*json::JToken::Parse(R"({"id":402,"amount":1})"));
  EXPECT_EQ(bag->Item(402)->ValidTime(), -1);  // absent: does not expire
  // Item 21 is not in the bag yet, so this call creates its entry; the -4 is clamped to 0 while
  // the expiry of 9 is still taken.
  items->SetAmount(*json::JToken::Parse(R"({"id":21,"amount":-4,"validTime":9})"));
  EXPECT_EQ(Amount(21), 0);
  EXPECT_EQ(bag->Item(21)->ValidTime(), 9);
  // An object that does not say how many is refused, not taken as 0.
  LoginBag(R"({"x":{"id":10,"amount":300}})");
  LogCapture log;
  // The refused shapes are a missing amount, an amount that is not a number, a missing id, an
  // array, and an id without a table row. The 300 must outlast each of them.
  for (const char* bad : {R"({"id":10})", R"({"id":10,"amount":"lots"})", R"({"amount":5})",
                          R"([1,2])", R"({"id":777,"amount":5})"}) {
    SCOPED_TRACE(bad);
    items->SetAmount(*json::JToken::Parse(bad));
    EXPECT_EQ(Amount(10), 300);
    EXPECT_FALSE(bag->Item(777));
  }
}

TEST_F(Bag, AddAmountAndCopyAmount) {
  LoginBag(R"({"x":{"id":10,"amount":100}})");
  struct Step {
    const char* json;
    int after;
  } steps[] = {{R"({"id":10,"amount":50})", 150},
               {R"({"id":10,"amount":-150})", 0},
               {R"({"id":10,"amount":-1})", 0},
               {R"({"id":10,"amount":0})", 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.json);
    items->AddAmount(*json::JToken::Parse(s.json));
    EXPECT_EQ(Amount(10), s.after);
  }
  // This entry is built outside the bag, so handing it to SetAmount must create a bag entry of its
  // own for item 22 and carry over the 3.
  ItemInfo copy(items->Item(22), 3, 0, 12345);
  items->SetAmount(copy);
  EXPECT_EQ(Amount(22), 3);
  EXPECT_EQ(bag->Item(22)->ValidTime(), -1);  // the expiry is not copied
}

TEST_F(Bag, SkinAndRingListsHoldTheSkinEntries) {
  LoginBag(R"({"a":{"id":201,"amount":1,"state":2},"b":{"id":20,"amount":1},
               "c":{"id":402,"amount":1},"d":{"id":101,"amount":1},"e":{"id":301,"amount":1}})");
  // The result is a reference to a map that the next call rebuilds, so its contents can change
  // under a caller who keeps it. Rings count as skins here: 201, 402, 101 and 301 make the four.
  const auto& skins = bag->FindSkinItems();
  EXPECT_EQ(skins.size(), 4u);
  EXPECT_FALSE(skins.count(20));
  EXPECT_EQ(&bag->FindSkinItems(), &skins);  // the module's own map, rebuilt
  auto rings = bag->FindRingItems();
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings.begin()->first, 402);
}

TEST_F(Bag, UseRefusesWithoutEnoughAndSendsNothing) {
  LoginBag(R"({"a":{"id":20,"amount":1}})");
  std::optional<bool> result;
  bag->Item(20)->Use(2, {}, [&](bool ok) { result = ok; });
  ASSERT_TRUE(result);
  EXPECT_FALSE(*result);
  // Cleared so that the false left by the first refusal cannot pass for an answer to the second
  // use.
  result.reset();
  bag->AcquireItemInfo(21)->Use(1, {}, [&](bool ok) { result = ok; });
  EXPECT_FALSE(*result);
  EXPECT_TRUE(net.sent.empty());
  bag->AcquireItemInfo(21)->Use(1);  // no callback is fine
}

TEST_F(Bag, KindsWithoutClassRefuseAUseAtOnce) {
  for (int id : {10, 11, 30, 31, 32}) {
    SCOPED_TRACE(id);
    std::optional<bool> result;
    // These rows have no class of their own, so the base OnUse answers false before it returns and
    // no request goes out.
    items->Item(id)->OnUse(1, {}, [&](bool ok) { result = ok; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
  }
  EXPECT_TRUE(net.sent.empty());
}

// The device's stored item counts go to the server at every login; once a
// merge has succeeded they are 0, so they are not granted a second time.
TEST_F(Bag, MergeSendsStoredCountsThenZerosAfterASuccess) {
  // The position decides the item: the five stored keys stand for items 10, 20, 21, 22 and 23 in
  // that order, so reordering kLocalItemKeys would credit counts to the wrong item.
  const int stored[] = {500, 2, 3, 1, 4};
  for (int i = 0; i < 5; i++) {
    ASSERT_TRUE(framework::PlayerPrefsAES::SetInt(ItemModule::kLocalItemKeys[i], stored[i]));
  }
  // The list of items sits one level down, under a "param" member inside the request's own
  // parameters.
  auto param = [](const FakeNetwork::Sent& s) { return s.param->Item("param")->ToString(); };
  LoginBag(R"({"a":{"id":10,"amount":100}})");

  // A failed merge changes nothing and keeps the counts for the next login.
  for (Outcome o : {Outcome::Refusal, Outcome::NetError}) {
    SCOPED_TRACE(OutcomeName(o));
    net.Script("User.MergeLocalItem", o);
    std::optional<bool> merged;
    items->MergeLocalItemInfo([&](bool ok) { merged = ok; });
    EXPECT_EQ(merged, false);
    EXPECT_EQ(param(net.sent.back()),
              R"([{"id":10,"amount":500},{"id":20,"amount":2},{"id":21,"amount":3},)"
              R"({"id":22,"amount":1},{"id":23,"amount":4}])");
    EXPECT_EQ(Amount(10), 100);
  }

  // The reply carries new totals, not additions: the coins go from 100 to 600, the 500 stored on
  // the device having been added by the server. Items that the reply leaves out are not touched.
  net.Script("User.MergeLocalItem", Outcome::Success,
             R"({"10":{"id":10,"amount":600},"20":{"id":20,"amount":2}})");
  std::optional<bool> merged;
  items->MergeLocalItemInfo([&](bool ok) { merged = ok; });
  EXPECT_EQ(merged, true);
  EXPECT_TRUE(net.sent.back().block);
  EXPECT_EQ(Amount(10), 600);
  EXPECT_EQ(Amount(20), 2);

  // The next login still sends the merge (the login flow waits on it), with zeros.
  items->MergeLocalItemInfo(nullptr);
  EXPECT_EQ(param(net.sent.back()),
            R"([{"id":10,"amount":0},{"id":20,"amount":0},{"id":21,"amount":0},)"
            R"({"id":22,"amount":0},{"id":23,"amount":0}])");
  for (const char* key : ItemModule::kLocalItemKeys) {
    EXPECT_EQ(framework::PlayerPrefsAES::GetInt(key, -1), 0) << key;
  }
}

TEST_F(Bag, MergeWithoutStoredCountsSendsZerosAndToleratesAnOddReply) {
  LoginBag(R"({"a":{"id":10,"amount":100}})");
  // An array of numbers holds no item objects, so nothing is applied, yet the merge still reports
  // success and the login flow can go on.
  net.Script("User.MergeLocalItem", Outcome::Success, "[1]");
  std::optional<bool> merged;
  items->MergeLocalItemInfo([&](bool ok) { merged = ok; });
  EXPECT_EQ(merged, true);
  EXPECT_EQ(Amount(10), 100);
  EXPECT_EQ(net.sent.back().param->Item("param")->Count(), 5);
}

}  // namespace
}  // namespace xq::core::test
