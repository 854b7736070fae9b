// The run's concept queue, filled from the concepts as the payroll and the final settlement
// take them.
#include "payroll/concept_queue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "data/context/run.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/prf.h"
#include "data/tables/vsy.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace payroll_run {

void queue_concept(QueueProcess process) {
    TabCEntry e;
    e.TIPO = CPT.TIPO.str();
    e.CONCEPTO = CPT.CONCEPTO.str();
    e.DESCRIPCION = CPT.DESCRIPCION.str();
    if (process == QueueProcess::Payroll) {
        e.POL_PERIOD = CPT.POL_PERIOD.str();
        e.POL_RESTRIC = CPT.POL_RESTRIC.str();
    } else {
        e.POL_DEF = CPT.POL_DEF.str();
    }
    e.REDONDEO = CPT.REDONDEO.str();
    e.POL_CONSOL = CPT.POL_CONSOL.str();
    e.FACTOR = CPT.FACTOR;
    e.VALOR = CPT.VALOR;
    e.TIEMPO = CPT.TIEMPO;
    e.MOD_PREST = CPT.MOD_PREST.str();
    e.DSCT_PEND = CPT.DSCT_PEND.str();
    e.AGRUP_TRAB = CPT.AGRUP_TRAB.str();
    e.DATO = CPT.DATO.str();
    e.TABLA = CPT.TABLA.str();
    e.IND_FECHA = CPT.IND_FECHA.str();
    GLO.TAB_C.buffer = e;
    GLO.TAB_C.add();
}

long fill_concept_queue() {
    GLO.TAB_C.free();
    rt::OpenedHere cpt(CPT);
    CPT.clear();
    if (!CPT.set(CPT.CPTLLAVE)) return 0;
    while (CPT.next()) {
        if (CPT.POL_PERIOD.blank()) continue;
        queue_concept(QueueProcess::Payroll);
    }
    GLO.N_CPT = static_cast<std::int32_t>(GLO.TAB_C.records());
    return GLO.TAB_C.records();
}

void order_concepts_before() {
    std::vector<TabCEntry> queue = GLO.TAB_C.entries();
    std::vector<std::string> codes;
    for (const TabCEntry& e : queue) codes.push_back(rt::clip(e.CONCEPTO.str()));
    const std::vector<std::string> in_code_order = codes;
    bool moved = false;
    for (const std::string& code : in_code_order) {
        const std::string before = rt::clip(VARCPTGEN(code, "No", "No", "AntesDe"));
        if (before.empty() || before == code) continue;
        std::size_t from = 0, to = 0;
        while (from < codes.size() && codes[from] != code) ++from;
        while (to < codes.size() && codes[to] != before) ++to;
        // Only ahead of a concept queued after it; one the run does not compute moves nothing.
        if (from >= codes.size() || to >= codes.size() || to > from) continue;
        const TabCEntry entry = queue[from];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(from));
        codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(from));
        queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(to), entry);
        codes.insert(codes.begin() + static_cast<std::ptrdiff_t>(to), code);
        moved = true;
    }
    if (!moved) return;
    GLO.TAB_C.free();
    for (const TabCEntry& e : queue) {
        GLO.TAB_C.buffer = e;
        GLO.TAB_C.add();
    }
}

long prepare_ordinary_run() {
    GLO.F_INICIAL = CPR.F_INI;
    GLO.F_FINAL = CPR.F_FIN;
    GLO.TIPNMN = "N";  // an ordinary run
    GLO.TIPPRC = "";   // of the whole selection, not the re-run of one employee
    GLO.E_D = "";
    {
        rt::OpenedHere vsy(VSY);
        VSY.clear();
        VSY.ANO = GLO.ANO.str();
        if (!VSY.get(VSY.VSYLLAVE)) VSY.clear();
    }
    // The first row of withholding parameters names the income-tax table.
    {
        rt::OpenedHere prf(PRF);
        PRF.clear();
        if (!PRF.send_sql("SELECT * FROM PRF") || !PRF.next()) PRF.clear();
    }
    const long concepts = fill_concept_queue();
    // Every concept-variable row, so that the run's lookups walk memory instead of sending a
    // statement each.
    O_CARGARCVR("2");
    order_concepts_before();
    return concepts;
}

}  // namespace payroll_run
