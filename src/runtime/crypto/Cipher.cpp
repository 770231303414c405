/*
 * Encrypts and decrypts whole buffers in CBC mode through one shared routine, Run. Each public
 * function first picks a cipher from the key and IV sizes, which also triggers the one-time setup
 * in Algos, and then hands the data to Run with OpenSSL's own padding on for DES and off for AES.
 * The AES functions add and strip their zero padding themselves, around that call. The only state
 * shared between calls is the table of fetched ciphers, which is not written again after setup.
 */
#include "runtime/crypto/Cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <mutex>

#include "runtime/core/Log.h"

namespace xq::runtime {
namespace {

// Providers and fetched ciphers live for the whole process: OpenSSL releases
// them at exit.
struct Algorithms {
  bool defaultProvider = false;
  bool legacyProvider = false;
  EVP_CIPHER* aes128 = nullptr;
  EVP_CIPHER* aes192 = nullptr;
  EVP_CIPHER* aes256 = nullptr;
  EVP_CIPHER* des = nullptr;
};

// Reports the oldest error in the calling thread's OpenSSL queue and empties the rest, so a later
// failure is not blamed on a leftover entry.
std::string OpenSslError() {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "no OpenSSL error";
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return buf;
}

EVP_CIPHER* Fetch(const char* name, bool& ok) {
  EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, name, nullptr);
  if (c == nullptr) {
    ok = false;
    Log::Error(std::string("[Crypto] cannot fetch cipher ") + name + ": " + OpenSslError());
  }
  return c;
}

// A failed load or fetch is not retried: its entry stays false or null for the life of the
// process, and Run turns a null cipher into an empty result.
const Algorithms& Algos() {
  static Algorithms algos;
  static std::once_flag once;
  std::call_once(once, [] {
    if (OSSL_PROVIDER_load(nullptr, "default") != nullptr) {
      algos.defaultProvider = true;
    } else {
      Log::Error("[Crypto] cannot load the OpenSSL default provider: " + OpenSslError());
    }
    if (OSSL_PROVIDER_load(nullptr, "legacy") != nullptr) {
      algos.legacyProvider = true;
    } else {
      Log::Error("[Crypto] cannot load the OpenSSL legacy provider (DES unavailable): " +
                 OpenSslError());
    }
    // The fetches come after the provider loads because a cipher is found only in a loaded
    // provider.
    bool ok = true;
    algos.aes128 = Fetch("AES-128-CBC", ok);
    algos.aes192 = Fetch("AES-192-CBC", ok);
    algos.aes256 = Fetch("AES-256-CBC", ok);
    algos.des = Fetch("DES-CBC", ok);
  });
  return algos;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Does not check the key and IV lengths: OpenSSL reads as many bytes as the cipher needs, so
// callers must have matched the sizes through AesFor or DesFor.
std::optional<std::string> Run(const EVP_CIPHER* cipher, bool encrypt, bool padding,
                               std::string_view input, std::string_view key, std::string_view iv) {
  if (cipher == nullptr) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const auto* v = reinterpret_cast<const unsigned char*>(iv.data());
  if (EVP_CipherInit_ex2(ctx.get(), cipher, k, v, encrypt ? 1 : 0, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), padding ? 1 : 0) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  const int block = EVP_CIPHER_get_block_size(cipher);
  // One extra block leaves room for PKCS#7 padding: 8 bytes under DES become 16.
  std::string out(input.size() + static_cast<std::size_t>(block), '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  int n = 0;
  int total = 0;
  if (!input.empty() &&
      EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  total = n;
  // With padding off, this fails if a partial block is left over; with padding on, decryption
  // checks and removes the padding here.
  if (EVP_CipherFinal_ex(ctx.get(), o + total, &n) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  total += n;
  out.resize(static_cast<std::size_t>(total));
  return out;
}

// The key length alone selects the AES variant; a null result means a wrong size or a cipher that
// could not be fetched.
const EVP_CIPHER* AesFor(std::string_view key, std::string_view iv) {
  if (iv.size() != 16) return nullptr;
  const Algorithms& a = Algos();
  switch (key.size()) {
    case 16:
      return a.aes128;
    case 24:
      return a.aes192;
    case 32:
      return a.aes256;
    default:
      return nullptr;
  }
}

const EVP_CIPHER* DesFor(std::string_view key, std::string_view iv) {
  if (key.size() != 8 || iv.size() != 8) return nullptr;
  return Algos().des;
}

}  // namespace

bool CryptoInit() {
  const Algorithms& a = Algos();
  return a.defaultProvider && a.legacyProvider && a.aes128 && a.aes192 && a.aes256 && a.des;
}

std::optional<std::string> AesCbcZeroEncrypt(std::string_view plain, std::string_view key,
                                             std::string_view iv) {
  const EVP_CIPHER* c = AesFor(key, iv);
  if (c == nullptr) return std::nullopt;
  std::string padded(plain);
  // Rounds up to whole blocks: 17 bytes give 32 / 16 * 16 = 32, while 16 give 31 / 16 * 16 = 16
  // and stay as they are.
  padded.resize((padded.size() + 15) / 16 * 16, '\0');
  return Run(c, true, false, padded, key, iv);
}

std::optional<std::string> AesCbcZeroDecrypt(std::string_view cipher, std::string_view key,
                                             std::string_view iv) {
  const EVP_CIPHER* c = AesFor(key, iv);
  if (c == nullptr || cipher.size() % 16 != 0) return std::nullopt;
  auto plain = Run(c, false, false, cipher, key, iv);
  if (!plain) return std::nullopt;
  std::size_t end = plain->find_last_not_of('\0');
  // The search finds nothing when the text is empty or all zeros, and the result is then empty.
  // Zeros inside the text survive: only those after the last non-zero byte go.
  plain->resize(end == std::string::npos ? 0 : end + 1);
  return plain;
}

std::optional<std::string> DesCbcEncrypt(std::string_view plain, std::string_view key,
                                         std::string_view iv) {
  const EVP_CIPHER* c = DesFor(key, iv);
  if (c == nullptr) return std::nullopt;
  return Run(c, true, true, plain, key, iv);
}

std::optional<std::string> DesCbcDecrypt(std::string_view cipher, std::string_view key,
                                         std::string_view iv) {
  const EVP_CIPHER* c = DesFor(key, iv);
  // Empty input is refused because PKCS#7 always adds at least one byte, so even an empty plain
  // text encrypts to one 8-byte block.
  if (c == nullptr || cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
  return Run(c, false, true, cipher, key, iv);
}

}  // namespace xq::runtime
