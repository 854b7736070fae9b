// The sums of the parafiscal bases taken from the payroll: accumulations, movement,
// final settlements and adjustments of a concept grouping, each row signed and weighted
// by the grouping and summed in the database; the leave values, the integral salary's
// factor, and the payroll base of the line with its days.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/movement/month_lines.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "data/tables/nom.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "data/tables/wdum.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string upper_clip_payroll_sums(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

std::string year() {
    return FNSQLFMT(VAR.ANO_A.clip());
}

std::string month() {
    return FNSQLFMT(VAR.MES_M.clip());
}

// The dialect's concatenation token between the period columns.
std::string token() {
    // A configured DRIVERPEGAR wins over the dialect's own operator; a blank one falls back to it.
    const std::string t = GLO.DRIVERPEGAR.clip();
    return t.empty() ? data::concat_operator() : t;
}

}  // namespace

// Builds one summed column, with a space at both ends so callers can splice it freely. A row of
// 200000 with PORCENT 50 adds 100000 under the sign "+"; any other sign, a null one included,
// takes the ELSE branch and subtracts 100000.
std::string Wingenmua17::signed_sum(std::string_view column) {
    const std::string c(column);
    return " SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+") + " THEN " + c +
           " * CAD.PORCENT / 100 ELSE  (" + c + " * CAD.PORCENT / 100) * -1 END) ";
}

// Runs whatever statement the caller has left in SQL and returns its first column. The second
// column goes to `second`, which a caller passes when its statement has two sums; it is zeroed
// first, so a failed send yields zero for both.
double Wingenmua17::wqbs_sum(double* second) {
    double first = 0;
    if (second) *second = 0;
    debug(" SQL " + SQL);
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql(SQL)) {
        ERROR_SQL();
        return 0;
    }
    ERROR_SQL();
    while (WQBS.next()) {
        first = rt::to_number(WQBS.C1.clip());
        if (second) *second = rt::to_number(WQBS.C2.clip());
    }
    // The loop normally ends on the "no record" code, which is not an error; another code means
    // the read broke off and is reported.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    return first;
}

// Resolves the destination table on the first call and keeps the answer in DESTINO_MLQ. The flag
// is set before the attempt, so a name that cannot be attached is tried once and later calls go
// straight to MLQ_TABLE.
std::string Wingenmua17::mlq_from() {
    if (!DESTINO_CHECKED) {
        DESTINO_CHECKED = true;
        DESTINO_MLQ.clear();
        const std::string name = P.Tosk4_BDDestino.clip();
        if (!name.empty()) {
            // Only a name the data layer can attach is spliced into a statement.
            const auto table = data::table_in_database(name, "MLQ");
            if (table && data::attach_database(rt::thread_connection(), name)) {
                DESTINO_MLQ = *table;
            } else {
                // The failed attachment is not fatal, so its error is cleared before the error
                // checks of the statements that follow.
                rt::clear_error();
                trace(" Tosk4:BDDestino no es una base de datos disponible; se lee la propia");
            }
        }
    }
    return " FROM " + (DESTINO_MLQ.empty() ? MLQ_TABLE : DESTINO_MLQ) + ",CAD ";
}

// The text opens with AND, so it must be appended after at least one other condition. A blank
// TRCINDICECIA yields an empty text and leaves the division unfiltered.
std::string Wingenmua17::division_condition(std::string_view table) const {
    if (GLO.TRCINDICECIA.blank()) return {};
    return " AND  " + std::string(table) + ".DIVISION = " + FNSQLFMT(MUA.DIVISION.clip());
}

// Joins five columns into one key so that a single IN can compare them with the periods CPR
// assigns to the accounting month. Both sides must keep the same column order: with the operator
// ||, type N, class Q, year 2024, month 05 and period 1 give NQ2024051 on each side.
std::string Wingenmua17::accounting_periods(std::string_view prefix) const {
    const std::string p(prefix), t = token();
    return " " + p + ".TIPO_NOM " + t + " " + p + ".CLASE_NOM " + t + " " + p + ".ANO " + t + " " +
           p + ".MES " + t + " " + p + ".PERIODO IN ( SELECT TIPO_NOM " + t + " CLASE_NOM " + t +
           " ANO " + t + " MES " + t + " PERIODO FROM CPR WHERE  ANO = " + year() +
           " AND MES_CONTABLE = " + month() + " ) ";
}

const std::string& Wingenmua17::month_lines_of(const std::string& ano, const std::string& mes,
                                               const std::string& periodo) {
    // The line breaks keep the parts apart: without them month 1 with period 12 and month 11 with
    // period 2 would share a key. An empty condition is kept too, so it is not worked out again.
    const std::string key = ano + "\n" + mes + "\n" + periodo;
    const auto kept = month_lines.find(key);
    if (kept != month_lines.end()) return kept->second;
    return month_lines.emplace(key, month_lines_by_period_index(ano, mes, periodo)).first->second;
}

// Returns the statement without running it; the caller stores it in SQL and calls wqbs_sum. `sums`
// may hold one or two columns already built by signed_sum, and `division` adds the division filter
// at the end.
std::string Wingenmua17::movement_sum(std::string_view sums, std::string_view grouping,
                                      bool division) {
    std::string from = mlq_from();
    std::string period = " MLQ.ANO = " + year() + " AND  MLQ.MES = " + month() + " AND ";
    // The employee's lines of the month sought in the period index: by his code alone the
    // statement walked every month of his the office keeps (SQLite, without statistics, takes
    // the employee's index, which matches fewer terms).
    if (FILMESCONT != 1 && DESTINO_MLQ.empty() && MLQ_TABLE == "MLQ") {
        // Reached just for the plain month on the database's own MLQ, because the INDEXED BY text
        // below names that table and its index. An empty condition keeps the year and month
        // comparison built above.
        const std::string& lines = month_lines_of(VAR.ANO_A.clip(), VAR.MES_M.clip());
        if (!lines.empty()) {
            period = " " + lines + " AND ";
            // INDEXED BY is SQLite syntax that PostgreSQL would reject, so a server gets the
            // rewritten condition without the hint.
            if (!rt::thread_connection().postgres())
                from = " FROM MLQ INDEXED BY MLQ_MLQPERIODO,CAD ";
        }
    }
    std::string s =
        " SELECT " + std::string(sums) + from + " WHERE " + " MLQ.CONCEPTO = CAD.CONCEPTO AND ";
    // By accounting month the row's own year and month are not compared; the CPR periods added
    // further down select the rows instead.
    if (FILMESCONT != 1) s += period;
    s += " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND  MLQ.ESTADO IN (" +
         FNSQLFMT(" ") + "," + FNSQLFMT("2") +
         ") AND  CAD.AGRUPACION = " + FNSQLFMT(std::string(grouping));
    if (FILMESCONT == 1) s += " AND " + accounting_periods("MLQ");
    return division ? s + division_condition("MLQ") : s;
}

// Sums settlement detail rows joined to their header, payment form and grouping. The month is
// matched as a prefix of PER_PRO_ACUM: year 2024 and month 05 search for 202405%, whatever follows
// it. The header must be in state "2" and the detail in another one; a detail with a null state
// fails the <> test and is left out. With `second` empty the statement has one column.
std::string Wingenmua17::settlement_sum(std::string_view column, std::string_view grouping,
                                        std::string_view second) const {
    const std::string sums =
        signed_sum(column) + (second.empty() ? std::string() : "," + signed_sum(second));
    return " SELECT " + sums + " FROM LQD,LQE,FPF,CAD  WHERE " + " LQD.CNS_LQE  = LQE.CNS  AND " +
           " LQD.EMPLEADO = LQE.EMPLEADO AND LQD.F_RETIRO = LQE.F_RETIRO AND " +
           " LQD.CONCEPTO = CAD.CONCEPTO AND " +
           " LQE.FORMAPAGO = FPF.FORMAPAGO AND LQE.PER_PRO_ACUM LIKE " +
           FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip() + "%") + " AND " +
           " LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND " +
           " LQE.ESTADO   = " + FNSQLFMT("2") + " AND " + " LQD.ESTADO <> " + FNSQLFMT("2") +
           " AND " + " FPF.TIPO_PAGO = " + FNSQLFMT("A") + " AND " +
           " CAD.AGRUPACION = " + FNSQLFMT(std::string(grouping)) + division_condition("LQD");
}

// The parameter Demla_PrvAJEAJE chooses which period of the adjustment counts: with "S" its ANO
// and MES, otherwise ANO_ACT and MES_ACT. `inner_join` changes how the join is written, not the
// rows it selects.
std::string Wingenmua17::adjustment_sum(std::string_view column, std::string_view grouping,
                                        bool inner_join, std::string_view second) const {
    const bool own_period = upper_clip_payroll_sums(P.Demla_PrvAJEAJE) == "S";
    std::string s = " SELECT " + signed_sum(column);
    if (!second.empty()) s += "," + signed_sum(second);
    s += inner_join ? " FROM AJE INNER JOIN CAD ON AJE.CONCEPTO = CAD.CONCEPTO  WHERE "
                    : " FROM AJE,CAD  WHERE  AJE.CONCEPTO = CAD.CONCEPTO AND ";
    s += " AJE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND " +
         (own_period ? " AJE.ANO = " : " AJE.ANO_ACT = ") + year() + " AND " +
         (own_period ? " AJE.MES = " : " AJE.MES_ACT = ") + month() + " AND " +
         " CAD.AGRUPACION = " + FNSQLFMT(std::string(grouping));
    return s + division_condition("AJE");
}

// ---- Accumulated, settlement and leave values ----

void Wingenmua17::Acumulados() {
    // Cleared before the blank test, so a missing grouping gives zeros rather than the sums of the
    // grouping asked for before it.
    VLRACU = HRSACU = 0;
    if (AGRUPACU.blank()) return;
    if (upper_clip_payroll_sums(P.TOSK4_BuscNovMLQ) == "S") {
        SUMA_MLQ();
    } else {
        SUMA_ACU();
    }
    // base_factor is how a value is handed to Aplica_fact_p and taken back. The hours do not pass
    // through it and stay as summed.
    base_factor = VLRACU;
    Aplica_fact_p();
    VLRACU = base_factor;
    debug(" Acumulados LOC:AGRUPACU " + AGRUPACU.clip() + " LOC:VLRACU " + rt::num_text(VLRACU) +
          " LOC:HRSACU " + rt::num_text(HRSACU));
}

// Fills VLRACU and HRSACU from ACU for the grouping in AGRUPACU. The month comes either from the
// row's own year and month or, when FILMESCONT is 1, from the accounting periods; the branch
// filter is added in both cases if its parameter is "S".
void Wingenmua17::SUMA_ACU() {
    const bool branch = upper_clip_payroll_sums(P.Tosk4_SucursalAMA) == "S";
    const bool by_accounting_month = FILMESCONT == 1;
    SQL = " SELECT " + signed_sum("ACU.VALOR") + ", " + signed_sum("ACU.HORAS") +
          " FROM ACU,CAD  WHERE  ACU.CONCEPTO = CAD.CONCEPTO AND ";
    if (!by_accounting_month)
        SQL += " ACU.ANO = " + year() + " AND  ACU.MES = " + month() + " AND ";
    SQL += " ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND ";
    if (branch) SQL += " ACU.SUCURSALAMA = " + FNSQLFMT(MUA.SUCURSAL.clip()) + " AND ";
    SQL += " CAD.AGRUPACION = " + FNSQLFMT(AGRUPACU.clip());
    if (by_accounting_month) SQL += " AND " + accounting_periods("ACU");
    // On a server in the parafiscal pass, the sums of a block of its employees in one read.
    if (std::array<double, 6> sums{};
        rt::thread_connection().postgres() && sums_in_block({{&SQL, "ACU.EMPLEADO"}}, sums)) {
        // The block answered in place of wqbs_sum, which would have traced the statement, so it is
        // traced here.
        debug(" SQL " + SQL);
        VLRACU = sums[0];
        HRSACU = sums[1];
        return;
    }
    // Reached on SQLite, outside a pass or when the block could not be read; SQL still holds the
    // single employee's statement.
    VLRACU = wqbs_sum(&HRSACU);
}

void Wingenmua17::SUMA_MLQ() {
    const bool branch = upper_clip_payroll_sums(P.Tosk4_SucursalAMA) == "S";
    const bool by_accounting_month = FILMESCONT == 1;
    const std::string state = " MLQ.ESTADO IN (" + FNSQLFMT(" ") + "," + FNSQLFMT("2") + ") AND ";
    // The employee's lines of the month sought in the period index, as movement_sum seeks them.
    static const std::string none;
    // Both arms are lvalues, so the reference binds to the kept text or to `none` without a copy;
    // `none` is static so that it outlives the expression.
    const std::string& lines = !by_accounting_month && MLQ_TABLE == "MLQ"
                                   ? month_lines_of(VAR.ANO_A.clip(), VAR.MES_M.clip())
                                   : none;
    // Without an index condition the statement falls back to comparing year and month, and drops
    // the index hint with it.
    const bool by_index = !lines.empty();
    SQL = " SELECT " + signed_sum("MLQ.VALOR") + ", " + signed_sum("MLQ.HORAS") + " FROM " +
          MLQ_TABLE +
          (by_index && !rt::thread_connection().postgres() ? " INDEXED BY MLQ_MLQPERIODO" : "") +
          ",CAD  WHERE  MLQ.CONCEPTO = CAD.CONCEPTO AND ";
    // The plain month's sum takes the rows of every state; the other three forms only the
    // blank and "2" states.
    if (!by_accounting_month) {
        SQL += by_index ? " " + lines + " AND "
                        : " MLQ.ANO = " + year() + " AND  MLQ.MES = " + month() + " AND ";
        if (branch) SQL += state;
    }
    SQL += " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND ";
    if (by_accounting_month) SQL += state;
    if (branch) SQL += " MLQ.SUCURSALAMA = " + FNSQLFMT(MUA.SUCURSAL.clip()) + " AND ";
    SQL += " CAD.AGRUPACION = " + FNSQLFMT(AGRUPACU.clip());
    if (by_accounting_month) SQL += " AND " + accounting_periods("MLQ");
    VLRACU = wqbs_sum(&HRSACU);
}

// Looks for the settlement in two steps: by its accrual period and, if that gives nothing above
// zero, by the retirement date. VALORLQD stays 0 when there is no grouping or neither step finds a
// value.
void Wingenmua17::LIQUIDACIONES_DEF() {
    VALORLQD = 0;
    const std::string grouping = P.Tosk_PrfAgrupLQE.clip();
    if (grouping.empty()) return;
    // `head` opens the CASE and the SUM that `joins` closes with END), so each statement has to
    // put its THEN and ELSE amounts between the two.
    const std::string head = " SELECT SUM(CASE CAD.SIGNO WHEN " + FNSQLFMT("+");
    const std::string joins =
        " END)  FROM LQD,LQE,CAD  WHERE  LQD.CNS_LQE  = LQE.CNS  AND "
        " LQD.EMPLEADO = LQE.EMPLEADO AND LQD.F_RETIRO = LQE.F_RETIRO AND "
        " LQD.CONCEPTO = CAD.CONCEPTO AND ";
    const std::string states = " LQD.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
                               " AND  LQE.ESTADO   = " + FNSQLFMT("2") + " AND  LQD.ESTADO <> " +
                               FNSQLFMT("2") + " AND  CAD.AGRUPACION = " + FNSQLFMT(grouping);
    SQL = head +
          " THEN (LQD.Valor - LQD.VALOR_RELIQ) * CAD.PORCENT / 100 ELSE "
          " ((LQD.Valor - LQD.VALOR_RELIQ) * CAD.PORCENT / 100) * -1" +
          joins;
    if (FILMESCONT != 1) {
        SQL += " LQE.PER_PRO_ACUM LIKE " + FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip() + "%") +
               " AND " + states;
    } else {
        // PER_PRO_ACUM already carries year, month and period together, so three columns on this
        // side meet five on the CPR side.
        const std::string t = token();
        SQL += states + " AND  LQE.TIPO_NOM " + t + " LQE.CLASE_NOM " + t +
               " LQE.PER_PRO_ACUM IN ( SELECT TIPO_NOM " + t + " CLASE_NOM " + t + " ANO " + t +
               " MES " + t + " PERIODO FROM CPR WHERE  ANO = " + year() +
               " AND MES_CONTABLE = " + month() + " ) ";
    }
    VALORLQD = wqbs_sum();
    // A zero or negative sum counts as not found. It is reset to 0 next, so each early return
    // below leaves no negative value behind.
    if (VALORLQD > 0) return;
    VALORLQD = 0;
    // The settlement of a retirement in the return's month, found by its date.
    if (upper_clip_payroll_sums(P.Tosk_PrfLQERetiro) != "S" || !EMP.F_RETIRO) return;
    const std::string retired = std::to_string(rt::year_of(EMP.F_RETIRO)) +
                                (rt::month_of(EMP.F_RETIRO) < 10 ? "0" : "") +
                                std::to_string(rt::month_of(EMP.F_RETIRO));
    const std::string m = VAR.MES_M.clip();
    // The month is padded to two digits before comparing: year 2024 and month 5 become 202405,
    // which a retirement on 17 May 2024 matches. A retirement in another month ends the search
    // with 0.
    if (retired != VAR.ANO_A.clip() + (m.size() < 2 ? "0" + m : m)) return;
    // The search by date sums the full VALOR, while the first one took VALOR less VALOR_RELIQ.
    SQL = head + " THEN LQD.VALOR * CAD.PORCENT / 100 ELSE  (LQD.VALOR * CAD.PORCENT / 100) * -1" +
          joins + " LQE.F_RETIRO = " + FNSQLFMT(EMP.F_RETIRO) + " AND " + states;
    VALORLQD = wqbs_sum();
    debug(" LIQUIDACIONES_DEF LOC:VALORLQD " + rt::num_text(VALORLQD));
}

// Common path of the four leave kinds. It replaces AGRUPACU and, through Acumulados, VLRACU and
// HRSACU, so those members afterwards describe the last leave asked for. The value returned has
// already been through Aplica_fact_p.
void Wingenmua17::leave_of(const rt::TextStorage& grouping, double& value, std::int32_t& days,
                           const char* routine) {
    AGRUPACU = grouping.clip();
    Acumulados();
    value = VLRACU;
    // Hours become days through the length of a working day: 40 hours with HRS_DIA 8 and Fact 1
    // give 5 days.
    const double h = divided(HRSACU, TNM.HRS_DIA * Fact, routine);
    // Rounding to hundredths first lets a quotient of 4.999 reach the whole-number step as 5.
    const double whole = P.Tosk4_RounHrs.clip() == "S" ? rt::round_to(h, 0.01) : h;
    days = static_cast<std::int32_t>(rt::to_whole(whole));
    debug(std::string(" ") + routine + " valor " + rt::num_text(value) + " dias " +
          std::to_string(days));
}

void Wingenmua17::INC_IGE() {
    leave_of(P.TOSK4_AgrupINE, VALORIGE, DIASIGE, "INC_IGE");
}
void Wingenmua17::LIC_MAT() {
    leave_of(P.TOSK4_AgrupLMA, VALORLMA, DIASLMA, "LIC_MAT");
}
void Wingenmua17::LIC_REM() {
    leave_of(P.TOSK4_AgrupLIC, VALORLIC, DIASLIC, "LIC_REM");
}
void Wingenmua17::INC_ARL() {
    leave_of(P.TOSK4_AgrupARL, VALORARL, DIASARL, "INC_ARL");
}

// A kind whose grouping is blank is skipped, and its value and days keep what they held before the
// call.
void Wingenmua17::VALORIZA_NOVEDADES() {
    if (!P.TOSK4_AgrupINE.blank()) INC_IGE();
    if (!P.TOSK4_AgrupLMA.blank()) LIC_MAT();
    if (!P.TOSK4_AgrupLIC.blank()) LIC_REM();
    if (!P.TOSK4_AgrupARL.blank()) INC_ARL();
}

// A filter ahead of BUSCA_APRENDIZ: one read collects the month's candidate codes, and later
// employees are tested in memory. False means the employee is not among them; true means no more
// than that he may be, so the full query still decides. With KEPT_ROWS inactive the answer is true
// for everyone.
bool Wingenmua17::may_be_apprentice(const std::string& code) {
    if (!KEPT_ROWS.active()) return true;
    const auto ascii = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    };
    const auto ascii_upper = [](std::string text) {
        for (char& ch : text)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return text;
    };
    const std::string sql = "SELECT DISTINCT NVS.EMPLEADO FROM NVS WHERE NVS.ANO = " + year() +
                            " AND NVS.MES = " + month() + " AND NVS.SERVICIO IN (" +
                            FNSQLFMT(P.Tosk_PRFSerAMAP.clip()) + ") AND NVS.COD_NOVEDAD IN (" +
                            FNSQLFMT(PSS.NOVED_RET.clip()) + ") AND NVS.TIPO_COTIZANTE IN (" +
                            FNSQLFMT("AS1") + "," + FNSQLFMT("AS2") + "," + FNSQLFMT("ES1") + ")";
    // The statement's own text tells whether the kept set still applies: another month, service or
    // novelty code changes it and forces a new read. It is stored before the read, so a failed
    // read is not repeated for each employee.
    if (sql != apprentices_statement) {
        apprentices_statement = sql;
        apprentices.reset();
        rt::OpenedHere wdum(WDUM);
        if (WDUM.send_sql(sql)) {
            std::unordered_set<std::string> codes;
            bool plain = true;
            // One code beyond ASCII ends the read and discards the set, since its upper case could
            // differ from the database's.
            while (plain && WDUM.next()) {
                const std::string c = WDUM.C1.clip();
                plain = ascii(c);
                codes.insert(ascii_upper(c));
            }
            // The set is kept only if the read reached its last row; a partial set would wrongly
            // rule out the employees it lacks.
            if (plain && rt::error_code() == rt::kNoRecordAvailable) apprentices = std::move(codes);
        }
        rt::clear_error();
    }
    // Whenever the set is missing or the code cannot be compared by ASCII letters, the doubt is
    // settled with true and the query runs.
    return !apprentices || !ascii(code) || apprentices->count(ascii_upper(code)) != 0;
}

// Sets encontaraprendisz to 1 if the employee has at least one matching novelty in the month. The
// first row is enough, and the flag stays 0 when the filter rules him out or the query fails.
void Wingenmua17::BUSCA_APRENDIZ() {
    encontaraprendisz = 0;
    rt::OpenedHere nvs(NVS), pss(PSS);
    SQL = "SELECT * FROM NVS  WHERE  NVS.ANO = " + year() + " AND  NVS.MES = " + month() +
          " AND  NVS.SERVICIO IN (" + FNSQLFMT(P.Tosk_PRFSerAMAP.clip()) +
          ") AND  NVS.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND  NVS.COD_NOVEDAD IN (" +
          FNSQLFMT(PSS.NOVED_RET.clip()) + ") AND  NVS.TIPO_COTIZANTE IN (" + FNSQLFMT("AS1") +
          "," + FNSQLFMT("AS2") + "," + FNSQLFMT("ES1") + ") ORDER BY NVS.F_INI,NVS.COD_NOVEDAD";
    // Tested after SQL is built, so SQL holds this statement even when it is not sent.
    if (!may_be_apprentice(EMP.EMPLEADO.clip())) return;
    if (!NVS.send_sql(SQL)) {
        ERROR_SQL();
        return;
    }
    ERROR_SQL();
    if (NVS.next()) {
        encontaraprendisz = 1;
        if (!WEB) {
            // event_pass works on a local copy of the counter, which is written back afterwards.
            long pass = ROWS_READ;
            event_pass(pass);
            ROWS_READ = pass;
        }
    } else if (rt::error_code() != rt::kNoRecordAvailable) {
        ERROR_SQL();
    }
}

namespace {

// The employee's labour relation is the year's integral-salary relation; a year without
// one names none.
bool integral_salary() {
    const std::string relation = rt::upper(VSY.REL_SALIN.clip());
    // Without the test for empty, an employee with a blank relation would match a year that has
    // none.
    return !relation.empty() && relation == rt::upper(EMP.REL_LABORAL.clip());
}

}  // namespace

// Reduces base_factor in place under the modes "S" and "A", and just for an integral salary.
// Callers load base_factor before the call and read it after; in the other cases it comes back
// unchanged.
void Wingenmua17::Aplica_fact_p() {
    const std::string mode = P.Tosk4_PRFApliFact.clip();
    if (mode != "S" && mode != "A") return;
    if (!integral_salary()) return;
    // The default is written into the employee's record, not into a local, so later readers of
    // FACT_PREST see 30 as well.
    if (EMP.FACT_PREST <= 0) EMP.FACT_PREST = 30;
    // With a factor of 30 the base keeps 70 per cent: 1000000 becomes 700000, rounded to the unit.
    base_factor = rt::round_to((1 - EMP.FACT_PREST / 100) * base_factor, 1);
}

// The same reduction under the mode "V", which excludes the modes of Aplica_fact_p, so one base is
// not reduced by both. There is no default here: a factor of 0 merely rounds the base.
void Wingenmua17::Aplica_fact_pV() {
    if (P.Tosk4_PRFApliFact.clip() != "V") return;
    if (!integral_salary()) return;
    base_factor = rt::round_to((1 - EMP.FACT_PREST / 100) * base_factor, 1);
}

// ---- The payroll base of the line ----

void Wingenmua17::Base_LIQUIDACION() {
    // The settlement and adjustment amounts are not cleared here; the routines that read them do
    // that themselves.
    BASE_LIQ = DIAS_LIQ = HRSMLQ = VALORMLQ = HRS_LABCCF = 0;
    rt::OpenedHere wqbs(WQBS);
    const std::string grouping = PPR_AGRUPA_SU.clip();
    // A blank hours grouping becomes the parafiscal one for the rest of the run.
    if (P.Tosk_AgrupHrs.blank()) P.Tosk_AgrupHrs = grouping;
    // With different groupings the value and the hours come from different rows and need separate
    // statements.
    if (P.Tosk_AgrupHrs.clip() == grouping) {
        // The value and the hours of one grouping: the same rows, summed in one read.
        SQL = movement_sum(signed_sum("MLQ.VALOR") + "," + signed_sum("MLQ.HORAS"), grouping);
        // Takes the movement statement from SQL. If it returns false, SQL is still that statement
        // and the three separate reads below do the work.
        if (!payroll_sums_in_one_read(grouping)) {
            VALORMLQ = wqbs_sum(&HRSMLQ);
            SUMARLQD();
            SUMARAJE();
        }
    } else {
        SQL = movement_sum(signed_sum("MLQ.VALOR"), grouping);
        VALORMLQ = wqbs_sum();
        SQL = movement_sum(signed_sum("MLQ.HORAS"), P.Tosk_AgrupHrs.clip());
        HRSMLQ = wqbs_sum();
        SUMARLQD();
        SUMARAJE();
    }
    // Summed before HORAS_LABPAR, which clears VALORAJE for its own use.
    BASE_LIQ = VALORMLQ + VALORLQE + VALORAJE + VLRVACANT - VLRORDANT;
    const std::string lab = upper_clip_payroll_sums(P.Tosk_AgrupLab);
    if (lab != "N" && !lab.empty()) {
        HORAS_LABPAR();
    } else {
        HRS_LABCCF = 0;
    }
    // Runs after the sum and before the test below, so a fixed base can still rescue a line that
    // has none.
    VALORFIJO();
    // A line without a base leaves here with BASE_LIQ and DIAS_LIQ both at 0; the minimum of one
    // day at the end does not reach it.
    if (BASE_LIQ <= 0) {
        BASE_LIQ = 0;
        debug(" Base_LIQUIDACION sin base EMPLEADO " + EMP.EMPLEADO.clip());
        return;
    }
    base_factor = BASE_LIQ;
    Aplica_fact_p();
    BASE_LIQ = base_factor;
    double hrs_liq = HRSMLQ + HRSLQE + HORASAJE + DIAVACANT - TNM.HRS_DIA * Fact * DIAORDANT;
    if (hrs_liq <= 0) hrs_liq = 0;
    // 118 hours with HRS_DIA 8 and Fact 1 are 14.75 days: 15 when Tosk4_RoundHrsMLQ is "S",
    // otherwise 14.
    DIAS_LIQ = divided(hrs_liq, TNM.HRS_DIA * Fact, "Base_LIQUIDACION");
    DIAS_LIQ = upper_clip_payroll_sums(P.Tosk4_RoundHrsMLQ) == "S" ? rt::round_to(DIAS_LIQ, 1)
                                                                   : rt::truncate(DIAS_LIQ);
    // The correction for day 31 comes before the cap, so under rule "S" 31 days become 30 by the
    // correction, and a day added under rule "M" cannot pass 30.
    DIA31();
    if (DIAS_LIQ > 30) DIAS_LIQ = 30;
    VALIDA_DIAS();
    // February's days are worked out after the cap and added to the result: 28 days in a 28-day
    // February become 30.
    FEBRERO();
    DIAS_LIQ += DIASFEB;
    // Last step, after each correction that could leave zero: a positive base is given at least
    // one day.
    if (DIAS_LIQ == 0 && BASE_LIQ > 0) DIAS_LIQ = 1;
    debug(" Base_LIQUIDACION EMPLEADO " + EMP.EMPLEADO.clip() + " VALORMLQ$ " +
          rt::num_text(VALORMLQ) + " HRSMLQ$ " + rt::num_text(HRSMLQ) + " VALORLQE$ " +
          rt::num_text(VALORLQE) + " HRSLQE$ " + rt::num_text(HRSLQE) + " VALORAJE$ " +
          rt::num_text(VALORAJE) + " HORASAJE$ " + rt::num_text(HORASAJE) + " LOC:BASE_LIQ " +
          rt::num_text(BASE_LIQ) + " LOC:DIAS_LIQ " + rt::num_text(DIAS_LIQ) + " LOC:HRS_LABCCF " +
          rt::num_text(HRS_LABCCF));
}

// Expects SQL to hold the two-column movement statement and fills the six payroll amounts at once.
// It tries the block of employees first, then one statement for this employee alone. False means
// nothing was assigned and the caller must read the sums separately.
bool Wingenmua17::payroll_sums_in_one_read(const std::string& grouping) {
    // SQLite answers each statement in the process: one read saves nothing there.
    if (!rt::thread_connection().postgres()) return false;
    const std::string movement = SQL;
    const std::string settlement =
        settlement_sum("(LQD.Valor - LQD.VALOR_RELIQ)", grouping, "(LQD.HORAS - LQD.HORAS_RELIQ)");
    const std::string take = upper_clip_payroll_sums(P.Demla_TomarAje);
    // The same two values that make SUMARAJE leave the adjustments out.
    const bool adjustments = take != "N" && take != "M";
    // An empty text tells sums_of_block that there is no third part.
    const std::string adjustment =
        adjustments ? adjustment_sum("AJE.VALOR", grouping, false, "AJE.HORAS") : std::string();
    // Shared by both successful ways: it traces the statements that the separate reads would run
    // and leaves the last of them in SQL, as those reads do.
    const auto trace_statements = [&] {
        debug(" SQL " + movement);
        debug(" SQL " + settlement);
        if (adjustments) debug(" SQL " + adjustment);
        SQL = adjustments ? adjustment : settlement;
    };
    if (std::array<double, 6> sums{}; sums_of_block(movement, settlement, adjustment, sums)) {
        trace_statements();
        VALORMLQ = sums[0];
        HRSMLQ = sums[1];
        VALORLQE = sums[2];
        HRSLQE = sums[3];
        VALORAJE = sums[4];
        HORASAJE = sums[5];
        return true;
    }
    // Each sum is one row: the three side by side in one row.
    std::string sql = "SELECT * FROM (" + movement + ") SUMMLQ, (" + settlement + ") SUMLQD";
    if (adjustments) sql += ", (" + adjustment + ") SUMAJE";
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql(sql)) {
        // The error is dropped because the caller repeats the work with single statements, which
        // report their own.
        rt::clear_error();
        return false;
    }
    trace_statements();
    // Without adjustments VALORAJE and HORASAJE are not read below, so this is what leaves them at
    // 0.
    VALORMLQ = HRSMLQ = VALORLQE = HRSLQE = VALORAJE = HORASAJE = 0;
    while (WQBS.next()) {
        VALORMLQ = rt::to_number(WQBS.C1.clip());
        HRSMLQ = rt::to_number(WQBS.C2.clip());
        VALORLQE = rt::to_number(WQBS.C3.clip());
        HRSLQE = rt::to_number(WQBS.C4.clip());
        if (adjustments) {
            VALORAJE = rt::to_number(WQBS.C5.clip());
            HORASAJE = rt::to_number(WQBS.C6.clip());
        }
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    return true;
}

namespace {

bool plain_ascii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

std::string ascii_lower(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The statement `part` of one employee (`condition`: "MLQ.EMPLEADO = 'E1'", once in it) with
// its condition left out, as the key of its block; empty when the condition is not once in it.
std::string without_employee(const std::string& part, const std::string& condition) {
    const std::size_t at = part.find(condition);
    if (at == std::string::npos || part.find(condition, at + 1) != std::string::npos) return {};
    // The separator marks where the condition stood, so two statements cut at different places do
    // not share a key.
    return part.substr(0, at) + '\x1f' + part.substr(at + condition.size());
}

// The same statement for the employees of `codes` (a list of literals), each one's sums in a
// row of their own beside his code.
std::string grouped_by_employee(const std::string& part, const std::string& condition,
                                const std::string& column, const std::string& codes) {
    // Relies on checks made by sums_in_block: the text starts with " SELECT ", whose 8 characters
    // are skipped, and contains the condition. "MLQ.EMPLEADO = 'E1'" turns into "MLQ.EMPLEADO IN
    // ('E1','E2')", with the code as first column. GROUP BY goes at the very end, so the part may
    // not carry an ORDER BY of its own.
    const std::size_t at = part.find(condition);
    return " SELECT " + column + "," + part.substr(8, at - 8) + column + " IN (" + codes + ")" +
           part.substr(at + condition.size()) + " GROUP BY " + column;
}

}  // namespace

// Needs pass_employees to be set, which both callers test first. The list starts at pass_place and
// holds at most 64 codes, which bounds the length of the IN list.
std::vector<std::string> Wingenmua17::block_codes(
    const std::string& code, const std::unordered_set<std::string>& asked) const {
    // The pass's next employees not asked for yet, this one first.
    std::vector<std::string> codes{code};
    // Codes are compared in lower case, so the same code written in two cases is asked for once.
    std::unordered_set<std::string> taken{ascii_lower(code)};
    for (std::size_t i = pass_place; i < pass_employees->size() && codes.size() < 64; ++i) {
        const std::string& next = (*pass_employees)[i];
        if (next.empty() || !plain_ascii(next)) continue;
        const std::string lower = ascii_lower(next);
        if (asked.count(lower) != 0 || !taken.insert(lower).second) continue;
        codes.push_back(next);
    }
    return codes;
}

// Answers a vacation query from rows read for many employees at once. A null pointer means the
// block cannot serve this statement and the caller has to run it; a pointer to an empty list means
// the employee was read and has no rows.
const std::vector<rt::RecordSnapshot>* Wingenmua17::vacations_of_block(const std::string& sql,
                                                                       const std::string& code) {
    if (!pass_employees || !rt::thread_connection().postgres() || code.empty() ||
        !plain_ascii(code))
        return nullptr;
    // Must match the caller's text to the letter, with its two spaces before the equals sign;
    // otherwise the condition is not found and null is returned.
    const std::string condition = "VAC.EMPLEADO  = " + FNSQLFMT(code);
    const std::size_t at = sql.find(condition);
    if (at == std::string::npos || sql.find(condition, at + 1) != std::string::npos) return nullptr;
    const std::string key = sql.substr(0, at) + '\x1f' + sql.substr(at + condition.size());
    VacationBlock& block = block_vacations[key];
    const std::string own = ascii_lower(code);
    // `asked` separates an employee read without rows from one not read yet, so the former does
    // not cause another query.
    if (block.asked.count(own) == 0) {
        const std::vector<std::string> codes = block_codes(code, block.asked);
        std::string list;
        for (const std::string& c : codes) list += (list.empty() ? "" : ",") + FNSQLFMT(c);
        // The same rows, each employee's in the statement's order after his code.
        const std::size_t order = sql.find(" ORDER BY ", at);
        // The 10 characters of " ORDER BY " are skipped below to put the employee's code ahead of
        // the statement's own order, so a statement without that clause cannot be rewritten.
        if (order == std::string::npos) return nullptr;
        const std::string block_sql =
            sql.substr(0, at) + "VAC.EMPLEADO IN (" + list + ")" +
            sql.substr(at + condition.size(), order - at - condition.size()) +
            " ORDER BY VAC.EMPLEADO," + sql.substr(order + 10);
        // The buffer as the block found it: the employee's own rows land in it in turn.
        const rt::RecordSnapshot buffer = VAC.snapshot();
        std::unordered_map<std::string, std::vector<rt::RecordSnapshot>> found;
        const bool sent = VAC.send_sql(block_sql);
        while (sent && VAC.next())
            found[ascii_lower(VAC.EMPLEADO.clip())].push_back(VAC.snapshot());
        // Fetching the block overwrote VAC's buffer, so the caller's record is put back on success
        // and on failure alike.
        VAC.restore(buffer);
        // A failed or interrupted read marks nobody as asked, so partial rows are not taken for
        // complete ones.
        if (!sent || rt::error_code() != rt::kNoRecordAvailable) {
            rt::clear_error();
            return nullptr;
        }
        rt::clear_error();
        for (const std::string& c : codes) block.asked.insert(ascii_lower(c));
        for (auto& [c, rows] : found) block.rows[c] = std::move(rows);
    }
    static const std::vector<rt::RecordSnapshot> none;
    const auto it = block.rows.find(own);
    return it == block.rows.end() ? &none : &it->second;
}

bool Wingenmua17::sums_of_block(const std::string& movement, const std::string& settlement,
                                const std::string& adjustment, std::array<double, 6>& sums) {
    // The order of the parts fixes the places in `sums`: movement in 0 and 1, settlement in 2 and
    // 3, adjustment in 4 and 5.
    std::vector<std::pair<const std::string*, std::string>> parts{{&movement, "MLQ.EMPLEADO"},
                                                                  {&settlement, "LQD.EMPLEADO"}};
    if (!adjustment.empty()) parts.emplace_back(&adjustment, "AJE.EMPLEADO");
    return sums_in_block(parts, sums);
}

bool Wingenmua17::sums_in_block(const std::vector<std::pair<const std::string*, std::string>>& of,
                                std::array<double, 6>& sums) {
    // Beyond plain letters a code's case is the database's collation's.
    const std::string code = EMP.EMPLEADO.clip();
    // `sums` has room for three parts of two sums each. Without a pass, or with a code that ASCII
    // folding cannot compare, the caller runs its own statement.
    if (!pass_employees || code.empty() || !plain_ascii(code) || of.empty() || of.size() > 3)
        return false;
    const std::string literal = FNSQLFMT(code);
    std::vector<std::string> columns;
    std::vector<const std::string*> parts;
    for (const auto& [part, column] : of) {
        parts.push_back(part);
        columns.push_back(column);
    }
    const std::size_t used = parts.size();
    std::string key;
    // The key joins the parts without their employee, so all employees with the same month,
    // grouping and filters share one block. A part that cannot be cut exactly once rejects the
    // whole request before anything is sent.
    for (std::size_t k = 0; k < used; ++k) {
        if (!parts[k]->starts_with(" SELECT ")) return false;
        const std::string part = without_employee(*parts[k], columns[k] + " = " + literal);
        if (part.empty()) return false;
        key += part + '\x1e';
    }
    BlockSums& block = block_sums[key];
    const std::string own = ascii_lower(code);
    if (block.asked.count(own) == 0) {
        const std::vector<std::string> codes = block_codes(code, block.asked);
        std::string list;
        for (const std::string& c : codes) list += (list.empty() ? "" : ",") + FNSQLFMT(c);
        std::string sql;
        // Each part becomes a branch of one UNION ALL, headed by its number so that its rows can
        // be told apart. The branches need equal column counts: number, code and the part's two
        // sums.
        for (std::size_t k = 0; k < used; ++k) {
            const std::string n = std::to_string(k + 1);
            sql += (k == 0 ? "" : " UNION ALL ") + std::string("SELECT ") + n + ", B" + n +
                   ".* FROM (" +
                   grouped_by_employee(*parts[k], columns[k] + " = " + literal, columns[k], list) +
                   ") B" + n;
        }
        rt::OpenedHere wqbs(WQBS);
        std::unordered_map<std::string, std::array<double, 6>> found;
        if (!WQBS.send_sql(sql)) {
            rt::clear_error();
            return false;
        }
        while (WQBS.next()) {
            const long k = rt::to_long(WQBS.C1.clip());
            // Keeps the index below inside the six places.
            if (k < 1 || k > 3) continue;
            std::array<double, 6>& s = found[ascii_lower(WQBS.C2.clip())];
            // A row numbered 2 for E7 with 500000 and 80 lands in places 2 and 3. Rows whose codes
            // differ in case alone add up in the same entry.
            s[2 * (k - 1)] += rt::to_number(WQBS.C3.clip());
            s[2 * (k - 1) + 1] += rt::to_number(WQBS.C4.clip());
        }
        if (rt::error_code() != rt::kNoRecordAvailable) {
            rt::clear_error();
            return false;
        }
        rt::clear_error();
        // Marked after a complete read, including the employees who returned no row; those get six
        // zeros below without a new query.
        for (const std::string& c : codes) block.asked.insert(ascii_lower(c));
        for (auto& [c, s] : found) block.sums[c] = s;
    }
    const auto it = block.sums.find(own);
    sums = it == block.sums.end() ? std::array<double, 6>{} : it->second;
    return true;
}

// With one grouping the value and the hours come from a single read; otherwise the hours use
// Tosk_AgrupHrs. Base_LIQUIDACION has already replaced a blank Tosk_AgrupHrs by then.
void Wingenmua17::SUMARLQD() {
    VALORLQE = HRSLQE = 0;
    const std::string grouping = PPR_AGRUPA_SU.clip();
    if (P.Tosk_AgrupHrs.clip() == grouping) {
        SQL = settlement_sum("(LQD.Valor - LQD.VALOR_RELIQ)", grouping,
                             "(LQD.HORAS - LQD.HORAS_RELIQ)");
        VALORLQE = wqbs_sum(&HRSLQE);
        return;
    }
    SQL = settlement_sum("(LQD.Valor - LQD.VALOR_RELIQ)", grouping);
    VALORLQE = wqbs_sum();
    SQL = settlement_sum("(LQD.HORAS - LQD.HORAS_RELIQ)", P.Tosk_AgrupHrs.clip());
    HRSLQE = wqbs_sum();
}

void Wingenmua17::SUMARAJE() {
    // Cleared before the parameter is tested, so "N" and "M" leave zeros instead of the previous
    // employee's adjustments.
    VALORAJE = HORASAJE = 0;
    const std::string take = upper_clip_payroll_sums(P.Demla_TomarAje);
    if (take == "N" || take == "M") return;
    const std::string grouping = PPR_AGRUPA_SU.clip();
    if (P.Tosk_AgrupHrs.clip() == grouping) {
        SQL = adjustment_sum("AJE.VALOR", grouping, false, "AJE.HORAS");
        VALORAJE = wqbs_sum(&HORASAJE);
        return;
    }
    SQL = adjustment_sum("AJE.VALOR", grouping, false);
    VALORAJE = wqbs_sum();
    SQL = adjustment_sum("AJE.HORAS", P.Tosk_AgrupHrs.clip(), false);
    HORASAJE = wqbs_sum();
}

// Adds the hours of the grouping in Tosk_AgrupLab from movement, settlements and adjustments into
// HRS_LABCCF. When adjustments are not taken, the total stops at the first two.
void Wingenmua17::HORAS_LABPAR() {
    const std::string lab = P.Tosk_AgrupLab.clip();
    if (lab.empty()) return;
    HRS_LABCCF = 0;
    SQL = movement_sum(signed_sum("MLQ.HORAS"), lab);
    HRSMLQPAR = wqbs_sum();
    HRS_LABCCF = HRSMLQPAR;
    SQL = settlement_sum("(LQD.HORAS - LQD.HORAS_RELIQ)", lab);
    HRSLQEPAR = wqbs_sum();
    HRS_LABCCF += HRSLQEPAR;
    VALORAJE = HORASAJE = 0;
    const std::string take = upper_clip_payroll_sums(P.Demla_TomarAje);
    if (take == "N" || take == "M") return;
    SQL = adjustment_sum("AJE.HORAS", lab, true);
    HORASAJE = wqbs_sum();
    HRS_LABCCF += HORASAJE;
}

void Wingenmua17::VALORFIJO() {
    // Applies when the payroll gave no base, and a fixed amount of zero or less turns it off. The
    // hire date must also fall between CATF_Ini and CATF_FIN, both included.
    if (BASE_LIQ > 0 || P.Tosk4_ValorFijoIBC <= 0) return;
    if (upper_clip_payroll_sums(P.Tosk_PRFIngBasico) != "S") return;
    if (EMP.F_ANTIGUEDAD < CATF_Ini || EMP.F_ANTIGUEDAD > CATF_FIN) return;
    // The fixed base of a hire; its days come from the hours like any base's.
    BASE_LIQ = P.Tosk4_ValorFijoIBC;
}

void Wingenmua17::DIA31() {
    // Rules "S" and "M" look at the day of F_FIN itself: on the 31st "S" turns 31 days into 30 and
    // "M" turns 29 into 30. Rule "L" tests O_LASTDAY of that date instead. Another value changes
    // nothing.
    const std::string rule = upper_clip_payroll_sums(P.Tosk_Sin31);
    if (rule == "S" && rt::day_of(CAT.F_FIN) > 30) {
        DIAS_LIQ -= 1;
    } else if (rule == "M" && rt::day_of(CAT.F_FIN) > 30) {
        DIAS_LIQ += 1;
    } else if (rule == "L" && O_LASTDAY(CAT.F_FIN) > 30) {
        DIAS_LIQ -= 1;
    }
    // A base without days keeps 0, which the last step raises to one day.
    if (DIAS_LIQ < 0) DIAS_LIQ = 0;
}

void Wingenmua17::VALIDA_DIAS() {
    if (P.Tosk4_ValidarDias.clip() != "S") return;
    // When the hours give no days but there is a base, the days come from the AMA record already
    // in memory; if that has none either, the caller's minimum of one day applies.
    if (DIAS_LIQ <= 0 && BASE_LIQ > 0 && AMA.DIAS_COT > 0) DIAS_LIQ = AMA.DIAS_COT;
}

void Wingenmua17::FEBRERO() {
    // Reset first, because the caller adds DIASFEB whether or not the conditions below are met.
    DIASFEB = 0;
    if (rt::month_of(CAT.F_INI) != 2 || P.Tosk4_FebJul.clip() != "S") return;
    BUSCA_NOM();
    // If BUSCA_NOM finds nothing, NOM is blank and this test ends the routine with no days added.
    if (NOM.CALENDARIO.clip() != "J") return;
    // The day before 1 March is the last of February, leap years included: day 28 gives 2 extra
    // days and day 29 gives 1.
    FECFEB = rt::make_date(3, 1, rt::year_of(CAT.F_INI)) - 1;
    DIASFEB = static_cast<double>(30 - rt::day_of(FECFEB));
}

void Wingenmua17::BUSCA_NOM() {
    rt::OpenedHere nom(NOM);
    NOM.clear();
    NOM.TIPO_NOM = EMP.TIPO_NOM.str();
    NOM.CLASE_NOM = EMP.CLASE_NOM.str();
    // After a miss the buffer still holds the key just set, so it is cleared and readers see a
    // blank record.
    if (!NOM.get(NOM.NOMLLAVE)) NOM.clear();
}

}  // namespace TOSK4
