// The vacation-linked savings fund: when the employee leaves on vacation in the period (or
// is paid vacation days in money), the vacation hours at the hourly salary raised by the
// window's average variable pay or by the benefits factor; once that is computed, the
// employee's savings of the fund (AHE rows of one savings concept) are given back under
// their class's refund concept (CHE), with interest at the concept's rate for the commercial
// days since the first deposit.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/average.h"
#include "common/caches.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

using policy::num;
using policy::upper_clip;

// The concept variables, blank or 0 until read.
struct Lq051Params {
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> CAMPO_1;  // savings concept of the fund
    rt::String<4> CAMPO_2;  // concept of the interest line
    double VLR_1 = 0;       // days of the averaging window, a whole number
    rt::String<1> SINFACPRES;
    std::uint8_t DEBUG = 0;
    rt::CString<5> MNJFEB;
    rt::String<1> PM1PS2;
    rt::String<1> PM1PS1;
    rt::String<1> PM1PS3;
};

std::string date_text(rt::Date d) {
    return rt::format_date(d, "@D6.");
}

// The state of one run. body() reads the parameters, LIQUIDAR values the vacation through VER_VAC,
// MVTLIQ posts it and FONDOAHORRO refunds the savings. Amounts, hours and the concept to post
// travel between these steps in GLO, so their order matters.
struct Lq051 {
    Lq051Params TBC;
    rt::CString<21> CRS_REL_SINDICAL;  // union relation the fund applies to

    // ---- Locals ----
    std::string FILTRADO;
    std::uint8_t W_REP = 0;  // reported novelties of the concept
    std::int32_t FNDV = 0;   // 1 once the vacation value is computed: the refund may follow

    // ---- Working values ----
    std::int32_t Seguir = 0;  // 0 nothing to pay, 1 leaving in the period, 2 in money
    double Horasvac = 0, FACTORJOR = 0, BASEVAR = 0, VLRHORA = 0, PROMHORA = 0;
    rt::Date FINVENTANA{}, INIVENTANA{};
    std::int32_t sumdia = 0;
    rt::Date FechaFeb{};
    std::string CLASEAHE;
    rt::Date F_PRIMERDEP{};
    double TOTFONDO = 0;
    double DIASINT = 0;

    bool debugging() const { return TBC.DEBUG != 0; }
    // The argument is built before this test, so callers check debugging() first to avoid
    // formatting text that would be dropped.
    void debug(std::string_view line) const {
        if (debugging()) trace_line(line);
    }

    void body() {
        TBC = Lq051Params{};
        CRS_REL_SINDICAL = VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "RS", EMP.REL_SINDICAL.str(),
                                     "Rel_Sindical");
        TBC.AGRUP_CPT_AC = VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "Ag", "Ag", "Agrup_Cpt_AC");
        policy::read_param(TBC.CAMPO_1, "Campo_1");
        policy::read_param(TBC.CAMPO_2, "Campo_2");
        // Kept whole so that the window's start and the divisor of the average use the same number
        // of days.
        TBC.VLR_1 = static_cast<double>(rt::to_whole(policy::number("Vlr_1")));
        policy::read_param(TBC.SINFACPRES, "SinFacPres");
        policy::read_param(TBC.DEBUG, "Debug");
        policy::read_param(TBC.MNJFEB, "MnjFeb");

        FNDV = 0;
        W_REP = policy::take_reported_values();
        if (debugging()) debug("Novedades Rep." + num(W_REP));
        // A reported novelty replaces the calculation. FNDV then stays 0, so FONDOAHORRO returns
        // at once and no savings are refunded.
        if (W_REP == 0) LIQUIDAR();
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
        // Must stay last: the refund overwrites the concept, its TIPO and the work values in GLO
        // that the vacation posting above uses.
        FONDOAHORRO();
    }

    // One vacation check of the state in GLO: its result (0, 1 leaving, 2 in money).
    std::int32_t VERVACACIONES() {
        std::int32_t result = 0;
        if (debugging())
            debug(" VERVACACIONES GLO:F_Reg_R " + date_text(GLO.F_REG_R) + " GLO:F_Sal_R " +
                  date_text(GLO.F_SAL_R) + " Horasvac$ " + num(Horasvac));
        // "D" makes the concept look only at days paid in money; any other value makes it look
        // only at a departure, so one check never adds both kinds of hours.
        if (TBC.PM1PS2.str() == "D") {
            if (GLO.IND_DINERO.clip() == "1") {
                result = 2;
                // Added, not assigned, because VER_VAC may call this once per range: 5 days of 8
                // hours add 40.
                Horasvac += GLO.DIAS_DIN * TNM.HRS_DIA;
            }
        } else if (GLO.W_VAC == 2) {
            result = 1;
            // The difference of the dates leaves the return day out: leaving on the 10th and
            // returning on the 20th gives 10 days, or 80 hours at 8 a day.
            Horasvac += static_cast<double>(GLO.F_REG_R - GLO.F_SAL_R) * TNM.HRS_DIA;
            if (debugging())
                debug(" ANTES DE FEBRERO MnjFeb " + TBC.MNJFEB.str() + " GLO:F_Reg_R " +
                      date_text(GLO.F_REG_R) + " GLO:F_Sal_R " + date_text(GLO.F_SAL_R) +
                      " tbc:calendario " + NOM.CALENDARIO.str());
            FEBRERO();
            Horasvac += static_cast<double>(sumdia) * TNM.HRS_DIA;
            if (debugging()) debug(" Horasvac$ " + num(Horasvac) + " sumdia# " + num(sumdia));
        }
        return result;
    }

    // The vacation hours over the employee's ranges (each in turn under state 9).
    void VER_VAC() {
        Horasvac = 0;
        Seguir = 0;
        std::int32_t result = 0;
        // State 9 means the ranges are in the GLOQVAC queue. Each is copied into GLO because
        // VERVACACIONES and FEBRERO read their dates and state from there.
        if (GLO.W_VAC == 9) {
            const double kept_money = rt::to_number(GLO.IND_DINERO.str());
            for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
                GLO.GLOQVAC.get(i);
                // The dates are not put back after the loop, so LIQUIDAR sees those of the last
                // range when it sets the averaging window.
                GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
                GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
                GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
                GLO.IND_DINERO = GLO.GLOQVAC.buffer.IND_DINERO.str();
                GLO.DIAS_DIN = GLO.GLOQVAC.buffer.DIAS_DIN;
                const std::int32_t r = VERVACACIONES();
                // A range that pays nothing does not erase the result of an earlier one; among
                // those that pay, the last decides.
                if (r != 0) result = r;
            }
            // The loop overwrote the state and the money indicator, so both are put back for the
            // code that runs after it.
            GLO.W_VAC = 9;
            GLO.IND_DINERO = num(kept_money);
        } else {
            result = VERVACACIONES();
        }
        if (result != 0) Seguir = result;
    }

    // The days that complete February to 30 when a vacation crosses its end in a
    // commercial calendar ("MnjFeb" "S").
    void FEBRERO() {
        // Cleared before the early returns, since the caller adds sumdia whatever happens here and
        // would otherwise count an earlier range's days again.
        sumdia = 0;
        if (debugging())
            debug(" MnjFeb " + TBC.MNJFEB.str() + " GLO:F_Sal_R " + date_text(GLO.F_SAL_R) +
                  " nom:calendario " + NOM.CALENDARIO.str());
        if (upper_clip(TBC.MNJFEB.str()) != "S") return;
        if (rt::month_of(GLO.F_FINAL) != 2) return;
        if (upper_clip(NOM.CALENDARIO.str()) != "C") return;
        FechaFeb = february_last_day(GLO.F_FINAL);
        if (debugging())
            debug("-- Rutina Febrero FechaFeb$ " + date_text(FechaFeb) + " FECHA SALIDA " +
                  date_text(GLO.F_SAL_R) + " FECHA REGRESO " + date_text(GLO.F_REG_R));
        // The vacation must include February's last day and return after it. Leaving on 20
        // February and returning on 2 March of a common year is 10 days by the calendar; the 30 -
        // 28 = 2 added here make 12.
        if (GLO.F_SAL_R <= FechaFeb && FechaFeb < GLO.F_REG_R) {
            sumdia = static_cast<std::int32_t>(30 - rt::day_of(FechaFeb));
        }
        if (debugging())
            debug("-- Rutina Febrero FechaFeb$ " + date_text(FechaFeb) + " FECHA SALIDA " +
                  date_text(GLO.F_SAL_R) + " FECHA REGRESO " + date_text(GLO.F_REG_R) +
                  " sumdia# " + num(sumdia));
    }

    // The vacation value, added to what stands in GLO.W_VLR_LIQ.
    void LIQUIDAR() {
        if (debugging())
            debug("TBC:Pm1Ps2 " + TBC.PM1PS2.str() + " Indica dinero " + GLO.IND_DINERO.str() +
                  " Vac " + num(GLO.W_VAC));
        // Has to be read before VER_VAC, whose checks choose between money and departure by it.
        policy::read_param(TBC.PM1PS2, "Pm1Ps2");
        VER_VAC();
        if (debugging())
            debug(" Seguir# " + num(Seguir) + " GLO:F_Reg_R " + date_text(GLO.F_REG_R) +
                  " GLO:F_Sal_R " + date_text(GLO.F_SAL_R) + " nom:calendario " +
                  NOM.CALENDARIO.str());
        if (Seguir == 0) return;
        policy::read_param(TBC.PM1PS1, "Pm1Ps1");
        if (debugging())
            debug(" TBC:Pm1Ps1 " + TBC.PM1PS1.str() + " CRS:REL_SINDICAL " +
                  CRS_REL_SINDICAL.str() + " EMP:REL_SINDICAL " + EMP.REL_SINDICAL.str());
        // "R" restricts the payment to employees whose union relation matches the one found for
        // the concept. Returning here leaves FNDV at 0, which also holds back the refund.
        if (TBC.PM1PS1.str() == "R" &&
            upper_clip(CRS_REL_SINDICAL.str()) != upper_clip(EMP.REL_SINDICAL.str())) {
            return;
        }
        FACTORJOR = O_FACTOR(EMP.JORNADA.str());
        GLO.W_PRIMA_V = 1;
        GLO.W_HRS_LIQ = Horasvac;
        if (debugging())
            debug(" Horas liq " + num(GLO.W_HRS_LIQ) + " seguir# " + num(Seguir) + " GLO:F_Reg_R " +
                  date_text(GLO.F_REG_R) + " GLO:F_Sal_R " + date_text(GLO.F_SAL_R));

        // Days in money are averaged up to the day before the period. A departure is averaged up
        // to the leaving date, unless "Pm1Ps3" is "P", which uses the day before the period too.
        if (Seguir == 2) {
            FINVENTANA = GLO.F_INICIAL - 1;
        } else {
            FINVENTANA = GLO.F_SAL_R;
            policy::read_param(TBC.PM1PS3, "Pm1Ps3");
            if (TBC.PM1PS3.str() == "P") FINVENTANA = GLO.F_INICIAL - 1;
        }
        INIVENTANA = FINVENTANA - static_cast<std::int32_t>(TBC.VLR_1);
        // The window never starts before the employee's seniority date.
        if (INIVENTANA < EMP.F_ANTIGUEDAD) INIVENTANA = EMP.F_ANTIGUEDAD;

        VLRHORA = GLO.W_SALH_ACT;
        PROMHORA = 0;
        // Variable pay is averaged only outside the integral-salary relation. Within it PROMHORA
        // stays 0, and the hourly salary is either raised by the benefits factor or, with
        // "SinFacPres" "S", left as it is.
        if (upper_clip(EMP.REL_LABORAL.str()) != upper_clip(VSY.REL_SALIN.str())) {
            const double hours_per_day = TNM.HRS_DIA;
            BASEVAR = O_SALPRO(TBC.AGRUP_CPT_AC.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), INIVENTANA, FINVENTANA, 0);
            // Turns the window's variable pay into an hourly amount: 720000 over 180 days of 8
            // hours is 720000 / 1440 = 500. The divisor stays at VLR_1 days even when the window
            // was shortened above.
            PROMHORA = policy::quotient(BASEVAR, TBC.VLR_1 * hours_per_day, "LQ051");
        } else if (TBC.SINFACPRES.str() == "S") {
            VLRHORA = GLO.W_SALH_ACT;
        } else {
            // A factor of 30 raises an hourly salary of 10000 to 13000.
            VLRHORA = (EMP.FACT_PREST / 100 + 1) * GLO.W_SALH_ACT;
        }
        VLRHORA += PROMHORA;
        GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * VLRHORA * FACTORJOR + GLO.W_VLR_LIQ;
        // Set only here, after every early return, so the refund depends on the calculation having
        // been completed and not on the amount being above 0.
        FNDV = 1;
        if (debugging()) debug(" GLO:w_Vlr_Liq " + num(GLO.W_VLR_LIQ) + " Fndv# " + num(FNDV));
    }

    // The fund given back under its class's refund concept, with the interest line.
    void FONDOAHORRO() {
        if (FNDV <= 0 || TBC.CAMPO_1.blank()) return;
        CLASEAHE.clear();
        // A start value later than the deposits, so that the first row read replaces it in the
        // minimum.
        F_PRIMERDEP = rt::Date::from_day_number(9999999);
        TOTFONDO = 0;
        rt::OpenedHere ahe(AHE);
        rt::OpenedHere che(CHE);
        FILTRADO = "SELECT * FROM AHE  WHERE  AHE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                   " AND " + " AHE.CPTO = " + FNSQLFMT(TBC.CAMPO_1.clip()) +
                   " ORDER BY AHE.CLASE_AHE,AHE.F_DEPOSITO";
        if (!AHE.send_sql(FILTRADO)) {
            short_stop();
            return;
        }
        while (AHE.next()) {
            F_PRIMERDEP = std::min(F_PRIMERDEP, AHE.F_DEPOSITO);
            TOTFONDO += AHE.ACUMULADO;
            // The total covers every class, but the class and savings number kept are those of the
            // last row. The query's order by class and deposit date therefore decides which refund
            // concept is used.
            CLASEAHE = AHE.CLASE_AHE.clip();
            GLO.TBW = rt::first_chars(AHE.N_AHORRO.str(), 12);
        }
        // The loop also ends when a read fails; without this test a partial total could be
        // refunded as if it were the whole fund.
        if (policy::read_failed()) {
            short_stop();
            return;
        }
        // With no rows the total is 0 and the method ends here, so the start value of F_PRIMERDEP
        // never reaches the interest days.
        if (TOTFONDO <= 0) return;
        CHE.clear();
        CHE.CLASE_AHE = CLASEAHE;
        if (!CHE.get(CHE.CHELLAVE)) return;
        const std::string refund = CHE.CPTO_DEV.clip();
        // A refund already reported for the employee is not posted a second time, and the interest
        // line is skipped with it.
        if (O_NOVREP(refund) > 0) {
            O_CREAMG("Devolucion del Fondo viene Reportada");
            return;
        }
        GLO.TAB_C.buffer.CONCEPTO = refund;
        GLO.TAB_C.buffer.TIPO = "1";
        GLO.W_VLR_LIQ = TOTFONDO;
        // The refund is a plain amount, so the vacation hours must not go out with it.
        GLO.W_HRS_LIQ = 0;
        MVTLIQ();

        if (TBC.CAMPO_2.blank()) return;
        // The added 1 counts both end days, and the cap of 360 limits the interest to one
        // commercial year however old the first deposit is.
        DIASINT = std::min(
            static_cast<double>(commercial_days_between(GLO.F_FINAL, F_PRIMERDEP, false) + 1),
            360.0);
        // A FACTOR of 12 over 180 days on 1000000 gives 0.12 * 0.5 * 1000000 = 60000. The whole
        // total earns from the first deposit's date, whenever the later ones were made.
        GLO.W_VLR_LIQ = GLO.TAB_C.buffer.FACTOR / 100 * (DIASINT / 360) * TOTFONDO;
        if (!(GLO.W_VLR_LIQ > 0)) return;
        // Removes the savings number that the read loop put in TBW, so the interest line is not
        // posted with it.
        GLO.TBW = "";
        GLO.TAB_C.buffer.CONCEPTO = TBC.CAMPO_2.clip();
        GLO.TAB_C.buffer.TIPO = "1";
        MVTLIQ();
    }

    void MVTLIQ() { policy::post_result(); }
};

}  // namespace

// Each call builds a new Lq051, so nothing but GLO and the table buffers carries over from one
// employee or concept to the next.
void LQ051() {
    Lq051 call;
    call.body();
}
