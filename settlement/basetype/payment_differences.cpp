// The base-type policy's bases from what is still owed: a reported value less the
// retirement month's payments, a fixed value less what the payroll paid in the period, a
// reported value above the monthly salary less the previous period's payments, a reported
// percentage of a payment grouping's settlement lines, and the flexible share of the lines
// by the employee's association percentage.
#include <cstdint>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/periods.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "settlement/basetype/ldf90.h"
#include "settlement/contract.h"
#include "settlement/zelot.h"

namespace basetype {

namespace {

std::string num_payment_differences(double v) {
    return rt::num_text(v);
}

}  // namespace

void TPBASEMAN(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (rt::clip(t.CPTOPAGO.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    t.N_CON_PER = static_cast<std::uint8_t>(settlement::to_long(p.number_setting("Ldf:N_Con_Per")));
    if (t.N_CON_PER == 0) {
        p.ERROR = 1;
        return;
    }
    O_PERIODOS(LQE.F_RETIRO, t.DEBUG, 2);
    if (GLO.ANO.blank() || GLO.MES.blank() || GLO.PRD.blank()) {
        p.ERROR = 1;
        return;
    }
    const bool condition = !rt::clip(LEERCNDPRD(t.N_CON_PER)).empty();
    rt::Date F_RETIRO = LQE.F_RET_ANT;
    if (rt::upper(rt::clip(VLD.F_RET_INCL.str())) == "S") F_RETIRO = F_RETIRO - 1;
    // An open period with its condition set takes in the month before too.
    const int back = condition && CPR.ESTADO.blank() ? 1 : 0;
    const rt::Date start = rt::make_date(rt::month_of(F_RETIRO) - back, 1, rt::year_of(F_RETIRO));
    if (p.debugging())
        p.debug(" Tiene condicionador " + num_payment_differences(condition ? 1 : 0) + " Periodo " +
                GLO.ANO.str() + GLO.MES.str() + GLO.PRD.str() + " Fecha de Retiro " +
                rt::format_date(F_RETIRO, "@D6") + " CPR:ESTADO  " + CPR.ESTADO.str());
    p.w_vlr = O_BASENV(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
    const double payments = O_SALPRO(t.CPTOPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), start, F_RETIRO, 0);
    if (p.debugging())
        p.debug(" Base actual " + num_payment_differences(p.w_vlr) + " Pagos Mes Anterior " +
                num_payment_differences(payments));
    p.w_vlr = payments >= p.w_vlr ? 0 : p.w_vlr - payments;
}

void TPBASEVF(Ldf90& p) {
    Grptbc& t = p.TBD;
    t.VALORFIJO = p.number_setting("Ldf:ValorFijo") / 100;
    if (!(t.VALORFIJO > 0)) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = O_SALPRO(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                       EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    if (p.debugging())
        p.debug(" Valor Fijo " + num_payment_differences(t.VALORFIJO) + " Base Anterior " +
                num_payment_differences(p.w_vlr));
    // What the period paid comes off the fixed value; nothing when it paid as much.
    p.w_vlr = t.VALORFIJO > p.w_vlr ? t.VALORFIJO - p.w_vlr : 0;
}

void TPBASEAPA(Ldf90& p) {
    Grptbc& t = p.TBD;
    p.w_vlr = O_BASENV(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
    if (!(p.w_vlr > 0)) {
        p.ERROR = 1;
        return;
    }
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (rt::clip(t.CPTOPAGO.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    // Nothing is owed above the monthly salary.
    if (GLO.W_SALH_ACT * TNM.HORS_POR_MES >= p.w_vlr) {
        p.w_vlr = 0;
        p.ERROR = 1;
        return;
    }
    // The period before the month of the period range.
    const rt::Date end = rt::make_date(rt::month_of(GLO.F_I), 1, rt::year_of(GLO.F_I)) - 1;
    const rt::Date start = end - static_cast<std::int32_t>(TNM.DIAS_P) + 1;
    const double payments = O_SALPRO(t.CPTOPAGO.str(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), start, end, 0);
    if (p.debugging())
        p.debug(" Base actual " + num_payment_differences(p.w_vlr) + " Periodo Anterior " +
                num_payment_differences(payments));
    p.w_vlr = payments >= p.w_vlr ? 0 : p.w_vlr - payments;
}

void TPBASEPD(Ldf90& p) {
    Grptbc& t = p.TBD;
    const double percentage = O_BASENV(t.AGRUP_CPT_AC.str(), EMP.EMPLEADO.str(), 0);
    t.CPTOPAGO = p.setting("Ldf:CptoPago", 14);
    if (rt::clip(t.CPTOPAGO.str()).empty()) {
        p.ERROR = 1;
        return;
    }
    BASELQD(TBC.CONCEPTO.str(), t.CPTOPAGO.str());
    const double W_VLRB = p.LDV.VLRLQD;
    if (!(W_VLRB > 0)) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = W_VLRB * percentage / 100;
    if (p.debugging())
        p.debug(" Valor a liquidar " + num_payment_differences(p.w_vlr) + " Porcentaje " +
                num_payment_differences(percentage) + " W_VLRB$ " +
                num_payment_differences(W_VLRB));
}

void TPBASEFLE(Ldf90& p) {
    Grptbc& t = p.TBD;
    BASELQD(TBC.CONCEPTO.str(), t.AGRUP_CPT_AC.str());
    const double paid = p.LDV.VLRLQD;
    t.ASOCIACION = p.setting("Ldf:Asociacion", 4);
    t.CPTASOCIACION = p.setting("Ldf:CptAsociacion", 4);
    if (rt::clip(t.ASOCIACION.str()).empty() || rt::clip(t.CPTASOCIACION.str()).empty() ||
        !(paid > 0)) {
        p.ERROR = 1;
        return;
    }
    p.w_vlr = 0;
    rt::OpenedHere ase(ASE);
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.clip();
    ASE.ASOCIACION = rt::clip(t.ASOCIACION.str());
    ASE.CONCEPTO = rt::clip(t.CPTASOCIACION.str());
    if (!ASE.get(ASE.ASELLAVE)) {
        if (p.debugging())
            p.debug("Asociacion No encontrada  " + t.ASOCIACION.str() + " Para el concepto " +
                    t.CPTASOCIACION.str() + " Empleado " + EMP.EMPLEADO.clip());
        p.ERROR = 1;
        return;
    }
    // The flexible share over the rest: 20 % of a salary whose other 80 % are the lines.
    p.w_vlr = p.divided(paid * ASE.PORCENT, 100 - ASE.PORCENT, "TPBASEFLE porcentaje base");
    if (p.debugging())
        p.debug(" Valor a liquidar " + num_payment_differences(p.w_vlr) + " Base Pago " +
                num_payment_differences(paid) + " PORCENTAJE FLEXIBLE " +
                num_payment_differences(ASE.PORCENT) + " PORCENTAJE BASE " +
                num_payment_differences(100 - ASE.PORCENT));
    if (!(p.w_vlr > 0)) p.ERROR = 1;
}

}  // namespace basetype
