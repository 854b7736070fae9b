// The reported novelty value's contribution table, its exempt or taxable split against a
// cap in minimum wages, the additional concepts posted beside it (contributions, the shift
// and Sunday surcharges, the company aid, a concept per hour), and its own movement writer,
// which writes one row per novelty dated by it.
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/daytypes.h"
#include "common/incometax.h"
#include "common/movement.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/tim.h"
#include "data/tables/vsy.h"
#include "payroll/policies/novelty/lq014.h"
#include "payroll/policies/own_writer.h"
#include "payroll/policies/params.h"
#include "payroll/policies/rounding.h"
#include "payroll/policies/salary_measures.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace novelty_value {

using policy::num;
using policy::up;

void Lq014::BUSCARTABLATIMP() {
    if (up(TBC_.VERVLRADIC) == "A") return;
    if (TBC_.TABLAIMP.blank()) return;
    // The table row is found by the monthly salary w_SalhMES, but its rates multiply wVlrCpt. With
    // wVlrCpt at 30 and rates of 100 and 50, the employee share is 3000 and the employer share
    // 1500. When the lookup gives 0, both shares and GLO.W_VLR_LIQ stay as they were.
    if (O_TABIMP(TBC_.TABLAIMP.str(), w_SalhMES) == 0) return;
    // The novelty's value is the quantity the rates apply to.
    APORTETRAB = TIM.VAR_IMP_01 * wVlrCpt;
    APORTEEMPR = TIM.VAR_IMP_02 * wVlrCpt;
    // Just the employee share becomes the concept's value. The employer share waits in APORTEEMPR,
    // where VERIFICAGRABABLE and VLR_ADIC1 pick it up.
    GLO.W_VLR_LIQ = APORTETRAB;
    if (debugging())
        debug(" Aporte Empleado " + num(APORTETRAB) + " Aporte Empresar " + num(APORTEEMPR) + " " +
              TBC_.TABLAIMP.str() + " Base " + num(w_SalhMES) + " Cantidad " + num(wVlrCpt) + " " +
              GLO.TAB_C.buffer.CONCEPTO.str());
}

// Needs w_SalhMES, W_VLR_LIQ and both contribution shares set beforehand. The concept code in the
// current entry is swapped for the posting and put back afterwards, because later steps read the
// same entry.
void Lq014::VERIFICAGRABABLE() {
    if (up(TBC_.VERGRABABLE) == "N") return;
    cap = 0;
    policy::read_param(TBC_.SALARIOSTOPE, "SalariosTope");
    if (TBC_.SALARIOSTOPE.blank()) return;
    policy::read_param(TBC_.NSALTOPE, "NSalTope");
    // A missing or negative count means one minimum wage, so a named wage never gives a cap of
    // zero through the count alone.
    if (TBC_.NSALTOPE <= 0) TBC_.NSALTOPE = 1.0;
    cap = policy::named_minimum_wage(TBC_.SALARIOSTOPE.str()) * TBC_.NSALTOPE;
    policy::read_param(TBC_.CPTEXCENTO, "CptExcento");
    policy::read_param(TBC_.CPTGRABABLE, "CptGrabable");
    policy::read_param(TBC_.TPTOPE, "TpTope");
    SlrTope = 0;
    if (up(TBC_.TPTOPE) != "A") {
        SlrTope = w_SalhMES;
    } else {
        PORAGRUPACION();
    }
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    // The comparison is strict. With a minimum wage of 1000 and a count of 2 the cap is 2000: a
    // salary of 1999 goes to the exempt concept, and one of exactly 2000 goes to the taxable
    // concept.
    if (cap > SlrTope) {
        // Under the cap the whole value is exempt and the concept itself posts nothing.
        GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTEXCENTO.str();
        GLO.W_VLR_LIQ = W_VLR_LIQ;
        VERLIQ();
        W_VLR_LIQ = 0;
        GLO.W_VLR_LIQ = 0;
    } else {
        GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTGRABABLE.str();
        GLO.W_VLR_LIQ = APORTETRAB + APORTEEMPR;
        VERLIQ();
    }
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
    if (debugging())
        debug(" VERIFICAGRABABLE Valor " + num(cap) + " Numero de veces " + num(TBC_.NSALTOPE) +
              " w_SalhMES$ " + num(w_SalhMES) + " CptExcento " + TBC_.CPTEXCENTO.str() +
              " CptGrabable " + TBC_.CPTGRABABLE.str() + " TpTope " + TBC_.TPTOPE.str() +
              " SlrTope$ " + num(SlrTope) + " LOC:W_VLR_LIQ " + num(W_VLR_LIQ) + " " +
              num(APORTETRAB) + " " + num(APORTEEMPR));
}

// Replaces the monthly salary with the base of a concept grouping as the figure held against the
// cap. A blank grouping leaves SlrTope at the 0 its caller set, so a positive cap then leads to
// the exempt branch.
void Lq014::PORAGRUPACION() {
    policy::read_param(TBC_.AGRSALARIO, "AgrSalario");
    if (TBC_.AGRSALARIO.blank()) return;
    SlrTope = O_BASELQ(TBC_.AGRSALARIO.str(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
}

// Posts the current entry with GLO.W_VLR_LIQ, so callers set both first. A blank concept code or a
// value of zero or less is skipped silently, which lets callers leave either parameter unset.
void Lq014::VERLIQ() {
    if (rt::clip(GLO.TAB_C.buffer.CONCEPTO.str()).empty() || GLO.W_VLR_LIQ <= 0) return;
    MVTLIQ();
}

// Picks one additional posting by mode: S posts both contribution shares, F the surcharges and A
// the company aid. Another mode leaves before anything is traced or changed.
void Lq014::LIQVLRADIC() {
    const std::string mode = up(TBC_.VERVLRADIC);
    if (mode != "S" && mode != "F" && mode != "A") return;
    if (debugging()) debug("-------- INICIA LIQUIDACION CONCEPTO ADICIONAL-------------- ");
    if (mode == "S") {
        VLR_ADIC1();
    } else if (mode == "F") {
        VLR_ADIC2();
    } else {
        AUXILIO_EMPRESA();
    }
    if (debugging()) debug("-------- FIN LIQUIDACION CONCEPTO ADICIONAL-------------- ");
}

// Posts the sum of both shares under the additional concept. The concept code is restored but
// GLO.W_VLR_LIQ is not, so a caller that still needs the earlier value must keep it.
void Lq014::VLR_ADIC1() {
    if (TBC_.CPTADIC.blank()) return;
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTADIC.str();
    GLO.W_VLR_LIQ = APORTETRAB + APORTEEMPR;
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
}

// One novelty can earn both surcharges. They do not compound, since surcharge() restores the value
// between them: 100000 with factors 3500 and 7500 posts 35000 and 75000.
void Lq014::VLR_ADIC2() {
    RECARGOS();
    DOMINICAL();
}

void Lq014::RECARGOS() {
    policy::read_param(TBC_.TURNO, "Turno");
    if (TBC_.TURNO.blank()) return;
    if (up(GLO.TAB_N.buffer.TURNO) != up(TBC_.TURNO)) return;
    // Overwrites the same two fields that DOMINICAL fills, so each reading must be followed by its
    // own surcharge() call.
    policy::read_param(TBC_.CPTADIC, "CptAdicRec");
    policy::read_param(TBC_.FACTOR_, "FactorRec");
    surcharge();
    // Later concepts of the employee see the shift.
    EMP.TURNO = TBC_.TURNO.str();
}

void Lq014::DOMINICAL() {
    policy::read_param(TBC_.TIPODIA, "TipoDia");
    WTIPDIA = O_TOMTIP(GLO.TAB_N.buffer.F_NOVEDAD);
    const std::string day_type = up(WTIPDIA);
    // TipoDia is searched as text, so it can hold several day types: "DF" accepts both "D" and
    // "F". The empty check must come first, because an empty string is found in every text.
    if (day_type.empty() || up(TBC_.TIPODIA).find(day_type) == std::string::npos) return;
    policy::read_param(TBC_.CPTADIC, "CptAdicDom");
    policy::read_param(TBC_.FACTOR_, "FactorDom");
    surcharge();
}

// The value is kept in the member W_VLR_LIQ, which overwrites what it held before. It is restored
// at the end because the posting needs GLO.W_VLR_LIQ for the surcharge alone, and O_GRABMVTO
// rounds that global in place.
void Lq014::surcharge() {
    const double factor = rt::to_number(TBC_.FACTOR_.str());
    if (TBC_.CPTADIC.blank() || factor <= 0) return;
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    W_VLR_LIQ = GLO.W_VLR_LIQ;
    GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTADIC.str();
    // The factor is in hundredths of a percent.
    GLO.W_VLR_LIQ = GLO.W_VLR_LIQ * factor / 10000;
    VERLIQ();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
    GLO.W_VLR_LIQ = W_VLR_LIQ;
}

// Both results are zeroed first, so a blank grouping adds nothing to the salary in
// AUXILIO_EMPRESA. The second amount covers the first day of GLO.F_F's month through GLO.F_F;
// make_date takes month, day, year.
void Lq014::PROMEDIOMAC_() {
    W_BASE_V = w_VlrAgr = 0;
    policy::read_param(TBC_.AGRUP_CPT_BA, "Agrup_Cpt_BA");
    if (TBC_.AGRUP_CPT_BA.blank()) return;
    const std::string grouping = rt::clip(TBC_.AGRUP_CPT_BA.str());
    W_BASE_V = O_BASENV(grouping, EMP.EMPLEADO.str(), 0);
    const rt::Date month_start = rt::make_date(rt::month_of(GLO.F_F), 1, rt::year_of(GLO.F_F));
    w_VlrAgr = O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                        month_start, GLO.F_F, 0);
}

// Finds the aid's rate by the salary expressed in minimum wages. For example, 1500000 plus 300000
// and 200000 from PROMEDIOMAC_ is 2000000; over a minimum of 1000000 that looks up 2, and a rate
// of 50 on a value of 400000 gives 200000.
void Lq014::AUXILIO_EMPRESA() {
    PROMEDIOMAC_();
    policy::read_param(TBC_.AJUSTMIN, "AjustMin");
    // Adds onto w_SalhMES itself, so a second call on the same object would count these amounts
    // twice.
    w_SalhMES += W_BASE_V + w_VlrAgr;
    // Guards the division below. The additions to w_SalhMES have already been made when it returns
    // here.
    if (VSY.SAL_MIN_LEGA <= 0) return;
    if (up(TBC_.AJUSTMIN) == "S" && VSY.SAL_MIN_LEGA > w_SalhMES) w_SalhMES = VSY.SAL_MIN_LEGA;
    EnSalMIN = w_SalhMES / VSY.SAL_MIN_LEGA;
    if (TBC_.CPTADIC.blank()) return;
    TIPO_CPT = GLO.TAB_C.buffer.TIPO.str();
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTADIC.str();
    if (O_TABIMP(TBC_.TABLAIMP.str(), EnSalMIN) != 0) {
        // The rate is a percentage of the concept's value.
        APORTEEMPR = TIM.VAR_IMP_01 * W_VLR_LIQ / 100;
        GLO.W_VLR_LIQ = APORTEEMPR;
        // start_own_row copies the entry's type into the row, so the aid's type has to be in place
        // before posting and the concept's own type put back afterwards.
        GLO.TAB_C.buffer.TIPO = "1";
        if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    }
    if (debugging())
        debug(" AUXILIO_EMPRESA Agrup_Cpt_BA " + TBC_.AGRUP_CPT_BA.str() + " Base " +
              num(W_BASE_V) + " Mes " + num(w_VlrAgr) + " AjustMin " + TBC_.AJUSTMIN.str() +
              " EnSalMIN$ " + num(EnSalMIN) + " Auxilio " + num(APORTEEMPR));
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
    GLO.TAB_C.buffer.TIPO = TIPO_CPT.str();
}

// Posts an amount per hour: 8 hours at 1500 with wFctPag of 1 give 12000. A zero factor or zero
// hours posts nothing.
void Lq014::CPTOADIC() {
    if (TBC_.CPTADIC.blank() || TBC_.VLRADIC <= 0) return;
    CONCEPTO = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = TBC_.CPTADIC.str();
    GLO.W_VLR_LIQ = GLO.W_HRS_LIQ * TBC_.VLRADIC * wFctPag;
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO.str();
}

void Lq014::O_GRABMVTO() {
    const TabCEntry& entry = GLO.TAB_C.buffer;
    const TabNEntry& n = GLO.TAB_N.buffer;
    // A blank code rounds to the unit here.
    GLO.W_VLR_LIQ = policy::round_by_writer_code(entry.REDONDEO.str(), GLO.W_VLR_LIQ, true);
    GLO.MLQBASE = 0;
    GLO.MLQPRO_BASE = 0;
    GLO.MLQSALPRO = 0;
    rt::OpenedHere mlq(MLQ);
    // Clears the buffer, so the fields taken from the novelty must be assigned after it.
    policy::start_own_row();
    MLQ.CANTIDAD = entry.TIEMPO;
    MLQ.F_LIQ = rt::DateTime{novelty_date, rt::Time{}};
    MLQ.N_PRESTAMO = n.N_PRESTAMO.str();
    MLQ.CUOTA_P = n.CUOTA_P.str();
    MLQ.CPTO_ASOC = n.CPTO_ASOC.str();
    MLQ.TASA = n.TASA;
    // The organisation and the shift are the novelty's.
    MLQ.CCOSTO = n.CCOSTO.str();
    MLQ.DPTO = n.DPTO.str();
    MLQ.AREA = n.AREA.str();
    MLQ.NIVEL = n.NIVEL.str();
    MLQ.OFICIO = n.OFICIO.str();
    MLQ.GRUPO = n.GRUPO.str();
    MLQ.SUBGRUPO = n.SUBGRUPO.str();
    MLQ.UBICACION = n.UBICACION.str();
    MLQ.SECCION = n.SECCION.str();
    MLQ.SUC_CIA = n.SUC_CIA.str();
    MLQ.DIVISION = n.DIVISION.str();
    MLQ.SUBDIVISION = n.SUBDIVISION.str();
    MLQ.PROYECTO = n.PROYECTO.str();
    MLQ.PRODUCTO = n.PRODUCTO.str();
    MLQ.REL_LABORAL = n.REL_LABORAL.str();
    MLQ.REL_SINDICAL = n.REL_SINDICAL.str();
    MLQ.TURNO = n.TURNO.str();
    // A refused row must not reach the result queue, so CREAQMLQ runs just for a row that was
    // added.
    if (!policy::add_own_row()) return;
    if (debugging())
        debug("SE GRABAN O_grabmvto Para el Concepto " + MLQ.CONCEPTO.clip() + " " +
              num(MLQ.VALOR) + " " + num(MLQ.HORAS) + " " + MLQ.EMPLEADO.clip() + " " +
              MLQ.ESTADO.str() + " " + MLQ.TIPO_C.str() + " " + MLQ.DPTO.clip() + " " +
              trace_date(WEP.FECHA) + " " + trace_date(novelty_date));
    CREAQMLQ();
}

// Reads the row back from MLQ's buffer, which must still hold what O_GRABMVTO has just added.
void Lq014::CREAQMLQ() {
    policy::enter_own_row_in_results();
    if (debugging())
        debug(" POLITICA LQ014 CreaQmlq mlq:concepto " + MLQ.CONCEPTO.clip() + " " +
              num(MLQ.HORAS) + " " + num(MLQ.VALOR) + " " + MLQ.EMPLEADO.clip());
}

}  // namespace novelty_value
