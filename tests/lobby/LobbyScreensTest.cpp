#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/support/RecordingNetwork.h"
#include "board/CChessRes.h"
#include "core/StartUpFixture.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioPlayer.h"
#include "core/audio/AutoAudioBtn.h"
#include "core/client/Client.h"
#include "core/items/BagModule.h"
#include "core/items/ItemType.h"
#include "core/links/StartLinks.h"
#include "core/player/MeInfo.h"
#include "core/player/PlayerModule.h"
#include "framework/localisation/LocalizedUtil.h"
#include "framework/ui/dialogs/CommonTip.h"
#include "game/GameModules.h"
#include "lobby/main/LobbyScreens.h"
#include "lobby/main/MainBoard.h"
#include "lobby/profile/ChangeNickDialog.h"
#include "lobby/settings/AgeReminderDialog.h"
#include "runtime/render/Audio.h"
#include "runtime/scene/widgets/Button.h"

namespace xq::lobby {
namespace {

// The lobby's screens registered over the start-up fixture's recording ones.
class LobbyScreens : public core::testing::StartUpFixture {
 protected:
  LobbyScreens() {
    AddLobbyScreens();
    core::StartLinks::Ins().PlayerCoins = [] { return int64_t{4200}; };
    hasLoginData = true;
    net.isLogin = true;
  }

  // The player holds one rename card and the server stores what it is sent;
  // the player's name as the links and the board read it is the record's.
  void ServeRenames() {
    rpc.results.clear();
    core::Client* c = core::Client::Ins();
    ASSERT_TRUE(c && c->Player && c->Bag);
    if (!c->Player->Me()) c->Player->SetMe(std::make_shared<core::MeInfo>());
    c->Player->Me()->Name = "棋手";
    core::ItemInfoPtr card = c->Bag->AcquireItemInfo(core::ItemType::ChangeNameCard);
    ASSERT_TRUE(card && card->Data);
    card->SetPlainAmount(1);
    core::StartLinks::Ins().PlayerName = [] {
      core::Client* client = core::Client::Ins();
      return client && client->Player && client->Player->Me() ? client->Player->Me()->Name
                                                              : std::string();
    };
  }
  // Answers "Item.UseChangeName" with the name it is sent, as the server does.
  void AnswerRenameWith(const std::string& name) {
    rpc.results["Item.UseChangeName"] =
        json::JObject::Parse(R"({"name":")" + name + R"(","amount":0})");
  }

  RecordingNetwork rpc;
};

TEST_F(LobbyScreens, StartBoardGoesToTheMainBoardWithTheNameAndCoins) {
  Start();
  MainBoard* board = TopScreen<MainBoard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->txtName->text(), "棋手");
  EXPECT_EQ(board->txtCoins->text(), "4200");
  EXPECT_TRUE(MainBoard::InMainBoard);
  EXPECT_EQ(MainBoard::Group.get(), menu->TopGroup());
  // Covered by another board: not showing; back on top: showing again.
  framework::UITemplates::Register("UI/OtherBoard", [](runtime::GameObject&) {});
  menu->Cover({"UI/OtherBoard"});
  EXPECT_FALSE(MainBoard::InMainBoard);
  menu->Back(true);
  EXPECT_TRUE(MainBoard::InMainBoard);
  // A dialog above it pauses it until the dialog closes.
  AgeReminderDialog::Show();
  EXPECT_NE(TopScreen<AgeReminderDialog>(), nullptr);
  EXPECT_FALSE(MainBoard::InMainBoard);
  TopScreen<AgeReminderDialog>()->btnClose->onClick.Invoke();
  EXPECT_NE(TopScreen<MainBoard>(), nullptr);
  EXPECT_TRUE(MainBoard::InMainBoard);
}

TEST_F(LobbyScreens, NicknameDialogFlows) {
  struct Case {
    bool newAccount;
    std::string typed;
    bool tip;         // the empty-name tip
    const char* top;  // the screen on top afterwards
  };
  const Case cases[] = {
      {false, "", true, "ChangeNickDialog"},
      {false, "新名字", false, "MainBoard"},
      {true, "", true, "ChangeNickDialog"},
      {true, "新名字", false, "MainBoard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.newAccount) + " '" + c.typed + "'");
    newAccount = false;
    Start();
    ServeRenames();
    AnswerRenameWith(c.typed);
    newAccount = c.newAccount;
    ChangeNickDialog::Show("棋手");
    ChangeNickDialog* d = TopScreen<ChangeNickDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->editBox->text(), "棋手");
    EXPECT_EQ(d->closeBtn->activeSelf(), !c.newAccount) << "a new account must choose a name";
    EXPECT_EQ(d->title->text(),
              framework::LocalizedUtil::t(c.newAccount ? "UI_CHANGENICKDICKDIALOG_INPUTNAME"
                                                       : "UI_CHANGENICKDICKDIALOG_CHANGENAME"));
    d->editBox->SetText(c.typed);
    log.Clear();
    rpc.calls.clear();
    core::StartLinks::Ins().NewAccountNamed = [this] { newAccount = false; };
    d->btnConfirm->onClick.Invoke();
    ui.Step();
    EXPECT_EQ(framework::CommonTip::Ins() != nullptr && c.tip, c.tip);
    EXPECT_EQ(Top(), c.top);
    EXPECT_EQ(newAccount, c.newAccount && c.tip) << "named: no longer a new account";
    // The typed name went to the server through the rename card, and the
    // stored name is the player's and the main board's.
    if (c.tip) {
      EXPECT_TRUE(rpc.calls.empty());
    } else {
      // The main board it returns to asks for its new-message dots.
      ASSERT_EQ(rpc.Actions(), (std::vector<std::string>{"Item.UseChangeName", "Friend.RedPoint"}));
      EXPECT_EQ(rpc.calls[0].param->Item("name")->OptString(), c.typed);
      EXPECT_EQ(core::Client::Ins()->Player->Me()->Name, c.typed);
      ASSERT_NE(TopScreen<MainBoard>(), nullptr);
      EXPECT_EQ(TopScreen<MainBoard>()->txtName->text(), c.typed);
    }
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
  }
}

// A rename the server refuses, one without a card, and an unchanged name
// keep the dialog and the old name.
TEST_F(LobbyScreens, RenameRefusalsAndUnchangedNames) {
  struct Case {
    const char* name;
    std::string typed;
    int cards;
    const char* refusal;  // the server's error, or null
    bool sent;
    const char* top;
    const char* nameAfter;
  } cases[] = {
      {"the server refuses", "很长很长的名字", 1, "昵称无效", true, "ChangeNickDialog", "棋手"},
      {"no card left", "新名字", 0, nullptr, false, "ChangeNickDialog", "棋手"},
      {"the same name", "棋手", 1, nullptr, false, "ChangeNickDialog", "棋手"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    ServeRenames();
    core::Client::Ins()
        ->Bag->AcquireItemInfo(core::ItemType::ChangeNameCard)
        ->SetPlainAmount(c.cards);
    AnswerRenameWith(c.typed);
    rpc.errors.clear();
    if (c.refusal) rpc.errors["Item.UseChangeName"] = c.refusal;
    ChangeNickDialog::Show("棋手");
    ChangeNickDialog* d = TopScreen<ChangeNickDialog>();
    ASSERT_NE(d, nullptr);
    d->editBox->SetText(c.typed);
    rpc.calls.clear();
    d->btnConfirm->onClick.Invoke();
    ui.Step();
    const auto actions = rpc.Actions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "Item.UseChangeName"), c.sent ? 1 : 0);
    EXPECT_EQ(Top(), c.top);
    EXPECT_EQ(core::Client::Ins()->Player->Me()->Name, c.nameAfter);
    runtime::GameObject::Destroy(&menu->gameObject());
    ui.Step();
    core::Client::Destroy();
  }
}

// The lobby's screens with the scene's audio object on the dummy device.
class LobbySound : public LobbyScreens {
 protected:
  LobbySound() {
    core::AudioPlayer::ForgetMissing();
    EXPECT_TRUE(runtime::AudioDevice::Ins().Open()) << "tests run with the dummy audio driver";
    audio = core::AudioManager::Create();
  }
  ~LobbySound() override {
    board::CChessRes::Sound = nullptr;
    core::AudioManager::RandomIndex = nullptr;
    if (audio) runtime::GameObject::DestroyImmediate(&audio->gameObject());
    runtime::AudioDevice::Ins().Close();
    core::AudioPlayer::ForgetMissing();
  }
  core::AudioManager* audio = nullptr;
};

TEST_F(LobbySound, TheMainBoardStartsRandomMusicWhenShown) {
  core::AudioManager::RandomIndex = [](size_t) { return size_t{1}; };
  Start();
  ASSERT_NE(TopScreen<MainBoard>(), nullptr);
  auto& music = audio->MusicPlayer->source();
  ASSERT_TRUE(music.isPlaying());
  EXPECT_EQ(music.clip->path(), audio->MusicList[1]);
}

TEST_F(LobbySound, TheLobbysButtonsClickWithTheClickSound) {
  Start();
  MainBoard* board = TopScreen<MainBoard>();
  ASSERT_NE(board, nullptr);
  for (runtime::Button* b : {board->btnNick.get(), board->btnLocal.get(), board->btnMall.get()}) {
    ASSERT_NE(b, nullptr);
    auto* click = b->gameObject().GetComponent<core::AutoAudioBtn>();
    ASSERT_NE(click, nullptr) << b->gameObject().name();
    EXPECT_EQ(click->AudioClipPath, core::AutoAudioBtn::kDefaultClip);
  }
  // The start board's buttons under it click too.
  int clicking = 0, buttons = 0;
  for (const auto& page : menu->Pages())
    for (const auto& group : page->groups)
      for (const auto& item : group->items) {
        if (!item.Instance) continue;
        for (auto* b : item.Instance->GetComponentsInChildren<runtime::Button>(true)) {
          buttons++;
          if (b->gameObject().GetComponent<core::AutoAudioBtn>()) clicking++;
        }
      }
  EXPECT_GT(buttons, 3);
  EXPECT_EQ(clicking, buttons);
}

TEST_F(LobbySound, TheBoardsSoundsAndVoicesPlayTheShippedFiles) {
  core::NeighbourFactories factories;
  game::AddGameModules(factories);
  ASSERT_TRUE(board::CChessRes::Sound);
  const board::CChessRes res;
  struct Case {
    std::string name;
    bool voice;
  };
  const Case cases[] = {
      {res.sfxStart, false}, {res.sfxClick, false}, {res.sfxMove, false},
      {res.sfxWin, false},   {res.sfxLose, false},  {res.sfxDraw, false},
      {res.voCapture, true}, {res.voCheck, true},   {res.voMate, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    audio->SfxPlayer->source().Stop();
    audio->VoicePlayer->source().Stop();
    if (c.voice) {
      board::CChessRes::PlayVoice(c.name);
    } else {
      board::CChessRes::PlaySound(c.name);
    }
    EXPECT_EQ(log.Count(runtime::LogLevel::Warning) + log.Count(runtime::LogLevel::Error), 0)
        << "the sound file exists";
    EXPECT_TRUE((c.voice ? audio->VoicePlayer : audio->SfxPlayer)->source().isPlaying());
  }
}

TEST_F(LobbyScreens, ThePreviousVersionsNicknameGoesIntoTheOneNewAccountDialog) {
  newAccount = true;
  // Offered with the login reply, before the start board opens the dialog.
  core::StartLinks::Ins().OfferChangeNick("旧昵称");
  Start();
  ChangeNickDialog* d = TopScreen<ChangeNickDialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->editBox->text(), "旧昵称");
  // A second showing opens nothing more; an offer while it is open fills it.
  const size_t groups = menu->Pages().back()->groups.size();
  ChangeNickDialog::Show("棋手");
  EXPECT_EQ(menu->Pages().back()->groups.size(), groups);
  core::StartLinks::Ins().OfferChangeNick("又一个");
  EXPECT_EQ(d->editBox->text(), "又一个");
  // Once it has closed, the next dialog shows the current name.
  ServeRenames();
  AnswerRenameWith("新名字");
  d->editBox->SetText("新名字");
  d->btnConfirm->onClick.Invoke();
  ui.Step();
  EXPECT_EQ(ChangeNickDialog::Open(), nullptr);
  ChangeNickDialog::Show("新名字");
  ASSERT_NE(ChangeNickDialog::Open(), nullptr);
  EXPECT_EQ(ChangeNickDialog::Open()->editBox->text(), "新名字");
}

}  // namespace
}  // namespace xq::lobby
