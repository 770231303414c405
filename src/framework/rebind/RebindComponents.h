#pragma once

namespace xq::framework {

// Makes the re-binding components known to layout files.
void RegisterRebindComponents();

}  // namespace xq::framework
