#pragma once

#include <string>

namespace xq::test {

// A self-signed certificate made at test time, with its private key, both as
// PEM text. subjectAltName is OpenSSL's list form ("DNS:localhost,IP:127.0.0.1").
struct TestCertificate {
  std::string certPem;
  std::string keyPem;
};

// Valid from an hour ago to an hour from now, unless the window (seconds from
// now) is given: an expired certificate has both in the past.
TestCertificate MakeSelfSignedCertificate(const std::string& commonName,
                                          const std::string& subjectAltName,
                                          long validFromSeconds = -3600,
                                          long validToSeconds = 3600);

}  // namespace xq::test
