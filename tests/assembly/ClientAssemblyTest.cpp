// What the one assembly of the client sets beyond the module list.

#include <gtest/gtest.h>

#include "assembly/ClientAssembly.h"
#include "runtime/res/Asset.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"
#include "support/TempResources.h"

namespace xq::assembly {
namespace {

// Only the part under test: nothing else is registered.
ClientParts Nothing() {
  ClientParts p;
  p.book = false;
  p.menuScene = false;
  p.neighbourModules = false;
  p.screens = false;
  p.audio = false;
  p.followSceneLoads = false;
  return p;
}

TEST(ClientAssembly, ASceneLoadClearsTheResourceCacheOneFrameLater) {
  struct Case {
    bool follow;
    size_t cachedAfter;
  };
  for (const Case c : {Case{true, 0u}, Case{false, 1u}}) {
    SCOPED_TRACE(c.follow ? "assembled to follow scene loads" : "left out");
    test::TempResources tmp("xq_assembly");
    tmp.Write("assets/UI/MainBoard.json", "builtin");
    tmp.Write("data/Update/UI_!_MainBoard", "downloaded");
    runtime::ResManager& rm = tmp.Install();
    runtime::UiTestDriver ui;
    ui.scene().RegisterScene("Menu", [] {});
    ClientParts parts = Nothing();
    parts.followSceneLoads = c.follow;
    Assemble(parts);
    ASSERT_TRUE(rm.Load("UI/MainBoard", runtime::AssetType::Layout));
    ui.Step();
    ASSERT_EQ(rm.CachedCount(), 1u);

    ui.scene().LoadScene("Menu");
    ui.Step();
    ui.Step();
    EXPECT_EQ(rm.CachedCount(), c.cachedAfter);
    Disassemble();
    runtime::Scene::Reset();
  }
}

}  // namespace
}  // namespace xq::assembly
