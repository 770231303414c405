/*
 * Holds one replaceable callback for the process and forwards banner requests to it, doing nothing
 * while it is empty.
 */
#include "framework/ui/BannerAds.h"

namespace xq::framework {

namespace {
BannerAds::Request& BannerRequest() {
  static BannerAds::Request r;
  return r;
}
}  // namespace

void BannerAds::SetRequest(Request request) { BannerRequest() = std::move(request); }

void BannerAds::ShowBanner(const std::string& placement, bool top) {
  if (BannerRequest()) BannerRequest()(placement, top);
}

}  // namespace xq::framework
