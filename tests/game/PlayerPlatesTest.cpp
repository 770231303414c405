// The player widget and the in-game plate built on a scene of their own:
// names cut to their limit, rank titles, seating, the ready countdown and the
// chat bubble with its voice.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/DeskPlayerInfo.h"
#include "core/client/Defines.h"
#include "framework/localisation/LocalizedUtil.h"
#include "game/board/BoardLinks.h"
#include "game/board/PlayerIconItem.h"
#include "game/board/PlayerInfoItem.h"
#include "game/support/BoardPartsFixture.h"
#include "runtime/core/Log.h"

namespace xq::game {
namespace {

using framework::LocalizedUtil;
using runtime::GameObject;

// Checks the two static text helpers of the player widget as plain functions, then an in-game
// plate wired by hand on a bare scene. The Plates fixture gives the plate its parts and catches
// voices and profile openings in vectors, which the tests read instead of a sound system or
// dialog. Time passes through driver.Run, so the countdown and the chat bubble are checked at
// chosen moments. Those moments lie slightly beside the whole seconds, so that frame rounding
// cannot decide a result.
struct NameCase {
  const char* what;
  std::string name;
  // Counted in UTF-16 units. -1 switches the limit off, whereas 0 is a real limit that even an
  // empty name reaches.
  int limit;
  std::string shown;
};

// A name is left alone only while it is shorter than the limit. On reaching it, the dots are added
// even if nothing was cut: "abcd" with limit 4 becomes "abcd...", while "abc" stays as it is.
TEST(PlayerIconItemNames, LimitCountsUtf16UnitsAndNeverCutsACharacter) {
  // The emoji is four UTF-8 bytes but two UTF-16 units. In "ab", emoji, "cd" it fills units 3 and
  // 4, so limit 3 would split it and drops it, and limit 4 keeps it whole. The literals are
  // written in two pieces because "cd" straight after \x80 would be read as more hex digits.
  const NameCase cases[] = {
      {"no limit", "RiverBank", -1, "RiverBank"},
      {"below the limit", "abc", 4, "abc"},
      {"exactly at the limit", "abcd", 4, "abcd..."},
      {"above the limit", "abcdef", 4, "abcd..."},
      {"Chinese characters count one each", "楚河汉界象棋", 4, "楚河汉界..."},
      {"Chinese below the limit", "楚河", 4, "楚河"},
      {"a character of two units astride the limit is left out",
       "ab\xF0\x9F\x98\x80"
       "cd",
       3, "ab..."},
      {"a character of two units ending at the limit stays whole",
       "ab\xF0\x9F\x98\x80"
       "cd",
       4, "ab\xF0\x9F\x98\x80..."},
      {"two units exactly at the limit", "a\xF0\x9F\x98\x80", 3, "a\xF0\x9F\x98\x80..."},
      {"empty name, limit 0", "", 0, "..."},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(PlayerIconItem::LimitName(c.name, c.limit), c.shown) << c.what;
}

TEST(PlayerIconItemNames, RankTitleTakesRankedThenCasualThenSeasonScore) {
  struct Case {
    const char* what;
    // A score is skipped when it is absent. Each row removes the next one in the order ranked,
    // casual, season, and each kind has its own table of titles.
    std::optional<int> r, n, s;
    std::string title;
  } cases[] = {
      {"all three", 1500, 900, 40, core::Defines::GetRankNameByScore(1500)},
      {"casual and season", std::nullopt, 900, 40, core::Defines::GetScoreNameByScore(900)},
      {"season only", std::nullopt, std::nullopt, 40, core::Defines::GetSeasonRankNameByScore(40)},
      {"none", std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    core::PlayerInfo p;
    p.RScore = c.r;
    p.NScore = c.n;
    p.SScore = c.s;
    EXPECT_EQ(PlayerIconItem::RankTitle(p), c.title) << c.what;
  }
}

// A plate with every part, built the way the board's layouts build them.
class Plates : public testing::BoardPartsFixture {
 protected:
  // The plate is created inactive and switched on after its parts are set, so its activation code
  // meets a complete plate. The bubble starts hidden, so a visible one must come from a chat. The
  // two hooks are shared statics and are pointed at the current fixture for each test.
  void SetUp() override {
    GameObject* o = Node("Plate", nullptr, false);
    plate = o->AddComponent<PlayerInfoItem>();
    auto text = [&](const char* name) { return Node(name, o)->AddComponent<runtime::Text>(); };
    plate->nickname = text("Name");
    plate->rankName = text("Rank");
    plate->avatar = Node("Avatar", o)->AddComponent<runtime::Image>();
    plate->readyNode = Node("Ready", o);
    plate->readyTimerNode = Node("ReadyTimer", o);
    plate->readyTimerText = text("ReadyTimerText");
    plate->offlineNode = Node("Offline", o);
    plate->disconnect = Node("Disconnect", o);
    plate->timerNode = Node("Timer", o);
    plate->finalCDText = text("FinalCD");
    GameObject* bubble = Node("Bubble", o);
    plate->chatMsgNode = bubble->AddComponent<runtime::CanvasGroup>();
    plate->chatMsgText = Node("Label", bubble)->AddComponent<runtime::Text>();
    bubble->SetActive(false);
    o->SetActive(true);
    PlayerInfoItem::PlayVoice = [this](const std::string& clip) { voices.push_back(clip); };
    BoardLinks::Ins().OpenProfile = [this](const core::PlayerInfo& p) { opened.push_back(p.ID); };
  }
  // An empty reference counts as hidden.
  bool Shown(const runtime::Ref<GameObject>& o) const { return o && o->activeSelf(); }
  bool BubbleShown() const { return plate->chatMsgNode->gameObject().activeSelf(); }
  std::string Countdown() const { return plate->readyTimerText->text(); }

  PlayerInfoItem* plate = nullptr;
  std::vector<std::string> voices;
  std::vector<int> opened;
};

TEST_F(Plates, AnEmptySeatShowsItsTextWithThePlaceholderAndIgnoresTaps) {
  board::DeskPlayerInfo seated;
  seated.ID = 7;
  seated.Name = "Riverside";
  seated.Ready = true;
  seated.Robot = true;
  seated.Avatar = json::JToken::Create(5);
  plate->SetDeskPlayer(&seated);
  EXPECT_TRUE(plate->Ready());
  EXPECT_TRUE(plate->Robot);
  EXPECT_EQ(plate->avatar->sprite().name, "5");
  plate->Click();
  EXPECT_EQ(opened, std::vector<int>{7});

  // A countdown is started before the seat is emptied, so that SetDeskPlayer(nullptr) has
  // something to stop and a panel to hide.
  plate->SetReadyTimer(true);
  plate->SetDeskPlayer(nullptr);
  EXPECT_EQ(plate->nickname->text(), LocalizedUtil::t("PLAYER_INFO_ITEM_SET_DESK_PLAYER"));
  EXPECT_EQ(plate->avatar->sprite().name, "0");
  EXPECT_FALSE(plate->Ready());
  EXPECT_FALSE(plate->Robot);
  EXPECT_FALSE(plate->ReadyCountdownRunning());
  EXPECT_FALSE(Shown(plate->readyTimerNode));
  EXPECT_FALSE(Shown(plate->timerNode));
  EXPECT_FALSE(Shown(plate->offlineNode));
  plate->Click();
  EXPECT_EQ(opened, std::vector<int>{7}) << "an empty seat opens nothing";

  // The seat is taken again, so the flag alone must block the tap. A second opening would make the
  // list {7, 7}.
  plate->canClick = false;
  plate->SetDeskPlayer(&seated);
  plate->Click();
  EXPECT_EQ(opened, std::vector<int>{7});
}

TEST_F(Plates, BetweenGamesAndInAStallThePlateKeepsOrClearsItsMarks) {
  core::PlayerInfo p;
  p.ID = 9;
  p.Name = "Hill";
  plate->readyNode->SetActive(true);
  plate->offlineNode->SetActive(true);
  // The same marks go through both calls: SetStallPlayer leaves ready and offline as they were,
  // and SetPlayer clears them. SetPlayer with null then hides the whole plate.
  plate->SetStallPlayer(&p);
  EXPECT_TRUE(plate->Ready()) << "a stall seat keeps its readiness";
  EXPECT_TRUE(Shown(plate->offlineNode));
  plate->SetPlayer(&p);
  EXPECT_FALSE(plate->Ready());
  EXPECT_FALSE(Shown(plate->offlineNode));
  EXPECT_EQ(plate->nickname->text(), "Hill");
  plate->SetPlayer(nullptr);
  EXPECT_FALSE(plate->gameObject().activeSelf());
}

TEST_F(Plates, ReadyCountdownRunsFromTwentyToZeroInRealSeconds) {
  driver.loop().SetTimeScale(0);  // a paused game does not hold it back
  plate->SetReadyTimer(true);
  EXPECT_TRUE(Shown(plate->readyTimerNode));
  EXPECT_EQ(Countdown(), "20");
  // 0.95 s is still inside the first second and 1.05 s is past it. The extra 0.05 s stays in the
  // sum: 19.05 s shows 1 and 20.05 s shows 0.
  driver.Run(0.95);
  EXPECT_EQ(Countdown(), "20");
  driver.Run(0.1);
  EXPECT_EQ(Countdown(), "19");
  driver.Run(18);
  EXPECT_EQ(Countdown(), "1");
  driver.Run(1);
  EXPECT_EQ(Countdown(), "0");
  driver.Run(5);
  EXPECT_EQ(Countdown(), "0") << "it ends at 0";
  EXPECT_TRUE(Shown(plate->readyTimerNode)) << "with the panel still shown";
  EXPECT_FALSE(plate->ReadyCountdownRunning());
  driver.loop().SetTimeScale(1);
}

TEST_F(Plates, ASecondStartRestartsTheCountdownAndReadinessStopsIt) {
  plate->SetReadyTimer(true);
  driver.Run(5.05);
  EXPECT_EQ(Countdown(), "15");
  // The new start counts from 20 again and not from 15. After 3.05 s it shows 17, which also
  // proves that the first countdown no longer runs beside it.
  plate->SetReadyTimer(true);
  EXPECT_EQ(Countdown(), "20");
  driver.Run(0.05);
  driver.Run(3);
  EXPECT_EQ(Countdown(), "17");

  plate->SetReady(false);
  driver.Run(1);
  EXPECT_EQ(Countdown(), "16") << "not ready does not stop it";
  // Readiness hides the panel and freezes the text. Had the countdown gone on, three more seconds
  // would show 13 instead of 16.
  plate->SetReady(true);
  EXPECT_TRUE(plate->Ready());
  EXPECT_FALSE(Shown(plate->readyTimerNode));
  driver.Run(3);
  EXPECT_EQ(Countdown(), "16") << "ready stops it";
}

TEST_F(Plates, ASecondChatWithinThreeSecondsReplacesTheTextAndRestartsTheHold) {
  plate->ShowChatById(2);
  EXPECT_TRUE(BubbleShown());
  EXPECT_EQ(plate->chatMsgText->text(), LocalizedUtil::t(core::Defines::ChatPreset[2]));
  driver.Run(2);
  // The second chat comes at 2 s. The check 2.9 s later is 4.9 s after the first one, whose 3 s
  // hold would have ended long before, yet the alpha is still 1. After 0.6 s more, 3.5 s have
  // passed since the second chat, beyond hold and fade together.
  plate->ShowChatById(5);
  EXPECT_EQ(plate->chatMsgText->text(), LocalizedUtil::t(core::Defines::ChatPreset[5]));
  EXPECT_FLOAT_EQ(plate->chatMsgNode->alpha(), 1.0f);
  driver.Run(2.9);
  EXPECT_TRUE(BubbleShown()) << "the first message's hold no longer counts";
  EXPECT_FLOAT_EQ(plate->chatMsgNode->alpha(), 1.0f);
  driver.Run(0.6);
  EXPECT_FALSE(BubbleShown()) << "faded and hidden 3.3 s after the last message";
  EXPECT_TRUE(voices.empty()) << "English texts play no voice";
}

TEST_F(Plates, ChatVoicePlaysInBothChineseLanguagesOnly) {
  struct Case {
    framework::LanguageEnum lang;
    bool voice;
  } cases[] = {{framework::LanguageEnum::zh, true},
               {framework::LanguageEnum::zht, true},
               {framework::LanguageEnum::en, false}};
  for (const Case& c : cases) {
    UseLanguage(c.lang);
    // The list grows with each clip, so the previous language's voice must go before the
    // comparison.
    voices.clear();
    plate->ShowChatById(13);
    EXPECT_EQ(voices,
              c.voice ? std::vector<std::string>{"ChatVoice/Chat_13"} : std::vector<std::string>{})
        << static_cast<int>(c.lang);
  }
}

TEST_F(Plates, AChatIdOutsideThePresetsIsLoggedAndIgnored) {
  // Chinese is chosen so that a wrongly accepted id would leave a voice in the list.
  UseLanguage(framework::LanguageEnum::zh);
  plate->ShowChatById(1);
  driver.Run(1);
  const std::string shown = plate->chatMsgText->text();
  // Drops the voice of the valid chat above, so that the list speaks for the bad ids alone.
  voices.clear();
  runtime::LogCapture log;
  // 14 is the first id past the last preset, 13, and -1 is the first below the range.
  for (int id : {14, -1, 1000}) {
    plate->ShowChatById(id);
    EXPECT_EQ(plate->chatMsgText->text(), shown) << id;
  }
  EXPECT_TRUE(voices.empty());
  EXPECT_EQ(log.Count(runtime::LogLevel::Error, "no preset chat"), 3);
  // This is 3.5 s after the valid chat but 2.5 s after the bad ids. Had one of them restarted the
  // hold, the bubble would still be visible.
  driver.Run(2.5);
  EXPECT_FALSE(BubbleShown()) << "the running bubble keeps its own hold";
}

}  // namespace
}  // namespace xq::game
