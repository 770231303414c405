/*
 * Registers two prefix routes on a shared HttpServices while the object lives and removes them on
 * destruction, so http must outlive it.
 */
#include "gameserver/PlatformReports.h"

#include "gameserver/HttpServices.h"

namespace xq::gameserver {

PlatformReports::PlatformReports(HttpServices& http) : http_(http) {
  http_.Route(kReportPath, [](const HttpServiceRequest& req) {
    if (req.method != "POST") return HttpServiceReply::Json(R"({"E":"请求无效"})", 400);
    // The whole path is compared, so "/api/report/upload/x" gets the empty result below.
    if (req.path == std::string(kReportPath) + "/upload")
      return HttpServiceReply::Json(R"({"P":{"hbTime":0}})");
    return HttpServiceReply::Json(R"({"P":{}})");
  });
  http_.Route(kFeedbackPath,
              [](const HttpServiceRequest&) { return HttpServiceReply::Json(R"({"P":false})"); });
}

PlatformReports::~PlatformReports() {
  http_.Unroute(kReportPath);
  http_.Unroute(kFeedbackPath);
}

}  // namespace xq::gameserver
