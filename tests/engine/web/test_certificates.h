#pragma once
// A certificate authority and a server certificate for 127.0.0.1, made fresh for each test
// run, so the HTTPS tests check certificates for real without any key kept in the source.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <string>

namespace skidline::testing {

class TestCertificates {
  public:
    // `authorityName` tells apart authorities made in the same test.
    explicit TestCertificates(const std::string& authorityName = "Skidline Test Authority");
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool ok() const { return serverCertificate_ != nullptr; }
    X509* serverCertificate() const { return serverCertificate_; }
    EVP_PKEY* serverKey() const { return serverKey_; }
    // Writes the authority's certificate as PEM, for a client to trust.
    bool writeAuthority(const std::filesystem::path& file) const;

  private:
    EVP_PKEY* authorityKey_ = nullptr;
    X509* authority_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* serverCertificate_ = nullptr;
};

}  // namespace skidline::testing
