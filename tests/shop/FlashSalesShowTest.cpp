// The flash sale's show request after an online match won.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/links/ClientLink.h"
#include "core/support/RecordingNetwork.h"
#include "runtime/core/Task.h"
#include "runtime/core/TestDriver.h"
#include "shop/events/FlashSalesProxy.h"
#include "shop/events/FlashSalesVo.h"

namespace xq::shop {
namespace {

// Sends the flash sale's show request over a recording network and checks that the awaited call
// ends with the reply, whether granted or refused. Keep awaits the call and stores its outcome
// where the test can read it.
runtime::Task<void> Keep(runtime::Task<framework::RPCResp> call, std::optional<bool>* ok) {
  framework::RPCResp r = co_await std::move(call);
  *ok = r.Success();
}

TEST(FlashSalesShow, SendsTheShowRequestAndCompletesWithItsReply) {
  runtime::TestDriver driver;
  core::ClientLink::SetClientExists(true);
  core::ClientLink::SetLoggedIn(true);
  RecordingNetwork net;
  FlashSalesVo vo;
  FlashSalesProxy proxy(&vo);
  // The refused round comes second because its error stays in net.errors once set.
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "granted");
    net.calls.clear();
    if (refused) net.errors["FlashSales.Show"] = "no offer";
    std::optional<bool> ok;
    runtime::Spawn(Keep(proxy.OnShow(), &ok));
    driver.Steps(2);
    ASSERT_EQ(net.Actions(), std::vector<std::string>{"FlashSales.Show"});
    EXPECT_FALSE(net.calls[0].param);
    // ok is empty until Keep has its reply, so a call that never finishes fails here as well.
    EXPECT_EQ(ok, std::optional<bool>(!refused));
  }
  // Both flags are process-wide and would otherwise carry over into later tests.
  core::ClientLink::SetLoggedIn(false);
  core::ClientLink::SetClientExists(false);
}

}  // namespace
}  // namespace xq::shop
