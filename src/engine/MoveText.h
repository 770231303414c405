#pragma once

#include <string>

// A move as the engine tools write it: source and destination square, file
// letter a..i from red's left and rank digit 0..9 from red's side (h2e2).

namespace xq::engine {

std::string MoveText(int mv);

}  // namespace xq::engine
