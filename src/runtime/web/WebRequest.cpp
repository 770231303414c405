/*
 * Builds the request values the transport reads, and the text encoding of form bodies. The
 * builders only fill in a WebRequest and start nothing; a form post passes its fields through
 * EncodeForm, which escapes names and values with PercentEncode.
 */
#include "runtime/web/WebRequest.h"

namespace xq::runtime {

WebRequest WebRequest::Get(std::string url, double timeoutSeconds) {
  WebRequest r;
  r.method = "GET";
  r.url = std::move(url);
  r.timeoutSeconds = timeoutSeconds;
  return r;
}

WebRequest WebRequest::FormPost(std::string url, const WebForm& form, double timeoutSeconds) {
  WebRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
  r.body = EncodeForm(form);
  r.timeoutSeconds = timeoutSeconds;
  return r;
}

WebRequest WebRequest::RawPost(std::string url, std::string body, WebHeaders headers,
                               double timeoutSeconds) {
  WebRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.body = std::move(body);
  r.timeoutSeconds = timeoutSeconds;
  return r;
}

double WebRequest::TransportTimeout() const {
  // The cap also shortens longer limits: 0 and 300 both give 120, while 30 stays 30.
  if (timeoutSeconds <= 0 || timeoutSeconds > kTransportCapSeconds) return kTransportCapSeconds;
  return timeoutSeconds;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned type keeps bytes from 0x80 up positive, so the shift below stays inside kHex; the
  // UTF-8 bytes C3 A9 become %C3%A9.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string EncodeForm(const WebForm& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    // Every pair leaves at least an "=", so an empty output can only mean the first pair.
    if (!out.empty()) out.push_back('&');
    out += PercentEncode(name);
    out.push_back('=');
    out += PercentEncode(value);
  }
  return out;
}

}  // namespace xq::runtime
