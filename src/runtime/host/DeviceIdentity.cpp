#include "runtime/host/DeviceIdentity.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <fstream>
#include <mutex>
#include <random>

namespace xq::runtime {

namespace {

std::string uuidText(const unsigned char* bytes) {
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (int i = 0; i < 16; i++) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[bytes[i] >> 4];
    s += hex[bytes[i] & 15];
  }
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) start++;
  return s.substr(start);
}

}  // namespace

std::string MachineDeviceId(std::string_view salt, const std::filesystem::path& machineIdFile) {
  std::ifstream in(machineIdFile);
  std::string id;
  if (!in || !std::getline(in, id)) return {};
  id = trimmed(id);
  if (id.empty()) return {};
  std::string input(salt);
  input += '\n';
  input += id;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &len, EVP_sha256(), nullptr) != 1 || len < 16)
    return {};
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
    bytes[6] = (bytes[6] & 0x0f) | 0x40;  // version 4, variant 1: a random UUID
    bytes[8] = (bytes[8] & 0x3f) | 0x80;
    id = uuidText(bytes);
  });
  return id;
}

}  // namespace xq::runtime
