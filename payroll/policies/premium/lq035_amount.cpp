// The vacation premium's computation, second half: the amount by premium type (a value,
// days, a month's salary, a table, an agreement's value), the fixed addition and the minimum;
// the antiquity-table premium; and the savings refund that replaces the whole computation.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/incometax.h"
#include "common/seniority.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tag.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "payroll/policies/params.h"
#include "payroll/policies/premium/lq035.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace vacation_premium {

using policy::num;
using policy::read_failed;
using policy::up;

// Needs wDivVac, FACTORAUS, w_sal_HR and GLO.MLQSALPRO as fraction_and_basis leaves them, so it
// runs after that routine returned true. Most branches add to GLO.W_VLR_LIQ and so keep what the
// concept already held, while the hours are assigned. A return inside a branch also skips
// addition_and_minimum; a type that matches no branch still reaches it.
void Lq035::amount_by_type() {
    const std::string type = up(TBC_.TP_PRIMA);
    if (debugging())
        debug(" Tp_Prima " + type + " Valor " + num(GLO.W_VLR_LIQ) + " Dias_Prima " +
              num(TBC_.DIAS_PRIMA) + " w_sal_HR " + num(w_sal_HR) + " wDivVac " + num(wDivVac));
    // The hours of the premium days earned.
    const double earned_hours = wDivVac * TBC_.DIAS_PRIMA * FACTORAUS * TNM.HRS_DIA;
    if (type == "V") {
        // Here Dias_Prima is an amount of money, not a count of days: 50000 adds 50000, with no
        // salary, fraction or absence factor. The antiquity table may then add its own premium on
        // top.
        GLO.W_VLR_LIQ += TBC_.DIAS_PRIMA;
        VERTABLANTG();
    } else if (type == "P") {
        // Dias_Prima is a percentage of a month of DIAS_P days. With 10 an hour, 8 hours a day, 30
        // days and Dias_Prima 50, the value is 10 * 8 * 30 * 50 / 100 = 1200 and the hours are 0.5
        // * 8 = 4. The fraction wDivVac plays no part.
        GLO.W_VLR_LIQ += w_sal_HR * TNM.HRS_DIA * TNM.DIAS_P * TBC_.DIAS_PRIMA / 100;
        GLO.W_HRS_LIQ = TBC_.DIAS_PRIMA / 100 * TNM.HRS_DIA;
    } else if (type == "D") {
        policy::read_param(TBC_.FACTPAGO, "FactPago");
        // FactPago is entered times 100, so 150 pays one and a half times the days; blank, zero or
        // negative means 1. The factor multiplies value and hours alike, which keeps the two in
        // proportion.
        TBC_.FACTPAGO /= 100;
        if (TBC_.FACTPAGO <= 0) TBC_.FACTPAGO = 1;
        GLO.W_VLR_LIQ +=
            w_sal_HR * TNM.HRS_DIA * wDivVac * TBC_.DIAS_PRIMA * FACTORAUS * TBC_.FACTPAGO;
        GLO.W_HRS_LIQ = earned_hours * TBC_.FACTPAGO;
    } else if (type == "MP") {
        // One monthly salary per premium, replacing any value held.
        GLO.W_VLR_LIQ = w_sal_HR * TNM.HORS_POR_MES * wDivVac;
        GLO.W_HRS_LIQ = wDivVac * TBC_.DIAS_PRIMA * TNM.HRS_DIA;
    } else if (type == "T" || type == "CS") {
        VERTABLANTG();
    } else if (type == "I") {
        // The answer of TABIMP is not tested: without a table or a row it leaves value and hours
        // as they were, and the addition and the minimum below still apply.
        TABIMP();
    } else if (type == "VC") {
        policy::read_param(TBC_.FECHACONV, "FechaConv");
        policy::read_param(TBC_.VLR1, "VLR1");
        policy::read_param(TBC_.VLR2, "VLR2");
        // All three settings must be present; otherwise the routine ends here, without the
        // addition or the minimum.
        if (TBC_.FECHACONV < 1 || TBC_.VLR1 <= 0 || TBC_.VLR2 <= 0) return;
        const long agreement_year = rt::year_of(rt::Date::from_day_number(TBC_.FECHACONV));
        // The agreement has two yearly values: the first for the year of FechaConv, the second for
        // the following year. With an agreement dated in 2020, a 2020 run takes VLR1, a 2021 run
        // VLR2, and a 2022 run adds neither but goes on to the addition and the minimum.
        if (run_year() == agreement_year) {
            GLO.W_VLR_LIQ += TBC_.VLR1 * wDivVac;
            GLO.W_HRS_LIQ = 0;
        } else if (run_year() == agreement_year + 1) {
            GLO.W_VLR_LIQ += TBC_.VLR2 * wDivVac;
            GLO.W_HRS_LIQ = 0;
        }
    } else if (type == "VU") {
        policy::read_param(TBC_.VLR1, "Vlr_Prim");
        if (TBC_.VLR1 <= 0) return;
        GLO.W_VLR_LIQ += TBC_.VLR1 * wDivVac;
        GLO.W_HRS_LIQ = earned_hours;
    } else if (type == "RS") {
        policy::read_param(TBC_.TABLAIMP, "TABLAIMP");
        if (TBC_.TABLAIMP.blank()) return;
        // The table is entered with the current salary expressed in minimum wages, not with the
        // premium's own basis: a salary of 3000 against a minimum of 1000 looks up 3. The row's
        // value is then money, scaled by the fraction.
        SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        const double minimum_wages =
            policy::quotient(SALARIOMES, VSY.SAL_MIN_LEGA, "LQ035 Tp_Prima RS");
        if (O_TABIMP(TBC_.TABLAIMP.str(), minimum_wages) == 0) {
            if (debugging())
                debug(" Tp_Prima RS sin fila en la tabla " + TBC_.TABLAIMP.str() + " salario " +
                      num(SALARIOMES) + " salarios minimos " + num(minimum_wages) + " minimo " +
                      num(VSY.SAL_MIN_LEGA));
            return;
        }
        TBC_.VLR1 = TIM.VAR_IMP_01;
        if (TBC_.VLR1 <= 0) return;
        GLO.W_VLR_LIQ += TBC_.VLR1 * wDivVac;
        GLO.W_HRS_LIQ = earned_hours;
    }
    if (debugging())
        debug(" Valor " + num(GLO.W_VLR_LIQ) + " wDivVac " + num(wDivVac) + " Dias_Prima " +
              num(TBC_.DIAS_PRIMA) + " FACTORAUS " + num(FACTORAUS) + " Horas " +
              num(GLO.W_HRS_LIQ));
    addition_and_minimum();
}

void Lq035::addition_and_minimum() {
    policy::read_param(TBC_.VLRADIC, "VlrAdic");
    // The addition is entered times 100, the minimum is taken as entered. The addition goes in
    // first, so it counts towards reaching the minimum.
    TBC_.VLRADIC /= 100;
    if (TBC_.VLRADIC > 0) GLO.W_VLR_LIQ += TBC_.VLRADIC;
    policy::read_param(TBC_.TOPEMIN, "TopeMin");
    if (TBC_.TOPEMIN <= 0) return;
    // The minimum scales with the fraction of the premium paid.
    const std::string divisor = up(TBC_.DIVISOR);
    // With Divisor NP the fraction may be a number of vacations: a minimum of 100000 and wDivVac 2
    // require 200000, so a value of 150000 is raised to 200000. Other divisors compare with the
    // unscaled minimum.
    if (divisor == "NP" || divisor == "PV") TBC_.TOPEMIN *= wDivVac;
    if (TBC_.TOPEMIN >= GLO.W_VLR_LIQ) GLO.W_VLR_LIQ = TBC_.TOPEMIN;
}

// The column VAR_IMP_01 is read in two ways: as premium days valued at w_sal_HR, or, when VlrFijo
// is "S", as an amount of money that carries no hours. The lookup uses GLO.MLQSALPRO, which
// fraction_and_basis sets at its end, so the basis must be computed before.
bool Lq035::TABIMP() {
    policy::read_param(TBC_.TABLA_IMP, "TABLA_IMP");
    policy::read_param(TBC_.VLRFIJO, "VlrFijo");
    if (TBC_.TABLA_IMP.blank()) return false;
    // The table looked up with the monthly basis.
    if (O_TABIMP(TBC_.TABLA_IMP.str(), GLO.MLQSALPRO) == 0) return false;
    if (up(TBC_.VLRFIJO) != "S") {
        GLO.W_VLR_LIQ += w_sal_HR * TNM.HRS_DIA * wDivVac * TIM.VAR_IMP_01 * FACTORAUS;
        GLO.W_HRS_LIQ = wDivVac * TIM.VAR_IMP_01 * FACTORAUS * TNM.HRS_DIA;
    } else {
        GLO.W_VLR_LIQ += wDivVac * TIM.VAR_IMP_01 * FACTORAUS;
        GLO.W_HRS_LIQ = 0;
    }
    return true;
}

// Pays the base of one concept grouping plus what O_SALPRO gives for another over a window ending
// on the leave date. Both groupings are required; if either is blank nothing is paid. PAGARPRIMA
// calls this in place of the normal computation, so no fraction, absence factor, addition or
// minimum touches the result.
void Lq035::AHORRO() {
    policy::read_param(TBC_.AGRUPDEV, "AgrupDev");
    const double refund =
        O_BASELQ(rt::clip(TBC_.AGRUPDEV.str()), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    policy::read_param(TBC_.AGRUPDEVPAG, "AgrupDevPag");
    if (debugging())
        debug(" AgrupDev " + TBC_.AGRUPDEV.str() + " AgrupDevPag " + TBC_.AGRUPDEVPAG.str());
    if (TBC_.AGRUPDEV.blank() || TBC_.AGRUPDEVPAG.blank()) return;
    policy::read_param(TBC_.DIASDEV, "Tbc:DiasDev");
    if (TBC_.DIASDEV <= 0) TBC_.DIASDEV = 365;
    const rt::Date end = GLO.F_SAL_R;
    rt::Date start = GLO.F_SAL_R - static_cast<std::int32_t>(rt::to_whole(TBC_.DIASDEV));
    // The contributions since the last return from a closed vacation.
    rt::Date last_return{};
    if (!VERVAC_(last_return)) return;
    // The DiasDev window, 365 days by default, serves when no closed vacation exists; a closed one
    // replaces it, whether its return is nearer or farther back.
    if (last_return) start = last_return;
    const double contributions = O_SALPRO(rt::clip(TBC_.AGRUPDEVPAG.str()), EMP.EMPLEADO.str(),
                                          EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), start, end, 0);
    GLO.W_VLR_LIQ += refund + contributions;
    if (debugging())
        debug(" Ahorro devolucion " + num(refund) + " aportes " + num(contributions) + " desde " +
              trace_date(start) + " hasta " + trace_date(end));
}

// Rows come by year and sequence, and the last one in state "3" wins, so the answer follows that
// order rather than the latest date. With no such row last_return keeps the caller's value. False
// means that the read failed, not that nothing was found.
bool Lq035::VERVAC_(rt::Date& last_return) {
    const std::string statement =
        "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
        " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(statement)) {
        short_stop();
        return false;
    }
    while (VAC.next())
        if (VAC.ESTADO.str() == "3") last_return = VAC.F_REG_R;
    // The loop ends alike on the last row and on an error, so the error must be asked for before
    // the date is trusted.
    if (read_failed()) {
        short_stop();
        return false;
    }
    return true;
}

// GLO.CLASE_ANTG is shared by the run and selects the table for the lookup, so it must be set
// before CTL_PRIM. A blank Tbl_antg leaves it untouched and pays nothing.
void Lq035::VERTABLANTG() {
    policy::read_param(TBC_.TBL_ANTG, "Tbl_antg");
    if (TBC_.TBL_ANTG.blank()) return;
    GLO.CLASE_ANTG = rt::clip(TBC_.TBL_ANTG.str());
    CTL_PRIM();
    if (W_TANT > 0) PAG_TBL();
}

void Lq035::CTL_PRIM() {
    policy::read_param(TBC_.DIAS_ANTG, "Dias_antg");
    if (TBC_.DIAS_ANTG <= 0) TBC_.DIAS_ANTG = 365;
    ffinaltab = GLO.F_FINAL.day_number();
    finicitab = EMP.F_ANTIGUEDAD.day_number();
    policy::read_param(TBC_.TPDIASTABLA, "TpDiasTabla");
    const std::string mode = up(TBC_.TPDIASTABLA);
    if (mode == "CVA") {
        VERCUMVAC_();
        // In this mode VERCUMVAC_ has already paid its vacations one by one. The zero keeps
        // VERTABLANTG from paying the last row once more.
        W_TANT = 0;
        return;
    }
    if (mode == "CUM") {
        // Measures the seniority up to the anniversary instead of the period's end. F_CUMP must
        // hold a date by now; RESTADIASCAUSACION also writes it.
        ffinaltab = F_CUMP.day_number();
    } else if (mode == "VAC") {
        rt::Date last_return{};
        if (!VERVAC_(last_return)) return;
    }
    if (debugging())
        debug(" TpDiasTabla " + mode + " Dias_antg " + num(TBC_.DIAS_ANTG) + " Final " +
              trace_date(rt::Date::from_day_number(static_cast<std::int32_t>(ffinaltab))) +
              " Inicial " +
              trace_date(rt::Date::from_day_number(static_cast<std::int32_t>(finicitab))) +
              " Tabla " + GLO.CLASE_ANTG.str());
    W_TANT =
        O_TBANTG(rt::Date::from_day_number(static_cast<std::int32_t>(ffinaltab)),
                 rt::Date::from_day_number(static_cast<std::int32_t>(finicitab)), TBC_.DIAS_ANTG);
    if (debugging())
        debug(" W_TANT " + num(W_TANT) + " TAG:VAR_ANTG_01 " + num(TAG.VAR_ANTG_01) +
              " TAG:TP_PRIM " + TAG.TP_PRIM.str());
    if (mode == "VAC") {
        // This mode pays no table premium and clears what the concept held.
        W_TANT = 0;
        GLO.W_VLR_LIQ = 0;
        if (debugging()) debug(" TpDiasTabla VAC: W_TANT y valor en cero");
    }
}

void Lq035::VERCUMVAC_() {
    const std::string statement =
        "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " VAC.ESTADO = " + FNSQLFMT("1") + " ORDER BY VAC.ANO,VAC.CNS";
    rt::OpenedHere vac(VAC);
    if (!VAC.send_sql(statement)) {
        short_stop();
        return;
    }
    while (VAC.next()) {
        FINIVAC = VAC.F_SAL_P.day_number();
        // One lookup and one payment are made per pending vacation, state "1", so two pending
        // vacations may add two premiums to the value.
        CUMVAC_();
    }
    if (read_failed()) short_stop();
}

void Lq035::CUMVAC_() {
    // The seniority at the start of the pending vacation's causation year.
    ffinaltab = FINIVAC;
    finicitab = EMP.F_ANTIGUEDAD.day_number();
    W_TANT =
        O_TBANTG(rt::Date::from_day_number(static_cast<std::int32_t>(ffinaltab)),
                 rt::Date::from_day_number(static_cast<std::int32_t>(finicitab)), TBC_.DIAS_ANTG);
    // A lookup that found no bracket pays nothing, whatever row the buffer kept.
    if (W_TANT > 0) PAG_TBL();
}

void Lq035::PAG_TBL() {
    TP_PRIM = rt::clip(TAG.TP_PRIM.str());
    policy::read_param(TBC_.TAGTP_PRIM, "TAGTp_Prim");
    // A premium type given in the concept overrides the one in the table's row, while the quantity
    // still comes from the row.
    if (!TBC_.TAGTP_PRIM.blank()) TP_PRIM = rt::clip(TBC_.TAGTP_PRIM.str());
    const double v = TAG.VAR_ANTG_01;
    // Kept for the trace, since the branches add to the value already held.
    const double before = GLO.W_VLR_LIQ;
    const std::string type = rt::upper(TP_PRIM);
    if (type == "V") {
        GLO.W_VLR_LIQ += v;
        GLO.W_HRS_LIQ = v * TNM.HRS_DIA;
    } else if (type == "P") {
        // With v = 50, 10 an hour, 8 hours and 30 days this adds 0.5 * 2400 = 1200. Type M takes
        // the same percentage of HORS_POR_MES hours instead, so the two differ when the month's
        // hours are not DIAS_P * HRS_DIA.
        GLO.W_VLR_LIQ += v / 100 * (w_sal_HR * TNM.HRS_DIA * TNM.DIAS_P);
        GLO.W_HRS_LIQ = v / 100 * TNM.HRS_DIA;
    } else if (type == "D") {
        GLO.W_VLR_LIQ += w_sal_HR * TNM.HRS_DIA * v;
        GLO.W_HRS_LIQ = v * TNM.HRS_DIA;
    } else if (type == "M") {
        GLO.W_VLR_LIQ += v / 100 * (w_sal_HR * TNM.HORS_POR_MES);
        GLO.W_HRS_LIQ = v / 100 * TNM.HRS_DIA;
    } else if (type == "F") {
        GLO.W_VLR_LIQ += v / 100 * (w_sal_HR * TNM.HRS_DIA * wDivVac);
        GLO.W_HRS_LIQ = wDivVac * v / 100 * TNM.HRS_DIA;
    } else if (type == "E") {
        // The percentage of a month is reduced to the vacation's days over the premium days: with
        // DIAS_VR 15 and Dias_Prima 30, half of it is paid.
        const double share = policy::quotient(GLO.DIAS_VR, TBC_.DIAS_PRIMA, "LQ035 PAG_TBL");
        GLO.W_VLR_LIQ += share * (v / 100 * w_sal_HR * TNM.HRS_DIA * TNM.DIAS_P);
        GLO.W_HRS_LIQ = share * (v / 100 * TNM.HRS_DIA);
    } else if (type == "CS") {
        // As type D, but scaled by the fraction: v = 20 and wDivVac 0.5 pay 10 days.
        GLO.W_VLR_LIQ += w_sal_HR * TNM.HRS_DIA * wDivVac * v;
        GLO.W_HRS_LIQ = wDivVac * v * TNM.HRS_DIA;
    }
    if (debugging())
        debug(" PAG_TBL antes " + num(before) + " despues " + num(GLO.W_VLR_LIQ) + " w_sal_HR " +
              num(w_sal_HR) + " wDivVac " + num(wDivVac) + " valor " + num(v) + " tipo " + TP_PRIM);
}

}  // namespace vacation_premium
