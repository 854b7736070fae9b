// The contribution rate of a slice: from the concept's table, entered with the base in
// minimum wages (a pensioner's contributor type may switch to the pensioners' table, and
// the minimum wage may first be converted into the payment currency), or the enrolment's
// own rate for occupational risk and the family compensation fund.
#include <string>

#include "common/bram.h"
#include "common/incometax.h"
#include "common/rounding.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tcot.h"
#include "data/tables/tim.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contribution/lq67s.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace contribution {

namespace {

std::string up_lq67s_rate(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::string num_lq67s_rate(double v) {
    return rt::num_text(v);
}

}  // namespace

void Lq67s::POR_ESEAPORTE() {
    TIM.VAR_IMP_01 = RUVAK::MOD.QESE.buffer.APORTE;
    w_TImp = TIM.VAR_IMP_01 > 0 ? 1 : 0;
    if (debugging())
        debug(" Porcentaje de aporte por CAJA / Riesgos " + num_lq67s_rate(TIM.VAR_IMP_01));
}

// Two amounts run side by side: basetabla, the figure that enters the table, and w_Bas_Liq, which
// is lowered to basetabla when the salary was capped. basetabla starts as money and becomes a
// count of minimum wages if the minimum is positive; O_TABIMP then receives it.
void Lq67s::POR_TABLAIMPUESTOS() {
    TabCEntry& entry = GLO.TAB_C.buffer;
    if (debugging())
        debug(" Tabla de Impuestos a Buscar " + entry.TABLA.clip() + " w_Base_T$ " +
              num_lq67s_rate(w_Base_T) + " w_Bas_Liq$ " + num_lq67s_rate(w_Bas_Liq) +
              " TopeMaxSal " + TBC.TOPEMAXSAL.clip() + " TopeadoSal# " +
              num_lq67s_rate(TopeadoSal) + " Wsaltopeado$ " + num_lq67s_rate(Wsaltopeado) +
              " SalarioMes$ " + num_lq67s_rate(SalarioMes));
    // Must come before the search: it may replace TABLA in GLO.TAB_C.buffer, and entry is a
    // reference to that same buffer.
    OTRATABLA();
    basetabla = w_Base_T;
    // With "S" the table is entered with the month's salary instead of the contribution base,
    // taking the capped figure when TopeadoSal is 1.
    if (up_lq67s_rate(TBC.TOPEMAXSAL.str()) == "S")
        basetabla = TopeadoSal == 1 ? Wsaltopeado : SalarioMes;
    if (debugging())
        debug(" ANTES DE o_TabImp w_Base_T$ " + num_lq67s_rate(w_Base_T) + " basetabla$ " +
              num_lq67s_rate(basetabla) + " TopeMaxSal " + TBC.TOPEMAXSAL.clip() + " TopeadoSal# " +
              num_lq67s_rate(TopeadoSal) + " VSY:SAL_MIN_LEGA " + num_lq67s_rate(VSY.SAL_MIN_LEGA));
    // The conversion below works on this copy. Reloading it on each call keeps an amount already
    // converted from being converted again, and VSY.SAL_MIN_LEGA keeps its own value.
    VSYSAL_MIN_LEGA = VSY.SAL_MIN_LEGA;
    if (NOM.OTRAMND == 1) CONVERTIR_VSY_MOND();
    // A capped salary also caps the base of the contribution.
    if (TopeadoSal == 1 && basetabla < w_Bas_Liq) w_Bas_Liq = basetabla;
    if (debugging())
        debug(" ValorAdicIbc " + num_lq67s_rate(TBC.VALORADICIBC) + " w_Base_T$ " +
              num_lq67s_rate(w_Base_T) + " w_Bas_Liq$ " + num_lq67s_rate(w_Bas_Liq) +
              " basetabla$ " + num_lq67s_rate(basetabla));
    // Added after w_Bas_Liq was capped, so the addition can move the band that is entered but not
    // the base to liquidate.
    if (TBC.VALORADICIBC > 0) {
        basetabla += TBC.VALORADICIBC;
        trace_line(" Nueva basetabla$ " + num_lq67s_rate(basetabla) + " ValorAdicIbc " +
                   num_lq67s_rate(TBC.VALORADICIBC));
    }
    // The base in minimum wages; rounding with order 0 leaves the amount as it is.
    if (VSYSAL_MIN_LEGA > 0) {
        if (debugging())
            debug(" ANTES DE o_TabImp cONVERIR basetabla$ EN SALARIOS MINIMOS " +
                  num_lq67s_rate(basetabla) + " w_Base_T$ " + num_lq67s_rate(w_Base_T) +
                  " VSYSAL_MIN_LEGA$ " + num_lq67s_rate(VSYSAL_MIN_LEGA));
        // A base of 5,200,000 with a minimum of 1,300,000 enters the table as 4. Without a
        // positive minimum the division is skipped and the base stays in money.
        basetabla = rt::round_to(basetabla, 0) / VSYSAL_MIN_LEGA;
    }
    // The fraction decides the nudge below: 4.005 splits into 4 and 0.005 and is raised to 4.015,
    // while exactly 4 or 4.02 stays as it is. A payroll with OTRAMND 1 gets no nudge.
    basetablaENT = static_cast<double>(rt::to_whole(basetabla));
    basetablaDEC = basetabla - basetablaENT;
    if (debugging())
        debug(" basetabla$ " + num_lq67s_rate(basetabla) + " basetablaENT$ " +
              num_lq67s_rate(basetablaENT) + " basetablaDEC$ " + num_lq67s_rate(basetablaDEC) +
              " NOM:OTRAMND " + num_lq67s_rate(NOM.OTRAMND));
    // A fraction of a hundredth above a band limit enters the next band.
    if (NOM.OTRAMND != 1 && basetablaDEC > 0 && basetablaDEC < 0.01) basetabla += 0.01;
    if (debugging())
        debug(" basetabla$ " + num_lq67s_rate(basetabla) + " TBC:Tabla " + entry.TABLA.clip());
    w_TImp = O_TABIMP(entry.TABLA.str(), basetabla);
    // The integral salary's base replaces w_Base_T after basetabla has served the search, so it
    // has no effect on the band found.
    if (up_lq67s_rate(TBC.BASESALIN.str()) == "S" &&
        rt::equal_text(EMP.REL_LABORAL.str(), VSY.REL_SALIN.str()))
        w_Base_T = WbaseSalin;
    if (debugging())
        debug(" DESPUES DE o_TabImp  w_TImp# " + num_lq67s_rate(w_TImp) + " w_Base_T$ " +
              num_lq67s_rate(w_Base_T) + " w_Bas_Liq$ " + num_lq67s_rate(w_Bas_Liq) +
              " TBC:BaseSalin " + TBC.BASESALIN.clip() + " EMP:Rel_Laboral " +
              EMP.REL_LABORAL.clip() + " VSY:Rel_Salin " + VSY.REL_SALIN.clip() + " WbaseSalin$ " +
              num_lq67s_rate(WbaseSalin));
}

// The concept's table is replaced when TABLAFNDPEN is filled, the employee's contributor type
// exists in TCOT and that type is marked as pensioner. Each early return keeps the table as it
// was. The new name is written to the shared buffer, so later readers of TABLA see it too.
void Lq67s::OTRATABLA() {
    if (debugging())
        debug(" --Inicia OtraTabla TBC:Concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " LOC:CONCEPTOO " + LOC.CONCEPTOO.clip() + " GLO:w_Vac " + num_lq67s_rate(GLO.W_VAC));
    if (up_lq67s_rate(TBC.TABLAFNDPEN.str()).empty()) return;
    if (debugging())
        debug(" OtraTabla TablaFndPen " + TBC.TABLAFNDPEN.clip() + " EMP:TIPO_COTIZANTE " +
              EMP.TIPO_COTIZANTE.clip());
    rt::OpenedHere tcot(TCOT);
    TCOT.clear();
    TCOT.TIPO_COTIZANTE = EMP.TIPO_COTIZANTE.clip();
    // An unknown contributor type is traced and does not stop the run.
    if (!TCOT.get(TCOT.TCOTLLAVE)) {
        if (debugging())
            debug(" ERROR ABRIENDO TABLA TCOT " + rt::error_text() + " TCOT " +
                  std::to_string(rt::error_code()) + " EMP:TIPO_COTIZANTE " +
                  EMP.TIPO_COTIZANTE.clip());
        return;
    }
    if (debugging())
        debug(" TCOT:PENSIONADO " + TCOT.PENSIONADO.clip() + " TBC:Tabla " +
              GLO.TAB_C.buffer.TABLA.clip() + " TablaFndPen " + TBC.TABLAFNDPEN.clip());
    if (TCOT.PENSIONADO.clip() != "1") return;
    GLO.TAB_C.buffer.TABLA = TBC.TABLAFNDPEN.clip();
    if (debugging())
        debug(" Nueva tabla para pensionados " + TBC.TABLAFNDPEN.clip() + " EMP:TIPO_COTIZANTE " +
              EMP.TIPO_COTIZANTE.clip() + " TCOT:PENSIONADO " + TCOT.PENSIONADO.clip());
}

// Converts VSYSAL_MIN_LEGA in place, so the caller must load it first. The switch and the two
// currencies tested here are filled by CONTINUA_2_LIQ from the concept's parameters; if one is
// missing the minimum wage stays unconverted.
void Lq67s::CONVERTIR_VSY_MOND() {
    if (debugging())
        debug(" en convertir_vsy_mond tbc:concepto " + GLO.TAB_C.buffer.CONCEPTO.clip() +
              " TopeMND_PATRON " + TBC.TOPEMND_PATRON.clip() + " TopeMND_PAGO " +
              TBC.TOPEMND_PAGO.clip());
    if (TBC.TOPEOTRAMONEDA == 0 || TBC.TOPEMND_PATRON.blank() || TBC.TOPEMND_PAGO.blank()) return;
    VSYSAL_MIN_LEGA =
        O_MULTIPLEMND("", VSYSAL_MIN_LEGA, TBC.TOPEMND_PATRON.clip(), TBC.TOPEMND_PAGO.clip(), {},
                      {}, {}, GLO.TAB_C.buffer.REDONDEO.str(), TBC.DEBUG);
    if (debugging()) debug(" CONVERTIR MINIMO VSYSAL_MIN_LEGA$ " + num_lq67s_rate(VSYSAL_MIN_LEGA));
}

}  // namespace contribution
