#pragma once

#include "core/links/BaseConfig.h"

namespace xq::stall {

// The chess-stall feature's config; it reads no table.
class StallConfig : public core::BaseConfig {};

}  // namespace xq::stall
