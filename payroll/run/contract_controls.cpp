// The end of the employment before the concepts: a fixed-term contract that expired before
// or expires inside the period (the period cut at the expiry, a message for the office, an
// alert ahead of time, or the employee left out), and a retirement inside the period of an
// employee without a final settlement (the period cut at the retirement date).
#include <string>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "payroll/run/run.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {
std::string up_contract_controls(std::string_view s) {
    return rt::upper(rt::clip(s));
}
std::string expiry_text(rt::Date d) {
    return rt::format_date(d, "@D6.");
}
}  // namespace

void Run::MANEJOVCMTOCTR() {
    SALIRVEN = 0;
    F_VCMT_CONTR_F = rt::Date{};
    const rt::Date expiry = EMP.F_VCMT_CONTR;
    if (!(expiry > rt::Date{})) return;
    const std::string employee = EMP.EMPLEADO.clip();
    // Expired before the period: only an active employee is looked at.
    if (expiry < GLO.F_INICIAL) {
        if (!EMP.ESTADO.blank()) return;
        const std::string rule = up_contract_controls(CTLVCMTCTRANT);
        if (rule == "S") {
            O_CREAMG("Vencimiento de Contrato Anteriores " + expiry_text(expiry));
            trace_line(" Vencimiento de Contrato Anteriores " + trace_date(expiry) +
                       " Del Empleado " + employee);
            GLO.F_FINAL = expiry;
            F_VCMT_CONTR_F = expiry;
        } else if (rule == "E") {
            O_CREAMG("Vencimiento de Contrato Anteriores " + expiry_text(expiry));
            trace_line(" Vencimiento de Contrato Anteriores " + trace_date(expiry) +
                       " Del Empleado " + employee + " TIPO DE PERIODO " +
                       RUVAK::MOD.TIPOPERIODO.str());
            if (RUVAK::MOD.TIPOPERIODO.blank()) SALIRVEN = 1;
        }
        return;
    }
    // Expiring inside the period.
    if (expiry < GLO.F_FINAL) {
        const std::string rule = up_contract_controls(CTLVCMTCTR);
        const bool cut = rule == "S" || rule == "A";
        const bool tell = rule == "M" || rule == "A";
        if (cut) {
            GLO.F_FINAL = expiry;
            F_VCMT_CONTR_F = expiry;
        }
        if (tell) O_CREAMG("Vencimiento de Contrato " + expiry_text(expiry));
        if (tell || !cut) {
            trace_line(" Vencimiento de Contrato " + trace_date(expiry) + " Del Empleado " +
                       employee);
        }
        if (!cut && !tell) {
            trace_line(
                " No existe ningun Control !!!! ATENCION SIN CONTROL por Vencimiento de Contrato "
                "en fecha " +
                trace_date(expiry));
        }
        return;
    }
    // Expiring on or after the period's end: an alert when it is near.
    if (DIASVCMTCTR <= 0) return;
    const rt::Date alert = GLO.F_FINAL + DIASVCMTCTR;
    if (expiry > alert) return;
    trace_line("----------------- ALERTA VENCIMIENTOS DE CONTRATO ---------- ");
    trace_line("");
    trace_line(" Para el empleado " + employee + " " + EMP.APELLIDO.clip() + " " +
               EMP.NOMBRE.clip());
    trace_line(" Con Fecha de Vencimiento " + trace_date(expiry));
    trace_line(" El contrato se Vence el " + trace_date(alert));
    trace_line(" Esta por debajo de los " + rt::num_text(DIASVCMTCTR) + " Dias  Especificados");
    trace_line(" , Por lo tanto : ");
    trace_line("");
    trace_line("----------- debe Hacer la Notificacion Correspondiente ---------- ");
}

void Run::CTROLRET_() {
    const std::string rule = up_contract_controls(CTROLRET);
    if (!cut_at_retirement && rule != "S" && rule != "H" && rule != "X") return;
    if (Ret != 2) return;
    if (EMP.F_RETIRO < GLO.F_INICIAL || EMP.F_RETIRO > GLO.F_FINAL) return;
    if (debugging())
        debug(" Control por Retiro Inicia " + trace_date(EMP.F_RETIRO) + " GLO:F_INICIAL " +
              trace_date(GLO.F_INICIAL) + " GLO:F_FINAL " + trace_date(GLO.F_FINAL) + " Ret# " +
              rt::num_text(Ret));
    if (GLO.F_F == GLO.F_FINAL) GLO.F_F = EMP.F_RETIRO;
    GLO.F_FINAL = EMP.F_RETIRO;
    if (debugging())
        debug(" Control por Retiro Fin " + trace_date(GLO.F_FINAL) + " FECHA FINAL MES " +
              trace_date(GLO.F_F));
}

}  // namespace payroll_run
