#pragma once

#include <string>
#include <vector>

namespace xq::shop {

// Opens a purchase dialog on the menu stack; in builds with store purchases
// the store's products (and their prices) are brought up to date first.
void ShowAfterProductUpdate(const std::vector<std::string>& uiNames);

}  // namespace xq::shop
