#pragma once

namespace xq::lobby {

// Makes this layer's screens known to layout files and registers the entries
// the start-up screens call (main board, nickname and age dialogs).
void AddLobbyScreens();

}  // namespace xq::lobby
