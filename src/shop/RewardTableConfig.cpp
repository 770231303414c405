/*
 * Adds the three rewards of each row to the ID list that the base class reads. InitConfig fills a
 * map from row ID to rewards, and Rewards looks rows up in it.
 */
#include "shop/RewardTableConfig.h"

#include <cmath>
#include <memory>

#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

namespace xq::shop {

using runtime::Log;

namespace {

// An absent cell reads as 0; 2.9 becomes 2 and -2.9 becomes -2.
int32_t Cell(const framework::JsonLiteDB::TableReader& r, const std::string& column) {
  json::JTokenPtr cell = r[column];
  const float v = cell ? cell->OptFloat(0) : 0.0f;
  // Casting a float outside the int32_t range is undefined, so such values, infinities and NaN
  // become 0. As a float the upper literal rounds to 2147483648, hence the >=.
  if (!std::isfinite(v) || v >= 2147483647.0f || v <= -2147483648.0f) return 0;
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

void RewardTableConfig::InitConfig(const framework::JsonLiteDB& db) {
  // The base runs first and logs a missing table, which lets ReadRows return an empty map
  // silently.
  IdTableConfig::InitConfig(db);
  rows_ = ReadRows(db, Table());
}

// The pointer leads into rows_, so it must not be kept across another InitConfig, which replaces
// the map.
const RewardList* RewardTableConfig::Rewards(int32_t id) const {
  auto it = rows_.find(id);
  if (it == rows_.end()) {
    Log::Error("[Config] " + Table() + " has no row " + std::to_string(id));
    return nullptr;
  }
  return &it->second;
}

std::map<int32_t, RewardList> RewardTableConfig::ReadRows(const framework::JsonLiteDB& db,
                                                          const std::string& table) {
  std::map<int32_t, RewardList> rows;
  auto t = db.Get(table);
  if (!t) return rows;  // IdTableConfig has logged it
  auto r = t->GetReader();
  while (r.Read()) {
    const int32_t id = Cell(r, "ID");
    RewardList rewards;
    // The list has three entries for every row, even where cells are absent, so a position matches
    // its column number less one.
    for (int i = 1; i <= 3; i++) {
      const std::string n = std::to_string(i);
      rewards.push_back(std::make_shared<core::ItemInfo>(Cell(r, "RewardID" + n),
                                                         Cell(r, "RewardAmount" + n), 0, -1));
    }
    // emplace leaves an existing entry untouched, which is what keeps the first row.
    if (!rows.emplace(id, std::move(rewards)).second) {
      Log::Error("[Config] " + table + " row " + std::to_string(r.index()) + " repeats ID " +
                 std::to_string(id) + "; the first row is kept");
    }
  }
  return rows;
}

}  // namespace xq::shop
