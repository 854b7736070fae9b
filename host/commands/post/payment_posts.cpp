// nomina post payments: the payment posting's window in batch mode over the accounting
// month's payroll periods, under the lock of the month and of each period's payments.
#include "host/commands/post/payment_posts.h"

#include <nlohmann/json.hpp>
#include <string>

#include "data/globals.h"
#include "data/tables/puc.h"
#include "data/tables/wdum.h"
#include "host/commands/post/post_parts.h"
#include "host/output.h"
#include "legal/payments/contchq.h"
#include "legal/posting/summary.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace host {

bool check_payment_post_options(const PaymentPostOptions& o, std::string& why) {
    if (!check_accounting_period(o.year, o.month, why, true)) return false;
    if (rt::trim(o.voucher).size() > 12 || rt::trim(o.transfer_voucher).size() > 20) {
        why = "el comprobante tiene más caracteres de los que admite la ventana";
        return false;
    }
    if (rt::trim(o.debit_account).empty()) {
        why = "falta la cuenta de las líneas débito: --cuenta-debito";
        return false;
    }
    if (rt::trim(o.debit_account).size() > 30) {
        why = "--cuenta-debito tiene más de 30 caracteres";
        return false;
    }
    return true;
}

int run_post_payments(const PaymentPostOptions& o, Output& output) {
    constexpr const char* kKey = "demla:WicContCHQ";
    PostRun post(output);
    if (const int s = post.check(o, check_payment_post_options); s != 0) return s;
    std::ostream& out = post.out;
    std::ostream& err = post.err;
    const std::string year = o.year, month = post_month(o.month);
    DEMLA::PaymentWindow w(o.transfers_only);
    if (const int refused = post_refused_without_right(w.key.c_str(), output); refused != 0)
        return refused;
    // Without --comprobante, the cheques' voucher the window opens with (Cmpbte:Chq).
    std::string voucher = rt::trim(o.voucher);
    if (voucher.empty()) {
        if (!w.open()) return output.failure("la ventana de contabilización de cheques no abrió");
        voucher = rt::clip(w.voucher);
    }
    if (voucher.empty()) {
        err << "nomina: falta el comprobante de los cheques: --comprobante o el parámetro "
               "Cmpbte:Chq\n";
        return 2;
    }
    if (const int missing = post_voucher_missing(voucher, err); missing != 0) return missing;
    if (!o.transfer_voucher.empty()) {
        if (const int missing = post_voucher_missing(rt::trim(o.transfer_voucher), err);
            missing != 0)
            return missing;
    }
    {
        rt::OpenedHere puc(PUC);
        PUC.clear();
        PUC.CUENTA = rt::trim(o.debit_account);
        if (!PUC.get(PUC.PUCLLAVE)) {
            if (rt::storage_failed()) return post_storage(err);
            err << "nomina: la cuenta " << rt::trim(o.debit_account)
                << " no existe en el plan de cuentas\n";
            return 2;
        }
    }
    if (const int missing = post_accounting_month_missing(year, month, err, "el mes contable");
        missing != 0)
        return missing;
    // One payment posting of a company's accounting month at a time.
    if (const int s = post.take(kKey, DEMLA::payment_posting_locks(year, month, {})); s != 0)
        return s;
    if (!w.open()) return output.failure("la ventana de contabilización de cheques no abrió");
    TOSK::MOD.ANO_A = year;
    TOSK::MOD.MES_M = month;
    TOSK::MOD.SLCMULTNOM = 1;
    GLO.QCN.free();
    GLO.QCN.buffer = QcnEntry{};
    if (const int s = post_queue_periods("", year, month, err); s != 0) return s;
    // And the payments of each period posted, which an authorisation may be changing: the
    // window's own list, the month held already.
    if (const int s = post.take(kKey, DEMLA::payment_posting_locks(year, month, GLO.QCN.entries()));
        s != 0)
        return s;
    w.voucher = voucher;
    w.transfer_voucher = rt::trim(o.transfer_voucher);
    if (w.transfer_voucher.empty()) w.transfer_voucher = rt::clip(w.param("Cmpbte:ChqT"));
    w.cheque_voucher_taken();
    w.debit_account = rt::trim(o.debit_account);
    w.only_approved = o.only_approved;
    if (!w.accept_visible()) {
        err << "nomina: la ventana no permite contabilizar: revise los comprobantes y los "
               "periodos\n";
        return 2;
    }
    post.start();
    w.accept();
    if (const int s = post.storage_failed(); s != 0) return s;
    const DEMLA::PaymentPosting& run = DEMLA::last_payment_posting();
    nlohmann::ordered_json& doc = post.doc;
    post.accounting_period(year, month);
    doc["comprobante"] = w.voucher;
    doc["comprobante_transferencias"] = w.transfer_voucher;
    for (const std::string& line : DEMLA::payment_posting_lines(
             run, year, month, w.voucher, w.transfer_voucher, w.debit_account, o.transfers_only))
        out << line << "\n";
    doc["periodos"] = run.periods;
    doc["pagos"] = run.payments;
    doc["borradas"] = run.deleted;
    doc["escritas"] = run.written;
    doc["movimientos_borrados"] = run.movements_deleted;
    doc["movimientos_creados"] = run.movements_built;
    bool balanced = true;
    nlohmann::ordered_json vouchers = nlohmann::ordered_json::array();
    const std::string where = DEMLA::payment_posting_movement(year, month);
    rt::OpenedHere wdum(WDUM);
    if (!post_print_vouchers(where, "  ", out, vouchers, balanced)) return post_storage(err);
    doc["comprobantes"] = vouchers;
    if (const std::string nothing = DEMLA::payment_posting_nothing(run); !nothing.empty())
        out << nothing << "\n";
    for (const std::string& n : run.notices) out << "  " << n << "\n";
    return post.finish("Fallas contadas en la contabilización", o.json, balanced, run.rolled_back);
}

}  // namespace host
