/*
 * Builds the run-time list of text keys and loads the three text tables into LocalizedDict.
 */
#include "framework/localisation/LString.h"

#include "framework/localisation/LocalizedDict.h"

namespace xq::framework {

// Expands the same key list as the header's constants, so both hold the same keys in the same
// order.
const std::vector<std::string_view>& LString::All() {
  static const std::vector<std::string_view> all{
#define XQ_TEXT_KEY(name) LString::name,
#include "framework/localisation/LStringKeys.inc"
#undef XQ_TEXT_KEY
  };
  return all;
}

bool LString::Load_UIPrefabText() { return LocalizedDict::Ins().Load("UIPrefabText"); }
bool LString::Load_ClientScriptText() { return LocalizedDict::Ins().Load("ClientScriptText"); }
bool LString::Load_RuvelText() { return LocalizedDict::Ins().Load("RuvelText"); }

}  // namespace xq::framework
