/*
 * Derives stable device ids by hashing the machine id with a salt, and falls back to random bytes
 * when the platform id finds no machine id.
 */
#include "runtime/host/DeviceIdentity.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fstream>
#include <mutex>
#include <random>

#include "base/TextUtil.h"

namespace xq::runtime {

namespace {

std::string uuidText(const unsigned char* bytes) {
  std::string s = base::HexLower(std::string_view(reinterpret_cast<const char*>(bytes), 16));
  // Dashes go in from the back so that the earlier positions stay valid, giving groups of 8, 4, 4,
  // 4 and 12 digits.
  for (size_t at : {20u, 16u, 12u, 8u}) s.insert(at, 1, '-');
  return s;
}

}  // namespace

std::string MachineDeviceId(std::string_view salt, const std::filesystem::path& machineIdFile) {
  std::ifstream in(machineIdFile);
  std::string id;
  if (!in || !std::getline(in, id)) return {};
  id = std::string(base::Trim(id));
  if (id.empty()) return {};
  std::string input(salt);
  // The separator keeps salt "a" with id "bc" apart from salt "ab" with id "c".
  input += '\n';
  input += id;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &len, EVP_sha256(), nullptr) != 1 || len < 16)
    return {};
  // Only the first 16 of the digest's 32 bytes are used.
  return uuidText(digest);
}

std::string PlatformDeviceId() {
  static std::once_flag once;
  static std::string id;
  std::call_once(once, [] {
    constexpr std::string_view salt = "xiangqi platform device";
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
      id = MachineDeviceId(salt, file);
      if (!id.empty()) return;
    }
    unsigned char bytes[16] = {};
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
      std::random_device rd;
      for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
    }
    // Keeps the low bits and sets the fixed ones: 0xff becomes 0x4f here and 0xbf in byte 8.
    bytes[6] = (bytes[6] & 0x0f) | 0x40;  // version 4, variant 1: a random UUID
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    id = uuidText(bytes);
  });
  return id;
}

}  // namespace xq::runtime
