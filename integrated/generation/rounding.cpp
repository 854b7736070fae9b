// The rounding of a line's parafiscal base and of each of its parafiscal contributions by
// the modes of the parameters, raised to the legal minimums for the line's days.
#include "common/rounding.h"

#include <string>

#include "common/conceptvars.h"
#include "common/contributions.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

std::string mode_of(const rt::TextStorage& p) {
    return rt::upper(p.clip());
}

}  // namespace

bool Wingenmua17::nuev_redon() const {
    return P.Autol_NuevRedon.clip() == "S";
}

double Wingenmua17::rounding_offset() const {
    return P.Autol_Redondeo / 10000;
}

double Wingenmua17::redondeo(double value, const char* type) const {
    return O_REDONDEO(value, type, DEBUG);
}

double Wingenmua17::redmin(const char* kind) const {
    return O_REDMIN(kind, VAR.ANO_A.clip(), static_cast<std::int32_t>(rt::to_whole(DIAS_LAB)),
                    DEBUG);
}

void Wingenmua17::last_two_digits() {
    last_digits(APORTE, 2);
}

void Wingenmua17::REDONDEAR_BASE() {
    if (nuev_redon()) P.Tosk_PRFMCNRoundB = "E";
    const std::string mode = mode_of(P.Tosk_PRFMCNRoundB);
    const double R = rounding_offset();
    if (mode == "A") {
        BASEROUND = rt::round_to(BASEROUND - R, 1000);
    } else if (mode == "D") {
        BASEROUND = rt::round_to(BASEROUND - R, 0.01);
    } else if (mode == "M") {
        REDONDEAR_MIN();
        if (EXITR != 1) BASEROUND = rt::round_to(BASEROUND - R, 1000);
    } else if (mode == "E") {
        BASEROUND = redondeo(BASEROUND, "1");
        IBC_MINIMO();
    } else {
        BASEROUND = rt::round_to(BASEROUND - R, 1);
    }
    debug(" REDONDEAR_BASE Tosk:PRFMCNRoundB " + mode + " BASEROUND " + rt::num_text(BASEROUND) +
          " IBCMIN " + rt::num_text(IBCMIN) + " EXITR " + std::to_string(EXITR));
}

void Wingenmua17::REDONDEAR_MIN() {
    EXITR = 0;
    MINFIJ = 0;
    if (rt::truncate(BASEROUND) == P.Tosk4_ValorFijoIBC) {
        MINFIJ = 1;
        return;
    }
    P.Tosk_AjustMin = Tosk_AjustMin2.str();
    if (!CONCEPTO.blank()) {
        const std::string v = rt::clip(VARCPTGEN(CONCEPTO.clip(), "No", "No", "Tosk:AjustMin", 0));
        if (!v.empty()) P.Tosk_AjustMin = v;
    }
    const std::string rule = mode_of(P.Tosk_AjustMin);
    const double R = rounding_offset();
    if (rule == "C") {
        const double m = MINIMO / 30 * DIAS_AMA;
        IBCMIN = nuev_redon() ? redondeo(m, "1") : rt::round_to(m, 1);
        return;
    }
    if (rule == "S" || MINIMO <= 0) return;
    const double rounded =
        nuev_redon() ? redondeo(BASEROUND, "1") : rt::round_to(BASEROUND - R, 1000);
    IBCMINR = redmin("IBC");
    IBCMIN = IBCMINR;
    if (IBCMINR >= rounded) {
        EXITR = 1;
        BASEROUND = IBCMINR;
    }
}

void Wingenmua17::IBC_MINIMO() {
    if (mode_of(P.Tosk4_ParafAjustMin) != "A") return;
    SAL_MIN = redmin("IBC");
    if (SAL_MIN > BASEROUND) BASEROUND = SAL_MIN;
}

void Wingenmua17::REDONDEAR_APORTE_PRF() {
    if (porcetaje <= 0) return;
    if (nuev_redon()) P.Tosk_PRFMCNRound = "E";
    const std::string mode = mode_of(P.Tosk_PRFMCNRound);
    const double R = rounding_offset();
    const double due = BASEROUND * (porcetaje / 100);
    if (mode == "A") {
        Vlr_Cta = rt::round_to(due - R, 100);
    } else if (mode == "D") {
        Vlr_Cta = rt::round_to(due - R, 0.01);
    } else if (mode == "C") {
        APORMIN = 0;
        MINIMO_APORTE();
        if (APORMIN != 1) Vlr_Cta = rt::round_to(due - R, 100);
    } else if (mode == "E") {
        Vlr_Cta = redondeo(due, "2");
    } else {
        Vlr_Cta = rt::round_to(due - R, 1);
    }
    debug(" REDONDEAR_APORTE_PRF Tosk:PRFMCNRound " + mode + " TIPO_CCF " + TIPO_CCF.clip() +
          " BASEROUND " + rt::num_text(BASEROUND) + " porcetaje " + rt::num_text(porcetaje) +
          " Vlr_Cta " + rt::num_text(Vlr_Cta) + " APORMIN " + std::to_string(APORMIN));
}

void Wingenmua17::MINIMO_APORTE() {
    const double P_ = porcetaje / 100;
    const double R = rounding_offset();
    const double due = BASEROUND * P_;
    if (MINFIJ == 1) {
        APORTE = nuev_redon() ? redondeo(due, "2") : rt::round_to(due, 1);
        last_two_digits();
        if (module_state().ULTDIG > 50) APORTE = rt::round_to(due - R, 100);
        Vlr_Cta = APORTE;
        APORMIN = 1;
        return;
    }
    const std::string rule = mode_of(P.Tosk_AjustMin);
    if (rule == "C") {
        if (IBCMIN < BASEROUND) return;
        APORTE = nuev_redon() ? redondeo(due, "2") : rt::round_to(due - R, 1);
        last_two_digits();
        if (module_state().ULTDIG > 50) {
            APORTE = nuev_redon() ? redondeo(due, "2") : rt::round_to(due - R, 100);
        }
        Vlr_Cta = APORTE;
        APORMIN = 1;
        return;
    }
    if (rule == "S") return;
    const double unit = nuev_redon() ? redondeo(due, "2") : rt::round_to(due - R, 1);
    const std::string kind = TIPO_CCF.clip();
    if (kind == "3") {
        APORTEMIN = redmin("CAJA");
    } else if (kind == "2") {
        APORTEMIN = redmin("ICBF");
    } else if (kind == "1") {
        APORTEMIN = redmin("SENA");
    } else {
        COMPARA_APORTE_MIN();
        return;
    }
    if (APORTEMIN > unit) {
        Vlr_Cta = APORTEMIN;
        APORMIN = 1;
    }
}

void Wingenmua17::COMPARA_APORTE_MIN() {
    const double P_ = porcetaje / 100;
    const double R = rounding_offset();
    double rounded = 0, minimum = 0;
    if (nuev_redon()) {
        rounded = redondeo(BASEROUND * P_, "2");
        minimum = redondeo(IBCMINR * P_, "2");
        APORTEMINRR = minimum;
    } else {
        rounded = rt::round_to(BASEROUND * P_ - R, 100);
        minimum = rt::round_to(IBCMINR * P_ - R, 100);
        APORTEMINRR = rt::round_to(IBCMINR * P_ - R, 1);
    }
    if (APORTEMINRR > minimum) minimum = APORTEMINRR;
    if (minimum > rounded) {
        Vlr_Cta = minimum;
        APORMIN = 1;
    }
}

}  // namespace TOSK4
