#include "test_certificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace skidline::testing {

namespace {

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    bool added = X509_add_ext(certificate, extension, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(extension);
    return added;
}

X509* makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                      EVP_PKEY* issuerKey, bool authority) {
    X509* certificate = X509_new();
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate is its own signer, so its subject name must be filled in
    // before it is copied as the issuer name.
    X509* signer = issuer ? issuer : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    // The "hash" identifier is computed from the public key, so the key must already be set.
    // "keyid:always" copies the authority's identifier, so the authority must be finished first.
    bool extended =
        authority
            ? addExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE") &&
                  addExtension(certificate, signer, NID_key_usage, "critical,keyCertSign") &&
                  addExtension(certificate, signer, NID_subject_key_identifier, "hash")
            : addExtension(certificate, signer, NID_basic_constraints, "CA:FALSE") &&
                  addExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1") &&
                  addExtension(certificate, signer, NID_authority_key_identifier, "keyid:always");
    // Signing comes last because the signature covers every field and extension set above.
    if (!extended || X509_sign(certificate, issuerKey, EVP_sha256()) == 0) {
        X509_free(certificate);
        return nullptr;
    }
    return certificate;
}

}  // namespace

TestCertificates::TestCertificates(const std::string& authorityName) {
    authorityKey_ = EVP_EC_gen("P-256");
    serverKey_ = EVP_EC_gen("P-256");
    if (!authorityKey_ || !serverKey_) return;
    authority_ =
        makeCertificate(authorityKey_, authorityName.c_str(), 1, nullptr, authorityKey_, true);
    if (!authority_) return;
    serverCertificate_ =
        makeCertificate(serverKey_, "127.0.0.1", 2, authority_, authorityKey_, false);
}

TestCertificates::~TestCertificates() {
    // OpenSSL's free functions accept null, so a half-built chain is released the same way.
    X509_free(serverCertificate_);
    X509_free(authority_);
    EVP_PKEY_free(serverKey_);
    EVP_PKEY_free(authorityKey_);
}

bool TestCertificates::writeAuthority(const std::filesystem::path& file) const {
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    bool written = PEM_write_X509(out, authority_) == 1;
    // The file is closed even after a failed write, and an error while flushing counts as failure
    // too.
    return std::fclose(out) == 0 && written;
}

}  // namespace skidline::testing
