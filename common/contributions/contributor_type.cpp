/*
 * Answers questions about a contributor type from its TCOT row: whether it pays a service, whether
 * a contribution is owed for it, and whether it is in force in a month. Each lookup borrows the
 * shared table buffer, so it takes a snapshot, reads by key, copies out what it needs, then
 * restores the buffer and clears the error state. A blank or unknown type restricts nothing. Only
 * the question about services keeps its answers, per thread and for a limited scope.
 */
#include "common/contributor_type.h"

#include <string>
#include <vector>

#include "common/employee_reads.h"
#include "data/tables/ser.h"
#include "data/tables/tcot.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/kept_run.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace contributions {

namespace {

// The answers given inside the current run of kept reads (rt::KeptTableReads) or, outside
// one, inside the current employee's computation: asked again for each concept of every
// employee, with the same few types and services. SER keeps its reads for the run, and no
// run writes TCOT (only its import does), so inside one run a read again would find the
// same rows.
struct PaysAnswer {
    std::string type, service;
    bool worker_share;
    bool pays;
};
// At most one of the two scope numbers is nonzero while answers are kept, because a run takes
// precedence over an employee.
struct PaysAnswers {
    unsigned long long run = 0, employee = 0;  // the scope the answers are of
    std::vector<PaysAnswer> answers;
};
thread_local PaysAnswers t_pays;

bool type_pays(const std::string& code, const std::string& service_code, bool worker_share);

}  // namespace

// Normalizes the codes, looks among the answers of the current scope and falls back to type_pays.
// The codes are clipped but not upper-cased, so answers are kept by their exact spelling.
bool contributor_type_pays(std::string_view type, std::string_view service, bool worker_share) {
    const std::string code = rt::clip(type), service_code = rt::clip(service);
    if (code.empty() || service_code.empty()) return true;
    const unsigned long long run = rt::kept_run_number();
    // Inside a run the employee number is held at 0, so a change of employee does not discard the
    // answers.
    const unsigned long long employee = run != 0 ? 0 : employee_reads::current();
    // With neither scope active nothing would tell when an answer goes stale, so the tables are
    // read each time.
    if (run == 0 && employee == 0) return type_pays(code, service_code, worker_share);
    if (t_pays.run != run || t_pays.employee != employee) {
        t_pays.run = run;
        t_pays.employee = employee;
        t_pays.answers.clear();
    }
    for (const PaysAnswer& a : t_pays.answers) {
        if (a.worker_share == worker_share && a.type == code && a.service == service_code) {
            // type_pays ends by clearing the error, so a kept answer does the same and callers see
            // one behaviour.
            rt::clear_error();
            return a.pays;
        }
    }
    const bool pays = type_pays(code, service_code, worker_share);
    t_pays.answers.push_back(PaysAnswer{code, service_code, worker_share, pays});
    return pays;
}

namespace {

bool type_pays(const std::string& code, const std::string& service_code, bool worker_share) {
    rt::OpenedHere ser(SER), tcot(TCOT);
    // Callers may be in the middle of using these records, so both are put back before returning.
    const rt::RecordSnapshot kept_ser = SER.snapshot(), kept_tcot = TCOT.snapshot();
    SER.clear();
    SER.SERVICIO = service_code;
    std::string kind;
    // A service that is not found leaves the kind blank, which ends in the final "pays" answer.
    if (SER.get(SER.SERLLAVE)) kind = rt::upper(SER.TIPO.clip());
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = code;
    const bool known = TCOT.get(TCOT.TCOTLLAVE);
    // The marks are copied out here because the restore below overwrites the buffer.
    const std::string health = rt::upper(TCOT.SALUD.clip());
    const std::string pension = rt::upper(TCOT.PENSION.clip());
    const std::string risks = rt::upper(TCOT.RIESGOS.clip());
    SER.restore(kept_ser);
    TCOT.restore(kept_tcot);
    rt::clear_error();
    if (!known) return true;
    // Health mark "E" excludes only the worker's share: it gives false when worker_share is set
    // and true otherwise. Mark "N" excludes both.
    if (kind == "S") return health != "N" && !(worker_share && health == "E");
    if (kind == "P") return pension != "N";
    if (kind == "R") return risks != "N";
    return true;
}

}  // namespace

// Kind "P" reads the PRESTACIONES mark and "C" the CAJA mark; any other kind counts as owed
// without a read. Only an explicit "N" on a known type gives false.
bool contributor_type_owed(std::string_view type, std::string_view kind) {
    const std::string code = rt::clip(type), what = rt::upper(rt::clip(kind));
    if (code.empty() || (what != "P" && what != "C")) return true;
    rt::OpenedHere tcot(TCOT);
    const rt::RecordSnapshot kept = TCOT.snapshot();
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = code;
    const bool known = TCOT.get(TCOT.TCOTLLAVE);
    const std::string mark = rt::upper(what == "P" ? TCOT.PRESTACIONES.clip() : TCOT.CAJA.clip());
    TCOT.restore(kept);
    rt::clear_error();
    return !known || mark != "N";
}

namespace {

// A month as the office names it: "julio de 2025".
std::string month_name(rt::Date d) {
    static const char* const kMonths[] = {"enero",      "febrero", "marzo",     "abril",
                                          "mayo",       "junio",   "julio",     "agosto",
                                          "septiembre", "octubre", "noviembre", "diciembre"};
    return std::string(kMonths[rt::month_of(d) - 1]) + " de " + std::to_string(rt::year_of(d));
}

// The first day of a date's month.
rt::Date month_start(rt::Date d) {
    return rt::make_date(rt::month_of(d), 1, rt::year_of(d));
}

}  // namespace

// Returns an empty text when the type may be used in the day's month, otherwise a Spanish phrase
// giving its range and the month refused.
std::string contributor_type_out_of_force(std::string_view type, rt::Date day) {
    const std::string code = rt::clip(type);
    if (code.empty() || !day) return {};
    rt::OpenedHere tcot(TCOT);
    const rt::RecordSnapshot kept = TCOT.snapshot();
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = code;
    const bool known = TCOT.get(TCOT.TCOTLLAVE);
    const rt::Date from = TCOT.F_DESDE, to = TCOT.F_HASTA;
    const std::string description = TCOT.DESCRIPCION.clip();
    TCOT.restore(kept);
    rt::clear_error();
    if (!known) return {};
    const rt::Date month = month_start(day);
    // Whole months are compared, so a type starting on 15 March already holds for 2 March. An
    // empty bound leaves that side open.
    const bool before = from && month < month_start(from);
    const bool after = to && month > month_start(to);
    if (!before && !after) return {};
    std::string text = "el tipo de cotizante " + code;
    if (!description.empty()) text += " (" + description + ")";
    // At least one bound is set here, since otherwise the function has returned; the last branch
    // therefore has an end date.
    if (from && to) {
        text += " rige para los periodos de " + month_name(from) + " a " + month_name(to);
    } else if (from) {
        text += " rige para los periodos desde " + month_name(from);
    } else {
        text += " rige para los periodos hasta " + month_name(to);
    }
    return text + ", no para " + month_name(day);
}

}  // namespace contributions
