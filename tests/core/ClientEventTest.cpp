/*
 * Covers client events from registration to delivery: ids, the order of listeners, changes made
 * while a trigger is running, removal and owners that have died. Events keep their listeners in
 * the shared Events registry, which works just while ClientLink says that a client exists. The
 * WithClient fixture therefore sets that flag before each of its tests and clears it afterwards,
 * which also empties the registry. Tests without the fixture switch the flag themselves or need no
 * listeners.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/client/EventManager.h"
#include "core/links/ClientLink.h"
#include "core/links/Events.h"
#include "runtime/core/Log.h"

using namespace xq::core;
using xq::runtime::LogCapture;
using xq::runtime::LogLevel;

namespace {

// Stands in for the client for the length of a test.
class WithClient : public ::testing::Test {
 protected:
  void SetUp() override { ClientLink::SetClientExists(true); }
  // Clearing the flag drops the listeners too. Many of them refer to locals of the finished test
  // and must not be reached by a later one.
  void TearDown() override { ClientLink::SetClientExists(false); }
};

}  // namespace

TEST(ClientEvent, IdsComeFromOneCounterInCreationOrder) {
  // The events of EventManager have already drawn numbers from the counter, so the test works
  // relative to its current value.
  const int before = ClientEvent::EvtID;
  ClientEvent a, b;
  EXPECT_EQ(a.ID(), before + 1);
  EXPECT_EQ(b.ID(), before + 2);
  EXPECT_EQ(ClientEvent::EvtID, before + 2);

  std::set<int> ids;
  int last = 0;
  for (const ClientEvent* e : EventManager::All()) {
    EXPECT_TRUE(ids.insert(e->ID()).second) << e->Name();
    EXPECT_GT(e->ID(), last) << e->Name() << " out of creation order";
    last = e->ID();
  }
  // Adding or removing an event changes this count, and one placed at either end also changes the
  // first or last entry checked below.
  EXPECT_EQ(EventManager::All().size(), 44u);
  EXPECT_EQ(EventManager::All().front(), &EventManager::Activity_FindActivity);
  EXPECT_EQ(EventManager::All().back(), &EventManager::WatchGame_UpdateListByTime);
}

TEST(ClientEvent, InertWhileNoClientExists) {
  ClientEvent e;
  int calls = 0;
  // A handle of 0 means that nothing was registered.
  EXPECT_EQ(e.Register([&](const ClientEvent&, const EventArgs&) { calls++; }), 0u);
  EXPECT_FALSE(Events::Ins().HasEntry(e));
  ClientLink::SetClientExists(true);
  e.Trigger();
  EXPECT_EQ(calls, 0) << "a listener registered before the client is never called";
  e.Register([&](const ClientEvent&, const EventArgs&) { calls++; });
  ClientLink::SetClientExists(false);
  // Two separate effects are checked: this trigger is silent because no client exists, the one
  // after the flag is set again because the listener is gone.
  e.Trigger();
  EXPECT_EQ(calls, 0);
  ClientLink::SetClientExists(true);
  e.Trigger();
  EXPECT_EQ(calls, 0) << "the registry is emptied when the client goes";
  ClientLink::SetClientExists(false);
}

// What a listener does when it is called.
enum class Does { Record, Throw, RemoveSelf, RemoveNext, AddListener };

// One scenario: what each listener does, and which listeners must have run in the first and in the
// second trigger.
struct TriggerCase {
  const char* name;
  std::vector<Does> listeners;
  std::string firstTrigger;   // listeners called, by index
  std::string secondTrigger;  // "+" is the listener added during the first
  // Counted over both triggers, so a single throwing listener gives 2.
  int errors;
};

// A trigger works on the listeners it started with. When listener 0 removes listener 1 in the
// first trigger, 1 still runs and the calls read "012"; the second trigger gives "02". A listener
// added in the first trigger likewise waits for the second.
TEST_F(WithClient, ListenersRunInOrderAndChangesCountFromTheNextTrigger) {
  const TriggerCase cases[] = {
      {"order", {Does::Record, Does::Record, Does::Record}, "012", "012", 0},
      {"throwing listener is logged, the rest run",
       {Does::Record, Does::Throw, Does::Record},
       "012",
       "012",
       2},
      {"removing itself", {Does::Record, Does::RemoveSelf, Does::Record}, "012", "02", 0},
      {"removing the next one", {Does::RemoveNext, Does::Record, Does::Record}, "012", "02", 0},
      {"adding a listener", {Does::AddListener, Does::Record}, "01", "01+", 0},
  };
  for (const auto& c : cases) {
    ClientEvent evt("test");
    std::string calls;
    bool added = false;
    // Sized in advance because the listeners look their handles up here when they are called,
    // after registration has filled them in.
    std::vector<ListenerHandle> handles(c.listeners.size());
    for (size_t i = 0; i < c.listeners.size(); i++) {
      handles[i] =
          evt.Register([&, i, does = c.listeners[i]](const ClientEvent& e, const EventArgs&) {
            calls += static_cast<char>('0' + i);
            switch (does) {
              case Does::Record:
                break;
              case Does::Throw:
                throw std::runtime_error("boom");
              case Does::RemoveSelf:
                e.Remove(handles[i]);
                break;
              case Does::RemoveNext:
                // Reads the following slot, so this action must not be given to the last listener
                // of a case.
                e.Remove(handles[i + 1]);
                break;
              case Does::AddListener:
                // The flag keeps it to one extra listener, although this one runs in both
                // triggers.
                if (!added) e.Register([&](const ClientEvent&, const EventArgs&) { calls += '+'; });
                added = true;
                break;
            }
          });
    }
    LogCapture cap;
    evt.Trigger();
    EXPECT_EQ(calls, c.firstTrigger) << c.name;
    calls.clear();
    evt.Trigger();
    EXPECT_EQ(calls, c.secondTrigger) << c.name;
    EXPECT_EQ(cap.Count(LogLevel::Error, "failed: boom"), c.errors) << c.name;
    // The listeners refer to calls, added and handles, which end with this round of the loop.
    evt.RemoveAll();
  }
}

TEST_F(WithClient, SameListenerTwiceRunsTwiceAndRemoveTakesOne) {
  ClientEvent evt;
  int calls = 0;
  auto listener = [&](const ClientEvent&, const EventArgs&) { calls++; };
  ListenerHandle first = evt.Register(listener);
  ListenerHandle second = evt.Register(listener);
  // The handle identifies the registration and not the callable, which is why removing the second
  // leaves the first in place.
  EXPECT_NE(first, second);
  evt.Trigger();
  EXPECT_EQ(calls, 2);
  evt.Remove(second);
  evt.Trigger();
  EXPECT_EQ(calls, 3);
  evt.Remove(first);
  EXPECT_TRUE(Events::Ins().HasEntry(evt)) << "an emptied entry stays";
  evt.Trigger();
  EXPECT_EQ(calls, 3);
  evt.Register(listener);
  evt.Trigger();
  EXPECT_EQ(calls, 4);
}

TEST_F(WithClient, RemoveAllDropsOnlyThatEventsListeners) {
  const ClientEvent& a = EventManager::Rank_RefreshList;
  const ClientEvent& b = EventManager::Sign_DataChange;
  int calls = 0;
  auto count = [&](const ClientEvent&, const EventArgs&) { calls++; };
  a.Register(count);
  a.Register(count);
  b.Register(count);
  a.RemoveAll();
  // RemoveAll takes the entry itself away, unlike removing listeners one at a time, which leaves
  // an empty entry behind.
  EXPECT_FALSE(Events::Ins().HasEntry(a));
  a.Trigger();
  b.Trigger();
  EXPECT_EQ(calls, 1);
}

TEST_F(WithClient, ArgumentsReachListenersAndDeadOwnersAreSkipped) {
  const ClientEvent& evt = EventManager::EventDeskRefresh;
  int desk = 0;
  evt.Register([&](const ClientEvent& e, const EventArgs& args) {
    // Compares addresses: the listener gets the triggered event itself and not a copy.
    EXPECT_EQ(&e, &evt);
    // The cast needs the exact stored type, so the sender has to pass an int.
    desk = std::any_cast<int>(args.at(0));
  });
  int deadCalls = 0;
  {
    xq::runtime::Lifetime screen;
    // The token ties the listener to screen, whose life ends with this block and so before the
    // trigger.
    evt.Register([&](const ClientEvent&, const EventArgs&) { deadCalls++; }, screen.Token());
  }
  evt.Trigger({42});
  EXPECT_EQ(desk, 42);
  EXPECT_EQ(deadCalls, 0);
  EXPECT_EQ(Events::Ins().ListenerCount(evt), 1u) << "a dead owner's listener is dropped";
}
