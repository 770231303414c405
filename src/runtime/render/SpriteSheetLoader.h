#pragma once

namespace xq::runtime {

// Lets images find atlases through the resources: atlas "art/Pieces" is read
// from art/Pieces.json (its picture, art/Pieces.png, is loaded by the backend).
void UseResourceSpriteSheets();

}  // namespace xq::runtime
