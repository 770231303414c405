#pragma once

namespace xq::shop {

// The new-year sign-in state from the feature's query reply.
struct NewYearSignInfo {
  // The reply's "changeSkin": the festival look and music are on.
  bool changeSkin = false;
};

}  // namespace xq::shop
