// Disbursement numbers of payments.
#include <string>

#include "common/posting.h"
#include "common/treasury.h"
#include "data/tables/fpf.h"
#include "runtime/text.h"

namespace {

// The next value of the consecutive of the key, with the consecutive's own level.
std::string counter_number(const std::string& key) {
    return OGENGCSS(rt::fit_at_most(key, 20), std::string_view("1"), "");
}

// The voucher type in four digits (a type that is no number reads 0) and the voucher
// number's first 12 characters.
std::string composed_number(std::string_view voucher_type, std::string_view voucher_number) {
    const std::string type =
        rt::fit_at_most(zero_filled(static_cast<long long>(rt::to_number(voucher_type)), 4), 12);
    return rt::fit_at_most(rt::clip(type) + rt::fit_at_most(rt::clip(voucher_number), 12), 20);
}

}  // namespace

std::string GEN_EGRESO(std::string_view mode, std::string_view document_class,
                       std::string_view voucher_type, std::string_view voucher_number,
                       std::string_view cheque_number) {
    const std::string klass = rt::clip(document_class);
    const std::string m = rt::clip(mode);
    if (klass != "P") return counter_number(klass + "CIG");
    if (m == "4") return composed_number(voucher_type, voucher_number);
    if (FPF.EGRESOBCO.clip() != "C") return counter_number(klass + "CIG");
    if (m == "2") return rt::fit_at_most(rt::clip(cheque_number), 20);
    if (m == "3") return composed_number(voucher_type, voucher_number);
    if (m == "9") return counter_number(klass + "LQE");
    return counter_number(klass + "CIG");
}
