#pragma once

#include <string>

#include "json/JToken.h"

namespace xq::framework {
using json::JObjectPtr;

// What the app tells the partner platform service about itself.
class OrrinConfig {
 public:
  virtual ~OrrinConfig() = default;
  virtual std::string AppID() const = 0;
  virtual std::string UDID() const = 0;
  virtual std::string PkgType() const = 0;
  virtual std::string PkgVersion() const = 0;
  virtual JObjectPtr DeviceInfo() const = 0;
};

}  // namespace xq::framework
