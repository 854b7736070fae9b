#include "electronic/signature.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include "electronic/annex.h"
#include "electronic/cune.h"

namespace electronic {

namespace {

const xmlChar* x(const char* s) {
    return reinterpret_cast<const xmlChar*>(s);
}

// The library's own error lines stay off the screen: each failure is told in words by the
// caller.
void quiet(const char*, int, const char*, const char*, const char*, int, const char*) {}

// xmlsec and its OpenSSL side started once for the process.
bool started(std::string& why) {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecCryptoAppInit(nullptr) >= 0 &&
             xmlSecCryptoInit() >= 0;
        xmlSecErrorsSetCallback(quiet);
    });
    if (!ok) why = "no se pudo iniciar la biblioteca de firma (xmlsec con OpenSSL)";
    return ok;
}

std::string base64(const unsigned char* data, std::size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return out;
}

// The certificate of the PKCS#12 file: its SHA-256 in base64, its issuer and serial, and
// the days it is valid.
struct Certificate {
    std::string digest, issuer, serial, der;
    std::string valid_from, valid_to;  // "2027-02-03", for the office's messages
    std::time_t from = 0, to = 0;
};

std::time_t asn1_time(const ASN1_TIME* t) {
    std::tm tm{};
    if (t == nullptr || ASN1_TIME_to_tm(t, &tm) != 1) return 0;
    return timegm(&tm);
}

std::string day_text(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

void validity(X509* cert, Certificate& c) {
    c.from = asn1_time(X509_get0_notBefore(cert));
    c.to = asn1_time(X509_get0_notAfter(cert));
    c.valid_from = day_text(c.from);
    c.valid_to = day_text(c.to);
}

// Why the certificate does not sign at `when` (expired, or not valid yet); empty when it does.
std::string validity_fault(const Certificate& c, std::time_t when) {
    if (c.to != 0 && when > c.to)
        return "el certificado de la compañía venció el " + c.valid_to +
               ": renuévelo (el parámetro Certificado de la nómina electrónica)";
    if (c.from != 0 && when < c.from)
        return "el certificado de la compañía es válido desde el " + c.valid_from;
    return {};
}

// The xs:dateTime of a signing time ("2027-02-03T10:15:00-05:00") as an instant; 0 when it
// is none.
std::time_t signing_instant(const std::string& text) {
    std::tm tm{};
    int offset_hours = 0, offset_minutes = 0;
    char sign = '+';
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &tm.tm_year, &tm.tm_mon,
                    &tm.tm_mday, &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &sign, &offset_hours,
                    &offset_minutes) < 6)
        return 0;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    const long offset = (offset_hours * 3600L + offset_minutes * 60L) * (sign == '-' ? -1 : 1);
    return timegm(&tm) - (sign == 'Z' ? 0 : offset);
}

bool read_certificate(const std::string& file, const std::string& password, Certificate& c,
                      std::string& why) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (f == nullptr) {
        why = "no se pudo abrir el certificado " + file;
        return false;
    }
    PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
    std::fclose(f);
    if (p12 == nullptr) {
        why = "el archivo " + file + " no es un certificado PKCS#12";
        return false;
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    const bool parsed = PKCS12_parse(p12, password.c_str(), &key, &cert, nullptr) == 1;
    PKCS12_free(p12);
    EVP_PKEY_free(key);
    if (!parsed || cert == nullptr) {
        X509_free(cert);
        ERR_clear_error();
        why = "no se pudo abrir el certificado " + file + " con su clave";
        return false;
    }
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert, &der);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_size = 0;
    if (size > 0)
        EVP_Digest(der, static_cast<std::size_t>(size), digest, &digest_size, EVP_sha256(),
                   nullptr);
    c.digest = base64(digest, digest_size);
    if (size > 0) c.der = base64(der, static_cast<std::size_t>(size));
    OPENSSL_free(der);
    BIO* bio = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(bio, X509_get_issuer_name(cert), 0, XN_FLAG_RFC2253);
    char* text = nullptr;
    const long n = BIO_get_mem_data(bio, &text);
    c.issuer.assign(text, static_cast<std::size_t>(n));
    BIO_free(bio);
    validity(cert, c);
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
    char* dec = BN_bn2dec(bn);
    c.serial = dec ? dec : "";
    OPENSSL_free(dec);
    BN_free(bn);
    X509_free(cert);
    return true;
}

xmlNode* child(xmlNode* parent, const char* ns, const char* name, const char* text = nullptr) {
    xmlNode* n = xmlNewChild(parent, nullptr, x(name), text ? x(text) : nullptr);
    xmlNs* found = xmlSearchNsByHref(parent->doc, parent, x(ns));
    xmlSetNs(n, found);
    return n;
}

xmlNode* find(xmlNode* from, const char* name, const char* ns) {
    for (xmlNode* n = from; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, x(name)) && n->ns && xmlStrEqual(n->ns->href, x(ns))) return n;
        if (xmlNode* inside = find(n->children, name, ns)) return inside;
    }
    return nullptr;
}

std::string dumped(xmlDoc* doc) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
    std::string s(reinterpret_cast<const char*>(out), static_cast<std::size_t>(size));
    xmlFree(out);
    return s;
}

// The certificate of an X509Certificate element (DER in base64); null when it is none.
X509* carried_certificate(xmlNode* element) {
    xmlChar* b64 = xmlNodeGetContent(element);
    std::string clean;
    for (const char* p = reinterpret_cast<const char*>(b64); p && *p; ++p)
        if (*p != '\n' && *p != '\r' && *p != ' ') clean += *p;
    xmlFree(b64);
    std::string der(clean.size() / 4 * 3 + 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(der.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    return n > 0 ? d2i_X509(nullptr, &p, n) : nullptr;
}

// The one certificate in the signature's KeyInfo, the one its key is taken from; null when
// the KeyInfo carries none or more than one.
xmlNode* key_certificate(xmlNode* signature) {
    xmlNode* info = xmlSecFindChild(signature, xmlSecNodeKeyInfo, xmlSecDSigNs);
    xmlNode* element = info ? find(info->children, "X509Certificate", kSignatureNs) : nullptr;
    if (element == nullptr || find(element->next, "X509Certificate", kSignatureNs) != nullptr)
        return nullptr;
    return element;
}

// The public key of the certificate, as the key to verify a signature with; null when the
// library cannot take it.
xmlSecKeyPtr certificate_key(X509* cert) {
    xmlSecKeyDataPtr value = xmlSecOpenSSLX509CertGetKey(cert);
    xmlSecKeyPtr key = value ? xmlSecKeyCreate() : nullptr;
    if (key == nullptr || xmlSecKeySetValue(key, value) < 0) {
        if (key) xmlSecKeyDestroy(key);
        if (value) xmlSecKeyDataDestroy(value);
        return nullptr;
    }
    return key;
}

struct Doc {
    xmlDoc* doc = nullptr;
    explicit Doc(const std::string& xml)
        : doc(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr,
                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)) {}
    ~Doc() {
        if (doc) xmlFreeDoc(doc);
    }
};

}  // namespace

struct SigningKey {
    Certificate certificate;
    xmlSecKeyPtr key = nullptr;  // none when the library could not read it: each signature fails
    SigningKey() = default;
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;
    ~SigningKey() {
        if (key) xmlSecKeyDestroy(key);
    }
};

namespace {

// The key and certificate of the PKCS#12 file, each read once.
std::shared_ptr<const SigningKey> signing_key(const std::string& file, const std::string& password,
                                              std::string& why) {
    if (!started(why)) return nullptr;
    auto k = std::make_shared<SigningKey>();
    if (!read_certificate(file, password, k->certificate, why)) return nullptr;
    k->key = xmlSecCryptoAppKeyLoad(file.c_str(), xmlSecKeyDataFormatPkcs12, password.c_str(),
                                    nullptr, nullptr);
    return k;
}

// The signature `sig` made in `ctx` with the signer's key: the key read once is lent to the
// context and taken back before the caller destroys it; without one the file is read for it.
bool sign_in(xmlSecDSigCtxPtr ctx, xmlNode* sig, const Signer& signer) {
    const bool lent = signer.key != nullptr;
    ctx->signKey =
        lent ? signer.key->key
             : xmlSecCryptoAppKeyLoad(signer.certificate.c_str(), xmlSecKeyDataFormatPkcs12,
                                      signer.password.c_str(), nullptr, nullptr);
    const bool ok = ctx->signKey != nullptr && xmlSecDSigCtxSign(ctx, sig) >= 0;
    if (lent) ctx->signKey = nullptr;
    return ok;
}

}  // namespace

bool read_password_file(const std::string& file, std::string& password, std::string& why) {
    return read_secret_file(file, "la clave del certificado", password, why);
}

bool read_secret_file(const std::string& file, const std::string& what, std::string& password,
                      std::string& why) {
    struct stat st {};
    if (file.empty() || ::stat(file.c_str(), &st) != 0) {
        why = "no se encontró el archivo que guarda " + what;
        return false;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        why = "el archivo que guarda " + what + ", " + file +
              ","
              " lo pueden leer otros usuarios: déjelo solo para su dueño (chmod 600)";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    password = s.str();
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r'))
        password.pop_back();
    if (!in.good() && !in.eof()) {
        why = "no se pudo leer el archivo que guarda " + what;
        return false;
    }
    return true;
}

bool settings_signer(const std::string& certificate, const std::string& password_file, Signer& out,
                     bool& none, std::string& why) {
    none = certificate.empty();
    if (none) return true;
    out.certificate = certificate;
    if (!read_password_file(password_file, out.password, why)) return false;
    // The certificate and its password are tried once before the month's documents, and
    // an expired one signs nothing; its key is read then for every document of the run.
    out.key = signing_key(certificate, out.password, why);
    if (!out.key) return false;
    why = validity_fault(out.key->certificate, std::time(nullptr));
    return why.empty();
}

bool signer_certificate(const Signer& signer, std::string& der_base64, std::string& why) {
    if (signer.key) {
        der_base64 = signer.key->certificate.der;
        return true;
    }
    Certificate c;
    if (!read_certificate(signer.certificate, signer.password, c, why)) return false;
    der_base64 = c.der;
    return true;
}

bool sign_security_header(const std::string& envelope, const std::string& to_id,
                          const std::string& token_id, const Signer& signer,
                          std::string& signed_envelope, std::string& why) {
    constexpr const char* kWsse =
        "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
    if (!started(why)) return false;
    Doc d(envelope);
    if (d.doc == nullptr) {
        why = "el mensaje del servicio no es un XML";
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(d.doc);
    xmlNode* security = find(root, "Security", kWsse);
    if (security == nullptr) {
        why = "el mensaje no tiene su encabezado de seguridad";
        return false;
    }
    const xmlChar* ids[] = {x("Id"), nullptr};
    xmlSecAddIDs(d.doc, root, ids);
    xmlNode* sig = xmlSecTmplSignatureCreateNsPref(d.doc, xmlSecTransformExclC14NId,
                                                   xmlSecTransformRsaSha256Id, nullptr, x("ds"));
    xmlAddChild(security, sig);
    xmlNode* ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha256Id, nullptr,
                                                   x(("#" + to_id).c_str()), nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId);
    xmlNode* key_info = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNode* str = xmlNewChild(key_info, nullptr, x("SecurityTokenReference"), nullptr);
    xmlSetNs(str, xmlNewNs(str, x(kWsse), x("wsse")));
    xmlNode* token_ref = child(str, kWsse, "Reference");
    xmlSetProp(token_ref, x("URI"), x(("#" + token_id).c_str()));
    xmlSetProp(token_ref, x("ValueType"),
               x("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#"
                 "X509v3"));
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (ctx == nullptr) {
        why = "no se pudo preparar la firma del mensaje";
        return false;
    }
    const bool ok = sign_in(ctx, sig, signer);
    xmlSecDSigCtxDestroy(ctx);
    if (!ok) {
        why = "no se pudo firmar el mensaje con el certificado " + signer.certificate;
        return false;
    }
    signed_envelope = dumped(d.doc);
    return true;
}

bool is_signed(const std::string& xml) {
    return xml.find("<ds:Signature") != std::string::npos;
}

namespace {

bool sign_with(const std::string& xml, const Signer& signer, const Certificate& cert,
               const std::string& signing_time, std::string& signed_xml, std::string& why) {
    const std::string& pkcs12_file = signer.certificate;
    // A certificate signs only while it is valid.
    if (why = validity_fault(cert, std::time(nullptr)); !why.empty()) return false;
    Doc d(xml);
    if (d.doc == nullptr) {
        why = "el documento no es un XML que se pueda firmar";
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(d.doc);
    xmlNode* content = find(root, "ExtensionContent", kExtensionNs);
    if (content == nullptr) {
        why = "el documento no tiene dónde llevar la firma (ExtensionContent)";
        return false;
    }
    // The ids tie the signature to its signed properties; each document's own.
    const std::string id = "xmldsig-" + sha384_hex(xml).substr(0, 32);
    const std::string props_id = id + "-signedprops";
    xmlNode* sig = xmlSecTmplSignatureCreateNsPref(
        d.doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha256Id, x(id.c_str()), x("ds"));
    xmlAddChild(content, sig);
    xmlNode* ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha256Id,
                                                   x((id + "-ref0").c_str()), x(""), nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlNode* props_ref = xmlSecTmplSignatureAddReference(
        sig, xmlSecTransformSha256Id, nullptr, x(("#" + props_id).c_str()),
        x("http://uri.etsi.org/01903#SignedProperties"));
    (void)props_ref;
    // The key's certificate is signed too: a third reference, to the KeyInfo.
    const std::string key_info_id = id + "-keyinfo";
    xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha256Id, nullptr,
                                    x(("#" + key_info_id).c_str()), nullptr);
    xmlNode* key_info = xmlSecTmplSignatureEnsureKeyInfo(sig, x(key_info_id.c_str()));
    xmlAddID(nullptr, d.doc, x(key_info_id.c_str()), xmlHasProp(key_info, x("Id")));
    xmlSecTmplKeyInfoAddX509Data(key_info);
    // The qualifying properties: when, with which certificate, under which policy, as whom.
    xmlNode* object = xmlSecTmplSignatureAddObject(sig, nullptr, nullptr, nullptr);
    xmlNode* qp = xmlNewChild(object, nullptr, x("QualifyingProperties"), nullptr);
    xmlSetNs(qp, xmlNewNs(qp, x(kXadesNs), x("xades")));
    xmlSetProp(qp, x("Target"), x(("#" + id).c_str()));
    xmlNode* sp = child(qp, kXadesNs, "SignedProperties");
    xmlAttr* sp_id = xmlSetProp(sp, x("Id"), x(props_id.c_str()));
    xmlAddID(nullptr, d.doc, x(props_id.c_str()), sp_id);
    xmlNode* ssp = child(sp, kXadesNs, "SignedSignatureProperties");
    child(ssp, kXadesNs, "SigningTime", signing_time.c_str());
    xmlNode* certs = child(ssp, kXadesNs, "SigningCertificate");
    xmlNode* c = child(certs, kXadesNs, "Cert");
    xmlNode* digest = child(c, kXadesNs, "CertDigest");
    xmlSetProp(child(digest, kSignatureNs, "DigestMethod"), x("Algorithm"),
               x("http://www.w3.org/2001/04/xmlenc#sha256"));
    child(digest, kSignatureNs, "DigestValue", cert.digest.c_str());
    xmlNode* serial = child(c, kXadesNs, "IssuerSerial");
    child(serial, kSignatureNs, "X509IssuerName", cert.issuer.c_str());
    child(serial, kSignatureNs, "X509SerialNumber", cert.serial.c_str());
    xmlNode* policy =
        child(child(ssp, kXadesNs, "SignaturePolicyIdentifier"), kXadesNs, "SignaturePolicyId");
    xmlNode* policy_id = child(policy, kXadesNs, "SigPolicyId");
    child(policy_id, kXadesNs, "Identifier", kSignaturePolicy);
    child(policy_id, kXadesNs, "Description", kSignaturePolicyDescription);
    xmlNode* hash = child(policy, kXadesNs, "SigPolicyHash");
    xmlSetProp(child(hash, kSignatureNs, "DigestMethod"), x("Algorithm"),
               x("http://www.w3.org/2001/04/xmlenc#sha256"));
    child(hash, kSignatureNs, "DigestValue", kSignaturePolicyHash);
    child(child(child(ssp, kXadesNs, "SignerRole"), kXadesNs, "ClaimedRoles"), kXadesNs,
          "ClaimedRole", kSignerRole);

    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (ctx == nullptr) {
        why = "no se pudo preparar la firma";
        return false;
    }
    const bool ok = sign_in(ctx, sig, signer);
    xmlSecDSigCtxDestroy(ctx);
    if (!ok) {
        why = "no se pudo firmar el documento con el certificado " + pkcs12_file;
        return false;
    }
    signed_xml = dumped(d.doc);
    return true;
}

}  // namespace

bool sign_document(const std::string& xml, const std::string& pkcs12_file,
                   const std::string& password, const std::string& signing_time,
                   std::string& signed_xml, std::string& why) {
    if (!started(why)) return false;
    Signer signer{pkcs12_file, password, nullptr};
    Certificate cert;
    if (!read_certificate(pkcs12_file, password, cert, why)) return false;
    return sign_with(xml, signer, cert, signing_time, signed_xml, why);
}

bool sign_document(const std::string& xml, const Signer& signer, const std::string& signing_time,
                   std::string& signed_xml, std::string& why) {
    if (!signer.key)
        return sign_document(xml, signer.certificate, signer.password, signing_time, signed_xml,
                             why);
    if (!started(why)) return false;
    return sign_with(xml, signer, signer.key->certificate, signing_time, signed_xml, why);
}

bool verify_signature(const std::string& xml, std::string& why, std::time_t when) {
    if (!started(why)) return false;
    Doc d(xml);
    if (d.doc == nullptr) {
        why = "el XML no se puede leer";
        return false;
    }
    xmlNode* root = xmlDocGetRootElement(d.doc);
    xmlNode* sig = xmlSecFindNode(root, xmlSecNodeSignature, xmlSecDSigNs);
    // The certificate of the signature's key, read once for its validity and its key.
    xmlNode* key_element = sig ? key_certificate(sig) : nullptr;
    X509* key_cert = key_element ? carried_certificate(key_element) : nullptr;
    // The certificate the signature carries held at the signing time, or at `when`.
    xmlNode* c = when == 0 ? nullptr : find(root, "X509Certificate", kSignatureNs);
    if (c != nullptr) {
        if (X509* cert = c == key_element ? key_cert : carried_certificate(c)) {
            Certificate k;
            validity(cert, k);
            if (cert != key_cert) X509_free(cert);
            xmlNode* t = find(root, "SigningTime", kXadesNs);
            xmlChar* tt = t ? xmlNodeGetContent(t) : nullptr;
            const std::time_t signed_at =
                signing_instant(tt ? reinterpret_cast<const char*>(tt) : "");
            xmlFree(tt);
            const std::time_t at = when != kAtSigningTime ? when : signed_at;
            if (const std::string fault = validity_fault(k, at ? at : std::time(nullptr));
                !fault.empty()) {
                X509_free(key_cert);
                why = "la firma no vale: " + fault;
                return false;
            }
        }
    }
    if (sig == nullptr) {
        why = "el documento no está firmado";
        return false;
    }
    // The signed properties are found by their Id.
    const xmlChar* ids[] = {x("Id"), nullptr};
    xmlSecAddIDs(d.doc, root, ids);
    // The key is the certificate the signature carries; whose it is, the service checks. It
    // is taken from the certificate itself: a key manager would load the system's whole
    // certificate bundle for each document and then not verify against it.
    xmlSecKeyPtr key = key_cert ? certificate_key(key_cert) : nullptr;
    X509_free(key_cert);
    xmlSecKeysMngrPtr keys = nullptr;
    if (key == nullptr) {
        keys = xmlSecKeysMngrCreate();
        if (keys == nullptr || xmlSecCryptoAppDefaultKeysMngrInit(keys) < 0) {
            if (keys) xmlSecKeysMngrDestroy(keys);
            why = "no se pudo preparar la verificación de la firma";
            return false;
        }
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(keys);
    if (ctx == nullptr) {
        if (key) xmlSecKeyDestroy(key);
        if (keys) xmlSecKeysMngrDestroy(keys);
        why = "no se pudo preparar la verificación de la firma";
        return false;
    }
    ctx->signKey = key;
    ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    const bool ran = xmlSecDSigCtxVerify(ctx, sig) >= 0;
    const bool valid = ran && ctx->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(ctx);
    if (keys) xmlSecKeysMngrDestroy(keys);
    if (!valid) why = "la firma no corresponde al documento";
    return valid;
}

}  // namespace electronic
