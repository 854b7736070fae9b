#include "setup/import/retirements.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/paid_periods.h"
#include "common/retirement_reason.h"
#include "data/tables/ces.h"
#include "data/tables/ctb.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/mtr.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "setup/import/rows.h"

namespace import {

namespace {

// "2027-01-2 de la nómina 01/01", as the office names a period.
std::string retirement_period_named(const paid_periods::Period& p, const std::string& type,
                                    const std::string& cls) {
    return p.shown() + " de la nómina " + type + "/" + cls;
}

std::string pending_state_named(const std::string& state) {
    return state == "X" ? "aplazada" : "pendiente";
}

struct RetiringEmployee {
    std::string type, cls, contract;
    rt::Date hired, retired, contract_end;
};

// The employee's payroll, hire and contract (none when he is not in EMP).
bool read_retiring_employee(const std::string& code, RetiringEmployee& e, bool& found) {
    Rows rows;
    if (!query("SELECT TIPO_NOM, CLASE_NOM, F_INGRESO, F_RETIRO, TP_CONTR, F_VCMT_CONTR FROM EMP "
               "WHERE EMPLEADO = " +
                   lit(code),
               rows)) {
        return false;
    }
    found = !rows.empty();
    if (!found) return true;
    e.type = rows[0][0];
    e.cls = rows[0][1];
    e.hired = rt::date_from_sql_text(rows[0][2]);
    e.retired = rt::date_from_sql_text(rows[0][3]);
    e.contract = rows[0][4];
    e.contract_end = rt::date_from_sql_text(rows[0][5]);
    return true;
}

// The employee's pending retirements (not approved) other than those just written, with
// their settlements' lines and worksheet rows, removed: a new last day replaced them.
bool drop_replaced_retirements(const std::string& code) {
    Rows former;
    if (!query("SELECT CNS FROM LQE WHERE EMPLEADO = " + lit(code) +
                   " AND (ESTADO = '0' OR ESTADO = '1' OR ESTADO = 'X')",
               former)) {
        return false;
    }
    rt::Connection& c = rt::thread_connection();
    for (const std::vector<std::string>& f : former) {
        const std::string header = f[0];
        if (!c.exec("DELETE FROM LQD WHERE CNS_LQE = " + header) ||
            !c.exec("DELETE FROM LQE WHERE CNS = " + header)) {
            return false;
        }
    }
    // The settlement's own withholding and averages (the payroll's stay).
    if (!former.empty() &&
        !c.exec("DELETE FROM MEFT WHERE (MEFT.TIPO = 'LQE' OR (MEFT.TIPO = 'PROM' AND "
                "MEFT.TIPO_RET = 'DEFINITIVA')) AND MEFT.EMPLEADO = " +
                lit(code))) {
        return false;
    }
    return true;
}

// A last day on the 30th of a month of 31 changes nothing of the period's pay: the commercial
// month pays 30 days, the 31st none. Unless something of his is dated on that 31st (a novelty,
// or days off reaching it, which a vacation pays by the calendar).
bool paid_the_same(const std::string& code, rt::Date last_day, rt::Date period_end, bool& same) {
    same = false;
    if (rt::day_of(last_day) != 30 || period_end != last_day + 1 || rt::day_of(period_end) != 31)
        return true;
    const std::string who = " WHERE EMPLEADO = " + lit(code) + " AND ";
    const std::string day = lit(rt::sql_date_text(period_end));
    Rows rows;
    // A vacation as taken or as programmed: counting one too many only keeps the mark.
    if (!query("SELECT (SELECT COUNT(*) FROM NVN" + who + "F_NOVEDAD = " + day +
                   ") + (SELECT COUNT(*) FROM INE" + who + "F_INI <= " + day + " AND F_FIN >= " +
                   day + ") + (SELECT COUNT(*) FROM VAC" + who + "(F_SAL_R <= " + day +
                   " OR F_SAL_P <= " + day + ") AND (F_REG_R > " + day + " OR F_REG_P > " + day +
                   ")) + (SELECT COUNT(*) FROM APE" + who + "F_INI = " + day + ")",
               rows)) {
        return false;
    }
    same = !rows.empty() && rows[0][0] == "0";
    return true;
}

// The open periods of his payroll that computed him past `from`, but those whose pay his last
// day leaves the same.
bool periods_to_compute_again(const std::string& code, const RetiringEmployee& e, rt::Date from,
                              std::string& periods) {
    return computed_periods_past(code, e.type, e.cls, from, periods,
                                 [&](rt::Date period_end, bool& skip) {
                                     return paid_the_same(code, from, period_end, skip);
                                 });
}

// The last day his payroll pays him, when the file gives it (the settlement pays from the
// next): his last day, in a period still open or in a closed one that paid him, or the last
// day of an earlier period, never before what a closed period (the system's, or the history
// brought from the former one) paid him, so that no day is paid twice nor left unpaid.
bool check_last_paid(const RowCheck& row, const RetiringEmployee& e, rt::Date day,
                     const paid_periods::Period& holding, const paid_periods::Period& closed) {
    const rt::Date given = LQE.F_ULP;
    if (!given) return true;
    if (given > day) {
        row.fault("F_ULP", "el último día pagado, el " + shown(given) +
                               ", es posterior al retiro del " + shown(day));
        return true;
    }
    if (given == day) {
        if (holding.closed && !(closed.found() && closed.joined() == holding.joined())) {
            row.fault("F_ULP", "el periodo cerrado " +
                                   retirement_period_named(holding, e.type, e.cls) +
                                   " no le pagó hasta el retiro del " + shown(day) +
                                   ": la liquidación paga esos días (deje F_ULP en blanco)");
        }
        return true;
    }
    if (e.hired && given < e.hired - 1) {
        row.fault("F_ULP", "el último día pagado, el " + shown(given) +
                               ", es anterior al ingreso de " + LQE.EMPLEADO.clip() + " el " +
                               shown(e.hired));
        return true;
    }
    paid_periods::Period ending;
    if (!paid_periods::holding(e.type, e.cls, given, ending)) return false;
    if (!ending.found() || ending.last != given) {
        row.fault("F_ULP", "el " + shown(given) +
                               " no es el último día de un periodo de la nómina " + e.type + "/" +
                               e.cls +
                               ": la liquidación paga desde el día siguiente al último periodo "
                               "que le pagó");
        return true;
    }
    if (closed.found()) {
        const rt::Date paid_to = closed.last < day ? closed.last : day;
        if (given < paid_to) {
            row.fault("F_ULP", "el periodo cerrado " +
                                   retirement_period_named(closed, e.type, e.cls) +
                                   " le pagó hasta el " + shown(paid_to) +
                                   ": la liquidación pagaría otra vez sus días desde el " +
                                   shown(given + 1));
        }
    }
    return true;
}

}  // namespace

bool computed_periods_past(const std::string& code, std::string_view type, std::string_view cls,
                           rt::Date from, std::string& periods,
                           const std::function<bool(rt::Date, bool&)>& skip, rt::Date until) {
    periods.clear();
    Rows open;
    if (!query("SELECT CPR.ANO, CPR.MES, CPR.PERIODO, CPR.F_FIN FROM CPR WHERE CPR.TIPO_NOM = " +
                   lit(type) + " AND CPR.CLASE_NOM = " + lit(cls) +
                   " AND CPR.TIPOPERIODO = '' AND CPR.ESTADO = '' AND CPR.F_FIN > " +
                   lit(rt::sql_date_text(from)) +
                   (until ? " AND CPR.F_INI <= " + lit(rt::sql_date_text(until)) : std::string()) +
                   " AND EXISTS (SELECT 1 FROM MLQ WHERE MLQ.EMPLEADO = " + lit(code) +
                   " AND MLQ.TIPO_NOM = CPR.TIPO_NOM AND MLQ.CLASE_NOM = CPR.CLASE_NOM AND "
                   "MLQ.ANO = CPR.ANO AND MLQ.MES = CPR.MES AND MLQ.PERIODO = CPR.PERIODO) "
                   "ORDER BY CPR.F_FIN",
               open)) {
        return false;
    }
    for (const std::vector<std::string>& p : open) {
        bool skipped = false;
        if (skip && !skip(rt::date_from_sql_text(p[3]), skipped)) return false;
        if (skipped) continue;
        periods += (periods.empty() ? "|" : "") + p[0] + p[1] + p[2] + "|";
    }
    return true;
}

bool pending_settlement(const std::string& employee, long except_header, PendingSettlement& found) {
    found = PendingSettlement{};
    Rows rows;
    if (!query("SELECT CNS, F_RETIRO, ESTADO FROM LQE WHERE EMPLEADO = " + lit(employee) +
                   " AND (ESTADO <= '1' OR ESTADO = 'X') AND CNS <> " +
                   std::to_string(except_header) + " ORDER BY F_RETIRO",
               rows)) {
        return false;
    }
    if (rows.empty()) return true;
    found.header = std::stol(rows[0][0]);
    found.retired = rt::date_from_sql_text(rows[0][1]);
    found.state = rows[0][2];
    return true;
}

std::string retirement_before_hire(const std::string& employee, rt::Date day, rt::Date hired) {
    return "el retiro del " + shown(day) + " es anterior al ingreso de " + employee + " el " +
           shown(hired) +
           ": el contrato no termina antes de empezar (su terminación, art. 61 del CST, es la de "
           "un contrato que ya corre desde el ingreso); corrija la fecha que esté errada";
}

bool check_retirement(const RowCheck& row) {
    const std::string employee = LQE.EMPLEADO.clip();
    const rt::Date day = LQE.F_RETIRO;
    const long header = row.found ? LQE.CNS : 0;
    RetiringEmployee e;
    bool known = false;
    if (!read_retiring_employee(employee, e, known)) return false;
    // An employee EMP lacks is the references' fault.
    if (!known) return true;
    if (row.found) {
        const std::string state = rt::clip(row.old_value("ESTADO"));
        if (!(state.empty() || state == "0" || state == "1")) {
            row.fault({}, "la liquidación definitiva " + std::to_string(header) + " de " +
                              employee + " ya está " +
                              (state == "X" ? std::string("aplazada") : "aprobada") +
                              ": desapruébela (settlement --desaprobar) antes de cambiar su "
                              "retiro");
            return true;
        }
    }
    // The reason and its just cause.
    Rows reasons;
    if (!query("SELECT TERMINA, DESCRIPCION, JUSTA_CAUSA FROM MTR WHERE MOT_RETIRO = " +
                   lit(LQE.MOT_RETIRO.clip()),
               reasons)) {
        return false;
    }
    const std::string cause = rt::upper(LQE.JUSTA_CAUSA.clip());
    if (!cause.empty() && cause != "S" && cause != "N") {
        row.fault("JUSTA_CAUSA", "'" + LQE.JUSTA_CAUSA.clip() +
                                     "' no es un valor de JUSTA_CAUSA: S con justa "
                                     "causa, N (o en blanco) sin ella");
    }
    const std::string ended_by = reasons.empty() ? std::string() : rt::upper(reasons[0][0]);
    const std::string reason_cause = reasons.empty() ? std::string() : rt::upper(reasons[0][2]);
    const std::string reason_named =
        reasons.empty() ? std::string()
                        : "el motivo " + LQE.MOT_RETIRO.clip() + " (" + reasons[0][1] + ")";
    if (!reasons.empty() && cause == "S" && ended_by != "E" && ended_by != "T") {
        row.fault("JUSTA_CAUSA", reason_named +
                                     " no es un despido ni una renuncia: no lleva justa "
                                     "causa");
    } else if ((cause == "S" && reason_cause == "N") || (cause == "N" && reason_cause == "S")) {
        row.fault("JUSTA_CAUSA", reason_named + " es " + (reason_cause == "S" ? "con" : "sin") +
                                     " justa causa: la columna dice otra cosa");
    }
    if (day && e.hired && day < e.hired) {
        row.fault("F_RETIRO", retirement_before_hire(employee, day, e.hired));
        return true;
    }
    // One retirement at a time: a settlement pending, or one already settled. With
    // --reemplazar a new last day takes the place of the pending retirement (the key holds
    // the day, so the row is a new one).
    PendingSettlement pending;
    if (!pending_settlement(employee, header, pending)) return false;
    long replaced = 0;
    if (pending.header > 0 && pending.state.empty()) {
        // Written by an earlier line of this same file.
        row.fault("EMPLEADO", employee + " ya tiene la liquidación definitiva " +
                                  std::to_string(pending.header) + ", del retiro del " +
                                  shown(pending.retired) +
                                  " de una línea anterior de este archivo: un retiro por "
                                  "empleado");
        return true;
    }
    if (pending.header > 0 && row.replace) {
        Rows manual;
        if (!query("SELECT COUNT(*) FROM LQD WHERE CNS_LQE = " + std::to_string(pending.header) +
                       " AND MANUAL_ <> ''",
                   manual)) {
            return false;
        }
        if (!manual.empty() && manual[0][0] != "0") {
            row.fault("EMPLEADO", "la liquidación definitiva " + std::to_string(pending.header) +
                                      " de " + employee + ", del retiro del " +
                                      shown(pending.retired) + ", tiene " + manual[0][0] +
                                      " líneas escritas a mano: quítelas antes de cambiar su "
                                      "último día");
            return true;
        }
        replaced = pending.header;
    } else if (pending.header > 0) {
        row.fault("EMPLEADO", employee + " ya tiene la liquidación definitiva " +
                                  std::to_string(pending.header) + " " +
                                  pending_state_named(pending.state) + ", del retiro del " +
                                  shown(pending.retired) +
                                  ": un retiro a la vez (para cambiar su último día, importe el "
                                  "retiro del nuevo día con import retiros --reemplazar, o "
                                  "liquídelo y apruébelo antes)");
        return true;
    }
    Rows settled;
    if (!query("SELECT CNS, F_RETIRO FROM LQE WHERE EMPLEADO = " + lit(employee) + " AND CNS <> " +
                   std::to_string(header) + " AND CNS <> " + std::to_string(replaced) +
                   " ORDER BY F_RETIRO DESC",
               settled)) {
        return false;
    }
    if (!settled.empty()) {
        row.fault("EMPLEADO", employee + " ya se retiró el " +
                                  shown(rt::date_from_sql_text(settled[0][1])) +
                                  " (liquidación definitiva " + settled[0][0] +
                                  " aprobada): un reingreso es un empleado nuevo");
        return true;
    }
    // The payroll's own periods: the one that holds the day, and what the closed ones paid.
    paid_periods::Period holding, closed;
    if (!paid_periods::holding(e.type, e.cls, day, holding) ||
        !paid_periods::last_paying(employee, e.type, e.cls,
                                   paid_periods::Which::ClosedOrAccumulated, closed)) {
        return false;
    }
    if (!holding.found()) {
        row.fault("F_RETIRO", "ningún periodo de la nómina " + e.type + "/" + e.cls + " tiene el " +
                                  shown(day) + " (CPR): abra su año con open-year");
        return true;
    }
    // A closed period paid him after the day, unless it was cut at this same retirement.
    const bool cut_here = closed.found() && closed.joined() == holding.joined() && e.retired == day;
    if (closed.found() && closed.last > day && !cut_here) {
        row.fault("F_RETIRO", "el periodo cerrado " +
                                  retirement_period_named(closed, e.type, e.cls) +
                                  " le pagó hasta el " + shown(closed.last) +
                                  ", después del retiro del " + shown(day) +
                                  ": reábralo (close-payroll --reabrir), registre el retiro y "
                                  "vuelva a liquidarlo");
    }
    if (!check_last_paid(row, e, day, holding, closed)) return false;
    // The settlement pays his severance from his last consolidation up to the day: none after
    // it.
    Rows later;
    if (!query("SELECT MIN(F_LIQ) FROM CES WHERE EMPLEADO = " + lit(employee) +
                   " AND CES_CON > 0 AND F_LIQ > " + lit(rt::sql_date_text(day)),
               later)) {
        return false;
    }
    if (!later.empty() && !later[0][0].empty()) {
        row.fault("F_RETIRO", "las cesantías de " + employee + " tienen una consolidación del " +
                                  shown(rt::date_from_sql_text(later[0][0])) +
                                  ", posterior al retiro del " + shown(day) +
                                  ": la liquidación definitiva las paga hasta el retiro; quite "
                                  "esa consolidación (nomina import cesantias) o corrija el día");
    }
    // A fixed term broken is paid the time it had left: its end must be known.
    if (!reasons.empty() && indemnity_owed(ended_by, with_just_cause(reason_cause, cause)) &&
        !e.contract_end && !e.contract.empty()) {
        Rows contract;
        if (!query("SELECT FIJO, OBRA FROM CTB WHERE TP_CONTR = " + lit(e.contract), contract))
            return false;
        if (!contract.empty() && rt::upper(contract[0][0]) == "S" &&
            rt::upper(contract[0][1]) != "S") {
            row.fault("EMPLEADO", "el contrato a término fijo (" + e.contract + ") de " + employee +
                                      " no tiene su vencimiento (F_VCMT_CONTR de empleados): "
                                      "la indemnización es el salario del tiempo que faltaba "
                                      "del plazo");
        }
    }
    return true;
}

bool check_severance_record(const RowCheck& row) {
    const std::string state = CES.ESTADO.clip();
    if (state != "2" && state != "3") {
        row.fault("ESTADO", "'" + state +
                                "' no es un estado de CES: 2 consolidada (sus intereses por "
                                "pagar), 3 con sus intereses pagados o un pago");
    }
    const rt::Date day = CES.F_LIQ;
    if (CES.CES_CON > 0 && day && (rt::month_of(day) != 12 || rt::day_of(day) != 31)) {
        row.fault("F_LIQ",
                  "una consolidación de cesantías es la del 31 de diciembre de su año "
                  "(art. 99 de la Ley 50 de 1990), no la del " +
                      shown(day));
    }
    RetiringEmployee e;
    bool known = false;
    if (!read_retiring_employee(CES.EMPLEADO.clip(), e, known)) return false;
    if (known && day && e.hired && day < e.hired) {
        row.fault("F_LIQ", "el " + shown(day) + " es anterior al ingreso de " +
                               CES.EMPLEADO.clip() + " el " + shown(e.hired));
    }
    // A retirement's settlement pays the severance from the last consolidation up to the
    // retirement: no consolidation comes after it.
    if (known && day && e.retired && day > e.retired && CES.CES_CON > 0) {
        row.fault("F_LIQ", "la consolidación del " + shown(day) + " es posterior al retiro de " +
                               CES.EMPLEADO.clip() + " el " + shown(e.retired) +
                               ": la liquidación definitiva paga sus cesantías hasta el retiro");
    }
    // An approved settlement counted the history it was computed with: a row up to its
    // retirement would be left out of it.
    if (known && day) {
        Rows approved;
        if (!query("SELECT CNS, F_RETIRO FROM LQE WHERE EMPLEADO = " + lit(CES.EMPLEADO.clip()) +
                       " AND ESTADO = '2' AND F_RETIRO >= " + lit(rt::sql_date_text(day)) +
                       " ORDER BY F_RETIRO",
                   approved)) {
            return false;
        }
        if (!approved.empty()) {
            const std::string employee = CES.EMPLEADO.clip();
            row.fault("F_LIQ", "la liquidación definitiva " + approved[0][0] + " de " + employee +
                                   " (retiro del " + shown(rt::date_from_sql_text(approved[0][1])) +
                                   ") ya se aprobó sin esta fila: desapruébela (nomina "
                                   "settlement --desaprobar --empleado " +
                                   employee +
                                   "), registre la fila y liquídela de nuevo (nomina "
                                   "settlement --empleado " +
                                   employee + ")");
        }
    }
    return true;
}

bool mark_settlements_computed_before() {
    // The settlement reads his payments after his last consolidation whatever their day.
    const std::string mark = kSeveranceAfterComputing;
    Rows computed;
    if (!query("SELECT CNS, PER_RELIQUIDAR FROM LQE WHERE EMPLEADO = " + lit(CES.EMPLEADO.clip()) +
                   " AND ESTADO <= '1' AND EXISTS (SELECT 1 FROM LQD WHERE LQD.CNS_LQE = "
                   "LQE.CNS)",
               computed)) {
        return false;
    }
    rt::Connection& c = rt::thread_connection();
    for (const std::vector<std::string>& header : computed) {
        const std::string& marks = header[1];
        if (marks.find(mark) != std::string::npos) continue;
        // One more between bars after the periods it holds.
        const std::string marked =
            !marks.empty() && marks.back() == '|' ? marks + mark.substr(1) : mark;
        if (!c.exec("UPDATE LQE SET PER_RELIQUIDAR = " + lit(marked) + " WHERE CNS = " + header[0]))
            return false;
    }
    return true;
}

bool complete_retirements(const std::vector<std::string>& employees) {
    std::vector<std::string> codes = employees;
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    rt::OpenedHere lqe(LQE), emp(EMP);
    for (const std::string& code : codes) {
        RetiringEmployee e;
        bool known = false;
        if (!read_retiring_employee(code, e, known)) return false;
        if (!known) continue;
        std::vector<std::int32_t> ids;
        if (!LQE.send_sql("SELECT * FROM LQE WHERE EMPLEADO = " + lit(code) + " AND ESTADO = ''"))
            return false;
        while (LQE.next()) ids.push_back(LQE.CNS);
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        rt::clear_error();
        if (ids.empty()) continue;
        // A new last day (--reemplazar): the pending retirement it takes the place of goes,
        // with what its settlement computed.
        if (!drop_replaced_retirements(code)) return false;
        for (const std::int32_t id : ids) {
            LQE.clear();
            LQE.CNS = id;
            if (!LQE.get(LQE.LQELLAVE0)) return false;
            const rt::Date day = LQE.F_RETIRO;
            paid_periods::Period holding, closed;
            if (!paid_periods::holding(e.type, e.cls, day, holding) ||
                !paid_periods::last_paying(code, e.type, e.cls,
                                           paid_periods::Which::ClosedOrAccumulated, closed)) {
                return false;
            }
            // His last payroll: the day the file gives (the end of the period that pays him
            // last); else the period of his last day pays him up to it, unless it closed
            // without paying him; then the settlement pays from the last one that did.
            const rt::Date given = LQE.F_ULP;
            if (given && given < day) {
                paid_periods::Period ending;
                if (!paid_periods::holding(e.type, e.cls, given, ending)) return false;
                LQE.PER_PRO_ULP = ending.joined();
            } else if (given || !holding.closed ||
                       (closed.found() && closed.joined() == holding.joined())) {
                LQE.PER_PRO_ULP = holding.joined();
                LQE.F_ULP = day;
            } else if (closed.found()) {
                LQE.PER_PRO_ULP = closed.joined();
                LQE.F_ULP = closed.last < day ? closed.last : day;
            } else {
                LQE.PER_PRO_ULP = "";
                LQE.F_ULP = holding.first - 1;
            }
            // The open periods that computed him before they knew this day: each paid him
            // past it (or, under a former last day, short of it), and is computed again
            // before it closes.
            rt::Date from = e.retired && e.retired < day ? e.retired : day;
            if (given && given < from) from = given;
            std::string again;
            if (!periods_to_compute_again(code, e, from, again)) return false;
            LQE.PER_RELIQUIDAR = again;
            LQE.PER_PRO_ACUM = holding.joined();
            LQE.F_LIQ = day;
            LQE.ESTADO = "0";
            LQE.TIPO_NOM = e.type;
            LQE.CLASE_NOM = e.cls;
            if (!LQE.put()) return false;
            EMP.clear();
            EMP.EMPLEADO = code;
            if (!EMP.get(EMP.EMPLLAVE)) return false;
            EMP.F_RETIRO = day;
            EMP.ESTADO = "R";
            if (!EMP.put()) return false;
        }
    }
    LQE.clear();
    EMP.clear();
    return true;
}

}  // namespace import
