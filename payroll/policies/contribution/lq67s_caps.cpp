// The cap revision of one slice of the contribution base and its contribution: the other
// employers' base taken off, the maximum in minimum wages (lowered by the other employers'
// base, converted into the payment currency, prorated to the slice's days) applied to the
// salary or to the total base, the integral salary's factor, the rate, the equalised
// computation base, the minimum, and the contribution with its rounding and fund split,
// accumulated over the slices of the concept.
#include <string>

#include "common/conceptvars.h"
#include "common/rounding.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tim.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace contribution {

using policy::read_param;

namespace {

// Settings read through this helper match in either letter case. Those compared on clip() alone,
// such as DIVTOPE, PM2PS1 and VERDEVOL, match a capital letter only.
std::string up_lq67s_caps(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_caps(double v) {
    return rt::num_text(v);
}

// A reference into the shared buffer, not a copy. VERIFIQUEAMA swaps CONCEPTO and TIPO there for a
// while, so a routine reads whatever concept stands in it at that moment.
TabCEntry& entry_lq67s_caps() {
    return GLO.TAB_C.buffer;
}

// A worker or system variable's number written in a setting.
std::uint8_t variable_number(std::string_view text) {
    const long long n = rt::to_whole(rt::to_number(text));
    // A number outside 1 to 255 becomes 0 instead of wrapping in the narrow type: "12" gives 12,
    // while "300" gives 0 and not 44.
    return n > 0 && n < 256 ? static_cast<std::uint8_t>(n) : 0;
}

}  // namespace

// Takes one slice from its raw bases to its contribution. The order matters: the other employers'
// base comes off before the cap is tested, the cap is applied before the integral factor, and the
// rate is looked up on the resulting w_Base_T. BASEAPLICAR then settles w_Bas_Liq, the amount the
// rate multiplies. The result is added to what GLO.W_VLR_LIQ already holds from earlier slices, so
// that field must not be cleared between the slices of a concept.
void Lq67s::REVISA_TOPE() {
    // Assume the slice counts; the exit for a missing rate sets this back to 0.
    Contabla = 1;
    if (debugging())
        debug(" ****REVISA_TOPE vertope maximo w_Base_T$ " + num_lq67s_caps(w_Base_T) +
              " Dias Mes Proy wDiaMes$ " + num_lq67s_caps(wDiaMes) + " w_Bas_Liq$ " +
              num_lq67s_caps(w_Bas_Liq) + " SalarioMes$ " + num_lq67s_caps(SalarioMes) +
              " Wsaltopeado$ " + num_lq67s_caps(Wsaltopeado) + " TopeadoSal# " +
              num_lq67s_caps(TopeadoSal));
    if (debugging())
        debug(" CONTINUAREVTAB# " + num_lq67s_caps(CONTINUAREVTAB) + " wDiaMesReal$ " +
              num_lq67s_caps(wDiaMesReal) + " wDiaMesRealT$ " + num_lq67s_caps(wDiaMesRealT));
    VALIDA_TOPE();
    VERTOPEMAX();
    if (debugging())
        debug(" despues de vertope maximo  " + num_lq67s_caps(w_Base_T) +
              " Dias Mes Proy wDiaMes$ " + num_lq67s_caps(wDiaMes) + " w_Bas_Liq$ " +
              num_lq67s_caps(w_Bas_Liq) + " SalarioMes$ " + num_lq67s_caps(SalarioMes) +
              " Wsaltopeado$ " + num_lq67s_caps(Wsaltopeado) + " TopeadoSal# " +
              num_lq67s_caps(TopeadoSal));
    const bool integral = rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str());
    // The part of an integral salary that contributes: a VLR_1 of 30 gives 0.70, and a VLR_1 of 0
    // leaves the whole salary.
    const double salary_share = 1.0 - TBC.VLR_1 / 100.0;
    // An integral salary contributes on its salary share.
    if (debugging())
        debug(" FactPresD25M " + TBC.FACTPRESD25M.clip() + " wDiaMesReal$ " +
              num_lq67s_caps(wDiaMesReal));
    if (up_lq67s_caps(TBC.FACTPRESD25M.str()) == "S" && integral) {
        // Both bases are reduced after the cap, so the cap was tested on the whole salary. With a
        // share of 0.70, a base of 10,000,000 becomes 7,000,000.
        w_Base_T *= salary_share;
        w_Bas_Liq *= salary_share;
        if (debugging())
            debug(" Base Total Por Salario Integral w_Base_T$ " + num_lq67s_caps(w_Base_T));
    }
    if (debugging())
        debug(" w_Base_T$  " + num_lq67s_caps(w_Base_T) + " BaseSalin " + TBC.BASESALIN.clip() +
              " EMP:Rel_Laboral " + EMP.REL_LABORAL.clip() + " VSY:Rel_Salin " +
              VSY.REL_SALIN.clip());
    // The rate of an integral salary may be looked up on the whole salary.
    if (up_lq67s_caps(TBC.BASESALIN.str()) == "S" && integral) {
        WbaseSalin = w_Base_T;
        // Scales the lookup base up by the share and leaves w_Bas_Liq alone. When the factor was
        // also applied above, 7,000,000 over 0.70 goes back to 10,000,000 for the lookup while the
        // contribution is still computed on the reduced base. WbaseSalin keeps the value from
        // before the scaling.
        w_Base_T = ratio(w_Base_T, salary_share, "factor de salario integral (Vlr_1 100)");
        if (debugging())
            debug(" Base salario integral PARA LA TABLA " + num_lq67s_caps(w_Base_T) +
                  " WbaseSalin$ " + num_lq67s_caps(WbaseSalin) + " TBC:Vlr_1 " +
                  num_lq67s_caps(TBC.VLR_1));
    }
    // Cleared before the lookup, so that the rate and the found mark of an earlier slice cannot
    // pass for this one's.
    TIM.VAR_IMP_01 = 0.0;
    w_TImp = 0;
    const std::string service_type = up_lq67s_caps(RUVAK::MOD.QESE.buffer.SERTIPO.str());
    if (debugging())
        debug(" ANTES DE BUSCAR factor a aplicar por QESE:SERTIPO " + service_type +
              " Tbc:VerDevol " + TBC.VERDEVOL.clip() + " QESE:APORTE " +
              num_lq67s_caps(RUVAK::MOD.QESE.buffer.APORTE));
    // Service types R and C get their rate through POR_ESEAPORTE; the others go to the tax table.
    // Either way w_TImp tells below whether a rate was found.
    if (service_type == "R" || service_type == "C")
        POR_ESEAPORTE();
    else
        POR_TABLAIMPUESTOS();
    // Without a rate the slice is not computed, unless a refund may still come of it.
    if (w_TImp < 1) {
        // This exit comes before GLO.MLQBASE is increased and before the worksheet figures are
        // written, so the slice leaves no trace in those totals.
        if (TBC.VERDEVOL.clip() != "S") {
            Contabla = 0;
            if (debugging())
                debug("No liquidado por Factor de Tabla de Impuestos " +
                      entry_lq67s_caps().TABLA.clip() + " no encontrado Contabla# " +
                      num_lq67s_caps(0));
            return;
        }
        // The slice goes on with a rate of zero. The worker variable named in VAREMPPORF can still
        // supply one further down.
        TIM.VAR_IMP_01 = 0.0;
        TIM.VAR_IMP_02 = 0.0;
        TIM.VAR_IMP_03 = 0.0;
    }
    // VLR_2 is the divisor of the rate in both places that use it below, so a missing or negative
    // value must be replaced before then. With 100, a VAR_IMP_01 of 400 means 4 percent.
    if (TBC.VLR_2 <= 0) TBC.VLR_2 = 100.0;
    // Must follow the rate lookup and precede the minimum control and the multiplication, since it
    // may replace w_Bas_Liq.
    BASEAPLICAR();
    // Whether the minimum control applies to the employee.
    BUSCACTLMIN = 0;
    read_param(TBC.AGRUPEMPCTLMIN, "AgrupEmpCtlMin");
    if (debugging()) debug(" Tbc:AgrupEmpCtlMin " + TBC.AGRUPEMPCTLMIN.clip());
    // With no group setting the control applies to everybody. Otherwise TIPAGRUPEMP decides how
    // the group is read.
    if (TBC.AGRUPEMPCTLMIN.blank()) {
        BUSCACTLMIN = 1;
    } else {
        read_param(TBC.TIPAGRUPEMP, "TipAgrupEmp");
        // A blank type counts as "I", the inclusive reading.
        if (TBC.TIPAGRUPEMP.blank()) TBC.TIPAGRUPEMP = "I";
        const bool grouped = up_lq67s_caps(TBC.AGRUPEMPCTLMIN.str()) == "S";
        const std::string kind = up_lq67s_caps(TBC.TIPAGRUPEMP.str());
        // "I" includes and "E" excludes: an employee with "S" gets the control under "I" and
        // escapes it under "E", and one without "S" the other way round. Another type leaves
        // BUSCACTLMIN at 0.
        if (kind == "I") BUSCACTLMIN = grouped ? 1 : 0;
        if (kind == "E") BUSCACTLMIN = grouped ? 0 : 1;
        if (debugging())
            debug(" Tbc:TipAgrupEmp " + TBC.TIPAGRUPEMP.clip() + " Tbc:AgrupEmpCtlMin " +
                  TBC.AGRUPEMPCTLMIN.clip());
    }
    if (debugging())
        debug(" BUSCACTLMIN# " + num_lq67s_caps(BUSCACTLMIN) + " GLO:w_vlr_liq " +
              num_lq67s_caps(GLO.W_VLR_LIQ));
    VlrMinAjuste = 0.0;
    if (BUSCACTLMIN == 1) {
        read_param(TBC.CTLMINIMO, "CtlMinimo");
        read_param(TBC.CTLMINNPAG, "CtlMinNPag");
        if (debugging())
            debug(" CtlMinNPag " + TBC.CTLMINNPAG.clip() + " Base CtlMinimo " +
                  TBC.CTLMINIMO.clip());
        // An "S" here skips the control for the slice, yet BUSCACTLMIN stays 1 for later readers.
        if (up_lq67s_caps(TBC.CTLMINNPAG.str()) != "S") CONTROLMINIMO();
    }
    if (debugging())
        debug(" antes de MnjFndCuenta GLO:w_vlr_liq " + num_lq67s_caps(GLO.W_VLR_LIQ) +
              " Base Liquidacion " + num_lq67s_caps(w_Bas_Liq) + " w_vlr_liqO$ " +
              num_lq67s_caps(w_vlr_liqO) + " Porcentaje fondo " + num_lq67s_caps(TIM.VAR_IMP_01) +
              " MnjFndCuenta " + TBC.MNJFNDCUENTA.clip() + " NEGATIVO# " +
              num_lq67s_caps(NEGATIVO) + " VarEmpPorF " + TBC.VAREMPPORF.clip());
    // A worker variable may replace the table's rate.
    if (!TBC.VAREMPPORF.blank()) {
        TBC.VAREMPPORTAB = LEERVRBTRB(variable_number(TBC.VAREMPPORF.str()));
        if (debugging())
            debug(" --VarEmpPorF " + TBC.VAREMPPORF.clip() + " VarEmpPorTab " +
                  num_lq67s_caps(TBC.VAREMPPORTAB) + " TIM:Var_Imp_01 " +
                  num_lq67s_caps(TIM.VAR_IMP_01));
        // A variable of zero or less leaves the table's rate in force. A positive one is scaled by
        // 1000 and later divided by VLR_2: with a VLR_2 of 1000, a variable of 4 ends as a rate of
        // 4 percent.
        if (TBC.VAREMPPORTAB > 0) {
            TIM.VAR_IMP_01 = TBC.VAREMPPORTAB * 1000.0;
            if (debugging())
                debug(" Se cambia TIM:Var_Imp_01 " + num_lq67s_caps(TIM.VAR_IMP_01) +
                      " VarEmpPorF " + TBC.VAREMPPORF.clip() + " VarEmpPorTab " +
                      num_lq67s_caps(TBC.VAREMPPORTAB));
        }
    }
    // Cleared before FNDCUENTA on both paths. The four figures are copied to the worksheet row at
    // the end, and an earlier slice's split must not show up there.
    LOC.CTASOLIDARIDAD = 0.0;
    LOC.CTASUBSISTENCIA = 0.0;
    LOC.PORCSOLIDARIDAD = 0.0;
    LOC.PORSUBSISTENCIA = 0.0;
    if (up_lq67s_caps(TBC.MNJFNDCUENTA.str()) == "S") {
        // The fund computed per account is the whole contribution.
        FNDCUENTA();
        // Added, not assigned, so the value of the earlier slices is kept. This path does no
        // rounding here and does not call REPARTEMINIMO.
        GLO.W_VLR_LIQ += LOC.W_VLR_LIQ;
        if (debugging())
            debug(" DESPUES DE MnjFndCuenta GLO:w_vlr_liq " + num_lq67s_caps(GLO.W_VLR_LIQ) +
                  " LOC:w_vlr_liq " + num_lq67s_caps(LOC.W_VLR_LIQ));
    } else {
        FNDCUENTA();
        // The value accumulated so far is taken after FNDCUENTA, as are the rate and the base, so
        // anything that call changes in them takes part in the computation.
        w_vlr_liqO = GLO.W_VLR_LIQ;
        const double rate = TIM.VAR_IMP_01 / TBC.VLR_2;
        const double base = w_Bas_Liq;
        // For example, 100,000 accumulated and a base of 1,000,000 at 4 percent leave 60,000. The
        // split into fund parts below is not reached.
        if (NEGATIVO == 1) {
            // A reversal: the contribution with its sign turned, unrounded and unsplit.
            GLO.W_VLR_LIQ = -(base * rate / 100.0) + w_vlr_liqO;
        } else {
            // The rounding touches this slice's own value before the earlier total is added: "C"
            // to a multiple of 100, "U" to a whole unit, any other code not at all. Rounding the
            // sum instead would round the earlier slices twice.
            const std::string rounding = up_lq67s_caps(entry_lq67s_caps().REDONDEO.str());
            const double value = rate * base / 100.0;
            if (rounding == "C")
                GLO.W_VLR_LIQ = rt::round_to(value, 100) + w_vlr_liqO;
            else if (rounding == "U")
                GLO.W_VLR_LIQ = rt::round_to(value, 1) + w_vlr_liqO;
            else
                GLO.W_VLR_LIQ = value + w_vlr_liqO;
            // The fund's two parts of the whole accumulated value, when the row has them.
            const double fund = LOC.PORCSOLIDARIDAD + LOC.PORSUBSISTENCIA;
            // The test also guards the division. The second part is the remainder rather than a
            // rounded share, so the two always add up to the total: 10,000 with shares of 0.5 and
            // 0.2 gives 7,143 and 2,857. Since the whole accumulated value is split anew, these
            // figures replace those of the slice before and must not be summed.
            if (fund != 0) {
                LOC.CTASOLIDARIDAD = rt::round_to(GLO.W_VLR_LIQ / fund * LOC.PORCSOLIDARIDAD, 1);
                LOC.CTASUBSISTENCIA = GLO.W_VLR_LIQ - LOC.CTASOLIDARIDAD;
            }
        }
        if (debugging())
            debug(" 1. DESPUES DE MnjFndCuenta GLO:w_vlr_liq " + num_lq67s_caps(GLO.W_VLR_LIQ) +
                  " w_vlr_liqO$ " + num_lq67s_caps(w_vlr_liqO) + " LOC:CTASOLIDARIDAD " +
                  num_lq67s_caps(LOC.CTASOLIDARIDAD) + " LOC:CTASUBSISTENCIA " +
                  num_lq67s_caps(LOC.CTASUBSISTENCIA) + " GLO:MLQPRO_BASE " +
                  num_lq67s_caps(GLO.MLQPRO_BASE) + " LOC:PORCSOLIDARIDAD " +
                  num_lq67s_caps(LOC.PORCSOLIDARIDAD) + " LOC:PORSUBSISTENCIA " +
                  num_lq67s_caps(LOC.PORSUBSISTENCIA) + " NEGATIVO# " + num_lq67s_caps(NEGATIVO) +
                  " TBC:REDONDEO " + entry_lq67s_caps().REDONDEO.clip());
        REPARTEMINIMO();
    }
    // The base is accumulated over the slices, while the rate on the next line is overwritten, so
    // after several slices it holds the last one's.
    GLO.MLQBASE += w_Bas_Liq;
    GLO.MLQPRO_BASE = TIM.VAR_IMP_01 / TBC.VLR_2;
    VERSIAPLICASUBSITENCIA();
    // The rate and the fund's figures for the worksheet row.
    TabNEntry& n = GLO.TAB_N.buffer;
    // Copied after VERSIAPLICASUBSITENCIA, so the row receives the fund figures as that call
    // leaves them.
    n.PORCENTAJE = GLO.MLQPRO_BASE;
    n.PORC_F_SOLIDARIDAD = LOC.PORCSOLIDARIDAD;
    n.PORC_F_SUBSISTENCIA = LOC.PORSUBSISTENCIA;
    n.VALOR_F_SOLIDARIDAD = LOC.CTASOLIDARIDAD;
    n.VALOR_F_SUBSISTENCIA = LOC.CTASUBSISTENCIA;
    if (debugging())
        debug(" Valor Liquidado " + num_lq67s_caps(GLO.W_VLR_LIQ) + " w_Bas_Liq$ " +
              num_lq67s_caps(w_Bas_Liq) + " GLO:F_Sal_R " + rt::format_date(GLO.F_SAL_R, "d6.") +
              " factor " + num_lq67s_caps(TIM.VAR_IMP_01) + " Vlr_2 " + num_lq67s_caps(TBC.VLR_2) +
              " CtlMinimo " + TBC.CTLMINIMO.clip() + " Concepto " +
              entry_lq67s_caps().CONCEPTO.clip() + " devol# " + num_lq67s_caps(devol) +
              " GLO:w_Vac " + num_lq67s_caps(GLO.W_VAC) + " Campo_2 " + TBC.CAMPO_2.clip());
    RUTINA_MESTRI();
    ASUMEPORC();
    // A refund mark is good for one slice; left set, it would carry over into the next.
    devol = 0;
}

// Takes LOC.OTRABASE off both bases, so that the cap is tested on what remains. The kinds "RSV"
// and "CF" keep their bases whole. There is no floor: 1,000,000 less 1,200,000 leaves -200,000,
// and VERTOPEMAX then returns before any capping.
void Lq67s::VALIDA_TOPE() {
    if (debugging())
        debug(" --Inicia VALIDA_TOPE TBC:Concepto " + entry_lq67s_caps().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_caps(GLO.W_VAC) +
              " GLO:w_vlr_liq " + num_lq67s_caps(GLO.W_VLR_LIQ) + " wDiaMesReal$ " +
              num_lq67s_caps(wDiaMesReal) + " wDiaMesRealT$ " + num_lq67s_caps(wDiaMesRealT));
    if (debugging())
        debug(" LOC:OTRABASE " + num_lq67s_caps(LOC.OTRABASE) + " AdicSal " + TBC.ADICSAL.clip());
    const std::string kind = up_lq67s_caps(TBC.ADICSAL.str());
    if (LOC.OTRABASE > 0 && kind != "RSV" && kind != "CF") {
        w_Bas_Liq -= LOC.OTRABASE;
        w_Base_T -= LOC.OTRABASE;
    }
    if (debugging())
        debug(" Base final " + num_lq67s_caps(w_Bas_Liq) + " w_Base_T$ " +
              num_lq67s_caps(w_Base_T) + " GLO:w_vlr_liq " + num_lq67s_caps(GLO.W_VLR_LIQ));
}

// Chooses the amount the rate multiplies. "S" takes the base the rate was looked up on, "BO" takes
// that base less a fixed amount, and any other mode keeps the slice's own w_Bas_Liq.
void Lq67s::BASEAPLICAR() {
    if (debugging())
        debug(" --Inicia BASEAPLICAR TBC:Concepto " + entry_lq67s_caps().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_caps(GLO.W_VAC));
    const std::string mode = up_lq67s_caps(TBC.BASEIGPORC.str());
    if (debugging())
        debug(" BASEAPLICAR, BaseIgPorc " + mode + " w_Bas_Liq$ " + num_lq67s_caps(w_Bas_Liq) +
              " w_Base_T$ " + num_lq67s_caps(w_Base_T));
    if (mode == "S") {
        w_Bas_Liq = w_Base_T;
    } else if (mode == "BO") {
        // A fixed amount off the rate's base, 13,000 unless the concept gives one.
        TBC.BASEFIJARST = policy::number("BaseFijaRst") / 100;
        // The setting is written in hundredths: 1300000 stands for 13,000. Zero or a negative
        // number falls back to the default.
        if (TBC.BASEFIJARST <= 0) TBC.BASEFIJARST = 13000.0;
        w_Bas_Liq = w_Base_T - TBC.BASEFIJARST;
        // A base below the fixed amount contributes nothing: 10,000 less 13,000 becomes 0 and not
        // a negative contribution.
        if (w_Bas_Liq <= 0) w_Bas_Liq = 0.0;
        if (debugging())
            debug(" Por BaseIgPorc= BO e w_Bas_Liq$ " + num_lq67s_caps(w_Bas_Liq) +
                  " Restando Variable BaseFijaRst " + num_lq67s_caps(TBC.BASEFIJARST) +
                  " w_Base_T$ " + num_lq67s_caps(w_Base_T));
    }
    if (debugging())
        debug(" Nueva Base Liquidacion despues de igualarla a la del porcentaje w_Bas_Liq$ " +
              num_lq67s_caps(w_Bas_Liq) + " Base del Porcentaje w_Base_T$ " +
              num_lq67s_caps(w_Base_T));
}

// The per-hour proration of an amount over a number of days.
static double per_hour(const Lq67s& p, double amount, double days) {
    // With a Fact of 1, 15 days of 8 hours and 240 hours a month, 3,000,000 gives 12,500 an hour
    // and 1,500,000 for the slice. Fact scales the result, so 0.5 would halve it.
    return p.Fact * days * TNM.HRS_DIA * p.ratio(amount, TNM.HORS_POR_MES, "horas por mes");
}

// Works out the cap in money and applies it in one of three ways: to the monthly salary alone
// (TOPEMAXSAL), to a base projected to the month (PM2PS1 "P"), or to the slice's base with a cap
// prorated to its days. The cap and the base it is compared with must cover the same span of days,
// and that is why the proration depends on the mode. Without a cap or a positive base it returns
// with both bases untouched.
void Lq67s::VERTOPEMAX() {
    if (debugging())
        debug(" --Inicia verTopeMax TBC:Concepto " + entry_lq67s_caps().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_caps(GLO.W_VAC) +
              " VENCIMIN# " + num_lq67s_caps(VENCIMIN) + " wDiaMesReal$ " +
              num_lq67s_caps(wDiaMesReal));
    // The cap in minimum wages: the year's system variable, or the concept's own.
    if (TBC.N_VAR_SYS > 0) {
        N_salarios_Min = LEERVRBSYS(TBC.N_VAR_SYS);
        if (debugging())
            debug(" por Variable Varsys  " + num_lq67s_caps(TBC.N_VAR_SYS) + " N_salarios_Min$ " +
                  num_lq67s_caps(N_salarios_Min) + " VSY:SAL_MIN_LEGA " +
                  num_lq67s_caps(VSY.SAL_MIN_LEGA) + " w_Base_T$ " + num_lq67s_caps(w_Base_T) +
                  " Tbc:DivTope " + TBC.DIVTOPE.clip());
    }
    // Tested second on purpose of precedence: a TOPEMAX on the concept overrides the system
    // variable read above.
    if (TBC.TOPEMAX > 0) {
        N_salarios_Min = TBC.TOPEMAX;
        if (debugging())
            debug(" por TopeMax  " + num_lq67s_caps(TBC.TOPEMAX) + " N_salarios_Min$ " +
                  num_lq67s_caps(N_salarios_Min) + " VSY:SAL_MIN_LEGA " +
                  num_lq67s_caps(VSY.SAL_MIN_LEGA) + " w_Base_T$ " + num_lq67s_caps(w_Base_T) +
                  " Tbc:DivTope " + TBC.DIVTOPE.clip());
    }
    if (N_salarios_Min <= 0) return;
    if (TBC.DIVTOPE.clip() == "S") {
        // The number may be written in hundredths: 2500 becomes 25 minimum wages.
        N_salarios_Min /= 100;
        if (debugging()) debug(" Nuevo tope en salarios minimos " + num_lq67s_caps(N_salarios_Min));
    }
    // For example, 25 minimum wages of 1,000,000 make a cap of 25,000,000.
    wTopMax = N_salarios_Min * VSY.SAL_MIN_LEGA;
    if (debugging())
        debug(" wTopMax$  " + num_lq67s_caps(wTopMax) + " N_salarios_Min$ " +
              num_lq67s_caps(N_salarios_Min) + " VSY:SAL_MIN_LEGA " +
              num_lq67s_caps(VSY.SAL_MIN_LEGA) + " w_Base_T$ " + num_lq67s_caps(w_Base_T));
    if (w_Base_T <= 0) return;
    // The other employers' base is subtracted before the conversion, so the worker variable has to
    // be in the currency of the minimum wage. In the reverse order an unconverted amount would
    // come off a converted cap.
    VALIDATOPEMP();
    VETOPEOTRAMONEDA();
    // The monthly cap is saved before any proration because TOPEMAXSAL compares it with
    // SalarioMes, a monthly figure. Saved later, a 15-day slice could cap a month's salary at half
    // the limit.
    wTopMaxSalMesO = wTopMax;
    wTopMaxSalMes = wTopMax;
    if (debugging())
        debug("  ---Tope Maximo wTopMax$ " + num_lq67s_caps(wTopMax) + " w_Base_T$ " +
              num_lq67s_caps(w_Base_T) + " Pm2Ps1 " + TBC.PM2PS1.clip() + " wDiaMes$ " +
              num_lq67s_caps(wDiaMes) + " w_Bas_Liq$ " + num_lq67s_caps(w_Bas_Liq) +
              " TopeMaxSal " + TBC.TOPEMAXSAL.clip() + " SalarioMes$ " +
              num_lq67s_caps(SalarioMes) + " wTopMaxSalMes$ " + num_lq67s_caps(wTopMaxSalMes));
    const bool projection_mode = TBC.PM2PS1.clip() == "P";
    // In mode "P" the total base stands for a month, so the cap stays monthly and the slice's base
    // is prorated after capping.
    if (!projection_mode) VERSIPROYECTATOPE();
    if (debugging())
        debug("     Tope Maximo despues de versiproyectatope wTopMax$ " + num_lq67s_caps(wTopMax) +
              " Pm2Ps1 " + TBC.PM2PS1.clip() + " ProyectaTope " + TBC.PROYECTATOPE.clip());
    TOPEDAO = 0;
    LOC.TOPEMAXA = 0.0;
    // A 31-day slice may count 30 days.
    const auto day_31 = [&] {
        // Exactly 31 is changed; 28 and 29 stay as they are. The new value stays in wDiaMes for
        // the steps that follow.
        if (up_lq67s_caps(TBC.CTROL31.str()) == "S" && wDiaMes == 31) wDiaMes = 30;
    };
    day_31();
    if (debugging())
        debug(" Tbc:Ctrol31" + TBC.CTROL31.clip() + " wDiaMes$ " + num_lq67s_caps(wDiaMes));
    // The cap on the salary alone: the total base is not capped then.
    if (up_lq67s_caps(TBC.TOPEMAXSAL.str()) == "S") {
        // A salary of 30,000,000 under a cap of 25,000,000 gives a Wsaltopeado of 25,000,000, and
        // 15 days of 8 hours over 240 make a w_Bas_Liq of 12,500,000 when Fact is 1. The days come
        // from TNM.DIAS_P here, not from wDiaMes. A salary at or under the cap leaves w_Bas_Liq
        // alone.
        if (wTopMaxSalMes < SalarioMes) {
            TopeadoSal = 1;
            Wsaltopeado = SalarioMes < wTopMaxSalMesO ? SalarioMes : wTopMaxSalMesO;
            w_Bas_Liq = Fact * TNM.DIAS_P * TNM.HRS_DIA *
                        ratio(Wsaltopeado, TNM.HORS_POR_MES, "horas por mes");
        }
        if (debugging())
            debug("     Por Tbc:TopeMaxSal " + TBC.TOPEMAXSAL.clip() + " w_Bas_Liq$ " +
                  num_lq67s_caps(w_Bas_Liq) + " Wsaltopeado$ " + num_lq67s_caps(Wsaltopeado) +
                  " wTopMaxSalMes$ " + num_lq67s_caps(wTopMaxSalMes) + " SalarioMes$ " +
                  num_lq67s_caps(SalarioMes) + " wTopMaxSalMesO$ " +
                  num_lq67s_caps(wTopMaxSalMesO) + " TopeadoSal# " + num_lq67s_caps(TopeadoSal));
        // Leaves with TOPEDAO at 0 and without BUSBASPROY, which belongs to a capped total base.
        return;
    }
    APLICATOPE = 0.0;
    const bool by_month =
        up_lq67s_caps(TBC.BSCVAC_VECT.str()) == "C" || up_lq67s_caps(TBC.BSCVAC_VECT.str()) == "A";
    const std::string projection = up_lq67s_caps(TBC.TPPROYECTA.str());
    // The cap of a vacation month prorated to its days, once.
    const auto prorate_once = [&] {
        // Two places below may ask for this proration, and the mark keeps the second from
        // repeating it. For 12 days 25,000,000 becomes 10,000,000; done twice it would drop to
        // 4,000,000. A month of 30 days needs none.
        if (wDiaMes != 30 && APLICATOPE == 0) {
            wTopMax = wTopMax / 30 * wDiaMes;
            APLICATOPE = 1.0;
        }
    };
    // Under "PF" the base is compared with the prorated cap. Under "BF" it is compared with the
    // unprorated one, and the proration comes only once the base has exceeded it.
    if (by_month && projection == "PF") prorate_once();
    if (debugging())
        debug(" ****w_Base_T$ " + num_lq67s_caps(w_Base_T) + " wTopMax$ " +
              num_lq67s_caps(wTopMax) + " Ctrol31 " + TBC.CTROL31.clip() + " wDiaMes$ " +
              num_lq67s_caps(wDiaMes) + " TopeMaxSal " + TBC.TOPEMAXSAL.clip() + " w_Bas_Liq$ " +
              num_lq67s_caps(w_Bas_Liq) + " APLICATOPE$ " + num_lq67s_caps(APLICATOPE));
    // A base equal to the cap does not count as capped. TOPEMAXA records the cap as it stands at
    // this comparison, before a later proration.
    if (w_Base_T > wTopMax) {
        LOC.TOPEMAXA = wTopMax;
        TOPEDAO = 1;
        day_31();
        if (debugging())
            debug("        loc:topemaxa " + num_lq67s_caps(LOC.TOPEMAXA) + " Ctrol31 " +
                  TBC.CTROL31.clip() + " wDiaMes$ " + num_lq67s_caps(wDiaMes));
        if (projection_mode) {
            w_Base_T = wTopMax;
            // Marks the projections whose slice base is not rebuilt from the capped month.
            reviproy = (projection == "BF" || projection == "PF") ? 1 : 0;
            if (debugging())
                debug(" 1.2. reviproy# " + num_lq67s_caps(reviproy) + " w_Bas_Liq$ " +
                      num_lq67s_caps(w_Bas_Liq) + " wTopMax$ " + num_lq67s_caps(wTopMax) +
                      " Tbc:BscVac_vect " + TBC.BSCVAC_VECT.clip());
            if (reviproy == 0) {
                // The capped month is brought down to the slice's days, replacing the slice's
                // former base.
                w_Bas_Liq = per_hour(*this, w_Base_T, wDiaMes);
            } else if (by_month) {
                prorate_once();
                // The prorated cap can lower the slice's base but never raise it: a base of
                // 8,000,000 under a cap of 10,000,000 stays.
                if (wTopMax < w_Bas_Liq) w_Bas_Liq = wTopMax;
            }
            if (debugging())
                debug(" 1.3. w_Bas_Liq$ " + num_lq67s_caps(w_Bas_Liq) + " wDiaMes$ " +
                      num_lq67s_caps(wDiaMes));
        } else {
            // Outside mode "P" the cap has already been through VERSIPROYECTATOPE, so it serves
            // both bases without further proration.
            w_Base_T = wTopMax;
            w_Bas_Liq = wTopMax;
            if (debugging())
                debug(" 2. Base Total " + num_lq67s_caps(w_Base_T) + " wTopMax$ " +
                      num_lq67s_caps(wTopMax) + " Base Liquidacion " + num_lq67s_caps(w_Bas_Liq));
        }
        // Comes last because it may turn the capped w_Base_T into a monthly figure for the rate
        // lookup; the comparison with the cap must be over by then.
        BUSBASPROY();
        return;
    }
    // A month of more than 30 days brought back to the payroll type's month.
    if (projection == "BF" && wDiaMes > 30) {
        // Only an uncapped base gets here. With 240 hours a month and 8 a day, 3,100,000 over 31
        // days becomes 3,000,000. When CTROL31 has turned 31 into 30, the step is skipped.
        w_Base_T = w_Base_T / wDiaMes * ratio(TNM.HORS_POR_MES, TNM.HRS_DIA, "horas por dia");
        if (debugging())
            debug(" 5. Base Total " + num_lq67s_caps(w_Base_T) + " wDiaMes$ " +
                  num_lq67s_caps(wDiaMes));
    }
    if (debugging())
        debug(" fin ver Tope Maximo " + num_lq67s_caps(wTopMax) + " w_Base_T$ " +
              num_lq67s_caps(w_Base_T) + " Pm2Ps1 " + TBC.PM2PS1.clip() + " wDiaMes$ " +
              num_lq67s_caps(wDiaMes) + " w_Bas_Liq$ " + num_lq67s_caps(w_Bas_Liq));
}

// Reads the concept's ValidaTopEMP setting and lowers the cap only when it is "S". It works on
// wTopMax, which must already be in money.
void Lq67s::VALIDATOPEMP() {
    LOC.VALOREMPTOP = 0.0;
    TBC.VALIDATOPEMP = VARCPTGEN(entry_lq67s_caps().CONCEPTO.str(), "Ag", "Ag", "ValidaTopEMP");
    if (debugging()) debug(" --Inicia validaTopEMP ValidaTopEMP " + TBC.VALIDATOPEMP.clip());
    if (TBC.VALIDATOPEMP.clip() != "S") return;
    VAREMPLEADO();
    MULTIPLEEMP();
}

void Lq67s::VAREMPLEADO() {
    // The base the employee contributes on with other employers lowers the cap.
    TBC.NROVAREMP = static_cast<std::int32_t>(rt::to_whole(
        rt::to_number(VARCPTGEN(entry_lq67s_caps().CONCEPTO.str(), "Ag", "Ag", "NroVarEMP"))));
    if (debugging()) debug("   NroVarEMP " + num_lq67s_caps(TBC.NROVAREMP));
    if (TBC.NROVAREMP <= 0) return;
    // The variable's number travels as one byte. A number above 255 is sent as 0, since a plain
    // cast would wrap 268 to 12 and read another variable. N_salarios_Min holds an amount of money
    // from here on, no longer a count of minimum wages; the cap was computed before.
    N_salarios_Min = LEERVRBTRB(static_cast<std::uint8_t>(TBC.NROVAREMP > 255 ? 0 : TBC.NROVAREMP));
    if (debugging())
        debug("   NroVarEMP " + num_lq67s_caps(TBC.NROVAREMP) + " Valor de la variable " +
              num_lq67s_caps(N_salarios_Min) + " wTopMax$ " + num_lq67s_caps(wTopMax));
    if (N_salarios_Min <= 0) return;
    wTopMax -= N_salarios_Min;
    // A cap used up elsewhere stops at zero: 25,000,000 less 30,000,000 gives 0. VETOPEOTRAMONEDA
    // then skips the conversion, and any positive total base exceeds the cap.
    if (wTopMax <= 0) wTopMax = 0.0;
    if (debugging()) debug("   Nuevo wTopMax$ " + num_lq67s_caps(wTopMax));
}

// Several employers are handled through the worker variable alone.
void Lq67s::MULTIPLEEMP() {}

void Lq67s::VETOPEOTRAMONEDA() {
    if (debugging())
        debug(" --Inicia vetopeotramoneda TBC:Concepto " + entry_lq67s_caps().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_caps(GLO.W_VAC));
    if (debugging())
        debug(" tbc:concepto " + entry_lq67s_caps().CONCEPTO.clip() + " TopeOtraMoneda " +
              num_lq67s_caps(TBC.TOPEOTRAMONEDA));
    // The conversion needs a positive cap, the switch and both currencies; if one is missing the
    // cap keeps its currency.
    if (wTopMax <= 0 || TBC.TOPEOTRAMONEDA == 0 || TBC.TOPEMND_PATRON.blank() ||
        TBC.TOPEMND_PAGO.blank())
        return;
    if (debugging())
        debug(" tbc:concepto " + entry_lq67s_caps().CONCEPTO.clip() + " TopeMND_PATRON " +
              TBC.TOPEMND_PATRON.clip());
    if (debugging())
        debug(" tbc:concepto " + entry_lq67s_caps().CONCEPTO.clip() + " TopeMND_PAGO " +
              TBC.TOPEMND_PAGO.clip());
    wTopMax = O_MULTIPLEMND("", wTopMax, TBC.TOPEMND_PATRON.clip(), TBC.TOPEMND_PAGO.clip(), {}, {},
                            {}, entry_lq67s_caps().REDONDEO.str(), TBC.DEBUG);
}

// Prorates the monthly cap to the slice, so that it can be compared with a base that covers only
// those days. It changes wTopMax alone; the monthly copies taken by VERTOPEMAX stay whole for the
// salary cap.
void Lq67s::VERSIPROYECTATOPE() {
    if (debugging())
        debug(" --Inicia versiproyectatope TBC:Concepto " + entry_lq67s_caps().CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_caps(GLO.W_VAC));
    if (debugging()) debug(" versiproyectatope wDiaMes$ " + num_lq67s_caps(wDiaMes));
    // Without days the cap stays whole; prorating would bring it to zero and wipe out the base.
    if (wDiaMes <= 0) return;
    read_param(TBC.PROYECTATOPE, "ProyectaTope");
    const std::string mode = up_lq67s_caps(TBC.PROYECTATOPE.str());
    if (debugging())
        debug(" ProyectaTope " + mode + " wTopMax$ " + num_lq67s_caps(wTopMax) + " Fact$ " +
              num_lq67s_caps(Fact));
    // A missing setting prorates like "S". For 25,000,000, 15 days of 8 hours over 240 and a Fact
    // of 0.5, "S" gives 6,250,000, while "D" leaves Fact out and gives 12,500,000. An unlisted
    // mode keeps the cap whole.
    if (mode.empty() || mode == "S") {
        wTopMax = per_hour(*this, wTopMax, wDiaMes);
    } else if (mode == "C") {
        // A part-time employee keeps the whole cap.
        if (EMP.JORNADA.clip() != "P") wTopMax = per_hour(*this, wTopMax, wDiaMes);
    } else if (mode == "D") {
        wTopMax = wDiaMes * TNM.HRS_DIA * ratio(wTopMax, TNM.HORS_POR_MES, "horas por mes");
    }
    if (debugging())
        debug(" wTopMax$ " + num_lq67s_caps(wTopMax) + " emp:JORNADA " + EMP.JORNADA.clip() +
              " Fact$ " + num_lq67s_caps(Fact) + " wDiaMes$ " + num_lq67s_caps(wDiaMes));
}

// The reverse of the proration by hours, without Fact: 12,500,000 over 15 days of 8 hours, times
// 240, gives 25,000,000. Only w_Base_T changes, so the rate is looked up on a month's income while
// w_Bas_Liq keeps the slice's amount.
void Lq67s::BUSBASPROY() {
    if (debugging())
        debug(" --Inicia BusBasProy " + TBC.BUSBASPROY.clip() + " TBC:Concepto " +
              entry_lq67s_caps().CONCEPTO.clip() + " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() +
              " GLO:w_Vac " + num_lq67s_caps(GLO.W_VAC) + " Pm2Ps1 " + TBC.PM2PS1.clip() +
              " wDiaMes$ " + num_lq67s_caps(wDiaMes) + " w_Base_T$ " + num_lq67s_caps(w_Base_T));
    if (rt::upper(TBC.BUSBASPROY.str()) != "S" || TBC.PM2PS1.clip() != "P") return;
    // A capped base projected back to a whole month to find the rate.
    w_Base_T = ratio(w_Base_T, wDiaMes * TNM.HRS_DIA, "dias por horas del dia") * TNM.HORS_POR_MES;
    if (debugging())
        debug(" Tope Maximo Proyectado para buscar porcentaje " + num_lq67s_caps(w_Base_T) +
              " wDiaMes$ " + num_lq67s_caps(wDiaMes));
}

}  // namespace contribution
