#pragma once

namespace xq::app {

// Builds the screen the app shows until the UI root takes over: the board in
// its opening position with the generated art, a title and a start button.
// Portrait screens get the phone layout, landscape ones the television layout.
void BuildPreviewScene(int screenWidth, int screenHeight);

}  // namespace xq::app
