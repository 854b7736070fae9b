// The check of the native voucher lines of the employer's own ledger: every line's account
// in the company's chart (CUE) and the indexes it requires (CUI) loaded, none it does not.
#include <string>

#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cue.h"
#include "legal/export/account_indexes.h"
#include "legal/export/expmcn.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace DEMLA {

namespace {

// Walks the queued voucher lines (QMCHH) and compares each with the chart: its account must exist,
// and the index fields it loads must be the ones that account requires. ValidarQMCH drives the
// walk and publishes the current line through checked_line; VERrefCTL then fills INDICES for its
// account, and INDICES_FALT and INDICES_SOBR run the kKinds table over both. Those three depend on
// that shared state and order. The outcome is VALIDO, 1 or 0, plus messages for the office, and
// the walk ends at the first line found at fault.
struct IndexKind {
    const char* name;                // the index name in CUI
    std::string QmchhEntry::*field;  // the line's field
    const char* missing;             // label when required and blank
    const char* surplus;             // label when loaded and not required
    const char* noun;                // what the office calls it
    const char* article;             // "el" or "la"
    // Kept apart from the article because the two can differ: "área" takes "el" but "la". It is
    // also glued to a verb, so "asígne" + "lo" gives "asígnelo".
    const char* pronoun;             // "lo" or "la"
};

// In the order they are tested.
const IndexKind kKinds[] = {
    {"Ubicacion", &QmchhEntry::UBICACION, "UBICACIÓN", "UBICACION", "ubicación", "la", "la"},
    {"Tercero", &QmchhEntry::IDTERCERO, "TERCERO", "TERCERO", "tercero", "el", "lo"},
    {"Ccosto", &QmchhEntry::CCOSTO, "CCOSTO", "CCOSTO", "centro de costo", "el", "lo"},
    {"Area", &QmchhEntry::AREA, "AREA", "AREA", "área", "el", "la"},
    {"Depto", &QmchhEntry::DPTO, "DEPARTAMENTO", "DEPARTAMENTO", "departamento", "el", "lo"},
    {"Grupo", &QmchhEntry::GRUPO, "GRUPO", "GRUPO", "grupo", "el", "lo"},
    {"SubGrupo", &QmchhEntry::SUBGRUPO, "SUBGRUPO", "SUBGRUPO", "subgrupo", "el", "lo"},
    {"Producto", &QmchhEntry::PRODUCTO, "PRODUCTO", "PRODUCTO", "producto", "el", "lo"},
    {"Seccion", &QmchhEntry::SECCION, "SECCION", "SECCION", "sección", "la", "la"},
    {"Sucursal", &QmchhEntry::SUCURSAL, "SUCURSAL", "SUCURSAL", "sucursal", "la", "la"},
    {"Proyecto", &QmchhEntry::PROYECTO, "PROYECTO", "PROYECTO", "proyecto", "el", "lo"},
    {"Nivel", &QmchhEntry::NIVEL, "NIVEL", "NIVEL", "nivel", "el", "lo"},
};

bool required(const std::string& indexes, const char* name) {
    return indexes_require(indexes, name);
}

// The voucher line as the office finds it: by its third party when it has one.
std::string line_named(const QmchhEntry& line, const IndexKind& about) {
    // A line with third party " 123 " becomes "su línea del tercero 123". When the third party is
    // itself the index at issue, the general wording is used instead.
    const std::string nit = rt::trim(line.IDTERCERO);
    if (nit.empty() || about.field == &QmchhEntry::IDTERCERO) return "una de sus líneas";
    return "su línea del tercero " + nit;
}

}  // namespace

void ExportRun::ValidarQMCH() {
    if (VISUALIZAR != 0) trace_line(" INICIA ValidarQMCH ");
    // Set before the early returns, so a run of another mode or an empty queue ends with VALIDO at
    // 1.
    VALIDO = 1;
    if (MULTIPLES != 0 || NATIVA != 1) return;
    if (QMCHH.empty()) {
        trace_always(" NO EXISTE MOVIMIENTO CONTABLE A VALIDAR -  POR FAVOR REVISE");
        return;
    }
    bool error = false;
    rt::OpenedHere cue(CUE);
    for (const auto& [key, packed] : QMCHH) {
        const QmchhEntry line = packed.unpacked();
        // Points at this iteration's unpacked copy, so it holds only until the iteration ends; it
        // is set back to null after the loop.
        checked_line = &line;
        CUE.clear();
        CUE.COMPANIA = rt::upper(GLO.CIAUSR.clip());
        CUE.CUENTA = line.CUENTA;
        // A missing account does not leave the loop here. Its missing indexes are still tested
        // below, and error, already true, then ends the walk before INDICES_SOBR.
        if (!CUE.get(CUE.CUELLAVE)) {
            trace_always(" CUENTA " + rt::clip(line.CUENTA) +
                         " NO EXISTENTE EN PLAN DE CUENTA - REVISE");
            office_problem("La cuenta " + rt::clip(line.CUENTA) +
                           " no está en el plan de cuentas de la compañía " + GLO.CIAUSR.clip() +
                           ": agréguela a ese plan, o corrija la cuenta de los conceptos que se "
                           "contabilizan en ella y vuelva a contabilizar el mes");
            error = true;
        }
        if (VISUALIZAR != 0) {
            trace_line(" GLO:CIAUSR " + GLO.CIAUSR.clip() + " QMCHH:Cuenta " + line.CUENTA +
                       " LOC:INDICES " + rt::clip(INDICES) + " QMCHH:UBICACION " + line.UBICACION);
        }
        VERrefCTL();
        // VERrefCTL can stop the run; without this test the line would be judged against an
        // INDICES that was not read.
        if (failed) break;
        if (VISUALIZAR != 0) trace_line(" loc:indices " + INDICES);
        INDICES_FALT(error);
        if (error) {
            VALIDO = 0;
            break;
        }
        // Reached only when nothing required is missing. A line that lacks its CCOSTO and also
        // carries an unwanted AREA is reported for CCOSTO alone.
        INDICES_SOBR(error);
        if (error) {
            VALIDO = 0;
            break;
        }
    }
    checked_line = nullptr;
    if (VISUALIZAR != 0) trace_line(" ERRORR# " + std::to_string(error ? 1 : 0));
    if (error) VALIDO = 0;
}

void ExportRun::VERrefCTL() {
    // Emptied first so that the indexes of the previous line's account cannot count for this one.
    INDICES.clear();
    if (VISUALIZAR != 0) {
        trace_line(" VERrefCTL loc:Nativa " + std::to_string(NATIVA) + " reffct# " +
                   std::to_string(index_count));
        trace_line(" FILTRADO DEL CUI " +
                   account_indexes_sql(GLO.CIAUSR.clip(), checked_line->CUENTA));
    }
    if (!account_indexes(GLO.CIAUSR.clip(), checked_line->CUENTA, INDICES)) {
        stop_run(std::to_string(rt::error_code()) + " CUI " + rt::driver_message());
    }
}

void ExportRun::INDICES_FALT(bool& error) {
    for (const IndexKind& k : kKinds) {
        // Blanks count as not loaded. There is no break, so a line missing both TERCERO and AREA
        // gets two messages in one pass, in table order.
        if (!required(INDICES, k.name) || !rt::trim(checked_line->*(k.field)).empty()) continue;
        trace_always("ERROR INDICES_FALT PARA LA CUENTA " + rt::clip(checked_line->CUENTA) +
                     " NO CARGO EL INDICE " + k.missing + " - REVISE");
        office_problem("La cuenta " + rt::clip(checked_line->CUENTA) + " pide " + k.article + " " +
                       k.noun + " y " + line_named(*checked_line, k) + " no " + k.pronoun +
                       " tiene: asígne" + k.pronoun + " y vuelva a contabilizar el mes, o quite " +
                       k.article + " " + k.noun + " de la estructura de la cuenta");
        error = true;
    }
}

void ExportRun::INDICES_SOBR(bool& error) {
    for (const IndexKind& k : kKinds) {
        // The mirror of the test in INDICES_FALT: skipped when the index is required or the field
        // is blank, so one kind can never be both missing and surplus.
        if (required(INDICES, k.name) || rt::trim(checked_line->*(k.field)).empty()) continue;
        trace_always("ERROR INDICES_SOBR PARA LA CUENTA " + rt::clip(checked_line->CUENTA) +
                     " SOBRA EL INDICE " + k.surplus + " " + rt::clip(checked_line->*(k.field)) +
                     " - REVISE");
        office_problem("La cuenta " + rt::clip(checked_line->CUENTA) + " no lleva " + k.noun +
                       " y " + line_named(*checked_line, k) + " trae " + k.article + " " + k.noun +
                       " " + rt::clip(checked_line->*(k.field)) + ": agregue " + k.article + " " +
                       k.noun + " a la estructura de la cuenta, o quíte" + k.pronoun +
                       " y vuelva a contabilizar el mes");
        // The flag is only ever raised here, never lowered, so a later kind that passes cannot
        // hide an earlier one that did not.
        error = true;
    }
}

}  // namespace DEMLA
