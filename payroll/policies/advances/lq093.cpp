// The commission, labour-advance and general-advance policy: by "TipoCPT" a commission (the
// smaller of a base grouping's value and what a payment grouping accumulated), the labour pay
// net of the month's earlier advances raised to a guaranteed minimum ("A"), or the month's
// advances deducted once ("P"); any non-zero result is posted through the restriction step.
#include <algorithm>
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/trace.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace advances {

namespace {

using policy::num;
using policy::up;

// Computes one concept for each LQ093() call and leaves its amount and hours in GLO.W_VLR_LIQ and
// GLO.W_HRS_LIQ. The body seeds these with any pending amount, then either adds the reported
// amounts or lets LIQUIDAR choose one of three routines. The routines read their own parameters
// into TBC_ and assign the amount instead of adding to it, so a computed amount replaces the seed,
// while an early return leaves the seed in place. The labour routine works through members that
// its hour and minimum steps share, and these must run in that order. The body posts last, once
// the amount is final.
struct GrpTbc {
    rt::String<4> AGRDISPARA;
    rt::String<4> AGRBASE;
    rt::String<4> AGRCOMPAG;
    rt::String<1> RESPETARNVN;
    rt::String<1> TIPOCPT;
    rt::String<4> AGRUPANTICIPOS;
    rt::String<4> CTLMINIMO;
    // Zero means that no minimum applies: CONTROLMINIMO returns without touching NET.
    double VLRMINIMO = 0;
    rt::String<4> AGRPAGPER;
    rt::String<4> CALCULAHRS;
    std::uint8_t N_VAR_PER = 0;
    rt::CString<13> DIASLAB;
    rt::CString<5> NPAG;
    rt::String<4> AGRUPDANTICIPOS;
};

// The working values are members because ANTICIPOLABOR, CALCULAHORAS and CONTROLMINIMO hand them
// to one another without arguments. VERCONDICIONADOR and MVTLIQ override the frame's own steps.
struct Lq093 : policy::Frame {
    Lq093() : policy::Frame("LQ093") {}

    GrpTbc TBC_;
    double REPORTED = 0;       // the value reported for the concept
    double EARLIER = 0;        // advances paid in the month before this period
    double EARLIER_HOURS = 0;  // and their hours
    double NET = 0;            // labour pay net of the advances
    // Hours computed for this period only; stays 0 when hours were reported or "CalculaHRS" is
    // "N".
    double NET_HOURS = 0;
    // This period's hours plus EARLIER_HOURS, the figure a prorated minimum is multiplied by.
    double TOTAL_HOURS = 0;
    double CHECK_SUM = 0;  // net plus the earlier advances, against the minimum

    // The body: "RespetarNVN" "N" computes even with reported novelties.
    void body() {
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
        W_REP = O_NOVREP(TBC.CONCEPTO.str());
        if (GLO.W_VLR_P > 0) {
            GLO.W_VLR_LIQ = GLO.W_VLR_P;
            GLO.W_HRS_LIQ = GLO.W_HRS_P;
        }
        policy::read_param(TBC_.RESPETARNVN, "RespetarNVN");
        // Clearing W_REP only steers the branch below; GLO.W_VLR keeps the reported amount, which
        // ANTICIPOLABOR still reads.
        if (up(TBC_.RESPETARNVN) == "N") W_REP = 0;
        if (W_REP > 0) {
            // Reported amounts go on top of the pending ones: 100 pending and 50 reported post
            // 150, and LIQUIDAR is not run.
            GLO.W_HRS_LIQ += GLO.W_HRS;
            GLO.W_VLR_LIQ += GLO.W_VLR;
        } else {
            LIQUIDAR();
        }
        // The test is for non-zero, not for positive, so a negative amount is posted as well.
        if (GLO.W_VLR_LIQ != 0) MVTLIQ();
    }

    void LIQUIDAR() {
        // "TipoCPT" and N_CON_PER must be loaded before VERCONDICIONADOR, which decides from both
        // of them.
        policy::read_param(TBC_.TIPOCPT, "TipoCPT");
        RESTVAC = std::string(rt::first_chars(policy::variable("RestVac"), 1));
        N_CON_PER = static_cast<std::uint8_t>(rt::to_whole(policy::number("N_Con_Per")) & 0xFF);
        debug(" LQ093 TipoCPT " + TBC_.TIPOCPT.str() + " RestVac " + RESTVAC + " N_Con_Per " +
              num(N_CON_PER) + " O_CONPER " + num(O_CONPER(N_CON_PER)));
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
            return;
        }
        policy::read_param(TBC_.NPAG, "Npag");
        if (TBC_.NPAG.str() == "S") {
            if (debugging()) debug(" LQ093 No Liquidado por Npag " + TBC_.NPAG.str());
            return;
        }
        const std::string kind = up(TBC_.TIPOCPT);
        if (kind == "P") {
            ANTICIPO_GNRAL();
        } else if (kind == "A") {
            ANTICIPOLABOR();
        } else {
            // A blank or unknown "TipoCPT" also ends up here, as a commission.
            VERCOMICIONES();
        }
        if (debugging())
            debug(" LQ093 GLO:W_VLR_LIQ " + num(GLO.W_VLR_LIQ) + " GLO:W_HRS_LIQ " +
                  num(GLO.W_HRS_LIQ));
    }

    // "TipoCPT" "P": the concept is computed only in a period whose condition is not marked;
    // any other kind follows the common rule.
    void VERCONDICIONADOR() override {
        if (up(TBC_.TIPOCPT) != "P") {
            policy::Frame::VERCONDICIONADOR();
            return;
        }
        // With "P" a condition number is required: 0 sets EXIT to 1 and nothing is computed.
        // Number 3 gives EXIT 0 only while O_CONPER(3) is zero.
        EXIT = (N_CON_PER != 0 && !O_CONPER(N_CON_PER)) ? 0 : 1;
    }

    bool MVTLIQ() override {
        if (debugging())
            debug(" LQ093 MVTLIQ RespetarNVN " + TBC_.RESPETARNVN.str() + " Valor " +
                  num(GLO.W_VLR_LIQ) + " Horas " + num(GLO.W_HRS_LIQ));
        return policy::post_result();
    }

    // The trigger grouping only opens the gate: it must have a value above zero in the period, but
    // its size does not enter the result.
    void VERCOMICIONES() {
        policy::read_param(TBC_.AGRDISPARA, "AgrDispara");
        policy::read_param(TBC_.AGRBASE, "AgrBase");
        policy::read_param(TBC_.AGRCOMPAG, "AgrComPag");
        if (TBC_.AGRDISPARA.blank()) return;
        const std::string employee = EMP.EMPLEADO.str();
        const double trigger = O_BASELQ(TBC_.AGRDISPARA.clip(), employee, 0, GLO.WSUMAJU);
        if (debugging())
            debug(" VERCOMICIONES AgrDispara " + TBC_.AGRDISPARA.str() + " " + num(trigger));
        if (trigger <= 0) return;
        const double base = O_BASELQ(TBC_.AGRBASE.clip(), employee, 0, GLO.WSUMAJU);
        // The range starts at the employee's F_ANTIGUEDAD, not at the start of the month, so this
        // total reaches back over earlier months up to GLO.F_INICIAL.
        const double paid = O_SALPRO(TBC_.AGRCOMPAG.clip(), employee, EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), EMP.F_ANTIGUEDAD, GLO.F_INICIAL, 0);
        if (debugging())
            debug(" VERCOMICIONES AgrBase " + TBC_.AGRBASE.str() + " " + num(base) + " AgrComPag " +
                  TBC_.AGRCOMPAG.str() + " " + num(paid));
        // With a base of 500, a paid total of 320 gives 320 and one of 700 gives 500. A paid total
        // of 0 gives 0, and the body then posts nothing.
        GLO.W_VLR_LIQ = paid < base ? paid : base;
    }

    void ANTICIPOLABOR() {
        REPORTED = GLO.W_VLR;
        // A missing reported value is only traced. The routine goes on, because CONTROLMINIMO can
        // still raise the pay from zero to the prorated minimum.
        if (REPORTED <= 0) {
            if (debugging()) debug(" ANTICIPOLABOR sin valor reportado " + num(REPORTED));
        }
        EARLIER = 0;
        EARLIER_HOURS = 0;
        policy::read_param(TBC_.AGRUPANTICIPOS, "AgrupAnticipos");
        policy::read_param(TBC_.CTLMINIMO, "CtlMinimo");
        policy::read_param(TBC_.AGRPAGPER, "AgrPagPer");
        policy::read_param(TBC_.CALCULAHRS, "CalculaHRS");
        policy::read_param(TBC_.N_VAR_PER, "N_Var_Per");
        // A later period of the month takes off what the earlier ones advanced.
        if (GLO.F_I < GLO.F_INICIAL) {
            const std::string employee = EMP.EMPLEADO.str();
            // The last argument selects the measure: 0 for the value here, 1 for the hours in the
            // next call. Both calls must use the same grouping and dates so that EARLIER and
            // EARLIER_HOURS describe the same advances.
            EARLIER = O_SALPRO(TBC_.AGRUPANTICIPOS.clip(), employee, EMP.TIPO_NOM.str(),
                               EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 0);
            EARLIER_HOURS = O_SALPRO(TBC_.AGRUPANTICIPOS.clip(), employee, EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_INICIAL, 1);
        }
        // Advances above the reported value do not turn into a debt: 300 reported against 400
        // advanced gives 0, not -100.
        NET = std::max(REPORTED - EARLIER, 0.0);
        if (debugging())
            debug(" ANTICIPOLABOR AgrupAnticipos " + TBC_.AGRUPANTICIPOS.str() + " AgrPagPer " +
                  TBC_.AGRPAGPER.str() + " N_Var_Per " + num(TBC_.N_VAR_PER) + " F_I " +
                  trace_date(GLO.F_I) + " F_Inicial " + trace_date(GLO.F_INICIAL) + " Reportado " +
                  num(REPORTED) + " Anterior " + num(EARLIER) + " Horas anteriores " +
                  num(EARLIER_HOURS) + " Neto " + num(NET));
        // Hours come first, since CONTROLMINIMO prorates with the NET_HOURS and TOTAL_HOURS set
        // here.
        CALCULAHORAS();
        CONTROLMINIMO();
        if (NET <= 0) NET = 0;
        GLO.W_VLR_LIQ = NET;
    }

    void CALCULAHORAS() {
        // Reported hours win over computed ones. NET_HOURS is left at 0 on this path, so the
        // whole-period comparison in CONTROLMINIMO normally fails and the minimum is prorated by
        // TOTAL_HOURS.
        if (GLO.W_HRS > 0) {
            GLO.W_HRS_LIQ = GLO.W_HRS;
            TOTAL_HOURS = GLO.W_HRS + EARLIER_HOURS;
            return;
        }
        // No hours are worked out here, so TOTAL_HOURS stays 0 and a minimum prorated by it comes
        // to 0.
        if (up(TBC_.CALCULAHRS) == "N") return;
        policy::read_param(TBC_.DIASLAB, "DiasLab");
        if (TBC_.DIASLAB.blank()) TBC_.DIASLAB = "TND";
        // Days times hours per day: 15 days at 8 hours give 120.
        NET_HOURS =
            O_DIASLBNET(GLO.F_INICIAL, GLO.F_FINAL, TBC_.DIASLAB.str(), DEBUG) * TNM.HRS_DIA;
        // The total is taken before the floor below, so negative net hours still reduce it: -8
        // with 120 earlier hours gives 112, while W_HRS_LIQ becomes 0.
        TOTAL_HOURS = NET_HOURS + EARLIER_HOURS;
        if (NET_HOURS <= 0) NET_HOURS = 0;
        GLO.W_HRS_LIQ = NET_HOURS;
        if (debugging())
            debug(" CALCULAHORAS DiasLab " + TBC_.DIASLAB.str() + " Horas netas " + num(NET_HOURS) +
                  " Horas totales " + num(TOTAL_HOURS));
    }

    void CONTROLMINIMO() {
        // The minimum is tested against what the month has paid so far, not against this period's
        // net alone.
        CHECK_SUM = NET + EARLIER;
        if (TBC_.CTLMINIMO.blank()) return;
        const std::string source = up(TBC_.CTLMINIMO);
        if (source == "VSY") {
            TBC_.VLRMINIMO = VSY.SAL_MIN_LEGA;
        } else if (source == "VAR") {
            // The parameter is expressed in hundredths: 123456 stands for 1234.56.
            TBC_.VLRMINIMO = policy::number("VlrMinimo") / 100;
        }
        if (TBC_.VLRMINIMO <= 0) return;
        // The full figure holds only if a value was reported and NET_HOURS equals DIAS_P times
        // HRS_DIA, such as 15 * 8 = 120. Otherwise a minimum of 1,000,000 with 240 hours a month
        // and 120 total hours becomes 500,000.
        double minimum = TBC_.VLRMINIMO;
        // A period not worked whole (or hours reported) has its minimum prorated by hours.
        if (REPORTED <= 0 || TNM.DIAS_P * TNM.HRS_DIA != NET_HOURS)
            minimum = policy::quotient(TBC_.VLRMINIMO, TNM.HORS_POR_MES, "LQ093 CONTROLMINIMO") *
                      TOTAL_HOURS;
        if (debugging())
            debug(" CONTROLMINIMO CtlMinimo " + TBC_.CTLMINIMO.str() + " Minimo " +
                  num(TBC_.VLRMINIMO) + " Prorrateado " + num(minimum) + " Suma " + num(CHECK_SUM));
        // Earlier advances count towards the minimum. With a minimum of 500,000, 200,000 advanced
        // and a net of 250,000, the sum of 450,000 falls short and NET becomes 300,000.
        if (minimum > CHECK_SUM) NET = minimum - EARLIER;
    }

    void ANTICIPO_GNRAL() {
        policy::read_param(TBC_.AGRUPANTICIPOS, "AgrupAnticipos");
        if (TBC_.AGRUPANTICIPOS.blank()) return;
        const std::string employee = EMP.EMPLEADO.str();
        // Covers GLO.F_I to GLO.F_F, whereas ANTICIPOLABOR stops at GLO.F_INICIAL.
        double advance = O_SALPRO(TBC_.AGRUPANTICIPOS.clip(), employee, EMP.TIPO_NOM.str(),
                                  EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
        if (debugging())
            debug(" ANTICIPO_GNRAL AgrupAnticipos " + TBC_.AGRUPANTICIPOS.str() + " F_I " +
                  trace_date(GLO.F_I) + " F_F " + trace_date(GLO.F_F) + " Anticipo " +
                  num(advance));
        // BUSCAR_DESCUENTO: a deduction already taken in the month leaves nothing to take.
        policy::read_param(TBC_.AGRUPDANTICIPOS, "AgrupDAnticipos");
        if (!TBC_.AGRUPDANTICIPOS.blank()) {
            const double taken = O_SALPRO(TBC_.AGRUPDANTICIPOS.clip(), employee, EMP.TIPO_NOM.str(),
                                          EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
            // A deduction found cancels the whole advance, not just its own amount: 300 advanced
            // with 100 already taken gives 0, not 200.
            if (taken > 0) {
                if (debugging()) debug("ANTICIPO YA DESCONTADO W_VLD$ " + num(taken));
                advance = 0;
            }
        }
        GLO.W_VLR_LIQ = advance;
    }
};

}  // namespace

}  // namespace advances

void LQ093() {
    // A new object for each call matters: the hours and VLRMINIMO are read on paths that never set
    // them and rely on starting at zero.
    advances::Lq093 call;
    call.body();
}
