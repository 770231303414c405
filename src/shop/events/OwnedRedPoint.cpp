/*
 * Wraps a badge test in an owner check before registering it.
 */
#include "shop/events/OwnedRedPoint.h"

#include <utility>

#include "core/client/RedPointSystem.h"

namespace xq::shop {

void RegisterOwnedRedPoint(core::RedPointEnum kind, runtime::OwnerToken owner,
                           std::function<bool()> test) {
  core::RedPointSystem::RedPointRegister(kind, [owner = std::move(owner), test = std::move(test)] {
    // Order matters: && skips test once the owner has expired.
    return !owner.expired() && test();
  });
}

}  // namespace xq::shop
