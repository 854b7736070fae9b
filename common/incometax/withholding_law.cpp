// The withholding's legal figures in force on a day, from the law's dated rows (RLG).
#include <cmath>
#include <string>

#include "common/incometax.h"
#include "common/surcharges.h"
#include "runtime/dates.h"

bool withholding_law(rt::Date day, WithholdingLaw& law, std::string& missing) {
    law = WithholdingLaw{};
    missing.clear();
    // The rule up to 2022 keeps the figures of its last day.
    const rt::Date earlier_day = rt::make_date(12, 31, 2022);
    const rt::Date earlier = day < earlier_day ? day : earlier_day;
    // A key with rows only after the day is a figure the law did not have yet (0); a key
    // without any row is missing.
    const auto read = [&](const char* key, rt::Date on, double& value) {
        double later = 0;
        if (!surcharges::value_in_force(key, on, value) &&
            !surcharges::value_in_force(key, rt::make_date(12, 31, 9999), later) && missing.empty())
            missing = key;
    };
    double voluntary = 0, exempt = 0, exempt_before = 0;
    read("RTF_AVOL", day, voluntary);
    law.voluntary_year = law.deductions_year = voluntary;
    // The monthly kind takes the year's twelfth in whole units (3,800 a year, 317 a month).
    law.deductions_month = std::round(voluntary / 12);
    read("RTF_APV", day, law.voluntary_share);
    read("RTF_EXC25", day, exempt);
    law.exempt_year = exempt;
    read("RTF_EXC25", earlier, exempt_before);
    law.exempt_until_2022 = exempt_before / 12;
    read("RTF_PORC", day, law.global_share);
    read("RTF_TOPE", day, law.global_year);
    read("RTF_TOPE", earlier, law.global_year_until_2022);
    read("RTF_VIV", day, law.housing_month);
    read("RTF_SALUD", day, law.prepaid_health_month);
    // Student-loan interest is capped by the year (art. 119 ET): a twelfth a month.
    double icetex = 0;
    read("RTF_ICETEX", day, icetex);
    law.icetex_month = icetex / 12;
    read("RTF_DEP", earlier, law.dependants_until_2022);
    read("RTF_DEPP", earlier, law.dependants_share_until_2022);
    read("RTF_DEPC", day, law.dependant_each);
    read("RTF_DEPN", day, law.dependants_most);
    read("RTF_TIKS", day, law.ticket_salary_month);
    read("RTF_TIK", day, law.tickets_month);
    return missing.empty();
}
