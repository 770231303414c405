#include "framework/rebind/RebindComponents.h"

#include "framework/rebind/ImageSpriteReassign.h"
#include "framework/rebind/LoadFieldTexture.h"
#include "framework/rebind/TextFontFix.h"
#include "framework/rebind/TextFontReassign.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::framework {

void RegisterRebindComponents() {
  using runtime::ComponentRegistry;
  ComponentRegistry::Register<LoadFieldTexture>();
  ComponentRegistry::Register<ImageSpriteReassign>();
  ComponentRegistry::Register<TextFontReassign>();
  ComponentRegistry::Register<TextFontFix>();
}

}  // namespace xq::framework
