// The settlement's withholding by annual projection: the days paid and still to come in the
// tax year, the year's earnings projected over them, the deductions and profit sharing, the
// tax of a bracket table less what was already withheld, spread over the periods to come.
// One Ldf96 lives for one call (one concept of one settlement).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"

namespace settlement_withholding {

// The concept's settings, one field per concept variable (blank or 0 until read).
struct Ldf96Settings {
    std::uint8_t DEBUG = 0;
    rt::String<3> TIPCALC;
    rt::CString<5> TIPOIMP;
    rt::String<1> TIPCLD;
    rt::String<4> AGRUP_CPT_AC, AGRUP_CPT_BA, AGRUP_CPT_RT;
    rt::Date FINIANO, FFINANO, FINIACU, FFINACU;
    std::int32_t DIASPRD = 0, NROMESES = 0;
    rt::String<4> DIVMESES;
    double SUMDIASPAGA = 0;
    rt::String<1> MNJRFTEXIII;
    double DIVRFTEXIII = 0;
    rt::Date FINIACUUT, FFINACUUT;
    rt::String<4> AGRUP_CPT_UT;
    rt::String<20> AGRDEDUCBASICA;
    double DEDUCBASICA = 0, TARIFACONY = 0, TARIFADEE = 0;
    // The worker-variable settings ("PRF:" keys).
    double FACTOREDU = 0;
    std::int32_t VRB_CONY = 0, VRB_DEPEN = 0, VRB_GASTPER = 0;
};

// A date setting: the day number its text holds; a whole-number setting, cut toward zero.
rt::Date date_setting(std::string_view name);
std::int32_t whole_setting(std::string_view name);

struct Ldf96 {
    Ldf96Settings TBC_;
    std::string mode;  // "Ldf:TipCalc" clipped and upper-cased
    rt::Date R;        // the retirement date
    std::int32_t DIASPAG = 0, DIASPRY = 0, DIASTOT = 0;
    std::int32_t sumdia = 0;
    double mesesfaltan = 0, mesesTotales = 0;
    double earnings = 0, earlier_earnings = 0, projected = 0, other = 0, earlier_other = 0,
           total = 0, UTILIDADES = 0, dependants = 0, Wvar = 0, DescuentoCony = 0, DescuentoDep = 0,
           VLrAcuEduc = 0, Deduccion = 0, base = 0, wDedRtf = 0;
    double VALORRFTE = 0;
    bool zero_divisor = false;  // a division by zero happened: no line

    void run();
    void compute();
    void read_settings();
    // The days paid in the tax year up to the retirement date (and the window by mode).
    void count_days_paid();
    void complete_days();
    // Days from `from` to `to`, both included: by the calendar, or by 30-day months with
    // the end day at most 30 in the commercial calendar.
    std::int32_t days_between(rt::Date from, rt::Date to) const;
    bool commercial() const;
    std::int32_t february_completion();

    // ---- Earnings, deductions and tax (tax.cpp) ----
    void EARNINGS();
    void OTHER_EARNINGS();
    void PROFIT_SHARING();
    void DEDUCTIONS();
    void TAX();
    double accumulated(std::string_view grouping, rt::Date from, rt::Date to) const;
    double settled(std::string_view grouping) const;

    void debug(const std::string& line) const;
    bool debugging() const;
    // The quotient; 0 for a zero divisor, with one trace line naming the policy, the
    // employee and the concept, and no line recorded.
    double ratio(double dividend, double divisor, std::string_view what);
    std::string concept_code() const;
};

}  // namespace settlement_withholding
