#include "engine/RC4.h"

namespace xq::engine {

extern constexpr ZobristTables kZobrist = MakeZobristTables();

}  // namespace xq::engine
