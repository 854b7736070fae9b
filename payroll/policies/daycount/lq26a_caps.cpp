// The day-count allowance's payment by minimum and caps: the cap as a value, a system
// variable or a number of minimum wages, the compared salary projected to a month, the
// three comparisons, the lower limit, and the refund of earlier payments past the cap.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/daycount/lq26a.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace daycount_allowance {

namespace {

std::string num_lq26a_caps(double v) {
    return rt::num_text(v);
}
std::string up_lq26a_caps(std::string_view s) {
    return rt::upper(rt::clip(s));
}
bool up_is_lq26a_caps(std::string_view s, std::string_view value) {
    return rt::upper_equals(rt::clip_view(s), value);
}
double cents(double v) {
    return rt::round_to(v, 0.01);
}

}  // namespace

void Lq26a::MINIMO_() {
    TBC_.VERSALBAS = concept_value(var("VerSalBas"));
    TOPE_VARSYS();
    TOPE_VAR();
    TBC_.VER_TOPE_SALARIOS = concept_value(var("Ver_tope_Salarios"));
    if (!up_is_lq26a_caps(TBC_.VER_TOPE_SALARIOS.str(), "N")) {
        TOPE_SALARIOS();
    } else {
        W_LQ = TBC_.VLR_SUB;
    }
    if (VlrTop <= 0) {
        if (debugging()) debug(" LQ26A MINIMO_ sin tope: valor " + num_lq26a_caps(W_LQ));
        return;
    }
    ProyectaTope = 0;
    if (up_is_lq26a_caps(TBC_.PROYTOPE.str(), "S")) {
        HORASJORNADA = EMP.JORNADA.str() == "P" ? EMP.N_HRS_P : TNM.DIAS_P * TNM.HRS_DIA;
        if (HORASJORNADA > 0 && HORBAS > 0) {
            VlrTop = VlrTop / HORASJORNADA * HORBAS;
            ProyectaTope = 1;
        }
    }
    CTLINGMA();
    const std::string compare = up_lq26a_caps(TBC_.VERSALBAS.str());
    if (compare == "S" || compare == "O") {
        SalbasCompara = ProyectaTope == 1 ? Sal_Pro : Sal_Bas;
        // Commissions are salary (art. 127 CST): the month's salary compared with the cap
        // carries the variable salary known so far, and the month's settlement in the second
        // fortnight compares the whole month (BASE_MES) again.
        const double variable = month_variable_salary();
        if (variable > 0) {
            SalbasCompara += variable;
            if (BASE_MES <= 0) BASE_MES = cents(SalbasCompara);
        }
        // Both sides to the cent: less than a cent over the cap is not over it.
        SALBASCOMPARA = cents(SalbasCompara);
        VLRTOP_ = cents(VlrTop);
        if (SALBASCOMPARA > VLRTOP_) {
            W_LQ = 0;
            SUPTOP = 1;
        } else {
            TOPEPROM();
        }
        if (compare == "O" && W_LQ == 0) {
            PAGOTRO = 1;  // paid under "CptOtro"
            W_LQ = TBC_.VLR_SUB;
        }
    } else if (compare == "M") {
        TOPEMAYOR();
    } else {
        TOPEPROM();
    }
    TOPEMENOR();
    if (debugging())
        debug(" LQ26A MINIMO_ VerSalBas " + compare + " tope " + num_lq26a_caps(VlrTop) +
              " proyectado " + num_lq26a_caps(ProyectaTope) + " salario " +
              num_lq26a_caps(Sal_Pro) + " basico " + num_lq26a_caps(Sal_Bas) + " valor " +
              num_lq26a_caps(W_LQ) + " supera " + num_lq26a_caps(SUPTOP));
    if (SUPTOP != 0) REV_DEVOL();
}

double Lq26a::month_variable_salary() const {
    const std::string grouping = rt::clip(concept_value(var("AgrupVarMes")));
    // "N": the employer compares the basic salary alone, more than the law asks (art. 13 CST).
    if (grouping.empty() || up_is_lq26a_caps(grouping, "N")) return 0;
    const std::string employee = EMP.EMPLEADO.str();
    double value = O_BASELQ(grouping, employee, 0, 0) + O_BASENV(grouping, employee, 0);
    if (GLO.F_I < GLO.F_INICIAL)
        value += O_SALPRO(grouping, employee, EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                          GLO.F_INICIAL - 1, 0);
    if (debugging())
        debug(" LQ26A salario variable del mes " + grouping + " " + num_lq26a_caps(value));
    return value;
}

void Lq26a::TOPE_VARSYS() {
    if (TBC_.N_VAR_SYS == 0) return;
    N_salarios_Min = LEERVRBSYS(TBC_.N_VAR_SYS);
    VlrTop = !up_is_lq26a_caps(TBC_.LIQESSO.str(), "N") ? N_salarios_Min * VSY.SAL_MIN_LEGA
                                                        : N_salarios_Min;
    VLRTOPE = VlrTop;
    if (debugging())
        debug(" LQ26A TOPE_VARSYS variable " + num_lq26a_caps(TBC_.N_VAR_SYS) + " " +
              num_lq26a_caps(N_salarios_Min) + " salario minimo " +
              num_lq26a_caps(VSY.SAL_MIN_LEGA) + " tope " + num_lq26a_caps(VlrTop));
}

void Lq26a::TOPE_VAR() {
    TBC_.VLRTOPE = concept_number(var("VlrTope"));
    if (TBC_.VLRTOPE <= 0) return;
    VlrTop = TBC_.VLRTOPE;
    VLRTOPE = VlrTop;
    if (debugging()) debug(" LQ26A TOPE_VAR tope " + num_lq26a_caps(VlrTop));
}

void Lq26a::TOPE_SALARIOS() {
    TBC_.SALARIOSTOPE = concept_value(var("SalariosTope"));
    if (TBC_.SALARIOSTOPE.blank()) return;
    TBC_.NSALTOPE = concept_number(var("NSalTope"));
    TBC_.DIVNSALTOPE = concept_value(var("DivNSalTope"));
    if (rt::clip(TBC_.DIVNSALTOPE.str()) == "S") TBC_.NSALTOPE /= 100;
    // One minimum wage when not given here; the transport subsidy's default is two.
    if (TBC_.NSALTOPE <= 0) TBC_.NSALTOPE = 1;
    const std::string kind = up_lq26a_caps(TBC_.SALARIOSTOPE.str());
    bool known = true;
    if (kind == "CONVENCIONAL") {
        WSalMinimo = VSY.SAL_MIN_CONV;
    } else if (kind == "LEGAL") {
        WSalMinimo = VSY.SAL_MIN_LEGA;
    } else if (kind == "EMPRESA") {
        WSalMinimo = VSY.SAL_MIN_EMPR;
    } else {
        known = false;
    }
    if (known) VlrTop = WSalMinimo * TBC_.NSALTOPE;
    VLRTOPE = VlrTop;
    if (debugging())
        debug(" LQ26A TOPE_SALARIOS " + kind + " " + num_lq26a_caps(TBC_.NSALTOPE) + " x " +
              num_lq26a_caps(WSalMinimo) + " tope " + num_lq26a_caps(VlrTop));
}

void Lq26a::CTLINGMA() {
    TBC_.CTLINGMA = concept_value(var("CTLINGMA"));
    TBC_.SIEMPDIAS = concept_value(var("SiempDias"));
    if (up_is_lq26a_caps(TBC_.SIEMPDIAS.str(), "S")) {
        DIASPER = GLO.F_FINAL - GLO.F_I + 1;
        if (DIASPER > 30) DIASPER = 30;
        if (diasma <= 0) diasma = DIASPER;
    }
    const std::string mode = up_lq26a_caps(TBC_.CTLINGMA.str());
    const bool extra = !TBC_.AGRUP_EXTR.blank() && BASEEXT > 0;
    if (mode != "S" && mode != "T") {
        if (extra) Sal_Pro += BASEEXT;
        return;
    }
    if (diasma <= 0) return;
    const double salary = Sal_Pro;
    const std::string cap = up_lq26a_caps(TBC_.PROYTOPE.str());
    if (cap != "S" && cap != "P") {
        Sal_Pro = salary / diasma * 30;
        const std::string day = up_lq26a_caps(TBC_.PROYJORN.str());
        if (day != "S" && day != "P" && TBC_.APLICAFACTSALPRO.str() == "S") {
            Sal_Pro = salary / diasma * 30 * Fact;
        }
    }
    if (mode == "T" && extra) Sal_Pro += BASEEXT;
    BASE_MES = cents(Sal_Pro);
    if (debugging())
        debug(" LQ26A CTLINGMA " + mode + " dias " + num_lq26a_caps(diasma) + " salario " +
              num_lq26a_caps(salary) + " -> " + num_lq26a_caps(Sal_Pro));
}

void Lq26a::TOPEPROM() {
    SUPTOP = 1;
    Sal_Pro = rt::round_to(Sal_Pro, 1);
    if (BASEEXT > 0 && up_is_lq26a_caps(TBC_.VER_TOPE_SALARIOS.str(), "N")) TOPE_SALARIOS();
    if (VlrTop >= Sal_Pro) {
        W_LQ = TBC_.VLR_SUB;
        SUPTOP = 0;
    } else if (up_is_lq26a_caps(TBC_.RELIQUIDA.str(), "V") && w_finmes == 1) {
        // The month's reliquidation settles it.
        W_LQ = TBC_.VLR_SUB;
        SUPTOP = 0;
    } else {
        W_LQ = 0;
    }
}

void Lq26a::TOPEMAYOR() {
    SUPTOP = 0;
    Sal_Pro = rt::round_to(Sal_Pro, 1);
    if (VlrTop <= Sal_Pro) W_LQ = TBC_.VLR_SUB;
}

void Lq26a::TOPEMENOR() {
    TBC_.TOPEMINIMO = concept_number(var("TopeMinimo"));
    if (TBC_.TOPEMINIMO <= 0) return;
    TBC_.TOPEMINIMO *= VSY.SAL_MIN_LEGA;
    // Below the lower limit the period value is 0 for every payment that follows.
    if (TBC_.TOPEMINIMO > Sal_Pro) TBC_.VLR_SUB = 0;
}

}  // namespace daycount_allowance
