/*
 * Compresses and expands raw DEFLATE data held in memory. Compression runs in a single call into a
 * buffer sized for the worst case, while expansion grows its output step by step because the final
 * size is not known beforehand.
 */
#include "runtime/crypto/Deflate.h"

#include <zlib.h>

#include <algorithm>

namespace xq::runtime {
namespace {
constexpr int kRawWindowBits = -15;
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

std::optional<std::string> RawDeflate(std::string_view bytes, int level) {
  // Half the uInt range leaves room for deflateBound's result, which is larger than the input and
  // must also fit avail_out.
  if (bytes.size() > std::numeric_limits<uInt>::max() / 2) return std::nullopt;
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  std::string out(deflateBound(&zs, static_cast<uLong>(bytes.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs.avail_in = static_cast<uInt>(bytes.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // One call is enough, since the buffer holds deflateBound bytes; anything but Z_STREAM_END
  // counts as failure.
  int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::string> RawInflate(std::string_view data, std::size_t maxOutput) {
  if (data.size() > std::numeric_limits<uInt>::max()) return std::nullopt;
  z_stream zs{};
  if (inflateInit2(&zs, kRawWindowBits) != Z_OK) return std::nullopt;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  std::string out;
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    std::size_t have = out.size();
    if (have >= maxOutput) {
      // Full: the stream may still end here, with only its end marker left.
      unsigned char probe = 0;
      zs.next_out = &probe;
      zs.avail_out = 1;
      rc = inflate(&zs, Z_NO_FLUSH);
      // With maxOutput 100, a stream of exactly 100 bytes ends here with the probe byte untouched
      // and is accepted; a 101st byte would fill the probe and fail the call.
      if (rc != Z_STREAM_END || zs.avail_out != 1) rc = Z_BUF_ERROR;
      break;
    }
    std::size_t grow = std::min(kChunk, maxOutput - have);
    out.resize(have + grow);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + have);
    zs.avail_out = static_cast<uInt>(grow);
    rc = inflate(&zs, Z_NO_FLUSH);
    // Cuts off the part of the new space that zlib did not fill, so the next round appends right
    // after the real data.
    out.resize(have + grow - zs.avail_out);
    if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;  // input ended before the stream did
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace xq::runtime
