#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace xq::framework {

// A key and IV pair read from a small text resource of the app, so that the
// values are build data rather than code. The resource holds two lines,
// "key=<text>" and "iv=<text>" (lines starting with '#' are comments). Loaded
// once per name and kept; Set installs values directly (tests, other builds).
struct KeyPair {
  std::string key;
  std::string iv;
};

namespace keys {

// What sets one cipher's key resource apart: the name in messages, the default
// resource and the sizes the cipher takes.
struct Aes {
  static constexpr const char* kKind = "AES";
  static constexpr const char* kDefaultName = "AESKey";
  // Key 16, 24 or 32 bytes, IV 16 bytes.
  static bool Fits(const KeyPair& p) {
    return (p.key.size() == 16 || p.key.size() == 24 || p.key.size() == 32) && p.iv.size() == 16;
  }
};
struct Des {
  static constexpr const char* kKind = "DES";
  static constexpr const char* kDefaultName = "DESKey";
  // Key and IV 8 bytes each.
  static bool Fits(const KeyPair& p) { return p.key.size() == 8 && p.iv.size() == 8; }
};

std::optional<KeyPair> Lookup(std::string_view kind, bool (*fits)(const KeyPair&),
                              std::string_view name);
void Install(std::string_view name, KeyPair pair);

}  // namespace keys

template <class Kind>
class CipherKey {
 public:
  static constexpr const char* DEFAULT_NAME = Kind::kDefaultName;
  // The pair, or nothing (logged once) when the resource is missing or its
  // sizes do not fit the cipher.
  static std::optional<KeyPair> Get(std::string_view name = DEFAULT_NAME) {
    return keys::Lookup(Kind::kKind, &Kind::Fits, name);
  }
  static std::optional<std::string> Key(std::string_view name) { return Field(name, true); }
  static std::optional<std::string> IV(std::string_view name) { return Field(name, false); }
  static std::optional<std::string> DefaultKey() { return Key(DEFAULT_NAME); }
  static std::optional<std::string> DefaultIV() { return IV(DEFAULT_NAME); }
  static void Set(std::string_view name, KeyPair pair) { keys::Install(name, std::move(pair)); }

 private:
  static std::optional<std::string> Field(std::string_view name, bool key) {
    auto p = Get(name);
    if (!p) return std::nullopt;
    return key ? p->key : p->iv;
  }
};

using AESKey = CipherKey<keys::Aes>;
using DESKey = CipherKey<keys::Des>;

// Forgets every loaded or set pair, so the next use reads the resources again.
void ResetSecurityKeys();

// Parses the resource text; nothing when a line is missing.
std::optional<KeyPair> ParseKeyResource(std::string_view text);

}  // namespace xq::framework
