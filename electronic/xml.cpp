#include "electronic/xml.h"

#include <cmath>
#include <utility>
#include <vector>

#include "electronic/annex.h"
#include "electronic/cune.h"

namespace electronic {

namespace {

// An attribute; an empty one is left out unless the annex asks for it even empty (`kept`).
struct Attribute {
    const char* name;
    std::string value;
    bool kept = false;
};
using Attributes = std::vector<Attribute>;

class Out {
  public:
    void open(const char* name, const Attributes& a = {}) {
        start(name, a);
        s_ += ">";
    }
    void close(const char* name) {
        s_ += "</";
        s_ += name;
        s_ += ">";
    }
    void empty(const char* name, const Attributes& a) {
        start(name, a);
        s_ += "/>";
    }
    void text(const char* name, const std::string& content, const Attributes& a = {}) {
        open(name, a);
        s_ += xml_escaped(content);
        close(name);
    }
    std::string& str() { return s_; }

  private:
    void start(const char* name, const Attributes& a) {
        s_ += "<";
        s_ += name;
        for (const auto& [k, v, kept] : a) {
            // Optional attributes without a value are left out.
            if (v.empty() && !kept) continue;
            s_ += " ";
            s_ += k;
            s_ += "=\"";
            s_ += xml_escaped(v);
            s_ += "\"";
        }
    }
    std::string s_;
};

std::string quantity(double v) {
    // A count of days or hours: whole when it is, else two decimals.
    if (std::abs(v - std::round(v)) < 1e-9) return std::to_string(std::lround(v));
    return amount_text(v);
}

std::vector<const Line*> in_group(const std::vector<Line>& lines, const char* group) {
    std::vector<const Line*> out;
    for (const Line& l : lines)
        if (l.group == group) out.push_back(&l);
    return out;
}

double sum(const std::vector<const Line*>& lines) {
    double s = 0;
    for (const Line* l : lines) s += l->value;
    return s;
}

double days(const std::vector<const Line*>& lines) {
    double s = 0;
    for (const Line* l : lines) s += l->days;
    return s;
}

double rate_of(const std::vector<const Line*>& lines) {
    for (const Line* l : lines)
        if (l->rate != 0) return l->rate;
    return 0;
}

// The groups of one element each, their lines summed, written as the element's content.
void single(Out& o, const std::vector<Line>& lines, const char* group, const char* element) {
    const auto ls = in_group(lines, group);
    if (!ls.empty()) o.text(element, amount_text(sum(ls)));
}

void hours_list(Out& o, const Document& d, const char* group, const char* list) {
    const auto ls = in_group(d.earnings, group);
    if (ls.empty()) return;
    o.open(list);
    for (const Line* l : ls)
        o.empty(group, {{"Cantidad", quantity(l->hours)},
                        {"Porcentaje", amount_text(l->rate)},
                        {"Pago", amount_text(l->value)}});
    o.close(list);
}

void earnings(Out& o, const Document& d) {
    const std::vector<Line>& e = d.earnings;
    o.open("Devengados");
    const auto basic = in_group(e, "Basico");
    o.empty("Basico", {{"DiasTrabajados", quantity(days(basic))},
                       {"SueldoTrabajado", amount_text(sum(basic))}});
    if (const auto t = in_group(e, "Transporte"); !t.empty())
        o.empty("Transporte", {{"AuxilioTransporte", amount_text(sum(t))}});
    for (const char* g : {"HED", "HEN", "HRN", "HEDDF", "HRDDF", "HENDF", "HRNDF"})
        hours_list(o, d, g, (std::string(g) + "s").c_str());
    const auto common = in_group(e, "VacacionesComunes");
    const auto paid = in_group(e, "VacacionesCompensadas");
    if (!common.empty() || !paid.empty()) {
        o.open("Vacaciones");
        for (const Line* l : common)
            o.empty("VacacionesComunes", {{"FechaInicio", date_text(l->from)},
                                          {"FechaFin", date_text(l->to)},
                                          {"Cantidad", quantity(l->days)},
                                          {"Pago", amount_text(l->value)}});
        for (const Line* l : paid)
            o.empty("VacacionesCompensadas",
                    {{"Cantidad", quantity(l->days)}, {"Pago", amount_text(l->value)}});
        o.close("Vacaciones");
    }
    if (const auto p = in_group(e, "Primas"); !p.empty())
        o.empty("Primas", {{"Cantidad", quantity(days(p))}, {"Pago", amount_text(sum(p))}});
    const auto severance = in_group(e, "Cesantias");
    const auto interest = in_group(e, "InteresesCesantias");
    if (!severance.empty() || !interest.empty())
        o.empty("Cesantias", {{"Pago", amount_text(sum(severance))},
                              {"Porcentaje", "12.00"},
                              {"PagoIntereses", amount_text(sum(interest))}});
    std::vector<std::pair<const Line*, const char*>> incapacities;
    for (const auto& [g, type] :
         {std::pair{"IncapacidadComun", "1"}, std::pair{"IncapacidadProfesional", "2"},
          std::pair{"IncapacidadLaboral", "3"}})
        for (const Line* l : in_group(e, g)) incapacities.push_back({l, type});
    if (!incapacities.empty()) {
        o.open("Incapacidades");
        for (const auto& [l, type] : incapacities)
            o.empty("Incapacidad", {{"FechaInicio", date_text(l->from)},
                                    {"FechaFin", date_text(l->to)},
                                    {"Cantidad", quantity(l->days)},
                                    {"Tipo", type},
                                    {"Pago", amount_text(l->value)}});
        o.close("Incapacidades");
    }
    const auto mp = in_group(e, "LicenciaMP"), lr = in_group(e, "LicenciaR"),
               lnr = in_group(e, "LicenciaNR");
    if (!mp.empty() || !lr.empty() || !lnr.empty()) {
        o.open("Licencias");
        for (const auto& [ls, element] :
             {std::pair{&mp, "LicenciaMP"}, std::pair{&lr, "LicenciaR"}})
            for (const Line* l : *ls)
                o.empty(element, {{"FechaInicio", date_text(l->from)},
                                  {"FechaFin", date_text(l->to)},
                                  {"Cantidad", quantity(l->days)},
                                  {"Pago", amount_text(l->value)}});
        for (const Line* l : lnr)
            o.empty("LicenciaNR", {{"FechaInicio", date_text(l->from)},
                                   {"FechaFin", date_text(l->to)},
                                   {"Cantidad", quantity(l->days)}});
        o.close("Licencias");
    }
    // The pairs of a salary and a non-salary attribute, one element per concept.
    struct Pair {
        const char* list;
        const char* element;
        const char* salary_group;
        const char* salary_attribute;
        const char* other_group;
        const char* other_attribute;
    };
    for (const Pair& p :
         {Pair{"Bonificaciones", "Bonificacion", "BonificacionS", "BonificacionS", "BonificacionNS",
               "BonificacionNS"},
          Pair{"Auxilios", "Auxilio", "AuxilioS", "AuxilioS", "AuxilioNS", "AuxilioNS"}}) {
        const auto s = in_group(e, p.salary_group), n = in_group(e, p.other_group);
        if (s.empty() && n.empty()) continue;
        o.open(p.list);
        for (const Line* l : s) o.empty(p.element, {{p.salary_attribute, amount_text(l->value)}});
        for (const Line* l : n) o.empty(p.element, {{p.other_attribute, amount_text(l->value)}});
        o.close(p.list);
    }
    const auto os = in_group(e, "OtroConceptoS"), ons = in_group(e, "OtroConceptoNS");
    if (!os.empty() || !ons.empty()) {
        o.open("OtrosConceptos");
        for (const Line* l : os)
            o.empty("OtroConcepto", {{"DescripcionConcepto", l->description},
                                     {"ConceptoS", amount_text(l->value)}});
        for (const Line* l : ons)
            o.empty("OtroConcepto", {{"DescripcionConcepto", l->description},
                                     {"ConceptoNS", amount_text(l->value)}});
        o.close("OtrosConceptos");
    }
    if (const auto c = in_group(e, "Comision"); !c.empty()) {
        o.open("Comisiones");
        for (const Line* l : c) o.text("Comision", amount_text(l->value));
        o.close("Comisiones");
    }
    if (const auto a = in_group(e, "Anticipo"); !a.empty()) {
        o.open("Anticipos");
        for (const Line* l : a) o.text("Anticipo", amount_text(l->value));
        o.close("Anticipos");
    }
    single(o, e, "Indemnizacion", "Indemnizacion");
    o.close("Devengados");
}

void deductions(Out& o, const Document& d) {
    const std::vector<Line>& e = d.deductions;
    o.open("Deducciones");
    // Health and pension are always there (an apprentice's pension at 0).
    for (const auto& [group, element] :
         {std::pair{"Salud", "Salud"}, std::pair{"FondoPension", "FondoPension"}}) {
        const auto ls = in_group(e, group);
        o.empty(element,
                {{"Porcentaje", amount_text(rate_of(ls))}, {"Deduccion", amount_text(sum(ls))}});
    }
    if (const auto f = in_group(e, "FondoSP"); !f.empty())
        o.empty("FondoSP",
                {{"Porcentaje", amount_text(rate_of(f))}, {"DeduccionSP", amount_text(sum(f))}});
    if (const auto s = in_group(e, "Sindicato"); !s.empty()) {
        o.open("Sindicatos");
        for (const Line* l : s)
            o.empty("Sindicato",
                    {{"Porcentaje", amount_text(l->rate)}, {"Deduccion", amount_text(l->value)}});
        o.close("Sindicatos");
    }
    if (const auto s = in_group(e, "Libranza"); !s.empty()) {
        o.open("Libranzas");
        for (const Line* l : s)
            o.empty("Libranza",
                    {{"Descripcion", l->description}, {"Deduccion", amount_text(l->value)}});
        o.close("Libranzas");
    }
    if (const auto a = in_group(e, "AnticipoDeducido"); !a.empty()) {
        o.open("Anticipos");
        for (const Line* l : a) o.text("Anticipo", amount_text(l->value));
        o.close("Anticipos");
    }
    if (const auto a = in_group(e, "OtraDeduccion"); !a.empty()) {
        o.open("OtrasDeducciones");
        for (const Line* l : a) o.text("OtraDeduccion", amount_text(l->value));
        o.close("OtrasDeducciones");
    }
    single(o, e, "PensionVoluntaria", "PensionVoluntaria");
    single(o, e, "RetencionFuente", "RetencionFuente");
    single(o, e, "AFC", "AFC");
    single(o, e, "Cooperativa", "Cooperativa");
    single(o, e, "EmbargoFiscal", "EmbargoFiscal");
    single(o, e, "Deuda", "Deuda");
    o.close("Deducciones");
}

void numbering(Out& o, const Document& d, bool with_worker) {
    const Numbering& n = d.numbering;
    o.empty("NumeroSecuenciaXML", {{"CodigoTrabajador", with_worker ? d.worker.code : ""},
                                   {"Prefijo", n.prefix},
                                   {"Consecutivo", std::to_string(n.consecutive)},
                                   {"Numero", n.number}});
    o.empty("LugarGeneracionXML", {{"Pais", d.employer.country},
                                   {"DepartamentoEstado", d.employer.department},
                                   {"MunicipioCiudad", d.employer.city},
                                   {"Idioma", "es"}});
    o.empty("ProveedorXML", {{"RazonSocial", d.employer.name},
                             {"NIT", d.employer.nit},
                             {"DV", d.employer.check_digit},
                             {"SoftwareID", n.software_id},
                             {"SoftwareSC", software_security_code(d)}});
    o.text("CodigoQR", qr_address(n.environment) + n.cune);
    o.empty("InformacionGeneral",
            {{"Version", d.type_xml == kAdjustment ? kAdjustmentVersion : kVersion},
             {"Ambiente", n.environment},
             {"TipoXML", d.type_xml},
             {"CUNE", n.cune},
             {"EncripCUNE", kCuneAlgorithm},
             {"FechaGen", n.date},
             {"HoraGen", n.time},
             {"PeriodoNomina", with_worker ? d.payroll_period : ""},
             {"TipoMoneda", with_worker ? "COP" : ""}});
}

void employer(Out& o, const Document& d) {
    o.empty("Empleador", {{"RazonSocial", d.employer.name},
                          {"NIT", d.employer.nit},
                          {"DV", d.employer.check_digit},
                          {"Pais", d.employer.country},
                          {"DepartamentoEstado", d.employer.department},
                          {"MunicipioCiudad", d.employer.city},
                          {"Direccion", d.employer.address}});
}

// The body of a document (or of a replacing note): from the period to the totals.
void body(Out& o, const Document& d) {
    const Worker& w = d.worker;
    o.empty("Periodo", {{"FechaIngreso", date_text(w.hired)},
                        {"FechaRetiro", date_text(w.retired)},
                        {"FechaLiquidacionInicio", date_text(d.period_from)},
                        {"FechaLiquidacionFin", date_text(d.period_to)},
                        {"TiempoLaborado", std::to_string(d.time_worked)},
                        {"FechaGen", d.numbering.date}});
    numbering(o, d, true);
    employer(o, d);
    o.empty("Trabajador", {{"TipoTrabajador", w.worker_type},
                           {"SubTipoTrabajador", w.worker_subtype},
                           {"AltoRiesgoPension", w.high_risk_pension ? "true" : "false"},
                           {"TipoDocumento", w.document_type},
                           {"NumeroDocumento", w.document_number},
                           {"PrimerApellido", w.first_surname},
                           {"SegundoApellido", w.second_surname, true},
                           {"PrimerNombre", w.first_name},
                           {"OtrosNombres", w.other_names},
                           {"LugarTrabajoPais", w.country},
                           {"LugarTrabajoDepartamentoEstado", w.department},
                           {"LugarTrabajoMunicipioCiudad", w.city},
                           {"LugarTrabajoDireccion", w.address},
                           {"SalarioIntegral", w.integral_salary ? "true" : "false"},
                           {"TipoContrato", w.contract_type},
                           {"Sueldo", amount_text(w.salary)},
                           {"CodigoTrabajador", w.code}});
    o.empty("Pago", {{"Forma", kPaidAtOnce},
                     {"Metodo", w.payment_method},
                     {"Banco", w.account.empty() ? "" : w.bank},
                     {"TipoCuenta", w.account.empty() ? "" : w.account_type},
                     {"NumeroCuenta", w.account}});
    o.open("FechasPagos");
    for (const rt::Date p : d.payment_dates) o.text("FechaPago", date_text(p));
    o.close("FechasPagos");
    earnings(o, d);
    deductions(o, d);
    o.text("DevengadosTotal", amount_text(d.earned()));
    o.text("DeduccionesTotal", amount_text(d.deducted()));
    o.text("ComprobanteTotal", amount_text(d.total()));
}

void root_open(Out& o, const char* name, const char* ns) {
    o.open(name, {{"xmlns", ns},
                  {"xmlns:xs", kSchemaInstanceNs},
                  {"xmlns:ds", kSignatureNs},
                  {"xmlns:ext", kExtensionNs},
                  {"xmlns:xades", kXadesNs},
                  {"xmlns:xades141", "http://uri.etsi.org/01903/v1.4.1#"},
                  {"xmlns:xsi", kSchemaInstanceNs},
                  {"SchemaLocation", "", true},
                  {"xsi:schemaLocation", std::string(ns) + " " + name + "ElectronicaXSD.xsd"}});
    o.str() +=
        "<ext:UBLExtensions><ext:UBLExtension><ext:ExtensionContent/></ext:UBLExtension>"
        "</ext:UBLExtensions>";
}

}  // namespace

std::string xml_escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control bytes have no place in the document's texts.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') break;
                out += c;
        }
    }
    return out;
}

std::string document_xml(const Document& d) {
    Out o;
    o.str() = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>";
    if (d.type_xml != kAdjustment) {
        root_open(o, "NominaIndividual", kIndividualNamespace);
        // Not a novelty of an earlier document: CUNENov is there, empty.
        o.text("Novedad", "false", {{"CUNENov", "", true}});
        body(o, d);
        o.close("NominaIndividual");
        return o.str();
    }
    root_open(o, "NominaIndividualDeAjuste", kAdjustmentNamespace);
    o.text("TipoNota", d.predecessor.note_type);
    const Attributes pred = {{"NumeroPred", d.predecessor.number},
                             {"CUNEPred", d.predecessor.cune},
                             {"FechaGenPred", d.predecessor.date}};
    if (is_deleting(d)) {
        o.open("Eliminar");
        o.empty("EliminandoPredecesor", pred);
        numbering(o, d, false);
        employer(o, d);
        o.close("Eliminar");
    } else {
        o.open("Reemplazar");
        o.empty("ReemplazandoPredecesor", pred);
        body(o, d);
        o.close("Reemplazar");
    }
    o.close("NominaIndividualDeAjuste");
    return o.str();
}

}  // namespace electronic
