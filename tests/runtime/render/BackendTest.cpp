/*
 * Draws hand-built command lists on an offscreen SdlRenderBackend and checks single pixels, areas,
 * logged errors and held memory. The usual path is Offscreen, then Cmd and DrawList::Add, then
 * Execute, then ReadPixels into a Pixels object that frees the surface. Expected values are worked
 * out from the geometry and blending of the commands rather than from stored pictures. Tests that
 * draw from an atlas first create an AtlasFixture, which points the shared ResManager at a
 * temporary folder until the test ends.
 */
#include <SDL2/SDL_image.h>

#include "runtime/core/Log.h"
#include "runtime/render/RenderFixture.h"
#include "runtime/res/ResManager.h"

namespace xq::runtime {
namespace {

using testing::Pixels;
using testing::Str;

// What an undrawn pixel must read as when RenderOptions are left at their defaults. The letterbox
// test sets its own clear and bar colours and compares with those instead.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// The default colour is opaque red in 0..1 floats, so a command added without a colour reads back
// as kRed, which is in 0..255 bytes.
DrawCommand Cmd(DrawKind kind, RectF r, Color c = {1, 0, 0, 1}) {
  DrawCommand d;
  d.kind = kind;
  d.rect = r;
  d.color = c;
  return d;
}

// EXPECT is used because gtest's ASSERT macros return void and cannot stand in a function that
// returns a value.
std::unique_ptr<SdlRenderBackend> Offscreen(int w, int h, RenderOptions o = {}) {
  auto b = SdlRenderBackend::CreateOffscreen(w, h, o);
  EXPECT_NE(b, nullptr);
  return b;
}

// The probe at (9, 9) sits one pixel inside the corner of the 8..56 square, so only the plain
// rectangle may cover it. With radius 12 the corner arc is centred on (20, 20), and the pixel's
// centre lies about 14.8 away, outside the arc. The circle has radius 24 about (32, 32), and the
// pixel is about 31.8 away.
TEST(SdlRenderBackend, ShapesFillTheirOutlineOnly) {
  struct Case {
    const char* name;
    DrawKind kind;
    float radius;
    bool cornerFilled;
  } cases[] = {
      {"rect", DrawKind::FillRect, 0, true},
      {"round", DrawKind::RoundRect, 12, false},
      {"circle", DrawKind::Circle, 0, false},
  };
  for (const auto& c : cases) {
    auto b = Offscreen(64, 64);
    DrawList list;
    DrawCommand d = Cmd(c.kind, {8, 8, 48, 48});
    d.radius = c.radius;
    list.Add(d);
    b->Execute(list);
    Pixels px(b->ReadPixels());
    EXPECT_EQ(px.At(32, 32), kRed) << c.name;
    EXPECT_EQ(px.At(9, 9) == kRed, c.cornerFilled) << c.name << " " << Str(px.At(9, 9));
    EXPECT_EQ(px.At(4, 32), kBlack) << c.name;
    EXPECT_EQ(px.At(59, 32), kBlack) << c.name;
  }
}

// Both circles have the same size but differ in colour and alpha, so anything kept per size must
// not carry the colour of the drawing that first made it.
TEST(SdlRenderBackend, RoundShapesOfOneSizeKeepTheirOwnColours) {
  auto b = Offscreen(64, 32);
  DrawList list;
  for (int frame = 0; frame < 2; frame++) {  // the second frame draws from the kept masks
    // Without this the second frame would hold four commands, and the half-transparent blue would
    // be blended twice, giving about 191 instead of 128.
    list.Clear();
    list.Add(Cmd(DrawKind::Circle, {0, 0, 32, 32}, {1, 0, 0, 1}));
    list.Add(Cmd(DrawKind::Circle, {32, 0, 32, 32}, {0, 0, 1, 0.5f}));
    b->Execute(list);
    Pixels px(b->ReadPixels());
    EXPECT_EQ(px.At(16, 16), kRed);
    Color32 blue = px.At(48, 16);
    EXPECT_NEAR(blue.b, 128, 2) << "half-transparent blue over black";
    EXPECT_EQ(blue.a, 255) << "a frame is opaque";
  }
}

TEST(SdlRenderBackend, AlphaBlendsOverWhatIsBelow) {
  auto b = Offscreen(16, 16);
  DrawList list;
  list.Add(Cmd(DrawKind::FillRect, {0, 0, 16, 16}, {1, 1, 1, 1}));
  list.Add(Cmd(DrawKind::FillRect, {0, 0, 16, 16}, {0, 0, 1, 0.5f}));
  b->Execute(list);
  Pixels px(b->ReadPixels());
  Color32 c = px.At(8, 8);
  // Half of the white below remains in red, 255 * 0.5 = 127.5. Blue gets half from each layer and
  // stays at 255. The tolerances leave room for rounding.
  EXPECT_NEAR(c.r, 127, 2);
  EXPECT_NEAR(c.b, 255, 1);
}

TEST(SdlRenderBackend, GreyLookDrawsLuminance) {
  auto b = Offscreen(8, 8);
  DrawList list;
  DrawCommand d = Cmd(DrawKind::FillRect, {0, 0, 8, 8}, {1, 0, 0, 1});
  d.grey = true;
  list.Add(d);
  b->Execute(list);
  Pixels px(b->ReadPixels());
  Color32 c = px.At(4, 4);
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.g, c.b);
  // Luminance weights red by 0.299, and 0.299 * 255 is about 76. A plain average of the channels
  // would give 85 and fail.
  EXPECT_NEAR(c.r, 76, 2);
}

TEST(SdlRenderBackend, RotationTurnsAboutThePivot) {
  auto b = Offscreen(64, 64);
  DrawList list;
  // A wide bar turned a quarter turn about its centre becomes a tall one.
  DrawCommand d = Cmd(DrawKind::FillRect, {12, 28, 40, 8});
  // The pivot is in the same coordinates as the rectangle, not relative to it: (32, 32) is the
  // centre of x 12..52, y 28..36. After the turn the bar covers x 28..36, y 12..52, so the probes
  // above and below the centre are red and those beside it are black. The shape is symmetric, so
  // the direction of the turn is not tested.
  d.rotation = 90;
  d.pivotX = 32;
  d.pivotY = 32;
  list.Add(d);
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.At(32, 16), kRed);
  EXPECT_EQ(px.At(32, 48), kRed);
  EXPECT_EQ(px.At(16, 32), kBlack);
  EXPECT_EQ(px.At(48, 32), kBlack);
}

TEST(SdlRenderBackend, ClipsNestAndAnEmptyClipHidesEverything) {
  auto b = Offscreen(64, 64);
  DrawList list;
  list.PushClip({0, 0, 32, 64});
  list.PushClip({16, 0, 48, 32});  // intersected with the outer clip: x 16..32, y 0..32
  list.Add(Cmd(DrawKind::FillRect, {0, 0, 64, 64}));
  list.PopClip();
  list.PushClip({40, 40, 0, 0});  // empty (and outside the outer clip)
  list.Add(Cmd(DrawKind::FillRect, {0, 0, 64, 64}, {0, 1, 0, 1}));
  list.PopClip();
  list.PopClip();
  // This square lies outside the outer clip's x 0..32, so it shows only if both clips have been
  // popped.
  list.Add(Cmd(DrawKind::FillRect, {48, 48, 8, 8}, {0, 0, 1, 1}));
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.CountNot(kRed, 16, 0, 32, 32), 0);
  // The area stops at x 48 because the blue square starts there.
  EXPECT_EQ(px.CountNot(kBlack, 0, 32, 48, 64), 0)
      << "nothing below the inner clip, no green anywhere";
  EXPECT_EQ(px.CountNot(kBlack, 32, 0, 64, 32), 0);
  EXPECT_EQ(px.CountNot(kBlack, 0, 0, 16, 32), 0);
  EXPECT_EQ(px.At(52, 52), (Color32{0, 0, 255, 255})) << "drawing after the clips is unclipped";
}

// A 200x100 scene on a 400x400 surface gets scale min(400/200, 400/100) = 2. It fills 400x200
// pixels and leaves bars 100 high above and below.
TEST(SdlRenderBackend, LetterboxScalesTheSceneAndMapsPointsBack) {
  RenderOptions o;
  o.logicalWidth = 200;
  o.logicalHeight = 100;
  o.clearColor = {0, 0, 255, 255};
  o.barColor = {10, 10, 10, 255};
  auto b = Offscreen(400, 400, o);
  EXPECT_EQ(b->ScreenWidth(), 200);
  EXPECT_EQ(b->ScreenHeight(), 100);
  DrawList list;
  list.Add(Cmd(DrawKind::FillRect, {0, 0, 100, 100}));
  // Scene y -40..-10 would land on pixel rows 20..80, inside the upper bar, so the scene must be
  // clipped to its own area.
  list.Add(Cmd(DrawKind::FillRect, {150, -40, 20, 30},
               {0, 1, 0, 1}));  // above the scene: never on the bar
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.At(200, 50), (Color32{10, 10, 10, 255}));
  EXPECT_EQ(px.At(200, 350), (Color32{10, 10, 10, 255}));
  EXPECT_EQ(px.At(100, 200), kRed);
  EXPECT_EQ(px.At(300, 200), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(px.CountNot({10, 10, 10, 255}, 0, 0, 400, 100), 0);
  const ViewMapping& v = b->mapping();
  // The way back removes the bar and then the scale: x 300 / 2 = 150, and y (200 - 100) / 2 = 50.
  EXPECT_FLOAT_EQ(v.ToSceneX(300), 150);
  EXPECT_FLOAT_EQ(v.ToSceneY(200), 50);

  // The mapping must follow a new output size: 200x200 gives scale 1, and the 100 rows left over
  // split into bars of 50.
  b->SetOutputSize(200, 200);
  EXPECT_FLOAT_EQ(b->mapping().scale, 1);
  EXPECT_FLOAT_EQ(b->mapping().offsetY, 50);
}

// An 8x4 atlas: left half green, right half blue.
struct AtlasFixture {
  // Members are destroyed after the destructor's body, so ResManager has already been pointed
  // elsewhere when this folder is deleted.
  testing::TempDir dir;
  AtlasFixture() {
    SDL_Surface* s = testing::SolidSurface(8, 4, {0, 255, 0, 255});
    SDL_Rect right{4, 0, 4, 4};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    std::filesystem::create_directories(dir.path / "art");
    IMG_SavePNG(s, (dir.path / "art" / "Test.png").c_str());
    SDL_FreeSurface(s);
    ResPaths paths;
    paths.assetsDir = dir.path.string();
    paths.persistentDataDir = (dir.path / "data").string();
    ResManager::Reset(paths);
  }
  // ResManager is shared by the whole process, so later tests would otherwise look for resources
  // in the deleted folder.
  ~AtlasFixture() { ResManager::Reset(ResPaths::FromEnvironment()); }
};

// One command is edited and added three times, so the list has to keep the state each Add was
// given. Source rectangles are in atlas pixels: x 4..8 is the blue half and x 0..4 the green half.
TEST(SdlRenderBackend, SpritesSampleTheirAtlasRectangle) {
  AtlasFixture fx;
  auto b = Offscreen(32, 32);
  DrawList list;
  DrawCommand d = Cmd(DrawKind::Sprite, {0, 0, 16, 16}, {1, 1, 1, 1});
  d.atlas = "art/Test";
  d.src = {4, 0, 4, 4};
  list.Add(d);
  d.rect = {16, 0, 16, 16};
  d.src = {0, 0, 4, 4};
  d.color = {1, 1, 1, 0.5f};  // tint alpha fades the picture
  list.Add(d);
  d.rect = {0, 16, 16, 16};
  d.src = {4, 0, 4, 4};
  d.color = {1, 1, 1, 1};
  d.grey = true;
  list.Add(d);
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.At(8, 8), (Color32{0, 0, 255, 255}));
  EXPECT_NEAR(px.At(24, 8).g, 128, 2);
  Color32 grey = px.At(8, 24);
  EXPECT_EQ(grey.r, grey.b);
  // Blue has a luminance weight of 0.114, and 0.114 * 255 is about 29.
  EXPECT_NEAR(grey.r, 29, 2);
}

TEST(SdlRenderBackend, NineSliceKeepsCornersAtTheirSize) {
  AtlasFixture fx;
  auto b = Offscreen(64, 32);
  DrawList list;
  DrawCommand d = Cmd(DrawKind::Sprite, {0, 0, 64, 32}, {1, 1, 1, 1});
  d.atlas = "art/Test";
  d.src = {0, 0, 8, 4};
  // The border is 4 source pixels times sliceScale 2, so green covers target x 0..8 and blue the
  // rest. Plain stretching from 8 to 64 pixels would carry green up to x 32, which the probe at x
  // 12 tells apart.
  d.sliceLeft = 4;  // the green half is the left border
  d.sliceScale = 2;
  list.Add(d);
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.At(3, 16), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(px.At(12, 16), (Color32{0, 0, 255, 255}))
      << "a stretched picture would still be green here";
}

TEST(SdlRenderBackend, RadialFillShowsItsShare) {
  AtlasFixture fx;
  // The meaning of the origin depends on the kind. For Radial360, 2 starts at the top and 0 at the
  // bottom, so half a clockwise turn from the bottom uncovers the left side.
  struct Case {
    DrawCommand::RadialFill kind;
    int origin;
    bool clockwise;
    float amount;
    bool tl, tr, bl, br;  // quadrants shown
  } cases[] = {
      {DrawCommand::RadialFill::Radial360, 2, true, 0.25f, false, true, false, false},
      {DrawCommand::RadialFill::Radial360, 2, false, 0.25f, true, false, false, false},
      {DrawCommand::RadialFill::Radial360, 0, true, 0.5f, true, false, true, false},
      {DrawCommand::RadialFill::Radial180, 0, true, 0.5f, true, false, true, false},
      {DrawCommand::RadialFill::Radial90, 0, true, 0.5f, true, true, true, false},
  };
  for (const auto& c : cases) {
    auto b = Offscreen(40, 40);
    DrawList list;
    DrawCommand d = Cmd(DrawKind::Sprite, {0, 0, 40, 40}, {1, 1, 1, 1});
    d.atlas = "art/Test";
    d.src = {4, 0, 4, 4};
    d.radial = c.kind;
    d.fillOrigin = c.origin;
    d.fillClockwise = c.clockwise;
    d.fillAmount = c.amount;
    list.Add(d);
    b->Execute(list);
    Pixels px(b->ReadPixels());
    std::string why = "kind " + std::to_string(int(c.kind)) + " origin " + std::to_string(c.origin);
    // Probe a point well inside each quadrant, away from the sweep's edges.
    EXPECT_EQ(px.At(8, 6) != kBlack, c.tl) << why;
    // Radial90 with origin 0 sweeps about the bottom-left corner (0, 40), clockwise from the left
    // edge, and half of it ends on the diagonal. This probe is 32 across and 34 up, just above the
    // diagonal and so shown. The next, 6 across and 8 up, is shown too, while the last, 32 across
    // and 6 up, is hidden.
    EXPECT_EQ(px.At(32, 6) != kBlack, c.tr) << why;
    EXPECT_EQ(px.At(6, 32) != kBlack, c.bl) << why;
    EXPECT_EQ(px.At(32, 34) != kBlack, c.br) << why;
  }
}

TEST(SdlRenderBackend, MissingPicturesDrawNothingAndAreReportedOnce) {
  AtlasFixture fx;
  LogCapture cap;
  auto b = Offscreen(16, 16);
  DrawList list;
  DrawCommand d = Cmd(DrawKind::Sprite, {0, 0, 16, 16}, {1, 1, 1, 1});
  d.atlas = "art/Nothing";
  d.src = {0, 0, 4, 4};
  list.Add(d);
  d.atlas = "../outside";
  list.Add(d);
  DrawCommand t = Cmd(DrawKind::Texture, {0, 0, 16, 16}, {1, 1, 1, 1});
  t.textureId = 999;
  list.Add(t);
  b->Execute(list);
  // The second run makes the count below meaningful: a failed load must be remembered, not tried
  // and logged again every frame.
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.CountNot(kBlack, 0, 0, 16, 16), 0);
  EXPECT_EQ(cap.Count(LogLevel::Error, "art/Nothing cannot be loaded"), 1);
}

// Texture commands give their source as fractions with y upwards, unlike the atlas pixels of
// sprites. Surface rows 0..2 are cyan, so y 0.5..1 must show cyan; reading y downwards would show
// yellow.
TEST(SdlRenderBackend, TexturesUseBottomLeftUvAndCanBeRemoved) {
  auto b = Offscreen(16, 16);
  SDL_Surface* s = testing::SolidSurface(4, 4, {255, 255, 0, 255});
  SDL_Rect top{0, 0, 4, 2};
  SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 0, 255, 255, 255));
  TextureRef ref = b->AddTexture(s);
  // The surface is gone before the first drawing, so the texture must not depend on its pixels any
  // longer.
  SDL_FreeSurface(s);
  ASSERT_TRUE(ref.valid());
  EXPECT_EQ(ref.width, 4);
  DrawList list;
  DrawCommand d = Cmd(DrawKind::Texture, {0, 0, 16, 16}, {1, 1, 1, 1});
  d.textureId = ref.id;
  d.src = {0, 0.5f, 1, 0.5f};  // the upper half of the picture
  list.Add(d);
  b->Execute(list);
  {
    Pixels px(b->ReadPixels());
    EXPECT_EQ(px.At(8, 8), (Color32{0, 255, 255, 255}));
  }
  b->RemoveTexture(ref.id);
  // The list still names the removed id, which must now draw nothing and leave the cleared frame.
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.At(8, 8), kBlack);
}

TEST(SdlRenderBackend, SavesTheFrameAsPng) {
  testing::TempDir dir;
  auto b = Offscreen(20, 10);
  DrawList list;
  list.Add(Cmd(DrawKind::FillRect, {0, 0, 10, 10}));
  b->Execute(list);
  std::string file = (dir.path / "frame.png").string();
  ASSERT_TRUE(b->SavePng(file));
  SDL_Surface* back = IMG_Load(file.c_str());
  ASSERT_NE(back, nullptr);
  // Pixels::At reads 32-bit ARGB words, while a loaded PNG may have another layout. The conversion
  // returns a new surface that Pixels owns, so the loaded one is freed separately.
  Pixels px(SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(back);
  EXPECT_EQ(px.s->w, 20);
  EXPECT_EQ(px.At(5, 5), kRed);
  EXPECT_EQ(px.At(15, 5), kBlack);

  LogCapture cap;
  // The parent folders do not exist. Saving must not create them, but return false and log one
  // error.
  EXPECT_FALSE(b->SavePng((dir.path / "no" / "such" / "dir.png").string()));
  EXPECT_EQ(cap.Count(LogLevel::Error, "cannot write"), 1);
}

TEST(SdlRenderBackend, AFontThatCannotBeOpenedDrawsNoTextAndMeasuresFixed) {
  LogCapture cap;
  RenderOptions o;
  // The "#0" part selects a face, so the error expected below names the path without it.
  o.font = "/no/such/font.ttc#0";
  auto b = Offscreen(64, 32, o);
  DrawList list;
  DrawCommand t = Cmd(DrawKind::Text, {0, 0, 64, 32}, {1, 1, 1, 1});
  t.text = "字 A";
  t.fontSize = 20;
  list.Add(t);
  b->Execute(list);
  b->Execute(list);
  Pixels px(b->ReadPixels());
  EXPECT_EQ(px.CountNot(kBlack, 0, 0, 64, 32), 0);
  EXPECT_EQ(cap.Count(LogLevel::Error, "cannot open font /no/such/font.ttc"), 1);
  // Without a font, layout still needs sizes, so the backend's measurer must agree with the fixed
  // one.
  FixedTextMeasurer fixed;
  EXPECT_EQ(b->Measurer().LineWidth("字 A", "", 20), fixed.LineWidth("字 A", "", 20));
  EXPECT_EQ(b->Measurer().LineHeight("", 20), fixed.LineHeight("", 20));
}

TEST(SdlRenderBackend, RefusesImpossibleSurfaces) {
  LogCapture cap;
  // Called directly because Offscreen treats null as a failure, and null is the wanted result
  // here.
  EXPECT_EQ(SdlRenderBackend::CreateOffscreen(0, 100), nullptr);
  EXPECT_EQ(SdlRenderBackend::CreateOffscreen(100, -1), nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error, "refused"), 2);
}

// A picture keeps only the copies of its pixels that its drawings use: one
// drawn scaled is resampled from the atlas's pixels and needs no texture of
// the whole atlas; a resampled drawing shown tinted lives on as a texture
// alone; a mirrored drawing makes the atlas's texture after all.
TEST(SdlRenderBackend, PicturesKeepOnlyTheCopiesTheirDrawingsUse) {
  AtlasFixture fx;
  auto b = Offscreen(32, 32);
  // Four bytes a pixel: the atlas takes 8 * 4 * 4 = 128 and the 16x16 drawing 1024. The first two
  // checks therefore expect 1152 bytes, and the mirrored drawing adds a second 128 for 1280.
  const size_t atlas = 8 * 4 * 4, drawn = 16 * 16 * 4;
  DrawCommand d = Cmd(DrawKind::Sprite, {0, 0, 16, 16}, {1, 1, 1, 1});
  d.atlas = "art/Test";
  d.src = {4, 0, 4, 4};
  // The command is captured by reference, so each edit between calls shows in the next frame. The
  // temporary Pixels lives until At has returned its colour by value.
  auto frame = [&] {
    DrawList list;
    list.Add(d);
    b->Execute(list);
    return Pixels(b->ReadPixels()).At(8, 8);
  };
  EXPECT_EQ(frame(), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(b->heldPictureBytes(), atlas + drawn);
  d.color = {1, 1, 1, 0.5f};
  EXPECT_NEAR(frame().b, 128, 2);
  EXPECT_EQ(b->heldPictureBytes(), atlas + drawn) << "the tinted drawing's texture replaces it";
  d.color = {1, 1, 1, 1};
  EXPECT_EQ(frame(), (Color32{0, 0, 255, 255})) << "and draws untinted again";
  d.flipX = true;
  EXPECT_EQ(frame(), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(b->heldPictureBytes(), 2 * atlas + drawn);
}

}  // namespace
}  // namespace xq::runtime
