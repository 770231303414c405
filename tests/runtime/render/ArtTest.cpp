// The generated atlases under assets/art must hold the sprites the screens
// name, inside their pictures.

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/scene/Graphic.h"

namespace xq::runtime {
namespace {

TEST(Art, AtlasesHoldTheNamedSpritesInsideTheirPictures) {
  struct Case {
    const char* atlas;
    std::vector<const char*> sprites;
  } cases[] = {
      {"Board", {"board"}},
      {"Pieces",
       {"rk", "ra", "rb", "rn", "rr", "rc", "rp", "bk", "ba", "bb", "bn", "br", "bc", "bp", "rkm",
        "bkm"}},
      {"UI",
       {"button_red", "button_blue", "button_green", "button_grey", "panel", "panel_dark", "round",
        "frame", "circle", "white", "badge", "select", "lastmove", "hint", "slot"}},
  };
  // Built from the source folder, so the test does not depend on the working directory.
  std::string dir = std::string(XQ_SOURCE_DIR) + "/assets/art/";
  for (const auto& c : cases) {
    std::ifstream in(dir + c.atlas + ".json");
    ASSERT_TRUE(in) << c.atlas;
    std::stringstream text;
    text << in.rdbuf();
    auto atlas = ParseSpriteSheet(std::string("art/") + c.atlas, text.str(), c.atlas);
    ASSERT_NE(atlas, nullptr) << c.atlas;
    SDL_Surface* png = IMG_Load((dir + c.atlas + ".png").c_str());
    ASSERT_NE(png, nullptr) << c.atlas;
    for (const char* name : c.sprites) {
      const SpriteRect* r = atlas->Find(name);
      ASSERT_NE(r, nullptr) << c.atlas << "/" << name;
      EXPECT_GT(r->rect.w, 0) << name;
      // x + w is one past the last column, so it may equal the picture's width: x 90 with w 10
      // fits a width of 100.
      EXPECT_LE(r->rect.x + r->rect.w, png->w) << name;
      EXPECT_LE(r->rect.y + r->rect.h, png->h) << name;
      // The side borders must leave at least one column between them: 8 and 8 fit a width of 17
      // but not 16.
      EXPECT_LT(r->borderLeft + r->borderRight, r->rect.w) << name;
    }
    // Every listed name was found above, so equal counts mean no extra sprites. A sprite added to
    // an atlas must be added to the list too.
    EXPECT_EQ(atlas->sprites().size(), c.sprites.size())
        << c.atlas << " has sprites no screen knows of";
    SDL_FreeSurface(png);
  }
}

}  // namespace
}  // namespace xq::runtime
