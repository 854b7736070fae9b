// The provision posting's rounding of a base group: the base by its rounding type, raised to
// the legal minimum base for the employee's worked days under type "M"; the contribution at
// the group's percentage by its rounding type, raised to the subsystem's minimum
// contribution under type "C". The worked days come from the self-assessment record and
// the retirement novelties, or from the calendar of the accounting period.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/conceptvars.h"
#include "common/contributions.h"
#include "common/salary.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/vsy.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::up;
namespace {

// The last two digits of an amount rounded to the peso, read as a number.
long last_two_digits(double amount) {
    // Only the digits of the whole amount count: 12,367 gives "67" and so 67, while an amount of
    // one or two digits is read entire, 7 giving 7.
    const std::string whole = std::to_string(rt::to_whole(rt::round_to(amount, 1)));
    return static_cast<long>(rt::to_number(whole.substr(whole.size() > 2 ? whole.size() - 2 : 0)));
}

// A concept variable of the basic-salary concept, clipped; blank without a concept.
std::string concept_mode(const std::string& concept_code, const char* variable) {
    // With no concept the variable is not looked up at all; the blank makes DIAS_AMA count
    // calendar days and REDONDEAR_MIN take its general case.
    if (rt::clip(concept_code).empty()) return {};
    return rt::clip(VARCPTGEN(rt::clip(concept_code), "No", "No", variable));
}

}  // namespace

// Works on BASEROUND in place: cents under type "D", thousands under "M", whole pesos under
// anything else, a blank type included. REDONDEO comes off before the rounding, so it shifts the
// point at which an amount goes up to the next step.
void PrvCcoSm::REDONDEAR_BASE() {
    const std::string type = up(opt("Tosk:PRVMCNRoundB"));
    if (type == "D") {
        BASEROUND = rt::round_to(BASEROUND - REDONDEO, 0.01);
    } else if (type == "M") {
        REDONDEAR_MIN();
        // EXITR at 1 means REDONDEAR_MIN has already settled the base. Rounding it again would
        // lose a minimum that is not a whole thousand.
        if (EXITR != 1) BASEROUND = rt::round_to(BASEROUND - REDONDEO, 1000);
    } else {
        BASEROUND = rt::round_to(BASEROUND - REDONDEO, 1);
    }
}

void PrvCcoSm::REDONDEAR_MIN() {
    // Cleared for each base, since a 1 left by an earlier group would skip the rounding to the
    // thousand.
    EXITR = 0;
    if (rt::truncate(BASEROUND) == 0) {
        // A base under a peso keeps its days; the contribution rule then rounds it alone.
        DIAS_AMA();
        // MINIMO_APORTE tests this flag first and then compares the contribution with no minimum.
        MINFIJ = 1;
        return;
    }
    MINIMO = VSY.SAL_MIN_LEGA;
    // The days must be known before any minimum is worked out, as both forms below depend on
    // DIAS_LAB.
    DIAS_AMA();
    AJUSTMIN = concept_mode(CONCEPTO, "Tosk:AjustMin");
    const std::string mode = up(AJUSTMIN);
    if (mode == "C") {
        // The legal minimum in proportion to the days: 900,000 for 10 days gives 300,000. The base
        // itself is not raised here; EXITR stays 0 and MINIMO_APORTE compares IBCMIN with the base
        // later.
        IBCMIN = rt::round_to(MINIMO / 30 * DIAS_LAB, 1);
        return;
    }
    // Under "S", or with no legal minimum on file, the base simply goes on to the thousand.
    if (mode == "S" || !(MINIMO > 0)) return;
    const double rounded = rt::round_to(BASEROUND - REDONDEO, 1000);
    // Both fields take the same figure: IBCMINR is compared here and again in MINIMO_APORTE,
    // IBCMIN is what mode "X" puts in the base.
    IBCMINR = IBCMIN = O_REDMIN("IBC", TOSK::MOD.ANO_A.clip(),
                                static_cast<std::int32_t>(rt::to_whole(DIAS_LAB)), DEBUG);
    dbg(" REDONDEAR_MIN BASE " + rt::num_text(BASEROUND) + " R " + rt::num_text(rounded) +
        " IBCMIN " + rt::num_text(IBCMINR) + " DIAS " + rt::num_text(DIAS_LAB) + " MODO " + mode);
    // A minimum below the rounded base changes nothing; one equal to it goes on to the modes
    // below.
    if (IBCMINR < rounded) return;
    if (mode == "X") {
        // The exact minimum replaces the base only when both round to the same thousand. With
        // REDONDEO at 0, a base of 780,900 and a minimum of 781,242 both give 781,000, so the base
        // becomes 781,242.
        if (rt::round_to(IBCMINR - REDONDEO, 1000) == rounded) BASEROUND = IBCMIN;
    } else if (mode == "E") {
        // The thousand is taken only upwards: 780,600 becomes 781,000, but 780,400 stays as it is.
        if (rounded > BASEROUND) BASEROUND = rounded;
    } else {
        BASEROUND = IBCMINR;
    }
    // The base is final in all three modes, even where "X" or "E" left it as it came.
    EXITR = 1;
}

// Sets DIAS_LAB from the declared days, the calendar days, the vacation hours or a mix of them, as
// the concept's Tosk:VerAMA says. Fact is read first because the vacation days are divided by it.
void PrvCcoSm::DIAS_AMA() {
    Fact = O_FACTOR(EMP.JORNADA.clip());
    DIAS_LAB = 0;
    LOC_DIAS_AMA = 0;
    VERIFAMA = concept_mode(CONCEPTO, "Tosk:VerAMA");
    auto vacation_days = [this] {
        const double hours = current_group ? current_group->HRSVACA : 0;
        if (!(hours > 0)) return 0.0;
        // Keeps the division below from a zero or negative factor. With 40 hours, a factor of 1
        // gives 5 days and one of 0.5 gives 10.
        if (!(Fact > 0)) Fact = 1;
        return hours / (Fact * 8);
    };
    const std::string mode = up(VERIFAMA);
    if (mode == "S" || mode == "DA") {
        DIAS_LAB = self_assessment_days();
    } else if (mode == "A") {
        DIAS_LAB = AGRUPACION_();
    } else if (mode == "C") {
        // The larger of the two counts, the declared days without their fraction.
        DIAS_LAB = std::max(rt::truncate(self_assessment_days()), AGRUPACION_());
    } else if (mode == "CC") {
        // Each part loses its fraction before the sum: 20.5 declared and 5.7 of vacation give 25,
        // not 26. The calendar days then win if they are more, up to 30.
        LOC_DIAS_AMA = static_cast<long>(
            rt::to_whole(rt::truncate(self_assessment_days()) + rt::truncate(vacation_days())));
        DIAS_LAB = std::min(std::max(static_cast<double>(LOC_DIAS_AMA), AGRUPACION_()), 30.0);
    } else if (mode == "CA") {
        DIAS_VAC = vacation_days();
        DIAS_LAB = std::min(rt::truncate(self_assessment_days()) + rt::truncate(DIAS_VAC), 30.0);
    } else if (mode == "E") {
        DIAS_VAC = vacation_days();
        // Unlike "CA", fractions are kept: 20.5 and 5.7 give 26.2.
        DIAS_LAB = std::min(self_assessment_days() + DIAS_VAC, 30.0);
    } else {
        DIAS_LAB = BUSACARDIASLABORADOS();
    }
    dbg(" DIAS_AMA EMPLEADO " + EMP.EMPLEADO.clip() + " Tosk:VerAMA " + VERIFAMA + " DIAS_LAB " +
        rt::num_text(DIAS_LAB));
}

// Reads the declared days first and then looks for a retirement novelty, which sets them back to
// 0. The result lies between 0 and 30, and is 0 when nothing was declared.
double PrvCcoSm::self_assessment_days() {
    double days = 0;
    // The joining operator depends on the database driver. Year and month are joined on both sides
    // of the comparison, as in "202405".
    const std::string pegar = GLO.DRIVERPEGAR.clip().empty() ? "||" : GLO.DRIVERPEGAR.clip();
    const std::string year = TOSK::MOD.ANO_A.clip(), month = TOSK::MOD.MES_M.clip();
    // An alias declares under the employee he stands for, unless aliases are settled apart.
    const std::string document =
        !EMP.IDEMPLEADOOR.clip().empty() && up(opt("Autol:SinAlias")) != "S"
            ? EMP.IDEMPLEADOOR.clip()
            : EMP.DOCTO_IDENT.clip();
    auto found = [this] {
        // Every hundredth row found lets the window handle its events during a long run; the web
        // host has no window to serve.
        if (++minimum_reads % 100 == 0 && !is_web_host()) rt::yield_events();
    };
    {
        const std::string sql = "SELECT * FROM AMA WHERE  AMA.SERVICIO  = " + FNSQLFMT(services) +
                                " AND " + " AMA.ANO " + pegar +
                                " AMA.MES  = " + FNSQLFMT(year + month) + " AND " +
                                " AMA.DOCTO_IDENT = " + FNSQLFMT(document);
        rt::OpenedHere a(AMA);
        AMA.send_sql(sql);
        // A failed read counts as no days and the novelties are not looked at.
        if (ERROR_SQL(sql)) return 0;
        if (AMA.next()) {
            days = AMA.DIAS_COT;
            found();
        }
        rt::clear_error();
    }
    {
        const std::string sql = "SELECT * FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(year) + " AND " +
                                " NVS.MES = " + FNSQLFMT(month) + " AND " + " NVS.SERVICIO IN (" +
                                FNSQLFMT(services) + ") AND " +
                                " NVS.DOCTO_IDENT = " + FNSQLFMT(EMP.DOCTO_IDENT.clip()) + " AND " +
                                " NVS.COD_NOVEDAD IN (" + FNSQLFMT(PSS.NOVED_RET.clip()) +
                                ") AND " + " NVS.TIPO_COTIZANTE IN (" + FNSQLFMT("AS1") + "," +
                                FNSQLFMT("AS2") + ")" + " ORDER BY NVS.F_INI,NVS.COD_NOVEDAD";
        rt::OpenedHere n(NVS);
        NVS.send_sql(sql);
        // A failure here also gives 0, whatever was declared above.
        if (ERROR_SQL(sql)) return 0;
        if (NVS.next()) {
            // A contributor retired in the month declares no days here.
            days = 0;
            found();
        }
        rt::clear_error();
    }
    return std::clamp(days, 0.0, 30.0);
}

// Counts both end days, from the later of period start and F_ANTIGUEDAD to the earlier of period
// end and F_RETIRO. In a period from the 1st to the 30th, a start on the 16th gives 15 days.
double PrvCcoSm::BUSACARDIASLABORADOS() const {
    rt::Date from = CPC.FECHAINI, to = CPC.FECHAFIN;
    if (EMP.F_ANTIGUEDAD > from) from = EMP.F_ANTIGUEDAD;
    // A blank retirement date must be skipped, or it would count as earlier than the period's end.
    if (EMP.F_RETIRO && EMP.F_RETIRO < to) to = EMP.F_RETIRO;
    const double days = static_cast<double>(to - from) + 1;
    // Dates that do not overlap the period still give one day, so the result is never 0.
    if (days <= 0) return 1;
    return std::min(days, 30.0);
}

double PrvCcoSm::AGRUPACION_() const {
    // This posting loads no hours grouping, no 31st-day rule and no fixed base: the days
    // are the calendar's.
    const double days = std::min(BUSACARDIASLABORADOS(), 30.0);
    return days == 0 && BASEROUND > 0 ? 1 : days;
}

// Run after REDONDEAR_BASE: it takes the percentage of the rounded base, and type "C" also reads
// the minimum, mode and days that REDONDEAR_MIN left. A base of 1,000,000 at 4 gives 40,000.
void PrvCcoSm::REDONDEAR_APORTE() {
    const double k = BASEROUND * porcetaje / 100;
    const std::string type = up(opt("Tosk:PRVMCNRound"));
    if (type == "D") {
        Vlr_Cta = rt::round_to(k - REDONDEO, 0.01);
    } else if (type == "C") {
        // MINIMO_APORTE sets APOR to 1 when it has settled Vlr_Cta; otherwise the plain hundred
        // below applies.
        APOR = 0;
        MINIMO_APORTE(k);
        if (APOR != 1) Vlr_Cta = rt::round_to(k - REDONDEO, 100);
    } else {
        Vlr_Cta = rt::round_to(k - REDONDEO, 1);
    }
}

void PrvCcoSm::MINIMO_APORTE(double k) {
    // The hundred is taken only when the pesos pass 50.
    auto by_the_last_digits = [&](double amount) {
        // With REDONDEO at 0, 12,367 becomes 12,400, while 12,350 stays because 50 does not pass
        // 50.
        return last_two_digits(amount) > 50 ? rt::round_to(k - REDONDEO, 100) : amount;
    };
    if (MINFIJ == 1) {
        Vlr_Cta = by_the_last_digits(rt::round_to(k, 1));
        APOR = 1;
        return;
    }
    const std::string mode = up(AJUSTMIN);
    if (mode == "C") {
        // Only a base at or under the proportional minimum is settled here; a higher one leaves
        // APOR at 0 and goes to the hundred.
        if (IBCMIN >= BASEROUND) {
            Vlr_Cta = by_the_last_digits(rt::round_to(k - REDONDEO, 1));
            APOR = 1;
        }
        return;
    }
    if (mode == "S") return;
    const double units = rt::round_to(k - REDONDEO, 1);
    double hundreds = rt::round_to(k - REDONDEO, 100);
    // The subsystem is known by its exact percentage alone; any other percentage takes its minimum
    // from IBCMINR further down.
    const char* subsystem = porcetaje == 4   ? "CAJA"
                            : porcetaje == 3 ? "ICBF"
                            : porcetaje == 2 ? "SENA"
                                             : nullptr;
    if (subsystem) {
        const double minimum = O_REDMIN(subsystem, TOSK::MOD.ANO_A.clip(),
                                        static_cast<std::int32_t>(rt::to_whole(DIAS_LAB)), DEBUG);
        dbg(std::string(" MINIMO_APORTE ") + subsystem + " " + rt::num_text(units) + " " +
            rt::num_text(hundreds) + " " + rt::num_text(minimum));
        if (units > hundreds && minimum > hundreds) {
            // Raised so that the next test compares with the amount just taken. For 40,030 the
            // hundred is 40,000: a minimum of 40,010 leaves 40,030, one of 40,050 replaces it.
            hundreds = units;
            Vlr_Cta = units;
            APOR = 1;
        }
        if (minimum > hundreds) {
            Vlr_Cta = minimum;
            APOR = 1;
        }
        return;
    }
    double minimum = rt::round_to(IBCMINR * porcetaje / 100 - REDONDEO, 100);
    const double in_units = rt::round_to(IBCMINR * porcetaje / 100 - REDONDEO, 1);
    // The higher of the two roundings is the minimum: 66,405.57 gives 66,400 by hundreds and
    // 66,406 by units, so 66,406 stands.
    if (in_units > minimum) minimum = in_units;
    if (minimum > hundreds) {
        Vlr_Cta = minimum;
        APOR = 1;
    }
}

}  // namespace DEMLA
