// The period's lost Sundays and Sunday surcharges, each once per employee.
#include "payroll/policies/sundays.h"

#include "common/bram.h"
#include "common/movement.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cpt.h"
#include "data/tables/tnm.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace sundays {

// Posts the queue's Sundays as movement lines under another concept than the current one. Both
// passes walk RUVAK::MOD.QDOMINGO and leave marks in its entries, so a repeated call skips what is
// already done. record_under lends the code to GLO.TAB_C while O_MVTLIQ runs; the hours and value
// must be in GLO beforehand.
void record_under(std::string_view code) {
    const std::string own = GLO.TAB_C.buffer.CONCEPTO.str();
    GLO.TAB_C.buffer.CONCEPTO = rt::clip(code);
    O_MVTLIQ();
    GLO.TAB_C.buffer.CONCEPTO = own;
}

void post_lost_sundays() {
    rt::Queue<QdomingoEntry>& queue = RUVAK::MOD.QDOMINGO;
    for (long i = 1; i <= queue.records(); ++i) {
        QdomingoEntry& s = queue.entry(i);
        if (s.DOMPERDIDO == 1 || s.DOMPERDIDO == 2 || s.CPT.blank()) continue;
        if (s.HORAS <= 0) continue;
        GLO.W_HRS_LIQ = s.HORAS;
        GLO.W_VLR_LIQ = 0;
        const std::string code = s.CPT.str();
        // The entry is a reference into the queue, so the mark outlasts this call and also keeps
        // the Sunday from a surcharge.
        s.DOMPERDIDO = 1;
        record_under(code);
    }
}

void pay_surcharges(const std::string& surcharge, double hourly_salary) {
    rt::Queue<QdomingoEntry>& queue = RUVAK::MOD.QDOMINGO;
    // The Sundays of the weeks before the period are not this period's.
    rt::OpenedHere cpt(CPT);
    // The lookup in the loop overwrites the CPT record, so the caller's is kept here and put back
    // at the end.
    const rt::RecordSnapshot kept = CPT.snapshot();
    for (long i = 1; i <= queue.records(); ++i) {
        QdomingoEntry& s = queue.entry(i);
        if (s.FDOMINGO < GLO.F_INICIAL || s.FDOMINGO > GLO.F_FINAL) continue;
        if (s.DOMPERDIDO == 1 || s.surcharge_paid != 0) continue;
        CPT.clear();
        CPT.CONCEPTO = surcharge;
        const bool exists = CPT.get(CPT.CPTLLAVE);
        if (s.HORAS > 0 || !exists) {
            trace_line(" No Paga RecargosDom  Qdomingo:fi " + trace_date(s.FI) +
                       " Tbc:CptDiaRdom " + surcharge + " Qdomingo:horas " + rt::num_text(s.HORAS) +
                       " CPT:FACTOR " + rt::num_text(exists ? CPT.FACTOR : 0));
            continue;
        }
        GLO.W_HRS_LIQ = TNM.HRS_DIA;
        // With 8 hours a day, an hourly salary of 10 and a factor of 0.75, the line is worth 60.
        GLO.W_VLR_LIQ = TNM.HRS_DIA * hourly_salary * CPT.FACTOR;
        s.surcharge_paid = 1;
        record_under(surcharge);
    }
    CPT.restore(kept);
}

}  // namespace sundays
