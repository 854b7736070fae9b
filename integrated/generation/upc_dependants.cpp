// The lines of the dependants for whom an employee pays an additional health capitation:
// one line tagged "UPC" per dependant, with 30 health days and no base nor contribution.
#include <string>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/dee.h"
#include "data/tables/mua.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace TOSK4 {

namespace {

// The employee codes compared for debugging and for the selection are clipped and upper-cased
// first, so trailing blanks and letter case do not tell two codes apart.
std::string upper_clip_upc_dependants(const rt::TextStorage& t) {
    return rt::upper(t.clip());
}

}  // namespace

// Works in two passes because VERIFICA_DEE adds rows to MUA and reuses its buffer, which would
// disturb a loop still reading MUA. The first pass puts each line's key and fund in QMUA; the
// second rereads each line by that key and has its dependants written.
void Wingenmua17::VERUPC_ADIC() {
    rt::OpenedHere mua(MUA), dee(DEE);
    QMUA.free();
    // The run's selection; the dependants' own lines carry the value too and are skipped.
    SQL = " SELECT * FROM MUA  WHERE  MUA.PER_APO = " +
          FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) + " AND " +
          " MUA.CNSCAT = " + FNSQLFMT(VAR.CNSCAT) + " AND " + " MUA.VLR_UPC_ADIC > 0" +
          " AND MUA.CAMPO1 <> " + FNSQLFMT("UPC");
    SQL += run_filters("MUA");
    trace(" verupc_adic FILTRO " + SQL);
    // Read as the loop goes: the loop writes nothing, and keeps each line's key alone.
    if (!MUA.send_sql_streaming(SQL)) {
        ERROR_SQL();
        return;
    }
    const std::string debug_employee = upper_clip_upc_dependants(P.Tosk4_GenMUADebugE);
    long pass = 0;
    while (MUA.next()) {
        if (!WEB) {
            event_pass(pass);
            ++AVANCE;
        }
        if (!debug_employee.empty())
            DEBUG = upper_clip_upc_dependants(MUA.EMPLEADO) == debug_employee ? 1 : 0;
        VAR.DESCRIP = "cargando verupc_adic Empleado " + MUA.EMPLEADO.str();
        redisplay();
        const std::string code = upper_clip_upc_dependants(MUA.EMPLEADO);
        // The fund test below reads QEMP.buffer, so it depends on this call having been made for
        // the same employee first.
        if (!find_selected(code)) {
            continue;
        }
        // The line's own fund wins; the employee's is taken only when the line has none. The
        // change stays in the buffer and reaches the second pass through QMUA, because the row is
        // read again there.
        if (MUA.CDG_CCF.blank() && !QEMP.buffer.CDG_CCF.blank()) {
            MUA.CDG_CCF = QEMP.buffer.CDG_CCF.clip();
        }
        QMUA.buffer = QmuaEntry{};
        QMUA.buffer.CNSMUA = MUA.CNSMUA;
        QMUA.buffer.EMPLEADO = MUA.EMPLEADO.str();
        QMUA.buffer.CDG_CCF = MUA.CDG_CCF.str();
        QMUA.add();
    }
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
    for (long i = 1; i <= QMUA.records(); ++i) {
        QMUA.get(i);
        if (!WEB) {
            event_pass(pass);
            ++AVANCE;
        }
        const std::string fund = QMUA.buffer.CDG_CCF.str();
        const std::int32_t line = QMUA.buffer.CNSMUA;
        if (!debug_employee.empty())
            DEBUG = upper_clip_upc_dependants(QMUA.buffer.EMPLEADO) == debug_employee ? 1 : 0;
        MUA.clear();
        MUA.CNSMUA = line;
        // A line that can no longer be read by its key is passed over without stopping the others.
        if (!MUA.get(MUA.MUALLAVE0)) continue;
        VAR.DESCRIP = "verupc_adic Empleado " + MUA.EMPLEADO.str();
        redisplay();
        SAVMUA = MUA.snapshot();
        if (MUA.CDG_CCF.blank() && !rt::clip(fund).empty()) MUA.CDG_CCF = fund;
        VERIFICA_DEE();
    }
    QMUA.free();
}

// Expects the employee's line in the MUA buffer and adds one row for each DEE row of that employee
// with a positive VLRUPC. It leaves the last dependant's line in the buffer.
void Wingenmua17::VERIFICA_DEE() {
    if (MUA.VLR_UPC_ADIC <= 0) return;
    SQL = " SELECT * FROM DEE  WHERE  DEE.EMPLEADO  = " + FNSQLFMT(MUA.EMPLEADO) + " AND " +
          " DEE.VLRUPC > 0  ";
    if (!DEE.send_sql(SQL)) {
        ERROR_SQL();
        return;
    }
    const rt::RecordSnapshot employee_line = MUA.snapshot();
    while (DEE.next()) {
        // Each dependant starts again from the employee's line; without this the second would
        // inherit the first one's document and identity.
        MUA.restore(employee_line);
        MUA.EMPLEADO = DEE.EMPLEADO.str();
        MUA.DOCTO_IDENT = DEE.DOCTO_IDENT.str();
        MUA.CAMPO2 = DEE.GRP_FML.str();
        MUA.CAMPO1 = "UPC";
        // The amount is copied whole, not divided: with 50000 on the employee's line and two
        // dependants, both new lines carry 50000 in VALOR3.
        MUA.VALOR3 = MUA.VLR_UPC_ADIC;
        MUA.IBC_PENSION = MUA.COTIZ_PENSION = MUA.APOR_SOLIDARIDAD = 0;
        MUA.SUBCTA_SUBSISTENCIA = MUA.SUBCTA_SOLIDARIDAD = 0;
        MUA.DIAS_PENS = 0;
        MUA.IBC_SALUD = MUA.COTIZ_SALUD = 0;
        MUA.DIAS_SALUD = 30;
        MUA.IBC_ARP = MUA.COTIZ_ARP = MUA.PORC_ARP = 0;
        MUA.DIAS_ARP = 0;
        MUA.IBC_CCF = MUA.APOR_CCF = MUA.APOR_SENA = MUA.APOR_ICBF = 0;
        MUA.APOR_ESAP = MUA.APOR_MINED = 0;
        MUA.PORC_CCF = MUA.PORC_SENA = MUA.PORC_ICBF = 0;
        MUA.IBC_OTROPAR = 0;
        MUA.CNSCAT = CAT.CNSCAT;
        MUA.TIPO_PLANILLA_CAT = CAT.TIPO_PLANILLA.str();
        MUA.ANO_CAT = CAT.ANO.str();
        MUA.MES_CAT = CAT.MES.str();
        MUA.CNSVORN = WEP.ID_WEB;
        MUA.USUARIO = GLO.USUARIO.clip();
        MUA.CDGCIA = GLO.CIAUSR.clip();
        MUA.CNSMUA = 0;  // a fresh identity
        if (!MUA.add()) {
            // The other dependants of the employee are left; the run counts the failure.
            trace("Error al crear MUA DEPENDIENTES " + rt::error_text());
            rt::count_failure();
            return;
        }
        // Counted once per row actually added; generation_summary reports this number as lines
        // written.
        ++module_state().written;
        debug(" VERIFICA_DEE EMPLEADO " + MUA.EMPLEADO.clip() + " DEPENDIENTE " +
              MUA.DOCTO_IDENT.clip() + " CNSMUA " + std::to_string(MUA.CNSMUA));
    }
    // The loop ends both when the rows run out and when a read fails; the first is the normal end
    // and is not reported.
    if (rt::error_code() != rt::kNoRecordAvailable) ERROR_SQL();
}

// Its switch is fixed at "N": the generation never changes the self-assessment rows.
void Wingenmua17::ACTUALIZAR_AMA() {}

}  // namespace TOSK4
