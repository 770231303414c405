/*
 * Runs the import of a previous version's data into a logged-in client: decoding stored values,
 * turning passed levels into chapter progress, asking the server for the coins, offering the
 * nickname and merging the old account. The fixture writes encoded values to PlayerPrefs, the
 * scripted net answers the requests, and the tests read back the player, the requests and two
 * flags. kOldImport records that the import is finished and kOldAccountImport that the merge is.
 * OnLoginApplied runs the import and then the merge, so a test of the import alone sets
 * kOldAccountImport first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "core/links/StartLinks.h"
#include "core/start/UpgradeOldVersion.h"
#include "framework/storage/CryptoUtil.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "runtime/crypto/Base64.h"

namespace xq::core::test {
namespace {

using framework::PlayerPrefsAES;
using runtime::PlayerPrefs;
using U = UpgradeOldVersion;

// A device on which the previous version ran, with what it stored.
class OldVersionFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    StartLinks::Ins().OfferChangeNick = [this](const std::string& nick) {
      offeredNicks.push_back(nick);
    };
  }
  void TearDown() override {
    // The hook captures this fixture and StartLinks outlives it, so it is cleared before the
    // fixture goes away.
    StartLinks::Ins().OfferChangeNick = nullptr;
    PlayerFixture::TearDown();
  }
  // Stores a value the way the previous version did.
  static void StoreOld(const std::string& key, const std::string& value) {
    // The key is stored as its MD5 hash, and the value gets the KEY_SAVE_CODE prefix before it is
    // Base64 encoded.
    PlayerPrefs::SetString(framework::MD5Util::GetMD5(key),
                           runtime::Base64Encode(std::string(U::KEY_SAVE_CODE) + value));
  }
  static void StoreLevels(int passed) {
    // Level keys count from zero, so three passed levels are playover0, playover1 and playover2.
    for (int i = 0; i < passed; i++) StoreOld("playover" + std::to_string(i), "1");
  }
  // Looks for the hashed key itself rather than a decoded value, so a password stored as an empty
  // text would still count as kept.
  static bool PasswordKept() {
    return PlayerPrefs::HasKey(framework::MD5Util::GetMD5("localPassword"));
  }
  void OldDevice() {
    StoreOld("localUdid", "udid-1");
    StoreOld("localAccount", "old-acc");
    StoreOld("localPassword", "secret");
  }

  std::vector<std::string> offeredNicks;
};

TEST_F(OldVersionFixture, StoredValuesDecode) {
  // Written without StoreOld, because the stored text itself must fail to decode; both getters
  // then return the caller's default.
  PlayerPrefs::SetString(framework::MD5Util::GetMD5("bad"), "***not base64***");
  // The prefix is removed wherever it occurs, not just at the front: this text reads back as abcd.
  StoreOld("twice", "abptruvexlimocdptruvexlimo");
  StoreOld("plain", "ptruvexlimo42");  // the prefix stored twice, as the old version did
  StoreOld("word", "x12");
  StoreOld("neg", "-5");
  struct Case {
    const char* key;
    const char* def;
    std::string text;
    int number;  // GetInt with default 7
  };
  const std::vector<Case> cases = {
      {"absent", "d", "d", 7}, {"bad", "d", "d", 7},   {"twice", "", "abcd", 7},
      {"plain", "", "42", 42}, {"word", "", "x12", 7}, {"neg", "", "-5", -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(U::GetString(c.key, c.def), c.text);
    EXPECT_EQ(U::GetInt(c.key, 7), c.number);
  }
  EXPECT_EQ(U::HashedKey("localUdid").size(), 32u);
}

TEST_F(OldVersionFixture, PassedLevelsMakeChaptersOfNinety) {
  struct Case {
    int passed;
    const char* progress;  // null: nothing to import
  };
  // Chapters hold 90 levels and their keys start at 2. With 95 passed, chapter 2 gets 90 and
  // chapter 3 the remaining 5; with 180, two chapters are full and chapter 4 is opened with 0.
  const std::vector<Case> cases = {
      {0, nullptr},
      {1, R"({"2":1})"},
      {95, R"({"2":90,"3":5})"},
      {180, R"({"2":90,"3":90,"4":0})"},
      // Every level up to the bound counts as all of them, not as none.
      {540, R"({"2":90,"3":90,"4":90,"5":90,"6":90,"7":90,"8":0})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passed);
    PlayerPrefs::DeleteAll();
    StoreLevels(c.passed);
    EXPECT_EQ(U::PassedLevels(), c.passed);
    auto progress = U::ChapterProgress(U::PassedLevels());
    if (!c.progress) {
      EXPECT_EQ(progress, nullptr);
    } else {
      ASSERT_NE(progress, nullptr);
      EXPECT_EQ(progress->ToString(), c.progress);
    }
  }
  // A gap stops the count; a level stored as 0 is not passed.
  PlayerPrefs::DeleteAll();
  StoreLevels(3);
  // Overwrites the second of three passed levels, so the count ends at 1 although playover2 is
  // still stored as passed.
  StoreOld("playover1", "0");
  EXPECT_EQ(U::PassedLevels(), 1);
  // Levels past the bound are not looked at.
  PlayerPrefs::DeleteAll();
  StoreLevels(545);
  EXPECT_EQ(U::PassedLevels(), 540);
}

TEST_F(OldVersionFixture, ADeviceWithoutThePreviousVersionImportsNothing) {
  // Coins and levels are stored but none of the OldDevice keys, so they do not count as a previous
  // version. MergeAccount still calls back with true, as there is nothing to merge, and the import
  // is not marked done.
  StoreOld("coinsnum", "500");
  StoreLevels(10);
  bool merged = false;
  U::OnLoginApplied(*player);
  U::MergeAccount(*player, [&](bool ok) { merged = ok; });
  EXPECT_TRUE(net.sent.empty());
  EXPECT_FALSE(U::NeedMergeAccount());
  EXPECT_TRUE(merged);
  EXPECT_FALSE(PlayerPrefsAES::GetBool(U::kOldImport, false));
}

TEST_F(OldVersionFixture, TheImportMergesTheLargerProgressAndAsksForTheCoins) {
  OldDevice();
  StoreOld("coinsnum", "300");
  StoreLevels(95);
  PlayerPrefsAES::SetBool(U::kOldAccountImport, true);  // merge out of the way
  // The merge goes chapter by chapter. The 95 old levels give 90 for chapter 2, where the current
  // 100 wins, and 5 for chapter 3, which is added; chapter 5 has no old value and stays at 3.
  player->UnlockedEndGame = JObject::Parse(R"({"2":100,"5":3})");
  // The request carries the 300 old coins, while the balance afterwards is the 5300 of the reply.
  net.Script("User.GetAdCoinReward", Outcome::Success, R"({"id":10,"amount":5300})");
  U::OnLoginApplied(*player);
  EXPECT_EQ(player->UnlockedEndGame->ToString(), R"({"2":100,"5":3,"3":5})");
  ASSERT_EQ(net.Of("User.GetAdCoinReward").size(), 1u);
  EXPECT_EQ(net.Of("User.GetAdCoinReward")[0].param->ToString(), R"({"amount":300})");
  ASSERT_EQ(net.Of("User.UploadEndGame").size(), 1u);
  EXPECT_EQ(Amount(10), 5300);
  EXPECT_EQ(screens.tips, std::vector<std::string>{"Get_Some_Money"});
  EXPECT_TRUE(PlayerPrefsAES::GetBool(U::kOldImport, false));
  // Done once: the next login imports nothing.
  net.sent.clear();
  U::OnLoginApplied(*player);
  EXPECT_TRUE(net.sent.empty());
}

TEST_F(OldVersionFixture, TheCoinAnswerDecidesWhetherTheImportIsDone) {
  struct Case {
    Outcome outcome;
    bool done;
  };
  const std::vector<Case> cases = {
      {Outcome::Success, true},
      {Outcome::Refusal, true},    // the server said no: not asked again
      {Outcome::NetError, false},  // never reached the server: kept for the next login
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(OutcomeName(c.outcome));
    // DeleteAll also wipes the flags of the round before, so both are set again: the import is
    // open and the merge is closed.
    PlayerPrefs::DeleteAll();
    PlayerPrefsAES::SetBool(U::kOldImport, false);
    PlayerPrefsAES::SetBool(U::kOldAccountImport, true);
    OldDevice();
    StoreOld("coinsnum", "300");
    net.sent.clear();
    net.Script("User.GetAdCoinReward", c.outcome);
    U::OnLoginApplied(*player);
    EXPECT_EQ(PlayerPrefsAES::GetBool(U::kOldImport, false), c.done);
    net.sent.clear();
    // The second login gets a success, so the round that failed on the network asks once more and
    // then ends as done, while the other two send no coin request.
    net.Script("User.GetAdCoinReward", Outcome::Success);
    U::OnLoginApplied(*player);
    EXPECT_EQ(net.Of("User.GetAdCoinReward").size(), c.done ? 0u : 1u);
    EXPECT_TRUE(PlayerPrefsAES::GetBool(U::kOldImport, false));
  }
}

TEST_F(OldVersionFixture, ALoginWhileTheCoinsAreStillAskedForSendsNothingMore) {
  OldDevice();
  StoreOld("coinsnum", "300");
  net.Hold("User.GetAdCoinReward");
  U::OnLoginApplied(*player);
  U::OnLoginApplied(*player);  // a reconnect before the answer
  EXPECT_EQ(net.Of("User.GetAdCoinReward").size(), 1u);
  // The merge waits for the coin answer, so two logins have sent one coin request and no merge.
  // Releasing the answer marks the import done and lets the merge go out.
  EXPECT_TRUE(net.Of("User.Merge").empty());
  net.Release();
  EXPECT_TRUE(PlayerPrefsAES::GetBool(U::kOldImport, false));
  EXPECT_EQ(net.Of("User.Merge").size(), 1u);
  // Both answered: the next login runs again (and finds nothing left to do).
  net.sent.clear();
  U::OnLoginApplied(*player);
  EXPECT_TRUE(net.Of("User.GetAdCoinReward").empty());
  EXPECT_TRUE(net.Of("User.Merge").empty());
}

TEST_F(OldVersionFixture, AMergeReplyThatNeverComesDoesNotStopTheNextClientsImport) {
  OldDevice();
  net.Hold("User.Merge");
  U::OnLoginApplied(*player);
  ASSERT_EQ(net.Of("User.Merge").size(), 1u);
  // The app restarts before the server answers: that reply never comes.
  Client::Destroy();
  // Builds a second client in the same process, so state that a pending merge left behind in U
  // would still be there. The player is taken from the new client, as the former one belonged to
  // the destroyed client.
  NeighbourFactories n;
  n.VIP = [] { return std::make_unique<FakeVip>(); };
  client = Client::Create(test::WithoutNetwork(CoreModules(n)));
  ASSERT_TRUE(client);
  test::InitClient(*client, driver);
  INetworkReq::Install(&net);
  player = client->Player;
  net.sent.clear();
  U::OnLoginApplied(*player);
  EXPECT_EQ(net.Of("User.Merge").size(), 1u) << "the new client's login merges again";
  net.Release();
  EXPECT_FALSE(U::NeedMergeAccount());
}

TEST_F(OldVersionFixture, TheOldNicknameIsOfferedToANewAccountOnly) {
  OldDevice();
  PlayerPrefsAES::SetBool(U::kOldAccountImport, true);
  StoreOld("localNickName", "老玩家");
  std::string serverName = player->Me()->Name;
  player->NewAccount = false;
  U::Upgrade(*player);
  EXPECT_TRUE(offeredNicks.empty());
  EXPECT_EQ(player->Me()->Name, serverName);

  // The first Upgrade has finished the import, so the flag is cleared to let the second one run
  // for a new account.
  PlayerPrefsAES::SetBool(U::kOldImport, false);
  player->NewAccount = true;
  U::Upgrade(*player);
  EXPECT_EQ(offeredNicks, std::vector<std::string>{"老玩家"});
  // The nickname goes to the hook only; Upgrade itself does not rename the player.
  EXPECT_EQ(player->Me()->Name, serverName);
}

TEST_F(OldVersionFixture, TheMergeSendsTheAccountOrElseTheDeviceId) {
  struct Case {
    const char* account;
    const char* password;
    const char* param;
  };
  // The account is sent only with a password beside it; when either is empty, the device id is
  // sent instead.
  const std::vector<Case> cases = {
      {"old-acc", "secret", R"({"account":"old-acc","pwd":"secret"})"},
      {"old-acc", "", R"({"udid":"udid-1"})"},
      {"", "secret", R"({"udid":"udid-1"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    PlayerPrefs::DeleteAll();
    StoreOld("localUdid", "udid-1");
    StoreOld("localAccount", c.account);
    StoreOld("localPassword", c.password);
    PlayerPrefsAES::SetBool(U::kOldAccountImport, false);
    net.sent.clear();
    net.Script("User.Merge", Outcome::Refusal);
    // A null callback is accepted here, even though the scripted refusal has to be reported to
    // somebody in other calls.
    U::MergeAccount(*player, nullptr);
    ASSERT_EQ(net.Of("User.Merge").size(), 1u);
    EXPECT_EQ(net.Of("User.Merge")[0].param->ToString(), c.param);
    EXPECT_TRUE(net.Of("User.Merge")[0].block);
  }
}

TEST_F(OldVersionFixture, TheMergeResultAndThePasswordRule) {
  struct Case {
    Outcome outcome;
    bool merged, passwordKept;
  };
  const std::vector<Case> cases = {
      {Outcome::Success, true, false},
      {Outcome::Refusal, false, true},
      {Outcome::NetError, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(OutcomeName(c.outcome));
    PlayerPrefs::DeleteAll();
    PlayerPrefsAES::SetBool(U::kOldAccountImport, false);
    OldDevice();
    player->Me()->Name = "现名";
    player->UnlockedEndGame = JObject::Parse(R"({"2":3})");
    net.sent.clear();
    // The same body is scripted for all three outcomes, so the unchanged name and progress in the
    // failed rounds show that it is applied on success alone.
    net.Script("User.Merge", c.outcome,
               R"({"rScore":1500,"name":"旧名","nScore":20,"endGame":{"2":90,"3":7}})");
    // An optional tells a callback that reported false from one that was not called.
    std::optional<bool> result;
    U::MergeAccount(*player, [&](bool ok) { result = ok; });
    EXPECT_EQ(result, c.merged);
    EXPECT_EQ(PasswordKept(), c.passwordKept);
    EXPECT_EQ(U::NeedMergeAccount(), !c.merged);
    EXPECT_EQ(player->Me()->Name, c.merged ? "旧名" : "现名");
    EXPECT_EQ(player->UnlockedEndGame->ToString(), c.merged ? R"({"2":90,"3":7})" : R"({"2":3})");
    if (c.merged) {
      EXPECT_EQ(player->Me()->RScore, 1500);
      EXPECT_EQ(player->Me()->NScore, 20);
      EXPECT_EQ(net.Of("User.UploadEndGame").size(), 1u);
    }
  }
  // Declining ends the merge and removes the password too.
  PlayerPrefs::DeleteAll();
  PlayerPrefsAES::SetBool(U::kOldAccountImport, false);
  OldDevice();
  EXPECT_TRUE(U::NeedMergeAccount());
  U::DeclineMerge();
  EXPECT_FALSE(U::NeedMergeAccount());
  EXPECT_FALSE(PasswordKept());
  // Declining erases the password but leaves the old device id readable.
  EXPECT_EQ(U::GetString("localUdid"), "udid-1");
}

}  // namespace
}  // namespace xq::core::test
