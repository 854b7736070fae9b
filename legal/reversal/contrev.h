// The reversal of posted payroll into a final voucher and its redistribution over the
// employees' distribution templates of type "MultipleEstEmp".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "legal/tosk.h"

namespace DEMLA {

// What the last reversal run did.
struct ReversalPosting {
    bool ran = false;     // false: the request was refused (the trace says why)
    std::string refusal;  // the trace line of the refusal
    std::vector<PostedPeriod> periods;
    std::vector<long> reversed;         // per period: reversal lines written
    std::vector<long> shares;           // per period: share lines written
    std::vector<std::string> unposted;  // the posted lines left whole, and why
};
const ReversalPosting& last_reversal_posting();

// The 59-character text of the web host: the payroll posting's 39 (accounting year and
// month, voucher handling, the initial voucher, other currency, the rate's 8 raw bytes, the
// target currency) and the final voucher (20).
std::string reversal_request(std::string_view year, std::string_view month,
                             std::string_view voucher, std::string_view final_voucher,
                             std::string_view other_currency = "N", double rate = 0,
                             std::string_view currency = {});

// The 27 parameters of the reversal, read (each created with its default when missing), by
// key.
std::map<std::string, std::string> reversal_parameters();

// Checks the text and runs, as the web host's call does; `switches` replace the values the
// trace switches' parameters gave, for this run only; `other_currency` is the window's
// "Maneja Otra Moneda ?".
void post_reversal_request(std::string_view text,
                           const std::map<std::string, std::string>& switches, bool other_currency);

// The window "Proceso de Contabilizacion de Nomina" of the reversal: the accounting period,
// the period list and its buttons, the trace switches, the currency group and both
// vouchers; "Aceptar" runs and the window stays open.
void run_reversal_window();

// Reverses the posted lines of the initial voucher of the periods in GLO.QCN into the final
// voucher and redistributes them over the employees' templates: under the web host at once
// and without questions. Each period's deletion of its earlier run and its new lines are one
// transaction; a posted line is reversed only together with shares that add up to it.
void WICCONTREV_DIS_MLQ(std::string_view text);

}  // namespace DEMLA
