#pragma once

#include "core/client/BaseConfig.h"

namespace xq::stall {

// The chess-stall feature's config; it reads no table.
class StallConfig : public core::BaseConfig {};

}  // namespace xq::stall
