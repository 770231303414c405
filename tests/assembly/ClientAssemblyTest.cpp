// What the one assembly of the client sets beyond the module list.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assembly/ClientAssembly.h"
#include "core/ads/RuvelAdDialog.h"
#include "core/login/RVPassUI.h"
#include "runtime/core/Log.h"
#include "runtime/res/Asset.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Fields.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/UiTestDriver.h"
#include "support/TempResources.h"

namespace xq::assembly {
namespace {

// Only the part under test: nothing else is registered.
ClientParts Nothing() {
  // Each test turns on just the parts it needs, so a failure points at that part. A flag not
  // listed here keeps its ClientParts default.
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
  // The second case is the control: the same steps with the flag off must leave the entry cached,
  // which shows that the flag is what empties the cache.
  for (const Case c : {Case{true, 0u}, Case{false, 1u}}) {
    SCOPED_TRACE(c.follow ? "assembled to follow scene loads" : "left out");
    test::TempResources tmp("xq_assembly");
    // One layout exists both as a built-in and as a downloaded file. Loading it must still give a
    // single cache entry, as the count of 1 below checks.
    tmp.Write("assets/UI/MainBoard.json", "builtin");
    tmp.Write("data/Update/UI_!_MainBoard", "downloaded");
    runtime::ResManager& rm = tmp.Install();
    runtime::UiTestDriver ui;
    // The scene's builder is empty, so loading the scene adds nothing to the cache that could blur
    // the count.
    ui.scene().RegisterScene("Menu", [] {});
    ClientParts parts = Nothing();
    parts.followSceneLoads = c.follow;
    Assemble(parts);
    ASSERT_TRUE(rm.Load("UI/MainBoard", runtime::AssetType::Layout));
    ui.Step();
    ASSERT_EQ(rm.CachedCount(), 1u);

    ui.scene().LoadScene("Menu");
    // One step is for the scene load and one for the clear, which comes a frame later. With a
    // single step the entry could still be there.
    ui.Step();
    ui.Step();
    EXPECT_EQ(rm.CachedCount(), c.cachedAfter);
    // Both cases run in one process, so the assembly and the scene are taken down before the next
    // round sets up its own.
    Disassemble();
    runtime::Scene::Reset();
  }
}

// The objects of a tree, parents before children.
void Walk(runtime::GameObject& o, std::vector<runtime::GameObject*>& out) {
  // Two trees of the same shape give lists in which index i is the same place in both. The copy
  // test pairs originals with copies this way.
  out.push_back(&o);
  for (const auto& c : o.children()) Walk(*c, out);
}

// Each reference field's target, in the order of the components' Fields.
class References : public runtime::FieldVisitor {
 public:
  std::vector<std::pair<std::string, runtime::GameObject*>> targets;
  // Plain values are skipped because a copy may share them; only references can wrongly lead back
  // to the original tree.
  void Bool(const char*, bool&) override {}
  void Int(const char*, int&) override {}
  void Float(const char*, float&) override {}
  void String(const char*, std::string&) override {}
  void Vec2(const char*, runtime::Vector2&) override {}
  void Vec3(const char*, runtime::Vector3&) override {}
  void Colour(const char*, runtime::Color&) override {}
  void Strings(const char*, std::vector<std::string>&) override {}
  void EnumNamed(const char*, int&, const std::vector<const char*>&) override {}
  void Reference(const char* name, const runtime::RefSlot& slot) override {
    // An unset reference is recorded as null rather than left out, so that entry r means the same
    // field for the original and its copy.
    targets.emplace_back(name, slot.get ? slot.get() : nullptr);
  }
};

TEST(ClientAssembly, ACopiedScreenPointsEveryReferenceIntoTheCopy) {
  runtime::LogCapture log;  // texts are not loaded: the labels' lookups fail
  test::TempResources tmp("xq_assembly");
  runtime::ResPaths paths = tmp.paths();
  // The layouts under test are the project's own, so the assets path replaces the temporary one
  // before the manager is reset with it.
  paths.assetsDir = std::string(XQ_SOURCE_DIR) + "/assets";
  runtime::ResManager::Reset(paths);
  runtime::UiTestDriver ui;
  ClientParts parts = Nothing();
  parts.menuScene = true;  // the start-up components
  parts.screens = true;
  parts.audio = true;
  Assemble(parts);
  // The screens that register themselves when first shown.
  if (!runtime::ComponentRegistry::Has(core::RVPassUI::kTypeName))
    runtime::ComponentRegistry::Register<core::RVPassUI>();
  core::RuvelAdDialog::Register();
  // Built under an inactive holder, so that no screen starts.
  runtime::GameObject* holder = runtime::GameObject::Create("Holder");
  holder->SetActive(false);
  // Counted so that the test can't pass by finding no layouts or no references to compare.
  size_t layouts = 0, inside = 0;
  const std::filesystem::path folder = std::filesystem::path(XQ_SOURCE_DIR) / "assets/zh/UI";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto text = runtime::LayoutLoader::ReadFile(entry.path().string());
    ASSERT_TRUE(text);
    runtime::LayoutResult built = runtime::LayoutLoader::FromText(*text, name, holder);
    ASSERT_TRUE(built.ok()) << built.error;
    runtime::GameObject* copy = runtime::GameObject::Instantiate(*built.root, holder);
    layouts++;
    std::vector<runtime::GameObject*> from, to;
    Walk(*built.root, from);
    Walk(*copy, to);
    // Pairing by index is valid only for equal lengths; a mismatch must stop here, before to[i] is
    // read past its end.
    ASSERT_EQ(from.size(), to.size());
    std::map<runtime::GameObject*, runtime::GameObject*> copyOf;
    for (size_t i = 0; i < from.size(); i++) copyOf[from[i]] = to[i];
    for (size_t i = 0; i < from.size(); i++) {
      const auto& a = from[i]->components();
      const auto& b = to[i]->components();
      // Components are paired by position as well, so their counts must agree before b[k] is used.
      ASSERT_EQ(a.size(), b.size()) << from[i]->name();
      for (size_t k = 0; k < a.size(); k++) {
        References ra, rb;
        a[k]->Fields(ra);
        b[k]->Fields(rb);
        ASSERT_EQ(ra.targets.size(), rb.targets.size()) << a[k]->TypeName();
        for (size_t r = 0; r < ra.targets.size(); r++) {
          const auto& [field, target] = ra.targets[r];
          // Say a root A has a child B, copied as A2 and B2. A field of A that points to B must
          // point to B2 in A2, while one that points to the holder keeps the holder. A null target
          // is never a key of the map, so null is expected to stay null.
          auto it = copyOf.find(target);
          // Into the copy where the original points into its own tree,
          // unchanged where it points elsewhere or nowhere.
          runtime::GameObject* want = it != copyOf.end() ? it->second : target;
          if (it != copyOf.end()) inside++;
          EXPECT_EQ(rb.targets[r].second, want)
              << from[i]->name() << " " << a[k]->TypeName() << "." << field;
        }
      }
    }
  }
  // These are lower bounds, not exact counts, so adding a screen doesn't break the test.
  EXPECT_GT(layouts, 10u);
  EXPECT_GT(inside, 50u) << "the screens' references point into their own trees";
  Disassemble();
  runtime::Scene::Reset();
}

}  // namespace
}  // namespace xq::assembly
