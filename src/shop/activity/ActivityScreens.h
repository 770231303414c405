#pragma once

namespace xq::shop {

// Makes the activity screens known to layouts: the activity board and its
// pages, the banners, the reward popup and its icons, the notice dialog and
// the badges.
void RegisterActivityScreens();

}  // namespace xq::shop
