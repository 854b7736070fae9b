// The PILA posting's split of an entry by the employee's payroll values of the month: one
// share per structure combination of the payroll, in proportion to its value, the last
// share taking the remainder, each on its combination's structure; the employee's and the
// return line's records as they were afterwards.
#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {

void WicContMua::DISTRIB_QPAR_MLQ() {
    const double value = VLR_LIQ;
    TOSK::MOD.VlrCta = value;
    vlr_cta = value;
    DNOM.clear();
    if (DistribQMLQD_QPAR()) return;
    // No share: the whole entry, undistributed.
    TOSK::MOD.VlrCta = value;
    VALORAPOR = value;
    BUSCA_CCU_QPAR();
}

void WicContMua::DISTRIB_AMA_MLQ() {
    const double value = TOSK::MOD.VlrCta;
    vlr_cta = value;
    DNOM.clear();
    if (DistribQMLQD_()) return;
    TOSK::MOD.VlrCta = value;
    BUSCA_CCU_AMA();
}

bool WicContMua::DistribQMLQD_QPAR() {
    return spread_over_payroll(true);
}

bool WicContMua::DistribQMLQD_() {
    return spread_over_payroll(false);
}

bool WicContMua::spread_over_payroll(bool parafiscal) {
    if (QMLQD.empty()) return false;
    if (VALORTOT == 0) {
        // No proportion of a total of 0: the entry goes undistributed.
        trace_line(" DISTRIBUCION POR NOMINA SIN VALORES empleado " + EMP.EMPLEADO.clip() +
                   " concepto " + (parafiscal ? PPR.CODIGO.clip() : CONCEPTO) + " LOC:VALORTOT 0");
        return false;
    }
    // Each share lays its combination over these; they come back after the entry.
    const rt::RecordSnapshot employee = EMP.snapshot(), line = MUA.snapshot();
    const Structure structure = est;
    const std::string source = FUENTE;
    PORTOT = 0;
    const double entry = vlr_cta;
    double given = 0;
    for (std::size_t i = 0; i < QMLQD.size(); ++i) {
        PROPOR_QMLQD(i, entry, given);
        given += vlr_cta;
        dbg(" DISTRIBUCION POR NOMINA empleado " + EMP.EMPLEADO.clip() + " " + QMLQD[i].CCOSTO +
            " % " + rt::num_text(PROPOR) + " valor " + rt::num_text(vlr_cta));
        if (parafiscal) {
            BUSCA_CCU_QPAR();
        } else {
            BUSCA_CCU_AMA();
        }
        PORTOT += PROPOR;
    }
    EMP.restore(employee);
    MUA.restore(line);
    est = structure;
    FUENTE = source;
    vlr_cta = entry;
    return true;
}

void WicContMua::PROPOR_QMLQD(std::size_t i, double entry, double given) {
    QmlqdEntry& q = QMLQD[i];
    const bool last = i + 1 == QMLQD.size();
    PROPOR = last ? 100 - PORTOT : rt::round_to(q.VALOR / VALORTOT * 100, 0.01);
    est.CCOSTO = q.CCOSTO;
    EMP.CCOSTO = q.CCOSTO;
    EMP.DPTO = q.DPTO;
    EMP.AREA = q.AREA;
    EMP.GRUPO = q.GRUPO;
    EMP.SUBGRUPO = q.SUBGRUPO;
    EMP.PRODUCTO = q.PRODUCTO;
    EMP.PROYECTO = q.PROYECTO;
    EMP.SECCION = q.SECCION;
    EMP.SUC_CIA = q.SUC_CIA;
    EMP.OFICIO = q.OFICIO;
    EMP.DIVISION = q.DIVISION;
    EMP.SUBDIVISION = q.SUBDIVISION;
    EMP.CLASE_EMP = q.CLASE_EMP;
    EMP.REL_LABORAL = q.REL_LABORAL;
    EMP.REL_SINDICAL = q.REL_SINDICAL;
    EMP.NIVEL = q.NIVEL;
    EMP.TIPO_NOM = q.TIPO;
    EMP.CLASE_NOM = q.CLASE;
    MUA.AREA = q.AREA;
    MUA.DPTO = q.DPTO;
    MUA.CCOSTO = q.CCOSTO;
    MUA.GRUPO = q.GRUPO;
    MUA.SUBGRUPO = q.SUBGRUPO;
    MUA.NIVEL = q.NIVEL;
    MUA.SUC_CIA = q.SUC_CIA;
    MUA.SECCION = q.SECCION;
    MUA.DIVISION = q.DIVISION;
    MUA.PROYECTO = q.PROYECTO;
    MUA.UBICACION = q.UBICACION;
    q.PORC = PROPOR;
    q.VALORCONS = entry * q.PORC / 100;
    // Each share in units; the last takes what the others left.
    vlr_cta = last ? entry - given : rt::round_to(q.VALORCONS, 1);
    TOSK::MOD.VlrCta = vlr_cta;
    VALORAPOR = vlr_cta;
    MLQ.CNSMLQ = q.CNSMLQ;
    FUENTE = "MLQ";
}

}  // namespace DEMLA
