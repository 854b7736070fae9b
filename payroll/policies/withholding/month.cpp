// The month the withholding is computed on: the hours of the month and the hours elapsed,
// the ordinary income and the hours paid (the earlier periods of the month included when
// the month is gathered), its projection to a whole month, and the vacation hours of the
// month.
#include <algorithm>
#include <string>
#include <vector>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/acu.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace withholding {

namespace {

// The flag picks what is summed over the grouping: the callers here pass 1 for hours and 0 for
// money. The same convention holds for `kind` in earlier_periods.
double period_base(std::string_view grouping, std::uint8_t hours) {
    return O_BASELQ(grouping, EMP.EMPLEADO.str(), hours, GLO.WSUMAJU);
}

double earlier_periods(std::string_view grouping, rt::Date until, std::uint8_t kind) {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                    until, kind);
}

// The vacation-day count is a byte: it saturates instead of wrapping.
std::uint8_t to_byte(double v) {
    return static_cast<std::uint8_t>(std::clamp<double>(rt::truncate(v), 0, 255));
}

}  // namespace

// Sets the closing flag and the month's hours, the divisor of the projections. hours_of_the_month
// can call it twice in a run; the values are recomputed, not added to, so the second call changes
// nothing.
void Lq074::PRDMESACT() {
    // The hours elapsed replace the period's.
    if ((TBC.PM1PS2.clip() == "A" && GLO.F_I < GLO.F_INICIAL) ||
        (TBC.PM1PS2.clip() == "U" && GLO.F_F == GLO.F_FINAL) || FinMesact == 1)
        wIndMns = 1;
    // With 15-day periods of 8 hours, the second period gives 15 * 2 * 8 = 240 hours elapsed.
    if (wIndMns != 0) wHrsMes = hours(TNM.DIAS_P * GLO.PRDACT * TNM.HRS_DIA);
    if (GLO.F_F == GLO.F_FINAL) wFinMes = 1;
    // Moves the end of the earlier-periods range from GLO.F_INICIAL, set by hours_of_the_month, to
    // GLO.F_F; CALCULAORDINARIO sums up to this date.
    if (up_is(TBC.BUSCAMES.str(), "S")) LOC.FFINACU = GLO.F_F;
    const std::string rule = up(TBC.VARALMES.str());
    if (rule == "PC") {
        const double periods = rt::round_to(
            ratio(static_cast<double>(GLO.F_F - GLO.F_I + 1), TNM.DIAS_P, "dias por periodo"), 1);
        // Days from GLO.F_I to GLO.F_F, both counted, over the days of a period: 30 days in
        // periods of 15 give 2. A count of zero or less becomes 1.
        LOC.PRDMES = periods > 0 ? static_cast<std::int32_t>(periods) : 1;
        LOC.PRDACT = GLO.PRDACT;
    } else if (rule == "MC") {
        if (wFinMes == 1 && wHrsMes != TNM.HORS_POR_MES) wHrsMes = hours(TNM.HORS_POR_MES);
    }
    if (debugging())
        debug(" PRDMESACT wIndMns# " + rt::num_text(wIndMns) + " wFinMes# " +
              rt::num_text(wFinMes) + " wHrsMes$ " + rt::num_text(wHrsMes) + " LOC:FFINACU " +
              trace_date(LOC.FFINACU));
}

// Adds the ordinary income to w_Base_V, which the caller has just zeroed, and its hours to
// wHrsPgd, which may already hold vacation hours from BUSCARVACMES. The basic-salary variants
// leave through VERHORAS instead and do not sum the ordinary grouping's money.
void Lq074::CALCULAORDINARIO() {
    if (GRPPRF.GRV_ORD.blank()) return;
    LOC.HRSTRAB = 0;
    // The basic-salary variant.
    const std::string basic = up(TBC.BASEBASICO.str());
    if (basic == "S" || basic == "M") {
        if (EMP.F_ANTIGUEDAD > GLO.F_I) {
            VERHORAS();
            return;
        }
        // Blanking the variant also switches off the proration in SIGUEPROCESONOR, which tests
        // this same field.
        TBC.BASEBASICO = "";
    } else if (basic == "MC" || basic == "F") {
        if (EMP.PROCEDIMTO.clip() == "1") {
            VERHORAS();
            return;
        }
        TBC.BASEBASICO = "";
    }
    LOC.AGRUPACION = (TBC.PM1PS4.clip() == "K" || TBC.BUSHRSBAS.clip() == "S")
                         ? GRPPRF.GRV_BAS.str()
                         : GRPPRF.GRV_ORD.str();
    // Hours of the period, the aliases' included.
    wHrsPgd += period_base(LOC.AGRUPACION.str(), 1);
    // BASELQALIAS works from these LOC fields and leaves its sum in WBaseLqAlias, so grouping and
    // type must be set before each call.
    LOC.AGRBASEALIAS = LOC.AGRUPACION.str();
    LOC.TIPOALIAS = 1;
    BASELQALIAS();
    wHrsPgd += WBaseLqAlias;
    // Taken before the earlier periods are added below, so it keeps the hours without them.
    HrsPagadas = wHrsPgd;
    // Value of the period.
    w_Base_V = period_base(GRPPRF.GRV_ORD.str(), 0);
    LOC.AGRBASEALIAS = GRPPRF.GRV_ORD.str();
    LOC.TIPOALIAS = 0;
    BASELQALIAS();
    w_Base_V += WBaseLqAlias;
    sige = (wIndMns != 0 || up_is(TBC.BUSCAMES.str(), "S")) ? 1 : 0;
    if (debugging())
        debug(" CALCULAORDINARIO w_Base_V$ " + rt::num_text(w_Base_V) + " wHrsPgd$ " +
              rt::num_text(wHrsPgd) + " sige# " + rt::num_text(sige));
    if (sige == 0) return;
    // The earlier periods of the month.
    wHrsPgd += earlier_periods(LOC.AGRUPACION.str(), LOC.FFINACU, 1);
    LOC.AGRBASEALIAS = LOC.AGRUPACION.str();
    LOC.TIPOALIAS = 1;
    SALPROALIAS();
    wHrsPgd += WSalproAlias;
    w_Base_V += earlier_periods(GRPPRF.GRV_ORD.str(), LOC.FFINACU, 0);
    LOC.AGRBASEALIAS = GRPPRF.GRV_ORD.str();
    LOC.TIPOALIAS = 0;
    SALPROALIAS();
    w_Base_V += WSalproAlias;
    if (TBC.RESUMENCPT != 0) summary(" Pago de Ordinarios ", w_Base_V, GRPPRF.GRV_ORD.clip());
    if (debugging())
        debug(" CALCULAORDINARIO con el mes w_Base_V$ " + rt::num_text(w_Base_V) + " wHrsPgd$ " +
              rt::num_text(wHrsPgd));
}

// Replaces the summed income with the hourly salary times a fixed number of hours, and keeps in
// LOC.HRSTRAB the hours SIGUEPROCESONOR prorates by. The basic grouping is the fallback when the
// ordinary one shows no hours.
void Lq074::VERHORAS() {
    LOC.HRSTRAB = period_base(GRPPRF.GRV_ORD.str(), 1);
    if (LOC.HRSTRAB <= 0) LOC.HRSTRAB = period_base(GRPPRF.GRV_BAS.str(), 1);
    const std::string basic = up(TBC.BASEBASICO.str());
    if (basic == "S") {
        // At 10,000 an hour, 15 days of 8 hours give 1,200,000; the month variants below give
        // 2,400,000 for 240 hours.
        w_Base_V = TNM.DIAS_P * TNM.HRS_DIA * GLO.W_SALH_ACT;
    } else if (basic == "M" || basic == "F") {
        w_Base_V = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    } else if (basic == "MC") {
        w_Base_V = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
        // With the whole month's hours here, the later proration divides and multiplies by the
        // same number, so the withholding stays unprorated.
        LOC.HRSTRAB = TNM.HORS_POR_MES;
    }
    SUMAOTROSINGESOS();
}

void Lq074::SUMAOTROSINGESOS() {
    const std::string grouping = rt::fit_at_most(policy::variable("AgrOtrosIngr"), 4);
    if (grouping.empty()) return;
    const double other = period_base(grouping, 0);
    w_Base_V += other;
    if (TBC.RESUMENCPT != 0) summary(" Otros Ingresos ", other, grouping);
}

// Works in place on LOC.VALOR, which callers load before and read back after. 1,200,000 earned in
// 120 hours becomes 2,400,000 for a month of 240; once wFinMes is set the amount stays as it is.
void Lq074::PROYECTA() {
    if (wFinMes != 0) return;
    const std::string rule = up(TBC.PROYMES.str());
    if (!(rule == "A" || (rule == "S" && EMP.PROCEDIMTO.clip() == "1"))) return;
    LOC.VALOR = ratio(LOC.VALOR, wHrsMes, "horas del mes") * TNM.HORS_POR_MES;
}

void Lq074::project_ordinary_and_tickets() {
    LOC.VALOR = w_Base_V;
    PROYECTA();
    w_Base_V = LOC.VALOR;
    LOC.VALOR = w_Base_V;
    PROYECTAORD();
    w_Base_V = LOC.VALOR;
    TICKET();
}

// When second() holds, "ME" is the one rule that projects. Otherwise "MP" and "PM" project even in
// the closing period, while "P1", "ME" and "MT" stop there.
void Lq074::PROYECTAORD() {
    const std::string rule = up(TBC.PROYECTARRET.str());
    const bool first_procedure = EMP.PROCEDIMTO.clip() == "1";
    bool projects = false;
    if (second())
        projects = rule == "ME" && wFinMes == 0;
    else if (rule == "MP" || rule == "PM")
        projects = first_procedure;
    else if (rule == "P1")
        projects = first_procedure && wFinMes == 0;
    else if (rule == "ME" || rule == "MT")
        projects = wFinMes == 0;
    if (!projects) return;
    // Fact scales the projected month: 1,200,000 in 120 hours, a 240-hour month and a factor of
    // 0.5 give 1,200,000.
    LOC.VALOR = TNM.HORS_POR_MES * Fact * ratio(LOC.VALOR, wHrsMes, "horas del mes");
}

// LOC.DIAVAC is in days until the end of this method, where it is turned into hours. TOMARVACMES
// and BUSCARPAGVAC correct it as days, so they must run before that conversion. At 8 hours a day,
// 20 days give 160, and 32 days or more give 255.
void Lq074::BUSCARVACMES() {
    if (!second()) {
        if (debugging()) debug(" BUSCARVACMES IndVac " + TBC.INDVAC.clip());
    }
    LOC.FCHSLDVAC = rt::no_date;
    LOC.FCHREGVAC = rt::no_date;
    LOC.DIAVAC = 0;
    const std::string switch_ = up(TBC.INDVAC.str());
    if (switch_.empty() || switch_ == "N") return;
    if (GLO.F_SAL_R.day_number() + GLO.F_REG_R.day_number() <= 0) return;
    LOC.FCHSLDVAC = GLO.F_SAL_R;
    LOC.FCHREGVAC = GLO.F_REG_R;
    // A vacation inside the period counts as hours paid.
    if (GLO.W_VAC == 2) wHrsPgd += (LOC.FCHREGVAC - LOC.FCHSLDVAC) * TNM.HRS_DIA;
    // Days from the first of the leave month to the return.
    const rt::Date first_of_month =
        rt::make_date(rt::month_of(LOC.FCHSLDVAC), 1, rt::year_of(LOC.FCHSLDVAC));
    // The leave date cancels out: leaving on the 10th and returning on the 20th gives 10 + 10 =
    // 20, the days from the 1st to the return.
    LOC.DIAVAC = to_byte(static_cast<double>(LOC.FCHREGVAC - LOC.FCHSLDVAC) +
                         static_cast<double>(LOC.FCHSLDVAC - first_of_month + 1));
    TOMARVACMES();
    if (LOC.FCHSLDVAC >= GLO.F_I && LOC.FCHREGVAC <= GLO.F_F) BUSCARPAGVAC();
    // The vacation hours of the month.
    LOC.DIAVAC = to_byte(LOC.DIAVAC * TNM.HRS_DIA);
    if (debugging())
        debug(" BUSCARVACMES LOC:DIAVAC " + rt::num_text(LOC.DIAVAC) + " wHrsPgd$ " +
              rt::num_text(wHrsPgd));
}

void Lq074::TOMARVACMES() {
    rt::OpenedHere vac(VAC);
    // The first policy selects numbers and reads each row by its key; the second takes
    // whole rows as selected.
    const std::string statement =
        std::string(second() ? "SELECT * FROM VAC  WHERE  VAC.EMPLEADO = "
                             : "SELECT VAC.CNSVAC FROM VAC  WHERE  VAC.EMPLEADO = ") +
        FNSQLFMT(EMP.EMPLEADO) + " ORDER BY VAC.ANO,VAC.CNS";
    if (!VAC.send_sql(statement)) {
        short_stop();
        return;
    }
    const auto take = [this] {
        // Compared as text, so a blank, "0" or "1" state is passed over.
        if (!(VAC.ESTADO.clip() > "1")) return;
        // A vacation that runs into the month: its days before the return belong to it.
        if (VAC.F_SAL_R < GLO.F_I && VAC.F_REG_R > GLO.F_I)
            LOC.DIAVAC = to_byte(LOC.DIAVAC - static_cast<double>(VAC.F_REG_R - GLO.F_I));
        if (VAC.F_SAL_R < GLO.F_I) return;
        // Rows come in order of year and number, so when several fit, the last one's dates stay.
        if (VAC.F_REG_R <= GLO.F_F) {
            LOC.FCHSLDVAC = VAC.F_SAL_R;
            LOC.FCHREGVAC = VAC.F_REG_R;
        }
    };
    if (second()) {
        while (VAC.next()) take();
        return;
    }
    // The keys are gathered first because the reads by key use the same VAC record that next()
    // fills.
    std::vector<std::int32_t> ids;
    while (VAC.next()) ids.push_back(VAC.CNSVAC);
    for (std::int32_t id : ids) {
        VAC.clear();
        VAC.CNSVAC = id;
        if (VAC.get(VAC.VACLLAVE0)) take();
    }
}

void Lq074::BUSCARPAGVAC() {
    // The month before the payroll month.
    const rt::Date before = rt::make_date(static_cast<long>(rt::to_number(GLO.MES.str())), 1,
                                          static_cast<long>(rt::to_number(GLO.ANO.str()))) -
                            1;
    // Going back one day from the 1st handles the change of year: for January 2024 it gives 2023
    // and 12.
    LOC.ANOANT = rt::num_text(rt::year_of(before));
    LOC.MESANT = rt::num_text(rt::month_of(before));
    rt::OpenedHere acu(ACU);
    const std::string statement =
        std::string(second() ? "SELECT * FROM ACU  WHERE  ACU.EMPLEADO = "
                             : "SELECT ACU.CNSACU FROM ACU  WHERE  ACU.EMPLEADO = ") +
        FNSQLFMT(EMP.EMPLEADO) + " AND " + " ACU.CONCEPTO = " + FNSQLFMT(TBC.CPTVAC.str()) +
        " ORDER BY ACU.ANO,ACU.MES,ACU.PERIODO";
    if (!ACU.send_sql(statement)) {
        short_stop();
        return;
    }
    // First paid in the month before: those days are not this month's.
    const auto take = [this] {
        // For a vacation from the 10th to the 20th, 20 days become 10.
        if (rt::clip(ACU.ANO.clip() + ACU.MES.str()) ==
            rt::clip(LOC.ANOANT.clip() + LOC.MESANT.str()))
            LOC.DIAVAC = to_byte(LOC.DIAVAC - static_cast<double>(LOC.FCHREGVAC - LOC.FCHSLDVAC));
    };
    if (second()) {
        // Just the first row in date order counts; with none, the days stay as they are.
        if (ACU.next()) take();
        return;
    }
    std::vector<std::int32_t> ids;
    while (ACU.next()) ids.push_back(ACU.CNSACU);
    // The first row that can be read.
    for (std::int32_t id : ids) {
        ACU.clear();
        ACU.CNSACU = id;
        if (!ACU.get(ACU.ACULLAVE0)) continue;
        take();
        return;
    }
}

}  // namespace withholding
