#pragma once

#include <functional>
#include <map>
#include <string>

namespace xq::shop {

// The screens an activity-board tab or an activity banner may open by name:
// the class name "UI." + name, each with its parameterless Show. Features add
// their own entries as their screens come; a name not in the table opens
// nothing, so server data can only reach the screens listed here.
class ScreensByName {
 public:
  using ShowFn = std::function<void()>;

  // Adds or replaces the screen of the name (without "UI.").
  static void Add(const std::string& name, ShowFn show);
  static void Remove(const std::string& name);
  static bool Has(const std::string& name);
  // Runs the Show of "UI." + name; false (logged as an error) when no such
  // screen is listed.
  static bool Show(const std::string& name);

 private:
  static std::map<std::string, ShowFn>& table();
};

}  // namespace xq::shop
