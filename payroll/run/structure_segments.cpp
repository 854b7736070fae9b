// Structure-change segments: when the employee's place in one structure dimension changed
// inside the period, each stretch with the old value is computed on its own (a short stay
// that starts at the change and ends when the old value stops applying), and the rest of
// the period with the current value; a value can imply others through the hierarchy.
#include <string>

#include "common/bram.h"
#include "common/structure.h"
#include "data/globals.h"
#include "data/tables/dtrv.h"
#include "data/tables/dtup.h"
#include "data/tables/emp.h"
#include "data/tables/trc.h"
#include "payroll/run/run.h"
#include "payroll/run_findings.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace payroll_run {

namespace {

// Splits the period by the old values of one structure dimension, the one ESTRUCDTRV names.
// REVISADTRV_ queues the stretches in QDTRV, and structure_segments then rewrites EMP and the GLO
// dates for each one and runs VALIEMP_ on it. ESTRUCT must have saved the employee's current
// structure beforehand, because restore_structure puts that copy back once the stretches are done.
// The rest of the period is only set up in EMP and GLO here, not computed.
std::string up_structure_segments(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// Writes `value` into the EMP field the structure keyword names (without regard to case);
// any other name writes nothing.
void set_structure_field(std::string_view keyword, const std::string& value) {
    // Some keywords differ from their field: DEPTO writes DPTO, SUCURSAL writes SUC_CIA and
    // CLASEEMPLEADO writes CLASE_EMP. A field added here must also be saved in ESTRUCT and put
    // back in restore_structure, or a stretch's value would carry over into the rest of the
    // period.
    const std::string k = up_structure_segments(keyword);
    if (k == "UBICACION")
        EMP.UBICACION = value;
    else if (k == "AREA")
        EMP.AREA = value;
    else if (k == "CCOSTO")
        EMP.CCOSTO = value;
    else if (k == "DEPTO")
        EMP.DPTO = value;
    else if (k == "GRUPO")
        EMP.GRUPO = value;
    else if (k == "SUBGRUPO")
        EMP.SUBGRUPO = value;
    else if (k == "PROYECTO")
        EMP.PROYECTO = value;
    else if (k == "SECCION")
        EMP.SECCION = value;
    else if (k == "SUCURSAL")
        EMP.SUC_CIA = value;
    else if (k == "PRODUCTO")
        EMP.PRODUCTO = value;
    else if (k == "CLASEEMPLEADO")
        EMP.CLASE_EMP = value;
    else if (k == "DIVISION")
        EMP.DIVISION = value;
    else if (k == "SUBDIVISION")
        EMP.SUBDIVISION = value;
    else if (k == "NIVEL")
        EMP.NIVEL = value;
    else if (k == "OFICIO")
        EMP.OFICIO = value;
}

}  // namespace

void Run::ESTRUCT() {
    SavedStructure& s = EMPSTRUCT;
    s.AREA = EMP.AREA.str();
    s.CCOSTO = EMP.CCOSTO.str();
    s.DPTO = EMP.DPTO.str();
    s.OFICIO = EMP.OFICIO.str();
    s.GRUPO = EMP.GRUPO.str();
    s.SUBGRUPO = EMP.SUBGRUPO.str();
    s.UBICACION = EMP.UBICACION.str();
    s.TURNO = EMP.TURNO.str();
    s.HORARIO = EMP.HORARIO.str();
    s.NIVEL = EMP.NIVEL.str();
    s.SUC_CIA = EMP.SUC_CIA.str();
    s.SECCION = EMP.SECCION.str();
    s.PRODUCTO = EMP.PRODUCTO.str();
    s.PROYECTO = EMP.PROYECTO.str();
    s.DIVISION = EMP.DIVISION.str();
    s.SUBDIVISION = EMP.SUBDIVISION.str();
    s.CLASE_EMP = EMP.CLASE_EMP.str();
    // Not a structure field, but structure_segments overwrites it to end a stretch, so it is saved
    // with them.
    s.F_VCMT_CONTR = EMP.F_VCMT_CONTR;
    if (debugging())
        debug("  ESTRUCT EMPLEADO " + EMP.EMPLEADO.clip() + " " + s.CCOSTO + " " + s.AREA + " " +
              s.DPTO + " " + s.CLASE_EMP + " " + s.DIVISION);
}

// Must mirror ESTRUCT field by field. EMP.F_ANTIGUEDAD and EMP.IND_P_LIQ are outside the copy;
// structure_segments writes those itself.
void Run::restore_structure() {
    const SavedStructure& s = EMPSTRUCT;
    EMP.AREA = s.AREA;
    EMP.CCOSTO = s.CCOSTO;
    EMP.DPTO = s.DPTO;
    EMP.OFICIO = s.OFICIO;
    EMP.GRUPO = s.GRUPO;
    EMP.SUBGRUPO = s.SUBGRUPO;
    EMP.UBICACION = s.UBICACION;
    EMP.TURNO = s.TURNO;
    EMP.HORARIO = s.HORARIO;
    EMP.NIVEL = s.NIVEL;
    EMP.SUC_CIA = s.SUC_CIA;
    EMP.SECCION = s.SECCION;
    EMP.PRODUCTO = s.PRODUCTO;
    EMP.PROYECTO = s.PROYECTO;
    EMP.DIVISION = s.DIVISION;
    EMP.SUBDIVISION = s.SUBDIVISION;
    EMP.CLASE_EMP = s.CLASE_EMP;
    EMP.F_VCMT_CONTR = s.F_VCMT_CONTR;
}

// Returns true when at least one stretch is queued. The queue is emptied before any test, so a
// false answer, whether from the switch, a failed query or no matching rows, leaves no stretches
// of an earlier employee behind.
bool Run::REVISADTRV_() {
    QDTRV.free();
    if (up_structure_segments(REVDRTV) != "S") return false;
    rt::OpenedHere dtrv(DTRV);
    FILTRADOOTRO = "SELECT * FROM DTRV WHERE DTRV.ENTIDAD = " + FNSQLFMT("EMP") + " AND " +
                   "DTRV.CODIGOENTIDAD = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
                   "DTRV.INDICE = " + FNSQLFMT(ESTRUCDTRV) + " " + "ORDER BY DTRV.FCAMBIO";
    if (debugging()) debug(" FILTRADO DTRV " + FILTRADOOTRO);
    const bool ok = DTRV.send_sql(FILTRADOOTRO);
    if (ERROR_SQL(ok)) return false;
    while (DTRV.next()) {
        if (debugging())
            debug(" ANTES GLO:F_INICIAL " + trace_date(GLO.F_INICIAL) + " DTRV:FVIGENCIA " +
                  trace_date(DTRV.FVIGENCIA));
        // An old value that stopped applying by the period's first day has no day in the
        // period: computing a stretch for it would pay the period twice.
        if (DTRV.FVIGENCIA <= GLO.F_INICIAL) continue;
        // Rows come in FCAMBIO order, so the ones after this also start past the period. The test
        // above can only skip its row, since FVIGENCIA is not the sort key.
        if (DTRV.FCAMBIO > GLO.F_FINAL) break;
        QdtrvEntry e;
        e.FCAMBIO = DTRV.FCAMBIO;
        // FVIGENCIA in the table is the first day without the old value; the queue holds the last
        // day with it. A 16th in the table becomes the 15th, and the rest of the period then
        // starts on the 16th.
        e.FVIGENCIA = DTRV.FVIGENCIA - 1;
        e.DATOINDICEA = DTRV.DATOINDICEA.str();
        e.DATOINDICE = DTRV.DATOINDICE.str();
        QDTRV.buffer = e;
        QDTRV.add();
        if (debugging())
            debug(" ADD QDTRV:FCAMBIO  " + trace_date(e.FCAMBIO) + " QDTRV:FVIGENCIA " +
                  trace_date(e.FVIGENCIA) + " " + e.DATOINDICEA.clip() + " " + e.DATOINDICE.clip());
    }
    return QDTRV.records() > 0;
}

// Call only after REVISADTRV_ has returned true: with an empty queue UFECHA would not be set here,
// and the start of the rest of the period is derived from it. The members F_INICIAL and F_FINAL
// must hold the whole period.
void Run::structure_segments() {
    RUVAK::MOD.INDDTRV = 1;
    for (long i = 1; i <= QDTRV.records(); ++i) {
        QDTRV.get(i);
        const QdtrvEntry q = QDTRV.buffer;
        // The previous pass may have moved the start, so each stretch begins again from the whole
        // period.
        GLO.F_INICIAL = F_INICIAL;
        GLO.F_FINAL = F_FINAL;
        // In a period from the 1st to the 30th, an old value that ran from the 10th to the 19th
        // starts its stretch on the 10th and gets the 19th as contract end below. One that began
        // before the period keeps the 1st as its start. GLO.F_FINAL stays at the 30th in both
        // cases.
        if (GLO.F_INICIAL <= q.FCAMBIO && q.FCAMBIO <= GLO.F_FINAL) {
            GLO.F_INICIAL = q.FCAMBIO;
            EMP.IND_P_LIQ = "";
            EMP.F_ANTIGUEDAD = q.FCAMBIO;
            if (debugging())
                debug(" CAMBIO EMP:Ind_P_Liq EMPLEADO POR DTRV " + EMP.EMPLEADO.clip() + " " +
                      trace_date(q.FCAMBIO) + " " + trace_date(q.FVIGENCIA));
        }
        // The stretch ends where the old value stops applying, as a contract that expires.
        if (GLO.F_INICIAL <= q.FVIGENCIA && q.FVIGENCIA <= GLO.F_FINAL)
            EMP.F_VCMT_CONTR = q.FVIGENCIA;
        // Outlives the loop: the last stretch's end decides where the rest of the period begins.
        UFECHA = q.FVIGENCIA;
        // The old value has to be in CODIGOPAPA before the next two calls: CARGA_EST writes it
        // into EMP, and BUSCAR_DTUP looks up the values it implies.
        CODIGOPAPA = q.DATOINDICEA.clip();
        CARGA_EST();
        BUSCAR_DTUP();
        if (debugging())
            debug(" REGISTOR QDTRV A LIQUIDAR EMPLEADO " + EMP.EMPLEADO.clip() + " " +
                  trace_date(GLO.F_INICIAL) + " " + trace_date(GLO.F_FINAL) + " " +
                  rt::clip(ESTRUCDTRV) + " " + CODIGOPAPA);
        VALIEMP_();
        // Only the first stretch deletes the employee's earlier results of the period.
        DelMLQ_RET = 0;
    }
    GLO.F_INICIAL = F_INICIAL;
    GLO.F_FINAL = F_FINAL;
    if (debugging()) debug(" BUSCAR EL ULTIMO REGISTRO ");
    // Also brings back the real contract end; otherwise the rest of the period would still carry
    // the last stretch's end date.
    restore_structure();
    // The rest of the period starts the day after the last stretch.
    EMP.F_ANTIGUEDAD = UFECHA + 1;
    // A last stretch ending on the 15th gives the 16th, inside the period. One ending on the
    // period's last day gives a date past it, and IND_P_LIQ is then left alone.
    if (GLO.F_INICIAL <= EMP.F_ANTIGUEDAD && EMP.F_ANTIGUEDAD <= GLO.F_FINAL) {
        EMP.IND_P_LIQ = "";
        if (debugging()) debug(" CAMBIO EMP:Ind_P_Liq EMPLEADO " + EMP.EMPLEADO.clip());
    }
    if (debugging())
        debug(" ULTIMO REGISTRO A LIQUIDAR EMPLEADO " + EMP.EMPLEADO.clip() + " " +
              trace_date(EMP.F_ANTIGUEDAD));
}

void Run::CARGA_EST() {
    set_structure_field(rt::clip(ESTRUCDTRV), rt::clip(CODIGOPAPA));
}

// Applies the values that CODIGOPAPA implies in other dimensions. Only direct children are read;
// their own children are not followed.
void Run::BUSCAR_DTUP() {
    rt::OpenedHere trc(TRC);
    TRC.clear();
    TRC.COMPANIA = GLO.CIAUSR.clip();
    TRC.INDICE = rt::clip(ESTRUCDTRV);
    // A dimension with no TRC row ends up with a blank INDJERARQUIA, so it is treated as having no
    // hierarchy.
    if (!TRC.get(TRC.TRCLLAVE)) TRC.clear();
    if (debugging())
        debug(" BUSCAR_DTUP ESTRUCTURA " + rt::clip(ESTRUCDTRV) + " INDJERARQUIA " +
              TRC.INDJERARQUIA.str() + " LOC:CODIGOPAPA " + CODIGOPAPA + " EMP:DIVISION " +
              EMP.DIVISION.str());
    if (TRC.INDJERARQUIA.clip() != "1") return;
    rt::OpenedHere dtup(DTUP);
    const std::string statement =
        "SELECT * FROM DTUP WHERE DTUP.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND " +
        "DTUP.INDICEPAPA = " + FNSQLFMT(rt::clip(ESTRUCDTRV)) + " AND " +
        "DTUP.CODIGOPAPA = " + FNSQLFMT(rt::clip(CODIGOPAPA));
    if (debugging()) debug(" FILTRADO DTUP " + statement);
    if (!DTUP.send_sql(statement)) {
        // The stretch is then computed with its own value only.
        if (is_web_host()) {
            // Notices and the clipboard belong to the desktop; on a web host the failure goes to
            // the trace instead.
            trace_line(" VORN:ERROR " + rt::driver_message() + " FILTRO " + statement);
        } else {
            rt::notice(rt::driver_message());
            rt::set_clipboard(statement);
            rt::notice(statement);
        }
        // Recorded as a finding rather than stopping the run: structure_segments goes on to
        // VALIEMP_ after this return.
        RUVAK::report_run_failure(EMP.EMPLEADO.str(), "", GLO.F_INICIAL,
                                  "su tramo de la estructura se liquidó con su propio valor: no se "
                                  "pudo leer la jerarquía de la estructura: " +
                                      rt::error_text());
        return;
    }
    while (DTUP.next()) {
        GLO.INDICE = DTUP.INDICEHIJO.clip();
        INDICE_O = VERDTR(GLO.INDICE.clip());
        // A child index for which VERDTR gives a blank answer is skipped. If two rows name the
        // same child, the one read later wins.
        if (!rt::clip(INDICE_O).empty()) TRAER_DTUP();
    }
    if (debugging())
        debug(" EMP:CCOSTO " + EMP.CCOSTO.str() + " " + EMP.DPTO.str() + " " + EMP.AREA.str());
    refresh_window();
}

// Takes its values from the current DTUP row, so it must be called while the loop stands on that
// row.
void Run::TRAER_DTUP() {
    set_structure_field(DTUP.INDICEHIJO.clip(), DTUP.CODIGOHIJO.clip());
}

}  // namespace payroll_run
