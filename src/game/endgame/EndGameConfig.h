#pragma once

#include "core/links/BaseConfig.h"

namespace xq::game {

// The daily-endgame feature's config: it reads no table, so the base's empty
// InitConfig stands.
class EndGameConfig : public core::BaseConfig {};

}  // namespace xq::game
