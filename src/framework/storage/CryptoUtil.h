#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/TextUtil.h"

namespace xq::framework {

// Text ciphers used by the secure preferences, the RPC frame cipher and the
// client configuration resource. Texts are UTF-8 byte strings; cipher texts
// travel as Base64. Every function returns nothing instead of throwing: for a
// key or IV of the wrong size, text that is not Base64, a cipher text of the
// wrong length or padding, or a deciphered result that is not UTF-8 (almost
// always the sign of a wrong key or damaged data).

// AES-CBC with zero padding; key 16, 24 or 32 bytes, IV 16 bytes. Deciphering
// drops every trailing zero byte.
class AESUtil {
 public:
  static std::optional<std::string> Encrypt(std::string_view text, std::string_view key,
                                            std::string_view iv);
  static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key,
                                            std::string_view iv);
  // With the "AESKey" resource.
  static std::optional<std::string> DefaultEncrypt(std::string_view text);
  static std::optional<std::string> DefaultDecrypt(std::string_view base64);
};

// DES-CBC with PKCS#7 padding; key and IV 8 bytes.
class DESUtil {
 public:
  static std::optional<std::string> Encrypt(std::string_view text, std::string_view key,
                                            std::string_view iv);
  static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key,
                                            std::string_view iv);
  // With the "DESKey" resource.
  static std::optional<std::string> DefaultEncrypt(std::string_view text);
  static std::optional<std::string> DefaultDecrypt(std::string_view base64);
};

class MD5Util {
 public:
  // 32 lower-case hexadecimal digits.
  static std::string GetMD5(std::string_view bytes);
  // Nothing when the file cannot be read.
  static std::optional<std::string> GetMD5ForFile(const std::filesystem::path& path);
  // ASCII case-insensitive equality, for comparing hexadecimal digests.
  static bool EqualIgnoreCase(std::string_view a, std::string_view b);
};

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF): the runtime's check, named here for the callers that
// test deciphered text.
using runtime::IsValidUtf8;

}  // namespace xq::framework
