#pragma once

#include <string_view>
#include <vector>

namespace xq::framework {

// The catalogue of every text key. Each constant's value is its own name, so
// LString::COMMON_DIALOG is "COMMON_DIALOG". Upper-case keys are texts shown
// by code, named after the class and call site; mixed-case keys are mostly
// texts of layouts, named after the layout and the label's path.
struct LString {
#define XQ_TEXT_KEY(name) static constexpr std::string_view name = #name;
#include "framework/localisation/LStringKeys.inc"
#undef XQ_TEXT_KEY

  // Every key, in declaration order.
  static const std::vector<std::string_view>& All();

  // The three text tables, merged in this order at start-up.
  static bool Load_UIPrefabText();
  static bool Load_ClientScriptText();
  static bool Load_RuvelText();
};

}  // namespace xq::framework
