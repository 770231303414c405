#pragma once

namespace xq::framework {
class JsonLiteDB;
}

namespace xq::core {

// Reads a feature's config tables at start-up, before any login.
class BaseConfig {
 public:
  BaseConfig() = default;
  BaseConfig(const BaseConfig&) = delete;
  BaseConfig& operator=(const BaseConfig&) = delete;
  virtual ~BaseConfig() = default;

  virtual void InitConfig(const framework::JsonLiteDB& db);
};

}  // namespace xq::core
