/*
 * Turns bytes into Base64 text and back with OpenSSL's block functions, stripping whitespace and
 * checking the padding before the decoder sees the text.
 */
#include "runtime/crypto/Base64.h"

#include <openssl/evp.h>

#include <cctype>

namespace xq::runtime {

std::string Base64Encode(std::string_view bytes) {
  // Every started group of 3 bytes gives 4 characters: 4 bytes give 4 * (6 / 3) = 8. The NUL that
  // EVP_EncodeBlock appends lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return out;
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) clean.push_back(c);
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  if (clean.empty()) return std::string();

  // EVP_DecodeBlock decodes '=' as zero bits and counts them in its length, and
  // it accepts '=' in places where it cannot stand, so padding is checked here.
  std::size_t pad = 0;
  if (clean.back() == '=') pad = clean[clean.size() - 2] == '=' ? 2 : 1;
  // "QQ==" has pad 2 and its first '=' at index 2, so it passes; "Q===" has its first at index 1
  // and is refused.
  if (clean.find('=') < clean.size() - pad) return std::nullopt;

  std::string out(3 * (clean.size() / 4), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(clean.data()),
                          static_cast<int>(clean.size()));
  if (n < 0 || static_cast<std::size_t>(n) != out.size()) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

}  // namespace xq::runtime
