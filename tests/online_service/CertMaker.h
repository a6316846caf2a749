// Makes the certificates of the service's HTTPS listener at test time: a
// self-signed certificate authority and a server certificate it signs for
// 127.0.0.1 and localhost. The game side trusts the authority's file.
#pragma once

#include <string>

namespace onlinesvc {

struct CertFiles {
    std::string caCert;      // PEM, the authority the client trusts
    std::string serverCert;  // PEM, the listener's certificate
    std::string serverKey;   // PEM, its private key
};

// Writes ca.pem, server.pem and server-key.pem into `dir` (which must exist);
// false (with `why`) when a step fails.
bool MakeTestCertificates(const std::string& dir, CertFiles& out, std::string& why);

}  // namespace onlinesvc
