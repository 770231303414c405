#pragma once

#include <string>

namespace xq::test {

// A self-signed certificate made at test time, with its private key, both as
// PEM text. subjectAltName is OpenSSL's list form ("DNS:localhost,IP:127.0.0.1").
struct TestCertificate {
  std::string certPem;
  std::string keyPem;
};

TestCertificate MakeSelfSignedCertificate(const std::string& commonName,
                                          const std::string& subjectAltName);

}  // namespace xq::test
