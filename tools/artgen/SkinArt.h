#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace xq::artgen {

struct SkinSprite {
  std::string name;
  Canvas canvas;
};

// Packs sprites into the atlas at a path under the output folder
// ("BoardSkin/f_board_201") with the given width.
using AtlasWriter =
    std::function<bool(const std::string& atlas, std::vector<SkinSprite>& sprites, int width)>;

// The skins' art: the preview atlases BgSkinView, PieceSkinView and
// RingSkinView, one board picture per board skin (BoardSkin/f_board_{id}),
// one full piece set per piece skin (PieceSkin/p_piece_{id}, the sprite names
// of the Pieces atlas), one backdrop per background skin (SkinBg/bg_{id}) and
// the backdrop templates Skin/{id}.json that show it.
bool WriteSkinArt(const std::filesystem::path& out, TTF_Font* pieceFont, TTF_Font* riverFont,
                  const AtlasWriter& write);

}  // namespace xq::artgen
