#pragma once

namespace xq::lobby {

// Registers the rank screens' components with the layout loader.
void AddRankScreens();

}  // namespace xq::lobby
