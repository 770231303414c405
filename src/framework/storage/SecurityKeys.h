#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xq::framework {

// A key and IV pair read from a small text resource of the app, so that the
// values are build data rather than code. The resource holds two lines,
// "key=<text>" and "iv=<text>" (lines starting with '#' are comments). Loaded
// once per name and kept; Set installs values directly (tests, other builds).
struct KeyPair {
  std::string key;
  std::string iv;
};

class AESKey {
 public:
  static constexpr const char* DEFAULT_NAME = "AESKey";
  // The pair, or nothing (logged once) when the resource is missing or its
  // sizes are wrong: key 16, 24 or 32 bytes, IV 16 bytes.
  static std::optional<KeyPair> Get(std::string_view name = DEFAULT_NAME);
  static std::optional<std::string> Key(std::string_view name) { return Field(name, true); }
  static std::optional<std::string> IV(std::string_view name) { return Field(name, false); }
  static std::optional<std::string> DefaultKey() { return Key(DEFAULT_NAME); }
  static std::optional<std::string> DefaultIV() { return IV(DEFAULT_NAME); }
  static void Set(std::string_view name, KeyPair pair);

 private:
  static std::optional<std::string> Field(std::string_view name, bool key);
};

class DESKey {
 public:
  static constexpr const char* DEFAULT_NAME = "DESKey";
  // As AESKey; key and IV are 8 bytes each.
  static std::optional<KeyPair> Get(std::string_view name = DEFAULT_NAME);
  static std::optional<std::string> Key(std::string_view name) { return Field(name, true); }
  static std::optional<std::string> IV(std::string_view name) { return Field(name, false); }
  static std::optional<std::string> DefaultKey() { return Key(DEFAULT_NAME); }
  static std::optional<std::string> DefaultIV() { return IV(DEFAULT_NAME); }
  static void Set(std::string_view name, KeyPair pair);

 private:
  static std::optional<std::string> Field(std::string_view name, bool key);
};

// Forgets every loaded or set pair, so the next use reads the resources again.
void ResetSecurityKeys();

// Parses the resource text; nothing when a line is missing.
std::optional<KeyPair> ParseKeyResource(std::string_view text);

}  // namespace xq::framework
