// The fixed restriction policies: one table of the 25 codes, each with its rule on leaving
// (state 2), for a period wholly inside the vacation (states 1 and 4) and on return (state
// 3). States 5 and 7 are paid as computed by all of them.
#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/conceptvars.h"
#include "data/globals.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/restriction/restriction.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace {

using restriction::debug;
using restriction::debugging;
using restriction::quotient;

// On leaving: N paid as computed; D the leave proration; P whole periods in advance (with
// the leave-date condition in PSN); T the total after the period; V the n-times rule;
// OWN_PNN the compensation variant's own rule.
enum class Leave { N, D, P, PSN, T, V, OWN_PNN };
// For a whole period: NE state 1 not paid, state 4 only with the yearly switch "E";
// PAID both paid; PSN state 1 not paid, state 4 paid; TNP state 1 not paid, state 4 only
// with "PagaSemaCaja"; NE_PENDING the NE rule and then the pending-base rule.
enum class Whole { NE, PAID, PSN, TNP, NE_PENDING };
// On return: C paid as computed; N not paid; P the days from the return to the period
// end; H the half-period rule; H_KEEP_HOURS the same without setting the hours; TNP the
// days after the return with the commercial option; OWN_PNN the compensation variant's.
enum class Return { C, N, P, H, H_KEEP_HOURS, TNP, OWN_PNN };

struct FixedPolicy {
    const char* code;
    Leave leave;
    Whole whole;
    Return back;
    bool keeps_proration;  // the proration value is not cleared before the state rules
};

// clang-format off
const FixedPolicy fixed_policies[] = {
    {"RTDNC", Leave::D,       Whole::NE,         Return::C,            false},
    {"RTDNN", Leave::D,       Whole::NE,         Return::N,            false},
    {"RTDNP", Leave::D,       Whole::NE,         Return::P,            false},
    {"RTDSC", Leave::D,       Whole::PAID,       Return::C,            false},
    {"RTDSN", Leave::D,       Whole::PAID,       Return::N,            false},
    {"RTDSP", Leave::D,       Whole::PAID,       Return::P,            false},
    {"RTNNC", Leave::N,       Whole::NE,         Return::C,            true},
    {"RTNNN", Leave::N,       Whole::NE,         Return::N,            true},
    {"RTNNP", Leave::N,       Whole::NE,         Return::P,            false},
    {"RTNSC", Leave::N,       Whole::PAID,       Return::C,            true},
    {"RTNSN", Leave::N,       Whole::PAID,       Return::N,            true},
    {"RTNSP", Leave::N,       Whole::PAID,       Return::P,            false},
    {"RTPNC", Leave::P,       Whole::NE,         Return::H,            false},
    {"RTPNN", Leave::OWN_PNN, Whole::NE_PENDING, Return::OWN_PNN,      false},
    {"RTPNP", Leave::P,       Whole::NE,         Return::H,            false},
    {"RTPSC", Leave::P,       Whole::PAID,       Return::H,            false},
    {"RTPSN", Leave::PSN,     Whole::PSN,        Return::H,            false},
    {"RTPSP", Leave::P,       Whole::PAID,       Return::H,            false},
    {"RTTNP", Leave::T,       Whole::TNP,        Return::TNP,          false},
    {"RTVNC", Leave::V,       Whole::NE,         Return::N,            false},
    {"RTVNN", Leave::N,       Whole::NE_PENDING, Return::H_KEEP_HOURS, false},
    {"RTVNP", Leave::V,       Whole::NE,         Return::P,            false},
    {"RTVSC", Leave::V,       Whole::PAID,       Return::C,            false},
    {"RTVSN", Leave::V,       Whole::PAID,       Return::N,            false},
    {"RTVSP", Leave::V,       Whole::PAID,       Return::P,            false},
};
// clang-format on

std::string num_fixed(double v) {
    return rt::num_text(v);
}
std::string up_fixed(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// One call of a fixed policy.
struct FixedCall {
    const FixedPolicy& policy;
    std::uint8_t VERNOV = 1;
    restriction::WholePeriods periods{};

    explicit FixedCall(const FixedPolicy& p) : policy(p) {}

    // The concept's general row of a variable (relation and argument "No").
    static std::string general(std::string_view name) {
        return O_VARCPT(restriction::concept_code(), "No", "No", name);
    }
    static std::uint8_t debug_switch(const std::string& text) {
        const long long v = rt::to_whole(rt::to_number(text));
        if (v == 0) return 0;
        return v > 0 && v <= 255 ? static_cast<std::uint8_t>(v) : 1;
    }

    void run() {
        if (policy.leave == Leave::T) RUVAK::MOD.RT_DEBUG = debug_switch(general("RT:Debug"));
        if (policy.leave == Leave::OWN_PNN) {
            RUVAK::MOD.RT_DEBUG = debug_switch(policy::variable("Debug"));
            periods.per_comp = up_fixed(rt::first_chars(policy::variable("Rt:PerComp"), 4)) == "S";
        }
        periods.leave_condition = policy.leave == Leave::PSN;
        VERNOV = 1;
        whole_period_rule();
        if (!policy.keeps_proration) GLO.W_VLR_PRO = 0;
        if (GLO.W_VAC == 3) {
            return_rule();
            if (std::string_view(policy.code) == "RTDNP") GLO.W_VLR_PRO = 0;
        } else if (GLO.W_VAC == 2) {
            leave_rule();
        }
        // The compensation variant leaves its entry out by VERNOV alone.
        if (VERNOV == 0 && policy.leave != Leave::OWN_PNN) GLO.STRING = "";
        restriction::add_entry(VERNOV);
    }

    void whole_period_rule() {
        const bool yearly_e = up_fixed(VSY.S_SYS_12.str()) == "E";
        switch (policy.whole) {
            case Whole::PAID:
                break;
            case Whole::NE:
            case Whole::NE_PENDING:
                if (GLO.W_VAC == 1 || (GLO.W_VAC == 4 && !yearly_e)) VERNOV = 0;
                if (policy.whole == Whole::NE_PENDING) pending_base_rule();
                break;
            case Whole::PSN:
                if (GLO.W_VAC == 1) VERNOV = 0;
                break;
            case Whole::TNP:
                if (GLO.W_VAC == 1) VERNOV = 0;
                if (GLO.W_VAC == 4 &&
                    rt::first_chars(up_fixed(general("PagaSemaCaja")), 1) != "S") {
                    VERNOV = 0;
                }
                break;
        }
    }

    // With the class's pending base, a leave in the first half of the period is not paid
    // in state 4.
    void pending_base_rule() {
        if (rt::clip(GLO.BAS_PEN_V.str()) != "S" || GLO.W_VAC != 4) return;
        const double y =
            rt::round_to(quotient(GLO.F_SAL_R - GLO.F_INICIAL, TNM.DIAS_P, policy.code), 1);
        if (y < 0.5) VERNOV = 0;
    }

    void leave_rule() {
        switch (policy.leave) {
            case Leave::N:
                break;
            case Leave::D:
                PROPORC();
                break;
            case Leave::P:
            case Leave::PSN:
                periods.REG_SEC();
                break;
            case Leave::T:
                TOTAL();
                break;
            case Leave::V:
                VECES();
                break;
            case Leave::OWN_PNN:
                leave_pnn();
                break;
        }
    }

    void return_rule() {
        switch (policy.back) {
            case Return::C:
                break;
            case Return::N:
                VERNOV = 0;
                break;
            case Return::P:
                days_after_return(GLO.F_FINAL - GLO.F_REG_R + 1);
                break;
            case Return::H:
            case Return::H_KEEP_HOURS: {
                const double x = quotient(GLO.F_REG_R - GLO.F_INICIAL, TNM.DIAS_P, policy.code);
                if (x < 0.5) {
                    if (policy.back == Return::H) GLO.W_HRS = TNM.DIAS_P * TNM.HRS_DIA;
                } else {
                    VERNOV = 0;
                }
                break;
            }
            case Return::TNP:
                return_tnp();
                break;
            case Return::OWN_PNN:
                return_pnn();
                break;
        }
    }

    // The value of the days from the return to the period end, both included.
    static void days_after_return(double days) {
        GLO.W_HRS = days * TNM.HRS_DIA;
        VLR_NETO();
        GLO.W_VLR_LIQ = GLO.W_VLR_PRO;
    }

    void return_tnp() {
        std::string calendar = up_fixed(general("RT:TipCld"));
        if (calendar.empty()) calendar = up_fixed(NOM.CALENDARIO.str());
        const rt::Date end = GLO.F_FINAL, back = GLO.F_REG_R;
        double d = end - back + 1;
        if (rt::first_chars(calendar, 1) == "C") {
            const long days = commercial_days_between(end, back, true) + 1;
            d = static_cast<double>(days);
        }
        if (debugging())
            debug(" RTTNP Regreso " + trace_date(back) + " Fin " + trace_date(end) + " Dias " +
                  num_fixed(d));
        days_after_return(d);
        if (debugging()) debug(" RTTNP GLO:W_VLR_LIQ " + num_fixed(GLO.W_VLR_LIQ));
        GLO.W_VLR_PRO = 0;
    }

    // The period value paid "RT:N_Veces" times when the vacation goes more than "RT:N_Dias"
    // days past the period end.
    static void VECES() {
        const double days = static_cast<double>(rt::to_whole(rt::to_number(general("RT:N_Dias"))));
        const double times =
            static_cast<double>(rt::to_whole(rt::to_number(general("RT:N_Veces"))));
        if (GLO.F_REG_R > GLO.F_FINAL && (GLO.F_REG_R - GLO.F_FINAL) > days) {
            GLO.W_VLR_PRO = rt::round_to(GLO.W_VLR_LIQ * (times - 1), 1);
            GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
        }
    }

    void leave_pnn() {
        if (RUVAK::MOD.W_VAC != 9) {
            periods.REG_SECPNN();
            return;
        }
        // Several ranges: only the last range's call pays, one period more when more than
        // half a period of vacation days lies after the period end.
        if (RUVAK::MOD.REGQVAC != static_cast<std::int32_t>(GLO.GLOQVAC.records())) {
            VERNOV = 0;
            return;
        }
        GLO.W_HRS = 0;
        periods.VEFC_INI = GLO.F_FINAL + 1;
        periods.VEFC_FIN = GLO.F_REG_R;
        periods.CONTAR_VFECDISFRUTADOS();
        const double P = quotient(GLO.W_HRS, TNM.DIAS_P * TNM.HRS_DIA, policy.code);
        if (debugging())
            debug(" RTPNN Horas vacaciones despues del periodo " + num_fixed(GLO.W_HRS) + " P " +
                  num_fixed(P));
        if (P > 0.5) {
            GLO.W_HRS = TNM.DIAS_P * TNM.HRS_DIA;
            VLR_NETO();
            GLO.W_VLR_LIQ += GLO.W_VLR_PRO;
            if (debugging())
                debug(" RTPNN Periodo adicional " + num_fixed(GLO.W_VLR_PRO) + " GLO:W_VLR_LIQ " +
                      num_fixed(GLO.W_VLR_LIQ));
        }
    }

    void return_pnn() {
        const rt::Date S = GLO.F_SAL_R > GLO.F_INICIAL ? GLO.F_SAL_R : GLO.F_INICIAL;
        double P = 0;
        if (RUVAK::MOD.W_VAC == 9) {
            GLO.W_HRS = 0;
            periods.VEFC_INI = S;
            periods.VEFC_FIN = GLO.F_REG_R;
            periods.CONTAR_VFECDISFRUTADOS();
            P = quotient(GLO.W_HRS, TNM.DIAS_P * TNM.HRS_DIA, policy.code);
        } else {
            P = quotient(GLO.F_REG_R - S, TNM.DIAS_P, policy.code);
        }
        if (periods.per_comp) {
            if (P < 0.5) VERNOV = 0;
        } else if (P >= 0.5) {
            VERNOV = 0;
        }
        if (debugging()) debug(" RTPNN Regreso P " + num_fixed(P) + " VERNOV " + num_fixed(VERNOV));
    }
};

}  // namespace

bool run_fixed_restriction(std::string_view code) {
    const std::string wanted = up_fixed(code);
    for (const FixedPolicy& p : fixed_policies) {
        if (wanted == p.code) {
            FixedCall{p}.run();
            return true;
        }
    }
    return false;
}
