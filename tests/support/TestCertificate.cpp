/*
 * Builds a self-signed X.509 certificate and its EC P-256 key in memory and returns both as PEM
 * text. The certificate is filled in field by field, signed last, then written out through memory
 * BIOs; a failed step throws, and the smart pointers free the OpenSSL objects made so far.
 */
#include "support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace xq::test {

namespace {

// Carries the free function in the type, so the pointers need no stored deleter.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// The BIO keeps its buffer and does not end it with a zero, so the text is copied by length.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(n));
}

}  // namespace

TestCertificate MakeSelfSignedCertificate(const std::string& commonName,
                                          const std::string& subjectAltName, long validFromSeconds,
                                          long validToSeconds) {
  KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  Check(key != nullptr, "key");
  CertPtr cert(X509_new());
  Check(cert != nullptr, "certificate");
  // Versions are encoded from zero: 2 means X.509 v3, which extensions require.
  Check(X509_set_version(cert.get(), 2) == 1, "version");
  Check(ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1) == 1, "serial");
  Check(X509_gmtime_adj(X509_getm_notBefore(cert.get()), validFromSeconds) != nullptr,
        "not before");
  Check(X509_gmtime_adj(X509_getm_notAfter(cert.get()), validToSeconds) != nullptr, "not after");
  Check(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(cert.get());
  Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                                   -1, 0) == 1,
        "name");
  // Issuer equals subject, which with the signature by its own key makes it self-signed.
  Check(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  ExtPtr san(X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, subjectAltName.c_str()));
  Check(san != nullptr && X509_add_ext(cert.get(), san.get(), -1) == 1, "subjectAltName");
  // The signature covers the fields set above, so it must follow them; the call returns the
  // signature's length, 0 on failure.
  Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

  TestCertificate out;
  BioPtr certBio(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(certBio.get(), cert.get()) == 1, "certificate PEM");
  out.certPem = BioText(certBio.get());
  BioPtr keyBio(BIO_new(BIO_s_mem()));
  // No cipher or passphrase is given, so the key is written unencrypted.
  Check(
      PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
      "key PEM");
  out.keyPem = BioText(keyBio.get());
  return out;
}

}  // namespace xq::test
