// The loaders of the concept-variable cache GLO.QCVR, which the host runs before a payroll
// run so that the concept loop reads its variables without a statement each.
#include <string>

#include "common/bram.h"
#include "common/conceptvars/cache_index.h"
#include "common/conceptvars/relations.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/cvr.h"
#include "runtime/text.h"

namespace {

const char* const kOrden = " ORDER BY CVR.CONCEPTO,CVR.VARIABLE_,CVR.RELACION,CVR.ARGUMENTO";

struct OCargarCvr {
    std::string SELECTOR;

    // Every row the statement returns becomes one entry, after the entries already there
    // for its concept and variable.
    // Read as they come: on a server the whole table's read walks the key's index instead of
    // sorting every row.
    void CARGAR(const std::string& stmt) {
        if (!CVR.send_sql_streaming(stmt)) {
            coded_stop();
            return;
        }
        while (CVR.next()) {
            QcvrEntry& e = GLO.QCVR.buffer;
            e.CONCEPTO = CVR.CONCEPTO.clip();
            e.RELACION = rt::upper(CVR.RELACION.str());
            e.ARGUMENTO = rt::upper(CVR.ARGUMENTO.str());
            e.VARIABLE_ = rt::upper(CVR.VARIABLE_.str());
            e.DATO = CVR.DATO.str();
            GLO.QCVR.add_sorted(qcvr_concept_variable_less);
        }
    }

    void UN_CONCEPTO(std::string_view concept_code) {
        CARGAR(" Select * from CVR  WHERE  CVR.CONCEPTO = " + FNSQLFMT(concept_code) + kOrden);
    }

    void COLA_CONCEPTOS() {
        if (GLO.TAB_C.records() == 0) {
            trace_line(" TABLA TBC SIN REGISTOR , NO SE PUDO CARGAR     ");
            return;
        }
        // The entries are read where they stand: the queue's buffer is the run's current
        // concept and is left as it was.
        for (long i = 1; i <= GLO.TAB_C.records(); ++i) {
            CPT.clear();
            UN_CONCEPTO(GLO.TAB_C.entry(i).CONCEPTO.str());
        }
    }

    void SEGUN_POLITICA() {
        std::string cargar = LEERVSV("BRAM:CargarCVR", 0, "Cargar el CVR", "Alfanumerica", "");
        if (rt::upper(rt::clip(cargar)) == "N") return;
        if (SELECTOR == "2") {
            CARGAR(std::string(" Select * from CVR ") + kOrden);
            return;
        }
        std::string politica = SELECTOR == "1" ? "CPT.POL_PERIOD" : "CPT.POL_DEF";
        CARGAR(" Select * from CVR  WHERE  CVR.CONCEPTO IN (SELECT CPT.CONCEPTO FROM CPT WHERE " +
               politica + " > " + "' '" + ")" + kOrden);
    }

    void run() {
        // The index describes the cache as this leaves it, even when a stop ends the load.
        struct Reindex {
            ~Reindex() { conceptvars::index_cache(); }
        } reindex;
        GLO.QCVR.free();
        if (SELECTOR == "0") return;
        rt::OpenedHere cvr(CVR);
        if (rt::sub(SELECTOR, 1, 1) == "%") {
            UN_CONCEPTO(rt::sub(SELECTOR, 2, 4));
        } else if (rt::sub(SELECTOR, 1, 1) == "#") {
            COLA_CONCEPTOS();
        } else {
            SEGUN_POLITICA();
        }
    }
};

}  // namespace

void O_CARGARCVR(std::string_view selector) {
    OCargarCvr p;
    p.SELECTOR = rt::upper(rt::clip(selector));
    p.run();
}

void O_CARGARCVRV() {}

ConceptVariablesForRun::ConceptVariablesForRun() : own_(GLO.QCVR.records() == 0) {
    if (own_) O_CARGARCVR("2");
}

ConceptVariablesForRun::~ConceptVariablesForRun() {
    if (own_) GLO.QCVR.free();
}
