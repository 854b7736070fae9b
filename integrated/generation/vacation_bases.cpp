// The vacation of the return period in the line's parafiscal base: the vacation days that
// fall in the period and their value, from the payroll that paid them or at the salary in
// force, and the two corrections of the payroll base for a vacation paid in another month.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/params.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "data/tables/cat.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string upper_clip_vacation_bases(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

// The payment year and month of the vacation row in VAC, joined.
std::string paid_in() {
    return VAC.ANOP.clip() + VAC.MESP.clip();
}

// Joined the same way as paid_in so that the two compare as plain text: year 2024 and month 03
// give 202403.
std::string return_month() {
    return VAR.ANO_A.clip() + VAR.MES_M.clip();
}

}  // namespace

// REVISAVAC first adds up the days and the paid value of the vacations. The value is then the
// payroll's when INDVAC is 1, or the days at the contract's salary otherwise, and under kind A a
// positive accumulated value replaces either one. The results stay in DIASVAC, VALORVACA,
// VALORACUTOT and HORASACUTOT.
void Wingenmua17::BASE_VACACIONES() {
    SALARIOMINIMO = 0;
    DIASVAC = VALORVACA = 0;
    INDVAC = 0;
    VALORVAC = VACTOTAL = DIASVACT = 0;
    // Nothing of the employee before: the accumulated totals too start from 0.
    VALORACUTOT = HORASACUTOT = 0;
    DIA31_MARK = "0";
    CPRF_INI = CATF_Ini;
    CPRF_FIN = CATF_FIN;
    REVISAVAC();
    // REVISAVAC uses VALORVAC and DIASVAC as work fields for a single row, so the totals are
    // copied over them once it has returned.
    VALORVAC = VACTOTAL;
    DIASVAC = DIASVACT;
    const std::string kind = upper_clip_vacation_bases(P.Tosk_BaseVac);
    // Kind A goes on even without days, because its value can still come from Acumulados.
    if (kind != "A" && DIASVAC == 0 && VALORVAC <= 0) return;
    double value = 0;
    // Kind D sets INDVAC with a value of zero, so it ends below with no base instead of falling
    // back to the salary. Kind C never sets INDVAC and is valued at the salary.
    if (INDVAC == 1) {
        value = VALORVAC;
    } else {
        BUSCA_TNM();
        rt::OpenedHere hsl(HSL);
        HSL.clear();
        HSL.CNSHSL = EMP.CNSHSL;
        if (!HSL.get(HSL.HSLLLAVE0)) return;
        Fact = O_FACTOR(EMP.JORNADA.str());
        // With a salary of 2400000, 8 hours a day and 30 days, the hour is worth 10000; 15 days at
        // a factor of 1 then give 15 * 10000 * 8 = 1200000.
        const double hourly = divided(HSL.SALARIO, TNM.HRS_DIA * TNM.DIAS_P, "BASE_VACACIONES");
        value = DIASVAC * hourly * TNM.HRS_DIA * Fact;
        if (rt::same_decimal(hourly * TNM.HORS_POR_MES, VSY.SAL_MIN_LEGA, 2)) SALARIOMINIMO = 1;
    }
    VALORVACA = value;
    if (kind == "A") {
        AGRUPACU = P.Tosk_AgrupVac.clip();
        Acumulados();
        VALORACUTOT = VLRACU;
        // HORASACUTOT ends up holding days despite its name: 120 accumulated hours at 8 hours a
        // day and a factor of 1 give 15.
        const double days = divided(HRSACU, TNM.HRS_DIA * Fact, "BASE_VACACIONES");
        HORASACUTOT = P.Tosk4_RounHrs.clip() == "S" ? rt::round_to(days, 0.01) : days;
        if (VALORACUTOT > 0) VALORVACA = VALORACUTOT;
    }
    if (VALORVACA <= 0) {
        VALORVACA = 0;
        return;
    }
    // The accumulated value was factored by the sum itself.
    if (kind != "A") {
        // The value travels through the member base_factor, which is set before the two factor
        // methods and read back after them.
        base_factor = VALORVACA;
        Aplica_fact_pV();
        Aplica_fact_p();
        VALORVACA = base_factor;
    }
    debug(" BASE_VACACIONES LOC:DIASVAC " + rt::num_text(DIASVAC) + " LOC:VALORVACA " +
          rt::num_text(VALORVACA) + " LOC:VALORACUTOT " + rt::num_text(VALORACUTOT) +
          " LOC:HORASACUTOT " + rt::num_text(HORASACUTOT) + " SALARIOMINIMO# " +
          std::to_string(SALARIOMINIMO));
}

// Walks the employee's vacations in order of their start date and adds the part of each that falls
// in the period to DIASVACT and VACTOTAL. The order matters: F_REG_Ro carries the return date of
// the row before, and RevAntVac and BASICO_ANTIC compare it with the current start to recognise
// vacations that follow on without a gap.
void Wingenmua17::REVISAVAC() {
    F_REG_Ro = rt::Date{};
    FECHASAL = rt::Date{};
    DIAVACANT = VLRVACANT = DIAORDANT = VLRORDANT = 0;
    W_DIASA = W_BasSalAnt = 0;
    PERIODOP = "";
    const std::string kind = P.Tosk_BaseVac.clip();
    if (kind == "N" || kind.empty()) return;
    const std::string upper_kind = rt::upper(kind);
    rt::OpenedHere vac(VAC), cpr(CPR);
    SQL = "SELECT * FROM VAC  WHERE  VAC.EMPLEADO  = " + FNSQLFMT(EMP.EMPLEADO.clip()) +
          " AND  VAC.ESTADO   >= " + FNSQLFMT("1") + " ORDER BY VAC.F_SAL_R,VAC.ANO,VAC.CNS";
    // On a server in the parafiscal pass, a block of its employees' vacations in one read.
    const std::vector<rt::RecordSnapshot>* kept = vacations_of_block(SQL, EMP.EMPLEADO.clip());
    std::size_t next_kept = 0;
    if (!kept) {
        if (!VAC.send_sql(SQL)) {
            ERROR_SQL();
            return;
        }
        ERROR_SQL();
    }
    // Hides where the rows come from: the kept snapshots or the open statement. Either way the row
    // ends up in the VAC buffer, which the rest of the loop reads.
    const auto next = [&] {
        if (!kept) return VAC.next();
        if (next_kept >= kept->size()) return false;
        VAC.restore((*kept)[next_kept++]);
        return true;
    };
    while (next()) {
        // Each row's value is its own, never the row's before.
        VALORVAC = 0;
        // The end of the period is adjusted on a copy. With TOSK_VAC31 at S, an end of 30 March
        // becomes 31 March, while 30 April stays, since the next day is 1 May. Without it, 31
        // March is cut back to the 30th.
        CPRF_FINVAC = CPRF_FIN;
        const long month = rt::month_of(CPRF_FIN), year = rt::year_of(CPRF_FIN);
        if (P.TOSK_VAC31.clip() == "S") {
            // A period ending on the 30th of a 31-day month counts up to the 31st.
            if (rt::day_of(CPRF_FIN + 1) > 30) CPRF_FINVAC = rt::make_date(month, 31, year);
        } else if (rt::day_of(CPRF_FIN) > 30) {
            CPRF_FINVAC = rt::make_date(month, 30, year);
        }
        // F_REG_R is the day of return, the first one not on vacation, so a return on the period's
        // first day leaves nothing to count.
        if (VAC.F_REG_R <= CPRF_INI) continue;
        // A vacation that starts after the period adds no days here, but BASICO_ANTIC may still
        // need it, and its return date is kept for the row that follows.
        if (VAC.F_SAL_R > CPRF_FINVAC) {
            BASICO_ANTIC();
            F_REG_Ro = VAC.F_REG_R;
            continue;
        }
        // Kind C leaves out a vacation paid in a month other than the return's, provided both its
        // payment month and INDPER are filled in.
        if (upper_kind == "C" && !paid_in().empty() && !VAC.INDPER.blank() &&
            paid_in() != return_month()) {
            continue;
        }
        // The end is exclusive. A vacation from 20 March with return on 10 April, in a period
        // capped at 30 March, runs from the 20th to the 31st and gives 11 days. Capped at 31 March
        // it gives 12, and the mark below takes one off after the loop.
        FINIVAC = std::max(VAC.F_SAL_R, CPRF_INI);
        FFINVAC = std::min(VAC.F_REG_R, CPRF_FINVAC + 1);
        DIASVAC = FFINVAC - FINIVAC;
        if (rt::day_of(FFINVAC - 1) == 31) DIA31_MARK = "1";
        // Needs FFINVAC already set. Its DIASFEB is added before BUSCA_CPR runs, so the extra days
        // of February are valued as well as counted.
        FEBRERO_VAC();
        FECHASAL = VAC.F_SAL_R;
        // Must run after FECHASAL takes this row's start and before F_REG_Ro takes its return,
        // because it measures the gap between this vacation and the one before.
        RevAntVac();
        F_REG_Ro = VAC.F_REG_R;
        DIASVAC += DIASFEB;
        DIASVACT += DIASVAC;
        if (upper_kind == "V" || upper_kind == "A") {
            INDVAC = 0;
            // The sum only asks whether some part of the payment period is filled in; a vacation
            // without one keeps a value of 0.
            if (rt::to_number(VAC.MESP.clip()) + rt::to_number(VAC.ANOP.clip()) +
                    rt::to_number(VAC.PRDP.clip()) >
                0) {
                BUSCA_CPR();
            }
        } else if (upper_kind == "D") {
            INDVAC = 1;
            VALORVAC = 0;
        }
        VACTOTAL += VALORVAC;
        debug(" REVISAVAC VAC:F_SAL_R " + rt::format_date(VAC.F_SAL_R, "@D6.") + " LOC:DIASVAC " +
              rt::num_text(DIASVAC) + " VALORVAC$ " + rt::num_text(VALORVAC) + " LOC:DIASVACT " +
              rt::num_text(DIASVACT));
    }
    if (!kept && rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    // One day comes off the total, however many rows reached the 31st.
    if (DIA31_MARK.str() == "1") DIASVACT -= 1;
}

// Loads into CPR the payroll period that paid the vacation in VAC. The month is padded to two
// digits, 3 becoming 03, to match the key; when there is no such period CPR is left cleared.
void Wingenmua17::paying_period() {
    CPR.clear();
    CPR.TIPO_NOM = EMP.TIPO_NOM.str();
    CPR.CLASE_NOM = EMP.CLASE_NOM.str();
    CPR.ANO = VAC.ANOP.clip();
    const std::string m = VAC.MESP.clip();
    CPR.MES = m.size() < 2 ? "0" + m : m;
    CPR.PERIODO = VAC.PRDP.clip();
    if (!CPR.get(CPR.CPRLLAVE)) CPR.clear();
}

// Values the current vacation from what payroll paid: the amount and hours of the grouped concepts
// in the paying period give a rate, which is applied to the days that fall in this return. It
// leaves VALORVAC and sets INDVAC when that value is positive; otherwise BASE_VACACIONES can fall
// back to the salary.
void Wingenmua17::BUSCA_CPR() {
    if (DIASVACT <= 0 || DIASVAC <= 0) return;
    paying_period();
    const std::string grouping = P.Tosk_AgrupVac.clip();
    if (grouping.empty()) return;
    CPRF_INI1 = CPR.F_INI;
    CPRF_FIN1 = CPR.F_FIN;
    BASEVAC = HRSVAC = VALORVAC = 0;
    const std::string sums = signed_sum("MLQ.VALOR") + ", " + signed_sum("MLQ.HORAS");
    if (upper_clip_vacation_bases(VAC.TIPO_PAG) != "S") {
        // One employee's paying period by his key: the period's key, which this read names
        // without the payroll type, would take every employee's rows of the period, and
        // SQLite, without statistics, takes the key that matches more terms (once for each
        // vacation, the square of the company). A server chooses by its statistics.
        // Where the office keeps other months, by every column of the period's key, its
        // payroll types and classes each as the list the period's lines hold: the employee's
        // key walked all his months.
        static const std::string none;
        std::string from = mlq_from();
        std::string period = " MLQ.ANO = " + FNSQLFMT(CPR.ANO.clip()) +
                             " AND  MLQ.MES = " + FNSQLFMT(CPR.MES.clip()) +
                             " AND  MLQ.PERIODO = " + FNSQLFMT(CPR.PERIODO.clip());
        const std::string& lines =
            DESTINO_MLQ.empty() && MLQ_TABLE == "MLQ"
                ? month_lines_of(CPR.ANO.clip(), CPR.MES.clip(), CPR.PERIODO.clip())
                : none;
        if (!lines.empty()) period = " " + lines;
        // The index named has to suit the condition chosen above: the period's key with the
        // month's lines, the employee's key without them. INDEXED BY is SQLite syntax, hence the
        // test for the other server, and SQLite rejects the statement if that index does not
        // exist.
        if (DESTINO_MLQ.empty() && !rt::thread_connection().postgres())
            from = " FROM " + MLQ_TABLE + " INDEXED BY " +
                   (lines.empty() ? "MLQ_MLQEMPLEADO" : "MLQ_MLQPERIODO") + ",CAD ";
        SQL = " SELECT " + sums + from + " WHERE  MLQ.CONCEPTO = CAD.CONCEPTO AND " + period +
              " AND  MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND  MLQ.ESTADO IN (" +
              FNSQLFMT(" ") + "," + FNSQLFMT("2") + ") AND  CAD.AGRUPACION = " + FNSQLFMT(grouping);
    } else {
        SQL = movement_sum(sums, grouping, false);
    }
    BASEVAC = wqbs_sum(&HRSVAC);
    if (BASEVAC <= 0) return;
    CARGA_CPR();
    BUSCA_TNM();
    if (TNM.HRS_DIA <= 0) TNM.HRS_DIA = 8;
    // CARGA_CPR also writes TNMHrs_Dia and CPRF_FINX, so both are set again after it. The cutoff
    // is tested here with the first day of the paying period, and in CARGA_CPR with its last.
    TNMHrs_Dia = TNM.HRS_DIA;
    CPRF_FINX = CPRF_INI1;
    REV_F_CORTE();
    if (HRSVAC <= 0) {
        const std::string assume =
            LEERVSV("Tosk4:GemMuaAsumeVac", 0, "Asumir las Horas de Vacaciones en Gen MUA",
                    "Alfanumerica", "0");
        trace(
            "    --ATENCION HORAS DE VACACIONES EN ZERO SE ASUME SEGUN VARIABLE "
            "Tosk4:GemMuaAsumeVac " +
            rt::fit_fixed(assume, 5));
        // Under S the hours assumed are those of the counted days, so the plain formula below
        // gives back the whole BASEVAC. Otherwise 1 keeps the divisor from being zero.
        HRSVAC = rt::upper(rt::clip(assume)) == "S" ? DIASVAC * TNMHrs_Dia * Fact : 1;
    }
    // The paying period that closed a working-day regime values at its hours per day.
    APLICAJORANT = 0;
    if (CAMBIAJORN == 1 &&
        (CPR.F_FIN == rt::make_date(7, 15, 2023) || CPR.F_FIN == rt::make_date(7, 16, 2024) ||
         CPR.F_FIN == rt::make_date(7, 1, 2024))) {
        APLICAJORANT = 1;
    }
    // 1200000 paid over 120 hours gives 10000 an hour; 11 days of 8 hours at a factor of 1 are
    // then worth 880000. The rounded branch gets there through days: 120 / 8 = 15, and 1200000 /
    // 15 * 11.
    const double rate = divided(BASEVAC, HRSVAC, "BUSCA_CPR");
    if (APLICAJORANT == 1) {
        VALORVAC = DIASVAC * P.TNMHrs_DiaAnt * Fact * rate;
    } else if (P.Tosk4_RounHrs.clip() == "S") {
        const double days = rt::round_to(
            divided(rt::round_to(HRSVAC, 0.01), rt::round_to(TNMHrs_Dia * Fact, 0.01), "BUSCA_CPR"),
            0.1);
        VALORVAC = rt::round_to(divided(BASEVAC, days, "BUSCA_CPR") * DIASVAC, 0.01);
    } else {
        VALORVAC = DIASVAC * TNMHrs_Dia * Fact * rate;
    }
    if (VALORVAC > 0) INDVAC = 1;
    debug(" BUSCA_CPR BASEVAC$ " + rt::num_text(BASEVAC) + " HRSVAC$ " + rt::num_text(HRSVAC) +
          " TNMHrs_Dia " + rt::num_text(TNMHrs_Dia) + " APLICAJORANT# " +
          std::to_string(APLICAJORANT) + " VALORVAC$ " + rt::num_text(VALORVAC));
}

// Values the ordinary days RevAntVac left in W_DIASA at the rate of the paying period. It runs
// once per employee, as a positive W_BasSalAnt stops it, and only if that period began before the
// return's.
void Wingenmua17::CARGA_CPR() {
    if (W_DIASA <= 0 || !(CPRF_INI1 < CAT.F_INI) || W_BasSalAnt > 0 ||
        P.Autol_Agrup_Cpt_ORD.blank()) {
        return;
    }
    const std::string ordinary = P.Autol_Agrup_Cpt_ORD.clip();
    // The last argument chooses the result: 1 brings the hours of the ordinary concepts and 0
    // their amount.
    Horas = O_SALPRO(ordinary, EMP.EMPLEADO.clip(), EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip(),
                     CPRF_INI1, CPRF_FIN1, 1);
    Valor = O_SALPRO(ordinary, EMP.EMPLEADO.clip(), EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip(),
                     CPRF_INI1, CPRF_FIN1, 0);
    TNMHrs_Dia = TNM.HRS_DIA;
    CPRF_FINX = CPRF_FIN1;
    REV_F_CORTE();
    if (Fact == 0) Fact = 1;
    // With no ordinary hours there is no rate to work out, so the days are valued at the
    // contract's daily salary.
    if (Horas == 0) {
        BASICOHSL();
        Valor = rt::round_to(day_salary * W_DIASA, 0.01);
    } else if (P.Tosk4_RounHrs.clip() == "S") {
        const double days = rt::round_to(
            divided(rt::round_to(Horas, 0.01), rt::round_to(TNMHrs_Dia * Fact, 0.01), "CARGA_CPR"),
            0.1);
        Valor = rt::round_to(divided(Valor, days, "CARGA_CPR") * W_DIASA, 0.01);
    } else {
        Valor = Valor / Horas * (W_DIASA * TNMHrs_Dia * Fact);
    }
    W_BasSalAnt = Valor;
    VLRVACANT = W_BasSalAnt;
    // DIAVACANT is in hours, 5 days of 8 hours at a factor of 1 giving 40, whereas DIAORDANT in
    // BASICO_ANTIC is in days.
    DIAVACANT = W_DIASA * TNM.HRS_DIA * Fact;
    debug(" CARGA_CPR W_DIASA$ " + rt::num_text(W_DIASA) + " LOC:VLRVACANT " +
          rt::num_text(VLRVACANT) + " LOC:DIAVACANT " + rt::num_text(DIAVACANT));
}

void Wingenmua17::RevAntVac() {
    if (P.Autol_RevAntVac.clip() != "S" || paid_in().empty()) return;
    // Skips a vacation that starts on or before the return's first day or that follows the
    // previous one directly. With a return from 1 March, a start on the 11th gives 10 days, or 5
    // if an earlier vacation ended with a return on the 6th.
    if (!(FECHASAL > CAT.F_INI) || VLRVACANT > 0 || VAC.F_SAL_R == F_REG_Ro) return;
    if (paid_in() == return_month()) return;
    // The days worked in the month before a vacation an earlier period paid.
    W_DIASA = F_REG_Ro > CAT.F_INI ? FECHASAL - F_REG_Ro : FECHASAL - CAT.F_INI;
}

// The opposite case to RevAntVac: a vacation paid in the return month but taken later. The
// ordinary days between the start of the next month and that vacation are valued from the paying
// period into DIAORDANT and VLRORDANT. PERIODOP, once filled, keeps a second vacation from being
// added.
void Wingenmua17::BASICO_ANTIC() {
    if (P.Autol_RevAntVac.clip() != "S" || paid_in() != return_month()) return;
    if (VAC.F_SAL_R == F_REG_Ro || !PERIODOP.blank() || P.Autol_Agrup_Cpt_ORD.blank() ||
        VLRORDANT > 0) {
        return;
    }
    paying_period();
    FINIMESSIG = rt::make_date(rt::to_long(VAR.MES_M.clip()) + 1, 1, rt::to_long(VAR.ANO_A.clip()));
    if (F_REG_Ro > FINIMESSIG) FINIMESSIG = F_REG_Ro;
    W_DIASANTC = VAC.F_SAL_R - FINIMESSIG;
    // Leaves before PERIODOP is filled, so a later vacation of the same employee can still be
    // considered.
    if (W_DIASANTC <= 0) {
        W_DIASANTC = 0;
        return;
    }
    CPRF_INI1 = CPR.F_INI;
    CPRF_FIN1 = CPR.F_FIN;
    const std::string ordinary = P.Autol_Agrup_Cpt_ORD.clip();
    Horas = O_SALPRO(ordinary, EMP.EMPLEADO.clip(), EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip(),
                     CPRF_INI1, CPRF_FIN1, 1);
    Valor = O_SALPRO(ordinary, EMP.EMPLEADO.clip(), EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip(),
                     CPRF_INI1, CPRF_FIN1, 0);
    TNMHrs_Dia = TNM.HRS_DIA;
    CPRF_FINX = CPRF_FIN1;
    REV_F_CORTE();
    if (Fact == 0) Fact = 1;
    if (P.Tosk4_RounHrs.clip() == "S") {
        const double days =
            rt::round_to(divided(rt::round_to(Horas, 0.01), rt::round_to(TNMHrs_Dia * Fact, 0.01),
                                 "BASICO_ANTIC"),
                         0.1);
        if (days == 0) {
            BASICOHSL();
            Valor = rt::round_to(day_salary * W_DIASANTC, 0.01);
        } else {
            Valor = rt::round_to(Valor / days * W_DIASANTC, 0.01);
        }
    } else {
        const double hours = W_DIASANTC * TNMHrs_Dia * Fact;
        if (Horas == 0) {
            BASICOHSL();
            Valor = divided(hours, TNMHrs_Dia, "BASICO_ANTIC") * Fact * day_salary;
        } else {
            Valor = Valor / Horas * hours;
        }
    }
    DIAORDANT = W_DIASANTC;
    VLRORDANT = Valor;
    PERIODOP = paid_in();
    debug(" BASICO_ANTIC W_DIASANTC$ " + rt::num_text(W_DIASANTC) + " LOC:VLRORDANT " +
          rt::num_text(VLRORDANT));
}

// Leaves the daily salary in day_salary, or 0 when O_CNSHSL does not return 0. It also reloads TNM
// and Fact, which callers go on using.
void Wingenmua17::BASICOHSL() {
    day_salary = 0;
    BUSCA_TNM();
    Fact = O_FACTOR(EMP.JORNADA.str());
    rt::OpenedHere hsl(HSL);
    HSL.clear();
    if (O_CNSHSL() != 0) return;
    Fact = O_FACTOR(EMP.JORNADA.str());
    day_salary = divided(HSL.SALARIO, TNM.DIAS_P, "BASICOHSL") * Fact *
                 O_FCTHSL(HSL.EMPLEADO.str(), HSL.CNSEMD.str(), HSL.TPSALARIO.str());
}

// Replaces the hours per day with the earlier ones when CPRF_FINX falls on or before the cutoff.
// Callers must set both TNMHrs_Dia and CPRF_FINX first; a cutoff of 0 turns the rule off.
void Wingenmua17::REV_F_CORTE() {
    if (P.TOSK4_F_Corte > 0 && CPRF_FINX.day_number() <= P.TOSK4_F_Corte) {
        TNMHrs_Dia = P.TNMHrs_DiaAnt;
    }
}

void Wingenmua17::FEBRERO_VAC() {
    DIASFEB = 0;
    if (rt::month_of(CAT.F_INI) != 2 || P.Tosk4_MnjFeb.clip() != "S") return;
    BUSCA_NOM();
    if (NOM.CALENDARIO.clip() != "C") return;
    // The day before 1 March is the last of February in leap years too: the 28th gives 2 missing
    // days and the 29th gives 1.
    FECFEB = rt::make_date(3, 1, rt::year_of(CAT.F_INI)) - 1;
    // A counted vacation that goes beyond February gets the month's missing days.
    if (FECFEB < FFINVAC) DIASFEB = static_cast<double>(30 - rt::day_of(FECFEB));
}

}  // namespace TOSK4
