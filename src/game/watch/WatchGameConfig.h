#pragma once

#include "core/links/BaseConfig.h"

namespace xq::game {

// The watch-list feature's config; it reads no table.
class WatchGameConfig : public core::BaseConfig {};

}  // namespace xq::game
