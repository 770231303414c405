#pragma once

namespace xq::framework {

// Makes the framework's screen components known to layout files by type
// name. Safe to call more than once.
void RegisterUiComponents();

}  // namespace xq::framework
