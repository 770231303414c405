#pragma once

namespace xq::game {

// Makes the board's widgets, plates, result rows and their dialogs known to
// layout files (once).
void RegisterBoardWidgets();

}  // namespace xq::game
