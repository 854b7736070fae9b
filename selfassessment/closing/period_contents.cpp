/*
 * Counts what a self-assessment month holds, decides whether its closing must be refused, takes
 * the closing's locks and words the texts shown before and after. period_contents fills the record
 * that closing_refusal and then closing_question read, so it has to run first and succeed. After
 * the closing, closing_change_lines gives the lines that both the window's summary and the report
 * by branch build on. The statements are read through the shared WDUM buffer, opened for the
 * length of each function that uses it.
 */
#include "selfassessment/closing/period_contents.h"

#include <sstream>
#include <string>
#include <vector>

#include "common/money.h"
#include "common/sql_literals.h"
#include "data/lock_words.h"
#include "data/tables/cat.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "guard/declaration_breaches.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "selfassessment/qirna.h"

namespace QIRNA {

namespace {

// The one number a statement gives; -1 when it failed.
long counted(const std::string& sql) {
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql) || !WDUM.next()) return -1;
    const long n = static_cast<long>(rt::to_number(WDUM.C1.clip()));
    // Only the path that read a number clears the error state; a statement that failed or gave no
    // row returns before this.
    rt::clear_error();
    return n;
}

// Exactly 1 takes the singular word; 0 takes the plural like any larger number, so an empty month
// reads with "registros".
std::string of_records(long n, const char* one, const char* many) {
    return amounts::count(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// The output is reset first and filled step by step, so after a false return it may be half filled
// and must not be used.
bool period_contents(const std::string& year, const std::string& month, std::int32_t calendar,
                     PeriodContents& out) {
    out = PeriodContents{};
    const std::string of_month = " FROM AMA WHERE AMA.ANO = " + FNSQLFMT(year) +
                                 " AND AMA.MES = " + FNSQLFMT(month) +
                                 " AND AMA.CNSCAT = " + FNSQLFMT(calendar);
    out.records = counted("SELECT COUNT(*)" + of_month);
    out.employees = counted("SELECT COUNT(DISTINCT AMA.EMPLEADO)" + of_month);
    // The return's lines carry year and month run together: "2026" and "05" look for "202605". The
    // month is not padded here, so it has to arrive in two digits.
    out.lines = counted("SELECT COUNT(*) FROM MUA WHERE MUA.PER_APO = " + FNSQLFMT(year + month) +
                        " AND MUA.CNSCAT = " + FNSQLFMT(calendar));
    // A count of -1 must stop here: closing_refusal tests records > 0 and would take a failed
    // count for an empty month.
    if (out.records < 0 || out.employees < 0 || out.lines < 0) return false;
    rt::OpenedHere wdum(WDUM);
    // For 2026/05 this selects open rows of 2025 and before, and of 2026 with a month below 05.
    // The order puts the earliest first, and that one row is all that is read. A blank or null
    // ESTADO is what counts as open.
    if (!WDUM.send_sql("SELECT CAT.ANO, CAT.MES FROM CAT WHERE CAT.TIPO_PLANILLA = 'I' AND "
                       "(CAT.ESTADO = '' OR CAT.ESTADO IS NULL) AND (CAT.ANO < " +
                       FNSQLFMT(year) + " OR (CAT.ANO = " + FNSQLFMT(year) + " AND CAT.MES < " +
                       FNSQLFMT(month) + ")) ORDER BY CAT.ANO, CAT.MES"))
        return false;
    // With no row the field stays empty, which closing_refusal reads as no earlier month open.
    if (WDUM.next()) out.earlier_open = WDUM.C1.clip() + "/" + WDUM.C2.clip();
    rt::clear_error();
    return true;
}

// Two things end in a refusal: a return that could not be read, and one with breaches. An unread
// return blocks the closing just as a breach does, since nothing was proved about its lines. The
// caller needs to test only whether the text is empty; the trace and the notice are already done
// here.
std::string closing_contract_refusal(const std::string& year, const std::string& month,
                                     std::int32_t calendar,
                                     const std::vector<std::string>& branches) {
    std::ostringstream named;
    std::vector<contract_guard::Breach> found;
    std::string why;
    if (!contract_guard::declaration_breaches(year, month, calendar, branches, {}, named, found)) {
        why = contract_guard::declaration_unread();
        rt::count_failure();
        rt::clear_error();
    } else if (!found.empty()) {
        why = contract_guard::declaration_breaches_text(found) +
              "; corrija lo que lo causa, genere de nuevo la planilla integrada y ciérrelo "
              "después";
    }
    if (why.empty()) return why;
    const std::string refused = "el período " + year + "/" + month + " no se cerró: " + why;
    rt::append_trace_line(" OCIERRE " + refused);
    // The notice gets the text expanded with the breaches found, while the trace and the returned
    // text carry the shorter refusal.
    rt::notice(contract_guard::with_each_breach(refused, found), "Atención", rt::Icon::Hand);
    return refused;
}

std::string closing_refusal(const std::string& year, const std::string& month,
                            const PeriodContents& c) {
    // Both conditions are needed to refuse. With 2026/04 open, closing 2026/05 is refused at 0
    // records and allowed at 1; with nothing earlier open, an empty month may be closed.
    if (c.records > 0 || c.earlier_open.empty()) return {};
    return "El período de autoliquidación " + year + "/" + month +
           " no tiene registros de autoliquidación y el período " + c.earlier_open +
           " sigue abierto: cierre primero " + c.earlier_open + "; no se cerró nada";
}

std::string closing_question(const std::string& year, const std::string& month,
                             const PeriodContents& c) {
    return "¿Cierra el período de autoliquidación " + year + "/" + month + "? Tiene " +
           of_records(c.records, "registro", "registros") + " de autoliquidación de " +
           of_records(c.employees, "empleado", "empleados") + " y " +
           of_records(c.lines, "línea", "líneas") +
           " de la planilla integrada; el cierre pasa los cambios de salario del mes a las "
           "afiliaciones y el período no se vuelve a abrir.";
}

// The closing's own lock is taken first and the month's records second. A return of 4 means
// another closing holds the month, 5 that the lock could not be taken; a refusal from the second
// step passes its own status through.
int take_closing_locks(data::WriterLocks& closing, data::MonthRecordsLock& records,
                       const std::string& year, const std::string& month, std::int32_t calendar,
                       std::string& why) {
    why.clear();
    // The unit is named by year and month, as in "autoliquidacion 2026-05", so closings of
    // different months ask for different units.
    const auto taken = closing.take("CierreAutoliquidacion",
                                    {data::one_unit("autoliquidacion " + year + "-" + month, "I")});
    if (taken != data::WriterLocks::Outcome::Taken) {
        why = closing.refused_by_holder()
                  ? "El cierre del período " + year + "/" + month + " ya está en curso (" +
                        data::holder_text(closing.holder()) + "); " +
                        data::wait_advice(closing.holder())
                  : "No se pudo tomar el bloqueo del cierre " + year + "/" + month + ": " +
                        closing.why();
        return closing.refused_by_holder() ? 4 : 5;
    }
    const int status = data::hold_month_records(records, "Beno2:Aut506", "el cierre del período",
                                                year, month, calendar, why);
    // A caller refused over the records must not keep the month's closing lock, or it would shut
    // out other closings while doing none itself.
    if (status != 0) closing.release();
    return status;
}

std::vector<std::string> closing_change_lines(const ClosingRecord& r) {
    // The employees line has to stay first: closing_by_branch_lines drops it by position.
    std::vector<std::string> out = {
        "Empleados revisados: " + std::to_string(r.employees),
        "Afiliaciones actualizadas: " + std::to_string(r.changed.size())};
    for (const auto& c : r.changed) {
        out.push_back("  " + c.employee + " " + c.entity + " " + c.branch + " servicio " +
                      c.service + ": " + amounts::money(c.before) + " -> " +
                      amounts::money(c.after) + " desde " +
                      rt::format_date(rt::Date::from_day_number(c.from), "@D6"));
    }
    return out;
}

// The row is read again by its CNSCAT instead of trusting the closing's record, so the line tells
// what the table holds, also after the transaction was undone. Any ESTADO that is not blank counts
// as closed and is quoted.
std::string closing_calendar_line(const std::string& year, const std::string& month,
                                  std::int32_t calendar) {
    rt::OpenedHere cat(CAT);
    CAT.clear();
    CAT.CNSCAT = calendar;
    const bool found = CAT.get(CAT.CATLLAVE0);
    rt::clear_error();
    return "Calendario " + year + "/" + month + ": " +
           (!found               ? std::string("no encontrado")
            : CAT.ESTADO.blank() ? std::string("abierto")
                                 : "cerrado (estado \"" + CAT.ESTADO.clip() + "\")");
}

std::vector<std::string> closing_summary(const ClosingRecord& r, const std::string& year,
                                         const std::string& month, std::int32_t calendar,
                                         long failures) {
    std::vector<std::string> out = closing_change_lines(r);
    out.push_back(closing_calendar_line(year, month, calendar));
    if (!r.closed) out.push_back("El período " + year + "/" + month + " no se cerró");
    // The number is the caller's difference between the failure count after and before the
    // closing, not the total of the run.
    out.push_back("Fallas contadas en el cierre: " + std::to_string(failures));
    return out;
}

std::vector<std::string> closing_by_branch_lines(const ClosingRecord& r) {
    std::vector<std::string> out = {"Novedades de cambio de salario leídas: " +
                                    std::to_string(r.novelties)};
    // The employees read are not counted by branch.
    const std::vector<std::string> changed = closing_change_lines(r);
    out.insert(out.end(), changed.begin() + 1, changed.end());
    out.push_back("Registros de autoliquidación sin línea lista: " + std::to_string(r.missing));
    out.push_back(std::string("Líneas cerradas por sucursal:") +
                  (r.moved.empty() ? " ninguna" : ""));
    // With no branch moved, the heading already ends in "ninguna" and this adds nothing.
    for (const auto& [branch, lines] : r.moved)
        out.push_back("  " + branch + ": " + std::to_string(lines));
    return out;
}

}  // namespace QIRNA
