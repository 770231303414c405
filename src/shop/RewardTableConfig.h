#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/items/ItemInfo.h"
#include "shop/IdTableConfig.h"

namespace xq::shop {

using RewardList = std::vector<core::ItemInfoPtr>;

// A table of reward packages: per row an "ID" and three rewards in the
// columns "RewardID1".."RewardID3" and "RewardAmount1".."RewardAmount3".
// Cells are read as 32-bit floats and truncated toward zero.
class RewardTableConfig : public IdTableConfig {
 public:
  explicit RewardTableConfig(std::string table) : IdTableConfig(std::move(table)) {}

  void InitConfig(const framework::JsonLiteDB& db) override;

  // The rewards of a row, or null (logged) when the table has no such row.
  const RewardList* Rewards(int32_t id) const;
  const std::map<int32_t, RewardList>& Rows() const { return rows_; }

  // Reads every row. A row whose id was seen before is logged and left out,
  // so one bad row never stops the start.
  static std::map<int32_t, RewardList> ReadRows(const framework::JsonLiteDB& db,
                                                const std::string& table);

 private:
  std::map<int32_t, RewardList> rows_;
};

}  // namespace xq::shop
