#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/links/BaseConfig.h"

namespace xq::shop {

// A feature's config that reads the row keys ("ID") of its table. The rest of
// each row is read by the feature's screens when they come.
class IdTableConfig : public core::BaseConfig {
 public:
  explicit IdTableConfig(std::string table) : table_(std::move(table)) {}

  // Reads the table's IDs in row order; see ReadIds.
  void InitConfig(const framework::JsonLiteDB& db) override;

  const std::string& Table() const { return table_; }
  const std::vector<int32_t>& IDs() const { return ids_; }
  bool HasID(int32_t id) const;

  // The "ID" of every row of the table, or the row numbers from 1 when the
  // table has no such column. A missing table and a row whose ID is not a
  // number are logged and leave those rows out.
  static std::vector<int32_t> ReadIds(const framework::JsonLiteDB& db, const std::string& table);

 private:
  std::string table_;
  std::vector<int32_t> ids_;
};

}  // namespace xq::shop
