#pragma once

namespace xq::lobby {

// Registers the rank and season screens' components with the layout loader
// and sets the entries through which the layers below open them.
void AddRankScreens();
// Puts those entries back.
void RemoveRankScreens();

}  // namespace xq::lobby
