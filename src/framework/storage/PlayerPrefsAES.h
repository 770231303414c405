#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xq::framework {

// Typed settings kept in the platform's plain preference store under the MD5
// of the key, with the value's text enciphered by AES under the "AESKey"
// resource and written as Base64.
//
// This is obfuscation, not protection: the key ships inside the app, so anyone
// holding the device's files and the app can read and forge every value. It
// keeps casual eyes and editors off the values, nothing more; secrets that
// matter must not rely on it.
//
// A stored value that cannot be deciphered or parsed reads as the caller's
// default and is logged once per key; nothing here throws. The platform store
// persists on its own, so nothing here forces a save.
class PlayerPrefsAES {
 public:
  // Each setter returns false, logging "Could not store preference value", when
  // the value could not be enciphered (no key resource) or kept by the store.
  static bool SetString(std::string_view key, std::string_view value);
  static bool SetInt(std::string_view key, int32_t value);
  static bool SetLong(std::string_view key, int64_t value);
  static bool SetBool(std::string_view key, bool value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetDouble(std::string_view key, double value);

  // Nothing when the key is absent, its stored text is empty, or it cannot be read.
  static std::optional<std::string> FindString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static int64_t GetLong(std::string_view key, int64_t def = 0);
  static bool GetBool(std::string_view key, bool def = false);
  static float GetFloat(std::string_view key, float def = 0);
  static double GetDouble(std::string_view key, double def = 0);
};

}  // namespace xq::framework
