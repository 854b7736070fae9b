// The record's non-salary base (the non-salary pay above its share of the whole pay, by the
// office's chosen variant) and the cap of its base: the administrator's or the branch
// service's cap, prorated by days or whole, lowered by an employee's worker variable,
// rounded by its last three digits, and applied to the base.
#include <string>

#include "common/params.h"
#include "common/rounding.h"
#include "common/variables.h"
#include "data/tables/ama.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/vsy.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "selfassessment/computation/auto5/auto5.h"

namespace QIRNA::auto5 {

void Auto5::BASENSAL() {
    BASENSALF = 0;
    const double p = P.PorcNS;
    if (valor_nsal <= 0 || p <= 0) return;
    const std::string variant = rt::clip(P.TipProcNS);
    const bool integral = ESE.SAL_INT.clip() == "S";
    const double f = PSS.POR_SAL_INT / 100;
    const bool risks = rt::upper(SER.TIPO.clip()) == "R";
    bool traced = false;
    // An integral salary's amount grossed up by its benefits factor; a factor of 100 %
    // leaves it unscaled, with one trace line for the record.
    auto gross = [&](double v) {
        if (1 - f != 0) return v / (1 - f);
        if (!traced)
            trace(
                " BASENSAL PSS:POR_SAL_INT 100, base no salarial sin factor prestacional: "
                "empleado " +
                EMPLEADO + " servicio " + AMA.SERVICIO.str());
        traced = true;
        return v;
    };
    auto prorate = [&](double limit) {
        return risks && dias_ibc != 30 ? limit / 30 * dias_ibc : limit;
    };
    double N = valor_nsal, S = ibc, L = 0, O = 0, F = 0;
    const double B = BASENLAB;
    if (variant == "P") {
        N = N + S;
        L = N * p;
        F = L - S;
    } else if (variant == "D" || variant == "E") {
        if (variant == "E" && integral) N = gross(N);
        N = N + B + S;
        L = prorate(N * p);
        F = L - S;
    } else if (variant == "X") {
        if (integral) {
            N = gross(N);
            S = gross(S);
        }
        O = N;
        N = N + B + S;
        L = prorate(N * p);
        F = O - L;
    } else if (variant == "F") {
        if (integral) S = gross(S);
        S = S + B + N;
        L = S * p;
        F = N - L;
    } else if (variant == "C" || variant == "V" || variant == "T") {
        if (integral) {
            if (variant == "T") {
                if (rt::clip(P.FactPresNS) != "N") N = gross(N);
            } else if (rt::clip(P.FACTPRES_BN) == "N") {
                N = gross(N);
            } else {
                N = N * (1 - f);
            }
        }
        O = N;
        N = N + B + S;
        L = N * p;
        F = variant == "V" ? S - L : O - L;
    } else if (variant == "G") {
        if (integral) {
            N = gross(N);
            S = gross(S);
            BASENLAB = gross(BASENLAB);
            BASENSALINI = gross(BASENSALINI) * f;
        }
        O = N;
        N = N + S;
        L = N * p;
        if (integral) O = O + BASENSALINI;
        F = O - L;
    } else if (variant == "H") {
        if (!risks) S = S - valor_sln;
        S = S + B + N;
        L = S * p;
        F = N - L;
        if (integral) F = gross(F);
    } else if (variant == "AL") {
        S = S + N;
        L = S * p;
        F = N - L;
    } else if (variant == "TT") {
        if (integral) valor_nsal = gross(valor_nsal);
        ibc += valor_nsal;
        valor_vst += valor_nsal;
        BASENSALF = valor_nsal;
        return;
    } else {
        S = S + B + N;
        L = S * p;
        F = N - L;
    }
    if (F <= 0) F = 0;
    BASENSALF = F;
    ibc += F;
    valor_vst += F;
    debug(" BASENSAL Autol:TipProcNS " + variant + " LOC:TOPENSAL " + rt::num_text(L) +
          " LOC:BASENSALF " + rt::num_text(BASENSALF) + " ibc$ " + rt::num_text(ibc));
}

void Auto5::CalcularTopeMax() {
    APLITOPEMAX = 0;
    TOPEMAXRO = 0;
    // The branch service's cap replaces the one the call set for the service.
    if (ESV.TOPEMAXAPORT > 0)
        TOPEMAX = ESV.TOPEMAXAPORT * VSY.SAL_MIN_LEGA;
    else
        TOPEMAX = SERTOPEMAXAPORT > 0 ? SERTOPEMAXAPORT : psstope_salmax;
    if (rt::upper(rt::clip(P.FactPresD25M)) == "S" && ESE.SAL_INT.clip() == "S")
        TOPEMAX = TOPEMAX * (1 - PSS.POR_SAL_INT / 100);
    const std::string whole = rt::upper(rt::clip(P.TopemxC));
    if (whole == "S" || whole == "M") {
        record_cap = TOPEMAX;
    } else {
        record_cap = TOPEMAX / 30 * AMA.DIAS_COT;
    }
    if (whole == "M" || whole == "P") ValidaTopEMP();
    const bool risks = rt::upper(SER.TIPO.clip()) == "R";
    double not_worked = 0, before = 0;
    if (risks && BASENLAB > 0) {
        not_worked = whole == "C" ? rt::round_to(BASENLAB / 30 * AMA.DIAS_COT, 1) : BASENLAB;
        before = ibc;
        ibc += not_worked;
    }
    REDONDEAR_TOPEMAX();
    ibc =
        rt::clip(P.NuevRedon) == "S" ? O_REDONDEO(ibc, "1", P.AutolDebugRed) : rt::round_to(ibc, 1);
    if (record_cap > 0 && ibc >= record_cap) {
        if (before > 0 && !P.TopemxC.empty() && P.TopemxC[0] == 'S')
            not_worked = record_cap - before;
        ibc = record_cap;
        APLITOPEMAX = 1;
        BASENSALF = 0;
    }
    // The risk record's base of the days not worked comes back out.
    if (risks) {
        if (whole == "S" || whole == "M") {
            if (BASENLAB > 0) ibc = rt::round_to(ibc - not_worked, 1);
        } else if (whole != "P") {
            if (APLITOPEMAX == 0 && BASENLAB > 0) ibc = ibc - not_worked;
        }
    }
    if (AMA.SAL_BAS > record_cap && rt::upper(rt::clip(P.SalBaseTope)) == "T")
        AMA.SAL_BAS = rt::round_to(record_cap, 1);
    debug(" CalcularTopeMax LOC:TOPEMAX " + rt::num_text(TOPEMAX) + " TOPEMAX$ " +
          rt::num_text(record_cap) + " ibc$ " + rt::num_text(ibc) + " LOC:APLITOPEMAX " +
          rt::num_text(APLITOPEMAX));
}

void Auto5::ValidaTopEMP() {
    const std::string services =
        rt::upper(rt::clip(LEERVSV("Autol:ServiciosTopemxC", 0,
                                   "Servivios (R riesgos S salud P pension) Para Proporcionar "
                                   "Tope MAX Por Dias Cotizados",
                                   "Alfanumerica", "")))
            .substr(0, 3);
    if (rt::clip(P.ValidaTopEMP) != "S" || P.NroVarEMP <= 0) return;
    if (!services.empty() && services.find(ESE.SERVICIO.clip()) == std::string::npos) return;
    const double v = P.NroVarEMP > 10 ? 0 : LEERVRBTRB(static_cast<std::uint8_t>(P.NroVarEMP));
    if (v > 0) {
        record_cap -= v;
        if (record_cap <= 0) record_cap = 0;
    }
}

void Auto5::REDONDEAR_TOPEMAX() {
    double rounded = rt::truncate(record_cap);
    TOPEMAXRO = rounded;
    // The last three digits (the whole number when shorter).
    const std::string written = rt::num_text(rt::to_whole(rounded));
    const std::string last = written.size() > 3 ? written.substr(written.size() - 3) : written;
    if (rt::to_number(last) <= 500) {
        rounded = rt::clip(P.NuevRedon) == "S" ? O_REDONDEO(record_cap, "1", P.AutolDebugRed)
                                               : rt::round_to(record_cap - 0.001, 1000);
    }
    record_cap = rounded;
}

}  // namespace QIRNA::auto5
