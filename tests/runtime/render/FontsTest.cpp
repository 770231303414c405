/*
 * Checks how a font setting splits into a file and a face index, and how FontLibrary opens and
 * sizes that face. Parsing needs no font, but the other tests use whatever FindUiFont finds on the
 * machine, so a font with Chinese glyphs must be installed.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/render/Fonts.h"

namespace xq::runtime {
namespace {

// Only digits after '#' make an index. In "/f/#odd.ttf" and "/f/a.ttc#" the sign stays part of the
// file name and the index is 0.
TEST(Fonts, SettingNamesAFileAndAFaceIndex) {
  struct Case {
    const char* setting;
    const char* file;
    int index;
  } cases[] = {
      {"/f/a.ttc", "/f/a.ttc", 0},
      {"/f/a.ttc#2", "/f/a.ttc", 2},
      {"/f/#odd.ttf", "/f/#odd.ttf", 0},
      {"/f/a.ttc#", "/f/a.ttc#", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    FontFace f = ParseFontSetting(c.setting);
    EXPECT_EQ(f.file, c.file) << c.setting;
    EXPECT_EQ(f.index, c.index) << c.setting;
  }
  EXPECT_EQ(FindUiFont("/x/y.ttf#1").file, "/x/y.ttf");
}

TEST(Fonts, FontconfigFindsAFaceWithChineseGlyphs) {
  FontFace face = FindUiFont();
  ASSERT_TRUE(face.valid());
  EXPECT_TRUE(std::filesystem::exists(face.file)) << face.file;
  FontLibrary lib(face);
  TTF_Font* f = lib.Get("", 24);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'將'));
  EXPECT_EQ(lib.Get("Fonts/NotThere", 24), f) << "unknown label fonts fall back to the UI face";
  EXPECT_EQ(lib.Get("", 0), nullptr);
}

// One open face serves every size: asking for another size sets the face to
// it, and text is measured at the size last asked for.
TEST(Fonts, OneOpenFaceServesEverySize) {
  FontLibrary lib(FindUiFont());
  struct Row {
    int size;
  } rows[] = {{20}, {40}, {20}, {64}, {40}};
  TTF_Font* first = lib.Get("", rows[0].size);
  ASSERT_NE(first, nullptr);
  // Indexed by font size, so 65 entries reach the largest size, 64. Zero marks a size not measured
  // yet.
  int heights[65] = {};
  for (const Row& r : rows) {
    TTF_Font* f = lib.Get("", r.size);
    EXPECT_EQ(f, first) << "size " << r.size;
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(f, "將 A", &w, &h), 0);
    if (heights[r.size] == 0) heights[r.size] = h;
    EXPECT_EQ(h, heights[r.size]) << "size " << r.size << " measured again";
  }
  EXPECT_LT(heights[20], heights[40]);
  EXPECT_LT(heights[40], heights[64]);
}

}  // namespace
}  // namespace xq::runtime
