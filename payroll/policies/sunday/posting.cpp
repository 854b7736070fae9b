// The recording of the Sunday, holiday and piece-work policy: its result through the
// restriction step and the recording step, its reported novelties one by one or by cost
// centre, the hours of lost rest days under another concept, and its own movement writer,
// which the holiday and piece-work modes use for one row per cost centre.
#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/own_writer.h"
#include "payroll/policies/params.h"
#include "payroll/policies/rounding.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sunday_rest {

using policy::read_param;

void Lq030::MVTLIQ_() {
    if (!(GLO.W_VLR_LIQ > 0)) return;
    GLO.HORAS_DFS += GLO.W_HRS_LIQ;
    MVTLIQ();
}

void Lq030::MVTLIQ() {
    if (!policy::restriction_lets_through()) return;
    read_param(TBC.LIQSOLHRS, "LiqSolHrs");
    if (TBC.LIQSOLHRS.clip() == "S") GLO.W_VLR_LIQ = 0;
    read_param(TBC.SUMVLRPEN, "SumVlrPen");
    if (up_is(TBC.SUMVLRPEN.str(), "S")) {
        GLO.W_VLR_LIQ += GLO.W_VLR_P;
        GLO.W_HRS_LIQ += GLO.W_HRS_P;
    }
    O_MVTLIQ();
}

void Lq030::NOVEDAD_() {
    if (w_Rep <= 0) return;
    read_param(TBC.NOVEDAD_IND, "Novedad_Ind");
    read_param(TBC.TOTCPT, "TotCpt");
    if (!up_is(TBC.NOVEDAD_IND.str(), "S")) return;
    const bool by_cost_centre = up_is(TBC.TOTCPT.str(), "S");
    GLO.W_HRS_LIQ = 0;
    GLO.W_VLR_LIQ = 0;
    const std::string code = rt::clip(concept_code());
    const auto of_concept = [&code](const TabNEntry& n) {
        return rt::clip(n.CONCEPTO.str()) == code;
    };
    if (!GLO.TAB_N.get_first(of_concept)) return;
    GLO.W_CCOSTO = GLO.TAB_N.buffer.CCOSTO.str();
    for (long pos = GLO.TAB_N.pointer();; ++pos) {
        GLO.TAB_N.get(pos);
        const TabNEntry n = GLO.TAB_N.buffer;
        GLO.W_CCOSTO = n.CCOSTO.str();
        if (n.VALOR <= 0) {
            // The hours valued: one line's own result, or added to its cost centre's sum.
            const double hours = GLO.W_HRS_LIQ, value = GLO.W_VLR_LIQ;
            TIPO_CAMBIO();
            if (by_cost_centre) {
                GLO.W_HRS_LIQ += hours;
                GLO.W_VLR_LIQ += value;
            }
        } else if (!by_cost_centre) {
            GLO.W_HRS_LIQ = n.HORAS;
            GLO.W_VLR_LIQ = n.VALOR;
        } else {
            GLO.W_HRS_LIQ += n.HORAS;
            GLO.W_VLR_LIQ += n.VALOR;
        }
        // The next novelty of the concept, looked at without leaving this one: the line
        // carries its own novelty's dates and percentage.
        const bool more = pos < GLO.TAB_N.records() && of_concept(GLO.TAB_N.entry(pos + 1));
        if (!by_cost_centre) {
            MVTLIQ_();
        } else if (!more || rt::clip(GLO.TAB_N.entry(pos + 1).CCOSTO.str()) !=
                                rt::clip(GLO.W_CCOSTO.str())) {
            MVTLIQ_();
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = 0;
            if (more) GLO.W_CCOSTO = GLO.TAB_N.entry(pos + 1).CCOSTO.str();
        }
        if (!more) break;
    }
    // The novelties replace the computed result.
    RUVAK::MOD.QDIAS.free();
    PROCEDURERETURN = 1;
}

void Lq030::TIPO_CAMBIO() {
    const TabNEntry& n = GLO.TAB_N.buffer;
    GLO.W_HRS_LIQ = n.HORAS;
    if (GLO.W_F_CAMBIO > rt::Date{}) {
        GLO.W_VLR_LIQ = n.HORAS * (n.F_P_LIQ < GLO.W_F_CAMBIO ? GLO.W_SALH_ANT : GLO.W_SALH_ACT);
    } else {
        GLO.W_VLR_LIQ = n.HORAS * SALHORA;
    }
}

void Lq030::GRABARCPT() {
    if (TBC.GRAB_CPT.blank() || HRSNOLIQ <= 0) return;
    TabCEntry& entry = GLO.TAB_C.buffer;
    LOC.TBCTIPO = entry.TIPO.str();
    LOC.TBCCONCEPTO = entry.CONCEPTO.str();
    GLOW_VLR_LIQ = GLO.W_VLR_LIQ;
    GLOW_HRS_LIQ = GLO.W_HRS_LIQ;
    const std::string kind = TBC.TIPOCPTDEDDOM.clip();
    entry.TIPO = kind == "1" || kind == "2" ? kind : std::string("1");
    entry.CONCEPTO = TBC.GRAB_CPT.str();
    GLO.W_VLR_LIQ = TBC.GRABAVALORDEDDOM.clip() == "S" ? HRSNOLIQ * SALHORA : 0;
    GLO.W_HRS_LIQ = HRSNOLIQ;
    // Without the restriction step.
    if (GLO.W_HRS_LIQ > 0) O_MVTLIQ();
    entry.TIPO = LOC.TBCTIPO.str();
    entry.CONCEPTO = LOC.TBCCONCEPTO.str();
    GLO.W_VLR_LIQ = GLOW_VLR_LIQ;
    GLO.W_HRS_LIQ = GLOW_HRS_LIQ;
}

void Lq030::O_GRABMVTO() {
    const TabCEntry& entry = GLO.TAB_C.buffer;
    // A blank code rounds to the unit here.
    GLO.W_VLR_LIQ = policy::round_by_writer_code(entry.REDONDEO.str(), GLO.W_VLR_LIQ, true);
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    GLO.MLQSALPRO = 0;
    rt::OpenedHere mlq(MLQ);
    policy::start_own_row();
    MLQ.CANTIDAD = entry.CANTIDAD;
    MLQ.F_LIQ = rt::DateTime{rt::Date::from_day_number(QLAB.buffer.FECHA), rt::Time{}};
    MLQ.CCOSTO = QLAB.buffer.CCOSTO.str();
    MLQ.N_PRESTAMO = "";
    MLQ.CPTO_ASOC = "";
    MLQ.TASA = GLO.TASA;
    MLQ.DPTO = EMP.DPTO.str();
    MLQ.AREA = EMP.AREA.str();
    MLQ.NIVEL = EMP.NIVEL.str();
    MLQ.OFICIO = EMP.OFICIO.str();
    MLQ.GRUPO = EMP.GRUPO.str();
    MLQ.SUBGRUPO = EMP.SUBGRUPO.str();
    MLQ.UBICACION = EMP.UBICACION.str();
    MLQ.TURNO = EMP.TURNO.str();
    MLQ.SECCION = EMP.SECCION.str();
    MLQ.SUC_CIA = EMP.SUC_CIA.str();
    MLQ.DIVISION = EMP.DIVISION.str();
    MLQ.SUBDIVISION = EMP.SUBDIVISION.str();
    MLQ.PROYECTO = EMP.PROYECTO.str();
    MLQ.REL_LABORAL = EMP.REL_LABORAL.str();
    MLQ.REL_SINDICAL = EMP.REL_SINDICAL.str();
    MLQ.PRODUCTO = EMP.PRODUCTO.str();
    MLQ.PORCENTAJE = entry.PORCENTAJE > 0 ? entry.PORCENTAJE : GLO.TAB_N.buffer.PORCENTAJE;
    if (!policy::add_own_row()) return;
    CREAQMLQ();
}

void Lq030::CREAQMLQ() {
    policy::enter_own_row_in_results();
}

}  // namespace sunday_rest
