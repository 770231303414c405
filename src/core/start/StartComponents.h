#pragma once

namespace xq::core {

// Makes the start-up screens' components known to layout files (once).
void RegisterStartComponents();

}  // namespace xq::core
