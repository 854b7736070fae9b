// Held-line posting base types: the payroll lines other policies held back for the
// employee (RUVAK::MOD.QGMLQ) are posted here, settled against what a grouping paid beyond
// what it accrued ("AJUC"), or all of them after one line with their total ("P180"). A held
// line is posted once per employee: a posted row leaves the queue, so a second concept of
// either base type does not post it again.
#include <string>
#include <vector>

#include "common/basis.h"
#include "common/movement.h"
#include "data/globals.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// Posts payroll lines that were held back as movements of their own, then puts the line being
// worked on back in place. TP_AJUC walks the queue and removes rows as it posts them, while
// TP_P180 copies the queue, empties it and posts the copy. Both go through post_held_line, which
// loads the shared GLO entry and calls O_MVTLIQ. Posting overwrites concept, type, value and hours
// in GLO, so keep_entry must come before the first posting and restore_entry after the last. The
// loan number takes the first 12 characters of GLO.TBW.
void set_loan_number(const std::string& loan) {
    GLO.TBW = rt::fit_fixed(rt::clip(loan), 12) + rt::sub(GLO.TBW.str(), 13, 18);
}

}  // namespace

// There is a single set of saved fields, so a second call before restore_entry would lose the
// first state.
void Lq090::keep_entry() {
    CONCEPTO_ORG = GLO.TAB_C.buffer.CONCEPTO.str();
    TIPO_ORG = GLO.TAB_C.buffer.TIPO.str();
    KEPT_VLR_LIQ = GLO.W_VLR_LIQ;
    KEPT_HRS_LIQ = GLO.W_HRS_LIQ;
}

void Lq090::restore_entry() {
    GLO.TAB_C.buffer.CONCEPTO = CONCEPTO_ORG.str();
    GLO.TAB_C.buffer.TIPO = TIPO_ORG.str();
    GLO.W_VLR_LIQ = KEPT_VLR_LIQ;
    GLO.W_HRS_LIQ = KEPT_HRS_LIQ;
    set_loan_number("");
}

// The amount is passed apart from the row because TP_AJUC may have less left to settle than the
// row holds.
void Lq090::post_held_line(const QgmlqEntry& held, double amount) {
    GLO.TAB_C.buffer.CONCEPTO = rt::clip(held.CONCEPTO.str());
    GLO.TAB_C.buffer.TIPO = rt::clip(held.TIPO.str());
    GLO.W_VLR_LIQ = amount;
    GLO.W_HRS_LIQ = held.HORAS;
    GLO.MLQBASE = held.BASE;
    set_loan_number(held.N_PRESTAMO.str());
    if (debugging())
        debug(" Linea retenida Concepto " + held.CONCEPTO.clip() + " Tipo " + held.TIPO.clip() +
              " Valor " + num(amount) + " Horas " + num(held.HORAS) + " Base " + num(held.BASE) +
              " Prestamo " + held.N_PRESTAMO.clip());
    O_MVTLIQ();
}

bool Lq090::TP_AJUC() {
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    const std::string accrual_grouping = TBC.AGRUP_CPT_AC.str();
    const std::string payment_grouping = TBC.CPTOPAGO.clip();
    const double accrued =
        payroll_base(accrual_grouping, 0) + accumulated(accrual_grouping, GLO.F_I, GLO.F_F, 0);
    const double paid = O_BASENV(payment_grouping, employee(), 0) +
                        accumulated(payment_grouping, GLO.F_I, GLO.F_F, 0);
    if (debugging())
        debug(" AJUC devengado " + num(accrued) + " pagado " + num(paid) + " lineas retenidas " +
              num(static_cast<double>(RUVAK::MOD.QGMLQ.records())));
    // With nothing accrued there is nothing to settle against, and the queue stays untouched.
    if (accrued <= 0) return false;
    W_VLR = paid - accrued;
    keep_entry();
    rt::Queue<QgmlqEntry>& held = RUVAK::MOD.QGMLQ;
    // The loop has no step of its own: removing a row brings the next one to position i, so i
    // advances only past rows that stay.
    for (long i = 1; i <= held.records();) {
        if (!held.get(i) || W_VLR <= 0) {
            ++i;
            continue;
        }
        const QgmlqEntry row = held.buffer;
        // With 100 paid in excess and rows of 60 and 70, the first posts 60 and leaves 40, and the
        // second posts 40 and brings the excess to 0. Later rows stay queued.
        if (W_VLR > row.VALOR) {
            post_held_line(row, row.VALOR);
            W_VLR -= row.VALOR;
        } else {
            post_held_line(row, W_VLR);
            W_VLR = 0;
        }
        // Fetched again so that the removal acts on this row even if the posting moved the queue's
        // position.
        held.get(i);
        held.remove();
    }
    // Must precede the concept changes below, which it would otherwise undo.
    restore_entry();
    if (W_VLR <= 0) {
        read_param(TBC.CPTDEV, "CptDev");
        read_param(TBC.TIPOCPT, "TipoCptDev");
        if (!TBC.CPTDEV.blank()) {
            GLO.TAB_C.buffer.CONCEPTO = TBC.CPTDEV.clip();
            GLO.TAB_C.buffer.TIPO = TBC.TIPOCPT.str();
            // More accrued than paid leaves a negative number: 80 paid against 100 accrued is -20,
            // posted as 20 under the CptDev concept.
            W_VLR = -W_VLR;
        }
    } else {
        read_param(TBC.OTROCPT, "OtroCpt");
        read_param(TBC.TIPOCPT, "TipoCpt");
        if (!TBC.OTROCPT.blank()) change_concept(TBC.OTROCPT.str(), TBC.TIPOCPT.str());
    }
    return true;
}

bool Lq090::TP_P180() {
    rt::Queue<QgmlqEntry>& held = RUVAK::MOD.QGMLQ;
    if (held.records() == 0) return false;
    read_param(TBC.OTROCPT, "OtroCpt");
    read_param(TBC.TIPOCPT, "TipoCpt");
    // Checked before the queue is emptied, so missing parameters leave the held lines where they
    // are.
    if (TBC.OTROCPT.blank() || TBC.TIPOCPT.blank()) return false;
    const std::vector<QgmlqEntry> rows = held.entries();
    held.free();
    double total = 0;
    for (const QgmlqEntry& row : rows) total += row.VALOR;
    if (debugging())
        debug(" P180 lineas retenidas " + num(static_cast<double>(rows.size())) + " total " +
              num(total));
    keep_entry();
    // A total of zero or less gets no line of its own, but the held lines are still posted.
    if (total > 0) {
        GLO.TAB_C.buffer.CONCEPTO = TBC.OTROCPT.clip();
        GLO.TAB_C.buffer.TIPO = TBC.TIPOCPT.clip();
        GLO.W_VLR_LIQ = total;
        GLO.W_HRS_LIQ = 0;
        GLO.MLQBASE = 0;
        O_MVTLIQ();
    }
    for (const QgmlqEntry& row : rows) post_held_line(row, row.VALOR);
    restore_entry();
    // The total has already been posted as its own movement, so no value is left for the concept
    // itself.
    W_VLR = 0;
    return true;
}

}  // namespace base_type
