// The structure check of the movement a policy exports: each row keeps exactly the
// dimensions its account carries (the company's account indexes CUI), the others blanked
// or, in mode "ITH", filled with the account's fixed values (VGSD use "CUI").
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cue.h"
#include "data/tables/cui.h"
#include "data/tables/mcn.h"
#include "data/tables/vgsd.h"
#include "data/tables/wdum.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

// The member pointer lets one table drive loading a row's values, checking them and writing them
// back. A new dimension with a column takes part in all three by being added to kDimensions.
struct Dimension {
    const char* index;               // the index name
    std::string PctoRecord::*value;  // the structure value it governs
    const char* column;              // MCN's column (none for the third party)
};

// In the order the routines go through them.
const Dimension kDimensions[] = {
    {"Ubicacion", &PctoRecord::UBICACION, "UBICACION"},
    {"Tercero", &PctoRecord::IDTERCERO, nullptr},
    {"Ccosto", &PctoRecord::CCOSTO, "CCOSTO"},
    {"Area", &PctoRecord::AREA, "AREA"},
    {"Depto", &PctoRecord::DPTO, "DPTO"},
    {"Grupo", &PctoRecord::GRUPO, "GRUPO"},
    {"SubGrupo", &PctoRecord::SUBGRUPO, "SUBGRUPO"},
    {"Producto", &PctoRecord::PRODUCTO, "PRODUCTO"},
    {"Seccion", &PctoRecord::SECCION, "SECCION"},
    {"Sucursal", &PctoRecord::SUCURSAL, "SUCURSAL"},
    {"Proyecto", &PctoRecord::PROYECTO, "PROYECTO"},
    {"Nivel", &PctoRecord::NIVEL, "NIVEL"},
    {"Division", &PctoRecord::DIVISION, "DIVISION"},
    {"ClaseEmpleado", &PctoRecord::CLASE_EMP, "CLASE_EMP"},
};

// The name occurs anywhere in the indexes: "GRUPO" also inside "SUBGRUPO".
bool listed(const std::string& indexes, const char* name) {
    // Only the name is upper-cased here; the indexes must already be, as INDICESCUI() leaves them.
    return indexes.find(rt::upper(name)) != std::string::npos;
}

}  // namespace

// Collects the index names of the account in MCPTXT_CUENTA into INDICES and returns how many there
// are. Zero is the answer both for an account without indexes and for a statement that failed, so
// the caller has to test failed after the call.
long ExportRun::INDICESCUI() {
    long count = 0;
    INDICES.clear();
    const std::string sql =
        "SELECT * FROM CUI  WHERE  CUI.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND " +
        " CUI.CUENTA = " + FNSQLFMT(MCPTXT_CUENTA) + " ORDER BY CUI.INDICE";
    rt::OpenedHere cui(CUI);
    if (!CUI.send_sql(sql)) {
        stop_run(std::to_string(rt::error_code()) + " CUI " + rt::driver_message());
        return 0;
    }
    while (CUI.next()) {
        // A row with a blank index name is not counted, so an account with nothing but such rows
        // is treated as having no indexes.
        if (CUI.INDICE.clip().empty()) continue;
        ++count;
        INDICES += rt::upper(CUI.INDICE.clip());
    }
    return count;
}

// Adjusts PCTO to INDICES, which INDICESCUI() must have filled for the same account. Without
// indexes every value is blanked, whatever the mode. Outside mode ITH an unlisted value is
// cleared: with INDICES at AREA, the area stays and the cost centre goes. In mode ITH the listed
// values are replaced by VGSD's, and the unlisted ones stay as they were.
void ExportRun::VERIFICAINDICES() {
    if (rt::clip(INDICES).empty()) {
        PCTO = PctoRecord{};
        return;
    }
    for (const Dimension& d : kDimensions) {
        std::string& value = PCTO.*(d.value);
        if (structure_mode != "ITH") {
            if (!rt::clip(value).empty() && !listed(INDICES, d.index)) value.clear();
        } else if (listed(INDICES, d.index)) {
            LEE_VGSD(d.index);
            value = VGSD.DATO.clip();
        }
    }
}

// Finds the CUE row for the movement's account code and division and puts its account in
// MCPTXT_CUENTA, which INDICESCUI() and LEE_VGSD() then search by. The first row is taken if there
// are several. False means either no row or a failed statement; failed tells which.
bool ExportRun::BUSCA_CUE() {
    const std::string sql =
        " SELECT * FROM CUE  WHERE  CUE.NEMONICO = " + FNSQLFMT(MCN.COD_CONTABLE.clip()) + " AND " +
        " CUE.CUENTAFISCAL = " + FNSQLFMT(MCN.DIVISION.clip());
    rt::OpenedHere cue(CUE);
    if (!CUE.send_sql(sql)) {
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message() + " " + sql);
        return false;
    }
    if (!CUE.next()) return false;
    MCPTXT_CUENTA = CUE.CUENTA.clip();
    return true;
}

// Fills the key fields and reads the record by them. When none is found the buffer is cleared
// again, so the caller does not take the search values or an earlier record for a result.
void ExportRun::LEE_VGSD(const std::string& index_name) {
    rt::OpenedHere vgsd(VGSD);
    VGSD.clear();
    VGSD.USO = "CUI";
    VGSD.IDENTIFICADOR = index_name;
    VGSD.IDVARIABLE = rt::fit_at_most(MCPTXT_CUENTA, 20);
    if (!VGSD.get(VGSD.VGSDIDVARIABLE)) VGSD.clear();
}

void ExportRun::REVISA_ESTRUCTURA() {
    structure_mode = rt::upper(rt::clip(S("Tosk:RevisarEstruMCN")));
    const std::string sql = GLO.FILTRADO.clip();
    // GLO.FILTRADO holds the whole select for the movement and is sent as it stands, so it must be
    // set before this runs.
    if (!MCN.send_sql(sql)) {
        rt::set_clipboard(sql);
        stop_run(rt::error_text() + " MCN " + rt::driver_message() + " " + sql);
        return;
    }
    // The rows first: the checks send statements of their own.
    std::vector<rt::RecordSnapshot> rows;
    while (MCN.next()) rows.push_back(MCN.snapshot());
    if (rt::error_code() != rt::kNoRecordAvailable) {
        stop_run(" ERROR " + rt::error_text() + " MCN " + rt::driver_message());
        return;
    }
    // Every rewrite of the policy in one transaction: all of them, or none.
    rt::Transaction t;
    if (!t.active()) {
        stop_run(" ERROR " + rt::error_text() + " MCN " + rt::driver_message());
        return;
    }
    rt::OpenedHere wdum(WDUM);
    for (const rt::RecordSnapshot& row : rows) {
        MCN.restore(row);
        if (!is_web_host() && progress % 100 == 0) rt::yield_events();
        ++progress;
        // The percentage done, with a guard for a zero row count: row 50 of 200 gives 25.
        GLO.TREG = static_cast<std::int32_t>(mcn_rows == 0 ? 0 : progress * 100 / mcn_rows);
        TOSK::MOD.FILE = "REVISANDO ESTRUCTURA Contabilizando " + std::to_string(progress);
        // The reset matters for the third party: it has no column to be loaded from below, so a
        // value set for one row would otherwise carry over to the next.
        PCTO = PctoRecord{};
        for (const Dimension& d : kDimensions) {
            if (d.column != nullptr) PCTO.*(d.value) = MCN.field_text(d.column);
        }
        MCPTXT_CUENTA = MCN.COD_CONTABLE.clip();
        auto unchanged = [&](const char* why) {
            if (VISUALIZAR != 0) {
                trace_line("Para esta cuenta " + MCN.COD_CONTABLE.clip() + " de la division " +
                           MCN.DIVISION.clip() + why + MCN.CONCEPTO.clip() + " " +
                           MCN.EMPLEADO.clip());
            }
        };
        if (structure_mode == "ITH") {
            // This replaces the account set just above by the one from CUE, so it has to run
            // before INDICESCUI(). A row without a match is left untouched and the run goes on.
            if (!BUSCA_CUE()) {
                if (failed) return;
                unchanged(" NO SE encontro CUE ");
                continue;
            }
        }
        const long indexes = INDICESCUI();
        if (failed) return;
        if (indexes == 0 && (structure_mode == "I" || structure_mode == "ITH")) {
            unchanged(" NO REPLAZAN INDICES ");
            continue;
        }
        VERIFICAINDICES();
        // All 13 dimensions that have a column are written, changed or not, upper-cased and
        // clipped. The row is found by its identity, CNSMCN.
        std::string update = "UPDATE MCN SET ";
        bool first = true;
        for (const Dimension& d : kDimensions) {
            if (d.column == nullptr) continue;
            update += std::string(first ? "" : ", ") + d.column + " = " +
                      FNSQLFMT(rt::upper(rt::clip(PCTO.*(d.value))));
            first = false;
        }
        update += " WHERE CNSMCN = " + FNSQLFMT(static_cast<long>(MCN.CNSMCN));
        if (!WDUM.send_sql(update)) {
            t.rollback();
            stop_run(" ERROR al revisar la estructura del movimiento " + rt::error_text() + " " +
                     rt::driver_message() + " " + update);
            return;
        }
    }
    if (!t.commit()) {
        stop_run(" ERROR al revisar la estructura del movimiento " + rt::error_text() + " " +
                 rt::driver_message());
        return;
    }
    // The working values are members of the run, so the last row's are cleared for whatever uses
    // them next.
    PCTO = PctoRecord{};
    MCPTXT_CUENTA.clear();
}

}  // namespace DEMLA
