#include "core/native/NativeBackPress.h"

#include "core/native/NativeModule.h"
#include "runtime/scene/Input.h"
#include "runtime/scene/LayoutFile.h"

namespace xq::core {

void NativeBackPress::RegisterType() {
  if (!runtime::ComponentRegistry::Has(kTypeName))
    runtime::ComponentRegistry::Register<NativeBackPress>();
}

void NativeBackPress::Update() {
  if (runtime::Input::GetKeyUp(runtime::KeyCode::Escape)) NativeModule::Quit();
}

}  // namespace xq::core
