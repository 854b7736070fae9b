// The withholding worksheet: one MEFT row of kind "MLQ" per call of the policy, with the
// groupings used, every base, deduction, exemption and cap of the computation, the
// withholding and what the month already withheld, over a snapshot of the employee record;
// and the clearing of those values between two passes of the gross-up.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/meft.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/meft_row.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace withholding {

void Lq074::CREAR_MEFT() {
    // The worksheet's withholding by the concept's own "REDONDEO" (the code stays changed).
    GLO.TAB_C.buffer.REDONDEO = rt::fit_at_most(policy::variable("REDONDEO"), 8);
    REDONDEA_RET();
    rt::OpenedHere meft(MEFT);
    policy::start_meft_row();
    MEFT.TIPO_NOM = EMP.TIPO_NOM.clip();
    MEFT.CLASE_NOM = EMP.CLASE_NOM.clip();
    MEFT.ANO = GLO.ANO.clip();
    MEFT.MES = GLO.MES.clip();
    MEFT.PERIODO = GLO.PRD.clip();
    MEFT.EMPLEADO = EMP.EMPLEADO.clip();
    MEFT.CONCEPTO = CONCEPTOMEFT.clip();
    MEFT.PROCEDIMIENTO = EMP.PROCEDIMTO.clip();
    MEFT.PORCENTAJE = EMP.PORC_RFTE;
    if (EMP.PROCEDIMTO.clip() == "1" && up_is(TBC.GRABPORCMEFT.str(), "S"))
        MEFT.PORCENTAJE = LOC.PORC;
    MEFT.TIPO_RET = "ORDINARIA";
    MEFT.AGRUP_HRS = GRPPRF.GRV_BAS.clip();
    MEFT.AGRUP_ORD = GRPPRF.GRV_ORD.clip();
    MEFT.AGRUP_SBR = GRPPRF.GRV_SBR.clip();
    MEFT.AGRUP_EXT = GRPPRF.GRV_EXT.clip();
    MEFT.AGRUP_LEG = GRPPRF.GRV_LEG.clip();
    MEFT.AGRUP_BON = TBC.AGRUPTIKET.clip();
    MEFT.AGRUP_SALBON = TBC.AGRBASETIKET.clip();
    MEFT.AGRUP_DED = GRPPRF.DED_STP.clip();
    MEFT.AGRUP_RETEXE = GRPPRF.CPT_RFT.clip();
    MEFT.BASE_HRS = LOC.BASE_HRS;
    MEFT.BASE_ORD = LOC.BASE_ORD;
    MEFT.BASE_SBR = LOC.BASE_SBR;
    MEFT.BASE_EXT = LOC.BASE_EXT;
    MEFT.BASE_LEG = LOC.BASE_LEG;
    MEFT.BASE_BON = LOC.SAL_BONOS;
    MEFT.BASE_SALBON = LOC.BONOS;
    MEFT.BASE_DED = LOC.DED_CTOP;
    MEFT.BASE_RETEXE = LOC.DED_CTOPF;
    MEFT.BONOS_APLIC = TBC.REVMEFT.clip() == "S" ? wVlrTicketST : wVlrTicketorg;
    MEFT.DEDUCCION = LOC.DED_STOP;
    MEFT.RENTA_EXCENTA = LOC.DED_TOPEF;
    MEFT.RENTA_APLICADA = LOC.TOP_REXE;
    MEFT.SALUD_OBLIG = LOC.DED_SALUD;
    MEFT.VAR_VIVIENDA = LOC.VAR_VIVI;
    MEFT.VAR_SALUD_PREP = LOC.VAR_PREI;
    MEFT.VAR_DEPENDIENTE = LOC.VAR_DEPI;
    MEFT.VAR_01 = LOC.TOP_DEDAPV;
    MEFT.VAR_02 = rt::round_to(wDedTopAPV, 1);
    MEFT.VIVIENDA_APLIC = LOC.VAR_VIVF;
    MEFT.SALUD_PREP_APLI = LOC.VAR_PREF;
    MEFT.DEPEN_APLIC = LOC.VAR_DEPF;
    MEFT.BONO_APLIC = LOC.DEDUCFIN;
    MEFT.VALOR_VAR1 = LOC.TOTALDED;
    MEFT.VALOR_VAR2 = LOC.TOPEEXEN;
    MEFT.BASE1 = LOC.BASE1;
    MEFT.EXCENTO = LOC.EXENTOI;
    MEFT.EXENTO_APLIC = LOC.EXENTOF;
    MEFT.BASE2 = LOC.BASEGRVP;
    MEFT.BASEUVT = LOC.BASEGRV1;
    MEFT.RETENCION = LOC.RETENCION;
    MEFT.BASE = LOC.BASEGRVP;
    MEFT.TARIFA = LOC.PORC;
    MEFT.VLRUVT = LOC.VLRUVT;
    MEFT.VALOR1 = LOC.PAGOANT;
    MEFT.VALOR2 = LOC.DESFINAL;
    MEFT.VALOR3 = LOC.TOPE_DEF;
    MEFT.VALOR4 = LOC.DED_APV;
    MEFT.F_LIQ = rt::today();
    MEFT.USUARIO = WEP.USUARIO.clip();  // the user running the payroll
    MEFT.TIPO = "MLQ";
    MEFT.COMPANIA = GLO.CIAUSR.clip();
    MEFT.CONVENIO = GRPPRF.DED_TOP.clip();
    MEFT.AFV = LOC.VAR_ICETEX;
    MEFT.BENEF_PPG = LOC.VAR_INVEST;
    policy::add_meft_row();
}

void Lq074::LIMPIAR_MEFT() {
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    // LOC.DED_CTOPF and LOC.GROSSUP carry over from one pass to the next.
    for (double* v :
         {&LOC.BASE_HRS,  &LOC.BASE_ORD,   &LOC.BASE_SBR,  &LOC.BASE_EXT,   &LOC.BASE_LEG,
          &LOC.BONOS,     &LOC.SAL_BONOS,  &LOC.BONOS_APL, &LOC.DED_STOP,   &LOC.DED_CTOP,
          &LOC.DED_TOPEF, &LOC.TOP_REXE,   &LOC.VAR_VIVI,  &LOC.VAR_PREI,   &LOC.VAR_DEPI,
          &LOC.VAR_VIVF,  &LOC.VAR_PREF,   &LOC.VAR_DEPF,  &LOC.EXENTOI,    &LOC.EXENTOF,
          &LOC.TOTALDED,  &LOC.TOPE_DEF,   &LOC.DEDUCFIN,  &LOC.DED_SALUD,  &LOC.BASEGRV1,
          &LOC.BASEGRVP,  &LOC.BASE1,      &LOC.BASE2,     &LOC.RETENCION,  &LOC.PORC,
          &LOC.VLRUVT,    &LOC.PAGOANT,    &LOC.DESFINAL,  &LOC.TOPEEXEN,   &LOC.INGORG,
          &LOC.DED_APV,   &LOC.TOP_DEDAPV, &LOC.DEDAPVF,   &LOC.VAR_ICETEX, &LOC.VAR_INVEST,
          &LOC.RETENCT})
        *v = 0;
}

}  // namespace withholding
