// What every posting of a financial document does the same way: the period check, the
// take-back of an earlier voucher, the numbering, the index list of an account, the merge
// of lines, the validation, the writing of lines then headers, and one unit for the whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/posting/vouchers/records.h"

struct PostingConventions {
    // The posting's kind, where the postings differ.
    enum class Form { PaymentOrder, BankMovement, Other };
    Form form = Form::PaymentOrder;
    // Lines written debits first, then by account.
    bool sort_lines = false;
    // Lines merge only when their withholding concept, base and rate agree too.
    bool merge_by_withholding = false;
    // Put before every message of the posting (a leading blank stays first); the
    // validation's findings on an account's indices go without it.
    std::string prefix;
    // Writes the index lists and the validation of every line to the trace as they are made.
    bool debug = false;

    std::uint8_t ERROR = 0;       // set by the first failure, kept for the call
    std::vector<QmchEntry> QMCH;  // the lines being assembled
    std::vector<QmcpEntry> QMCP;  // the headers being assembled
    long lines_built = 0;         // line identifiers made in this call

    // Reports a failure: one trace line, the error flag, a counted failure.
    void fail(std::string_view text);

    // The accounting period of the document: open, or a failure (missing, closed) shown
    // through the UI port and reported. The payment-order form sets GLO.ANO and GLO.MES.
    bool check_period(std::string_view year, std::string_view month);
    // Takes back the earlier voucher of the document: its header deleted, every old line out
    // of the balances (GLO.ANO and GLO.MES set from it) and deleted.
    bool take_back(std::string_view identifier);
    // The voucher type of a company bank account (BCT.COMPROBANTE); false when the account
    // or its type is missing.
    bool bank_voucher_type(std::string_view bank, std::string_view branch, std::string_view account,
                           std::string& type);
    // The next number of the voucher type for the year (and month, for a type numbered per
    // month); false when the type is not registered or no number was drawn.
    bool next_voucher_number(std::string_view type, std::string_view year, std::string_view month,
                             std::string& number);

    // The index list of an account: "%" and each index type of the company (TRC) the account
    // carries (CUI), upper-cased.
    std::string index_list(std::string_view account);
    // Blanks the index values (and the third party) a line may not carry by the list.
    static void apply_index_list(std::string_view list, MchRecord& line);
    // The line identifier of a new line: company, site, today, the clock and the call's count.
    std::string line_identifier();
    // The year and month run together (N_PRESTAMO).
    static std::string period_text(std::string_view year, std::string_view month);

    // Merges a new line into an assembled one with the same key (unless `merge` is false),
    // or adds it with a new identifier (the header is made with the voucher's first line by
    // the caller). True when it was merged.
    bool add_line(const QmchEntry& line, bool merge = true);
    // The validation of the assembled lines: every finding of every line is reported.
    bool validate();
    // Writes the lines (each moving the balances), then the headers, with the voucher type,
    // number and disbursement number of the call. The payment-order form writes the lines
    // after a duplicate; the bank-movement form stops there.
    bool write(std::string_view type, std::string_view number, std::string_view disbursement);

    // Runs the posting's steps as one unit: committed when no step failed, otherwise undone
    // whole (the earlier voucher, its balances and the numbering stay as they were).
    bool unit(const std::function<void()>& steps);
};
