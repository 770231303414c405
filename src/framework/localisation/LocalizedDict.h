#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/localisation/TextFormat.h"

namespace xq::framework {

// The one dictionary of every shown text, merged from the text tables of the
// current language. A table is one flat JSON object of key -> text; a line
// break inside a text is written "$$$".
class LocalizedDict {
 public:
  static LocalizedDict& Ins();

  // Merges one text table of the current language folder. A table that is
  // missing or not a JSON object is logged, and the English table of that
  // name is merged instead, so a start never fails on texts. False when no
  // table was merged.
  bool Load(std::string_view dictionaryPath);
  // Merges a table given as JSON text; `name` is for the log. False (logged)
  // when the text is not a flat JSON object.
  bool LoadText(std::string_view name, std::string_view json);

  // The text of a key, formatted with args when there are any, with "$$$"
  // turned into line breaks. A missing key, or one stored with an empty
  // text, is logged and the key itself is returned.
  std::string Localized(std::string_view key, const FormatArgs& args = {}) const;
  bool Contains(std::string_view key) const;

  void UnLoad();
  size_t Count() const { return Dict.size(); }
  // Changes whenever the dictionary's contents change, so that texts read
  // once (the Chinese numerals) can tell when to read again.
  uint64_t Generation() const { return generation_; }

  // Reads a table: its members in document order. False with the reason
  // when the text is not one flat JSON object.
  static bool ParseTable(std::string_view json,
                         std::vector<std::pair<std::string, std::string>>& out, std::string& error);

 private:
  bool loadFrom(std::string_view assetPath, std::string_view name, bool& found);

  std::unordered_map<std::string, std::string> Dict;
  uint64_t generation_ = 0;
};

}  // namespace xq::framework
