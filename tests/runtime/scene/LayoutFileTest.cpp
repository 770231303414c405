/*
 * Feeds JSON layouts to LayoutLoader and checks the object tree, the text written back and the
 * error messages that come out. FromText parses a string and attaches the new root under the given
 * canvas, and ToText turns a built tree back into JSON. Load first has to find the text for a
 * path, through either a source callback or a root directory. Both are static settings on the
 * loader, so they outlive a single call and must be in place before Load. A result carries either
 * a root or an error, and tests check ok() before touching the root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "runtime/core/Log.h"
#include "runtime/scene/LayoutFile.h"
#include "runtime/scene/ScrollRect.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

// References between nodes are paths that start below the root: "List/Content" leaves out
// "Dialog", and "Ok" inside the Ok node names that node itself, not a child. Colours appear both
// as a hex string and as an array of four numbers, so both notations get parsed.
const char* kDialog = R"({
  "name": "Dialog",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "CanvasGroup", "alpha": 0.5}],
  "children": [
    {"name": "Title", "rect": {"sizeDelta": [400, 60], "anchoredPosition": [0, 200]},
     "components": [{"type": "Text", "text": "Hello", "fontSize": 30, "alignment": "MiddleCenter",
                     "color": "#FF000080", "font": "Fonts/Main"}]},
    {"name": "Ok", "rect": {"sizeDelta": [200, 80]},
     "components": [{"type": "Image", "color": [0.2, 0.4, 0.6, 1]},
                    {"type": "Button", "targetGraphic": "Ok"}],
     "children": [{"name": "Label", "active": false, "components": [{"type": "Text", "text": "OK"}]}]},
    {"name": "List", "components": [{"type": "ScrollRect", "content": "List/Content", "horizontal": false,
                                     "movementType": "Clamped"}],
     "children": [{"name": "Content"}]}
  ]
})";

class LayoutFiles : public SceneTest {};

TEST_F(LayoutFiles, BuildsTheTreeItDescribes) {
  LayoutResult r = LayoutLoader::FromText(kDialog, "UI/Test", canvas);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.root->transform().parent(), &canvas->transform());
  EXPECT_FLOAT_EQ(r.root->GetComponent<CanvasGroup>()->alpha(), 0.5f);
  auto* title = ui.Find("Canvas/Dialog/Title")->GetComponent<Text>();
  EXPECT_EQ(title->text(), "Hello");
  EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
  // The hex digits are read as red, green, blue, alpha: FF, 00, 00, 80 gives 255, 0, 0, 128.
  EXPECT_EQ(title->color().To32(), (Color32{255, 0, 0, 128}));
  EXPECT_EQ(title->transform().anchoredPosition(), (Vector2{0, 200}));
  auto* ok = ui.Find("Canvas/Dialog/Ok")->GetComponent<Button>();
  // The layout names only a node, and the loader picks the component on it that suits the field,
  // here the Image.
  EXPECT_EQ(ok->targetGraphic(), ok->GetComponent<Image>());
  EXPECT_FALSE(ui.Find("Canvas/Dialog/Ok/Label")->activeSelf());
  auto* list = ui.Find("Canvas/Dialog/List")->GetComponent<ScrollRect>();
  EXPECT_EQ(list->content(), &ui.Find("Canvas/Dialog/List/Content")->transform());
  EXPECT_EQ(list->movementType, ScrollRect::MovementType::Clamped);
  int clicks = 0;
  ok->onClick.AddListener([&] { clicks++; });
  // A tap through the driver shows that the loaded button takes part in input and does not merely
  // hold the right field values.
  ui.Tap("Canvas/Dialog/Ok");
  EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutFiles, RoundTripsThroughText) {
  LayoutResult r = LayoutLoader::FromText(kDialog, "UI/Test", canvas);
  ASSERT_TRUE(r.ok());
  std::string once = LayoutLoader::ToText(*r.root);
  LayoutResult again = LayoutLoader::FromText(once, "copy", canvas);
  ASSERT_TRUE(again.ok()) << again.error;
  // Compares two generated texts and not kDialog, whose spacing and choice of colour notation need
  // not survive a round trip.
  EXPECT_EQ(LayoutLoader::ToText(*again.root), once);
  // Both dialogs now sit under the canvas with the same name, so the lookup starts at the second
  // root. It also proves that the reference points into the second tree and not back into the
  // first.
  EXPECT_EQ(again.root->GetComponentInChildren<Button>()->targetGraphic(),
            again.root->transform().Find("Ok")->GetComponent<Image>());
}

TEST_F(LayoutFiles, HooksRunOnlyAfterTheWholeTreeIsBuilt) {
  // The scroll view's Awake already sees its content and scrollbar.
  const char* text = R"({"name": "V", "components": [
      {"type": "ScrollRect", "content": "C", "verticalScrollbar": "Bar"}],
    "children": [{"name": "C"}, {"name": "Bar", "components": [{"type": "Scrollbar"}]}]})";
  LayoutResult r = LayoutLoader::FromText(text, "UI/V", canvas);
  ASSERT_TRUE(r.ok()) << r.error;
  auto* bar = r.root->transform().Find("Bar")->GetComponent<Scrollbar>();
  // The one listener is the scroll view's own subscription. "Bar" comes after the component that
  // names it in the text, so a hook run while nodes were still being made would have had no
  // scrollbar to subscribe to.
  EXPECT_EQ(bar->onValueChanged.ListenerCount(), 1u);
}

TEST_F(LayoutFiles, MalformedLayoutsNameTheFileAndNode) {
  struct Case {
    const char* text;
    // A part of the expected message, found by substring search. A node is given by its path of
    // names from the root, with the component type in brackets, as in "node R/T (Text)". Where the
    // name or type is itself what is wrong, the position stands in: "node R child 0" or
    // "(component 0)".
    const char* error;
  } cases[] = {
      {"{ not json", "layout UI/Bad: not valid JSON"},
      {"[1, 2]", "must be one JSON object"},
      {R"({"rect": {}})", "needs a \"name\""},
      {R"({"name": "R", "children": [{"name": "A/B"}]})",
       "node R child 0: needs a \"name\" string without '/'"},
      {R"({"name": "R", "colour": 1})", "node R: unknown key \"colour\""},
      {R"({"name": "R", "children": {}})", "node R: \"children\" must be an array"},
      {R"({"name": "R", "components": [{"text": "x"}]})",
       "node R (component 0): needs a \"type\" string"},
      {R"({"name": "R", "components": [{"type": "Buton"}]})", "unknown component type \"Buton\""},
      {R"({"name": "R", "components": [{"type": "RectTransform"}]})", "goes in \"rect\""},
      {R"({"name": "R", "children": [{"name": "T", "components": [{"type": "Text", "fontSize": "big"}]}]})",
       "node R/T (Text): field \"fontSize\" must be a whole number"},
      {R"({"name": "R", "components": [{"type": "Text", "txt": "x"}]})",
       "node R (Text): unknown field \"txt\""},
      {R"({"name": "R", "rect": {"sizeDelta": [1]}})",
       "node R: field \"sizeDelta\" must be an array of 2 numbers"},
      {R"({"name": "R", "components": [{"type": "Text", "alignment": "Middle"}]})",
       "field \"alignment\" must be one of UpperLeft"},
      {R"({"name": "R", "components": [{"type": "Image", "color": "red"}]})",
       "field \"color\" must be a colour"},
      {R"({"name": "R", "components": [{"type": "Button", "targetGraphic": "Nope"}]})",
       "field \"targetGraphic\" names \"Nope\", which is not in the layout"},
      {R"({"name": "R", "active": "yes"})", "\"active\" must be a boolean"},
  };
  for (const auto& c : cases) {
    // Made anew for each case so that the count of logged errors starts from zero.
    LogCapture cap;
    // The canvas is shared by all cases, so each one compares with the child count just before its
    // own load.
    size_t before = canvas->transform().childCount();
    LayoutResult r = LayoutLoader::FromText(c.text, "UI/Bad", canvas);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("layout UI/Bad"), std::string::npos) << r.error;
    // A failure is both returned and logged, and logged exactly once.
    EXPECT_EQ(cap.Count(LogLevel::Error, "UI/Bad"), 1) << c.text;
    EXPECT_EQ(static_cast<size_t>(canvas->transform().childCount()),
              before);  // nothing half-built stays
  }
}

TEST_F(LayoutFiles, LoadsByPathThroughTheSourceHook) {
  // The callback returns the layout's text for a path, or nullopt when it has none, which Load
  // reports as "no such layout".
  LayoutLoader::SetSource([](const std::string& path) -> std::optional<std::string> {
    if (path == "UI/Small") return std::string(R"({"name": "Small"})");
    return std::nullopt;
  });
  EXPECT_TRUE(LayoutLoader::Load("UI/Small", canvas).ok());
  LogCapture cap;
  LayoutResult r = LayoutLoader::Load("UI/Absent", canvas);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, "layout UI/Absent: no such layout");
  // The callback is static state of the loader, so it is removed before other tests run.
  LayoutLoader::SetSource(nullptr);
}

TEST_F(LayoutFiles, FileNamesDifferingOnlyInCaseShareOneFile) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("xq_layout_case_" + std::to_string(::getpid()));
  fs::create_directories(dir / "UI");
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before
  // any Load reads it. The name written inside becomes the root's name, which later tells which
  // file was picked.
  auto write = [&](const char* file, const char* name) {
    std::ofstream(dir / "UI" / file) << "{\"name\": \"" << name << "\"}";
  };
  write("AlphaBG.json", "Upper");
  // This file and the next differ only in case, so the test needs a file system that keeps both;
  // elsewhere the second write would replace the first.
  write("pane.json", "Lower");
  write("Pane.json", "Exact");
  LayoutLoader::SetRootDirectory(dir.string());
  struct Case {
    // An exact spelling wins: "UI/Pane" gives Exact and "UI/pane" gives Lower. "UI/PANE" matches
    // neither exactly, yet must give Exact, so the choice between several candidates has to be
    // fixed and may not depend on directory order.
    const char* path;
    const char* root;  // "" when nothing may load
  } cases[] = {
      {"UI/AlphaBG", "Upper"}, {"UI/AlphaBg", "Upper"}, {"UI/alphabg", "Upper"},
      {"UI/Pane", "Exact"},    {"UI/pane", "Lower"},    {"UI/PANE", "Exact"},
      {"UI/AlphaBGX", ""},     {"ui/AlphaBG", ""},  // folders are not searched
  };
  for (const Case& c : cases) {
    LogCapture cap;
    LayoutResult r = LayoutLoader::Load(c.path, canvas);
    if (*c.root) {
      ASSERT_TRUE(r.ok()) << c.path;
      EXPECT_EQ(r.root->name(), c.root) << c.path;
    } else {
      EXPECT_FALSE(r.ok()) << c.path;
    }
  }
  LayoutLoader::SetRootDirectory("");
  fs::remove_all(dir);
}

// A screen's own component, made by name from the registry.
struct Badge : ComponentOf<Badge> {
  // This string is what a layout writes as "type", and it is independent of the C++ struct name.
  static constexpr const char* kTypeName = "TestBadge";
  int count = 0;
  // Each field named here becomes a key the layout may set. The visitor gets the member by
  // reference, so for "count": 7 it writes 7 straight into count. The base call adds the fields
  // shared by all components.
  void Fields(FieldVisitor& v) override {
    Component::Fields(v);
    v.Int("count", count);
  }
};

TEST_F(LayoutFiles, RegisteredComponentsLoadByTypeName) {
  // Must come before FromText, since a type name that is not registered fails the whole layout.
  ComponentRegistry::Register<Badge>();
  LayoutResult r = LayoutLoader::FromText(
      R"({"name": "B", "components": [{"type": "TestBadge", "count": 7}]})", "UI/B", canvas);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.root->GetComponent<Badge>()->count, 7);
}

}  // namespace
}  // namespace xq::runtime
