#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SkinArt.h"

typedef struct _TTF_Font TTF_Font;

namespace xq::artgen {

// Writes an atlas into a folder of its own (the map pictures and chapter
// pictures live beside the art folder, under the paths the screens load).
using FolderAtlasWriter =
    std::function<bool(const std::filesystem::path& dir, const std::string& atlas,
                       std::vector<SkinSprite>& sprites, int width)>;

// The endgame screens' art: in the art folder the atlas EndGameMap (the
// standard map's row picture row_bg, the level point, the flags
// flag_current and flag_passed); beside it the chapter pictures Img1 to Img5
// of Book/EndGame/EndGame, and the alternative edition's map pictures
// Map/map_1 to map_5 with _top and _bottom, one atlas each whose only sprite
// is the whole picture under the atlas's own name. The crowns of the rank
// rows are RankArt's.
bool WriteEndGameArt(const std::filesystem::path& artDir, TTF_Font* font,
                     const FolderAtlasWriter& write);

}  // namespace xq::artgen
