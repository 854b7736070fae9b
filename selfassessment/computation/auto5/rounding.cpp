// The record's base rounded by the administrator's rule and kept at the legal minimum for
// its days, and its contribution rounded by the administrator's rule with the minimum
// contribution for the days and the maximum at the cap.
#include "common/rounding.h"

#include <algorithm>
#include <string>

#include "common/contributions.h"
#include "data/tables/ama.h"
#include "data/tables/ess.h"
#include "data/tables/ser.h"
#include "data/tables/vsy.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

namespace {

bool new_rounding(const Parameters& p) {
    return rt::clip(p.NuevRedon) == "S";
}

}  // namespace

// Rounds to the nearest multiple of step after taking P.Redondeo off, which pushes values at or
// just over the halfway point down. With 0.5 and a step of 100, 1,050 becomes 1,049.5 and gives
// 1,000, while 1,051 becomes 1,050.5 and gives 1,100.
double Auto5::nudged(double v, double step) const {
    return rt::round_to(v - P.Redondeo, step);
}

// Applies a one-letter rule, matched in upper case only. With an offset of 0.5, 1,234,567 gives
// 1,234,570 under D, 1,234,600 under C and 1,235,000 under M. e_type matters to rule E alone. A
// blank or unknown letter returns otherwise untouched, so the caller chooses what an unruled
// amount becomes.
double Auto5::by_rule(std::string_view rule, double v, std::string_view e_type,
                      double otherwise) const {
    const std::string r = rt::clip(rule);
    if (r == "U") return nudged(v, 1);
    if (r == "D") return nudged(v, 10);
    if (r == "C") return nudged(v, 100);
    if (r == "M") return nudged(v, 1000);
    if (r == "E") return O_REDONDEO(v, e_type);
    return otherwise;
}

// Turns the working base ibc into the declared AMA.IBC. It also leaves SAL_MIN behind, which
// REDONDEOCOLOMBIA needs for the minimum contribution, so the base has to be settled before the
// contribution.
void Auto5::IBC_() {
    ibc = new_rounding(P) ? O_REDONDEO(ibc, "1") : rt::round_to(ibc, 1);
    IBC = ibc;
    debug(" --INICIA IBC_ LOC:IBC " + rt::num_text(IBC) + " ESS:REDONDEO_IBC " +
          ESS.REDONDEO_IBC.str() + " AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT));
    // Must come before the test below: it resets REDONDEA to 1, clears it when rounding would drop
    // the base under the minimum, and may change IBC.
    CTROL_ROUND();
    if (PENSIONADO_COMP == 1 || REDONDEA != 1 || APLITOPEMAX != 0) {
        AMA.IBC = rt::truncate(IBC);
    } else {
        if (new_rounding(P)) ESS.REDONDEO_IBC = "E";
        // The rule works on ibc, not on the IBC that CTROL_ROUND may have raised; the minimum is
        // applied again just below. Without a known rule AMA.IBC keeps the value it already had.
        AMA.IBC = by_rule(ESS.REDONDEO_IBC.str(), ibc, "1", AMA.IBC);
        // The unpaid-leave complement joins the base after the contribution: the raise
        // counts it, so that the declared base ends at the minimum, not above it.
        const double complement = std::max(valor_slnCom, 0.0);
        // With a minimum of 1,000,000, a complement of 300,000 and a base of 650,000, the sum of
        // 950,000 falls short and the base becomes 700,000. When SAL_MIN is 0 nothing is raised.
        if (SAL_MIN > AMA.IBC + complement) {
            AMA.IBC = rt::truncate(SAL_MIN - complement);
            REDONDEA = 0;
        }
        IBC = AMA.IBC;
    }
    debug(" --TERMINA IBC_ AMA:IBC " + rt::num_text(AMA.IBC) + " LOC:SAL_MIN " +
          rt::num_text(SAL_MIN) + " REDONDEA# " + rt::num_text(REDONDEA));
}

// Works out the minimum for the record's days and decides whether the base may be rounded. The
// early returns leave SAL_MIN at 0, which the callers take as no minimum: IBC_ then raises
// nothing, and REDONDEOCOLOMBIA falls back on the legal wage for the days.
void Auto5::CTROL_ROUND() {
    REDONDEA = 1;
    SAL_MIN = 0;
    const std::string control = rt::upper(rt::clip(P.CtrolRoundMin));
    if (control != "S" && control != "T") return;
    const std::string type = AMA.COD_TIPO.clip();
    if (type == "65" || type == "66") return;
    if (AMA.DIAS_COT <= 0)
        trace(" ATENCION DIVISION POR ZERO LOC:IBC " + rt::num_text(IBC) + " AMA:DIAS_COT " +
              rt::num_text(AMA.DIAS_COT));
    ESSSAL_MINIMO = (ESS.SAL_MINIMO > 0 ? ESS.SAL_MINIMO : 1) * VSY.SAL_MIN_LEGA;
    // A month counts as 30 days: with a minimum of 1,200,000, 15 days give 600,000.
    const double for_days = ESSSAL_MINIMO / 30 * AMA.DIAS_COT;
    IBC_MIN = new_rounding(P) ? O_REDONDEO(for_days, "1") : rt::round_to(for_days, 1);
    VALIDA_BASE();
    BASEREDONDEAD = new_rounding(P) ? O_REDONDEO(IBC, "1") : nudged(IBC, 1000);
    // These pensioners are never raised to the minimum. They take the rounded base only when it is
    // above the minimum, and otherwise keep IBC as it came.
    if (PENSIONADO_COMP == 1) {
        if (BASEREDONDEAD > IBC_MIN) IBC = BASEREDONDEAD;
        return;
    }
    BASEREDOND1 = BASEREDONDEAD;
    // Clears a negative complement in the member itself, so later steps see 0 too. The returns
    // above skip this line, which is why IBC_ guards against a negative value again.
    if (valor_slnCom < 0) valor_slnCom = 0;
    const double with_complement = IBC + valor_slnCom;
    // Above the minimum but rounded below it: the base stays unrounded.
    if (IBC_MIN < with_complement && IBC_MIN > BASEREDOND1) {
        // With a minimum of 1,000,400, a base of 1,000,450 would round to 1,000,000. Clearing
        // REDONDEA makes IBC_ truncate the base instead of applying the rule.
        IBC_MIN = IBC;
        REDONDEA = 0;
    }
    // Below the legal minimum with its complement: raised to the minimum less the
    // complement, which joins the base after the contribution.
    if (IBC_MIN >= with_complement && SAL_MIN > with_complement) IBC = SAL_MIN - valor_slnCom;
    debug(" CTROL_ROUND LOC:IBC " + rt::num_text(IBC) + " LOC:IBC_MIN " + rt::num_text(IBC_MIN) +
          " LOC:SAL_MIN " + rt::num_text(SAL_MIN) + " valor_slnCom$ " + rt::num_text(valor_slnCom) +
          " REDONDEA# " + rt::num_text(REDONDEA));
}

void Auto5::VALIDA_BASE() {
    SAL_MIN =
        O_REDMIN("IBC", P.ANO_REDONDEO, AMA.DIAS_COT, P.AutolDebugRed, 0, AMA.COD_TIPO.clip());
    debug(" VALIDA_BASE ANO " + P.ANO_REDONDEO + " AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT) +
          " LOC:SAL_MIN " + rt::num_text(SAL_MIN));
}

void Auto5::DIAS_COT_65_66() {
    debug(" **INICIO DIAS_COT_65_66 AMA:COD_TIPO " + AMA.COD_TIPO.str());
    const double type = rt::to_number(AMA.COD_TIPO.clip());
    if (type == 66 || type == 65) {
        // The parameter is per thousand, like any other tarifa. The days are cleared as well, so a
        // minimum worked out from days is 0 for these types.
        tarifa = P.TarCot_65_66;
        AMA.DIAS_COT = 0;
    }
}

// True only when both lines have something to declare: the leave must be above 0 and strictly
// below the base, so that the remaining line is not empty.
bool Auto5::leave_declared_apart() const {
    const std::string kind = rt::upper(SER.TIPO.clip());
    return (kind == "P" || kind == "S") && valor_slnCom > 0 && valor_sln > 0 && valor_sln < AMA.IBC;
}

void Auto5::REDONDEOCOLOMBIA() {
    debug(" INICIA REDONDEOCOLOMBIA EMPLEADO " + EMPLEADO + " AMA:IBC " + rt::num_text(AMA.IBC) +
          " LOC:TARIFA " + rt::num_text(tarifa) + " ESS:REDONDEO_APT " + ESS.REDONDEO_APT.str());
    if (new_rounding(P)) ESS.REDONDEO_APT = "E";
    DEVENGADOS = AMA.VALOR_NRET;
    BASICO = salario_cree;
    TARIFA_CREE();
    const std::string rule = ESS.REDONDEO_APT.clip();
    const bool e = rule == "E";
    const double amount = AMA.IBC * tarifa / 1000;
    // First value, which also serves as the fallback: a blank rule returns with it, unchecked
    // against minimum or maximum, and an unknown letter gets it back from by_rule.
    AMA.COTIZ_OBL = e ? O_REDONDEO(amount, "2") : nudged(amount, 100);
    if (rule.empty()) return;
    APORTE = e ? O_REDONDEO(amount, "2") : rt::round_to(amount, 1);
    const double minimum = SAL_MIN * tarifa / 1000;
    APORT_MIN = e ? O_REDONDEO(minimum, "2") : rt::round_to(minimum, 1);
    VERIFICA_APORTE();
    if (APORMAX != 0) {
        AMA.COTIZ_OBL = APORT_MAX;
    } else {
        if (PENSIONADO_COMP == 1) {
            AMA.COTIZ_OBL = APORTE;
        } else if (leave_declared_apart()) {
            // The integrated return declares the leave's days on a line of their own,
            // rounded on its own: the record's contribution is the two lines' sum.
            const double leave = valor_sln * tarifa / 1000;
            // Two roundings can differ from one. Under C with an offset of 0.5, parts of 100,060
            // and 60,060 give 100,100 + 60,100 = 160,200, while the whole 160,120 would give
            // 160,100. For an unknown rule the first term falls back to the whole contribution and
            // the second to 0, so the leave is not counted twice.
            AMA.COTIZ_OBL =
                by_rule(rule, amount - leave, "2", AMA.COTIZ_OBL) + by_rule(rule, leave, "2", 0);
        } else {
            AMA.COTIZ_OBL = by_rule(rule, amount, "2", AMA.COTIZ_OBL);
        }
        // Unpaid-leave days pay the employer's share alone: a base that reaches the minimum
        // with their complement is not raised to the full month's minimum contribution.
        const double minimum_base = SAL_MIN > 0 ? SAL_MIN : VSY.SAL_MIN_LEGA / 30 * AMA.DIAS_COT;
        const bool leave_reaches_minimum =
            valor_slnCom > 0 && AMA.IBC + valor_slnCom >= minimum_base;
        // APORTE can exceed the minimum when only the rounding fell below it: 160,040 rounds to
        // 160,000 under C, and against a minimum of 160,010 the result is 160,040.
        if (APORT_MIN > AMA.COTIZ_OBL && !leave_reaches_minimum)
            AMA.COTIZ_OBL = std::max(APORT_MIN, APORTE);
    }
    debug(" TERMINA REDONDEOCOLOMBIA AMA:COTIZ_OBL " + rt::num_text(AMA.COTIZ_OBL) +
          " LOC:APORT_MIN " + rt::num_text(APORT_MIN) + " LOC:APORT_MAX " +
          rt::num_text(APORT_MAX) + " LOC:APORMAX " + rt::num_text(APORMAX));
}

void Auto5::VERIFICA_APORTE() {
    APORMAX = 0;
    APORT_MAX = 0;
    const std::string kind = rt::upper(SER.TIPO.clip());
    debug(" --INICIA VERIFICA_APORTE SER:TIPO " + kind + " LOC:APLITOPEMAX " +
          rt::num_text(APLITOPEMAX) + " AMA:DIAS_COT " + rt::num_text(AMA.DIAS_COT));
    if (APLITOPEMAX == 1) {
        APORTE_MAX();
    } else {
        const char* word = nullptr;
        double rate = 0;
        if (kind == "P") {
            word = "PENSION";
            rate = tarifa / 10;
        } else if (kind == "R") {
            word = "RIESGOS";
            rate = tarifa;
        } else if (kind == "S") {
            word = "SALUD";
            // O_REDMIN gets the health and pension rates per cent, but the risk rate per thousand
            // as it stands. The two comparisons to three decimals give exact rates of 4 and 12
            // even when tarifa carries binary noise.
            rate = rt::same_decimal(tarifa, 40, 3)    ? 4
                   : rt::same_decimal(tarifa, 120, 3) ? 12
                                                      : tarifa / 10;
        }
        // Other service kinds have no word and keep the APORT_MIN that REDONDEOCOLOMBIA worked out
        // from SAL_MIN.
        if (word)
            APORT_MIN = O_REDMIN(word, P.ANO_REDONDEO, AMA.DIAS_COT, P.AutolDebugRed, rate,
                                 AMA.COD_TIPO.clip());
    }
    if (PENSIONADO_COMP == 1) {
        const double amount = AMA.IBC * tarifa / 1000;
        if (ESS.REDONDEO_APT.clip() == "E") {
            APORTE = O_REDONDEO(amount, "2");
            APORTERED = APORTE;
        } else {
            APORTE = nudged(amount, 1);
            APORTERED = nudged(amount, 100);
        }
        // Has to be compared before APORT_MIN is cleared on the next line. The zero then keeps
        // REDONDEOCOLOMBIA from raising this pensioner's contribution.
        if (APORTERED > APORT_MIN) APORTE = APORTERED;
        APORT_MIN = 0;
    }
}

// Compares the contribution on the cap, APORT_MAX, with the record's own in two roundings,
// APORT_MAXR and APORT_MAXA. APORMAX set to 1 tells REDONDEOCOLOMBIA to use APORT_MAX as it
// stands; left at 0, the normal rounding applies.
void Auto5::APORTE_MAX() {
    const bool e = ESS.REDONDEO_APT.clip() == "E";
    const double amount = AMA.IBC * tarifa / 1000;
    debug(" **APORTE_MAX LOC:TOPEMAXRO " + rt::num_text(TOPEMAXRO) + " LOC:TARIFA " +
          rt::num_text(tarifa) + " AMA:IBC " + rt::num_text(AMA.IBC));
    if (!e) {
        APORT_MAX = rt::truncate(TOPEMAXRO * tarifa / 1000);
        APORT_MAXR = rt::round_to(amount, 1);
        APORT_MAXA = nudged(amount, 100);
    } else {
        APORT_MAX = O_REDONDEO(TOPEMAXRO * tarifa / 1000, "2");
        if (rt::upper(rt::clip(P.Operador)) == "1") {
            APORT_MAXR = O_REDONDEO(amount, "1");
            APORT_MAXA = APORT_MAXR;
        } else {
            // For other operators the three figures are equal, so the test below returns with
            // APORMAX at 0.
            APORT_MAXR = APORT_MAX;
            APORT_MAXA = APORT_MAX;
        }
    }
    if (!(APORT_MAX < APORT_MAXA)) return;
    // The cap must not charge more than the record's own contribution: with a cap of 1,000,070 and
    // an own amount of 1,000,060, which rounds up to 1,000,100, the result is 1,000,060.
    if (APORT_MAX > APORT_MAXR) {
        APORT_MAX = APORT_MAXR;
        APORMAX = 1;
        return;
    }
    if (e) return;
    // The maximum's last two digits: 50 or less goes down to the hundred.
    const std::string written = rt::num_text(rt::to_whole(APORT_MAX));
    // A one-digit amount is taken whole; size() - 2 would wrap around and substr would throw.
    const std::string last = written.size() >= 2 ? written.substr(written.size() - 2) : written;
    // The 0.001 makes an exact 50 go down: 1,234,550 gives 1,234,500, while 1,234,551 is left as
    // it is, not rounded up.
    if (rt::to_number(last) <= 50) APORT_MAX = rt::round_to(APORT_MAX - 0.001, 100);
    APORMAX = 1;
}

}  // namespace QIRNA::auto5
