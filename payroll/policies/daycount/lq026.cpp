// The transport subsidy of the current concept: the year's monthly subsidy turned into the
// concept's value per period, paid only to employees whose salary stays below a cap in
// minimum wages, in proportion to the hours worked (or those of a grouping), and posted
// through the restriction step; the concept's reported novelties replace the computation.
#include <algorithm>
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/employee_reads.h"
#include "common/params.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/variables.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contract.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

std::string num_lq026(double v) {
    return rt::num_text(v);
}
std::string up_lq026(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq026(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
std::string first(std::string_view s, std::size_t n) {
    return std::string(rt::first_chars(s, n));
}
std::uint8_t as_byte(double v) {
    return static_cast<std::uint8_t>(rt::to_whole(v) & 0xFF);
}

// The concept variables, read when the step that needs them runs; blank or 0 until then.
struct Lq026Params {
    std::string AGRUP_CPT_BH;  // at most 4 characters
    std::uint8_t N_CON_PER = 0;
    std::uint8_t N_VAR_SYS = 0;
    std::string PM1PS1, PM1PS2, CTL_MIN, RESTVAC;  // one character each
    std::string LIQESSO;                           // not read by this policy
    std::uint8_t DEBUG = 0;
    std::string NPAG;  // one character
    double VLRTOPE = 0;
    std::string SALARIOSTOPE;  // at most 20 characters
    double NSALTOPE = 0;
    std::string DIVNSALTOPE;                  // at most 4 characters
    std::string TPPROMEDIO;                   // at most 5 characters
    std::string AGRPROMEDIO, AGRPROMEDIONVN;  // at most 20 characters
    std::string TPBASECTL, TPBASELQ;          // at most 5 characters
    double BASECTL = 0;
    std::string DIASLAB;  // at most 5 characters
};

struct Lq026 {
    Lq026Params TBC_;
    std::int32_t W_REP = 0;
    double SUBSIDIO_TRANSP = 0, VLRTOPE = 0, W_LQ = 0, Sal_Pro = 0, Fact = 0, Vlr_nvn = 0,
           VlrTop = 0, WSalMinimo = 0, N_salarios_Min = 0, Base_ctl = 0, w_Base_H = 0, w_Base_R = 0,
           Diahablab = 0;
    bool skip = false;

    static std::string concept_code() { return TBC.CONCEPTO.str(); }
    bool debugging() const { return TBC_.DEBUG != 0; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    void run() {
        W_REP = policy::take_reported_values();
        if (W_REP == 0) LIQUIDAR();
        if (GLO.W_VLR_LIQ > 0) policy::post_result();
    }

    // Each return leaves the value and hours as the reported values left them.
    void LIQUIDAR() {
        TBC_.NPAG = first(policy::variable("Npag"), 1);
        TBC_.N_CON_PER = as_byte(policy::number("N_Con_Per"));
        TBC_.RESTVAC = first(policy::variable("RestVac"), 1);
        TBC_.DEBUG = as_byte(policy::number("Debug"));
        if (debugging())
            debug(" LQ026 Npag " + TBC_.NPAG + " N_Con_Per " + num_lq026(TBC_.N_CON_PER) +
                  " RestVac " + TBC_.RESTVAC + " GLO:W_VAC " + num_lq026(GLO.W_VAC));
        if (TBC_.NPAG == "S") {
            if (debugging()) debug(" LQ026 No liquidado por Npag");
            return;
        }
        // The year's monthly subsidy.
        SUBSIDIO_TRANSP = rt::to_number(LEERESSO_P(GLO.ANO.str(), "SUBTRANSP", 1));
        if (SUBSIDIO_TRANSP <= 0) {
            trace_line("Tabla ESSO Subsidio de Transporte No encontrado , para el AÑO " +
                       GLO.ANO.str());
            return;
        }
        if (debugging())
            debug(" LQ026 Subsidio " + num_lq026(SUBSIDIO_TRANSP) + " Dias " +
                  num_lq026(TBC.VALOR) + " Concepto " + concept_code() + " Empleado " +
                  EMP.EMPLEADO.clip() + " Año " + GLO.ANO.str());
        // The concept's value is its days times 100.
        if (TBC.VALOR <= 0) {
            trace_line("No Liquidado por TBC:VALOR numero de dias EN EL CONCEPTO NO INDICADO ");
            return;
        }
        // The value per period.
        if (TNM.HORS_POR_MES == 0) {
            trace_line("LQ026 divisor 0 (TNM:HORS_POR_MES): no pagado EMPLEADO " +
                       EMP.EMPLEADO.clip() + " Concepto " + concept_code());
            TBC.VALOR = 0;
        } else {
            TBC.VALOR = SUBSIDIO_TRANSP * TNM.HRS_DIA / TNM.HORS_POR_MES * TBC.VALOR / 100;
        }
        if (debugging())
            debug(" LQ026 Valor periodo " + num_lq026(TBC.VALOR) + " Subsidio " +
                  num_lq026(SUBSIDIO_TRANSP) + " Horas dia " + num_lq026(TNM.HRS_DIA) +
                  " Horas mes " + num_lq026(TNM.HORS_POR_MES));
        VERCONDICIONADOR();
        if (skip) {
            if (debugging())
                debug(" LQ026 No liquidado por condicion de periodo " + num_lq026(TBC_.N_CON_PER));
            return;
        }
        COTROLAVACACIONES();
        if (skip) {
            if (debugging())
                debug(" LQ026 No liquidado por control de vacaciones RestVac " + TBC_.RESTVAC);
            return;
        }
        if (!rt::clip(TBC.AGRUP_TRAB.str()).empty() && !employee_group_pays()) {
            if (debugging()) debug(" LQ026 No liquidado por agrupacion " + TBC.AGRUP_TRAB.str());
            return;
        }
        W_LQ = TBC.VALOR;
        TBC_.CTL_MIN = first(policy::variable("Ctl_min"), 1);
        if (!up_is_lq026(TBC_.CTL_MIN, "N")) CALCULAR_TOPE();
        CALCULAR_SALARIO();
        if (Sal_Pro <= 0) {
            trace_line(" Despues de Calcular_salario Sal_Pro$ " + num_lq026(Sal_Pro) +
                       " salario no encontrado");
        }
        // A salary equal to the cap is not paid.
        if (VLRTOPE > 0) W_LQ = Sal_Pro < VLRTOPE ? TBC.VALOR : 0;
        if (debugging())
            debug(" LQ026 Tope " + num_lq026(VLRTOPE) + " Salario " + num_lq026(Sal_Pro) +
                  " Valor " + num_lq026(W_LQ));
        if (W_LQ == 0) return;
        // The value in proportion to the hours to pay over the control base.
        CALCULAR_LABASE_CTL();
        CALCULAR_LABASE_LIQUIDADR();
        if (Base_ctl != w_Base_H && Base_ctl > 0) W_LQ = TBC.VALOR * w_Base_H / Base_ctl;
        GLO.W_VLR_LIQ = W_LQ;
        GLO.W_HRS_LIQ = w_Base_H;
        if (debugging())
            debug(" LQ026 Base control " + num_lq026(Base_ctl) + " Horas a pagar " +
                  num_lq026(w_Base_H) + " GLO:W_VLR_LIQ " + num_lq026(GLO.W_VLR_LIQ) +
                  " GLO:W_HRS_LIQ " + num_lq026(GLO.W_HRS_LIQ));
    }

    void VERCONDICIONADOR() { skip = O_CONPER(TBC_.N_CON_PER) == 0; }

    // "I" pays only a leave for vacation (state 2), "E" only a whole period on vacation
    // (state 1); with several ranges, one range that passes is enough.
    bool VERVACACIONES() const {
        const std::string v = up_lq026(TBC_.RESTVAC);
        if (v == "I") return GLO.W_VAC == 2;
        if (v == "E") return GLO.W_VAC == 1;
        return true;
    }

    void COTROLAVACACIONES() {
        skip = false;
        const std::string v = up_lq026(TBC_.RESTVAC);
        if (v.empty() || v == "N") return;
        if (GLO.W_VAC != 9) {
            skip = !VERVACACIONES();
            return;
        }
        const std::uint8_t saved = GLO.W_VAC;
        long passed = 0;
        for (const GloqvacEntry& e : GLO.GLOQVAC.entries()) {
            GLO.F_SAL_R = e.F_SAL_R;
            GLO.F_REG_R = e.F_REG_R;
            GLO.W_VAC = e.W_VAC;
            if (VERVACACIONES()) ++passed;
        }
        GLO.W_VAC = saved;
        skip = passed == 0;
    }

    // Under "Pm1Ps1" "I" only the employees in the concept's grouping are paid; otherwise
    // only those outside it. "Pm1Ps2" "D" also matches the grouping's datum.
    bool employee_group_pays() {
        TBC_.PM1PS2 = first(policy::variable("Pm1Ps2"), 1);
        rt::OpenedHere ogr(OGR);
        const employee_reads::OccupationGroup row =
            TBC_.PM1PS2 == "D"
                ? employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC.AGRUP_TRAB.str(),
                                                   TBC.DATO.str())
                : employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC.AGRUP_TRAB.str());
        if (row == employee_reads::OccupationGroup::Failed) short_stop();
        const bool found = row == employee_reads::OccupationGroup::Found;
        TBC_.PM1PS1 = first(policy::variable("Pm1Ps1"), 1);
        return TBC_.PM1PS1 == "I" ? found : !found;
    }

    void CALCULAR_TOPE() {
        VlrTop = 0;
        TBC_.SALARIOSTOPE = first(policy::variable("SalariosTope"), 20);
        if (rt::clip(TBC_.SALARIOSTOPE).empty()) TBC_.SALARIOSTOPE = "Legal";
        TBC_.NSALTOPE = policy::number("NSalTope");
        TBC_.DIVNSALTOPE = first(policy::variable("DivNSalTope"), 4);
        if (up_is_lq026(TBC_.DIVNSALTOPE, "S")) TBC_.NSALTOPE /= 100;
        if (TBC_.NSALTOPE <= 0) TBC_.NSALTOPE = 2;
        const std::string kind = up_lq026(TBC_.SALARIOSTOPE);
        if (kind == "CONVENCIONAL") {
            WSalMinimo = VSY.SAL_MIN_CONV;
            VlrTop = WSalMinimo * TBC_.NSALTOPE;
        } else if (kind == "LEGAL") {
            WSalMinimo = VSY.SAL_MIN_LEGA;
            VlrTop = WSalMinimo * TBC_.NSALTOPE;
        } else if (kind == "EMPRESA") {
            WSalMinimo = VSY.SAL_MIN_EMPR;
            VlrTop = WSalMinimo * TBC_.NSALTOPE;
        } else if (kind == "VARSYS") {
            TBC_.N_VAR_SYS = as_byte(policy::number("N_Var_Sys"));
            TOPE_VARSYS();
        } else if (kind == "VAR") {
            TOPE_VAR();
        }
        VLRTOPE = VlrTop;
        if (debugging())
            debug(" LQ026 Tope " + TBC_.SALARIOSTOPE + " Salarios " + num_lq026(TBC_.NSALTOPE) +
                  " Salario minimo " + num_lq026(WSalMinimo) + " Valor tope " + num_lq026(VLRTOPE));
    }

    void TOPE_VAR() {
        TBC_.VLRTOPE = policy::number("VlrTope");
        if (TBC_.VLRTOPE > 0) VlrTop = TBC_.VLRTOPE;
    }

    void TOPE_VARSYS() {
        if (TBC_.N_VAR_SYS == 0) return;
        N_salarios_Min = LEERVRBSYS(TBC_.N_VAR_SYS);
        VlrTop = N_salarios_Min * VSY.SAL_MIN_LEGA;
    }

    void CALCULAR_SALARIO() {
        Sal_Pro = 0;
        Fact = O_FACTOR(EMP.JORNADA.str());
        TBC_.TPPROMEDIO = first(policy::variable("TpPromedio"), 5);
        const std::string kind = up_lq026(TBC_.TPPROMEDIO);
        if (kind == "A" || kind == "B") {
            TBC_.AGRPROMEDIO = first(policy::variable("AgrPromedio"), 20);
            if (rt::clip(TBC_.AGRPROMEDIO).empty()) {
                trace_line(std::string("Indico promedio por ") + (kind == "A" ? "A" : "b") +
                           " agrupacion y no indico la Agrupacio AgrPromedio para el empleado " +
                           EMP.EMPLEADO.clip() + " Concepto " + concept_code());
            }
            if (kind == "A") {
                Sal_Pro = O_BASELQ(TBC_.AGRPROMEDIO, EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
                TBC_.AGRPROMEDIONVN = first(policy::variable("AgrPromedioNVN"), 20);
                if (!rt::clip(TBC_.AGRPROMEDIONVN).empty()) {
                    Vlr_nvn = O_BASENV(TBC_.AGRPROMEDIONVN, EMP.EMPLEADO.str(), 0);
                }
                Sal_Pro += Vlr_nvn;
            } else {
                Sal_Pro = O_BASENV(TBC_.AGRPROMEDIO, EMP.EMPLEADO.str(), 0);
            }
        } else {
            // The monthly salary of the working time.
            Sal_Pro = GLO.W_SALH_ACT * TNM.HORS_POR_MES * Fact;
        }
        if (debugging())
            debug(" LQ026 Salario " + num_lq026(Sal_Pro) + " TpPromedio " + TBC_.TPPROMEDIO +
                  " Factor " + num_lq026(Fact) + " Novedades " + num_lq026(Vlr_nvn));
    }

    void CALCULAR_LABASE_CTL() {
        Base_ctl = TNM.DIAS_P * TNM.HRS_DIA * Fact;
        TBC_.TPBASECTL = first(policy::variable("TpBaseCtl"), 5);
        if (up_is_lq026(TBC_.TPBASECTL, "F")) {
            TBC_.BASECTL = policy::number("BaseCtl");
            if (TBC_.BASECTL > 0) Base_ctl = TBC_.BASECTL;
        }
    }

    // The days worked are counted over the period inside its month (GLO.F_I to GLO.F_F, the
    // end moved to a retirement inside the period): over the whole month a fortnightly
    // payroll would pay the subsidy of a month against the control base of a fortnight.
    static rt::Date days_from() { return std::max(GLO.F_I, GLO.F_INICIAL); }
    static rt::Date days_to() {
        if (!GLO.F_F) return GLO.F_FINAL;
        return std::min(GLO.F_F, GLO.F_FINAL);
    }

    void CALCULAR_LABASE_LIQUIDADR() {
        TBC_.TPBASELQ = first(policy::variable("TpBaseLq"), 5);
        const std::string kind = up_lq026(TBC_.TPBASELQ);
        if (kind == "HB" || kind == "HR") {
            TBC_.AGRUP_CPT_BH = first(policy::variable("Agrup_Cpt_BH"), 4);
            const double hours = O_BASELQ(TBC_.AGRUP_CPT_BH, EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
            if (kind == "HB") {
                w_Base_H = hours;
            } else {
                w_Base_R = hours;
                w_Base_H = Base_ctl - w_Base_R;
                if (w_Base_H <= 0) w_Base_H = 0;
            }
            if (debugging())
                debug(" LQ026 Agrup_Cpt_BH " + TBC_.AGRUP_CPT_BH + " Horas " + num_lq026(hours));
        } else if (kind == "HL" || kind.empty()) {
            TBC_.DIASLAB = first(policy::variable("DiasLab"), 5);
            const rt::Date from = days_from(), to = days_to();
            if (O_DIASLBNET(from, to, "T", 0) <= 0) {
                w_Base_H = 0;
                trace_line(" Por HL horas LABORADAS TODO EL TIEMPO AUSENTE SIN HORAS LABORADAS");
                return;
            }
            if (rt::clip(TBC_.DIASLAB).empty()) TBC_.DIASLAB = "NDT";
            Diahablab = O_DIASLBNET(from, to, TBC_.DIASLAB, TBC_.DEBUG);
            if (Diahablab < 0) Diahablab = 0;
            w_Base_H = Diahablab * TNM.HRS_DIA;
            if (debugging())
                debug(" LQ026 Dias laborados " + num_lq026(Diahablab) + " DiasLab " + TBC_.DIASLAB);
        }
        // Any other kind pays nothing: no hours to pay.
    }
};

}  // namespace

void LQ026() {
    Lq026{}.run();
}
