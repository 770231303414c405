/*
 * Gives features without config tables a reader that reads nothing.
 */
#include "core/links/BaseConfig.h"

namespace xq::core {

void BaseConfig::InitConfig(const framework::JsonLiteDB&) {}

}  // namespace xq::core
