#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xq::gameserver {

// The coin fields of the casual modes and the ranked entry cost, as the
// client's config tables ship them ("MiscConfig": ModeEnterCost,
// ModeEnterReward, ModeEnterCostMin, ModeEnterCostMax, RankModeCost).
struct FieldRules {
  struct Field {
    int cost = 0;
    int reward = 0;
    int min = 0;
    int max = -1;  // 0 or below: no upper bound
  };
  std::vector<Field> fields;
  int rankCost = 0;

  // Read from the config tables' text; lists of unequal length give only
  // their common fields.
  static FieldRules FromData(const std::string& dataJson);
  // The shipped tables (found as the season actions find them), read once.
  static const FieldRules& Shipped();

  // Why a player holding coins may not join the mode's field; none when
  // the join is allowed. Modes other than ranked and the casual ones pass.
  std::optional<std::string> Refusal(int mode, int64_t index, int64_t coins) const;
};

}  // namespace xq::gameserver
