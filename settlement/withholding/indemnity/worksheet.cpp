// The indemnity withholding's worksheet row "IND/BON": who, in which settlement period, the
// ticket groupings, every amount of the computation and the employee's profile.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/meft.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/withholding/indemnity/ldf91.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

void Ldf91::LIMPIARMEFT() {
    LOC = Ldf91Row{};
}

void Ldf91::CREAR_MEFT() {
    rt::OpenedHere meft(MEFT);
    meft_row_start("IND/BON", concept_code());
    MEFT.AGRUP_BON = TBD.AGRUPTIKET.clip();
    MEFT.AGRUP_SALBON = TBD.AGRBASETIKET.clip();
    MEFT.BASE_ORD = LOC.BASE_ORD;
    MEFT.BASE_DED = LOC.DED_CTOP;
    MEFT.BASE_RETEXE = LOC.BASEGRV;
    MEFT.DEDUCCION = LOC.DED_STOP;
    MEFT.RENTA_EXCENTA = LOC.TOPE40;
    MEFT.SALUD_OBLIG = LOC.DED_SALUD;
    MEFT.VAR_VIVIENDA = LOC.VAR_VIVI;
    MEFT.VAR_SALUD_PREP = LOC.VAR_PREI;
    MEFT.VAR_DEPENDIENTE = LOC.VAR_DEPI;
    MEFT.VAR_01 = LOC.TOTALDEDF;
    MEFT.VAR_02 = LOC.TOTALDEDUC;
    MEFT.VALOR_VAR1 = LOC.TOTALDED;
    MEFT.VALOR_VAR2 = LOC.TOPE_UVT;
    MEFT.BASE1 = LOC.BASE1;
    MEFT.BASEUVT = LOC.BASEGRV1;
    MEFT.EXCENTO = LOC.EXENTOI;
    MEFT.EXENTO_APLIC = LOC.EXENTOF;
    MEFT.BASE2 = LOC.TOPE_790;
    MEFT.BASE = LOC.INDEM1;
    MEFT.RETENCION = LOC.RETENCION;
    MEFT.TARIFA = LOC.PORC;
    MEFT.VALOR2 = LOC.DESFINAL;
    MEFT.VALOR4 = LOC.TOPE_EX;
    // The retirement date as the call sees it.
    MEFT.F_RETIRO = LQE.F_RETIRO;
    meft_row_add();
}

}  // namespace settlement_withholding
