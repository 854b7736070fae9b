/*
 * Finds the employees that a PILA file, the integrated return, a posting or a payroll run leaves
 * behind, and words a reason for each. Each query empties its result, sends its SQL through the
 * shared WDUM table and reads the selected columns by position as C1, C2 and so on, so a select
 * list and its reading loop must change together. The two PILA checks share their columns, period
 * filter and loop; the other queries build their own. Reading succeeds only if it ends with the
 * code for no more records; on false the result may be partial.
 */
#include "host/left_out.h"

#include <set>
#include <utility>

#include "common/sql_literals.h"
#include "data/tables/wdum.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

namespace {

// The PILA codes of the contributor types that planillas of another type take (the
// pensioners' and the special ones), as the PILA export selects them.
const char* const kOtherPlanillas = "('59', '23', '55', '56')";

// The detail lines of the month and calendar; of one branch and kind (pensioners or the
// others) unless `branch` is empty.
std::string period_lines(const std::string& year, const std::string& month, std::int32_t calendar,
                         const std::string& branch, bool pensioners) {
    // The condition starts with a space and has no WHERE, since line_columns() ends with one. Year
    // 2024 and month 03 are joined into the period 202403.
    std::string sql = " MUA.PER_APO = " + FNSQLFMT(rt::clip(year) + rt::clip(month)) +
                      " AND MUA.TIPO_REG = " + FNSQLFMT("02") +
                      " AND MUA.CNSCAT = " + std::to_string(calendar);
    // Without a branch the filter ends here, so pensioners has no effect either.
    if (branch.empty()) return sql;
    // A line whose pensioner mark is blank is the active contributors' to carry.
    return sql + " AND MUA.SUCURSAL = " + FNSQLFMT(branch) + " AND MUA.PENSIONADO " +
           (pensioners ? "= " : "<> ") + FNSQLFMT("1");
}

// The employee, his surname and name, the line's contributor type, his own, 1 when TCOT
// has the line's type, and his document, of each line of the integrated return.
std::string line_columns() {
    // The left join keeps a line whose employee EMP lacks; his name and document then come out
    // empty, which read_lines relies on. C8 is the line's pensioner mark and C9 says whether TCOT
    // has the employee's own type.
    return "SELECT MUA.EMPLEADO, EMP.APELLIDO, EMP.NOMBRE, MUA.TIPO_COTIZANTE, "
           "EMP.TIPO_COTIZANTE, CASE WHEN EXISTS (SELECT 1 FROM TCOT WHERE "
           "TCOT.TIPO_COTIZANTE = MUA.TIPO_COTIZANTE) THEN 1 ELSE 0 END, EMP.DOCTO_IDENT, "
           "MUA.PENSIONADO, CASE WHEN EXISTS (SELECT 1 FROM TCOT WHERE TCOT.TIPO_COTIZANTE = "
           "EMP.TIPO_COTIZANTE) THEN 1 ELSE 0 END "
           "FROM MUA LEFT JOIN EMP ON EMP.EMPLEADO = MUA.EMPLEADO WHERE ";
}

// The rows of a statement of line_columns(), once per employee, each with its reason; a
// line that TCOT and EMP allow gets `otherwise`.
bool read_lines(const std::string& sql, const std::string& otherwise,
                const std::set<std::string>& skip_documents, std::vector<LeftOut>& out) {
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) return false;
    std::set<std::string> seen;
    while (WDUM.next()) {
        LeftOut l;
        l.employee = WDUM.C1.clip();
        l.document = WDUM.C7.clip();
        // An employee without a document cannot be matched to the file, so he stays in the list.
        if (!l.document.empty() && skip_documents.count(l.document)) continue;
        // The first row read for an employee decides his reason; his later rows are dropped.
        if (!seen.insert(l.employee).second) continue;
        const std::string surname = WDUM.C2.clip(), first = WDUM.C3.clip();
        l.name = rt::trim(surname + " " + first);
        const std::string line_type = WDUM.C4.clip(), own_type = WDUM.C5.clip();
        // Must be tested first: an employee missing from EMP also has a blank type of his own, and
        // would otherwise be told that he has no contributor type.
        if (l.name.empty() && l.document.empty()) {
            l.reason = "el empleado no está en EMP: ningún archivo lo lleva";
        } else if (WDUM.C6.clip() != "1") {
            // TCOT lacks the line's type, and the employee's own type tells why: it is blank, it
            // is missing from TCOT too, or it is valid and differs from what the line carries. In
            // the last case generating the month again is the remedy offered.
            if (own_type.empty())
                l.reason = "no tiene tipo de cotizante (EMP.TIPO_COTIZANTE en blanco)";
            else if (WDUM.C9.clip() != "1")
                l.reason = "su tipo de cotizante " + own_type +
                           " no está en la tabla de tipos de cotizante (TCOT)";
            else
                l.reason = "su línea de la planilla integrada lleva el tipo de cotizante '" +
                           line_type + "', que TCOT no tiene (el suyo es " + own_type +
                           "): autoliquide el mes y genere la planilla integrada otra vez";
            // Added to whichever of the three reasons was chosen above.
            l.reason += ": ninguna planilla lo lleva";
        } else if (WDUM.C8.clip().empty()) {
            l.reason =
                "su línea de la planilla integrada no dice si es pensionado (el tipo de "
                "cotizante " +
                line_type + " de TCOT no lo dice): ninguna planilla lo lleva";
        } else {
            // left_out_of_pila passes an empty text here, because its condition selects rows for
            // the reasons above; missing_from_file passes a real one.
            l.reason = otherwise;
        }
        out.push_back(std::move(l));
    }
    // next() gives false both at the end of the rows and on a failed read; the error code tells
    // them apart. The normal end is then cleared so that it does not look like an error later.
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    return true;
}

}  // namespace

// The three alternatives in the condition mirror the reasons in read_lines. One added here without
// its branch there would produce an entry with an empty reason.
bool left_out_of_pila(const std::string& year, const std::string& month, std::int32_t calendar,
                      const std::string& branch, bool pensioners, std::vector<LeftOut>& out) {
    out.clear();
    const std::string sql = line_columns() +
                            period_lines(year, month, calendar, branch, pensioners) +
                            " AND (EMP.EMPLEADO IS NULL OR MUA.PENSIONADO = '' OR NOT EXISTS "
                            "(SELECT 1 FROM TCOT WHERE TCOT.TIPO_COTIZANTE = "
                            "MUA.TIPO_COTIZANTE)) ORDER BY MUA.EMPLEADO";
    return read_lines(sql, {}, {}, out);
}

// Selects the lines the file should carry and lets read_lines drop those whose document is in it.
// An empty document list therefore reports each employee selected.
bool missing_from_file(const std::string& year, const std::string& month, std::int32_t calendar,
                       const std::string& branch, bool pensioners,
                       const std::vector<std::string>& documents, std::vector<LeftOut>& out) {
    out.clear();
    // The lines a planilla of this file takes: every type but those of the other planillas
    // (an active contributors' file also leaves the pensioners' code 3 to them).
    const std::string others =
        pensioners ? std::string(kOtherPlanillas) : "('3', '59', '23', '55', '56')";
    // A type that TCOT lacks also passes NOT EXISTS, so such a line is kept and gets its more
    // precise reason from read_lines.
    const std::string sql = line_columns() +
                            period_lines(year, month, calendar, branch, pensioners) +
                            " AND NOT EXISTS (SELECT 1 FROM TCOT WHERE TCOT.TIPO_COTIZANTE = "
                            "MUA.TIPO_COTIZANTE AND TCOT.COD_TIPO IN " +
                            others + ") ORDER BY MUA.EMPLEADO";
    // Clipped as the document column is when read; trailing blanks would otherwise make a carried
    // employee look missing.
    std::set<std::string> in_file;
    for (const std::string& d : documents) in_file.insert(rt::clip(d));
    return read_lines(sql, "el archivo no trae su registro de detalle", in_file, out);
}

bool left_out_of_return(const std::string& year, const std::string& month, std::int32_t calendar,
                        const std::string& branch, std::vector<LeftOut>& out) {
    out.clear();
    // The positions differ from line_columns(): here C4 is the branch and C5 the document.
    std::string sql =
        "SELECT AMA.EMPLEADO, EMP.APELLIDO, EMP.NOMBRE, AMA.SUCURSAL, EMP.DOCTO_IDENT FROM AMA "
        "LEFT JOIN EMP ON EMP.EMPLEADO = AMA.EMPLEADO WHERE AMA.ANO = " +
        FNSQLFMT(rt::clip(year)) + " AND AMA.MES = " + FNSQLFMT(rt::clip(month)) +
        " AND AMA.CNSCAT = " + std::to_string(calendar);
    // The branch narrows the AMA records alone. The MUA subquery does not look at it, so a line in
    // another branch still counts as carrying the employee.
    if (!branch.empty()) sql += " AND AMA.SUCURSAL = " + FNSQLFMT(branch);
    sql +=
        " AND NOT EXISTS (SELECT 1 FROM MUA WHERE MUA.EMPLEADO = AMA.EMPLEADO AND "
        "MUA.PER_APO = " +
        FNSQLFMT(rt::clip(year) + rt::clip(month)) +
        " AND MUA.CNSCAT = " + std::to_string(calendar) + ") ORDER BY AMA.EMPLEADO, AMA.SUCURSAL";
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) return false;
    std::set<std::string> seen;
    while (WDUM.next()) {
        LeftOut l;
        l.employee = WDUM.C1.clip();
        // Rows come by employee and then branch, so one with records in branches 01 and 03 is
        // listed once, and his reason names 01.
        if (!seen.insert(l.employee).second) continue;
        l.name = rt::trim(WDUM.C2.clip() + " " + WDUM.C3.clip());
        l.document = WDUM.C5.clip();
        l.reason = "tiene registros de autoliquidación de la sucursal " + WDUM.C4.clip() +
                   " y ninguna línea de la planilla integrada";
        out.push_back(std::move(l));
    }
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    return true;
}

// Makes two reads through WDUM: first the employees the posting carries, then the period's
// movement, from which it gathers the concepts of each employee not carried.
bool left_out_of_posting(const std::string& type, const std::string& payroll_class,
                         const std::string& year, const std::string& month,
                         const std::string& period, const std::string& posted_lines,
                         std::vector<LeftOut>& out) {
    out.clear();
    rt::OpenedHere wdum(WDUM);
    // Who the posting carries, read once: the posting's lines have no key by employee.
    std::set<std::string> carried;
    // posted_lines goes in as it stands after WHERE, so it must be a complete condition with its
    // values already formatted.
    if (!WDUM.send_sql("SELECT DISTINCT MCN.EMPLEADO FROM MCN WHERE " + posted_lines)) return false;
    while (WDUM.next()) carried.insert(WDUM.C1.clip());
    // Stops here on a failed read, since an incomplete set would report employees who were posted.
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    // The loop below groups by comparing neighbouring rows, so it depends on this order by
    // employee and concept.
    const std::string sql =
        "SELECT DISTINCT MLQ.EMPLEADO, EMP.APELLIDO, EMP.NOMBRE, MLQ.CONCEPTO, EMP.DOCTO_IDENT "
        "FROM MLQ LEFT JOIN EMP ON EMP.EMPLEADO = MLQ.EMPLEADO WHERE MLQ.TIPO_NOM = " +
        FNSQLFMT(type) + " AND MLQ.CLASE_NOM = " + FNSQLFMT(payroll_class) +
        " AND MLQ.ANO = " + FNSQLFMT(year) + " AND MLQ.MES = " + FNSQLFMT(month) +
        " AND MLQ.PERIODO = " + FNSQLFMT(period) + " AND MLQ.ESTADO <> " + FNSQLFMT("1") +
        " AND MLQ.VALOR <> 0 ORDER BY MLQ.EMPLEADO, MLQ.CONCEPTO";
    if (!WDUM.send_sql(sql)) return false;
    std::vector<std::string> concepts;
    // Writes the reason of the last entry in out from the concepts gathered for it, then empties
    // them. With rows E1/010, E1/020 and E2/010, reaching E2 closes E1 with "010, 020". The first
    // call finds out empty and does nothing.
    const auto close = [&] {
        if (out.empty()) return;
        std::string list;
        for (const std::string& c : concepts) list += (list.empty() ? "" : ", ") + c;
        out.back().reason =
            "su movimiento del periodo (conceptos " + list +
            ") no dejó ninguna línea en la contabilización: " +
            (out.back().name.empty() && out.back().document.empty()
                 ? std::string("el empleado no está en EMP")
                 : std::string("revise las reglas contables (CCU) de esos conceptos y las "
                               "cuentas de su centro de costo"));
        concepts.clear();
    };
    while (WDUM.next()) {
        const std::string employee = WDUM.C1.clip();
        if (carried.count(employee)) continue;
        // close() must run before the new entry is added, as it works on out.back().
        if (out.empty() || out.back().employee != employee) {
            close();
            LeftOut l;
            l.employee = employee;
            l.name = rt::trim(WDUM.C2.clip() + " " + WDUM.C3.clip());
            l.document = WDUM.C5.clip();
            out.push_back(std::move(l));
        }
        const std::string code = WDUM.C4.clip();
        // The concepts arrive sorted, so comparing with the last one is enough to avoid a repeat.
        if (concepts.empty() || concepts.back() != code) concepts.push_back(code);
    }
    // The last employee has no following row to close him.
    close();
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    return true;
}

bool left_out_of_payroll(const std::string& type, const std::string& payroll_class,
                         const std::set<std::string>& accounted, std::vector<LeftOut>& out) {
    out.clear();
    rt::OpenedHere wdum(WDUM);
    // Read as it comes: on a server the read through the code's index, not a sort of them all.
    if (!WDUM.send_sql_streaming("SELECT EMPLEADO, APELLIDO, NOMBRE, ESTADO, F_RETIRO, TIPO_NOM, "
                                 "CLASE_NOM, DOCTO_IDENT FROM EMP ORDER BY EMPLEADO")) {
        return false;
    }
    // The reasons in the order the summary lists them.
    std::vector<LeftOut> retired, inactive, other_payroll, outside;
    while (WDUM.next()) {
        LeftOut l;
        l.employee = WDUM.C1.clip();
        // The codes are compared exactly after clipping the one read, so accounted must hold them
        // without trailing blanks.
        if (l.employee.empty() || accounted.count(l.employee)) continue;
        l.name = rt::trim(WDUM.C2.clip() + " " + WDUM.C3.clip());
        l.document = WDUM.C8.clip();
        const std::string state = WDUM.C4.clip(), retirement = WDUM.C5.clip();
        const std::string own_type = WDUM.C6.clip(), own_class = WDUM.C7.clip();
        // Tested before the state: a retired employee of another payroll counts under the other
        // payroll, not among the retired. Both type and class must match, ignoring case.
        if (!rt::same_upper(own_type, type) || !rt::same_upper(own_class, payroll_class)) {
            l.reason = "es de la nómina " + own_type + "/" + own_class;
            l.kind = "de otra nómina";
            other_payroll.push_back(std::move(l));
        } else if (rt::same_upper(state, "R")) {
            // The date as the office reads it (dd/mm/yyyy), from the stored yyyymmdd.
            const std::string day = retirement.size() == 8
                                        ? retirement.substr(6, 2) + "/" + retirement.substr(4, 2) +
                                              "/" + retirement.substr(0, 4)
                                        : retirement;
            // A stored 20240315 reads 15/03/2024. A value of another length is shown as stored,
            // and an empty one leaves the date out of the sentence.
            l.reason = "retirado" + (day.empty() ? std::string() : " el " + day) +
                       ": su liquidación definitiva le paga lo que falte";
            l.kind = "retirados";
            retired.push_back(std::move(l));
        } else if (!state.empty()) {
            l.reason = "inactivo: su estado (EMP.ESTADO) es '" + state +
                       "'; la nómina liquida a los de estado en blanco (activos)";
            l.kind = "inactivos";
            inactive.push_back(std::move(l));
        } else {
            // What remains is active and of this payroll, yet the run did not account for him.
            l.reason = "fuera de la selección de esta liquidación";
            l.kind = "fuera de la selección";
            outside.push_back(std::move(l));
        }
    }
    // Checked before the groups are joined, so a failed read leaves out empty.
    if (rt::error_code() != rt::kNoRecordAvailable) return false;
    rt::clear_error();
    // Sets the final order: retired, inactive, outside the selection, other payrolls. Within each
    // group the employees keep the order of their codes.
    for (auto* group : {&retired, &inactive, &outside, &other_payroll}) {
        for (LeftOut& l : *group) out.push_back(std::move(l));
    }
    return true;
}

}  // namespace host
