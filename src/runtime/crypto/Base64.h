#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq::runtime {

// Standard Base64 (RFC 4648 alphabet, '=' padding) over arbitrary bytes held
// in std::string. Thread-safe.
std::string Base64Encode(std::string_view bytes);

// Decodes standard Base64. Whitespace anywhere in the text is skipped (key and
// resource files are often wrapped); the rest must be complete 4-character
// groups with padding only at the end. Returns nothing for any other text.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace xq::runtime
