/*
 * Builds a result row out of shared globals, inserts it and mirrors it into the employee's result
 * queue. A writer settles GLO.W_HRS_LIQ, GLO.W_VLR_LIQ and the base globals, calls start_own_row,
 * sets its own fields, then calls add_own_row, and queues the row once that returns true. The
 * steps pass no arguments: the row travels in MLQ's buffer, which must not be cleared or reloaded
 * between them.
 */
#include "payroll/policies/own_writer.h"

#include <cstdint>
#include <string>

#include "common/caches.h"
#include "common/movement.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "payroll/run_findings.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace policy {

void start_own_row() {
    const TabCEntry& entry = GLO.TAB_C.buffer;
    // Fields not set below, such as CANTIDAD and F_LIQ, would otherwise keep the previous row's
    // contents.
    MLQ.clear();
    MLQ.TIPO_NOM = EMP.TIPO_NOM.str();
    MLQ.CLASE_NOM = EMP.CLASE_NOM.str();
    MLQ.ANO = GLO.ANO.str();
    MLQ.MES = GLO.MES.str();
    MLQ.PERIODO = GLO.PRD.str();
    MLQ.EMPLEADO = EMP.EMPLEADO.str();
    MLQ.APELLIDO = EMP.APELLIDO.str();
    MLQ.CONCEPTO = entry.CONCEPTO.str();
    MLQ.PRIORIDAD = entry.PRIORIDAD;
    MLQ.HORAS = GLO.W_HRS_LIQ;
    MLQ.VALOR = GLO.W_VLR_LIQ;
    MLQ.ACUMULA = entry.ACUMULA.str();
    MLQ.MES_CONTABLE = GLO.MES_CONTABLE.str();
    MLQ.FORMAPAGO = EMP.FORMAPAGO.str();
    MLQ.BANCO = EMP.BANCO.str();
    MLQ.SUCURSAL = EMP.SUCURSAL.str();
    MLQ.CTA_BCO = EMP.CTA_BCO.str();
    // Clipped, this blank is empty, so enter_own_row_in_results accepts the row unless the state
    // is changed meanwhile.
    MLQ.ESTADO = " ";
    MLQ.TIPO_C = entry.TIPO.str();
    MLQ.MONEDA = GLO.MONEDA.str();
    MLQ.BASE = GLO.MLQBASE;
    MLQ.POR_BASE = GLO.MLQPRO_BASE;
    MLQ.SALPRO = GLO.MLQSALPRO;
    MLQ.HORARIO = EMP.HORARIO.str();
    MLQ.CLASE_EMP = EMP.CLASE_EMP.str();
    MLQ.TP_CONTR = EMP.TP_CONTR.str();
    MLQ.CDG_CCF = EMP.CDG_CCF.str();
    MLQ.NROCONTRATO = EMP.NROCONTRATO.str();
    MLQ.USUARIO = WEP.USUARIO.clip();
    MLQ.CNSFACES = static_cast<std::int32_t>(rt::to_long(entry.CODIGO_FACES.str()));
    MLQ.CODIGO_FACES = entry.CODIGO_FACES.clip();
}

bool add_own_row() {
    if (!add_movement_row()) {
        trace_line(" ERROR() " + rt::error_text() + " ERRORCODE " + rt::num_text(rt::error_code()) +
                   " ERRORFILE() " + rt::clip(MLQ.name()) + " MLQ:HORAS " +
                   rt::num_text(MLQ.HORAS) + " MLQ:VALOR " + rt::num_text(MLQ.VALOR));
        // A refused row is a failure of the run, and the office must see which line is
        // missing; its value never reaches the employee's earnings.
        RUVAK::report_run_failure(EMP.EMPLEADO.str(), MLQ.CONCEPTO.str(), GLO.F_INICIAL,
                                  "su línea de resultado no se grabó: " + rt::error_text());
        O_CREAMG("No se grabó MLQ del concepto " + MLQ.CONCEPTO.clip());
        return false;
    }
    GLO.W_T_DEV += MLQ.VALOR;
    return true;
}

void enter_own_row_in_results() {
    const std::string state = rt::upper(rt::clip(MLQ.ESTADO.str()));
    // A row in another state stays out of the queue, though add_own_row has already counted its
    // value.
    if (!state.empty() && state != "2") return;
    QmlqEntry& q = GLO.QMLQ.buffer;
    // The queue's buffer is reused, so it is reset to keep the previous entry's other fields out
    // of this one.
    q = QmlqEntry{};
    q.CONCEPTO = MLQ.CONCEPTO.str();
    q.HORAS = MLQ.HORAS;
    q.VALOR = MLQ.VALOR;
    q.CANTIDAD = MLQ.CANTIDAD;
    GLO.QMLQ.add();
}

}  // namespace policy
