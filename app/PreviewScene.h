#pragma once

namespace xq::app {

// Builds the app's screens until the main board takes over: the UI root with
// its screen stack, showing the local game menu (engine opponents and the
// two-player game). Portrait and landscape screens share the layouts.
void BuildPreviewScene(int screenWidth, int screenHeight);

}  // namespace xq::app
