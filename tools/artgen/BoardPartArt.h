#pragma once

#include "SkinArt.h"

typedef struct _TTF_Font TTF_Font;

namespace xq::artgen {

// The player plates' art: the atlas Avatars (picture "0" the placeholder,
// "1" to "15" the avatars a player can choose) and the atlas Menu (the turn
// ring and its spark in the own and the red look, the battery gauge, the
// chat bubble and the plates' marks).
bool WriteBoardPartArt(TTF_Font* font, const AtlasWriter& write);

}  // namespace xq::artgen
