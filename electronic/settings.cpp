#include "electronic/settings.h"

#include <cctype>

#include "common/params.h"
#include "electronic/annex.h"
#include "electronic/signature.h"
#include "runtime/text.h"

namespace electronic {

namespace {

std::string setting(const char* key, const char* description, const char* def,
                    const char* type = "Alfanumerica") {
    return rt::clip(LEERVSV(key, 0, description, type, def));
}

}  // namespace

Settings read_settings() {
    Settings s;
    s.prefix = setting(kPrefixKey, "Prefijo de la numeración de la nómina electrónica", "NE");
    s.range_from = static_cast<long>(rt::to_number(
        setting(kRangeFromKey, "Primer consecutivo del rango autorizado", "1", "Numerica")));
    s.range_to = static_cast<long>(rt::to_number(
        setting(kRangeToKey, "Último consecutivo del rango autorizado", "0", "Numerica")));
    s.software_id = setting(kSoftwareIdKey, "Identificador del software ante la DIAN", "");
    // The PIN is a secret: kept in a file its owner alone reads, named by a parameter, as
    // the certificate's password is. A PIN left in the old parameter is never used.
    s.pin_file =
        setting(kPinFileKey,
                "Archivo que guarda el PIN del software ante la DIAN (solo su dueño lo lee)", "");
    s.pin_left_in_parameter =
        !setting(kSoftwarePinKey, "PIN del software ante la DIAN", "").empty();
    if (!s.pin_file.empty() &&
        !read_secret_file(s.pin_file, "el PIN del software", s.software_pin, s.pin_fault))
        s.software_pin.clear();
    s.environment = setting(kEnvironmentKey, "Ambiente: 2 set de pruebas, 1 producción", kTestSet);
    s.endpoint = setting(kEndpointKey, "Dirección del servicio web de la DIAN",
                         "https://vpfe-hab.dian.gov.co/WcfDianCustomerServices.svc");
    s.certificate = setting(kCertificateKey, "Archivo PKCS#12 del certificado de la compañía", "");
    s.password_file = setting(
        kPasswordFileKey, "Archivo que guarda la clave del certificado (solo su dueño lo lee)", "");
    s.department = setting("NomElec:Departamento", "Departamento del empleador (DIVIPOLA)", "");
    s.city = setting("NomElec:Municipio", "Municipio del empleador (DIVIPOLA)", "");
    s.address = setting("NomElec:Direccion", "Dirección del empleador", "");
    s.test_set = setting("NomElec:SetPruebas", "Identificador del set de pruebas de la DIAN", "");
    s.timeout = static_cast<long>(rt::to_number(setting(
        "NomElec:Espera", "Segundos que se espera la respuesta del servicio", "30", "Numerica")));
    if (s.timeout <= 0) s.timeout = 30;
    s.attempts = static_cast<long>(rt::to_number(
        setting("NomElec:Intentos",
                "Veces que se envía un mensaje al que el servicio respondió con un error suyo", "3",
                "Numerica")));
    if (s.attempts < 1) s.attempts = 1;
    s.pause_seconds = rt::to_number(setting(
        "NomElec:Pausa", "Segundos de pausa antes de enviar de nuevo un mensaje", "2", "Numerica"));
    if (s.pause_seconds < 0) s.pause_seconds = 0;
    return s;
}

std::string numbering_fault(const Settings& s) {
    if (s.prefix.empty() || s.prefix.size() > 10)
        return "el prefijo de la numeración (el parámetro Prefijo de la nómina electrónica) debe "
               "tener de 1 a 10 caracteres";
    // The number is the prefix followed by the consecutive, with no other character
    // (NIE012): a dash or a blank of the prefix would go into it.
    for (const char c : s.prefix)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return "el prefijo de la numeración '" + s.prefix +
                   "' (el parámetro Prefijo de la nómina electrónica) lleva solo letras y "
                   "números: el número del documento es el prefijo seguido del consecutivo, sin "
                   "otros caracteres (regla NIE012)";
    if (s.range_from < 1 || s.range_to < s.range_from)
        return "el rango de numeración no está fijado: dé su primer y último consecutivo en los "
               "parámetros RangoDesde y RangoHasta de la nómina electrónica";
    if (!s.pin_fault.empty()) return s.pin_fault;
    if (s.software_pin.empty() && s.pin_left_in_parameter)
        return "el PIN del software no se guarda en un parámetro: escríbalo en un archivo que "
               "solo su dueño lea y dé ese archivo en el parámetro ArchivoPin de la nómina "
               "electrónica (el valor del parámetro SoftwarePin no se usa)";
    if (s.software_id.empty() || s.software_pin.empty())
        return "falta el identificador o el PIN del software: dé el parámetro SoftwareId y, en el "
               "parámetro ArchivoPin de la nómina electrónica, el archivo que guarda el PIN";
    if (s.environment != kProduction && s.environment != kTestSet)
        return "el ambiente de la nómina electrónica es 1 (producción) o 2 (pruebas), no " +
               s.environment;
    return {};
}

}  // namespace electronic
