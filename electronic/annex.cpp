#include "electronic/annex.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/text.h"

namespace electronic {

std::string qr_address(std::string_view environment) {
    return environment == kProduction
               ? "https://catalogo-vpfe.dian.gov.co/document/searchqr?documentkey="
               : "https://catalogo-vpfe-hab.dian.gov.co/document/searchqr?documentkey=";
}

const std::vector<Group>& groups() {
    static const std::vector<Group> all = {
        {"Basico", "salario básico por los días trabajados", false},
        {"Transporte", "auxilio de transporte", false},
        {"HED", "horas extras diurnas", false},
        {"HEN", "horas extras nocturnas", false},
        {"HRN", "recargo nocturno", false},
        {"HEDDF", "horas extras diurnas dominicales y festivas", false},
        {"HRDDF", "recargo diurno dominical y festivo", false},
        {"HENDF", "horas extras nocturnas dominicales y festivas", false},
        {"HRNDF", "recargo nocturno dominical y festivo", false},
        {"VacacionesComunes", "vacaciones disfrutadas", false},
        {"VacacionesCompensadas", "vacaciones compensadas en dinero", false},
        {"Primas", "prima de servicios", false},
        {"Cesantias", "cesantías", false},
        {"InteresesCesantias", "intereses sobre cesantías", false},
        {"IncapacidadComun", "incapacidad de origen común", false},
        {"IncapacidadProfesional", "incapacidad por enfermedad laboral", false},
        {"IncapacidadLaboral", "incapacidad por accidente de trabajo", false},
        {"LicenciaMP", "licencia de maternidad o paternidad", false},
        {"LicenciaR", "licencia remunerada", false},
        {"LicenciaNR", "licencia no remunerada", false},
        {"BonificacionS", "bonificación salarial", false},
        {"BonificacionNS", "bonificación no salarial", false},
        {"AuxilioS", "auxilio salarial", false},
        {"AuxilioNS", "auxilio no salarial", false},
        {"OtroConceptoS", "otro concepto salarial", false},
        {"OtroConceptoNS", "otro concepto no salarial", false},
        {"Comision", "comisiones", false},
        {"Anticipo", "anticipo de nómina pagado", false},
        {"Indemnizacion", "indemnización", false},
        {"Salud", "aporte a salud", true},
        {"FondoPension", "aporte a pensión", true},
        {"FondoSP", "fondo de solidaridad pensional", true},
        {"Sindicato", "cuota sindical", true},
        {"Libranza", "libranza", true},
        {"AnticipoDeducido", "descuento de anticipo", true},
        {"OtraDeduccion", "otra deducción", true},
        {"PensionVoluntaria", "aporte voluntario a pensión", true},
        {"RetencionFuente", "retención en la fuente", true},
        {"AFC", "ahorro en cuenta AFC", true},
        {"Cooperativa", "cooperativa o fondo de empleados", true},
        {"EmbargoFiscal", "embargo fiscal", true},
        {"Deuda", "deuda con el empleador", true},
    };
    return all;
}

const Group* group_named(std::string_view name) {
    const std::string wanted = rt::upper(rt::clip(name));
    for (const Group& g : groups())
        if (rt::upper(g.name) == wanted) return &g;
    return nullptr;
}

std::string surcharge_keys(std::string_view group) {
    static const std::map<std::string, std::string, std::less<>> keys = {
        {"HED", "HED"},   {"HEN", "HEN"},       {"HRN", "RN"},      {"HEDDF", "HED+RDF"},
        {"HRDDF", "RDF"}, {"HENDF", "HEN+RDF"}, {"HRNDF", "RN+RDF"}};
    const auto it = keys.find(group);
    return it == keys.end() ? std::string() : it->second;
}

std::string document_type(std::string_view document_class) {
    static const std::map<std::string, std::string> codes = {{"R", "11"}, {"T", "12"}, {"C", "13"},
                                                             {"E", "22"}, {"P", "41"}, {"D", "42"},
                                                             {"S", "42"}, {"F", "47"}, {"M", "48"}};
    const auto it = codes.find(rt::upper(rt::clip(document_class)));
    return it == codes.end() ? std::string() : it->second;
}

bool is_document_type(std::string_view code) {
    static const std::vector<std::string> list = {"11", "12", "13", "21", "22", "31",
                                                  "41", "42", "47", "48", "50", "91"};
    return std::find(list.begin(), list.end(), code) != list.end();
}

std::string contract_type(std::string_view contract) {
    static const std::map<std::string, std::string> codes = {{"TF", "1"}, {"OC", "1"}, {"TI", "2"},
                                                             {"OL", "3"}, {"AP", "4"}, {"PR", "5"}};
    const auto it = codes.find(rt::upper(rt::clip(contract)));
    return it == codes.end() ? std::string() : it->second;
}

bool is_contract_type(std::string_view code) {
    return code.size() == 1 && code[0] >= '1' && code[0] <= '5';
}

bool is_worker_type(std::string_view code) {
    static const std::vector<std::string> list = {"01", "02", "04", "12", "18", "19",
                                                  "20", "21", "22", "23", "30", "31",
                                                  "47", "51", "54", "56", "58"};
    return std::find(list.begin(), list.end(), code) != list.end();
}

std::string payroll_period(double days) {
    const long d = std::lround(days);
    switch (d) {
        case 7:
            return "1";
        case 10:
            return "2";
        case 14:
            return "3";
        case 15:
            return "4";
        case 30:
            return "5";
        default:
            return "6";
    }
}

bool is_payroll_period(std::string_view code) {
    return code.size() == 1 && code[0] >= '1' && code[0] <= '6';
}

bool is_incapacity_type(std::string_view code) {
    return code == "1" || code == "2" || code == "3";
}

}  // namespace electronic
