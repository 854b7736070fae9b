// The reported novelty value of the current concept: the concept's novelties of the period,
// taken as reported or valued (hours at the concept's rate, the concept's value per novelty,
// a fixed amount per unit recomputed over the month, or a contribution table on the monthly
// salary), posted once for all of them or one line per novelty, with the exempt or taxable
// split and the additional concepts.
#include "payroll/policies/novelty/lq014.h"

#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/movement.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/params.h"
#include "payroll/policies/salary_measures.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace novelty_value {

using policy::num;
using policy::up;

// Finds the concept's first novelty, has LIQUIDA value from there, then applies the split and
// posts whatever value is still waiting in GLO.
void Lq014::body() {
    // Cleared before the early returns, so a concept without novelties leaves zero; LIQUIDACION
    // sets it again.
    GLO.TAB_C.buffer.CANTIDAD = 0;
    if (GLO.N_NVN <= 0) return;
    policy::read_param(DEBUG, "Debug");
    const std::string code = rt::clip(GLO.TAB_C.buffer.CONCEPTO.str());
    if (!GLO.TAB_N.get_first(
            [&](const TabNEntry& n) { return rt::clip(n.CONCEPTO.str()) == code; })) {
        if (debugging()) debug(" Concepto " + code + " ESTE CONCEPTO NO VIENE REPORTADO EN EL NVN");
        return;
    }
    // NORMAL and INDIVIDUAL both start from this kept position, since they move the table's
    // pointer and buffer themselves.
    found = GLO.TAB_N.pointer();
    LIQUIDA();
    W_VLR_LIQ = GLO.W_VLR_LIQ;
    VERIFICAGRABABLE();
    // The split may have sent the whole value to the exempt concept.
    GLO.W_VLR_LIQ = W_VLR_LIQ;
    // The modes tested here have had their lines posted inside LIQUIDA, so posting again would
    // double them. "I" with a fixed amount does pass, but with its value already zeroed, so only
    // the additional-value step has anything left to do.
    const std::string individual = up(TBC_.LIQINDIV);
    const std::string valuation = up(TBC_.TPVALOR);
    if (individual != "S" && individual != "H" && valuation != "L" && valuation != "S" &&
        valuation != "H") {
        MVTLIQ_();
    }
}

// Settings are read in stages: "S" needs only LiqIndiv and goes straight to the novelties, while
// the other modes need the month's salary and the valuation settings before a novelty can be
// valued.
void Lq014::LIQUIDA() {
    read_frame_settings();
    policy::read_param(TBC_.NPAG, "Npag");
    if (up(TBC_.NPAG) == "S") {
        if (debugging()) debug(" Concepto no Liquidado  por " + TBC_.NPAG.str());
        return;
    }
    VERCONDICIONADOR();
    if (EXIT == 1) {
        if (debugging()) debug("No Liquidado por Condicionador " + num(N_CON_PER));
        return;
    }
    policy::read_param(TBC_.LIQINDIV, "LiqIndiv");
    if (up(TBC_.LIQINDIV) == "S") {
        INDIVIDUAL();
        return;
    }
    // The order matters: SALARIOINTEGRAL reads w_SalhMES and leaves its result in SALARIOMES,
    // which is rounded back into w_SalhMES, and only then may the grouping replace or raise it.
    w_SalhMES = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    SALARIOINTEGRAL();
    w_SalhMES = rt::round_to(SALARIOMES, 1);
    SALARIO_AGRUPACION_();
    policy::read_param(TBC_.TABLAIMP, "TablaImp");
    policy::read_param(TBC_.VERVLRADIC, "VerVlrAdic");
    policy::read_param(TBC_.CPTADIC, "CptAdic");
    policy::read_param(TBC_.VERGRABABLE, "VerGrabable");
    policy::read_param(TBC_.TPVALOR, "TpValor");
    // The setting is held in hundredths: 12000 means an amount of 120 per unit.
    TBC_.VALORFIJO = policy::number("ValorFijo") / 100;
    policy::read_param(TBC_.SINHRS, "SinHrs");
    policy::read_param(TBC_.VLRADIC, "VlrAdic");
    wHrsCpt = wVlrCpt = wCANTIDAD = 0;
    const std::string individual = up(TBC_.LIQINDIV);
    if (individual == "I" || individual == "H") {
        INDIVIDUAL();
    } else {
        NORMAL();
    }
}

void Lq014::SALARIOINTEGRAL() {
    SALARIOMES = w_SalhMES;
    if (rt::equal_text(EMP.REL_LABORAL, VSY.REL_SALIN)) {
        policy::read_param(TBC_.FACT_PRES, "FACT_PRES");
        const std::string rule = up(TBC_.FACT_PRES);
        if (rule != "S" && rule != "D") {
            if (debugging()) debug("Empleado de salario Integral FACT_PRES No es S ni D ");
        }
        // A rule other than S or D is only traced above; the conversion is still called with it.
        SALARIOMES = policy::integral_month_salary(SALARIOMES, rule);
    }
    // Taken from the salary before w_SalhMES is rounded and before the grouping's base is applied,
    // so TpBase has no effect on it.
    SALARIOMES70 = SALARIOMES * GLO.HSLPORCDESAL / 100;
}

// TpBase decides what the grouping does to the month's salary, which BUSCARMNJTOPE later compares
// with the cap. With a salary of 2000, a period base of 300 and 500 accumulated, "P" gives 800 and
// "U" gives 2800; another value leaves 2000.
void Lq014::SALARIO_AGRUPACION_() {
    policy::read_param(TBC_.AGRUP_CPT_AC, "Agrup_Cpt_AC");
    policy::read_param(TBC_.TPBASE, "TpBase");
    if (TBC_.AGRUP_CPT_AC.blank()) return;
    period_base = O_BASELQ(TBC_.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    accumulated_base = O_SALPRO(TBC_.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    const std::string rule = up(TBC_.TPBASE);
    if (rule == "P") {
        w_SalhMES = period_base + accumulated_base;
    } else if (rule == "U") {
        w_SalhMES += period_base + accumulated_base;
    }
    if (debugging())
        debug(" SALARIO_AGRUPACION_ Agrup_Cpt_AC " + TBC_.AGRUP_CPT_AC.str() + " TpBase " +
              TBC_.TPBASE.str() + " Base " + num(period_base) + " Acumulado " +
              num(accumulated_base) + " w_SalhMES$ " + num(w_SalhMES));
}

namespace {

// The loan number of the line, in the first twelve characters of GLO.TBW.
void set_line_loan(const TabNEntry& n) {
    // The loan is fitted to exactly twelve characters so that the text from position 13 on keeps
    // its place.
    GLO.TBW = rt::fit_fixed(n.N_PRESTAMO.str(), 12) + rt::sub(GLO.TBW.str(), 13, 18);
}

}  // namespace

// Values all the concept's novelties as one, with the cost centre and loan of the first.
void Lq014::NORMAL() {
    GLO.TAB_N.get(found);
    GLO.W_CCOSTO = GLO.TAB_N.buffer.CCOSTO.str();
    set_line_loan(GLO.TAB_N.buffer);
    const std::string code = rt::clip(GLO.TAB_C.buffer.CONCEPTO.str());
    long last = found;
    for (long pos = found; pos <= GLO.N_NVN && GLO.TAB_N.get(pos); ++pos) {
        const TabNEntry& n = GLO.TAB_N.buffer;
        // The sum ends at the first other concept, so it relies on a concept's novelties standing
        // together in TAB_N.
        if (rt::clip(n.CONCEPTO.str()) != code) break;
        wHrsCpt += n.HORAS;
        wVlrCpt += n.VALOR;
        wCANTIDAD += n.VALOR;
        last = pos;
    }
    // The surcharges read the novelty's shift and date: the concept's last one, never the
    // first novelty of another concept that ended the sum.
    GLO.TAB_N.get(last);
    LIQUIDACION();
}

// Values the novelties one by one. Unlike NORMAL it walks to the end of the table and skips other
// concepts, so the concept's rows need not be adjacent. In "S" mode lines are made here directly;
// otherwise LIQUIDACION values each novelty.
void Lq014::INDIVIDUAL() {
    GLO.TAB_N.get(found);
    GLO.W_CCOSTO = GLO.TAB_N.buffer.CCOSTO.str();
    set_line_loan(GLO.TAB_N.buffer);
    const std::string code = rt::clip(GLO.TAB_C.buffer.CONCEPTO.str());
    const bool direct = up(TBC_.LIQINDIV) == "S";
    // The working date dates the lines while each novelty is valued, and is the process's
    // own again afterwards.
    const rt::Date working_date = WEP.FECHA;
    for (long pos = found; pos <= GLO.N_NVN && GLO.TAB_N.get(pos); ++pos) {
        const TabNEntry& n = GLO.TAB_N.buffer;
        wHrsCpt = n.HORAS;
        wVlrCpt = n.VALOR;
        wCANTIDAD = n.VALOR;
        if (debugging())
            debug(" INDIVIDUAL " + rt::clip(n.CONCEPTO.str()) + " " + code + " " +
                  std::to_string(pos) + " " + num(GLO.N_NVN) + " wHrsCpt$ " + num(wHrsCpt) +
                  " wVlrCpt$ " + num(wVlrCpt) + " Tbc:Factor " + num(GLO.TAB_C.buffer.FACTOR) +
                  " " + trace_date(n.F_NOVEDAD));
        if (rt::clip(n.CONCEPTO.str()) != code) continue;
        novelty_date = n.F_NOVEDAD;
        WEP.FECHA = n.F_NOVEDAD;
        if (!direct) {
            LIQUIDACION();
            continue;
        }
        GLO.W_VLR_LIQ = wVlrCpt;
        GLO.W_HRS_LIQ = wHrsCpt;
        // A reported value wins over the hours: 50000 with 8 hours is posted as 50000, and no rate
        // is applied.
        if (GLO.W_VLR_LIQ > 0) {
            O_GRABMVTO();
            continue;
        }
        if (GLO.W_HRS_LIQ > 0) {
            // Here the factor multiplies and is not a percentage; without a positive one it is 1.
            // The rate is the concept's value or, failing that, the hourly salary: 8 hours at
            // 10000 with factor 1.5 give 120000.
            wFctPag = GLO.TAB_C.buffer.FACTOR > 0 ? GLO.TAB_C.buffer.FACTOR : 1.0;
            const double rate =
                GLO.TAB_C.buffer.VALOR > 0 ? GLO.TAB_C.buffer.VALOR : GLO.W_SALH_ACT;
            GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * rate * wFctPag;
            if (GLO.W_VLR_LIQ > 0) O_GRABMVTO();
        }
        CPTOADIC();
    }
    WEP.FECHA = working_date;
}

// Values what wHrsCpt, wVlrCpt and wCANTIDAD hold, be it NORMAL's sum or a single novelty. "L" and
// "H" need hours above zero, the other valuations a reported value above zero.
void Lq014::LIQUIDACION() {
    const std::string valuation = up(TBC_.TPVALOR);
    const bool by_hours = valuation == "L" || valuation == "H";
    const bool sigue = by_hours ? wHrsCpt > 0 : wVlrCpt > 0;
    // Set ahead of the test, so the quantity is recorded even when nothing is valued.
    GLO.TAB_C.buffer.CANTIDAD = wCANTIDAD;
    if (!sigue) return;
    const std::string individual = up(TBC_.LIQINDIV);
    if (valuation == "F") {
        policy::read_param(TBC_.FIJOPORC, "FijoPorc");
        if (TBC_.FIJOPORC <= 0) TBC_.FIJOPORC = 1.0;
        ValorFijo = TBC_.VALORFIJO / TBC_.FIJOPORC;
        // With the cap in use this replaces ValorFijo outright, so the division by FijoPorc then
        // has no effect. It must run before the amount is used below.
        BUSCARMNJTOPE();
        ANTERIORES();
        // The month recomputed in full at the current amount, less what was already paid.
        GLO.W_VLR_LIQ = ValorFijo * (wVlrCpt + HRSANT) - VLRANT;
        // In this valuation the novelty's value is a count of units, and it is posted as the
        // hours. At 120 a unit, 10 units now and 5 earlier ones paid 500 give 120 * 15 - 500 =
        // 1300; a negative result becomes zero.
        GLO.W_HRS_LIQ = wVlrCpt;
        if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
        if (debugging())
            debug(" LIQUIDACION ValorFijo$ " + num(ValorFijo) + " Cantidad " + num(wVlrCpt) +
                  " HrsAnt " + num(HRSANT) + " VlrAnt " + num(VLRANT) + " Valor " +
                  num(GLO.W_VLR_LIQ));
        // One row per novelty in both individual modes: left for the entry's posting, the
        // "H" mode would lose it (the entry posts nothing in that mode).
        if (individual == "I" || individual == "H") {
            O_GRABMVTO();
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = 0;
        }
        return;
    }
    if (by_hours) {
        CALCULABOR();
        GLO.W_VLR_LIQ = Valor;
        GLO.W_HRS_LIQ = wHrsCpt;
        if (GLO.W_VLR_LIQ <= 0) GLO.W_VLR_LIQ = 0;
        if (individual == "H") {
            O_GRABMVTO();
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = 0;
        } else {
            // Posted here because the entry skips "L" and "H"; the additional values follow even
            // when the value is zero.
            MVTLIQ_();
        }
        return;
    }
    BUSCARTABLATIMP();
}

// "H" pays the concept's value for each hour, "L" pays it once whatever the hours: 6 hours at 5000
// give 30000 or 5000. A concept without a positive value gives zero.
void Lq014::CALCULABOR() {
    Valor = 0;
    TBC_.VALORTGE = GLO.TAB_C.buffer.VALOR;
    if (TBC_.VALORTGE > 0)
        Valor = up(TBC_.TPVALOR) == "H" ? wHrsCpt * TBC_.VALORTGE : TBC_.VALORTGE;
}

void Lq014::BUSCARMNJTOPE() {
    policy::read_param(TBC_.MNJTOPE, "MnjTope");
    if (up(TBC_.MNJTOPE) != "S") return;
    policy::read_param(TBC_.VLRTOPE, "VlrTope");
    // A salary equal to the cap counts as having reached it and takes ValorFijoB; only a lower one
    // takes ValorFijoC. Both are in hundredths, like ValorFijo.
    if (TBC_.VLRTOPE > w_SalhMES) {
        TBC_.VALORFIJOC = policy::number("ValorFijoC") / 100;
        ValorFijo = TBC_.VALORFIJOC;
    } else {
        TBC_.VALORFIJOB = policy::number("ValorFijoB") / 100;
        ValorFijo = TBC_.VALORFIJOB;
    }
}

// Loads the units (kind 1) and value (kind 0) already paid between F_I and F_F. Without a grouping
// both stay zero, and the fixed amount is then simply multiplied by this period's units.
void Lq014::ANTERIORES() {
    HRSANT = VLRANT = 0;
    policy::read_param(TBC_.AGRUP_CPT_PA, "Agrup_Cpt_PA");
    if (TBC_.AGRUP_CPT_PA.blank()) return;
    HRSANT = O_SALPRO(TBC_.AGRUP_CPT_PA.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                      EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 1);
    VLRANT = O_SALPRO(TBC_.AGRUP_CPT_PA.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                      EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
}

void Lq014::MVTLIQ_() {
    if (GLO.W_VLR_LIQ > 0) {
        if (up(TBC_.SINHRS) == "S") GLO.W_HRS_LIQ = 0;
        MVTLIQ();
    }
    // Runs whether or not a line was posted above, including when the restriction refused it.
    LIQVLRADIC();
}

// Posts only if the restriction step agrees; false means no movement was made and GLO keeps its
// value and hours.
bool Lq014::MVTLIQ() {
    if (!policy::restriction_lets_through()) return false;
    if (debugging())
        debug(" MvtLiq Liquida el concepto " + GLO.TAB_C.buffer.CONCEPTO.str() + " Horas " +
              num(wHrsCpt) + " Valor " + num(wVlrCpt));
    O_MVTLIQ();
    return true;
}

}  // namespace novelty_value

void LQ014() {
    // A new object for each call keeps one concept's settings and sums out of the next; what is
    // shared between calls lives in GLO.
    novelty_value::Lq014 call;
    call.body();
}
