// The percentage policy's value per net worked day: the days counted over the period or the
// month, the commercial calendar's 30th and February's extra days, day 31 and the vacation
// ranges; the value per day from a variable or from a bracket table by the month salary.
#include <string>

#include "common/bram.h"
#include "common/incometax.h"
#include "common/periods.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/fixed/lq011.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace capped_value {

namespace {

// Adds a value per net worked day by two routes that share F_INI, F_FIN, NET_DAYS, FEB_EXTRA and
// the VLRDIA field. DIAS_NETOS takes the value from a variable and adjusts the range for vacation;
// TABLA looks it up by salary and makes no vacation adjustment. Both begin with BUSCA_DIASNETOS,
// which sets the range afresh, so dates moved by the first route do not reach the second.
// FEB_EXTRA stays outside the count until a caller adds it.
std::string num_lq011_days(double v) {
    return rt::num_text(v);
}
template <class T>
bool up_is_lq011_days(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}
std::string day_text(rt::Date d) {
    return std::to_string(rt::day_of(d)) + "/" + std::to_string(rt::month_of(d)) + "/" +
           std::to_string(rt::year_of(d));
}

}  // namespace

// Other calendar types leave both the range and FEB_EXTRA untouched. Under "C" an end on 31
// January moves to the 30th.
void Lq011::month_end_by_calendar() {
    if (!up_is_lq011_days(TBC_.TIPCLD, "C")) return;
    // The commercial month has 30 days.
    if (O_LASTDAY(F_FIN) == 31 && rt::day_of(F_FIN) == 31) F_FIN = F_FIN - 1;
    MANEJOFEBRERO();
    if (debugging())
        debug(" Fin del rango comercial " + day_text(F_FIN) + " dias extra febrero " +
              num_lq011_days(FEB_EXTRA));
}

// The extra days are due only if the range takes in the last day of February. From 16 to 28
// February 2023 gives 30 - 28 = 2, a leap year gives 1, and a range ending on the 15th gives 0.
void Lq011::MANEJOFEBRERO() {
    FEB_EXTRA = 0;
    if (rt::month_of(F_FIN) != 2 || !up_is_lq011_days(TBC_.TIPCLD, "C")) return;
    const std::int32_t last = O_LASTDAY(F_FIN);
    FFEB = rt::make_date(2, last, rt::year_of(F_FIN));
    if (F_INI <= FFEB && FFEB <= F_FIN) FEB_EXTRA = 30 - last;
}

// "S" counts over GLO.F_I to GLO.F_F instead of the period, and "P" counts the period without the
// calendar adjustment. The range must be final before O_DIASLBNET runs, since the count is taken
// from F_INI and F_FIN.
void Lq011::BUSCA_DIASNETOS() {
    policy::read_param(TBC_.BUSCAMES, "BuscaMes");
    F_INI = GLO.F_INICIAL;
    F_FIN = GLO.F_FINAL;
    if (up_is_lq011_days(TBC_.BUSCAMES, "S")) {
        F_INI = GLO.F_I;
        F_FIN = GLO.F_F;
    }
    if (!up_is_lq011_days(TBC_.BUSCAMES, "P")) month_end_by_calendar();
    policy::read_param(TBC_.FPAGO, "FPago");
    NET_DAYS = O_DIASLBNET(F_INI, F_FIN, TBC_.DIASLAB.str(), DEBUG);
    if (debugging())
        debug(" BUSCA_DIASNETOS " + day_text(F_INI) + " a " + day_text(F_FIN) + " FPago " +
              TBC_.FPAGO.str() + " dias netos " + num_lq011_days(NET_DAYS));
}

void Lq011::DIAS_NETOS() {
    if (TBC_.DIASLAB.blank()) return;
    TBC_.VLRDIA = policy::number("Vlrdia") / 100;
    policy::read_param(TBC_.BUSCAMES, "BuscaMes");
    policy::read_param(TBC_.DIASVAC, "DiasVac");
    policy::read_param(TBC_.SUMA31, "Suma31");
    if (TBC_.VLRDIA <= 0) return;
    BUSCA_DIASNETOS();
    // The first count may have moved F_FIN to the 30th, so the range is set again before vacation
    // and day 31 are applied to it.
    F_INI = GLO.F_INICIAL;
    F_FIN = GLO.F_FINAL;
    if (up_is_lq011_days(TBC_.BUSCAMES, "S")) {
        F_INI = GLO.F_I;
        F_FIN = GLO.F_F;
    }
    VER_VAC();
    if (ended) return;
    // With a calendar other than "C", a period ending on 30 January that closes the month gets
    // F_FIN on the 31st, and the recount below then includes that day.
    if (TBC_.SUMA31.clip() == "S" && GLO.F_FINAL == GLO.F_F && O_LASTDAY(F_FIN) == 31) {
        F_FIN = rt::make_date(rt::month_of(F_FIN), 31, rt::year_of(F_FIN));
    }
    const long final_day = rt::day_of(GLO.F_FINAL);
    // The recount needs a period ending on the 31st, or on the 30th with F_FIN moved away from it;
    // otherwise the first count stands.
    if ((F_FIN != GLO.F_FINAL && final_day >= 30) || final_day == 31) {
        month_end_by_calendar();
        policy::read_param(TBC_.FPAGO, "FPago");
        NET_DAYS = O_DIASLBNET(F_INI, F_FIN, TBC_.DIASLAB.str(), DEBUG) + FEB_EXTRA;
        if (debugging())
            debug(" DIAS_NETOS recuento " + day_text(F_INI) + " a " + day_text(F_FIN) +
                  " dias netos " + num_lq011_days(NET_DAYS));
    }
    GLO.W_VLR_LIQ += NET_DAYS * TBC_.VLRDIA;
    if (debugging())
        debug(" DIAS_NETOS Vlrdia " + num_lq011_days(TBC_.VLRDIA) + " dias " +
              num_lq011_days(NET_DAYS) + " Valor " + num_lq011_days(GLO.W_VLR_LIQ));
}

void Lq011::TABLA() {
    if (TBC_.DIASLABTAB.blank()) return;
    // BUSCA_DIASNETOS reads its day kinds from DIASLAB, so the table's own kinds are put there
    // first.
    TBC_.DIASLAB = TBC_.DIASLABTAB.str();
    // Cleared so that a failed lookup adds 0 and not the daily value DIAS_NETOS left behind.
    TBC_.VLRDIA = 0;
    BUSCA_DIASNETOS();
    BUSCA_VALOR();
    // For 20 net days in a 28-day commercial February this makes 22, and at 50 a day adds 1100.
    NET_DAYS += FEB_EXTRA;
    GLO.W_VLR_LIQ += NET_DAYS * TBC_.VLRDIA;
    policy::read_param(TBC_.GRBDIASLAB, "GrbDiasLab");
    if (TBC_.GRBDIASLAB.clip() == "S") GLO.W_HRS_LIQ += NET_DAYS;
    if (debugging())
        debug(" TABLA dias " + num_lq011_days(NET_DAYS) + " valor dia " +
              num_lq011_days(TBC_.VLRDIA) + " Valor " + num_lq011_days(GLO.W_VLR_LIQ));
}

void Lq011::BUSCA_VALOR() {
    policy::read_param(TBC_.TABLAIMP, "TABLAIMP");
    if (TBC_.TABLAIMP.blank()) return;
    policy::read_param(TBC_.DIVMLV, "DivMLV");
    SALARIOMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    if (TBC_.DIVMLV.clip() == "S") {
        if (VSY.SAL_MIN_LEGA <= 0) {
            // Without a legal minimum wage the salary has no measure in minimum wages.
            trace_line("LQ011: sin salario mínimo legal, no se busca la tabla " +
                       TBC_.TABLAIMP.clip());
            return;
        }
        // The table is then entered in minimum wages: a salary of 3000 with a minimum of 1000
        // looks up 3.
        SALARIOMES /= VSY.SAL_MIN_LEGA;
    }
    if (O_TABIMP(TBC_.TABLAIMP.clip(), SALARIOMES) != 0) {
        // A nonzero result means a bracket was found, and its value is taken from TIM straight
        // after the lookup.
        TBC_.VLRDIA = TIM.VAR_IMP_01;
    } else {
        if (debugging())
            debug(" Concepto no liquidado por valor de tabla " + TBC_.TABLAIMP.str() + " salario " +
                  num_lq011_days(SALARIOMES));
    }
}

// A W_VAC of 9 stands for a list of vacation entries; other values are handled directly from the
// dates already in GLO.
void Lq011::VER_VAC() {
    if (!up_is_lq011_days(TBC_.DIASVAC, "S")) return;
    if (GLO.W_VAC != 9) {
        GLOVER_VAC();
        return;
    }
    // GLOVER_VAC works from the globals, so each entry is copied there in turn. The 9 is put back
    // at the end, also when an entry covering the whole period breaks the loop.
    const std::uint8_t kept = GLO.W_VAC;
    for (const GloqvacEntry& e : GLO.GLOQVAC.entries()) {
        GLO.F_SAL_R = e.F_SAL_R;
        GLO.F_REG_R = e.F_REG_R;
        GLO.W_VAC = e.W_VAC;
        SALIRPORVAC = 0;
        GLOVER_VAC();
        if (ended) break;
    }
    GLO.W_VAC = kept;
}

// Narrows or moves the range by the vacation code, or ends the concept for code 1. The caller has
// to set F_INI and F_FIN beforehand, because codes with no case leave them as they are.
void Lq011::GLOVER_VAC() {
    switch (GLO.W_VAC) {
        case 1:
            // The whole period on vacation: nothing of the concept, earlier rules included.
            ended = true;
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = 0;
            if (debugging()) debug(" GLOVER_VAC periodo en vacaciones: no se liquida");
            break;
        case 2:
            if (RUVAK::MOD.TIPOPERIODO.clip() == "V") {
                // The last day counted is the one before F_SAL_R: a date of 20 January ends the
                // range on the 19th.
                if (GLO.F_SAL_R < GLO.F_FINAL) F_FIN = GLO.F_SAL_R - 1;
            } else if (GLO.F_SAL_R > GLO.F_FINAL && !up_is_lq011_days(GLO.BAS_PEN_V, "S")) {
                F_FIN = GLO.F_SAL_R - 1;
            }
            break;
        case 3:
            if (!up_is_lq011_days(GLO.BAS_PEN_V, "S")) {
                F_INI = GLO.F_REG_R;
                SALIRPORVAC = 1;
            }
            break;
        case 5:
            // Unlike code 3, this start date applies whatever BAS_PEN_V holds.
            F_INI = GLO.F_REG_R;
            break;
        default:
            break;
    }
}

}  // namespace capped_value
