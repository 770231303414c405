/*
 * Keeps one process-wide table of show functions under "UI." names; each public method adds the
 * prefix itself, so callers pass the bare name.
 */
#include "shop/activity/ScreensByName.h"

#include <utility>

#include "runtime/core/Log.h"

namespace xq::shop {

std::map<std::string, ScreensByName::ShowFn>& ScreensByName::table() {
  static std::map<std::string, ShowFn> screens;
  return screens;
}

void ScreensByName::Add(const std::string& name, ShowFn show) {
  if (show) table()["UI." + name] = std::move(show);
}

void ScreensByName::Remove(const std::string& name) { table().erase("UI." + name); }

bool ScreensByName::Has(const std::string& name) { return table().count("UI." + name) > 0; }

bool ScreensByName::Show(const std::string& name) {
  auto it = table().find("UI." + name);
  if (it == table().end()) {
    runtime::Log::Error("no screen UI." + name + " with a Show() to open");
    return false;
  }
  // Called through a copy, so a screen may remove or replace its own entry while it is being
  // shown.
  ShowFn show = it->second;
  show();
  return true;
}

}  // namespace xq::shop
