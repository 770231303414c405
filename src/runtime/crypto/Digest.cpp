/*
 * Computes MD5 digests as hexadecimal text, in one call for bytes in memory and chunk by chunk for
 * files. Both paths share one algorithm object, fetched on first use.
 */
#include "runtime/crypto/Digest.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <mutex>

#include "base/TextUtil.h"

namespace xq::runtime {
namespace {

// The fetched object is kept for the whole process; if the fetch fails, null is kept too and both
// callers check for it.
const EVP_MD* Md5() {
  static EVP_MD* md = nullptr;
  static std::once_flag once;
  std::call_once(once, [] { md = EVP_MD_fetch(nullptr, "MD5", nullptr); });
  return md;
}

std::string Hex(const unsigned char* d, unsigned int n) {
  return base::HexLower(std::string_view(reinterpret_cast<const char*>(d), n));
}

struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

// A failure gives an empty string, which no real digest can equal.
std::string Md5Hex(std::string_view bytes) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  const EVP_MD* md = Md5();
  if (md == nullptr || EVP_Digest(bytes.data(), bytes.size(), d, &n, md, nullptr) != 1) {
    return std::string();
  }
  return Hex(d, n);
}

std::optional<std::string> Md5HexOfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const EVP_MD* md = Md5();
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (md == nullptr || !ctx || EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1) return std::nullopt;
  char buf[64 * 1024];
  while (in) {
    in.read(buf, sizeof buf);
    std::streamsize got = in.gcount();
    // The last read usually comes up short and sets the stream's fail state, yet its bytes still
    // count: a 100 KiB file arrives as 65536 and then 36864 bytes.
    if (got > 0 && EVP_DigestUpdate(ctx.get(), buf, static_cast<std::size_t>(got)) != 1) {
      return std::nullopt;
    }
  }
  if (in.bad()) return std::nullopt;
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_DigestFinal_ex(ctx.get(), d, &n) != 1) return std::nullopt;
  return Hex(d, n);
}

}  // namespace xq::runtime
