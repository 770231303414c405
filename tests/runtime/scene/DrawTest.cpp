/*
 * Checks which draw commands a scene produces. Most tests build a few objects under a 400x300
 * canvas, step the UI once, and read the last frame's commands, whose rectangles are in screen
 * pixels with y growing downwards. Sprites come from an atlas parsed from inline JSON and handed
 * out by a loader. The tests at the end parse atlas files directly and load one from disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "runtime/core/Log.h"

namespace xq::runtime {
namespace {

using testing::SceneTest;

// Installs a sprite loader for the length of one test. The loader is static state, so the
// destructor clears it to keep this atlas from reaching other tests.
class Drawing : public SceneTest {
 protected:
  Drawing() : SceneTest(400, 300) {
    // "btn" has an 8 pixel border on each side for slicing; "bar" has none and is 100 wide, so a
    // fill fraction is easy to read as source pixels.
    auto atlas = ParseSpriteSheet("UI/Atlas/Common", R"({"image": "Common.png", "sprites": {
        "btn": {"x": 0, "y": 0, "w": 64, "h": 32, "border": [8, 8, 8, 8]},
        "bar": {"x": 0, "y": 32, "w": 100, "h": 10}}})",
                                  "test");
    SpriteSheetLibrary::SetLoader(
        [atlas](const std::string& path) -> std::shared_ptr<const SpriteSheet> {
          // Other paths yield null, as for an atlas that does not exist.
          return path == "UI/Atlas/Common" ? atlas : nullptr;
        });
  }
  ~Drawing() override { SpriteSheetLibrary::Clear(); }
};

TEST_F(Drawing, CommandsCarryScreenRectsAndGroupAlpha) {
  GameObject* panel = Box("Panel", canvas, {100, 50}, {0, 0}, {0, 1}, {0, 1});  // top-left corner
  panel->AddComponent<Shape>()->kind = Shape::Kind::RoundRect;
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  GameObject* child = Box("Dot", panel, {10, 10});
  auto* dot = child->AddComponent<Shape>();
  dot->kind = Shape::Kind::Circle;
  dot->SetColor({1, 0, 0, 0.5f});
  ui.Step();
  const DrawList& f = ui.LastFrame();
  const DrawCommand* p = f.FindBySource("Canvas/Panel", DrawKind::RoundRect);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->rect, (RectF{0, 0, 100, 50}));
  EXPECT_FLOAT_EQ(p->color.a, 0.5f);
  const DrawCommand* d = f.FindBySource("Canvas/Panel/Dot", DrawKind::Circle);
  ASSERT_NE(d, nullptr);
  // The dot is centred in the panel: (100 - 10) / 2 = 45 and (50 - 10) / 2 = 20.
  EXPECT_EQ(d->rect, (RectF{45, 20, 10, 10}));
  // The group's 0.5 multiplies the dot's own 0.5.
  EXPECT_FLOAT_EQ(d->color.a, 0.25f);
  // An invisible group draws nothing below it.
  panel->GetComponent<CanvasGroup>()->SetAlpha(0);
  ui.Step();
  EXPECT_TRUE(ui.LastFrame().Empty());
}

TEST_F(Drawing, TextLinesFollowTheAlignment) {
  // A 200x100 label centred on the 400x300 screen: screen x 100..300, y 100..200.
  struct Case {
    TextAnchor align;
    RectF want;  // the one line "ab": 20 wide, 25 high at size 20
  } cases[] = {
      {TextAnchor::UpperLeft, {100, 100, 20, 25}},
      {TextAnchor::MiddleCenter, {190, 137.5f, 20, 25}},
      {TextAnchor::LowerRight, {280, 175, 20, 25}},
  };
  auto* t = Box("Label", canvas, {200, 100})->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("ab");
  for (const auto& c : cases) {
    t->alignment = c.align;
    ui.Step();
    const DrawCommand* cmd = ui.LastFrame().FindText("ab");
    ASSERT_NE(cmd, nullptr);
    // In the centred case x is 100 + (200 - 20) / 2 = 190 and y is 100 + (100 - 25) / 2 = 137.5.
    // At the lower right the line ends at 300 and 200, so it starts at 280 and 175.
    EXPECT_EQ(cmd->rect, c.want) << static_cast<int>(c.align);
    EXPECT_EQ(cmd->fontSize, 20);
  }
  // Lines that do not fit the height are dropped unless overflow is allowed.
  t->SetText("one\ntwo\nthree\nfour\nfive");
  ui.Step();
  // Four lines of 25 fill the height of 100 exactly; the fifth does not fit.
  EXPECT_EQ(ui.LastFrame().OfKind(DrawKind::Text).size(), 4u);
  t->verticalOverflow = Text::VerticalWrap::Overflow;
  ui.Step();
  EXPECT_EQ(ui.LastFrame().OfKind(DrawKind::Text).size(), 5u);
}

TEST_F(Drawing, RotationIsClockwiseOnScreenAboutTheCentre) {
  GameObject* o = Box("Piece", canvas, {40, 20});
  o->AddComponent<Shape>();
  o->transform().SetLocalEulerAngles({0, 0, 30});  // counter-clockwise in the scene
  ui.Step();
  const DrawCommand& c = ui.LastFrame().Commands()[0];
  // The sign flips because y points up in the scene and down on screen. The rectangle stays
  // unrotated, with the pivot at the centre of the screen, and the angle is carried separately.
  EXPECT_NEAR(c.rotation, -30, 1e-3);
  EXPECT_NEAR(c.pivotX, 200, 1e-3);
  EXPECT_NEAR(c.pivotY, 150, 1e-3);
  EXPECT_NEAR(c.rect.w, 40, 1e-3);
  o->transform().SetLocalEulerAngles({});
  o->transform().SetLocalScale({-2, 1, 1});
  ui.Step();
  // A negative x scale becomes a flip flag and the width stays positive: 40 * 2 = 80.
  EXPECT_TRUE(ui.LastFrame().Commands()[0].flipX);
  EXPECT_NEAR(ui.LastFrame().Commands()[0].rect.w, 80, 1e-3);
}

TEST_F(Drawing, SpritesFillsSlicesAndTheGreyLook) {
  GameObject* o = Box("Bar", canvas, {200, 20});
  auto* img = o->AddComponent<Image>();
  img->SetSprite("UI/Atlas/Common", "bar");
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->SetFillAmount(0.25f);
  img->SetGrey(true);
  ui.Step();
  const DrawCommand* c = ui.LastFrame().FindBySource("Canvas/Bar", DrawKind::Sprite);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->atlas, "UI/Atlas/Common");
  EXPECT_EQ(c->sprite, "bar");
  // The full bar would start at (400 - 200) / 2 = 100 and be 200 wide. A quarter fill cuts both
  // sides alike, to 50 on screen and 25 of the sprite's 100 source pixels, so the picture is
  // cropped and not squeezed.
  EXPECT_EQ(c->rect, (RectF{100, 140, 50, 20}));
  EXPECT_EQ(c->src, (RectF{0, 32, 25, 10}));
  EXPECT_TRUE(c->grey);

  img->fillMethod = Image::FillMethod::Radial360;
  img->SetSprite("UI/Atlas/Common", "btn");
  ui.Step();
  // Looked up again because the earlier pointer belongs to the previous frame's list.
  c = ui.LastFrame().FindBySource("Canvas/Bar", DrawKind::Sprite);
  // A radial fill cannot be expressed by a smaller rectangle, so the command carries the method
  // and the amount.
  EXPECT_EQ(c->radial, DrawCommand::RadialFill::Radial360);
  EXPECT_FLOAT_EQ(c->fillAmount, 0.25f);

  img->type = Image::Type::Sliced;
  ui.Step();
  // The slice width comes from the border given for "btn" in the atlas.
  EXPECT_FLOAT_EQ(ui.LastFrame().Commands()[0].sliceLeft, 8);
  img->SetNativeSize();
  // The native size is the sprite's own 64x32 and replaces the 200x20 the object was made with.
  EXPECT_EQ(o->transform().sizeDelta(), (Vector2{64, 32}));
}

TEST_F(Drawing, MissingSpriteLogsOnceAndDrawsNothing) {
  LogCapture cap;
  for (const char* n : {"A", "B"}) {
    auto* img = Box(n, canvas, {10, 10})->AddComponent<Image>();
    img->SetSprite("UI/Atlas/Common", "nope");
  }
  Box("Plain", canvas, {10, 10})->AddComponent<Image>();  // no sprite: a plain rectangle
  ui.Step();
  ui.Step();
  // Two images ask for the same missing sprite over two frames, yet it is reported once.
  EXPECT_EQ(cap.Count(LogLevel::Warning, "missing sprite nope"), 1);
  ASSERT_EQ(ui.LastFrame().Size(), 1u);
  EXPECT_EQ(ui.LastFrame().Commands()[0].kind, DrawKind::FillRect);
}

TEST_F(Drawing, MasksClipTheirSubtreeForDrawingAndHits) {
  GameObject* view = Box("View", canvas, {100, 100});
  view->AddComponent<RectMask2D>();
  // The button's lower edge is 120 - 25 = 95 above the centre, while the mask reaches only 50.
  Button* hidden = MakeButton("Far", view, {50, 50}, {0, 120});  // entirely outside the mask
  int clicks = 0;
  hidden->onClick.AddListener([&] { clicks++; });
  ui.Step();
  auto& cmds = ui.LastFrame().Commands();
  // The button's own command is still there between the push and the pop; the clip, not the draw
  // list, keeps it off the screen.
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].kind, DrawKind::PushClip);
  EXPECT_EQ(cmds[0].rect, (RectF{150, 100, 100, 100}));
  EXPECT_EQ(cmds[2].kind, DrawKind::PopClip);
  // The tap lands where the button is, but the mask also limits hits.
  ui.Tap("Canvas/View/Far");
  EXPECT_EQ(clicks, 0);
}

TEST_F(Drawing, CanvasesDrawInSortingOrder) {
  GameObject* top = GameObject::Create("Tips");
  // Toast is added before Board, but sorting order 10 puts its canvas later in the list and so on
  // top.
  top->AddComponent<Canvas>()->SetSortingOrder(10);
  Box("Toast", top, {10, 10})->AddComponent<Shape>();
  Box("Board", canvas, {10, 10})->AddComponent<Shape>();
  ui.Step();
  auto& cmds = ui.LastFrame().Commands();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].source, "Canvas/Board");
  EXPECT_EQ(cmds[1].source, "Tips/Toast");
}

TEST(AtlasJson, RefusesMalformedAtlases) {
  struct Case {
    const char* text;
    // Part of the expected log text. Each refusal must also name the file, so that a bad atlas can
    // be found from the log.
    const char* error;
  } cases[] = {
      {"nope", "not valid JSON"},
      {R"({"image": "a.png"})", "has no \"sprites\" object"},
      {R"({"sprites": {"a": {"x": 0, "y": 0, "w": -1, "h": 4}}})",
       "sprite \"a\" needs non-negative"},
      {R"({"sprites": {"a": {"x": 0, "y": 0, "w": 4}}})", "sprite \"a\" needs non-negative"},
  };
  for (const auto& c : cases) {
    LogCapture cap;
    EXPECT_EQ(ParseSpriteSheet("A", c.text, "UI/A.json"), nullptr) << c.text;
    EXPECT_EQ(cap.Count(LogLevel::Error, c.error), 1) << c.text;
    EXPECT_EQ(cap.Count(LogLevel::Error, "UI/A.json"), 1) << c.text;
  }
}

TEST(AtlasJson, LoadsFromAFolderByAtlasPath) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("xq_atlas_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "UI");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the library reads it.
  std::ofstream(dir / "UI" / "Pieces.json")
      << R"({"sprites": {"red_king": {"x": 0, "y": 0, "w": 80, "h": 80}}})";
  // Atlas paths are now looked up below this folder with ".json" added: "UI/Pieces" is
  // UI/Pieces.json.
  SpriteSheetLibrary::SetRootDirectory(dir.string());
  Sprite s = SpriteSheetLibrary::GetSprite("UI/Pieces", "red_king");
  ASSERT_TRUE(s.valid());
  EXPECT_EQ(s.rect.rect, (RectF{0, 0, 80, 80}));
  LogCapture cap;
  EXPECT_EQ(SpriteSheetLibrary::Get("UI/Absent"), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "no atlas file"), 1);
  // Dropped before the folder is deleted, so the library does not keep a root that is gone.
  SpriteSheetLibrary::Clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace xq::runtime
