// Hours owed for a paid leave that is compensated with work: a line of a compensating
// concept first pays off the employee's pending hours (its hours times the concept's
// factor); the compensated part is recorded with its hours and no value, credited in the
// compensation movement, and only the rest of the line is paid.
#include <string>

#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/apec.h"
#include "data/tables/emp.h"
#include "payroll/policies/hours/lq002.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace hour_novelty {

void Lq002::LICENCIA_REM_COMP() {
    HRS_INI = GLO.W_HRS_LIQ;
    VLR_INI = GLO.W_VLR_LIQ;
    // Nothing pending for this employee and concept.
    RuvakModule& m = RUVAK::MOD;
    if (m.MNJLIC_COMP == 0 || loan_of_line() == "DEV_EXT") return;
    if (m.QCADA.records() == 0 || m.QLREM.records() == 0) return;
    const std::string employee = EMP.EMPLEADO.clip();
    if (!m.QLREM.get_first([&](const QlremEntry& q) { return q.EMPLEADO.clip() == employee; }))
        return;
    if (m.QLREM.buffer.HRSPEND <= 0) return;
    const std::string code = up(concept_code());
    if (!m.QCADA.get_first([&](const QcadaEntry& q) { return q.CONCEPTO.clip() == code; })) return;
    // A line that credits no hours (no hours, or a concept factor of 0) compensates
    // nothing and is recorded as it is.
    const double factor = GLO.TAB_C.buffer.FACTOR;
    HORASLIQ = HRS_INI * factor;
    if (HORASLIQ <= 0) return;
    const double pending = m.QLREM.buffer.HRSPEND;
    if (HORASLIQ > pending) {
        // The line more than covers the pending hours: their part is compensated, the rest
        // is paid.
        VALOR_LIQ = VLR_INI / HORASLIQ * pending;
        HORASLIQ = pending;
        HORASCPT = pending / factor;
        CREAR_APEC();
        GLO.W_HRS_LIQ = HORASCPT;
        GLO.W_VLR_LIQ = 0;
        O_MVTLIQ();
        GLO.W_VLR_LIQ = VLR_INI - VALOR_LIQ;
        GLO.W_HRS_LIQ = HRS_INI - HORASCPT;
    } else {
        // The whole line is compensated: recorded with its hours and no value.
        HORASCPT = HRS_INI;
        VALOR_LIQ = VLR_INI;
        CREAR_APEC();
        GLO.W_VLR_LIQ = 0;
    }
    // Later lines and concepts of the employee see what is left.
    m.QLREM.buffer.HRSPEND = pending - HORASLIQ;
    m.QLREM.put();
    if (debugging())
        debug(" Licencia compensada Empleado " + employee + " Concepto " + concept_code() +
              " LOC:HORASLIQ " + rt::num_text(HORASLIQ) + " LOC:HORASCPT " +
              rt::num_text(HORASCPT) + " Pendientes " + rt::num_text(m.QLREM.buffer.HRSPEND));
}

void Lq002::CREAR_APEC() {
    rt::OpenedHere apec(APEC);
    APEC.clear();
    APEC.CNSAPE = 1;
    APEC.N_AUSENCIA = "DESC_EXT";
    APEC.EMPLEADO = EMP.EMPLEADO.clip();
    APEC.HRS_ORIG = HORASCPT;
    APEC.VALOR_ORIG = 0;
    APEC.CONCEPTO = concept_code();
    APEC.HRS_REV = 0;
    APEC.HRS_DEB = 0;
    APEC.HRS_CRE = HORASLIQ;
    APEC.VLR_DEB = 0;
    // The compensated value is money: kept to the cent.
    APEC.VLR_CRE = rt::round_to(VALOR_LIQ, 0.01);
    APEC.TIPO_NOM = GLO.TIPO_NOM.clip();
    APEC.CLASE_NOM = GLO.CLASE_NOM.clip();
    APEC.ANO = GLO.ANO.clip();
    APEC.MES = GLO.MES.clip();
    APEC.PERIODO = GLO.PRD.clip();
    APEC.NROCONTRATO = EMP.NROCONTRATO.clip();
    APEC.FECHA_MDF = rt::DateTime{rt::today(), rt::clock_now()};
    APEC.USUARIO = WEP.USUARIO.clip();
    if (APEC.add()) return;
    // The credit is lost: said whatever the trace switch, and counted as a failure.
    trace_line(" ERROR ADD APEC " + rt::error_text() + " - " + rt::num_text(rt::error_code()) +
               " CONCEPTO " + concept_code());
    RUVAK::report_run_failure("el descanso compensatorio ganado no se grabó: " + rt::error_text());
}

}  // namespace hour_novelty
