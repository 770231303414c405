#pragma once

#include "runtime/scene/Graphic.h"

struct SDL_Surface;

namespace xq::framework {

// A decoded picture as a texture of the UI renderer, through the uploader the
// renderer's owner installed; invalid when the picture cannot be converted or
// no uploader is installed. The surface stays the caller's.
runtime::TextureRef UploadSurface(SDL_Surface* surface);

}  // namespace xq::framework
