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

struct IndexKind {
    const char* name;                // the index name in CUI
    std::string QmchhEntry::*field;  // the line's field
    const char* missing;             // label when required and blank
    const char* surplus;             // label when loaded and not required
};

// In the order they are tested.
const IndexKind kKinds[] = {
    {"Ubicacion", &QmchhEntry::UBICACION, "UBICACIÓN", "UBICACION"},
    {"Tercero", &QmchhEntry::IDTERCERO, "TERCERO", "TERCERO"},
    {"Ccosto", &QmchhEntry::CCOSTO, "CCOSTO", "CCOSTO"},
    {"Area", &QmchhEntry::AREA, "AREA", "AREA"},
    {"Depto", &QmchhEntry::DPTO, "DEPARTAMENTO", "DEPARTAMENTO"},
    {"Grupo", &QmchhEntry::GRUPO, "GRUPO", "GRUPO"},
    {"SubGrupo", &QmchhEntry::SUBGRUPO, "SUBGRUPO", "SUBGRUPO"},
    {"Producto", &QmchhEntry::PRODUCTO, "PRODUCTO", "PRODUCTO"},
    {"Seccion", &QmchhEntry::SECCION, "SECCION", "SECCION"},
    {"Sucursal", &QmchhEntry::SUCURSAL, "SUCURSAL", "SUCURSAL"},
    {"Proyecto", &QmchhEntry::PROYECTO, "PROYECTO", "PROYECTO"},
    {"Nivel", &QmchhEntry::NIVEL, "NIVEL", "NIVEL"},
};

bool required(const std::string& indexes, const char* name) {
    return indexes_require(indexes, name);
}

}  // namespace

void ExportRun::ValidarQMCH() {
    if (VISUALIZAR != 0) trace_line(" INICIA ValidarQMCH ");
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
        checked_line = &line;
        CUE.clear();
        CUE.COMPANIA = rt::upper(GLO.CIAUSR.clip());
        CUE.CUENTA = line.CUENTA;
        if (!CUE.get(CUE.CUELLAVE)) {
            trace_always(" CUENTA " + rt::clip(line.CUENTA) +
                         " NO EXISTENTE EN PLAN DE CUENTA - REVISE");
            error = true;
        }
        if (VISUALIZAR != 0) {
            trace_line(" GLO:CIAUSR " + GLO.CIAUSR.clip() + " QMCHH:Cuenta " + line.CUENTA +
                       " LOC:INDICES " + rt::clip(INDICES) + " QMCHH:UBICACION " + line.UBICACION);
        }
        VERrefCTL();
        if (failed) break;
        if (VISUALIZAR != 0) trace_line(" loc:indices " + INDICES);
        INDICES_FALT(error);
        if (error) {
            VALIDO = 0;
            break;
        }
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
        if (!required(INDICES, k.name) || !rt::trim(checked_line->*(k.field)).empty()) continue;
        trace_always("ERROR INDICES_FALT PARA LA CUENTA " + rt::clip(checked_line->CUENTA) +
                     " NO CARGO EL INDICE " + k.missing + " - REVISE");
        error = true;
    }
}

void ExportRun::INDICES_SOBR(bool& error) {
    for (const IndexKind& k : kKinds) {
        if (required(INDICES, k.name) || rt::trim(checked_line->*(k.field)).empty()) continue;
        trace_always("ERROR INDICES_SOBR PARA LA CUENTA " + rt::clip(checked_line->CUENTA) +
                     " SOBRA EL INDICE " + k.surplus + " " + rt::clip(checked_line->*(k.field)) +
                     " - REVISE");
        error = true;
    }
}

}  // namespace DEMLA
