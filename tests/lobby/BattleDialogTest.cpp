/*
 * Checks what happens to an invitation to a battle: whether it opens a dialog or is refused at
 * once, and what each button sends. An invitation enters through BattleDialog::Show or the
 * FriendLinks hook. The results are read from two places, the top group of the UI stack and the
 * calls recorded by the fake network. The stranger setting lives in preferences kept in memory, so
 * a case must set it before the invitation arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/support/RecordingNetwork.h"
#include "core/links/FriendLinks.h"
#include "framework/storage/PlayerPrefsAES.h"
#include "framework/storage/SecurityKeys.h"
#include "framework/ui/DialogFixture.h"
#include "lobby/friends/BattleDialog.h"
#include "lobby/friends/FriendsLinks.h"
#include "runtime/prefs/PlayerPrefs.h"

namespace xq::lobby {
namespace {

using framework::PlayerPrefsAES;
using framework::UIGroup;

class BattleDialogTest : public framework::testing::DialogFixture {
 public:
  // Members are built before this body runs, so the in-memory preferences are in place by now. The
  // base group gives Top something to tell a dialog apart from.
  BattleDialogTest() {
    framework::ResetSecurityKeys();
    BattleDialog::Register();
    base = stack->Cover({"UI/AlphaBG"});
  }
  // The hooks and the keys are shared by the process, so they are reset for the next test.
  ~BattleDialogTest() override {
    core::FriendLinks::Reset();
    framework::ResetSecurityKeys();
  }
  // Returns the dialog only if a group above the base holds exactly two items and the second is a
  // live instance. Otherwise it gives null, which the tests read as "no dialog open".
  BattleDialog* Top() {
    UIGroup* g = stack->TopGroup();
    if (!g || g == base.get() || g->items.size() != 2 || !g->items[1].Instance) return nullptr;
    return g->items[1].Instance->GetComponent<BattleDialog>();
  }
  static json::JObjectPtr Invite(bool isFriend) {
    return json::JObject::Parse(std::string(R"({"friend":)") + (isFriend ? "true" : "false") +
                                R"(,"user":{"id":9,"name":"Wang"},"desk":31})");
  }

  runtime::ScopedMemoryPrefs prefs;
  RecordingNetwork net;
  runtime::Ref<UIGroup> base;
};

TEST_F(BattleDialogTest, FriendsAlwaysAndStrangersOnlyWhenAllowedSeeTheDialog) {
  struct Case {
    const char* name;
    bool isFriend;
    std::optional<bool> allowStranger;  // nothing: never set (default on)
    bool shown;
  };
  const std::vector<Case> cases = {
      {"friend, strangers off", true, false, true},     {"friend, strangers on", true, true, true},
      {"stranger, default", false, std::nullopt, true}, {"stranger, on", false, true, true},
      {"stranger, off", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes the setting of the row before, without which the "default" row would test a stored
    // value.
    runtime::PlayerPrefs::DeleteAll();
    // Left unset when the row has no value, so the built-in default decides.
    if (c.allowStranger) PlayerPrefsAES::SetBool(BattleDialog::kAllowStranger, *c.allowStranger);
    net.calls.clear();
    // Through the friends module's hook, as the invitation push does.
    core::FriendLinks::Ins().ShowBattleDialog(Invite(c.isFriend));
    BattleDialog* d = Top();
    EXPECT_EQ(d != nullptr, c.shown);
    if (c.shown) {
      // Merely showing the dialog must send nothing; the refusal goes out by itself only when the
      // dialog is withheld.
      EXPECT_TRUE(net.calls.empty());
      ASSERT_TRUE(d->ContentText);
      EXPECT_NE(d->ContentText->text().find("Wang"), std::string::npos);
      // Closes the dialog so that the next row starts from the base group again.
      stack->Back(true);
    } else {
      ASSERT_EQ(net.calls.size(), 1u);
      EXPECT_EQ(net.calls[0].action, "Friend.RefuseBattle");
      EXPECT_EQ(net.calls[0].param->ToString(), R"({"uid":9,"desk":31})");
      EXPECT_TRUE(net.calls[0].block);
    }
  }
}

TEST_F(BattleDialogTest, AcceptJoinsTheDeskAndRefuseTellsTheServerOnce) {
  std::vector<std::string> joined;
  // Captures a local by reference, so it is cleared at the end of the test. Error is read only for
  // a failed response.
  FriendsLinks::Ins().OnJoinDesk = [&](const framework::RPCResp& r) {
    joined.push_back(r.Success() ? "ok" : *r.Error);
  };
  BattleDialog::Show(Invite(true));
  ASSERT_TRUE(Top());
  Top()->BtnAccept->onClick.Invoke();
  // Accepting closes the dialog as well as sending the join.
  EXPECT_EQ(Top(), nullptr);
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].action, "Desk.JoinDesk");
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"id":31})");
  EXPECT_EQ(joined, std::vector<std::string>{"ok"});

  net.calls.clear();
  // A stranger's invitation is shown here because the setting was never stored and defaults to on.
  BattleDialog::Show(Invite(false));
  ASSERT_TRUE(Top());
  // Kept in a variable because Top returns null once the first press has closed the dialog.
  auto refuse = Top()->BtnRefuse;
  refuse->onClick.Invoke();
  refuse->onClick.Invoke();  // a second press of the same showing does nothing
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].action, "Friend.RefuseBattle");
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"uid":9,"desk":31})");
  EXPECT_EQ(Top(), nullptr);
  FriendsLinks::Ins().OnJoinDesk = nullptr;
}

TEST_F(BattleDialogTest, AnInvitationWithoutDeskRefusesDeskZero) {
  PlayerPrefsAES::SetBool(BattleDialog::kAllowStranger, false);
  // With no "friend" field the sender counts as a stranger, so the stored setting refuses without
  // a dialog. The missing desk is sent as 0.
  BattleDialog::Show(json::JObject::Parse(R"({"user":{"id":4}})"));
  ASSERT_EQ(net.calls.size(), 1u);
  EXPECT_EQ(net.calls[0].param->ToString(), R"({"uid":4,"desk":0})");
  EXPECT_EQ(Top(), nullptr);
}

}  // namespace
}  // namespace xq::lobby
