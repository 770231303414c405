#include "framework/storage/CryptoUtil.h"

#include "framework/storage/SecurityKeys.h"
#include "runtime/core/TextUtil.h"
#include "runtime/crypto/Base64.h"
#include "runtime/crypto/Cipher.h"
#include "runtime/crypto/Digest.h"

namespace xq::framework {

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
  return runtime::EqualsNoCase(a, b);
}

}  // namespace xq::framework
