#pragma once

#include <string>

namespace xq::gameserver {

class HttpServices;

// The partner platform's report side, as routes of the game server's HTTP
// side (raw-deflated JSON {"P": params}; answers {"P": result}):
//   /api/report/alive     the session heartbeat -> {}
//   /api/report/upload    a batch of client logs -> {"hbTime": 0}: no
//                         heartbeat asked, no remote configuration
//   /api/feedback/redpoint  -> false: no unread feedback
// What arrives is dropped.
class PlatformReports {
 public:
  static constexpr const char* kReportPath = "/api/report";
  static constexpr const char* kFeedbackPath = "/api/feedback";

  explicit PlatformReports(HttpServices& http);
  ~PlatformReports();
  PlatformReports(const PlatformReports&) = delete;
  PlatformReports& operator=(const PlatformReports&) = delete;

 private:
  HttpServices& http_;
};

}  // namespace xq::gameserver
