// The exact lookup of one concept-variable row, which may add the row when it is missing.
#include <algorithm>
#include <string>

#include "common/bram.h"
#include "common/conceptvars/cache_index.h"
#include "common/conceptvars/relations.h"
#include "data/globals.h"
#include "data/tables/cvr.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace {

// Both routes build their keys through this, so "ab " and "AB" ask for the same row, and a row
// added by TABLA() is stored under the same form it was looked up by.
std::string key_text(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// One lookup per object: the texts are views into the caller's arguments, so it must not outlive
// the call. RESULTADO stays empty unless a row is found.
struct OVarCpt {
    std::string_view CONCEPTO, RELACION, ARGUMENTO, VARIABLE;
    std::uint8_t WARN = 0;
    std::string RESULTADO;

    void CACHE() {
        // The loader leaves the cache in this order already; a stable sort of a sorted
        // cache changes nothing, and skipping it keeps the lookup from costing a sort of
        // every row at every call.
        const auto& all = GLO.QCVR.entries();
        if (!std::is_sorted(all.begin(), all.end(), qcvr_full_key_less)) {
            GLO.QCVR.sort(qcvr_full_key_less);
            // The index holds positions in the entries, which the sort has just changed.
            // Rebuilding it also changes the generation, so answers kept from the earlier order
            // are dropped.
            conceptvars::index_cache();
        }
        QcvrEntry probe;
        probe.CONCEPTO = key_text(CONCEPTO);
        probe.VARIABLE_ = key_text(VARIABLE);
        probe.RELACION = key_text(RELACION);
        probe.ARGUMENTO = key_text(ARGUMENTO);
        const auto& entries = GLO.QCVR.entries();
        auto it = std::lower_bound(entries.begin(), entries.end(), probe, qcvr_full_key_less);
        // lower_bound gives the first entry not below the probe, which may be a different key:
        // with keys A and C, a probe for B lands on C. The reverse comparison accepts only an
        // equal key.
        if (it != entries.end() && !qcvr_full_key_less(probe, *it)) RESULTADO = it->DATO.clip();
    }

    void TABLA() {
        CVR.CONCEPTO = key_text(CONCEPTO);
        CVR.RELACION = key_text(RELACION);
        CVR.ARGUMENTO = key_text(ARGUMENTO);
        CVR.VARIABLE_ = key_text(VARIABLE);
        if (CVR.get(CVR.CVRLLAVE)) {
            RESULTADO = CVR.DATO.clip();
            return;
        }
        // WARN governs only the trace; the row may be created below either way.
        if (WARN) {
            std::string obligatorias = LEERVSV(
                "ActivarCVROBL", 0, "Activar CVR Variables Obligatorias", "Alfanumerica", "N");
            if (rt::upper(rt::clip(obligatorias)) == "S") {
                trace_line("Variable " + std::string(VARIABLE) + " No definida" + "|Relación: " +
                           std::string(RELACION) + " Argumento: " + std::string(ARGUMENTO) +
                           " Concepto " + std::string(CONCEPTO));
            }
        }
        std::string crear = LEERVSV("CrearCVR", 0, "Crear CVR", "Alfanumerica", "N");
        if (rt::upper(rt::clip(crear)) == "CREAR") {
            // Clearing also wipes the key set for the read, so it is filled in again. DATO is not
            // set, and RESULTADO stays empty even after the row is added.
            CVR.clear();
            CVR.CONCEPTO = key_text(CONCEPTO);
            CVR.RELACION = key_text(RELACION);
            CVR.ARGUMENTO = key_text(ARGUMENTO);
            CVR.VARIABLE_ = key_text(VARIABLE);
            if (!CVR.add()) write_stop(" INSERT CVR " + rt::error_text());
        }
    }

    std::string run() {
        // One cached record is enough to choose the cache: a miss there gives an empty result,
        // with no table read, warning or new row.
        bool cache = GLO.QCVR.records() > 0;
        rt::OpenedHere cvr(CVR, !cache);
        if (cache) {
            CACHE();
        } else {
            TABLA();
        }
        return RESULTADO;
    }
};

}  // namespace

// An empty result means either no row or a row with a blank value; the caller cannot tell them
// apart.
std::string O_VARCPT(std::string_view concept_code, std::string_view relation,
                     std::string_view argument, std::string_view variable, std::uint8_t warn) {
    OVarCpt p;
    p.CONCEPTO = concept_code;
    p.RELACION = relation;
    p.ARGUMENTO = argument;
    p.VARIABLE = variable;
    p.WARN = warn;
    return p.run();
}
