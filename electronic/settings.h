// What the office sets once for its electronic payroll documents, as named parameters
// (`nomina param CLAVE --valor V`): the numbering's prefix and range, the software's
// identifier and PIN, the environment and the service's address, the certificate, and the
// employer's place. The certificate's password is never a parameter: the parameter names
// the file that holds it (readable by its owner alone), so that it is never in the
// database nor on a command line; the software's PIN is kept the same way.
#pragma once

#include <string>

namespace electronic {

struct Settings {
    std::string prefix;                  // NomElec:Prefijo ("NE")
    long range_from = 0;                 // NomElec:RangoDesde (1)
    long range_to = 0;                   // NomElec:RangoHasta (0: not set)
    std::string software_id;             // NomElec:SoftwareId
    std::string software_pin;            // read from the file NomElec:ArchivoPin names
    std::string pin_file;                // NomElec:ArchivoPin: the file holding the PIN
    std::string pin_fault;               // why that file could not be read
    bool pin_left_in_parameter = false;  // NomElec:SoftwarePin holds a value (never used)
    std::string environment;             // NomElec:Ambiente: "2" test set (default), "1" production
    std::string endpoint;                // NomElec:Url: the service's address
    std::string certificate;             // NomElec:Certificado: the PKCS#12 file
    std::string password_file;           // NomElec:ClaveCertificado: the file holding its password
    std::string department, city, address;  // NomElec:Departamento, Municipio, Direccion
    std::string test_set;                   // NomElec:SetPruebas: the test set's identifier
    long timeout = 30;                      // NomElec:Espera: seconds an answer is waited for
    long attempts = 3;         // NomElec:Intentos: postings of a message the service erred on
    double pause_seconds = 2;  // NomElec:Pausa: seconds before the second one (twice: third)
};

// The settings, each created with its default on the first read.
Settings read_settings();

// Why the settings cannot number a document (an empty range, no software identifier or
// PIN, an environment that is neither); empty when they can.
std::string numbering_fault(const Settings& s);

// The keys, for the texts that name them.
inline constexpr const char* kPrefixKey = "NomElec:Prefijo";
inline constexpr const char* kRangeFromKey = "NomElec:RangoDesde";
inline constexpr const char* kRangeToKey = "NomElec:RangoHasta";
inline constexpr const char* kSoftwareIdKey = "NomElec:SoftwareId";
inline constexpr const char* kSoftwarePinKey = "NomElec:SoftwarePin";
inline constexpr const char* kPinFileKey = "NomElec:ArchivoPin";
inline constexpr const char* kEnvironmentKey = "NomElec:Ambiente";
inline constexpr const char* kEndpointKey = "NomElec:Url";
inline constexpr const char* kCertificateKey = "NomElec:Certificado";
inline constexpr const char* kPasswordFileKey = "NomElec:ClaveCertificado";

}  // namespace electronic
