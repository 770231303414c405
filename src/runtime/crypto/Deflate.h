#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace xq::runtime {

// Raw DEFLATE streams (RFC 1951: no zlib or gzip wrapper, zlib window bits
// -15) on zlib. Thread-safe.

// level: zlib's 0..9, or -1 for its default. Nothing on a zlib failure.
std::optional<std::string> RawDeflate(std::string_view bytes, int level = -1);

// Inflates one complete raw stream. Nothing when the data is damaged or cut
// short, or when the output would pass maxOutput bytes.
std::optional<std::string> RawInflate(
    std::string_view data, std::size_t maxOutput = std::numeric_limits<std::size_t>::max());

}  // namespace xq::runtime
