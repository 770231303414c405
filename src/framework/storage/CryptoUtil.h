#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/TextUtil.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/crypto/Cipher.h"

namespace xq::framework {

// Text ciphers used by the secure preferences, the RPC frame cipher and the
// client configuration resource. Texts are UTF-8 byte strings; cipher texts
// travel as Base64. Every function returns nothing instead of throwing: for a
// key or IV of the wrong size, text that is not Base64, a cipher text of the
// wrong length or padding, or a deciphered result that is not UTF-8 (almost
// always the sign of a wrong key or damaged data).

namespace ciphers {

using Raw = std::optional<std::string> (*)(std::string_view, std::string_view, std::string_view);
std::optional<std::string> Encrypt(Raw cipher, std::string_view text, std::string_view key,
                                   std::string_view iv);
std::optional<std::string> Decrypt(Raw cipher, std::string_view base64, std::string_view key,
                                   std::string_view iv);
// AES-CBC with zero padding; key 16, 24 or 32 bytes, IV 16 bytes. Deciphering
// drops every trailing zero byte.
struct Aes {
  using Keys = AESKey;
  static constexpr Raw Encipher = &runtime::AesCbcZeroEncrypt;
  static constexpr Raw Decipher = &runtime::AesCbcZeroDecrypt;
};
// DES-CBC with PKCS#7 padding; key and IV 8 bytes.
struct Des {
  using Keys = DESKey;
  static constexpr Raw Encipher = &runtime::DesCbcEncrypt;
  static constexpr Raw Decipher = &runtime::DesCbcDecrypt;
};

}  // namespace ciphers

template <class Cipher>
class CipherUtil {
 public:
  static std::optional<std::string> Encrypt(std::string_view text, std::string_view key,
                                            std::string_view iv) {
    return ciphers::Encrypt(Cipher::Encipher, text, key, iv);
  }
  static std::optional<std::string> Decrypt(std::string_view base64, std::string_view key,
                                            std::string_view iv) {
    return ciphers::Decrypt(Cipher::Decipher, base64, key, iv);
  }
  // With the cipher's default key resource ("AESKey", "DESKey").
  static std::optional<std::string> DefaultEncrypt(std::string_view text) {
    auto k = Cipher::Keys::Get();
    if (!k) return std::nullopt;
    return Encrypt(text, k->key, k->iv);
  }
  static std::optional<std::string> DefaultDecrypt(std::string_view base64) {
    auto k = Cipher::Keys::Get();
    if (!k) return std::nullopt;
    return Decrypt(base64, k->key, k->iv);
  }
};

using AESUtil = CipherUtil<ciphers::Aes>;
using DESUtil = CipherUtil<ciphers::Des>;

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
using base::IsValidUtf8;

}  // namespace xq::framework
