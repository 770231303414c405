/*
 * Checks the catalogue of text keys and the shipped language tables against each other. The first
 * test guards the key list itself; the second reads the zh and en files from the source tree and
 * compares their keys with the catalogue and with one another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "framework/localisation/LString.h"
#include "framework/localisation/LocalizedDict.h"

using namespace xq::framework;

TEST(LString, EveryKeyIsItsOwnNameAndAppearsOnce) {
  const auto& all = LString::All();
  std::set<std::string_view> seen;
  for (auto k : all) EXPECT_TRUE(seen.insert(k).second) << "duplicate key " << k;
  // An exact count, so adding or removing a key means changing this number, and the one below if
  // the key has no lower-case letter.
  EXPECT_EQ(all.size(), 1197u);
  EXPECT_EQ(LString::COMMON_DIALOG, "COMMON_DIALOG");
  EXPECT_EQ(LString::CommonDialog_Layout_ConfirmButton_Label,
            "CommonDialog_Layout_ConfirmButton_Label");
  size_t upper = 0;
  for (auto k : all) {
    bool isUpper = true;
    // Only a to z rule a key out; digits and underscores do not. COMMON_DIALOG counts,
    // CommonDialog_Layout_ConfirmButton_Label does not.
    for (char c : k) isUpper = isUpper && !(c >= 'a' && c <= 'z');
    upper += isUpper;
  }
  EXPECT_EQ(upper, 423u);
}

namespace {

// A file that cannot be opened gives an empty string, which ParseTable refuses, so a missing table
// fails the test instead of passing as one without keys.
std::string ReadAsset(const std::string& rel) {
  std::ifstream in(std::string(XQ_SOURCE_DIR) + "/assets/" + rel, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// The shipped tables must parse, use only catalogue keys, and give both
// languages the same keys, so no text is missing in one of them.
TEST(LString, ShippedTablesUseCatalogueKeysInBothLanguages) {
  const std::set<std::string_view> catalogue(LString::All().begin(), LString::All().end());
  for (const char* table : {"UIPrefabText", "ClientScriptText", "RuvelText"}) {
    // Slot 0 collects the zh keys and slot 1 the en keys, following the order of the language
    // loop.
    std::set<std::string> keys[2];
    int i = 0;
    for (const char* lang : {"zh", "en"}) {
      std::vector<std::pair<std::string, std::string>> members;
      std::string error;
      ASSERT_TRUE(LocalizedDict::ParseTable(ReadAsset(std::string(lang) + "/" + table + ".json"),
                                            members, error))
          << lang << "/" << table << ": " << error;
      for (auto& [k, text] : members) {
        EXPECT_TRUE(catalogue.count(k)) << lang << "/" << table << ": unknown key " << k;
        EXPECT_FALSE(text.empty()) << lang << "/" << table << ": " << k;
        EXPECT_TRUE(keys[i].insert(k).second) << lang << "/" << table << ": repeated " << k;
      }
      i++;
    }
    EXPECT_EQ(keys[0], keys[1]) << table;
  }
}
