// The document's XAdES-EPES signature with a certificate the test makes itself: it verifies,
// names the policy and the certificate, and fails once a figure is changed; the password's
// file must be its owner's alone, and a wrong password is refused without showing it.
#include "electronic/signature.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "electronic/annex.h"
#include "electronic/checks.h"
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

}  // namespace signature_test
