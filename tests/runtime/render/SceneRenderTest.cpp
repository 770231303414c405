// Draws a small widget tree through the scene into an offscreen surface and
// checks the pixels where each widget should (and should not) be.

#include <SDL2/SDL_image.h>

#include "runtime/render/RenderFixture.h"
#include "runtime/render/SpriteSheetLoader.h"
#include "runtime/res/ResManager.h"
#include "runtime/scene/Canvas.h"
#include "runtime/scene/Graphic.h"
#include "runtime/scene/ScrollRect.h"
#include "runtime/scene/Text.h"
#include "runtime/scene/UiTestDriver.h"
#include "runtime/scene/widgets/Widgets.h"

namespace xq::runtime {
namespace {

using testing::Pixels;

// The byte form of the colour that some tests give the canvas image. The area checks count pixels
// that differ from it, so both must stay equal.
constexpr Color32 kBg{20, 30, 60, 255};

// Places an object by its top-left corner in screen pixels (y downwards)
// inside its parent's rectangle.
GameObject* At(const char* name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* o = GameObject::Create(name, parent);
  auto& t = o->transform();
  t.SetAnchorMin({0, 1});
  t.SetAnchorMax({0, 1});
  t.SetPivot({0, 1});
  t.SetSizeDelta({w, h});
  // Layout has y upwards, and the anchor and pivot are both the parent's top-left corner, so a
  // distance downwards becomes negative: y 10 is stored as -10.
  t.SetAnchoredPosition({x, -y});
  return o;
}

// The image gets no sprite, so it draws as a plain rectangle of its colour.
Image* Filled(const char* name, GameObject* parent, float x, float y, float w, float h, Color c) {
  auto* img = At(name, parent, x, y, w, h)->AddComponent<Image>();
  img->SetColor(c);
  return img;
}

Text* Label(const char* name, GameObject* parent, float x, float y, float w, float h,
            std::string text) {
  auto* t = At(name, parent, x, y, w, h)->AddComponent<Text>();
  t->SetText(std::move(text));
  // The pixel areas and glyph widths checked in the tests count on this size.
  t->SetFontSize(20);
  t->alignment = TextAnchor::MiddleLeft;
  return t;
}

// Gives each test a temporary resource folder, a 320x240 backend and an empty canvas. The resource
// paths are set before any sprite is asked for, and the backend is attached to the scene before
// the first step.
class SceneRender : public ::testing::Test {
 protected:
  SceneRender() {
    // An atlas of one 4x4 sprite, magenta, beside its JSON.
    std::filesystem::create_directories(dir.path / "art");
    SDL_Surface* s = testing::SolidSurface(4, 4, {255, 0, 255, 255});
    IMG_SavePNG(s, (dir.path / "art" / "Mini.png").c_str());
    SDL_FreeSurface(s);
    std::FILE* f = std::fopen((dir.path / "art" / "Mini.json").c_str(), "w");
    // The sprite named "dot" covers the whole 4x4 picture. Tests find it by the path without
    // extension, "art/Mini", and this name.
    std::fputs(R"({"image": "Mini.png", "sprites": {"dot": {"x": 0, "y": 0, "w": 4, "h": 4}}})", f);
    std::fclose(f);
    ResPaths paths;
    paths.assetsDir = dir.path.string();
    paths.persistentDataDir = (dir.path / "data").string();
    ResManager::Reset(paths);
    UseResourceSpriteSheets();

    backend = SdlRenderBackend::CreateOffscreen(320, 240);
    Scene::Ins().SetBackend(backend.get());
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // The scene must let go of the backend before the member is destroyed. The sprite sheets and
  // resource paths outlive the fixture, so they are reset to keep this folder's data out of later
  // tests.
  ~SceneRender() override {
    Scene::Ins().SetBackend(nullptr);
    SpriteSheetLibrary::Clear();
    ResManager::Reset(ResPaths::FromEnvironment());
  }

  testing::TempDir dir;
  // Equal to the backend's size, so one scene unit is one pixel and widget positions can be probed
  // directly.
  UiTestDriver ui{320, 240};
  std::unique_ptr<SdlRenderBackend> backend;
  GameObject* canvas = nullptr;
};

TEST_F(SceneRender, SmallTreeDrawsWhereItsWidgetsAre) {
  ASSERT_TRUE(backend->hasFont()) << "the CJK font (fonts-wqy-microhei) must be installed";
  auto* bg = canvas->AddComponent<Image>();
  bg->SetColor({20 / 255.f, 30 / 255.f, 60 / 255.f, 1});

  Filled("Swatch", canvas, 10, 10, 40, 30, {1, 0, 0, 1});
  Label("Chinese", canvas, 60, 10, 100, 30, "象棋");
  Label("English", canvas, 170, 10, 140, 30, "Chess");

  auto* sprite = At("Sprite", canvas, 10, 50, 40, 40)->AddComponent<Image>();
  sprite->SetSprite("art/Mini", "dot");

  auto* button = Filled("Button", canvas, 60, 50, 100, 40, {0.2f, 0.6f, 0.3f, 1})
                     ->gameObject()
                     .AddComponent<Button>();
  button->SetTargetGraphic(button->GetComponent<Image>());
  Label("Label", &button->gameObject(), 30, 5, 60, 30, "OK");

  // A scroll view 120x80 whose content is taller and wider than it.
  GameObject* scroll = At("Scroll", canvas, 10, 110, 120, 80);
  scroll->AddComponent<RectMask2D>();
  auto* sr = scroll->AddComponent<ScrollRect>();
  GameObject* content = At("Content", scroll, 0, 0, 120, 300);
  sr->SetContent(&content->transform());
  Filled("Row0", content, 0, 0, 120, 60, {1, 1, 0, 1});
  // On screen this row spans x 10..210 and y 170..230, while the view ends at x 130 and y 190. The
  // mask has to cut it on both sides.
  Filled("Row1", content, 0, 60, 200, 60, {0, 1, 1, 1});  // crosses the bottom and the right edge
  Text* wide = Label("Wide", content, 10, 0, 300, 60, "A long line 一行很长的文字 that is clipped");
  // Overflow keeps the text on one line that runs past the view's right edge, so the mask is
  // tested on text as well as on rectangles.
  wide->horizontalOverflow = Text::HorizontalWrap::Overflow;
  wide->SetColor({0, 0, 0, 1});

  ui.Step();
  Pixels px(backend->ReadPixels());

  EXPECT_EQ(px.At(30, 25), (Color32{255, 0, 0, 255}));
  EXPECT_GT(px.CountNot(kBg, 60, 10, 160, 40), 40) << "the Chinese label drew glyphs";
  EXPECT_GT(px.CountNot(kBg, 170, 10, 310, 40), 40) << "the English label drew glyphs";
  EXPECT_EQ(px.CountNot(kBg, 110, 10, 160, 40), 0)
      << "two CJK glyphs at 20 px end well before x 110";
  EXPECT_EQ(px.At(30, 70), (Color32{255, 0, 255, 255}));
  // A point 4 pixels inside the button's corner, clear of the label. The colour is 0.2, 0.6 and
  // 0.3 times 255, with 76.5 rounded up to 77.
  EXPECT_EQ(px.At(64, 54), (Color32{51, 153, 77, 255}));
  // The label sits at (30, 5) inside the button at (60, 50), which gives screen x 90..150 and y
  // 55..85.
  EXPECT_GT(px.CountNot({51, 153, 77, 255}, 90, 55, 150, 85), 20) << "the button label";

  // The text starts at screen x 20, so x 12 shows the bare row.
  EXPECT_EQ(px.At(12, 166), (Color32{255, 255, 0, 255})) << "first row";
  EXPECT_EQ(px.At(120, 180), (Color32{0, 255, 255, 255})) << "second row inside the view";
  EXPECT_EQ(px.CountNot(kBg, 10, 191, 130, 240), 0) << "nothing below the view";
  EXPECT_EQ(px.CountNot(kBg, 131, 110, 320, 190), 0) << "nothing right of the view, text included";
  EXPECT_GT(px.CountNot({255, 255, 0, 255}, 10, 110, 130, 170), 40)
      << "the clipped text shows inside the view";

  std::string file = (dir.path / "tree.png").string();
  ASSERT_TRUE(backend->SavePng(file));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
}

TEST_F(SceneRender, FramesArePixelForPixelRepeatable) {
  canvas->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.2f, 1});
  auto* round = At("Round", canvas, 10, 10, 90, 50)->AddComponent<Shape>();
  round->kind = Shape::Kind::RoundRect;
  round->SetColor({0.9f, 0.5f, 0.1f, 0.8f});
  auto* dot = At("Dot", canvas, 110, 10, 50, 50)->AddComponent<Image>();
  dot->SetSprite("art/Mini", "dot");
  dot->SetGrey(true);
  Label("Text", canvas, 10, 80, 300, 40, "重复 Repeat")->SetColor({0.3f, 0.9f, 0.4f, 1});
  // Copies the raw bytes of the whole frame before Pixels frees the surface, so the comparisons
  // are exact and allow no tolerance.
  auto frame = [&](SdlRenderBackend& b) {
    ui.Step();
    Pixels px(b.ReadPixels());
    auto* p = static_cast<const uint8_t*>(px.s->pixels);
    return std::vector<uint8_t>(p, p + px.s->pitch * px.s->h);
  };
  auto first = frame(*backend);   // pictures and lines made in this frame
  auto second = frame(*backend);  // the same from the kept ones
  EXPECT_TRUE(first == second);
  auto other = SdlRenderBackend::CreateOffscreen(320, 240);
  Scene::Ins().SetBackend(other.get());
  EXPECT_TRUE(frame(*other) == first) << "a fresh backend draws the same pixels";
  // `other` is destroyed when the test returns, before the fixture's destructor runs, so the scene
  // must not be left pointing to it.
  Scene::Ins().SetBackend(backend.get());
}

TEST_F(SceneRender, SteadyFramesRenderNoTextAndChangesRenderOnlyTheNewLine) {
  Text* a = Label("A", canvas, 0, 0, 200, 30, "第一行 one");
  Label("B", canvas, 0, 40, 200, 30, "第二行 two");
  ui.Step();
  int64_t first = backend->textRenders();
  // One render for each label. Steady frames add none, and the changed line brings the total to 3.
  EXPECT_EQ(first, 2);
  ui.Steps(3);
  EXPECT_EQ(backend->textRenders(), first);
  a->SetText("changed 改");
  ui.Step();
  EXPECT_EQ(backend->textRenders(), first + 1);
  // Lines no longer shown are dropped after a while.
  ui.Steps(200);
  // Three lines have been rendered by now, but the replaced one has gone unused for 200 frames, so
  // only the two on show remain.
  EXPECT_EQ(backend->cachedTexts(), 2u);
}

TEST_F(SceneRender, RealMetricsReplaceTheFixedMeasurer) {
  ASSERT_TRUE(backend->hasFont());
  const TextMeasurer& m = Scene::Ins().measurer();
  // Compares addresses: layout must use the backend's own measurer, so that text is measured with
  // the font that draws it.
  EXPECT_EQ(&m, &backend->Measurer());
  float narrow = m.LineWidth("iiii", "", 20), wide = m.LineWidth("WWWW", "", 20);
  EXPECT_LT(narrow, wide) << "a proportional font, unlike the fixed measurer";
  // Chinese glyphs are about as wide as the font size, so two at size 20 take about 40.
  EXPECT_NEAR(m.LineWidth("象棋", "", 20), 40, 4);
  EXPECT_GT(m.LineHeight("", 20), 20);
  EXPECT_EQ(m.LineWidth("", "", 20), 0);
}

TEST_F(SceneRender, TiledImagesRepeatTheSpriteFromTheBottomLeftCorner) {
  // An 8x8 sprite: red and blue on top, green and white below.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  // Paints one 4x4 quarter of the sprite, with (x, y) as its top-left corner in picture rows that
  // run downwards.
  auto fill = [&](int x, int y, Color32 c) {
    SDL_Rect r{x, y, 4, 4};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
  };
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255},
      white{255, 255, 255, 255};
  fill(0, 0, red);
  fill(4, 0, blue);
  fill(0, 4, green);
  fill(4, 4, white);
  IMG_SavePNG(s, (dir.path / "art" / "Quad.png").c_str());
  SDL_FreeSurface(s);
  std::FILE* f = std::fopen((dir.path / "art" / "Quad.json").c_str(), "w");
  std::fputs(R"({"image": "Quad.png", "sprites": {"q": {"x": 0, "y": 0, "w": 8, "h": 8}}})", f);
  std::fclose(f);

  auto* bg = canvas->AddComponent<Image>();
  bg->SetColor({20 / 255.f, 30 / 255.f, 60 / 255.f, 1});
  // The image covers x 10..30 and y 10..22. The lowest tile fills y 14..22, which leaves y 10..14
  // for the lower half of the tile above it.
  auto* tiled = At("Tiled", canvas, 10, 10, 20, 12)->AddComponent<Image>();
  tiled->SetSprite("art/Quad", "q");
  tiled->type = Image::Type::Tiled;
  ui.Step();
  Pixels px(backend->ReadPixels());
  // Columns from the left: 2.5 tiles; rows from the bottom: 1.5 tiles, so the
  // top row shows the lower half of the sprite.
  struct Probe {
    int x, y;
    Color32 c;
  } probes[] = {
      {11, 11, green}, {15, 11, white}, {19, 11, green}, {23, 11, white}, {27, 11, green},
      {11, 15, red},   {15, 15, blue},  {19, 15, red},   {23, 15, blue},  {27, 15, red},
      {11, 19, green}, {15, 19, white}, {19, 19, green}, {23, 19, white}, {27, 19, green},
  };
  // The probes lie one pixel inside each 4-pixel cell: columns start at x 10, 14, 18, 22 and 26,
  // rows at y 10, 14 and 18. Tiling from the top would put red and blue in the first row instead.
  for (const Probe& p : probes)
    EXPECT_EQ(px.At(p.x, p.y), p.c) << p.x << "," << p.y << " is " << testing::Str(px.At(p.x, p.y));
  EXPECT_EQ(px.CountNot(kBg, 30, 10, 60, 22), 0) << "nothing right of the image";
  EXPECT_EQ(px.CountNot(kBg, 10, 22, 30, 40), 0) << "nothing below the image";
}

}  // namespace
}  // namespace xq::runtime
