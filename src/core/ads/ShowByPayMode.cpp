/*
 * Registers the marker type once and exposes its one setting, oppose, to the field visitor.
 */
#include "core/ads/ShowByPayMode.h"

#include "runtime/scene/LayoutFile.h"

namespace xq::core {

void ShowByPayMode::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<ShowByPayMode>();
}

void ShowByPayMode::Fields(runtime::FieldVisitor& v) {
  ComponentOf<ShowByPayMode>::Fields(v);
  v.Bool("oppose", oppose);
}

}  // namespace xq::core
