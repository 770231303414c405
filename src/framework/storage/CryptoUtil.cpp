/*
 * Joins the raw ciphers to Base64 and a UTF-8 check, so callers handle only text. The cipher
 * arrives as a function pointer, which lets one pair of functions serve both AES and DES. Encrypt
 * enciphers and then encodes, Decrypt decodes and then deciphers, and the first step that fails
 * ends the call with nothing.
 */
#include "framework/storage/CryptoUtil.h"

#include "base/TextUtil.h"
#include "framework/storage/SecurityKeys.h"
#include "runtime/crypto/Base64.h"
#include "runtime/crypto/Cipher.h"
#include "runtime/crypto/Digest.h"

namespace xq::framework {

namespace {

// A cipher failure and a result that is not text look the same to the caller.
std::optional<std::string> TextOrNothing(std::optional<std::string> plain) {
  if (!plain || !IsValidUtf8(*plain)) return std::nullopt;
  return plain;
}

}  // namespace

std::optional<std::string> ciphers::Encrypt(Raw cipher, std::string_view text, std::string_view key,
                                            std::string_view iv) {
  auto c = cipher(text, key, iv);
  if (!c) return std::nullopt;
  return runtime::Base64Encode(*c);
}

std::optional<std::string> ciphers::Decrypt(Raw cipher, std::string_view base64,
                                            std::string_view key, std::string_view iv) {
  auto c = runtime::Base64Decode(base64);
  if (!c) return std::nullopt;
  return TextOrNothing(cipher(*c, key, iv));
}

std::string MD5Util::GetMD5(std::string_view bytes) { return runtime::Md5Hex(bytes); }

std::optional<std::string> MD5Util::GetMD5ForFile(const std::filesystem::path& path) {
  return runtime::Md5HexOfFile(path);
}

bool MD5Util::EqualIgnoreCase(std::string_view a, std::string_view b) {
  return base::EqualsNoCase(a, b);
}

}  // namespace xq::framework
