/*
 * Checks a tree of marks that are lit or not, where a parent follows its children. A mark that
 * changes adjusts its parent's count of lit direct children; the parent is lit while that count is
 * above zero and passes its own change further up. The tests read the counts and the values that
 * listeners receive while marks are lit, moved, reset and destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/notify/NotifyMark.h"

using namespace xq::core;

namespace {

std::shared_ptr<NotifyMark> Mark(const std::shared_ptr<NotifyMark>& parent = nullptr) {
  auto m = std::make_shared<NotifyMark>();
  if (parent) m->SetParentNotify(parent);
  return m;
}

}  // namespace

TEST(NotifyMark, ListenersHearTheCurrentStateAtOnceAndOnlyChanges) {
  auto m = Mark();
  m->ChangeNotify(true);
  std::vector<bool> heard;
  auto id = m->AddOnChange([&](bool on) { heard.push_back(on); });
  // Registering alone already calls the listener, here with true. Setting the same value again
  // calls nobody.
  EXPECT_EQ(heard, std::vector<bool>{true});
  m->ChangeNotify(true);
  EXPECT_EQ(heard.size(), 1u);
  m->ChangeNotify(false);
  m->RemoveOnChange(id);
  m->ChangeNotify(true);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(IsLit(m));
  EXPECT_FALSE(IsLit(nullptr));
}

TEST(NotifyMark, ThreeLevelsFollowTheirLitChildren) {
  auto root = Mark();
  auto menu = Mark(root);
  auto shop = Mark(menu);
  auto sign = Mark(menu);
  std::vector<bool> rootHeard;
  root->AddOnChange([&](bool on) { rootHeard.push_back(on); });
  // The parent is updated before the mark's own listeners run.
  bool rootLitWhenShopHeard = false;
  shop->AddOnChange([&](bool on) {
    if (on) rootLitWhenShopHeard = root->IsNotify();
  });

  shop->ChangeNotify(true);
  EXPECT_TRUE(rootLitWhenShopHeard);
  sign->ChangeNotify(true);
  EXPECT_EQ(menu->SubNotifyCount(), 2);
  // The root counts direct children, so two lit marks below menu still add just one here.
  EXPECT_EQ(root->SubNotifyCount(), 1);
  shop->ChangeNotify(false);
  EXPECT_TRUE(menu->IsNotify());
  EXPECT_TRUE(root->IsNotify());
  sign->ChangeNotify(false);
  EXPECT_FALSE(menu->IsNotify());
  EXPECT_FALSE(root->IsNotify());
  // The first false comes from registering. After that the root reports one change on and one off,
  // although four changes happened two levels below.
  EXPECT_EQ(rootHeard, (std::vector<bool>{false, true, false}));
}

TEST(NotifyMark, MovingAChildCarriesOnlyALitState) {
  auto a = Mark();
  auto b = Mark();
  auto child = Mark(a);
  // An unlit child moves without touching either count; once lit, a move takes one from the old
  // parent and gives one to the new.
  child->SetParentNotify(b);
  EXPECT_EQ(a->SubNotifyCount(), 0);
  EXPECT_EQ(b->SubNotifyCount(), 0);
  child->ChangeNotify(true);
  EXPECT_TRUE(b->IsNotify());
  child->SetParentNotify(a);
  EXPECT_FALSE(b->IsNotify());
  EXPECT_EQ(b->SubNotifyCount(), 0);
  EXPECT_TRUE(a->IsNotify());
  child->SetParentNotify(nullptr);
  EXPECT_FALSE(a->IsNotify());
}

TEST(NotifyMark, ResetAndCleanSub) {
  auto parent = Mark();
  auto child = Mark(parent);
  auto other = Mark(parent);
  int childCalls = 0;
  child->AddOnChange([&](bool) { childCalls++; });
  child->ChangeNotify(true);
  other->ChangeNotify(true);
  child->Reset();
  EXPECT_EQ(parent->SubNotifyCount(), 1);
  EXPECT_EQ(child->ParentMark(), nullptr);
  // Taken after Reset, so a call made during Reset itself would not upset the comparison.
  const int before = childCalls;
  child->ChangeNotify(true);
  EXPECT_EQ(childCalls, before) << "Reset drops the listeners";
  EXPECT_EQ(parent->SubNotifyCount(), 1) << "and the parent";

  parent->CleanSub();
  EXPECT_EQ(parent->SubNotifyCount(), 0);
  EXPECT_FALSE(parent->IsNotify()) << "off even while a child is lit";
  // The lit child going out afterwards must not leave the parent owing one.
  other->ChangeNotify(false);
  // The count stops at 0. Were it to fall to -1, the next lit child would bring it to 0 and the
  // parent would stay dark.
  EXPECT_EQ(parent->SubNotifyCount(), 0);
  other->ChangeNotify(true);
  EXPECT_TRUE(parent->IsNotify());
}

TEST(NotifyMark, ALitChildThatGoesTakesItsShareFromTheParent) {
  auto parent = Mark();
  {
    // The parent does not keep its child alive: this pointer is the owner, and leaving the block
    // destroys the mark while it is lit.
    auto child = Mark(parent);
    child->ChangeNotify(true);
    EXPECT_TRUE(parent->IsNotify());
  }
  EXPECT_FALSE(parent->IsNotify());
  EXPECT_EQ(parent->SubNotifyCount(), 0);
}
