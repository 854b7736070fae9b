// The global changes of administrator, work-risk administrator and rates. Each reads its
// selection whole first, then reads every row again by its key and writes it, all inside
// one transaction: a refused write undoes the whole change.
#include "selfassessment/registers/global_changes.h"

#include <string>
#include <vector>

#include "common/contribution_novelty.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/nps.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"

namespace {

// The trailing space matters: refused() appends the cause in parentheses right after it.
const char* const kNotDone = "Cambio no realizado ";
// Doubles as a marker: check_risk_change and check_rate_change compare the result of
// check_branches with this text to tell a blank field from a missing branch.
const char* const kFillIn = "Diligencie los campos ";

std::string clipped(const std::string& s) {
    return rt::clip(s);
}

// Like the two lookups after it, clears and loads the table's shared buffer, so whatever row the
// caller had there is lost.
bool administrator_exists(const std::string& code) {
    rt::OpenedHere ess(ESS);
    ESS.clear();
    ESS.EMP_SS = code;
    return ESS.get(ESS.ESSLLAVE);
}

bool service_exists(const std::string& code) {
    rt::OpenedHere ser(SER);
    SER.clear();
    SER.SERVICIO = code;
    return SER.get(SER.SERLLAVE);
}

bool branch_exists(const std::string& code) {
    rt::OpenedHere suc(SUC);
    SUC.clear();
    SUC.SUCURSAL = code;
    return SUC.get(SUC.SUCLLAVE);
}

// The branch range's checks, shared by the three changes.
std::string check_branches(bool by_branch, const std::string& from, const std::string& to) {
    // Without a branch range its fields are ignored, even if filled with unknown codes.
    if (!by_branch) return {};
    if (clipped(from).empty() || clipped(to).empty()) return kFillIn;
    if (!branch_exists(from)) return "Sucursal no existe: " + clipped(from);
    if (!branch_exists(to)) return "Sucursal no existe: " + clipped(to);
    // Codes compare as text, not as numbers: a range from 9 to 10 is refused because "10" sorts
    // before "9". Equal ends are accepted and select a single branch.
    if (clipped(to) < clipped(from)) return "Sucursal Hasta es anterior a Sucursal Desde";
    return {};
}

// Starts with AND, so it can be appended only after an existing WHERE condition. Both ends are
// included, and the result is empty when the change is not by branch.
std::string branch_condition(std::string_view table, bool by_branch, const std::string& from,
                             const std::string& to) {
    if (!by_branch) return {};
    const std::string t(table);
    return " AND  " + t + ".SUCURSAL  >= " + FNSQLFMT(clipped(from)) + " AND  " + t +
           ".SUCURSAL <= " + FNSQLFMT(clipped(to));
}

// Rows of a table, for the progress (0 when it cannot be counted).
long table_rows(std::string_view table) {
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql("SELECT COUNT(*) FROM " + std::string(table)) || !WQBS.next()) return 0;
    return static_cast<long>(rt::to_long(WQBS.C1.str()));
}

// Callers pass the row count of the whole table as total, while read counts selected rows: 40
// selected out of 200 ends at 20, not 100.
void progress(long read, long total) {
    GLO.TREG = total > 0 ? static_cast<std::int32_t>(read * 100 / total) : 0;
    if (rt::Window* w = rt::current_window()) w->Display();
}

// A write the database refused: the change is undone and said so.
BENO2::GlobalChange refused(BENO2::GlobalChange& c, rt::Transaction& tx, const std::string& what) {
    // The error texts are taken before the rollback, which could replace them with its own
    // outcome.
    const std::string said = rt::error_text() + " " + rt::driver_message();
    tx.rollback();
    rt::append_trace_line(" " + what + " " + said);
    rt::count_failure();
    c.done = false;
    // The counts and lines describe writes that the rollback has just undone, so they are emptied.
    c.rows = 0;
    c.novelties = 0;
    c.lines.clear();
    c.message = std::string(kNotDone) + "(" + what + ": " + rt::clip(said) + ")";
    return c;
}

// The lock every change of the affiliations' administrator holds to its commit: on a
// server, where a transaction takes no write lock at its begin, two changes at once would
// otherwise both read an affiliation as still the old administrator's and both move it.
bool lock_affiliations() {
    // Both changes of administrator lock under this one name; a different text in one of them
    // would let the two run side by side.
    return rt::thread_connection().lock_in_transaction("ESE cambio de administradora");
}

// For requests turned down before a transaction starts. refused_check sets them apart from
// database failures, and neither the trace nor the failure count is touched.
BENO2::GlobalChange stopped(std::string message) {
    BENO2::GlobalChange c;
    c.refused_check = true;
    c.message = std::move(message);
    return c;
}

}  // namespace

namespace BENO2 {

// Returns the first problem found, or an empty text when the transfer may go ahead. Blank fields
// and equal administrators are caught before the database is consulted.
std::string check_transfer(const TransferRequest& r) {
    if (clipped(r.from).empty() || clipped(r.to).empty() || clipped(r.service).empty() ||
        clipped(r.from) == clipped(r.to))
        return kFillIn;
    if (std::string b = check_branches(r.by_branch, r.branch_from, r.branch_to); !b.empty())
        return b;
    if (!administrator_exists(r.from)) return "Administradora no existe: " + clipped(r.from);
    if (!administrator_exists(r.to)) return "Administradora no existe: " + clipped(r.to);
    if (!service_exists(r.service)) return "Servicio No encontrado";
    // The period matters only when novelties move too. It must exist, and a period in state 1 is
    // turned down.
    if (r.update_novelties) {
        if (clipped(r.year).empty() || clipped(r.month).empty())
            return "Diligencie periodo de autoliquidación";
        rt::OpenedHere cat(CAT);
        CAT.clear();
        CAT.ANO = clipped(r.year);
        CAT.MES = clipped(r.month);
        CAT.TIPO_PLANILLA = "I";
        if (!CAT.get(CAT.CATLLAVE)) return "Periodo de autoliquidación no existe";
        if (CAT.ESTADO.clip() == "1")
            return "Periodo de autoliquidación Cerraro, seleccione uno abierto";
    }
    return {};
}

// Moves the rows with one UPDATE per table, not row by row as the other two changes do. Finding no
// affiliation is not an error here: the transaction commits and done is true with rows at 0.
GlobalChange transfer_administrator(const TransferRequest& r) {
    if (std::string why = check_transfer(r); !why.empty()) return stopped(why);
    GlobalChange c;
    rt::OpenedHere ese(ESE), nvs(NVS), cat(CAT);
    std::int32_t cnscat = 0;
    if (r.update_novelties) {
        CAT.clear();
        CAT.ANO = clipped(r.year);
        CAT.MES = clipped(r.month);
        CAT.TIPO_PLANILLA = "I";
        // The period is read again because its CNSCAT is needed to limit the novelties, and the
        // check may have been passed before the row disappeared.
        if (!CAT.get(CAT.CATLLAVE)) return stopped("Periodo de autoliquidación no existe");
        cnscat = CAT.CNSCAT;
        QIRNA::MOD.CNSCAT = cnscat;
    }
    const std::string affiliations =
        " UPDATE ESE SET EMP_SS = " + FNSQLFMT(clipped(r.to)) +
        " WHERE  ESE.EMP_SS = " + FNSQLFMT(clipped(r.from)) +
        " AND  ESE.SERVICIO = " + FNSQLFMT(clipped(r.service)) +
        branch_condition("ESE", r.by_branch, r.branch_from, r.branch_to);
    // Built in either case but sent only when update_novelties is set; otherwise cnscat is still 0
    // and the text goes unused.
    const std::string novelties = " UPDATE NVS SET EMP_SS = " + FNSQLFMT(clipped(r.to)) +
                                  " WHERE  NVS.EMP_SS = " + FNSQLFMT(clipped(r.from)) +
                                  " AND  NVS.SERVICIO = " + FNSQLFMT(clipped(r.service)) +
                                  branch_condition("NVS", r.by_branch, r.branch_from, r.branch_to) +
                                  " AND  NVS.ANO = " + FNSQLFMT(clipped(r.year)) +
                                  " AND  NVS.MES = " + FNSQLFMT(clipped(r.month)) +
                                  " AND  NVS.CNSCAT = " + FNSQLFMT(std::to_string(cnscat));
    rt::Transaction tx;
    if (!tx.active()) return refused(c, tx, "no se pudo iniciar la transaccion");
    if (!lock_affiliations()) return refused(c, tx, "no se pudo bloquear las afiliaciones");
    if (!ESE.send_sql(affiliations)) return refused(c, tx, "ESE " + rt::clip(affiliations));
    // Read straight after the statement, because the novelties' UPDATE would replace the count.
    c.rows = static_cast<long>(rt::thread_connection().changes());
    GLO.TREG = 0;
    if (r.update_novelties) {
        if (!NVS.send_sql(novelties)) return refused(c, tx, "NVS " + rt::clip(novelties));
        c.novelties = static_cast<long>(rt::thread_connection().changes());
        GLO.TREG = 0;
    }
    // A failed commit goes through refused() too, so the counts taken above do not survive as if
    // the rows had moved.
    if (!tx.commit()) return refused(c, tx, "no se pudo confirmar el traslado");
    c.done = true;
    return c;
}

// Advances both texts in place and keeps the month's style: "08" becomes "09", " 8" becomes " 9"
// and "8" becomes "9". From "12" of 2023 it gives "01" of 2024.
void next_month(std::string& year, std::string& month) {
    const long m = static_cast<long>(rt::to_long(rt::clip(month)));
    long next = m + 1;
    if (m >= 12) {
        next = 1;
        year = std::to_string(rt::to_long(rt::clip(year)) + 1);
    }
    const std::string digits = std::to_string(next);
    // The leading blank is tested before the length, since " 8" also has two characters and would
    // otherwise turn into "09".
    if (!month.empty() && month[0] == ' ')
        month = digits.size() < 2 ? " " + digits : digits;
    else if (rt::clip(month).size() >= 2)
        month = digits.size() < 2 ? "0" + digits : digits;
    else
        month = digits;
}

// Blank or equal fields are noted in error but reported after the novelty lookup, so an undefined
// novelty is the first message the user gets.
std::string check_risk_change(const RiskChangeRequest& r) {
    bool error = clipped(r.from).empty() || clipped(r.to).empty() || !r.valid_from ||
                 r.valid_from.day_number() <= 0 || clipped(r.service).empty() ||
                 clipped(r.from) == clipped(r.to) || !r.novelty_date ||
                 r.novelty_date.day_number() <= 0;
    std::string branches = check_branches(r.by_branch, r.branch_from, r.branch_to);
    // A blank branch joins the other missing fields; the remaining branch messages wait until the
    // fields are known to be complete.
    if (branches == kFillIn) error = true;
    {
        rt::OpenedHere nps(NPS), pss(PSS);
        std::string retirement;
        if (PSS.send_sql(" SELECT * FROM PSS ") && PSS.next()) retirement = PSS.NOVED_RET.clip();
        NPS.clear();
        NPS.SERVICIO = clipped(r.service);
        NPS.COD_NOVEDAD = retirement;
        if (!NPS.get(NPS.NPSLLAVE)) return "Novedad no definida para servicio";
    }
    if (error) return kFillIn;
    if (!branches.empty()) return branches;
    if (!administrator_exists(r.from)) return "Administradora no existe: " + clipped(r.from);
    if (!administrator_exists(r.to)) return "Administradora no existe: " + clipped(r.to);
    if (!service_exists(r.service)) return "Servicio No encontrado";
    return {};
}

GlobalChange change_risk_administrator(const RiskChangeRequest& r) {
    if (std::string why = check_risk_change(r); !why.empty()) return stopped(why);
    GlobalChange c;
    rt::OpenedHere ese(ESE), emp(EMP), nvs(NVS), pss(PSS);
    // Taken from the row that the caller left in CAT's buffer; this function does not load it. The
    // period's row, as well as GLO.ANO and GLO.MES, must therefore be set before the call when
    // novelties are wanted.
    const std::int32_t cnscat = CAT.CNSCAT;
    const std::string form_type = CAT.TIPO_PLANILLA.clip();
    rt::Transaction tx;
    if (!tx.active()) return refused(c, tx, "no se pudo iniciar la transaccion");
    // Taken before the selection is read: a second change at once reads the affiliations
    // only after the first one committed, and finds them moved.
    if (!lock_affiliations()) return refused(c, tx, "no se pudo bloquear las afiliaciones");
    if (!PSS.send_sql(" SELECT * FROM PSS ") || !PSS.next())
        return refused(c, tx, "PSS sin parametros");
    const std::string retirement = PSS.NOVED_RET.clip(), entry = PSS.NOVED_ING.clip();
    const long total = table_rows("ESE");
    const std::string select =
        "SELECT * FROM ESE  WHERE  ESE.EMP_SS = " + FNSQLFMT(clipped(r.from)) +
        " AND  ESE.SERVICIO = " + FNSQLFMT(clipped(r.service)) +
        branch_condition("ESE", r.by_branch, r.branch_from, r.branch_to) +
        " ORDER BY ESE.DOCTO_IDENT";
    if (!ESE.send_sql(select)) return refused(c, tx, "ESE " + select);
    // The selection whole first: the employee and service of each affiliation.
    std::vector<std::string> employees;
    while (ESE.next()) employees.push_back(ESE.EMPLEADO.clip());
    // next() also returns false on an error, so the end of the rows has to be confirmed; otherwise
    // a broken read would pass for a complete selection and change part of it.
    if (rt::error_code() != rt::kNoRecordAvailable) return refused(c, tx, "ESE " + select);
    // Writes one novelty from the affiliation in ESE's buffer, so it has to run before EMP_SS is
    // replaced there. The retirement goes to the old administrator in the current period, the
    // entry to the new one in the following month.
    const auto add_novelty = [&](bool retiring) {
        NVS.clear();
        std::string year = GLO.ANO.clip(), month = GLO.MES.str();
        if (!retiring) next_month(year, month);
        NVS.ANO = year;
        NVS.MES = month;
        NVS.EMP_SS = retiring ? ESE.EMP_SS.clip() : clipped(r.to);
        NVS.COD_NOVEDAD = retiring ? retirement : entry;
        // With the period at December 2023, the retirement carries the requested novelty date and
        // the entry is dated 1 January 2024.
        NVS.F_INI = retiring ? r.novelty_date
                             : rt::make_date(rt::to_long(rt::clip(month)), 1, rt::to_long(year));
        NVS.DIAS = 30;
        NVS.SALARIO = ESE.SAL_REP;
        NVS.VALOR = ESE.SAL_REP;
        NVS.SUCURSAL = ESE.SUCURSAL.str();
        NVS.SERVICIO = ESE.SERVICIO.str();
        NVS.EMPLEADO = ESE.EMPLEADO.str();
        NVS.DOCTO_IDENT = ESE.DOCTO_IDENT.str();
        NVS.CODIGO_CT = ESE.CODIGO_CT.str();
        NVS.SAL_FIJO = ESE.SAL_FIJO;
        contributions::take_employee_fields();
        NVS.USUARIO = WEP.USUARIO.str();
        NVS.CNSCAT = cnscat;
        NVS.TIPO_PLANILLA = form_type;
        return NVS.add();
    };
    long read = 0;
    for (const std::string& employee : employees) {
        ++read;
        progress(read, total);
        // The row claimed first: a change running at once on a server waits here for the
        // other's end and then finds the row moved, so no affiliation moves twice.
        rt::Connection& conn = rt::thread_connection();
        if (!conn.exec("UPDATE ESE SET EMP_SS = EMP_SS WHERE EMPLEADO = " + FNSQLFMT(employee) +
                       " AND SERVICIO = " + FNSQLFMT(clipped(r.service)) +
                       " AND EMP_SS = " + FNSQLFMT(clipped(r.from))))
            return refused(c, tx, "ESE " + employee);
        // No row matched the old administrator any longer, so the affiliation has already moved
        // and is left out of the counts.
        if (conn.changes() == 0) continue;
        ESE.clear();
        ESE.EMPLEADO = employee;
        ESE.SERVICIO = clipped(r.service);
        // Read again by its key: another change may have moved it meanwhile.
        if (!ESE.get(ESE.ESELLAVE2) || ESE.EMP_SS.clip() != clipped(r.from)) continue;
        EMP.clear();
        EMP.EMPLEADO = employee;
        if (!EMP.get(EMP.EMPLLAVE)) continue;
        bool allowed = true;
        // Without everyone, an employee in state R is passed over unless F_RETIRO falls in the
        // year and month of valid_from: for 1 March 2024, a date of 20 March stays in and 28
        // February does not.
        if (!r.everyone) {
            if (EMP.ESTADO.clip() == "R" &&
                (rt::year_of(EMP.F_RETIRO) != rt::year_of(r.valid_from) ||
                 rt::month_of(EMP.F_RETIRO) != rt::month_of(r.valid_from)))
                continue;
        } else if (EMP.ESTADO.clip() == "R") {
            // With everyone, employees in state R are moved as well, but no novelties are written
            // for them.
            allowed = false;
        }
        // The two novelties go in as a pair: if the second is refused, the rollback removes the
        // first and the whole change with it.
        if (r.novelties && allowed) {
            if (!add_novelty(true)) return refused(c, tx, "NVS " + employee);
            if (!add_novelty(false)) return refused(c, tx, "NVS " + employee);
            c.novelties += 2;
        }
        ++c.rows;
        // Composed before the assignment below, so the line shows the old administrator.
        c.lines.push_back("Cambiando " + ESE.DOCTO_IDENT.clip() + " " + ESE.EMP_SS.clip() + " " +
                          std::to_string(read) + " (" + employee + ")");
        ESE.EMP_SS = clipped(r.to);
        // The validity date never moves backwards: with valid_from 1 March, a row valid from 1 May
        // keeps its date and one valid from 1 January takes 1 March.
        if (r.valid_from >= ESE.F_VIGENCIA) ESE.F_VIGENCIA = r.valid_from;
        if (!ESE.put()) return refused(c, tx, "ESE " + employee);
    }
    // Nothing qualified, so the transaction ends here and PSS keeps its ARP. This counts neither
    // as a failed check nor as a database failure.
    if (c.rows == 0) {
        tx.rollback();
        c.message = kNotDone;
        return c;
    }
    // PSS has one row and no key: the row is written by a statement.
    PSS.ARP = clipped(r.to);
    if (!PSS.send_sql(" UPDATE PSS SET ARP = " + FNSQLFMT(clipped(r.to))))
        return refused(c, tx, "PSS");
    if (!tx.commit()) return refused(c, tx, "no se pudo confirmar el cambio");
    GLO.TREG = 0;
    c.done = true;
    return c;
}

}  // namespace BENO2

namespace QIRNA {

// An unknown service is reported ahead of missing fields. The rate must be above zero.
std::string check_rate_change(const RateChangeRequest& r) {
    const bool error = clipped(r.service).empty() || !(r.rate > 0) ||
                       check_branches(r.by_branch, r.branch_from, r.branch_to) == kFillIn;
    if (!service_exists(r.service)) return "Servicio No encontrado";
    if (error) return kFillIn;
    // The branches are checked a second time to give the messages other than the blank-field one,
    // which was handled above.
    return check_branches(r.by_branch, r.branch_from, r.branch_to);
}

// Sets the rate on each selected ESV row and then on the service itself, in one transaction, so
// the two cannot end up differing because a write failed halfway.
BENO2::GlobalChange change_rates(const RateChangeRequest& r) {
    if (std::string why = check_rate_change(r); !why.empty()) return stopped(why);
    BENO2::GlobalChange c;
    rt::OpenedHere esv(ESV), ser(SER);
    rt::Transaction tx;
    if (!tx.active()) return refused(c, tx, "no se pudo iniciar la transaccion");
    const long total = table_rows("ESV");
    const std::string select =
        "SELECT * FROM ESV  WHERE  ESV.SERVICIO = " + FNSQLFMT(clipped(r.service)) +
        branch_condition("ESV", r.by_branch, r.branch_from, r.branch_to) +
        " ORDER BY ESV.EMP_SS,ESV.SUCURSAL";
    if (!ESV.send_sql(select)) return refused(c, tx, "ESV " + select);
    struct Setting {
        std::string entity, branch;
    };
    // Entity and branch, together with the fixed service, make up the key by which each row is
    // read again.
    std::vector<Setting> settings;
    while (ESV.next()) settings.push_back({ESV.EMP_SS.clip(), ESV.SUCURSAL.clip()});
    if (rt::error_code() != rt::kNoRecordAvailable) return refused(c, tx, "ESV " + select);
    long read = 0;
    for (const Setting& s : settings) {
        ++read;
        progress(read, total);
        ESV.clear();
        ESV.EMP_SS = s.entity;
        ESV.SUCURSAL = s.branch;
        ESV.SERVICIO = clipped(r.service);
        // A row that vanished after the selection is skipped and not counted, though the progress
        // has already moved past it.
        if (!ESV.get(ESV.ESVLLAVE)) continue;
        ++c.rows;
        c.lines.push_back("Cambiando " + s.entity + " " + s.branch + " " + std::to_string(read));
        ESV.APORTE = r.rate;
        if (!ESV.put()) return refused(c, tx, "ESV " + s.entity + " " + s.branch);
    }
    // With no row changed the service's own rate stays as it was too, because SER is written only
    // after this point.
    if (c.rows == 0) {
        tx.rollback();
        c.message = kNotDone;
        return c;
    }
    SER.clear();
    SER.SERVICIO = clipped(r.service);
    // By now ESV rows have been written, so a missing service is handled as a refusal and rolls
    // them back.
    if (!SER.get(SER.SERLLAVE)) return refused(c, tx, "SER " + clipped(r.service));
    // The service takes the new rate even when the change was limited to a range of branches.
    SER.APORTE = r.rate;
    if (!SER.put()) return refused(c, tx, "SER " + clipped(r.service));
    if (!tx.commit()) return refused(c, tx, "no se pudo confirmar el cambio de tarifas");
    GLO.TREG = 0;
    c.done = true;
    return c;
}

}  // namespace QIRNA
