// The document's signature: XAdES-EPES under the tax authority's signature policy, made with
// the company's PKCS#12 certificate inside the document's extension, and its verification.
// The certificate's password is read from the file the settings name and held only while
// signing: never written, traced or shown.
#pragma once

#include <ctime>
#include <memory>
#include <string>

namespace electronic {

// The password kept in `file`, its last line end taken off; false with `why` when the file
// cannot be read or others than its owner may read it.
bool read_password_file(const std::string& file, std::string& password, std::string& why);
// The same for any secret kept so (the software's PIN); `what` names it in `why` ("el PIN
// del software").
bool read_secret_file(const std::string& file, const std::string& what, std::string& secret,
                      std::string& why);

// The document `xml` signed with the certificate and key of the PKCS#12 file; `signing_time`
// the xs:dateTime of the signature ("2027-02-03T10:15:00-05:00"). False with `why` (never
// naming the password) when the file or the document cannot be used.
bool sign_document(const std::string& xml, const std::string& pkcs12_file,
                   const std::string& password, const std::string& signing_time,
                   std::string& signed_xml, std::string& why);

// True when the document carries a signature whose references and value hold with the
// certificate it carries; with `when`, that certificate valid then (kAtSigningTime: at the
// signature's own SigningTime); `why` says what does not.
inline constexpr std::time_t kAtSigningTime = -1;
bool verify_signature(const std::string& xml, std::string& why, std::time_t when = 0);

// The company's key and certificate read from its PKCS#12 file once (signature.cpp).
struct SigningKey;

// The company's certificate for a run's documents, its password read once from its file;
// `key` its key and certificate read once a run (settings_signer), or none (each signature
// reads the file).
struct Signer {
    std::string certificate, password;
    std::shared_ptr<const SigningKey> key = nullptr;
};

// The document `xml` signed as the overload above does, with the signer's key read once.
bool sign_document(const std::string& xml, const Signer& signer, const std::string& signing_time,
                   std::string& signed_xml, std::string& why);
// The signer of the settings' certificate and password file; false with `why` when they
// cannot be used. `none` is true (and nothing read) when no certificate is set.
bool settings_signer(const std::string& certificate, const std::string& password_file, Signer& out,
                     bool& none, std::string& why);

// The certificate of the signer, DER in base64 (the security header's token).
bool signer_certificate(const Signer& signer, std::string& der_base64, std::string& why);

// The SOAP message `envelope` with a signature in its wsse:Security header over the element
// whose wsu:Id is `to_id` (the message's address), its key named by the token `token_id`.
bool sign_security_header(const std::string& envelope, const std::string& to_id,
                          const std::string& token_id, const Signer& signer,
                          std::string& signed_envelope, std::string& why);

// True when the document carries a signature at all.
bool is_signed(const std::string& xml);

}  // namespace electronic
