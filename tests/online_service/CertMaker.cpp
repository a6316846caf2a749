/*
 * Builds a two-certificate chain in memory with OpenSSL and writes it as PEM files. Two P-256 keys
 * are made first, then both certificates are filled in, linked by issuer name, given their
 * extensions and signed with the authority's key, and only then written. Smart pointers own the
 * OpenSSL objects, so an early return on a failed step releases what was made. The authority's
 * private key is not written, so nothing more can be signed once the call returns.
 */
#include "CertMaker.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace onlinesvc {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* x) const { X509_free(x); }
};
struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;
using FilePtr = std::unique_ptr<FILE, FileClose>;

// The context lets OpenSSL derive values such as "hash" and "keyid" from the two certificates, so
// their keys must be set before this call. X509_add_ext stores a copy, which is why the extension
// is freed on both outcomes.
bool AddExt(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) {
        return false;
    }
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

CertPtr NewCert(EVP_PKEY* key, const char* commonName, long serial)
{
    CertPtr cert(X509_new());
    if (!cert) {
        return cert;
    }
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour ago, so that a clock slightly behind still accepts the certificate,
    // until 30 days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600L);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tolvane test service"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

bool WriteCert(const std::string& path, X509* cert)
{
    FilePtr f(std::fopen(path.c_str(), "wb"));
    return f && PEM_write_X509(f.get(), cert) == 1;
}

bool WriteKey(const std::string& path, EVP_PKEY* key)
{
    FilePtr f(std::fopen(path.c_str(), "wb"));
    // No cipher and no passphrase callback: the key is written unencrypted, and the listener can
    // load it without a password.
    return f && PEM_write_PrivateKey(f.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
}

}  // namespace

bool MakeTestCertificates(const std::string& dir, CertFiles& out, std::string& why)
{
    KeyPtr caKey(EVP_EC_gen("P-256"));
    KeyPtr serverKey(EVP_EC_gen("P-256"));
    if (!caKey || !serverKey) {
        why = "key generation failed";
        return false;
    }
    CertPtr ca = NewCert(caKey.get(), "Tolvane test authority", 1);
    CertPtr server = NewCert(serverKey.get(), "127.0.0.1", 2);
    if (!ca || !server) {
        why = "certificate allocation failed";
        return false;
    }
    // The authority names itself as issuer, and the server certificate names the authority; a
    // client follows these names to build the chain.
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    // The order matters: the server's authority key identifier is copied from the authority's
    // subject key identifier, so that one has to be added first.
    const bool extOk = AddExt(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE") &&
                       AddExt(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") &&
                       AddExt(ca.get(), ca.get(), NID_subject_key_identifier, "hash") &&
                       AddExt(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") &&
                       AddExt(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
                       AddExt(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") &&
                       AddExt(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                       AddExt(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
    if (!extOk) {
        why = "certificate extensions failed";
        return false;
    }
    // Signing comes last because the signature covers the names and extensions; a later change to
    // either certificate would invalidate it.
    if (X509_sign(ca.get(), caKey.get(), EVP_sha256()) <= 0 || X509_sign(server.get(), caKey.get(), EVP_sha256()) <= 0) {
        why = "signing failed";
        return false;
    }
    const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    out.caCert = base + "ca.pem";
    out.serverCert = base + "server.pem";
    out.serverKey = base + "server-key.pem";
    if (!WriteCert(out.caCert, ca.get()) || !WriteCert(out.serverCert, server.get()) ||
        !WriteKey(out.serverKey, serverKey.get())) {
        why = "cannot write the certificate files into " + dir;
        return false;
    }
    return true;
}

}  // namespace onlinesvc
