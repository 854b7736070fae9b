#include "selfassessment/reports/report_window.h"

#include <memory>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/esv.h"
#include "data/tables/lnv.h"
#include "data/writer_locks.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "selfassessment/classification/columns.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/qirna.h"
#include "selfassessment/reports/by_administrator.h"
#include "selfassessment/reports/by_employee.h"
#include "selfassessment/reports/classified.h"

namespace BENO2 {

namespace {

constexpr const char* kReportWindowKey = "Beno2:Aut600";
constexpr const char* kBySeries = "Empresa Sucursal Servicio";
constexpr const char* kByDocument = "Documento de Identidad";
constexpr const char* kGlobal = "Global";
constexpr const char* kClassified = "Clasificado";

// Every range control: the captions, the administrator, branch and service rows with the
// administrator's lookups, the employee row with its lookups.
const char* const kSeriesControls[] = {"?GLO:EMP_SS",     "?GLO:EMP_SS_H",   "?LookupEmpSS",
                                       "?LookupEmpSSH",   "?GLO:SUCURSAL",   "?GLO:SUCURSAL_H",
                                       "?GLO:SERVICIO",   "?GLO:SERVICIO_H", "?PromptEntidad",
                                       "?PromptSucursal", "?PromptServicio"};
const char* const kEmployeeControls[] = {"?GLO:DESDE", "?GLO:HASTA", "?LookupDesde", "?LookupHasta",
                                         "?PromptEmpleado"};
const char* const kCaptions[] = {"?PromptDesde", "?PromptHasta"};

}  // namespace

Aut600::Aut600() : rt::Window(kReportWindowKey, "Informes de Autoliquidación") {
    QIRNA::QirnaModule& m = QIRNA::MOD;
    add_period_displays(*this);
    add(rt::ControlKind::Prompt, "?PromptTipo", "Clasificado por:");
    auto& kind = add(rt::ControlKind::DropList, "?LOC:TPINF_AUTL");
    kind.var = rt::bind_var(TPINF_AUTL);
    for (const char* k : {kBySeries, kByDocument, kGlobal, kClassified})
        kind.choices.push_back({k, k});
    auto& letters = add(rt::ControlKind::Check, "?GLO:CVTLNV", "Convertir Novedad a Letra ?");
    letters.var = rt::bind_var(m.CVTLNV);
    add_administrator_ranges(*this);
    const auto entry = [this](const char* name, auto& var, const char* picture) {
        auto& c = add(rt::ControlKind::Entry, name);
        c.var = rt::bind_var(var);
        c.picture = picture;
    };
    add(rt::ControlKind::Prompt, "?PromptEmpleado", "Empleado:");
    entry("?GLO:DESDE", m.DESDE, "@s12");
    add(rt::ControlKind::Button, "?LookupDesde", "...");
    entry("?GLO:HASTA", m.HASTA, "@s12");
    add(rt::ControlKind::Button, "?LookupHasta", "...");
    add(rt::ControlKind::Button, "?Cancelar", "Cancelar");
    add(rt::ControlKind::Button, "?Informe", "Informe");
}

void add_period_displays(rt::Window& w) {
    const auto display = [&w](const char* name, auto& var, const char* picture) {
        auto& c = w.add(rt::ControlKind::Display, name);
        c.var = rt::bind_var(var);
        c.picture = picture;
        c.read_only = true;
    };
    display("?CAT:DESCRIPCION", CAT.DESCRIPCION, "@s15");
    display("?CAT:F_INI", CAT.F_INI, "@d6.");
    display("?CAT:F_FIN", CAT.F_FIN, "@d6.");
    display("?CAT:ANO", CAT.ANO, "@s4");
    display("?CAT:MES", CAT.MES, "@s2");
}

void add_administrator_ranges(rt::Window& w) {
    QIRNA::QirnaModule& m = QIRNA::MOD;
    const auto entry = [&w](const char* name, auto& var, const char* picture) {
        auto& c = w.add(rt::ControlKind::Entry, name);
        c.var = rt::bind_var(var);
        c.picture = picture;
    };
    w.add(rt::ControlKind::Prompt, "?PromptDesde", "Desde");
    w.add(rt::ControlKind::Prompt, "?PromptHasta", "Hasta");
    w.add(rt::ControlKind::Prompt, "?PromptEntidad", "Entidad Administradora:");
    entry("?GLO:EMP_SS", m.EMP_SS, "@s2");
    w.add(rt::ControlKind::Button, "?LookupEmpSS", "...");
    entry("?GLO:EMP_SS_H", m.EMP_SS_H, "@s2");
    w.add(rt::ControlKind::Button, "?LookupEmpSSH", "...");
    w.add(rt::ControlKind::Prompt, "?PromptSucursal", "Sucursal:");
    entry("?GLO:SUCURSAL", m.SUCURSAL, "@s12");
    entry("?GLO:SUCURSAL_H", m.SUCURSAL_H, "@s12");
    w.add(rt::ControlKind::Prompt, "?PromptServicio", "Servicio:");
    entry("?GLO:SERVICIO", m.SERVICIO, "@s2");
    entry("?GLO:SERVICIO_H", m.SERVICIO_H, "@s2");
}

bool Aut600::Init() {
    in_view_ = rt::global_request() == rt::kViewRecord;
    const std::vector<std::string> secured = {
        "?GLO:EMP_SS",     "?GLO:EMP_SS_H", "?GLO:SUCURSAL", "?GLO:SUCURSAL_H", "?GLO:SERVICIO",
        "?GLO:SERVICIO_H", "?GLO:DESDE",    "?GLO:HASTA",    "?LookupEmpSS",    "?LookupEmpSSH",
        "?LookupDesde",    "?LookupHasta",  "?Cancelar",     "?Informe"};
    if (!frame_.open(*this, "QIRNA", kReportWindowKey, secured)) return false;
    TPINF_AUTL = kGlobal;
    QIRNA::MOD.CVTLNV = "1";
    apply_visibility();
    GLO.QCL.free();
    opened_cat_ = !CAT.is_open() && CAT.open();
    opened_emp_ = !EMP.is_open() && EMP.open();
    opened_lnv_ = !LNV.is_open() && LNV.open();
    return true;
}

void Aut600::Kill() {
    if (opened_cat_) CAT.close();
    if (opened_emp_) EMP.close();
    if (opened_lnv_) LNV.close();
    opened_cat_ = opened_emp_ = opened_lnv_ = false;
}

void Aut600::apply_visibility() {
    for (const char* n : kCaptions) hide(n);
    for (const char* n : kSeriesControls) hide(n);
    for (const char* n : kEmployeeControls) hide(n);
    const std::string kind = TPINF_AUTL.str();
    if (kind == kBySeries) {
        for (const char* n : kCaptions) hide(n, false);
        for (const char* n : kSeriesControls) hide(n, false);
    } else if (kind == kGlobal || kind == kClassified) {
        // nothing to choose
    } else {
        for (const char* n : kCaptions) hide(n, false);
        for (const char* n : kEmployeeControls) hide(n, false);
    }
}

bool Aut600::employee_lookup() {
    return rt::run_with_request(frame_.rights_sum, in_view_, rt::kSelectRecord,
                                [] { run_outside_lookup("FRN2:SLCEMP"); }) == rt::kRequestCompleted;
}

void Aut600::employee_bound(bool lower, bool button) {
    QIRNA::QirnaModule& m = QIRNA::MOD;
    auto& bound = lower ? m.DESDE : m.HASTA;
    Update();
    if (button || !bound.blank()) {
        EMP.clear();
        EMP.DOCTO_IDENT = bound.str();
        const bool found = !button && EMP.get(EMP.EMPLLAVE7);
        if (!found) {
            if (!employee_lookup()) {
                if (!button) {
                    focus(lower ? "?GLO:DESDE" : "?GLO:HASTA");
                    return;
                }
            } else {
                bound = rt::clip(EMP.DOCTO_IDENT.str());
            }
        }
    }
    Reset(false);
    if (lower && m.HASTA.blank()) m.HASTA = m.DESDE.str();
    Display();
}

void Aut600::TakeAccepted(rt::Control& c) {
    const std::string& n = c.name;
    if (n == "?LOC:TPINF_AUTL") {
        Update();
        apply_visibility();
        Display();
    } else if (n == "?GLO:EMP_SS" || n == "?LookupEmpSS") {
        accept_administrator_bound(*this, frame_.rights_sum, in_view_, true, n == "?LookupEmpSS");
    } else if (n == "?GLO:EMP_SS_H" || n == "?LookupEmpSSH") {
        accept_administrator_bound(*this, frame_.rights_sum, in_view_, false, n == "?LookupEmpSSH");
    } else if (n == "?GLO:DESDE" || n == "?LookupDesde") {
        employee_bound(true, n == "?LookupDesde");
    } else if (n == "?GLO:HASTA" || n == "?LookupHasta") {
        employee_bound(false, n == "?LookupHasta");
    } else if (n == "?Cancelar") {
        close(rt::kRequestCancelled);
    } else if (n == "?Informe") {
        print_report();
    }
}

bool Aut600::print_report() {
    Update();
    QIRNA::QirnaModule& m = QIRNA::MOD;
    const std::string kind = rt::upper(TPINF_AUTL.clip());
    std::string lower, upper;
    if (kind == "EMPRESA SUCURSAL SERVICIO") {
        m.TPINF_AUT = "E";
        lower = m.EMP_SS.str() + m.SUCURSAL.str() + m.SERVICIO.str();
        upper = m.EMP_SS_H.str() + m.SUCURSAL_H.str() + m.SERVICIO_H.str();
    } else if (kind == "GLOBAL") {
        m.TPINF_AUT = "G";
        lower = "A";
        upper = "Z";
    } else {
        m.TPINF_AUT = "D";
        lower = m.DESDE.str();
        upper = m.HASTA.str();
    }
    if (lower > upper) {
        rt::notice(" Rangos seleccionados Invertidos", "Revise", rt::Icon::Asterisk);
        focus("?LOC:TPINF_AUTL");
        return false;
    }
    // Never from the records of a self-assessment that runs or did not end, as its command
    // holds them (held already when the command drives this window).
    data::MonthRecordsLock month_records;
    if (std::string why;
        data::hold_month_records(month_records, kReportWindowKey, "el informe de autoliquidación",
                                 GLO.ANO.clip(), GLO.MES.clip(), 0, why) != 0) {
        rt::append_trace_line(" INFORME NO GENERADO: " + why);
        rt::count_failure();
        rt::notice(why, "Atención", rt::Icon::Hand);
        return false;
    }
    if (kind == "EMPRESA SUCURSAL SERVICIO" || kind == "GLOBAL") {
        AUT600R();
    } else if (kind == "CLASIFICADO") {
        classified();
    } else {
        AUT601R();
    }
    return true;
}

void Aut600::classified() {
    if (WINCLA() != rt::kRequestCompleted) {
        GLO.QCL.free();
        return;
    }
    std::string filter =
        "AMA.ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND AMA.MES = " + FNSQLFMT(GLO.MES.clip());
    std::string order = "AMA.ANO,AMA.MES";
    bool by_branch = false, by_service = false, by_document = false;
    for (const QclEntry& q : GLO.QCL.entries()) {
        if (q.CNS <= 0) continue;
        const std::string name = rt::upper(rt::clip(q.CLASIFICA.str()));
        by_branch = by_branch || name == "EMPRESA SUCURSAL";
        by_service = by_service || name == "SERVICIO";
        by_document = by_document || name == "DOCTO IDENTIDAD";
        const std::string columns = rt::clip(q.CAMPO.str());
        // The two columns of an entry joined as the statement compares them; the bounds
        // stay literals.
        const std::string column = QIRNA::classification_column(columns);
        if (column.empty()) continue;
        order += "," + columns;
        filter += " AND " + column + "  >= " + FNSQLFMT(rt::clip(q.DESDE.str())) + " AND " +
                  column + " <= " + FNSQLFMT(rt::clip(q.HASTA.str()));
    }
    if (!by_document) order += ",AMA.DOCTO_IDENT";
    if (!by_branch) order += ",AMA.EMP_SS,AMA.SUCURSAL";
    if (!by_service) order += ",AMA.SERVICIO";
    filter += " AND AMA.DOCTO_IDENT = EMP.DOCTO_IDENT";
    GLO.FILTRADO = filter;
    GLO.ORDEN = order;
    AUT600CLA();
}

void accept_administrator_bound(rt::Window& w, int rights_sum, bool in_view, bool lower,
                                bool button) {
    QIRNA::QirnaModule& m = QIRNA::MOD;
    const auto lookup = [&] {
        return rt::run_with_request(rights_sum, in_view, rt::kSelectRecord, [] {
                   run_outside_lookup("BENO1:BRWESV");
               }) == rt::kRequestCompleted;
    };
    const auto bound = [&]() -> std::string { return lower ? m.EMP_SS.str() : m.EMP_SS_H.str(); };
    const auto take = [&](const std::string& v) {
        if (lower)
            m.EMP_SS = v;
        else
            m.EMP_SS_H = v;
    };
    w.Update();
    if (button) {
        ESV.EMP_SS = bound();
        if (lookup()) take(ESV.EMP_SS.str());
    } else if (!rt::clip(bound()).empty()) {
        ESV.EMP_SS = bound();
        if (!ESV.get(ESV.ESVLLAVE)) {
            if (!lookup()) {
                w.focus(lower ? "?GLO:EMP_SS" : "?GLO:EMP_SS_H");
                return;
            }
            take(ESV.EMP_SS.str());
        }
    }
    w.Reset(false);
    // The branch and service of the entity-branch buffer, also when no lookup ran.
    if (lower) {
        m.SUCURSAL = ESV.SUCURSAL.str();
        m.SERVICIO = ESV.SERVICIO.str();
        if (m.EMP_SS_H.blank()) {
            m.EMP_SS_H = m.EMP_SS.str();
            m.SUCURSAL_H = m.SUCURSAL.str();
            m.SERVICIO_H = m.SERVICIO.str();
        }
    } else {
        m.SUCURSAL_H = ESV.SUCURSAL.str();
        m.SERVICIO_H = ESV.SERVICIO.str();
    }
    w.Display();
}

int AUT600() {
    auto w = std::make_unique<Aut600>();
    return w->Run();
}

}  // namespace BENO2
