#include "framework/rebind/TextFontFix.h"

#include <algorithm>
#include <vector>

#include "framework/rebind/TextFontReassign.h"

namespace xq::framework {

namespace {

// The fixes alive now, by handle: a fix destroyed during a notice reads as dead.
std::vector<runtime::Ref<TextFontFix>>& Live() {
  static std::vector<runtime::Ref<TextFontFix>> live;
  return live;
}

}  // namespace

void TextFontFix::FontTextureRebuilt(const std::string& font) {
  auto fixes = Live();
  for (auto& fix : fixes)
    if (fix) fix->Refresh(font);
}

void TextFontFix::Awake() { Live().emplace_back(this); }

void TextFontFix::OnDestroy() {
  auto& live = Live();
  live.erase(std::remove_if(
                 live.begin(), live.end(),
                 [this](const runtime::Ref<TextFontFix>& r) { return !r || r.address() == this; }),
             live.end());
}

void TextFontFix::Refresh(const std::string& font) {
  for (auto* label : gameObject().GetComponentsInChildren<TextFontReassign>(true))
    label->UpdateFont(font);
}

}  // namespace xq::framework
