// The document's XAdES-EPES signature with a certificate the test makes itself: it verifies,
// names the policy and the certificate, and fails once a figure is changed; the password's
// file must be its owner's alone, and a wrong password is refused without showing it.
#include "electronic/signature.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>

#include "electronic/annex.h"
#include "electronic/checks.h"
#include "electronic/colombia_time.h"
#include "electronic/sending.h"
#include "electronic/xml.h"
#include "testkit/testkit.h"

namespace signature_test {

using namespace electronic;

// A self-signed certificate and its key in a PKCS#12 file of the test's folder.
std::string make_certificate(testkit::TempDir& dir, const std::string& password) {
    const std::string key = dir.file("k.pem"), cert = dir.file("c.pem"), p12 = dir.file("c.p12");
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
        " -days 2 -subj '/CN=Taller Los Andes SAS/O=Taller Los Andes/C=CO' 2>/dev/null && "
        "openssl pkcs12 -export -inkey " +
        key + " -in " + cert + " -out " + p12 + " -passout pass:" + password + " 2>/dev/null";
    EXPECT_EQ(std::system(make.c_str()), 0) << make;
    return p12;
}

std::string unsigned_document() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NominaIndividual xmlns=\"" +
           std::string(kIndividualNamespace) + "\" xmlns:ext=\"" + kExtensionNs + "\" xmlns:ds=\"" +
           kSignatureNs +
           "\">"
           "<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent/></ext:UBLExtension>"
           "</ext:UBLExtensions><DevengadosTotal>2170000.00</DevengadosTotal>"
           "<DeduccionesTotal>152000.00</DeduccionesTotal>"
           "<ComprobanteTotal>2018000.00</ComprobanteTotal></NominaIndividual>";
}

TEST(ElectronicSignature, VerifiesNamesThePolicyAndBreaksWhenAFigureChanges) {
    testkit::TempDir dir;
    const std::string p12 = make_certificate(dir, "clave-de-prueba");
    std::string signed_xml, why;
    ASSERT_TRUE(sign_document(unsigned_document(), p12, "clave-de-prueba",
                              "2027-02-03T10:15:00-05:00", signed_xml, why))
        << why;
    EXPECT_TRUE(is_signed(signed_xml));
    EXPECT_TRUE(verify_signature(signed_xml, why)) << why << "\n" << signed_xml;
    for (const std::string& part :
         {std::string("<xades:SigningTime>2027-02-03T10:15:00-05:00</xades:SigningTime>"),
          std::string("<xades:Identifier>") + kSignaturePolicy + "</xades:Identifier>",
          std::string(kSignaturePolicyHash), std::string("CN=Taller Los Andes SAS"),
          std::string("<xades:ClaimedRole>supplier</xades:ClaimedRole>"),
          std::string("Type=\"http://uri.etsi.org/01903#SignedProperties\""),
          std::string("<ds:X509Certificate>")})
        EXPECT_NE(signed_xml.find(part), std::string::npos) << part << "\n" << signed_xml;
    // The password is nowhere in the document.
    EXPECT_EQ(signed_xml.find("clave-de-prueba"), std::string::npos);
    // A changed total, or a changed signing time, no longer verifies.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"2018000.00", "2019000.00"},
                                   {"2027-02-03T10:15:00", "2027-02-04T10:15:00"}}) {
        std::string spoiled = signed_xml;
        spoiled.replace(spoiled.find(from), from.size(), to);
        EXPECT_FALSE(verify_signature(spoiled, why)) << from;
    }
    EXPECT_FALSE(verify_signature(unsigned_document(), why));
    EXPECT_EQ(why, "el documento no está firmado");
}

TEST(ElectronicSignature, ThePasswordsFileIsItsOwnersAndAWrongOneIsNotShown) {
    testkit::TempDir dir;
    const std::string p12 = make_certificate(dir, "clave-de-prueba");
    const std::string file = dir.file("clave.txt");
    std::ofstream(file) << "clave-de-prueba\n";
    ::chmod(file.c_str(), 0644);
    std::string password, why;
    EXPECT_FALSE(read_password_file(file, password, why));
    EXPECT_NE(why.find("lo pueden leer otros usuarios"), std::string::npos) << why;
    ::chmod(file.c_str(), 0600);
    ASSERT_TRUE(read_password_file(file, password, why)) << why;
    EXPECT_EQ(password, "clave-de-prueba");
    std::string signed_xml;
    EXPECT_FALSE(sign_document(unsigned_document(), p12, "otra-clave-secreta",
                               "2027-02-03T10:15:00-05:00", signed_xml, why));
    EXPECT_NE(why.find("con su clave"), std::string::npos) << why;
    EXPECT_EQ(why.find("otra-clave-secreta"), std::string::npos) << why;
}

// A certificate valid from `from_days` to `to_days` days from now (negative: past), in a
// PKCS#12 file of the test's folder, made with OpenSSL's own calls.
std::string dated_certificate(testkit::TempDir& dir, const std::string& password, long from_days,
                              long to_days) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 7);
    X509_gmtime_adj(X509_getm_notBefore(cert), from_days * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(cert), to_days * 86400L);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Taller Vencido SAS"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    PKCS12* p12 = PKCS12_create(password.c_str(), "empresa", key, cert, nullptr, 0, 0, 0, 0, 0);
    const std::string file = dir.file("vencido.p12");
    FILE* f = std::fopen(file.c_str(), "wb");
    i2d_PKCS12_fp(f, p12);
    std::fclose(f);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    return file;
}

// The signature signs the key's certificate too (three references: the document, its signed
// properties and the KeyInfo) and names the policy with its description.
TEST(ElectronicSignature, SignsTheKeyInfoAndDescribesThePolicy) {
    testkit::TempDir dir;
    const std::string p12 = make_certificate(dir, "clave-de-prueba");
    std::string signed_xml, why;
    ASSERT_TRUE(sign_document(unsigned_document(), p12, "clave-de-prueba",
                              colombia_now().date_time(), signed_xml, why))
        << why;
    EXPECT_TRUE(verify_signature(signed_xml, why)) << why;
    const std::regex reference("<ds:Reference ");
    EXPECT_EQ(std::distance(std::sregex_iterator(signed_xml.begin(), signed_xml.end(), reference),
                            std::sregex_iterator()),
              3)
        << signed_xml;
    std::smatch id;
    ASSERT_TRUE(std::regex_search(signed_xml, id, std::regex("<ds:KeyInfo Id=\"([^\"]+)\"")))
        << signed_xml;
    EXPECT_NE(signed_xml.find("URI=\"#" + id[1].str() + "\""), std::string::npos) << signed_xml;
    EXPECT_NE(signed_xml.find(std::string("<xades:Description>") + kSignaturePolicyDescription +
                              "</xades:Description>"),
              std::string::npos)
        << signed_xml;
    // A changed certificate in the KeyInfo no longer verifies.
    std::string spoiled = signed_xml;
    const std::size_t at = spoiled.find("<ds:X509Certificate>") + 40;
    spoiled[at] = spoiled[at] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(verify_signature(spoiled, why));
}

// The run's signer reads the certificate once and signs every document of the run with it:
// each signature is byte for byte the one the certificate read for it alone makes, and each
// verifies; one whose KeyInfo carries another valid certificate does not.
TEST(ElectronicSignature, TheRunsSignerReadsTheCertificateOnceForEveryDocument) {
    testkit::TempDir dir;
    const std::string p12 = make_certificate(dir, "clave-de-prueba");
    const std::string password_file = dir.file("clave.txt");
    std::ofstream(password_file) << "clave-de-prueba\n";
    ::chmod(password_file.c_str(), 0600);
    Signer signer;
    bool none = true;
    std::string why;
    ASSERT_TRUE(settings_signer(p12, password_file, signer, none, why)) << why;
    ASSERT_FALSE(none);
    ASSERT_NE(signer.key, nullptr);
    const std::string when = colombia_now().date_time();
    std::string document = unsigned_document(), signed_xml;
    for (const std::string total : {"2018000.00", "1.00", "999999999.99"}) {
        document.replace(
            document.find("<ComprobanteTotal>") + 18,
            document.find("</ComprobanteTotal>") - document.find("<ComprobanteTotal>") - 18, total);
        std::string alone;
        ASSERT_TRUE(sign_document(document, signer, when, signed_xml, why)) << why;
        ASSERT_TRUE(sign_document(document, p12, "clave-de-prueba", when, alone, why)) << why;
        EXPECT_EQ(signed_xml, alone) << total;
        EXPECT_TRUE(verify_signature(signed_xml, why, kAtSigningTime)) << total << ": " << why;
    }
    // The same document carrying the certificate of another company in its KeyInfo.
    testkit::TempDir other_dir;
    Signer other;
    ASSERT_TRUE(settings_signer(make_certificate(other_dir, "clave-de-prueba"), password_file,
                                other, none, why))
        << why;
    std::string other_der;
    ASSERT_TRUE(signer_certificate(other, other_der, why)) << why;
    std::string spoiled = signed_xml;
    const std::size_t from = spoiled.find("<ds:X509Certificate>") + 20;
    spoiled.replace(from, spoiled.find("</ds:X509Certificate>") - from, other_der);
    EXPECT_FALSE(verify_signature(spoiled, why));
    EXPECT_EQ(why, "la firma no corresponde al documento");
}

// An expired certificate signs nothing; a document it signed while it was valid fails the
// check of one still to be sent, and holds for one signed and accepted back then.
TEST(ElectronicSignature, AnExpiredCertificateSignsNothingAndFailsTheCheck) {
    testkit::TempDir dir;
    const std::string p12 = dated_certificate(dir, "clave-de-prueba", -30, -1);
    std::string signed_xml, why;
    EXPECT_FALSE(sign_document(unsigned_document(), p12, "clave-de-prueba",
                               colombia_now().date_time(), signed_xml, why));
    EXPECT_NE(why.find("el certificado de la compañía venció el "), std::string::npos) << why;
    const std::string unused = dir.file("clave.txt");
    std::ofstream(unused) << "clave-de-prueba\n";
    ::chmod(unused.c_str(), 0600);
    Signer signer;
    bool none = true;
    EXPECT_FALSE(settings_signer(p12, unused, signer, none, why));
    EXPECT_NE(why.find("venció"), std::string::npos) << why;

    // Signed inside its validity (a certificate valid until tomorrow, signed today): the
    // check of a document to be sent the day after tomorrow fails it.
    const std::string valid = make_certificate(dir, "clave-de-prueba");
    ASSERT_TRUE(sign_document(unsigned_document(), valid, "clave-de-prueba",
                              colombia_now().date_time(), signed_xml, why))
        << why;
    EXPECT_TRUE(verify_signature(signed_xml, why, kAtSigningTime)) << why;
    EXPECT_FALSE(verify_signature(signed_xml, why, std::time(nullptr) + 3 * 86400));
    EXPECT_NE(why.find("venció"), std::string::npos) << why;
}

// Production's message carries the zip alone, no file name; the test set's names it. The
// package's names are the annex's: "z" or "nie"/"niae", the NIT in ten digits, the
// provider's 000, the year and the consecutive in eight hexadecimal digits.
TEST(ElectronicPackage, TheMessagesAndThePackagesNames) {
    struct Case {
        const char *type, *nit, *date;
        long consecutive;
        const char *extension, *name;
    };
    const std::vector<Case> names = {
        {"102", "900123456", "2027-02-03", 1, "xml",
         "nie0900123456000270000000"
         "1.xml"},
        {"102", "900123456", "2027-02-03", 1, "zip",
         "z0900123456000270000000"
         "1.zip"},
        {"103", "900123456", "2027-02-03", 255, "xml",
         "niae090012345600027000000"
         "ff.xml"},
        {"102", "8001234567", "2026-12-31", 4096, "xml",
         "nie8001234567000260000100"
         "0.xml"},
    };
    for (const Case& c : names)
        EXPECT_EQ(package_name(c.type, c.nit, c.date, c.consecutive, c.extension), c.name);
    testkit::TempDir dir;
    const Signer signer{make_certificate(dir, "clave-de-prueba"), "clave-de-prueba"};
    std::string why;
    const std::string production =
        send_message("https://vpfe.dian.gov.co/WcfDianCustomerServices.svc", kProduction, "",
                     "z0900123456000270000000"
                     "1.zip",
                     "PK", signer, why);
    ASSERT_FALSE(production.empty()) << why;
    EXPECT_NE(production.find("<wcf:SendNominaSync><wcf:contentFile>"), std::string::npos)
        << production;
    EXPECT_EQ(production.find("fileName"), std::string::npos) << production;
    const std::string test_set =
        send_message("https://vpfe-hab.dian.gov.co/WcfDianCustomerServices.svc", kTestSet, "set-1",
                     "z0900123456000270000000"
                     "1.zip",
                     "PK", signer, why);
    EXPECT_NE(test_set.find("<wcf:SendTestSetAsync><wcf:fileName>z0900123456000270000000"
                            "1.zip</wcf:fileName>"),
              std::string::npos)
        << test_set;
}

}  // namespace signature_test
