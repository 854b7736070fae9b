// The daily cap on reported hours: the hours of the capped novelties of one date beyond the
// day's cap are taken out of the novelties and paid under the concept's bonus concept at
// the hourly salary times the concept's factor. The cap of a date is shared by the capped
// novelties of that date in concept order.
#include <string>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

bool by_date_then_concept(const TabNEntry& a, const TabNEntry& b) {
    if (a.F_NOVEDAD != b.F_NOVEDAD) return a.F_NOVEDAD < b.F_NOVEDAD;
    return rt::compare_text(a.CONCEPTO.str(), b.CONCEPTO.str()) < 0;
}

bool by_concept_cost_centre_date(const TabNEntry& a, const TabNEntry& b) {
    int c = rt::compare_text(a.CONCEPTO.str(), b.CONCEPTO.str());
    if (c != 0) return c < 0;
    c = rt::compare_text(a.CCOSTO.str(), b.CCOSTO.str());
    if (c != 0) return c < 0;
    return a.F_NOVEDAD < b.F_NOVEDAD;
}

}  // namespace

void Run::read_cap_variables(const std::string& concept_code) {
    TOPEDIARIO = static_cast<std::int32_t>(
        rt::to_whole(rt::to_number(VARCPTGEN(concept_code, "No", "No", "TopeDiario"))));
    CPTOBONO = rt::fit_at_most(VARCPTGEN(concept_code, "No", "No", "CptoBono"), 4);
    FCTPAG = rt::to_number(VARCPTGEN(concept_code, "No", "No", "FactorCpt")) / 100;
}

void Run::REVISA_TOPE() {
    TabNQueue& q = GLO.TAB_N;
    if (debugging())
        debug(" REVISA_TOPE RECORDS(GLO:Tab_N) " + rt::num_text(q.records()) + " LIQ:TOPEHEDIA " +
              rt::num_text(LIQ_TOPEHEDIA) + " LIQ:TOPEHEPRD " + rt::num_text(LIQ_TOPEHEPRD));
    if (q.records() == 0 || LIQ_TOPEHEDIA == 0 || LIQ_TOPEHEPRD == 0) return;
    FECHANVN = rt::Date{};
    TOPENVN = 0;
    q.sort(by_date_then_concept);
    for (long i = 1; i <= q.records(); ++i) {
        if (!q.get(i)) break;
        TBC.CONCEPTO = q.buffer.CONCEPTO.str();
        read_cap_variables(q.buffer.CONCEPTO.clip());
        if (debugging())
            debug(" ----XTABN# " + rt::num_text(i) + " TopeDiario " + rt::num_text(TOPEDIARIO) +
                  " CptoBono " + CPTOBONO + " TBN:F_NOVEDAD " + trace_date(q.buffer.F_NOVEDAD) +
                  " LOC:TOPENVN " + rt::num_text(TOPENVN) + " wFctPag$ " + rt::num_text(FCTPAG));
        if (TOPEDIARIO == 0 || rt::clip(CPTOBONO).empty()) continue;
        if (q.buffer.F_NOVEDAD != FECHANVN) {
            TOPENVN = TOPEDIARIO;
            FECHANVN = q.buffer.F_NOVEDAD;
        }
        HRSNVN = q.buffer.HORAS;
        REV_TOPE();
    }
    // The pass by concept, cost centre and date only traces what the cap left.
    if (DEBUG) {
        q.sort(by_concept_cost_centre_date);
        for (long i = 1; i <= q.records(); ++i) {
            if (!q.get(i)) break;
            if (debugging())
                debug(" ----REVISANDO XTABN# " + rt::num_text(i) + " TBN:CONCEPTO " +
                      q.buffer.CONCEPTO.clip() + " TBN:HORAS " + rt::num_text(q.buffer.HORAS));
        }
    }
    q.sort(tabn_concept_less);
    if (debugging()) debug(" AL FINAL SORTEAR POR CONCEPTO ");
}

void Run::REV_TOPE() {
    TabNQueue& q = GLO.TAB_N;
    if (debugging())
        debug(" --INICIA REV_TOPE Horas " + rt::num_text(HRSNVN) + " LOC:TOPENVN " +
              rt::num_text(TOPENVN));
    if (TOPEDIARIO <= 0) return;
    if (TOPENVN != 0) {
        if (TOPENVN >= HRSNVN) {
            TOPENVN -= HRSNVN;
        } else {
            HRSCPTLIQ = HRSNVN - TOPENVN;
            q.buffer.HORAS = TOPENVN;
            q.put();
            if (debugging())
                debug(" ACTUALIZANDO PUT GLO:Tab_N TBN:HORAS " + rt::num_text(q.buffer.HORAS));
            LIQUIDA_BONO();
            TOPENVN = 0;
        }
    } else {
        HRSCPTLIQ = HRSNVN;
        LIQUIDA_BONO();
        q.buffer.HORAS = 0;
        q.put();
        if (debugging())
            debug(" ACTUALIZANDO PUT POR CERO GLO:Tab_N TBN:HORAS " + rt::num_text(q.buffer.HORAS));
    }
    if (debugging()) debug(" --FIN REV_TOPE Horas " + rt::num_text(q.buffer.HORAS));
}

// The bonus line is recorded before the concept loop, so nothing of the line may come from
// whatever the previous concept or employee left: the concept's own entry of the run's
// concepts (its rounding, priority, accumulation), no restriction policy, and the cost
// centre, structure and base of the novelty whose hours it pays.
void Run::LIQUIDA_BONO() {
    const TabCEntry saved_entry = TBC;
    const double saved_value = GLO.W_VLR_LIQ;
    const double saved_hours = GLO.W_HRS_LIQ;
    const std::string saved_cost_centre = GLO.W_CCOSTO.str();
    const rt::RecordSnapshot saved_employee = EMP.snapshot();
    const double saved_base = GLO.MLQBASE, saved_base_pct = GLO.MLQPRO_BASE,
                 saved_average = GLO.MLQSALPRO;
    const std::string saved_tbw = GLO.TBW.str();
    TabNEntry& n = GLO.TAB_N.buffer;
    const std::string bonus = rt::clip(CPTOBONO);
    TBC = line_entry(bonus);
    GLO.W_VLR_LIQ = HRSCPTLIQ * GLO.W_SALH_ACT * FCTPAG;
    GLO.W_HRS_LIQ = HRSCPTLIQ;
    n.FECHA_INICIO_DATE = n.F_NOVEDAD;
    GLO.W_CCOSTO = n.CCOSTO.blank() ? EMP.CCOSTO.str() : n.CCOSTO.str();
    GLO.MLQBASE = n.BASE;
    GLO.MLQPRO_BASE = 0;
    GLO.MLQSALPRO = 0;
    GLO.W_NVP_EST = "";
    GLO.TBW = std::string(15, ' ') + rt::sub(saved_tbw, 16, 15);
    auto structure = [](auto& field, const auto& from) {
        if (!from.blank()) field = from.str();
    };
    structure(EMP.AREA, n.AREA);
    structure(EMP.DPTO, n.DPTO);
    structure(EMP.OFICIO, n.OFICIO);
    structure(EMP.GRUPO, n.GRUPO);
    structure(EMP.SUBGRUPO, n.SUBGRUPO);
    structure(EMP.UBICACION, n.UBICACION);
    structure(EMP.NIVEL, n.NIVEL);
    structure(EMP.SUC_CIA, n.SUC_CIA);
    structure(EMP.SECCION, n.SECCION);
    structure(EMP.DIVISION, n.DIVISION);
    structure(EMP.SUBDIVISION, n.SUBDIVISION);
    structure(EMP.PROYECTO, n.PROYECTO);
    if (debugging())
        debug(" LIQUIDAR CONCEPTO " + bonus + " TIPO " + TBC.TIPO.str() + " GLO:w_Vlr_Liq " +
              rt::num_text(GLO.W_VLR_LIQ) + " wHrsCptLiq$ " + rt::num_text(HRSCPTLIQ) +
              " GLO:w_Salh_Act " + rt::num_text(GLO.W_SALH_ACT) + " wFctPag$ " +
              rt::num_text(FCTPAG) + " TBN:CCOSTO " + n.CCOSTO.clip());
    O_MVTLIQ();
    EMP.restore(saved_employee);
    TBC = saved_entry;
    GLO.W_VLR_LIQ = saved_value;
    GLO.W_HRS_LIQ = saved_hours;
    GLO.W_CCOSTO = saved_cost_centre;
    GLO.MLQBASE = saved_base;
    GLO.MLQPRO_BASE = saved_base_pct;
    GLO.MLQSALPRO = saved_average;
    GLO.TBW = saved_tbw;
}

}  // namespace payroll_run
