#pragma once

#include <filesystem>

#include "SkinArt.h"

typedef struct _TTF_Font TTF_Font;

namespace xq::artgen {

// The season tiers' art: the atlas RankIcon (tier badges i_rank_101 to 105,
// the crowns crown_1 to 3 of the first three places, the lit and unlit
// stars star_on and star_off, and the tier bar bar_bg and bar_fill), and per
// language the tier names t_rank_101 to 105 in {lang}/art/TextTexture beside
// the art folder.
bool WriteRankArt(const std::filesystem::path& out, TTF_Font* font, const AtlasWriter& write);

}  // namespace xq::artgen
