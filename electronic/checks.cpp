#include "electronic/checks.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "common/classification.h"
#include "common/nit.h"
#include "electronic/annex.h"
#include "electronic/cune.h"
#include "electronic/schema.h"
#include "electronic/xml.h"

namespace electronic {

std::string Failure::text() const {
    return "empleado " + employee + ", campo " + field + ": " + rule;
}

namespace {

bool digits(const std::string& s, std::size_t n) {
    if (s.size() != n) return false;
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool same(double a, double b) {
    return std::abs(a - b) < 0.005;
}

}  // namespace

std::vector<Failure> check_document(const Document& d) {
    std::vector<Failure> f;
    const std::string who = d.worker.code;
    const auto fault = [&](const std::string& field, const std::string& rule) {
        f.push_back({who, field, rule});
    };
    const Employer& e = d.employer;
    const Worker& w = d.worker;
    // The employer.
    if (e.name.empty())
        fault("RazonSocial del empleador", "obligatorio (la razón social de la clase de nómina)");
    if (const std::string why = nit_fault(e.nit); !why.empty())
        fault("NIT del empleador", "obligatorio: " + why);
    else if (e.check_digit != DIGITODV(e.nit))
        fault("DV del empleador", "el dígito de verificación del NIT");
    else if (const std::string why = check_digit_fault(e.nit, e.given_check_digit); !why.empty())
        fault("DV del empleador", why + " (el NIT de la clase de nómina)");
    if (!digits(e.department, 2))
        fault("DepartamentoEstado del empleador",
              "código DIVIPOLA de dos dígitos (NomElec:Departamento)");
    if (!digits(e.city, 5) || e.city.substr(0, 2) != e.department)
        fault("MunicipioCiudad del empleador",
              "código DIVIPOLA de cinco dígitos de su departamento (NomElec:Municipio)");
    if (e.address.empty()) fault("Direccion del empleador", "obligatoria (NomElec:Direccion)");
    // The employee.
    if (!is_worker_type(w.worker_type))
        fault("TipoTrabajador", "lista de tipos de trabajador (el tipo de cotizante '" +
                                    w.worker_type + "' no está en ella)");
    if (!is_document_type(w.document_type))
        fault("TipoDocumento",
              "lista de tipos de documento (la clase de documento no tiene código)");
    if (w.document_number.empty()) fault("NumeroDocumento", "obligatorio");
    if (w.first_surname.empty()) fault("PrimerApellido", "obligatorio");
    if (w.first_name.empty()) fault("PrimerNombre", "obligatorio");
    if (!digits(w.city, 5) || w.city.substr(0, 2) != w.department)
        fault("LugarTrabajoMunicipioCiudad", "código DIVIPOLA de cinco dígitos");
    if (w.address.empty()) fault("LugarTrabajoDireccion", "obligatoria");
    if (!is_contract_type(w.contract_type))
        fault("TipoContrato", "lista de tipos de contrato (el tipo de contrato no tiene código)");
    if (!(w.salary > 0)) fault("Sueldo", "mayor que cero (el salario vigente al fin del mes)");
    if (!is_payroll_period(d.payroll_period)) fault("PeriodoNomina", "lista de periodos de nómina");
    // The dates.
    if (!w.hired)
        fault("FechaIngreso", "obligatoria");
    else if (d.period_to < w.hired)
        fault("FechaIngreso", "no después del fin del periodo liquidado");
    if (w.retired && (w.retired < w.hired || w.retired < d.period_from || d.period_to < w.retired))
        fault("FechaRetiro", "entre el ingreso y el fin del periodo, dentro del periodo");
    if (d.period_to < d.period_from)
        fault("FechaLiquidacionFin", "no antes de FechaLiquidacionInicio");
    if (d.payment_dates.empty()) fault("FechasPagos", "al menos una fecha de pago");
    for (const rt::Date p : d.payment_dates)
        if (p < d.period_from)
            fault("FechaPago", date_text(p) + " no antes del inicio del periodo");
    for (const std::vector<Line>* side : {&d.earnings, &d.deductions})
        for (const Line& l : *side) {
            if (l.from && l.to && l.to < l.from)
                fault(l.group + " (concepto " + l.concept_code + ")",
                      "FechaFin no antes de FechaInicio");
            if (l.value < 0)
                fault(l.group + " (concepto " + l.concept_code + ")", "un valor no negativo");
        }
    // The totals.
    double earned = 0, deducted = 0;
    for (const Line& l : d.earnings) earned += l.value;
    for (const Line& l : d.deductions) deducted += l.value;
    if (!same(earned, d.earned())) fault("DevengadosTotal", "la suma de los devengados");
    if (!same(deducted, d.deducted())) fault("DeduccionesTotal", "la suma de las deducciones");
    if (!same(d.total(), d.earned() - d.deducted()))
        fault("ComprobanteTotal", "devengados menos deducciones");
    if (d.total() < 0) fault("ComprobanteTotal", "no negativo");
    // The numbering, when there is one.
    const Numbering& n = d.numbering;
    if (!n.number.empty()) {
        if (n.number != n.prefix + std::to_string(n.consecutive))
            fault("Numero", "el prefijo seguido del consecutivo");
        if (n.environment != kProduction && n.environment != kTestSet)
            fault("Ambiente", "1 (producción) o 2 (pruebas)");
        if (n.software_id.empty()) fault("SoftwareID", "obligatorio (NomElec:SoftwareId)");
    }
    return f;
}

std::vector<Failure> check_kept(const Document& now, const KeptFigures& kept) {
    std::vector<Failure> f;
    const std::string who = now.worker.code;
    const std::string recomputed = cune(now);
    if (kept.cune != recomputed)
        f.push_back({who, "CUNE",
                     "el CUNE recalculado sobre los campos del documento no es el guardado (la "
                     "nómina del mes cambió después de hacerlo, o la numeración o el PIN no son "
                     "los de entonces): corríjalo con una nota de ajuste"});
    if (!is_deleting(now)) {
        if (!same(kept.earned, now.earned()))
            f.push_back({who, "DevengadosTotal", "igual a lo devengado en la nómina del mes"});
        if (!same(kept.deducted, now.deducted()))
            f.push_back({who, "DeduccionesTotal", "igual a lo deducido en la nómina del mes"});
    }
    // The kept XML itself: what is sent is what was made. An unsigned one is the document
    // the payroll gives with its numbering, to the byte; a signed one is held by its
    // signature, and its CUNE is the one kept.
    // (A payroll changed since is told by the CUNE above; this is the document edited.)
    const bool same_figures = f.empty();
    if (kept.xml.find("<ds:Signature") == std::string::npos) {
        if (same_figures && kept.xml != document_xml(now))
            f.push_back({who, "XML",
                         "el XML guardado no es el documento que la nómina da con su numeración "
                         "(se cambió después de hacerlo)"});
    } else if (kept.xml.find(" CUNE=\"" + kept.cune + "\"") == std::string::npos) {
        f.push_back({who, "CUNE", "el del XML guardado es el CUNE del documento"});
    }
    for (const std::string& s : structure_faults(kept.xml)) f.push_back({who, "XML", s});
    return f;
}

namespace {

const char* name_of(const xmlNode* n) {
    return reinterpret_cast<const char*>(n->name);
}

std::string attribute(const xmlNode* n, const char* name) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (v == nullptr) return {};
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

std::string content(const xmlNode* n) {
    xmlChar* v = xmlNodeGetContent(n);
    if (v == nullptr) return {};
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

bool amount(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    const std::size_t dot = s.find('.');
    return *end == '\0' && (dot == std::string::npos || s.size() - dot - 1 <= 2);
}

// The children a part of the document holds, in order, each with its required attributes
// (a name ending in '?' may be missing; '*' may repeat).
struct Child {
    const char* name;
    std::vector<const char*> required;
};

void check_children(const xmlNode* parent, const std::vector<Child>& order,
                    std::vector<std::string>& out) {
    std::size_t at = 0;
    for (const xmlNode* c = parent->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        const std::string n = name_of(c);
        std::size_t i = at;
        while (i < order.size()) {
            std::string want = order[i].name;
            const bool optional = want.back() == '?' || want.back() == '*';
            if (optional) want.pop_back();
            if (want == n) break;
            if (!optional) {
                out.push_back(std::string("falta ") + want + " antes de " + n + " en " +
                              name_of(parent));
                return;
            }
            ++i;
        }
        if (i == order.size()) {
            out.push_back("el elemento " + n + " no va en ese lugar de " + name_of(parent));
            return;
        }
        for (const char* a : order[i].required)
            if (attribute(c, a).empty()) out.push_back("a " + n + " le falta el atributo " + a);
        at = std::string(order[i].name).back() == '*' ? i : i + 1;
    }
    for (std::size_t i = at; i < order.size(); ++i) {
        const std::string want = order[i].name;
        if (want.back() != '?' && want.back() != '*')
            out.push_back("falta " + want + " en " + name_of(parent));
    }
}

}  // namespace

std::vector<std::string> structure_faults(const std::string& xml) {
    std::vector<std::string> out;
    xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "documento.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        out.push_back("el XML no se puede leer");
        return out;
    }
    const xmlNode* root = xmlDocGetRootElement(doc);
    const std::string root_name = root ? name_of(root) : "";
    const std::vector<Child> header = {
        {"Periodo",
         {"FechaIngreso", "FechaLiquidacionInicio", "FechaLiquidacionFin", "TiempoLaborado",
          "FechaGen"}},
        {"NumeroSecuenciaXML", {"Prefijo", "Consecutivo", "Numero"}},
        {"LugarGeneracionXML", {"Pais", "DepartamentoEstado", "MunicipioCiudad", "Idioma"}},
        {"ProveedorXML", {"NIT", "DV", "SoftwareID", "SoftwareSC"}},
        {"CodigoQR", {}},
        {"InformacionGeneral",
         {"Version", "Ambiente", "TipoXML", "CUNE", "EncripCUNE", "FechaGen", "HoraGen",
          "PeriodoNomina", "TipoMoneda"}},
        {"Notas*", {}},
        {"Empleador",
         {"RazonSocial", "NIT", "DV", "Pais", "DepartamentoEstado", "MunicipioCiudad",
          "Direccion"}},
        {"Trabajador",
         {"TipoTrabajador", "SubTipoTrabajador", "AltoRiesgoPension", "TipoDocumento",
          "NumeroDocumento", "PrimerApellido", "PrimerNombre", "LugarTrabajoPais",
          "LugarTrabajoDepartamentoEstado", "LugarTrabajoMunicipioCiudad", "LugarTrabajoDireccion",
          "SalarioIntegral", "TipoContrato", "Sueldo", "CodigoTrabajador"}},
        {"Pago", {"Forma", "Metodo"}},
        {"FechasPagos", {}},
        {"Devengados", {}},
        {"Deducciones", {}},
        {"Redondeo?", {}},
        {"DevengadosTotal", {}},
        {"DeduccionesTotal", {}},
        {"ComprobanteTotal", {}}};
    const auto body_checks = [&](const xmlNode* parent, std::vector<Child> order) {
        check_children(parent, order, out);
        for (const xmlNode* c = parent->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            const std::string n = name_of(c);
            if (n == "Devengados")
                check_children(c,
                               {{"Basico", {"DiasTrabajados", "SueldoTrabajado"}},
                                {"Transporte?", {}},
                                {"HEDs?", {}},
                                {"HENs?", {}},
                                {"HRNs?", {}},
                                {"HEDDFs?", {}},
                                {"HRDDFs?", {}},
                                {"HENDFs?", {}},
                                {"HRNDFs?", {}},
                                {"Vacaciones?", {}},
                                {"Primas?", {"Cantidad", "Pago"}},
                                {"Cesantias?", {"Pago"}},
                                {"Incapacidades?", {}},
                                {"Licencias?", {}},
                                {"Bonificaciones?", {}},
                                {"Auxilios?", {}},
                                {"HuelgasLegales?", {}},
                                {"OtrosConceptos?", {}},
                                {"Compensaciones?", {}},
                                {"BonoEPCTVs?", {}},
                                {"Comisiones?", {}},
                                {"PagosTerceros?", {}},
                                {"Anticipos?", {}},
                                {"Dotacion?", {}},
                                {"ApoyoSost?", {}},
                                {"Teletrabajo?", {}},
                                {"BonifRetiro?", {}},
                                {"Indemnizacion?", {}},
                                {"Reintegro?", {}}},
                               out);
            if (n == "Deducciones")
                check_children(c,
                               {{"Salud", {"Porcentaje", "Deduccion"}},
                                {"FondoPension", {"Porcentaje", "Deduccion"}},
                                {"FondoSP?", {}},
                                {"Sindicatos?", {}},
                                {"Sanciones?", {}},
                                {"Libranzas?", {}},
                                {"PagosTerceros?", {}},
                                {"Anticipos?", {}},
                                {"OtrasDeducciones?", {}},
                                {"PensionVoluntaria?", {}},
                                {"RetencionFuente?", {}},
                                {"AFC?", {}},
                                {"Cooperativa?", {}},
                                {"EmbargoFiscal?", {}},
                                {"PlanComplementarios?", {}},
                                {"Educacion?", {}},
                                {"Reintegro?", {}},
                                {"Deuda?", {}}},
                               out);
            if (n == "DevengadosTotal" || n == "DeduccionesTotal" || n == "ComprobanteTotal")
                if (!amount(content(c))) out.push_back(n + " no es un valor con dos decimales");
            if (n == "InformacionGeneral") {
                const std::string cune_value = attribute(c, "CUNE");
                if (cune_value.size() != 96) out.push_back("el CUNE no tiene 96 caracteres");
            }
        }
    };
    std::vector<Child> ext = {{"UBLExtensions", {}}};
    if (root_name == "NominaIndividual") {
        std::vector<Child> order = ext;
        order.push_back({"Novedad?", {}});
        order.insert(order.end(), header.begin(), header.end());
        body_checks(root, order);
    } else if (root_name == "NominaIndividualDeAjuste") {
        check_children(
            root, {{"UBLExtensions", {}}, {"TipoNota", {}}, {"Reemplazar?", {}}, {"Eliminar?", {}}},
            out);
        for (const xmlNode* c = root->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            const std::string n = name_of(c);
            if (n == "Reemplazar") {
                std::vector<Child> order = {
                    {"ReemplazandoPredecesor", {"NumeroPred", "CUNEPred", "FechaGenPred"}}};
                order.insert(order.end(), header.begin(), header.end());
                body_checks(c, order);
            } else if (n == "Eliminar") {
                check_children(
                    c,
                    {{"EliminandoPredecesor", {"NumeroPred", "CUNEPred", "FechaGenPred"}},
                     header[1],
                     header[2],
                     header[3],
                     header[4],
                     {"InformacionGeneral",
                      {"Version", "Ambiente", "TipoXML", "CUNE", "EncripCUNE", "FechaGen",
                       "HoraGen"}},
                     {"Notas*", {}},
                     header[7]},
                    out);
            }
        }
    } else {
        out.push_back("la raíz " + root_name +
                      " no es NominaIndividual ni NominaIndividualDeAjuste");
    }
    xmlFreeDoc(doc);
    // Then the whole document against the schema: formats, code lists, every attribute.
    for (const std::string& f : schema_faults(xml)) out.push_back("esquema, " + f);
    return out;
}

}  // namespace electronic
