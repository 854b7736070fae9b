// Restriction around a vacation by tables and loans: the loan-instalment policy, which adds
// the interest the loan's balance earns over the vacation days after the period, and the
// configurable policy's table option, which looks the vacation days outside the period up in
// a table of ranges and pays the concept's value increased by the row's percentage, or a
// loan's interest or capital for that share of a period.
#include <string>

#include "common/conceptvars.h"
#include "common/incometax.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cmp.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/msp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/policies/restriction/rtgen.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

using restriction::debug;
using restriction::debugging;
using restriction::setting;

std::string num_restriction_tables(double v) {
    return rt::num_text(v);
}
std::string up_restriction_tables(std::string_view s) {
    return rt::upper(rt::clip(s));
}
// The loan number of the line being written.
std::string loan_number() {
    return rt::clip(rt::first_chars(GLO.TBW.str(), 12));
}
// The loan of the line and its class into MSP and CMP; false when either is missing.
bool read_loan() {
    MSP.clear();
    MSP.N_PRESTAMO = loan_number();
    if (!MSP.get(MSP.MSPLLAVE)) return false;
    CMP.clear();
    CMP.CLASE_PRE = MSP.CLASE_PRE;
    return CMP.get(CMP.CMPLLAVE);
}
// What the employee's lines of the concept recorded this period for the loan.
double recorded_for_loan(std::string_view concept_code) {
    // The filter pins payroll type, class, year, month, period, employee, concept and loan, so
    // amounts of other periods or other loans stay out of the sum. No matching line gives 0.
    const std::string sql = "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) +
                            " AND " + " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + " AND " +
                            " MLQ.ANO = " + FNSQLFMT(GLO.ANO) + " AND " +
                            " MLQ.MES = " + FNSQLFMT(GLO.MES) + " AND " +
                            " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD) + " AND " +
                            " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
                            " MLQ.CONCEPTO = " + FNSQLFMT(concept_code) + " AND " +
                            " MLQ.N_PRESTAMO = " + FNSQLFMT(loan_number());
    if (debugging()) debug(" FILTRADO MLQ " + sql);
    rt::OpenedHere mlq(MLQ);
    if (!MLQ.send_sql(sql)) {
        // A failed statement also returns 0 after the stop call, so the caller's balance is then
        // not reduced.
        short_stop();
        return 0;
    }
    double sum = 0;
    while (MLQ.next()) sum += MLQ.VALOR;
    return sum;
}
// The 31sts from `from` to `to`, both included, under the run's day-31 rule "1".
std::int32_t QUITARDIA31(rt::Date from, rt::Date to) {
    // Callers subtract this count from their days. From 30 January to 2 April it is 2, for 31
    // January and 31 March; a range whose start is after its end gives 0, as does a rule other
    // than "1".
    if (rt::clip(GLO.VAC31.str()) != "1") return 0;
    std::int32_t n = 0;
    for (rt::Date d = from; d <= to; ++d) {
        if (rt::day_of(d) > 30) ++n;
    }
    return n;
}
bool is_leap(long year) {
    // The Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

// ---- The loan-instalment policy ---------------------------------------------------------

void RTPNI() {
    // VERNOV travels with the queue entry written at the end, which is added even when it is 0.
    // W_VAC 3 is handled by the half-period rule and W_VAC 2 by the loan's interest.
    std::uint8_t VERNOV = 1;
    // On return the half-period rule: a return in the first half pays the period.
    if (GLO.W_VAC == 3) {
        // In a 15-day period starting on the 1st, a return on the 8th gives 7/15, about 0.47, and
        // pays the full hours; one on the 9th gives 8/15, about 0.53, and sets VERNOV to 0.
        const double x = restriction::quotient(GLO.F_REG_R - GLO.F_INICIAL, TNM.DIAS_P, "RTPNI");
        if (x < 0.5) {
            GLO.W_HRS = TNM.DIAS_P * TNM.HRS_DIA;
        } else {
            VERNOV = 0;
        }
    }
    GLO.W_VLR_PRO = 0;
    if (GLO.W_VAC == 2) {
        rt::OpenedHere msp(MSP), cmp(CMP);
        if (read_loan()) {
            double VLRSLDTTL = rt::round_to(MSP.MONTO_T - MSP.ACUM_PAG - CMP.VLR_I_EXC, 1);
            // What the concept already recorded for this loan in the period counts as paid, so it
            // earns no interest below.
            VLRSLDTTL -= recorded_for_loan(restriction::concept_code());
            restriction::WholePeriods days;
            // The range runs from the day after the period to the return. With BAS_PEN_V "S",
            // CAMBIARFCH moves both ends to the limits of payroll periods.
            days.FchIni = GLO.F_FINAL + 1;
            days.FchFnl = GLO.F_REG_R;
            if (rt::clip(GLO.BAS_PEN_V.str()) == "S") days.CAMBIARFCH();
            // A range that starts with the current period or ends with it adds no interest;
            // pay_periods applies the same test.
            if (days.FchIni != GLO.F_INICIAL && days.FchFnl != GLO.F_FINAL) {
                // Both ends count: from the 16th to the 25th is 10 days.
                const auto DIAPRDINT = static_cast<std::int16_t>(days.FchFnl - days.FchIni + 1);
                double year_days = 360;
                if (up_restriction_tables(MSP.CALENDAR.str()) == "J") {
                    year_days = is_leap(rt::year_of(CPR.F_FIN)) ? 366 : 365;
                }
                // MSP.I is a yearly percentage. At 12 over 360 days, 10 days give a factor of
                // 0.00333, so a balance of 900000 earns 3000.
                const double factor = MSP.I / 100 / year_days * DIAPRDINT;
                // The interest goes straight into W_VLR_LIQ; W_VLR_PRO stays at the 0 set above
                // and is queued that way.
                GLO.W_VLR_LIQ += rt::round_to(VLRSLDTTL * factor, 1);
                if (debugging())
                    debug(" RTPNI Prestamo " + loan_number() + " Saldo " +
                          num_restriction_tables(VLRSLDTTL) + " Dias " +
                          num_restriction_tables(DIAPRDINT) + " Factor " +
                          num_restriction_tables(factor) + " Valor " +
                          num_restriction_tables(GLO.W_VLR_LIQ));
            }
        } else {
            if (debugging()) debug(" RTPNI sin prestamo o clase " + loan_number());
        }
    }
    // add_entry copies STRING into the queue entry, so this must come before the call.
    if (VERNOV == 0) GLO.STRING = "";
    restriction::add_entry(VERNOV);
}

// ---- The table option of the configurable policy ----------------------------------------

namespace general_restriction {

// Counts the vacation days in the way "Rt:TpFecha" chooses and passes them to TABLA. The early
// returns for a vacation that does not go past the compared date leave VERNOV as it was.
void Rtgen::TABLA_AVAC() {
    RT.TABLA = setting("Rt:TablaIAvac", 19);
    RT.TPFECHA = setting("Rt:TpFecha", 4);
    DiasVac = 0;
    // The later of the leave and the period end, so that a vacation starting after the period is
    // not counted from the period end.
    GLO_F_FINAL = GLO.F_SAL_R >= GLO.F_FINAL ? GLO.F_SAL_R : GLO.F_FINAL;
    const std::string kind = up_restriction_tables(RT.TPFECHA);
    bool counted_by_vector = false;
    if (kind == "MS") {
        if (GLO.F_F >= GLO.F_REG_R) return;
        DiasVac = GLO.F_REG_R - GLO.F_F;
    } else if (kind == "CP") {
        if (GLO.F_FINAL >= GLO.F_REG_R || GLO.F_F >= GLO.F_REG_R) return;
        // Neither end counts: with the period ending on the 15th and the return on the 25th, the
        // 16th to the 24th give 9 days.
        DiasVac = GLO.F_REG_R - GLO_F_FINAL - 1;
        // This replaces the table read at the top, even with an empty name, and an empty name
        // skips the lookup at the end.
        if (O_CONPER(N_CON_PER) == 0) RT.TABLA = setting("Rt:TablaCAvac", 19);
    } else if (kind == "F") {
        if (GLO.F_FINAL >= GLO.F_REG_R) return;
        DiasVac = GLO.F_REG_R - GLO_F_FINAL - 1;
    } else {
        DIASREST = 0;
        if (RUVAK::MOD.W_VAC == 9) {
            // Only the last range counts the vacation days of every range.
            if (RUVAK::MOD.REGQVAC != static_cast<std::int32_t>(GLO.GLOQVAC.records())) {
                // Earlier ranges pay nothing, because the last one will count their days too.
                VERNOV = 0;
                return;
            }
            // Taken by reference because each counted day has its date blanked below, which keeps
            // a later pass over the same vector from counting it again.
            for (GloqvacDay& d : RUVAK::MOD.VECTORFECHA) {
                if (!d.FECHA || d.VACACIONES.str() != "V") continue;
                if (d.FECHA < GLO_F_FINAL + 1 || d.FECHA > GLO.F_REG_R) continue;
                DiasVac += 1;
                DIASREST += QUITARDIA31(d.FECHA, d.FECHA);
                d.FECHA = rt::Date{};
            }
            counted_by_vector = true;
        } else {
            if (GLO.F_FINAL >= GLO.F_REG_R) return;
            DiasVac = GLO.F_REG_R - GLO_F_FINAL;
            // With the period ending on 30 March and the return on 10 April, 11 days less the 31st
            // of March leave 10.
            DIASREST = QUITARDIA31(GLO_F_FINAL, GLO.F_REG_R);
        }
        DiasVac -= DIASREST;
    }
    if (debugging())
        debug(" TABLA_AVAC Rt:TpFecha " + RT.TPFECHA + " Tabla " + RT.TABLA + " Dias " +
              num_restriction_tables(DiasVac) + " Dias 31 " + num_restriction_tables(DIASREST));
    // An empty table name means there is nothing to look up, and the concept's value stays as it
    // is.
    if (!rt::clip(RT.TABLA).empty()) TABLA(counted_by_vector);
}

// The counterpart for the return: it counts the days from the return to the period end, then uses
// TABLA as the leave does. The check against the leave's payment comes first because it can cancel
// the return altogether.
void Rtgen::TABLA_RVAC() {
    RT.TABLA = setting("Rt:TablaIRvac", 19);
    if (rt::clip(RT.TABLA).empty()) return;
    const std::string verify = LEERVSV(
        "Liq:VerificaVac", 0, "Verifica Vacaciones por pagos anticipados ", "Alfanumerica", "");
    if (up_restriction_tables(verify) == "I") {
        REVISAPERIODOVAC();
        if (VERNOV == 0) return;
    }
    RT.TPFECHA = setting("Rt:TpFecha", 4);
    // After the "I" check VERNOV is no longer 0 here, so this stop concerns a VERNOV that was
    // already 0 on entry.
    if (up_restriction_tables(RT.TPFECHA) == "CP" && O_CONPER(N_CON_PER) == 0 && VERNOV == 0)
        return;
    DIASREST = 0;
    if (RUVAK::MOD.W_VAC == 9) {
        DiasVac = 0;
        for (GloqvacDay& d : RUVAK::MOD.VECTORFECHA) {
            if (!d.FECHA || d.NORMAL.str() != "N") continue;
            // In the day vector the count starts the day after the return, while the plain
            // calculation further down includes the return day.
            if (d.FECHA < GLO.F_REG_R + 1 || d.FECHA > GLO.F_FINAL) continue;
            DiasVac += 1;
            DIASREST += QUITARDIA31(d.FECHA, d.FECHA);
            d.FECHA = rt::Date{};
        }
        DiasVac -= DIASREST;
        // Ranges without a normal day left in the period cancel the entry instead of looking up 0
        // days.
        if (!(DiasVac > 0)) {
            VERNOV = 0;
            return;
        }
    } else {
        // A return on 20 March in a period ending on the 31st gives 12 days, or 11 when the rule
        // drops the 31st.
        DiasVac = GLO.F_FINAL - GLO.F_REG_R + 1 - QUITARDIA31(GLO.F_REG_R, GLO.F_FINAL);
    }
    if (debugging())
        debug(" TABLA_RVAC Tabla " + RT.TABLA + " Dias " + num_restriction_tables(DiasVac));
    TABLA();
}

// O_TABIMP is asked for the row that holds DiasVac, and the percentage is then read from TIM.
// W_VLR_PRO is zeroed first, so a missing row or a loan that cannot be read leaves no earlier
// amount in it.
void Rtgen::TABLA(bool last_range_pays) {
    GLO.W_VLR_PRO = 0;
    if (O_TABIMP(RT.TABLA, DiasVac) == 0) {
        VERNOV = 0;
        if (debugging())
            debug(" TABLA sin fila para " + num_restriction_tables(DiasVac) + " en " + RT.TABLA);
        return;
    }
    RT.CALCINT = setting("Rt:CalcInt", 4);
    // Without "Rt:CalcInt" the percentage applies to the concept's own value: a row of 50 on 600
    // adds 300 and leaves 900. With it, the percentage becomes a share of a loan's period.
    if (rt::clip(RT.CALCINT).empty()) {
        // A row of 100 pays the period twice.
        GLO.W_VLR_PRO = rt::round_to(TIM.VAR_IMP_01 / 100 * GLO.W_VLR_LIQ, 1);
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    } else {
        CALCULAR_INT();
    }
    if (debugging())
        debug(" TABLA Porcentaje " + num_restriction_tables(TIM.VAR_IMP_01) + " Adicional " +
              num_restriction_tables(GLO.W_VLR_PRO) + " Valor " +
              num_restriction_tables(GLO.W_VLR_LIQ));
    // Several ranges pay once: on the first range, or on the last when that one counted the
    // days of them all.
    if (RUVAK::MOD.W_VAC == 9 && RUVAK::MOD.REGQVAC > 1 && !last_range_pays) VERNOV = 0;
}

// A loan or class not found, or a kind other than "K", "S" or "I", keeps the 0 that TABLA put in
// W_VLR_PRO. The final step still runs, so with "Rt:Nosuma" "S" the value itself becomes 0.
void Rtgen::CALCULAR_INT() {
    rt::OpenedHere msp(MSP), cmp(CMP);
    if (read_loan()) {
        const std::string kind = up_restriction_tables(RT.CALCINT);
        if (kind == "K") {
            CALCULARCAP();
        } else if (kind == "S" || kind == "I") {
            CALCULARINT();
        }
    }
    RT.NOSUMA = setting("Rt:Nosuma", 4);
    // "S" pays the loan amount instead of the concept's value; otherwise it is added on top.
    if (up_restriction_tables(RT.NOSUMA) == "S") {
        GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
    } else {
        GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
    }
}

namespace {
// The loan's rate (the class's with "Rt:Amortiza" "D"), the days of the table's share of an
// interest period and the days of the year.
struct LoanShare {
    double rate = 0, days = 0, year_days = 360;
};
// Reads MSP, CMP and TIM as they stand, so both the table lookup and read_loan must have succeeded
// before the call.
LoanShare loan_share(RtGroup& RT) {
    LoanShare s;
    s.rate = MSP.I;
    RT.AMORTIZA = setting("Rt:Amortiza", 4);
    if (up_restriction_tables(RT.AMORTIZA) == "D" && CMP.FACTOR_I != s.rate) s.rate = CMP.FACTOR_I;
    // A row of 50 with an interest period of 30 gives 15 days.
    s.days = TIM.VAR_IMP_01 / 100 * MSP.PER_I;
    // Calendar "J" uses an average year here, whereas RTPNI picks 365 or 366 by the year.
    if (up_restriction_tables(MSP.CALENDAR.str()) == "J") s.year_days = 365.25;
    return s;
}
}  // namespace

// Simple interest on the outstanding balance for the table's share of days. A balance of 900000 at
// 12 over 15 days of a 360-day year gives 4500. Without "Rt:Cptok" nothing is calculated and
// W_VLR_PRO stays 0.
void Rtgen::CALCULARINT() {
    RT.CPTOK = setting("Rt:Cptok", 4);
    if (rt::clip(RT.CPTOK).empty()) return;
    const LoanShare s = loan_share(RT);
    // Uses the concept just loaded into RT.CPTOK, so the setting must be read first.
    const double R = RESTAROTRDED();
    const double balance = MSP.MONTO_T - MSP.ACUM_PAG - R;
    double interest = rt::round_to(balance * s.rate / 100 / s.year_days * s.days, 1);
    // A loan paid beyond its total has a negative balance, which must not turn into a negative
    // payment.
    if (!(interest > 0)) interest = 0;
    GLO.W_VLR_PRO = interest;
    if (debugging())
        debug(" CALCULARINT Saldo " + num_restriction_tables(balance) + " Tasa " +
              num_restriction_tables(s.rate) + " Dias " + num_restriction_tables(s.days) +
              " Interes " + num_restriction_tables(interest));
}

// Splits the table's share of the instalment into interest and capital and pays the capital.
// Interest depends on the balance after the capital, and the capital on the interest, so the two
// are approximated in turns.
void Rtgen::CALCULARCAP() {
    const double capital = TIM.VAR_IMP_01 / 100 * MSP.CUOTA;
    if (!(capital > 0)) return;
    const LoanShare s = loan_share(RT);
    const double factor = s.rate / 100 / s.year_days * s.days;
    const long long n = rt::to_whole(TIM.VAR_IMP_01 / 100);
    double Cap = capital, interest = 0;
    // One pass per whole period in the row. With an instalment of 100000, a balance of 1000000, 12
    // percent, 30 days and a row of 200, the capital is 200000 and the factor 0.02: the first pass
    // gives 16000, the second 16320, and 183680 is paid. With no pass the interest stays 0 and the
    // full share is paid.
    for (long long i = 0; i < n; ++i) {
        interest = rt::round_to((MSP.MONTO_T - MSP.ACUM_PAG - Cap) * factor, 1);
        if (!(interest > 0)) interest = 0;
        Cap = capital - interest;
    }
    GLO.W_VLR_PRO = rt::round_to(capital - interest, 1);
    if (debugging())
        debug(" CALCULARCAP Capital " + num_restriction_tables(capital) + " Interes " +
              num_restriction_tables(interest) + " Valor " + num_restriction_tables(GLO.W_VLR_PRO));
}

double Rtgen::RESTAROTRDED() {
    return recorded_for_loan(RT.CPTOK);
}

// Finds the period in which the vacation was paid and, when it is not the current one, lets
// LEERPRDANT decide whether the return still pays. A missing record or a failed statement leaves
// VERNOV unchanged.
void Rtgen::REVISAPERIODOVAC() {
    // Read (and created when missing) for the office; the statement's dates take the one
    // literal form of stored dates whatever it says.
    LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10", "Alfanumerica", "@D12");
    const std::string sql = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) +
                            " AND " + " VAC.F_SAL_R  = " + FNSQLFMT(GLO.F_SAL_R) + " AND " +
                            " VAC.F_REG_R  = " + FNSQLFMT(GLO.F_REG_R) + " AND " +
                            " VAC.INDPER   = " + FNSQLFMT("1") + " AND " +
                            " VAC.ESTADO   >= " + FNSQLFMT("2") + " ORDER BY VAC.ANO,VAC.CNS";
    if (debugging()) debug(" REVISAPERIODOVAC " + sql);
    // VAC has to stay on the selected row until LEERPRDANT has run, since that method takes the
    // period's key from it.
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(sql)) {
        full_sql_stop(sql);
        return;
    }
    if (!VAC.next()) {
        if (debugging())
            debug(" REVISAPERIODOVAC la seleccion no trajo registros: revise el indicador de " +
                  std::string("periodo de la vacacion"));
        return;
    }
    PERIODO = rt::clip(VAC.ANOP.str()) + rt::clip(VAC.MESP.str()) + rt::clip(VAC.PRDP.str());
    const std::string current =
        rt::clip(GLO.ANO.str()) + rt::clip(GLO.MES.str()) + rt::clip(GLO.PRD.str());
    if (debugging())
        debug(" REVISAPERIODOVAC periodo de pago " + PERIODO + " periodo actual " + current);
    // Paid in the current period, so there is no earlier payment to compare with.
    if (PERIODO == current) return;
    rt::OpenedHere cpr(CPR);
    LEERPRDANT();
    // The calendar buffer back on the current period.
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM;
    CPR.CLASE_NOM = GLO.CLASE_NOM;
    CPR.ANO = GLO.ANO;
    CPR.MES = GLO.MES;
    CPR.PERIODO = GLO.PRD;
    CPR.get(CPR.CPRLLAVE);
}

// Repeats the leave's table lookup as of the period that paid it, to learn what percentage the
// leave received.
void Rtgen::LEERPRDANT() {
    CPR.clear();
    CPR.TIPO_NOM = GLO.TIPO_NOM;
    CPR.CLASE_NOM = GLO.CLASE_NOM;
    CPR.ANO = rt::clip(VAC.ANOP.str());
    CPR.MES = rt::clip(VAC.MESP.str());
    CPR.PERIODO = rt::clip(VAC.PRDP.str());
    // Without that calendar record the leave's days cannot be counted, so VERNOV is left alone.
    if (!CPR.get(CPR.CPRLLAVE)) {
        CPR.clear();
        return;
    }
    // Kept apart from RT.TABLA, which already holds the return's table and is still needed by
    // TABLA_RVAC.
    RT.TABLAAVAC = setting("Rt:TablaIAvac", 19);
    DiasAVac = GLO.F_REG_R - CPR.F_FIN + 1;
    // With the period ending on the 15th and the return on the 25th this is 11 days. More days
    // than a period has end the check, and the 31sts are taken off only after this test.
    if (DiasAVac > TNM.DIAS_P) return;
    DiasAVac -= QUITARDIA31(CPR.F_FIN, GLO.F_REG_R);
    if (O_TABIMP(RT.TABLAAVAC, DiasAVac) == 0) return;
    // The leave payment already covered the whole period: the return pays nothing.
    if (TIM.VAR_IMP_01 / 100 >= 1) VERNOV = 0;
    if (debugging())
        debug(" LEERPRDANT Dias " + num_restriction_tables(DiasAVac) + " Porcentaje " +
              num_restriction_tables(TIM.VAR_IMP_01) + " VERNOV " + num_restriction_tables(VERNOV));
}

}  // namespace general_restriction
