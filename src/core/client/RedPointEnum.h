#pragma once

namespace xq::core {

// The badge kinds. None is never registered; in an update it stands for every
// kind of a badge.
enum class RedPointEnum : int {
  None = 0,
  Sign = 1,
  TimeGift = 2,
  LuckyTurn = 3,
  OnlineGift = 4,
  NewYearSign = 5,
};

}  // namespace xq::core
