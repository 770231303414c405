#pragma once

#include <functional>
#include <string>

namespace xq::framework {

// Where a dialog asks for the banner advertisement at the bottom of the
// screen. The advertising module installs the request when it starts; until
// then nothing is asked.
class BannerAds {
 public:
  using Request = std::function<void(const std::string& placement, bool top)>;
  static void SetRequest(Request request);
  static void ShowBanner(const std::string& placement, bool top);
};

}  // namespace xq::framework
