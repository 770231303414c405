#pragma once

#include <functional>

#include "core/client/RedPointEnum.h"
#include "runtime/core/Lifetime.h"

namespace xq::shop {

// Registers a model's badge test of the kind. The registry outlives the
// client, so once the model is gone (a restart, before the next login
// registers again) the test answers false instead of reaching into it.
void RegisterOwnedRedPoint(core::RedPointEnum kind, runtime::OwnerToken owner,
                           std::function<bool()> test);

}  // namespace xq::shop
