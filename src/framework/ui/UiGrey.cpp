/*
 * Sets and reads the grey flag of a graphic and switches a button together with its graphics;
 * given null, the setters do nothing and IsGrey returns false.
 */
#include "framework/ui/UiGrey.h"

namespace xq::framework {

void UiGrey::SetGreyMaterail(runtime::Graphic* image, bool grey) {
  if (image) image->SetGrey(grey);
}

bool UiGrey::IsGrey(const runtime::Graphic* image) { return image && image->IsGrey(); }

void UiGrey::SetBtnDisableGrey(runtime::Button* btn, bool enable, std::optional<runtime::Color>) {
  if (!btn) return;
  btn->SetInteractable(enable);
  for (auto* g : btn->gameObject().GetComponentsInChildren<runtime::Graphic>(false))
    g->SetGrey(!enable);
}

}  // namespace xq::framework
