/*
 * Checks which skin counts as current, what a successful use changes in the bag, the stored
 * preferences and the listeners, and how skins and icons get their pictures. The skin module reads
 * the bag's state marks (1 owned, 2 in use) and one stored id per skin kind, so most tests fill
 * the bag with LoginBag and then compare both places. The icon tests start the client with an
 * atlas left out, or load a small table of their own, to see which entries count as valid.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/ShopTestSupport.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/scene/GameObject.h"

namespace xq::core::test {
namespace {

// The fixture does not start the client by itself: each test calls Start, after setting whatever
// Start has to read, such as missingAtlases.
class Skins : public ShopFixture {};

// The bag's mark wins over the device's memory, which wins over the default.
TEST_F(Skins, CurrentSkinPrefersTheBagThenTheStoredChoiceThenTheDefault) {
  // Only state 2 of the asked kind counts as the bag's mark: 303 at state 1 loses to the stored
  // 302, and a ring in use does not affect pieces. A stored id without a table row gives no skin
  // at all; it does not fall back to the default.
  struct Case {
    const char* name;
    const char* bag;
    std::optional<int> stored;
    ItemType kind;
    int expected;  // 0: none
  } cases[] = {
      {"nothing", "{}", std::nullopt, ItemType::PieceSkin, 301},
      {"stored", "{}", 302, ItemType::PieceSkin, 302},
      {"bag wins", R"({"a":{"id":303,"amount":1,"state":2}})", 302, ItemType::PieceSkin, 303},
      {"owned, not in use", R"({"a":{"id":303,"amount":1,"state":1}})", 302, ItemType::PieceSkin,
       302},
      {"in use, other kind", R"({"a":{"id":402,"amount":1,"state":2}})", std::nullopt,
       ItemType::PieceSkin, 301},
      {"ring default", "{}", std::nullopt, ItemType::RingSkin, 401},
      {"board default", "{}", std::nullopt, ItemType::ChessSkin, 201},
      {"background stored", "{}", 102, ItemType::BackgroundSkin, 102},
      {"stored id without row", "{}", 399, ItemType::PieceSkin, 0},
      {"no skin kind", R"({"a":{"id":10,"amount":5,"state":2}})", 10, ItemType::Coin, 0},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One client serves all the cases, so a choice stored by an earlier case would otherwise
    // decide a later one.
    runtime::PlayerPrefs::DeleteAll();
    if (c.stored) {
      // A kind without a preference key gets nothing stored.
      if (auto key = SkinModule::PrefKey(c.kind))
        framework::PlayerPrefsAES::SetInt(*key, *c.stored);
    }
    // The login must replace the bag, not add to it: ring 402 is in use in one case, and the next
    // expects the default ring 401 from an empty bag.
    LoginBag(c.bag);
    ItemDataPtr current = skin->GetCurrentSkin(c.kind);
    EXPECT_EQ(current ? current->ID : 0, c.expected);
  }
}

TEST_F(Skins, UseSuccessMovesTheMarkStoresTheChoiceAndTellsListeners) {
  Start();
  LoginBag(R"({"a":{"id":402,"amount":1,"state":1},"b":{"id":403,"amount":1,"state":2},
               "c":{"id":302,"amount":1,"state":2}})");
  std::vector<int> events;
  // The event is static while the listener refers to a local vector, so it must be gone before
  // anything triggers the event after this test; the module's Destroy drops it.
  SkinModule::EventOnUseSkin.Register([&](const ClientEvent&, const EventArgs& a) {
    events.push_back(std::any_cast<int>(a.at(0)));
  });
  skin->UseSuccess(*items->Item(402));
  EXPECT_EQ(bag->Item(403)->State(), 1);
  EXPECT_EQ(bag->Item(402)->State(), 2);
  EXPECT_EQ(bag->Item(302)->State(), 2);  // another kind stays
  EXPECT_EQ(framework::PlayerPrefsAES::GetInt("SkinModule.NowUseRingSkin"), 402);
  EXPECT_EQ(events, std::vector<int>{402});
  EXPECT_EQ(skin->GetCurrentSkin(ItemType::RingSkin)->ID, 402);

  // A default skin the bag does not hold: only the device remembers it.
  skin->UseSuccess(*items->Item(401));
  // The old mark has to be cleared even though 401 is not in the bag to receive it. The bag is
  // asked before the stored choice, so a mark left on 402 would keep 402 current.
  EXPECT_EQ(bag->Item(402)->State(), 1);
  EXPECT_EQ(bag->Item(401), nullptr);
  EXPECT_EQ(skin->GetCurrentSkin(ItemType::RingSkin)->ID, 401);
  EXPECT_EQ(events, (std::vector<int>{402, 401}));
}

// A skin card's confirmed use reaches the skin module.
TEST_F(Skins, ASkinCardsSuccessIsTakenByTheModule) {
  Start();
  LoginBag(R"({"a":{"id":202,"amount":1,"state":1}})");
  net.Script("Item.UseSkin", Outcome::Success, "{}");
  std::optional<bool> result;
  // The scripted reply is handled inside OnUse, so the results can be checked without stepping a
  // frame. The test never calls UseSuccess: the new mark shows that the item's success reached the
  // skin module.
  items->Item(202)->OnUse(1, {}, [&](bool ok) { result = ok; });
  EXPECT_EQ(result, true);
  EXPECT_EQ(bag->Item(202)->State(), 2);
  EXPECT_EQ(skin->GetCurrentSkin(ItemType::ChessSkin)->ID, 202);
}

TEST_F(Skins, DestroyRemovesTheUseListeners) {
  Start();
  int calls = 0;
  SkinModule::EventOnUseSkin.Register([&](const ClientEvent&, const EventArgs&) { calls++; });
  skin->Destroy();
  // Skin 302 is in the table but no bag was loaded; UseSuccess still runs after Destroy, and only
  // the notification is missing.
  skin->UseSuccess(*items->Item(302));
  EXPECT_EQ(calls, 0);
}

TEST_F(Skins, SkinSpritesComeFromTheirAtlases) {
  Start();
  // Three cases give no sprite: a ring id that does not exist, a board, whose picture SetSkinIcon
  // puts in a separate image, and a kind that is no skin.
  struct Case {
    ItemType kind;
    int id;
    const char* sprite;  // nullptr: none
  } cases[] = {
      {ItemType::BackgroundSkin, 101, "i_background101"},
      {ItemType::BackgroundSkin, 102, "i_background102"},
      {ItemType::PieceSkin, 301, "i_piece301"},
      {ItemType::PieceSkin, 302, "i_piece302"},
      {ItemType::PieceSkin, 303, "i_piece303"},
      {ItemType::RingSkin, 402, "i_ring402"},
      {ItemType::RingSkin, 499, nullptr},
      {ItemType::ChessSkin, 201, nullptr},
      {ItemType::Coin, 10, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    std::optional<runtime::Sprite> s = skin->GetSkinSprite(c.kind, c.id);
    ASSERT_EQ(s.has_value(), c.sprite != nullptr);
    if (s) {
      EXPECT_EQ(s->name, c.sprite);
      // A width above 0 shows that the sprite has a real area in its atlas, not just a name.
      EXPECT_GT(s->rect.rect.w, 0);
    }
  }
}

TEST_F(Skins, SetSkinIconShowsBoardsAsPicturesAndOthersAsSprites) {
  Start();
  runtime::GameObject* root = runtime::GameObject::Create("root");
  runtime::GameObject& iconObj = *runtime::GameObject::Create("icon", root);
  runtime::GameObject& boardObj = *runtime::GameObject::Create("board", root);
  auto* iconImage = iconObj.AddComponent<runtime::Image>();
  auto* boardImage = boardObj.AddComponent<runtime::Image>();

  // Exactly one of the two objects is active after each successful call, so the switch from board
  // to piece must also hide the board.
  skin->SetSkinIcon(iconImage, boardImage, ItemType::ChessSkin, 202);
  EXPECT_FALSE(iconObj.activeSelf());
  EXPECT_TRUE(boardObj.activeSelf());
  EXPECT_EQ(boardImage->sprite().name, "f_board_202");
  EXPECT_TRUE(boardImage->sprite().valid());

  skin->SetSkinIcon(iconImage, boardImage, ItemType::PieceSkin, 302);
  EXPECT_TRUE(iconObj.activeSelf());
  EXPECT_FALSE(boardObj.activeSelf());
  EXPECT_EQ(iconImage->sprite().name, "i_piece302");

  // Without a sprite nothing changes.
  skin->SetSkinIcon(iconImage, boardImage, ItemType::RingSkin, 499);
  EXPECT_TRUE(iconObj.activeSelf());
  EXPECT_EQ(iconImage->sprite().name, "i_piece302");
  // Removes both images before TearDown clears the atlases their sprites came from.
  runtime::GameObject::DestroyImmediate(root);
}

TEST_F(Skins, IconsAreValidOnlyWhenTheirAtlasHoldsTheSprite) {
  // Has to be set before Start, which hands the atlas loader its own copy of the list.
  missingAtlases = {"art/PieceSkinView"};
  Start();
  EXPECT_TRUE(icon->Item(1).IsValid);
  EXPECT_EQ(icon->Item(1).AtlasName, "art/UI");
  EXPECT_EQ(icon->Item(1).SpriteName, "circle");
  const SpriteData& pieces = icon->Item(17);  // in the missing atlas
  EXPECT_EQ(pieces.ID, 17);
  EXPECT_FALSE(pieces.IsValid);
  // An unknown id gives a reference to the one shared NullIcon, hence the comparison by address.
  // Icon 17 differs: its row exists, so it keeps its ID and is only marked invalid.
  const SpriteData& none = icon->Item(9999);
  EXPECT_EQ(&none, &IconModule::NullIcon);
  EXPECT_EQ(none.ID, 0);
  EXPECT_FALSE(none.IsValid);
  // Ends the first client by hand so that Start can build another with all atlases; the framework
  // calls TearDown again for the second one.
  TearDown();

  missingAtlases.clear();
  Start();
  EXPECT_TRUE(icon->Item(17).IsValid);
}

TEST_F(Skins, AnIconNamingASpriteTheAtlasLacksIsNotValid) {
  Start();
  framework::JsonLiteDB db;
  // Row 1 has a fractional id and an existing sprite, row 2 a sprite its atlas lacks, row 3 no
  // atlas name. Only the first may be valid, and it is found under 1, since 1.7 is cut and not
  // rounded to 2.
  ASSERT_TRUE(db.Load(R"({"Icon":{"Columns":["ID","AtlasName","SpriteName"],
      "Values":[[1.7,"art/UI","circle"],[2,"art/UI","no_such_sprite"],[3,"","circle"]]}})"));
  icon->Init(db, {});
  EXPECT_TRUE(icon->Item(1).IsValid);  // the id is cut to an integer
  EXPECT_FALSE(icon->Item(2).IsValid);
  EXPECT_FALSE(icon->Item(3).IsValid);
  icon->Destroy();
  EXPECT_TRUE(icon->spriteDic.empty());
}

}  // namespace
}  // namespace xq::core::test
