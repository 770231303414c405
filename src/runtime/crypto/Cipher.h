#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq::runtime {

// Block ciphers on OpenSSL libcrypto. Keys, IVs, inputs and outputs are raw
// bytes held in std::string. Every function returns nothing when the key or IV
// has the wrong size, the input is malformed, or the cipher is unavailable;
// none of them throws. Thread-safe.

// Loads OpenSSL's "default" and "legacy" providers (single DES lives in
// "legacy"; loading only "legacy" would hide AES) and fetches the ciphers,
// once per process. Every cipher function calls it; calling it early only
// moves the cost. Returns whether both providers and all ciphers are usable;
// a failure is logged once.
bool CryptoInit();

// AES-CBC with zero padding: the plain bytes are extended with zero bytes to a
// multiple of 16 (nothing is added when already a multiple; empty input gives
// empty output). Key 16, 24 or 32 bytes; IV 16 bytes.
std::optional<std::string> AesCbcZeroEncrypt(std::string_view plain, std::string_view key,
                                             std::string_view iv);

// The reverse: the cipher text must be a multiple of 16 bytes; every trailing
// zero byte of the result is dropped (so a plain text ending in zeros loses them).
std::optional<std::string> AesCbcZeroDecrypt(std::string_view cipher, std::string_view key,
                                             std::string_view iv);

// DES-CBC with PKCS#7 padding. Key and IV 8 bytes each.
std::optional<std::string> DesCbcEncrypt(std::string_view plain, std::string_view key,
                                         std::string_view iv);
// Fails on a cipher text whose length is not a multiple of 8 or whose padding
// does not check out (wrong key, damaged data).
std::optional<std::string> DesCbcDecrypt(std::string_view cipher, std::string_view key,
                                         std::string_view iv);

}  // namespace xq::runtime
