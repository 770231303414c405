#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xq::runtime {

// A list of named text fields, sent as an URL-encoded form body.
using WebForm = std::vector<std::pair<std::string, std::string>>;
using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// What to send. A time-out of zero or less means "no limit of the caller's":
// the transport still ends the transfer after kTransportCapSeconds, so no
// request can hang for ever.
struct WebRequest {
  static constexpr double kTransportCapSeconds = 120.0;

  std::string method = "GET";
  std::string url;
  WebHeaders headers;
  std::string body;
  double timeoutSeconds = 0;
  // The largest body accepted; a longer answer is cut off and fails. 0: no limit.
  size_t maxBytes = 0;

  static WebRequest Get(std::string url, double timeoutSeconds = 0);
  // POST of the form as application/x-www-form-urlencoded (UTF-8 values).
  static WebRequest FormPost(std::string url, const WebForm& form, double timeoutSeconds = 0);
  // POST of a body as it stands, with the caller's headers.
  static WebRequest RawPost(std::string url, std::string body, WebHeaders headers,
                            double timeoutSeconds = 0);

  // The limit the transport applies, in seconds.
  double TransportTimeout() const;
};

// RFC 3986 percent-encoding: everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view text);
// name=value pairs joined by "&", both sides percent-encoded.
std::string EncodeForm(const WebForm& form);

}  // namespace xq::runtime
