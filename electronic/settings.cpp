#include "electronic/settings.h"

#include "common/params.h"
#include "electronic/annex.h"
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
    s.software_pin = setting(kSoftwarePinKey, "PIN del software ante la DIAN", "");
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
    return s;
}

std::string numbering_fault(const Settings& s) {
    if (s.prefix.empty() || s.prefix.size() > 10)
        return "el prefijo de la numeración (el parámetro Prefijo de la nómina electrónica) debe "
               "tener de 1 a 10 caracteres";
    if (s.range_from < 1 || s.range_to < s.range_from)
        return "el rango de numeración no está fijado: dé su primer y último consecutivo en los "
               "parámetros RangoDesde y RangoHasta de la nómina electrónica";
    if (s.software_id.empty() || s.software_pin.empty())
        return "falta el identificador o el PIN del software: dé los parámetros SoftwareId y "
               "SoftwarePin de la nómina electrónica";
    if (s.environment != kProduction && s.environment != kTestSet)
        return "el ambiente de la nómina electrónica es 1 (producción) o 2 (pruebas), no " +
               s.environment;
    return {};
}

}  // namespace electronic
