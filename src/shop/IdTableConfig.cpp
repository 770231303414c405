/*
 * Loads the row keys of one table into ids_, in row order and with duplicates kept, and answers
 * lookups from that list. InitConfig replaces the whole list, so a missing table leaves it empty.
 */
#include "shop/IdTableConfig.h"

#include <algorithm>

#include "framework/configdb/JsonLiteDB.h"
#include "runtime/core/Log.h"

namespace xq::shop {

using runtime::Log;

void IdTableConfig::InitConfig(const framework::JsonLiteDB& db) { ids_ = ReadIds(db, table_); }

// A linear search, so its cost grows with the table.
bool IdTableConfig::HasID(int32_t id) const {
  return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

std::vector<int32_t> IdTableConfig::ReadIds(const framework::JsonLiteDB& db,
                                            const std::string& table) {
  std::vector<int32_t> ids;
  auto t = db.Get(table);
  if (!t) {
    Log::Error("[Config] config table " + table + " is missing");
    return ids;
  }
  auto r = t->GetReader();
  // A negative ordinal means the table has no "ID" column; row index 0 then gets key 1.
  if (t->GetColumeOrdinal("ID") < 0) {
    // Tables whose rows carry no id of their own are keyed by row, from 1.
    while (r.Read()) ids.push_back(static_cast<int32_t>(r.index()) + 1);
    return ids;
  }
  while (r.Read()) {
    json::JTokenPtr cell = r["ID"];
    // An absent cell and a non-numeric one both end as nullopt, and the row is skipped.
    auto id = cell ? cell->GetInt() : std::nullopt;
    if (!id) {
      Log::Error("[Config] " + table + " row " + std::to_string(r.index()) +
                 " left out: its ID is not a number: " + r.ToString());
      continue;
    }
    ids.push_back(*id);
  }
  return ids;
}

}  // namespace xq::shop
