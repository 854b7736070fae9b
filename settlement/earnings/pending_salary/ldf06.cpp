// The salary still owed for the last stretch worked: from the day after the last payroll
// payment to the end of pay, as a hand-entered line, as reported novelties or counted in
// days at the monthly salary (split at a salary change), then the re-settlement, the
// prestational-factor discount, the minimum-wage split and the day-31 and pending-day lines.
// It keeps no state between calls, so that the reported-hours policy can call it too.
#include <cstdint>
#include <string>

#include "common/absences.h"
#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/daytypes.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/salary/quotient.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "settlement/contract.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"

namespace {

using settlement::variable;
using settlement::variable_clipped;
using settlement::variable_number;
using settlement::variable_upper;

// Finds one amount and its hours, adjusts them and writes the resulting lines. LIQUIDAR tries the
// hand-entered line, then the novelties, then a day count, and stops at the first source that
// gives an amount; only the day count goes on to the re-settlement. W_VALOR and W_HORAS carry the
// result from step to step, while F_ULT_P and F_FINPAGO hold the inclusive period to be counted.
// The concept written is whatever TBC.CONCEPTO holds at that moment, and some steps change it, so
// the order in run matters.
std::string num_ldf06(double v) {
    return rt::num_text(v);
}

// The members live for one call, but changes made through LDV, GLO and TBC stay after it ends.
struct Ldf06 {
    LdvGroup& LDV = ZELOT::MOD.LDV;
    bool DEBUG = false;

    // The settings group, read as each routine needs it.
    std::string NPAG, RELIQUIDA, INDIA31, BUSPRDEF, ADIDIA31, ADITPBASEDIA31, ADICPTDIA31,
        ADIAPLFCTDIA31, AGRUPAVALOR, NPAGREP, TIPCLD, DIVIDEMES, CTRFCAMBIO, VCMTOCTR, PM1PS2,
        CTROLFULPAGO, PAGOTRCPT, OTRCPT, SINPAGA31, COMPLETO, PAGARSMIN_, CPTORMIN;
    double ADIBASEDIA31 = 0, FACTOR = 0, FCTLCONTR = 0;

    double W_VALOR = 0, W_HORAS = 0;
    // F_ULT_P is the first day still to be paid, not the last one paid, and F_FINPAGO is the last
    // day to be paid, both included in the count.
    rt::Date F_ULT_P, F_FINPAGO, LQEF_RETIRO, F_INIPAG, F_INI, F_FIN;
    std::int32_t DIASPEND = 0;
    double SLRPROM = 0;
    std::uint8_t TIPOPERIODO = 0;
    // Stays 0 unless AGRUP_RST finds a grouping, so it can be subtracted without a test.
    double DIAS_REST = 0;
    double MINIMO = 0, RETOSAL = 0;
    std::string CONCEPTO;

    double Dias = 0, divisormes = 0, DIA31_ = 0, DIASLAB = 0, HRSDIA = 0, W_VLR = 0;
    // A reajus of 1 marks a negative day count, which must be valued instead of being dropped as
    // empty.
    std::int32_t reajus = 0, sumdiafebrero = 0, CONTI = 0;
    double H = 0;  // hours of the listed day types

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) settlement::trace(line);
    }
    double divide(double n, double d, std::string_view what) const {
        return salary::guarded_quotient(n, d, "LDF06", EMP.EMPLEADO.str(), what);
    }
    // With "S" the retirement date itself is not paid, so the end dates that depend on it move
    // back one day.
    bool ret_incl() const { return rt::clip(VLD.F_RET_INCL.str()) == "S"; }
    // A concept's hourly salary times the hours: the month's hours at the working-time factor.
    double at_hourly_salary(double hours) const {
        // A salary of 2400000 with 240 month hours and a factor of 0.5 is 20000 an hour, so 10
        // hours give 200000.
        return divide(LDV.SAL_PRO_CPT, TNM.HORS_POR_MES * LDV.FCTJOR,
                      "TNM:HORS_POR_MES x LDV:FCTJOR") *
               hours;
    }

    void run() {
        DEBUG = settlement::debug_on();
        GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        // Two copies of the salary are kept because "Ldf:factor" multiplies only SAL_PRO_LIQ,
        // which prices days; SAL_PRO_CPT prices hours and stays as it is.
        LDV.SAL_PRO_LIQ = LQE.SAL_BAS_MES;
        LDV.SAL_PRO_CPT = LQE.SAL_BAS_MES;
        // The monthly salary written on the lines, replaced by an average only at a salary change.
        SLRPROM = LDV.SAL_PRO_CPT;
        LIQUIDAR();
        // Applied after each source of the amount, including hand-entered values and novelties,
        // and before the line is written.
        FACTOR_PREST();
        GRABARLQD_();
        // Comes last because it overwrites the amount, the hours and the concept that the main
        // line needs.
        GRABOTRCPT();
    }

    // ---- The source of the amount ------------------------------------------------------

    void LIQUIDAR() {
        NPAG = variable_clipped("Ldf:Npag", 20);
        RELIQUIDA = variable_clipped("Ldf:Reliquida", 20);
        INDIA31 = variable_upper("Ldf:InDia31", 20);
        BUSPRDEF = variable_upper("Ldf:BusPrDef", 20);
        ADIDIA31 = variable_upper("ldf:AdiDia31", 20);
        ADITPBASEDIA31 = variable_upper("ldf:AdiTpBaseDia31", 20);
        ADIBASEDIA31 = variable_number("ldf:AdiBaseDia31");
        ADICPTDIA31 = variable_clipped("ldf:AdiCptDia31", 4);
        ADIAPLFCTDIA31 = variable_upper("ldf:AdiAplFctDia31", 20);
        TIPOPERIODO = BUSPRDEF == "S" ? 3 : 0;
        if (debugging())
            debug(" LDF06 Concepto " + TBC.CONCEPTO.str() + " Ldf:Npag " + NPAG +
                  " Ldf:Reliquida " + RELIQUIDA + " Ldf:InDia31 " + INDIA31 + " Ldf:BusPrDef " +
                  BUSPRDEF + " ldf:AdiDia31 " + ADIDIA31 + " ldf:AdiCptDia31 " + ADICPTDIA31);
        if (NPAG == "S") {
            if (debugging()) debug("No va a liquidar el concepto " + TBC.CONCEPTO.str());
            return;
        }
        W_VALOR = LQD.VALOR;
        W_HORAS = LQD.HORAS;
        VALORICE();
        if (debugging())
            debug(" Digitado LQD:VALOR " + num_ldf06(LQD.VALOR) + " LQD:HORAS " +
                  num_ldf06(LQD.HORAS) + " LQD:MANUAL_ " + LQD.MANUAL_.str() + " W_VALOR " +
                  num_ldf06(W_VALOR));
        // A manual mark stops the calculation even with no amount. A positive entry goes on to the
        // discount and the line writer as it is.
        if (W_VALOR > 0 || !LQD.MANUAL_.blank()) return;
        VERNOVEDAD();
        // With "S" only reported novelties are paid, so finding none must not fall through to the
        // day count. This holds even when no grouping is set.
        if (NPAGREP == "S" && W_VALOR <= 0) return;
        if (W_VALOR > 0) return;
        // The novelty search can leave an amount or hours that are not positive, and these must
        // not mix with the day count.
        W_VALOR = 0;
        W_HORAS = 0;
        LIQNORMAL();
        RELIQUIDA_();
    }

    void VALORICE() {
        // Hours entered without a value are priced here; a value already present is kept.
        if (W_VALOR <= 0 && W_HORAS > 0) W_VALOR = at_hourly_salary(W_HORAS);
    }

    // The payroll period of the novelty searches: the settings', or the one holding the
    // retirement date.
    void novelty_period() {
        const std::string ano = variable_clipped("Ldf:Ano", 4);
        const std::string mes = variable_clipped("Ldf:Mes", 2);
        const std::string prd = variable_clipped("Ldf:Prd", 2);
        // A period given only in part is ignored as a whole, and the date search is used instead.
        if (ano.empty() || mes.empty() || prd.empty()) {
            O_PERIODOS(LQE.F_RETIRO, DEBUG ? 1 : 0, TIPOPERIODO);
        } else {
            GLO.ANO = ano;
            GLO.MES = mes;
            GLO.PRD = prd;
        }
    }

    void VERNOVEDAD() {
        AGRUPAVALOR = variable_clipped("Ldf:AgrupaValor", 4);
        NPAGREP = variable_clipped("Ldf:NpagRep", 20);
        if (AGRUPAVALOR.empty()) return;
        novelty_period();
        // The last argument picks the result: 0 for the value, 1 for the hours.
        W_VALOR = O_BASENV(AGRUPAVALOR, EMP.EMPLEADO.str(), 0);
        W_HORAS = O_BASENV(AGRUPAVALOR, EMP.EMPLEADO.str(), 1);
        if (W_VALOR <= 0) W_VALOR = at_hourly_salary(W_HORAS);
        if (debugging())
            debug(" Novedades Ldf:AgrupaValor " + AGRUPAVALOR + " Periodo " + GLO.ANO.str() +
                  GLO.MES.str() + GLO.PRD.str() + " W_VALOR " + num_ldf06(W_VALOR) + " W_HORAS " +
                  num_ldf06(W_HORAS));
    }

    void LIQNORMAL() {
        TIPCLD = variable_clipped("Ldf:TipCld", 20);
        // "J" counts calendar dates; the other types count through commercial_dates_in, and "C"
        // also gets the adjustments for months of 30 days.
        if (TIPCLD.empty()) TIPCLD = rt::sub(NOM.CALENDARIO.str(), 1, 1);
        TIPCLD = rt::clip(TIPCLD);
        FACTOR = variable_number("Ldf:factor", 1000);
        DIVIDEMES = variable_upper("Ldf:DivideMes", 20);
        CTRFCAMBIO = variable_upper("Ldf:CtrFCambio", 20);
        VCMTOCTR = variable_upper("Ldf:VcmtoCtr", 20);
        FCTLCONTR = variable_number("Ldf:FctlContr");
        PM1PS2 = variable_upper("Ldf:Pm1Ps2", 20);
        CTROLFULPAGO = variable_upper("Ldf:CtrolFUlPago", 20);
        PAGOTRCPT = variable_clipped("Ldf:PagOtrCpt", 20);
        OTRCPT = variable_clipped("Ldf:OtrCpt", 4);
        SINPAGA31 = variable_clipped("Ldf:SinPaga31", 20);
        if (FACTOR > 0) LDV.SAL_PRO_LIQ *= FACTOR;
        // Without a last payment date there is no start for the count, so it leaves a trace and
        // stops with the amount still 0.
        if (LQE.F_ULP.day_number() <= 0) {
            settlement::trace("Indique ultimo pago de nomina POLTICA LDF06");
            return;
        }
        F_ULT_P = LQE.F_ULP + 1;
        // An employee whose seniority begins later is counted from that date, not from the day
        // after the payroll payment.
        if (EMP.F_ANTIGUEDAD > F_ULT_P) F_ULT_P = EMP.F_ANTIGUEDAD;
        // A month of 30 days has no day 31 to start on: paid up to 30 July, the count begins on 1
        // August.
        if (TIPCLD == "C" && rt::day_of(F_ULT_P) == 31) F_ULT_P = F_ULT_P + 1;
        F_FINPAGO = LQE.F_RET_ANT;
        LQEF_RETIRO = LQE.F_RETIRO;
        if (ret_incl()) {
            F_FINPAGO = F_FINPAGO - 1;
            LQEF_RETIRO = LQEF_RETIRO - 1;
        }
        // The days after the retirement date go to another concept.
        if (F_FINPAGO > LQEF_RETIRO && PAGOTRCPT == "S" && !OTRCPT.empty()) {
            // Pay ending on the 20th with retirement on the 15th leaves 5 days for the other
            // concept. SINPAG31 has to run before the end is cut back, because it walks up to the
            // old F_FINPAGO.
            DIASPEND = F_FINPAGO - LQEF_RETIRO;
            SINPAG31();
            F_FINPAGO = LQEF_RETIRO;
        }
        // This mark takes both ends afresh from the header, which undoes the moves made above for
        // seniority and day 31.
        if (rt::clip(LQE.INDRELIQ.str()) == "1") {
            F_ULT_P = LQE.F_ULP + 1;
            F_FINPAGO = ret_incl() ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
        }
        if (debugging())
            debug(" LIQNORMAL Ldf:TipCld " + TIPCLD + " Ldf:factor " + num_ldf06(FACTOR) +
                  " LOC:F_ULT_P " + trace_date(F_ULT_P) + " LOC:F_FINPAGO " +
                  trace_date(F_FINPAGO) + " LQEF_RETIRO " + trace_date(LQEF_RETIRO) +
                  " LQE:F_ULP " + trace_date(LQE.F_ULP) + " LQE:F_RET_ANT " +
                  trace_date(LQE.F_RET_ANT) + " LOC:DIASPEND " + num_ldf06(DIASPEND) +
                  " LDV:SAL_PRO_LIQ " + num_ldf06(LDV.SAL_PRO_LIQ));
        if (CTROLFULPAGO == "S" && LQE.F_ULP == F_FINPAGO) return;
        // The period's ends must be settled before counting: the first call may move the start
        // back, the second may replace the end by the contract's expiry.
        VERIFICAREL();
        CONTROLACONTRATO();
        if (TIPCLD.empty()) TIPCLD = "C";
        // Without a change date "S" cannot split the period, so it is cleared and the normal count
        // runs. "T" is kept, and then no days are counted here.
        if (CTRFCAMBIO != "T" && GLO.W_F_CAMBIO.day_number() <= 0) CTRFCAMBIO.clear();
        if (CTRFCAMBIO == "S") {
            CONTROLF_CAMBIO();
        } else if (CTRFCAMBIO != "T") {
            NORMAL();
        }
    }

    void SINPAG31() {
        if (SINPAGA31 != "S") return;
        // Takes each day 31 out of the pending days: from a retirement on 29 July to 2 August
        // there are 4 days, and 3 remain.
        for (rt::Date d = LQEF_RETIRO + 1; d <= F_FINPAGO; ++d) {
            if (rt::day_of(d) == 31) --DIASPEND;
        }
    }

    // Applies only when the first unpaid day has reached the end of pay or passed it; otherwise
    // there is still a stretch to count from F_ULT_P.
    void VERIFICAREL() {
        // "R" as entered, not upper-cased, restarts the pay period.
        if (RELIQUIDA != "R" || F_ULT_P < F_FINPAGO) return;
        BUSCARCPR();
        // If no paid period is found, the start stays where it was.
        if (F_INIPAG) F_ULT_P = F_INIPAG;
        if (debugging())
            debug(" VERIFICAREL LOC:F_INIPAG " + trace_date(F_INIPAG) + " LOC:F_ULT_P " +
                  trace_date(F_ULT_P));
    }

    void BUSCARCPR() { F_INIPAG = settlement::start_of_last_paid_period(DEBUG); }

    void CONTROLACONTRATO() {
        if (VCMTOCTR != "S" || !EMP.F_VCMT_CONTR) return;
        rt::Date control = rt::Date::from_day_number(settlement::to_long(FCTLCONTR));
        // A setting of 0 means the end of pay is itself compared with the contract's expiry.
        if (FCTLCONTR == 0) control = F_FINPAGO;
        if (control >= EMP.F_VCMT_CONTR) F_FINPAGO = EMP.F_VCMT_CONTR;
    }

    // ---- The day count -----------------------------------------------------------------

    void month_divisor() {
        // With 240 hours a month and 8 a day the divisor is 30. "N" gives 1, so the salary is
        // multiplied by the days as it stands.
        divisormes = DIVIDEMES == "N" ? 1.0 : divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "TNM:HRS_DIA");
    }

    void value_from_days() {
        // A salary of 3000000 for 12 days over 30 gives 1200000, and at 8 hours a day and a factor
        // of 1 the hours are 96.
        W_VALOR = divide(LDV.SAL_PRO_LIQ * Dias, divisormes, "divisormes$");
        W_HORAS = Dias * TNM.HRS_DIA * LDV.FCTJOR;
        // A negative day count gives a negative amount, but its hours are turned positive: minus 3
        // days of 8 hours become 24 hours.
        if (W_VALOR <= 0) W_HORAS = -W_HORAS;
        if (debugging())
            debug(" Dias$ " + num_ldf06(Dias) + " divisormes$ " + num_ldf06(divisormes) +
                  " W_VALOR " + num_ldf06(W_VALOR) + " W_HORAS " + num_ldf06(W_HORAS));
    }

    void NORMAL() {
        reajus = 0;
        COMPLETO = variable_upper("Ldf:Completo", 20);
        // A full month is paid whatever the dates, and none of the day subtractions apply.
        if (COMPLETO == "S") {
            Dias = divide(TNM.HORS_POR_MES, TNM.HRS_DIA, "TNM:HRS_DIA");
        } else {
            CALCULADIASNORMAL();
        }
        // With RELIQUIDA "S" a count of zero or less goes on, so that an overpayment can become a
        // deduction.
        if (rt::upper(RELIQUIDA) != "S" && Dias <= 0) return;
        month_divisor();
        value_from_days();
    }

    void CALCULADIASNORMAL() {
        if (TIPCLD == "J") {
            // Both ends are included: the 5th to the 10th is 6 days.
            Dias = F_FINPAGO - F_ULT_P + 1;
            reajus = Dias < 0 ? 1 : 0;
        } else {
            Dias = 0;
            MANEJOFEBRERO();
            Dias = commercial_dates_in(F_ULT_P, F_FINPAGO);
            // Paid beyond the end of pay: the days the payroll paid too many, as a negative
            // count in months of 30 days.
            if (Dias == 0 && F_ULT_P > F_FINPAGO) {
                const long D = std::min(30L, rt::day_of(F_FINPAGO));
                // Paid up to 30 June, the start is 1 July; with pay ending on 25 June this gives
                // 25 - 1 - 30 + 1 = -5, the five days paid too many. Paid exactly to the end, it
                // gives 0 and reajus stays 0.
                Dias =
                    static_cast<double>(D - rt::day_of(F_ULT_P) +
                                        360 * (rt::year_of(F_FINPAGO) - rt::year_of(F_ULT_P)) +
                                        30 * (rt::month_of(F_FINPAGO) - rt::month_of(F_ULT_P)) + 1);
                reajus = Dias < 0 ? 1 : 0;
            }
            Dias += sumdiafebrero;
            DIA31();
            Dias += DIA31_;
        }
        if (debugging())
            debug(" CALCULADIASNORMAL Dias$ " + num_ldf06(Dias) + " sumdiafebrero# " +
                  num_ldf06(sumdiafebrero) + " DIA31$ " + num_ldf06(DIA31_) + " reajus# " +
                  num_ldf06(reajus));
        // The subtraction routines read the period from these two fields, so they must be set
        // before the calls below.
        F_INI = F_ULT_P;
        F_FIN = F_FINPAGO;
        // This step may replace the day count outright, so it has to come before the ones that
        // subtract from it.
        subtractions();
        RESTARDIAS();
        AGRUP_RST();
        Dias -= DIAS_REST;
        if (debugging())
            debug(" Dias$ restados " + num_ldf06(Dias) + " DIAS_REST " + num_ldf06(DIAS_REST));
        if (reajus == 0 && Dias <= 0) return;
        // Valued here as well, because NORMAL leaves on a count of zero or less unless RELIQUIDA
        // is "S"; a negative count under another setting keeps the amount set here.
        month_divisor();
        value_from_days();
    }

    void subtractions() {
        if (PM1PS2 == "A") {
            RESTA_BAS();
        } else if (PM1PS2 == "C") {
            RESTARAUINVAC();
            RESTA_BAS();
        } else {
            RESTARAUINVAC();
        }
    }

    void MANEJOFEBRERO() {
        sumdiafebrero = 0;
        if (rt::month_of(F_FINPAGO) != 2 || rt::upper(TIPCLD) != "C") return;
        const long L = O_LASTDAY(F_FINPAGO);
        rt::Date first = F_ULT_P;
        // The end was already moved back a day in this case, so the start is moved too and a start
        // one day past the end still qualifies.
        if (ret_incl()) first = first - 1;
        if (rt::day_of(F_FINPAGO) == L && first <= F_FINPAGO) {
            // Fills February up to 30 days: 2 more when it ends on the 28th, 1 when it ends on the
            // 29th.
            sumdiafebrero = static_cast<std::int32_t>(30 - L);
        }
    }

    void DIA31() {
        DIA31_ = 0;
        if (INDIA31 != "S") return;
        const rt::Date retired = ret_incl() ? LQE.F_RETIRO - 1 : LQE.F_RETIRO;
        if (rt::day_of(retired) == 31) DIA31_ = 1;
    }

    void RESTARAUINVAC() {
        DIASLAB = 0;
        const std::string list = variable("Ldf:DiasLab", 20);
        if (rt::clip(list).empty()) return;
        DIASLAB = O_DIASLBNET(F_INI, F_FIN, list, DEBUG ? 1 : 0);
        // The net count replaces Dias only when it lies between 0 and Dias, so this step cannot
        // raise the count or make it negative.
        if (DIASLAB >= 0 && DIASLAB <= Dias) {
            Dias = DIASLAB;
            // The net count covers only real dates, so the February days added earlier would be
            // lost without this.
            if (TIPCLD == "C" && F_INI <= F_FIN) Dias += sumdiafebrero;
        }
        if (debugging())
            debug(" RESTARAUINVAC Ldf:DiasLab " + list + " LOC:DIASLAB " + num_ldf06(DIASLAB) +
                  " Dias$ " + num_ldf06(Dias));
    }

    void RESTA_BAS() {
        const std::string group = rt::clip(
            rt::fit_at_most(VARCPTGEN(TBC.CONCEPTO.str(), "No", "No", "Ldf:AgrupaRst", 1), 4));
        HRSDIA = TNM.HRS_DIA * O_FACTOR(EMP.JORNADA.str());
        if (group.empty()) return;
        novelty_period();
        // W_HORAS is only a work field here; value_from_days sets the hours of the line again from
        // the days left.
        W_HORAS = O_BASENV(group, EMP.EMPLEADO.str(), 1);
        // With 16 hours reported and 8 hours in the employee's day, 2 days come off.
        Dias -= divide(W_HORAS, HRSDIA, "LOC:HRSDIA");
        if (debugging())
            debug(" RESTA_BAS Ldf:AgrupaRst " + group + " horas " + num_ldf06(W_HORAS) + " Dias$ " +
                  num_ldf06(Dias));
    }

    void RESTARDIAS() {
        const std::string types = variable_clipped("Ldf:TiposdeDias", 10);
        if (types.empty() || Dias <= 0) return;
        H = 0;
        for (rt::Date d = F_INI; d <= F_FIN; ++d) {
            // Each character is one day type. A type listed twice would count its dates twice.
            for (char c : types) {
                if (c == ' ') continue;
                POR_TIPODIA(d, std::string(1, c));
            }
        }
        if (H > 0) Dias -= divide(H, TNM.HRS_DIA, "TNM:HRS_DIA");
        if (debugging())
            debug(" RESTARDIAS Ldf:TiposdeDias " + types + " horas " + num_ldf06(H) + " Dias$ " +
                  num_ldf06(Dias));
    }

    void POR_TIPODIA(rt::Date d, const std::string& wanted) {
        const std::string type = O_TOMTIP(d);
        if (rt::upper(rt::clip(type)) != rt::upper(wanted)) return;
        RESTARAUINVAC_DOM(d);
        // A date counts only if the "Ldf:DiasLab" count also keeps it, so a day that count leaves
        // out is not taken off again.
        if (DIASLAB == 1) H += TNM.HRS_DIA;
    }

    void RESTARAUINVAC_DOM(rt::Date d) {
        // Without a list the date counts as worked.
        DIASLAB = 1;
        const std::string list = variable("Ldf:DiasLab", 20);
        if (!rt::clip(list).empty()) DIASLAB = O_DIASLBNET(d, d, list, DEBUG ? 1 : 0);
    }

    void AGRUP_RST() {
        const std::string group = variable_clipped("Ldf:Agrup_Rst", 4);
        if (group.empty()) return;
        BASELQD(TBC.CONCEPTO.str(), group);
        // The grouping's settled hours become days: 24 hours at 8 a day are 3.
        DIAS_REST = divide(LDV.HRSLQD, TNM.HRS_DIA, "TNM:HRS_DIA");
    }

    // The days of one side of a salary change, less the day subtractions.
    double side_days(rt::Date from, rt::Date to) {
        double days =
            TIPCLD == "J" ? static_cast<double>(to - from + 1) : commercial_dates_in(from, to);
        if (days <= 0) return 0;
        // The subtraction routines work on these members, so the sides must be counted one after
        // the other and each result returned before the next begins.
        Dias = days;
        F_INI = from;
        F_FIN = to;
        subtractions();
        RESTARDIAS();
        return Dias;
    }

    void CONTROLF_CAMBIO() {
        GLO.W_HRS_A = 0;
        GLO.W_HRS_D = 0;
        const rt::Date change = GLO.W_F_CAMBIO;
        // The day of the change belongs to the new salary: from the 1st to the 20th with a change
        // on the 11th, each side has 10 days.
        GLO.W_HRS_A = side_days(F_ULT_P, change - 1);
        GLO.W_HRS_D = side_days(change, F_FINPAGO);
        month_divisor();
        // Days become hours here, the old side at the earlier working-time factor and the new side
        // at the current one.
        GLO.W_HRS_A = TNM.HRS_DIA * ZELOT::MOD.FACTOR_ANT * GLO.W_HRS_A;
        GLO.W_HRS_D = GLO.W_HRS_D * LDV.FCTJOR * TNM.HRS_DIA;
        // Each side's hours at its own hourly salary.
        const double before = GLO.W_HRS_A * GLO.W_SALH_ANT;
        const double after = GLO.W_HRS_D * GLO.W_SALH_ACT;
        W_VALOR = before + after;
        if (W_VALOR > 0) W_HORAS = GLO.W_HRS_A + GLO.W_HRS_D;
        // The average by hours as a monthly salary: 80 hours at 10000 and 80 at 12000 give 11000
        // an hour, or 2640000 for 240 hours.
        SLRPROM = divide(W_VALOR, W_HORAS, "W_HORAS") * TNM.HORS_POR_MES;
        if (debugging())
            debug(" CONTROLF_CAMBIO GLO:W_F_CAMBIO " + trace_date(change) + " GLO:W_HRS_A " +
                  num_ldf06(GLO.W_HRS_A) + " GLO:W_SALH_ANT " + num_ldf06(GLO.W_SALH_ANT) +
                  " LOC:W_VLR_A " + num_ldf06(before) + " GLO:W_HRS_D " + num_ldf06(GLO.W_HRS_D) +
                  " GLO:W_SALH_ACT " + num_ldf06(GLO.W_SALH_ACT) + " LOC:W_VLR_D " +
                  num_ldf06(after) + " LOC:SLRPROM " + num_ldf06(SLRPROM));
    }

    // ---- Re-settlement and the lines ----------------------------------------------------

    void RELIQUIDA_() {
        // Kept only so that the trace can show the amount before the re-settlement.
        W_VLR = W_VALOR;
        const std::string kind = rt::upper(RELIQUIDA);
        if (kind != "S" && kind != "R") return;
        if (kind == "R") {
            const std::string group = variable_clipped("Ldf:AgrupRel", 4);
            // With no grouping nothing is taken off, and the newly counted amount is paid in full.
            if (group.empty()) return;
            // What payroll already paid for the period settled again.
            const double paid =
                O_SALPRO(group, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                         F_ULT_P, F_FINPAGO, 0, 0, 0, DEBUG ? 1 : 0);
            const double paid_hours =
                O_SALPRO(group, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                         F_ULT_P, F_FINPAGO, 1, 0, 0, DEBUG ? 1 : 0);
            W_VALOR -= paid;
            W_HORAS -= paid_hours;
            if (debugging())
                debug(" RELIQUIDA Ldf:AgrupRel " + group + " del " + trace_date(F_ULT_P) + " al " +
                      trace_date(F_FINPAGO) + " pagado " + num_ldf06(paid) + " horas " +
                      num_ldf06(paid_hours) + " W_VALOR " + num_ldf06(W_VALOR));
        }
        const std::string deduction = variable_clipped("Ldf:CptoRel", 4);
        if (deduction.empty()) return;
        // Paid normally when something is still owed after what payroll paid came off: an
        // overpayment of the period settled again is a deduction too.
        if (W_VALOR >= 1) return;
        if (W_VALOR > 0) W_VALOR = 0;
        // Under this mark an overpayment is dropped instead of being deducted.
        if (rt::clip(LQE.INDRELIQ.str()) == "1") {
            W_VALOR = 0;
            W_HORAS = 0;
            return;
        }
        // The overpayment, a deduction under the re-settlement concept.
        W_VALOR = -W_VALOR;
        if (W_HORAS < 0) W_HORAS = -W_HORAS;
        // The line writer takes the concept from TBC, so changing it here turns the line written
        // later into the deduction.
        TBC.TIPO = "2";
        TBC.CONCEPTO = deduction;
        if (debugging())
            debug(" RELIQUIDA deduccion " + deduction + " W_VLR$ " + num_ldf06(W_VLR) +
                  " W_VALOR " + num_ldf06(W_VALOR));
    }

    void FACTOR_PREST() {
        if (variable_clipped("ldf:DescFact_Prest", 20) != "S") return;
        const double p = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
        // At a factor of 30, an amount of 1000000 becomes 700000; the hours do not change.
        W_VALOR = (1 - p / 100) * W_VALOR;
        if (debugging()) debug(" FACTOR_PREST " + num_ldf06(p) + " W_VALOR " + num_ldf06(W_VALOR));
    }

    void GRABARLQD_() {
        // Stays 1 unless PAGARSMIN has split the amount and written both lines itself, in which
        // case neither the day-31 line nor a single line follows.
        CONTI = 1;
        PAGARSMIN_ = variable_upper("Ldf:PagarSMin", 20);
        CPTORMIN = variable_clipped("Ldf:CptoRMin", 4);
        PAGARSMIN();
        if (CONTI == 1) {
            LIQUIDA_DIA31();
            INSENTARLQD();
        }
    }

    void PAGARSMIN() {
        if (PAGARSMIN_ != "S" || VSY.SAL_MIN_LEGA <= 0 || CPTORMIN.empty()) return;
        // A minimum wage of 1200000 over 240 hours is 5000 an hour, so 80 hours give 400000. An
        // amount of 600000 is then split into 400000 under the concept and 200000 under CPTORMIN.
        MINIMO = divide(VSY.SAL_MIN_LEGA, TNM.HORS_POR_MES, "TNM:HORS_POR_MES") * W_HORAS;
        if (MINIMO >= W_VALOR) return;
        CONTI = 0;
        RETOSAL = W_VALOR - MINIMO;
        W_VALOR = MINIMO;
        INSENTARLQD();
        CONCEPTO = TBC.CONCEPTO.str();
        TBC.CONCEPTO = CPTORMIN;
        W_VALOR = RETOSAL;
        // The hours are already on the first line, so the excess carries none and they are not
        // counted twice.
        W_HORAS = 0;
        INSENTARLQD();
        // The concept is put back so that code running afterwards does not go on under CPTORMIN.
        TBC.CONCEPTO = CONCEPTO;
        if (debugging())
            debug(" PAGARSMIN LOC:MINIMO " + num_ldf06(MINIMO) + " LOC:RETOSAL " +
                  num_ldf06(RETOSAL) + " Ldf:CptoRMin " + CPTORMIN);
    }

    void LIQUIDA_DIA31() {
        // LQEF_RETIRO is filled only by the day count and is already moved back when the
        // retirement date is not paid, so the test looks at the last day paid.
        if (ADIDIA31 != "S" || rt::day_of(LQEF_RETIRO) != 31 || ADICPTDIA31.empty()) return;
        const double base =
            ADITPBASEDIA31 == "S" ? ADIBASEDIA31 : GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        const double factor = ADIAPLFCTDIA31 == "S" ? O_FACTOR(EMP.JORNADA.str()) : 1.0;
        // A base of 2400000 over 240 hours, for 8 hours at a factor of 1, gives 80000. It goes out
        // as a line of its own and leaves W_VALOR as it was.
        const double value =
            divide(base, TNM.HORS_POR_MES, "TNM:HORS_POR_MES") * TNM.HRS_DIA * factor;
        const double hours = TNM.HRS_DIA * factor;
        if (debugging())
            debug(" LIQUIDA_DIA31 " + ADICPTDIA31 + " valor " + num_ldf06(value) + " horas " +
                  num_ldf06(hours));
        if (value > 0) GRABARLQD(ADICPTDIA31, 0, hours, value, SLRPROM, "");
    }

    void INSENTARLQD() {
        // The single gate for lines from W_VALOR: amounts of zero or less are not written, so
        // steps that found nothing can still reach this call.
        if (W_VALOR <= 0) return;
        // The hours are scaled in place, so a caller must set W_HORAS again before a second line,
        // as PAGARSMIN and GRABOTRCPT do.
        W_HORAS = W_HORAS * ZELOT::MOD.FACTORHSL;
        if (debugging())
            debug(" INSENTARLQD " + TBC.CONCEPTO.str() + " W_VALOR " + num_ldf06(W_VALOR) +
                  " W_HORAS " + num_ldf06(W_HORAS) + " LOC:SLRPROM " + num_ldf06(SLRPROM));
        GRABARLQD(TBC.CONCEPTO.str(), 0, W_HORAS, W_VALOR, SLRPROM, "");
    }

    void GRABOTRCPT() {
        if (DIASPEND <= 0 || PAGOTRCPT != "S" || OTRCPT.empty()) return;
        // Five pending days of 8 hours at a factor of 1 are 40 hours, priced from SAL_PRO_CPT and
        // so without "Ldf:factor".
        W_HORAS = DIASPEND * TNM.HRS_DIA * LDV.FCTJOR;
        W_VALOR = at_hourly_salary(W_HORAS);
        TBC.CONCEPTO = OTRCPT;
        INSENTARLQD();
    }
};

}  // namespace

void LDF06() {
    Ldf06{}.run();
}
