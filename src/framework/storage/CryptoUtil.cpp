#include "framework/storage/CryptoUtil.h"

#include "framework/storage/SecurityKeys.h"
#include "runtime/crypto/Base64.h"
#include "runtime/crypto/Cipher.h"
#include "runtime/crypto/Digest.h"

namespace xq::framework {

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(len) > n) return false;
    for (int k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(len);
  }
  return true;
}

namespace {

std::optional<std::string> TextOrNothing(std::optional<std::string> plain) {
  if (!plain || !IsValidUtf8(*plain)) return std::nullopt;
  return plain;
}

}  // namespace

std::optional<std::string> AESUtil::Encrypt(std::string_view text, std::string_view key,
                                            std::string_view iv) {
  auto c = runtime::AesCbcZeroEncrypt(text, key, iv);
  if (!c) return std::nullopt;
  return runtime::Base64Encode(*c);
}

std::optional<std::string> AESUtil::Decrypt(std::string_view base64, std::string_view key,
                                            std::string_view iv) {
  auto c = runtime::Base64Decode(base64);
  if (!c) return std::nullopt;
  return TextOrNothing(runtime::AesCbcZeroDecrypt(*c, key, iv));
}

std::optional<std::string> AESUtil::DefaultEncrypt(std::string_view text) {
  auto k = AESKey::Get();
  if (!k) return std::nullopt;
  return Encrypt(text, k->key, k->iv);
}

std::optional<std::string> AESUtil::DefaultDecrypt(std::string_view base64) {
  auto k = AESKey::Get();
  if (!k) return std::nullopt;
  return Decrypt(base64, k->key, k->iv);
}

std::optional<std::string> DESUtil::Encrypt(std::string_view text, std::string_view key,
                                            std::string_view iv) {
  auto c = runtime::DesCbcEncrypt(text, key, iv);
  if (!c) return std::nullopt;
  return runtime::Base64Encode(*c);
}

std::optional<std::string> DESUtil::Decrypt(std::string_view base64, std::string_view key,
                                            std::string_view iv) {
  auto c = runtime::Base64Decode(base64);
  if (!c) return std::nullopt;
  return TextOrNothing(runtime::DesCbcDecrypt(*c, key, iv));
}

std::optional<std::string> DESUtil::DefaultEncrypt(std::string_view text) {
  auto k = DESKey::Get();
  if (!k) return std::nullopt;
  return Encrypt(text, k->key, k->iv);
}

std::optional<std::string> DESUtil::DefaultDecrypt(std::string_view base64) {
  auto k = DESKey::Get();
  if (!k) return std::nullopt;
  return Decrypt(base64, k->key, k->iv);
}

std::string MD5Util::GetMD5(std::string_view bytes) { return runtime::Md5Hex(bytes); }

std::optional<std::string> MD5Util::GetMD5ForFile(const std::filesystem::path& path) {
  return runtime::Md5HexOfFile(path);
}

bool MD5Util::EqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace xq::framework
