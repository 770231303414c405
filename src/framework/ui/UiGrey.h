#pragma once

#include <optional>

#include "runtime/scene/widgets/Widgets.h"

namespace xq::framework {

// The disabled look of graphics and buttons. Graphics carry their grey look
// as a flag that the renderer draws in greyscale.
class UiGrey {
 public:
  static void SetGreyMaterail(runtime::Graphic* image, bool grey);
  static bool IsGrey(const runtime::Graphic* image);
  // Sets the button interactable to `enable` and greys (or ungreys) every
  // graphic of its active subtree. labelColor is accepted and not applied.
  static void SetBtnDisableGrey(runtime::Button* btn, bool enable,
                                std::optional<runtime::Color> labelColor = std::nullopt);
};

}  // namespace xq::framework
