// Accounting posting of financial documents: voucher and consecutive numbering, the
// account balances and the conventions every posting follows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/posting/vouchers/conventions.h"
#include "common/posting/vouchers/records.h"
#include "runtime/queue.h"

// ---- Voucher numbers ------------------------------------------------------------------
// The next number of the voucher type for the company GLO.CIAUSR under the numbering key
// (a year, or a year and month): mode "0" by the type's rule (its last number plus one, or
// the counter table when the type keeps one), "9" the first gap in the counter table CBTN
// (or the last row's plus one); any other mode gives back the number this thread drew last
// for the type and key. The result is the type's prefix (when it uses one) and the number
// in six digits; blank when no number was drawn (a trace line and a counted failure say
// why) and after a give-back. Each draw is one unit: two connections never get one number.
std::string OGENCBT(std::string_view type, std::string_view key, std::string_view mode);
// The same for the company named.
std::string OGENCBT_CIA(std::string_view type, std::string_view key, std::string_view mode,
                        std::string_view company);
// Gives number `number` of the type and key of the company back: its CBTN row is deleted and
// the type's last number lowered when it was that number. False, with a trace line and a
// counted failure, when the number was never drawn or the change is refused.
bool give_back_voucher_number(std::string_view company, std::string_view type, std::string_view key,
                              std::int32_t number);
// The arguments and the result of OGENCBT_CIA called by name ("OGENCBT_CIA" through
// rt::call_registered): the caller fills the four texts, calls, and reads `result`.
struct OgencbtCiaCall {
    std::string type, key, mode, company, result;
};
OgencbtCiaCall& ogencbt_cia_call();
// A whole number in `width` digits with leading zeros; written whole when it has more.
std::string zero_filled(long long n, int width);

// ---- Generic consecutives ---------------------------------------------------------------
// The next number of the consecutive of the document code and level for GLO.CIAUSR: the
// answer prefix and the counter in eight digits, cut to 16 characters. Mode "2" steps the
// counter back (never below 0), any other forward; without a mode the GCSP row in the buffer
// gives the level switches and limits. A blank level is built from GCSP and the user's
// site, warehouse, cash desk, shift, voucher and invoice class. Blank when a "Fatal" limit
// alert was raised (counted as a failure) or the counter could not be written.
std::string OGENGCSS(std::string_view document, std::optional<std::string_view> mode,
                     std::string_view level);

// ---- Account balances --------------------------------------------------------------------
namespace XOBEQ {
// Moves the balances SAC of every account the line in MCH's buffer rolls up into, for
// GLO.CIAUSR, GLO.ANO and GLO.MES: mode 1 adds the line, 3 takes it out, 2 takes out the old
// line of `group` and adds the new one; the voucher header of the line follows (totals and
// line count). Any other mode does nothing. 0 when the balances moved, 1 when a statement
// was refused (a trace line and a counted failure; nothing of the call stays).
std::uint8_t CONTROLCUENTAS(std::uint8_t mode, PctGroup& group);
}  // namespace XOBEQ
// The same with the indices chosen by the company's TRC list, without the opening balance;
// it sets GLO.FCIERRE from the company's VCT row.
std::uint8_t SALDOSCONTABLES(std::uint8_t mode, PctGroup& group);

// ---- Payment-order posting ---------------------------------------------------------------
// Posts each listed payment order to an accounting voucher with its lines (handed back in
// `lines`), drawing the disbursement and cheque numbers into `group`. 0 when the orders
// were posted; otherwise not 0, the reason in the trace.
std::uint8_t CONT_CIG(rt::Queue<OrderEntry>& orders, rt::Queue<QmchEntry>& lines,
                      DtoPostingGroup& group);
// Posts the first listed payment order, paid by the payment record DTO.TABLACNS from the
// account of `group`, to one voucher (its lines handed back in `lines`), draws its cheque or
// transfer and disbursement numbers, marks the order, and makes its bank movement through
// CREAR_MBC1. One unit: a refused posting leaves the order, its earlier voucher, the
// counters and the balances as they were. N_CBTE and N_CHEQUE come back in every case.
// Reads the CIGD and FPF buffers the caller left. 0 when posted and the movement made.
std::uint8_t CONT_CIG_1(rt::Queue<OrderEntry>& orders, rt::Queue<MchRecord>& lines,
                        DtoPostingGroup& group);

// ---- Financial notes ---------------------------------------------------------------------
// Posts the note in NDC's buffer (its lines NDCH) to one voucher under the note's key, in
// one unit: the voucher type of the note (of the posting parameters VCF in mode "N"), the
// earlier voucher replaced under its type and number, the lines merged by account, structure
// and withholding, the note and its lines marked. `lines` receives the lines written;
// group.ERROR 0 when committed, 1 when undone. A blank note key changes nothing.
void CONT_NDC(DtoNoteGroup& group, rt::Queue<MchRecord>& lines);

// ---- Invoice posting ---------------------------------------------------------------------
// Posts the invoice named by FCT.CNSFCT in the buffer (its items FCTI) to one voucher under
// the invoice's key, in one unit under the invoice's lock: the invoice found and not zero
// (unless "FCT:ContCero" is "S"), a supplier's number used once ("FCT:ValidarNro"), its
// period open, the items not on a payment order balanced; the voucher type of the
// parameters VCF (mode "N"), of the commitment type CFTP (CONT_TIPO 1) or of the earlier
// posting; the earlier voucher taken back (unless IND_GLOBAL 1); the items merged by
// account, period, withholding, rate, base and indices; the header's totals and count those
// of the lines written; the invoice and its items marked. In mode "M" the payment orders of
// the invoice follow (FN_CHGFCT), and their failure is the posting's. `lines` receives the
// lines written; group.ERROR 0 when committed, 1 when undone (the trace says why).
void CONT_FCT(DtoInvoiceGroup& group, rt::Queue<MchRecord>& lines);
// Carries the invoice in FCT's buffer to its unpaid payment orders: their lines take its
// number and items, and their bank movements are made again. 0 when done or nothing to
// do, 1 when a step failed (the trace says which).
std::uint8_t FN_CHGFCT();

// ---- Deferred charges ------------------------------------------------------------------
// Lays out the amortisation months of the charge the queue's first row gives (its calendar,
// start, end and instalments): one row per month with its date and days, every row carrying
// the start, the last month's date as end, the instalments (one more when the start is not
// the first of a month) and the total of days. An empty queue is left as it is.
void DIAS_DFR(rt::Queue<QdiasDfrEntry>& days);
// Posts the instalment named by DFRP.CNSDFRP in the buffer (its items DFRI) to one voucher
// under its year, month and key, in one unit under the instalment's lock (inside the
// caller's when IND_GLOBAL is 1, the earlier voucher then left to the caller): the items
// balanced, the voucher type of the parameters VCF "D" (mode "N") or of the earlier posting,
// the earlier voucher taken back, one line per item merged by account and indices (the
// account the item's concept, or with POL_CONTABLE 1 the one its concept's policy gives),
// numbered; the charge's accumulated amortisation advanced by the instalment to the peso,
// counted once however often it is posted, and the charge, instalment and items marked.
// `lines` receives the lines written; group.ERROR 0 when done, 1 when not (trace says why).
void CONT_DFRP(DtoDeferredGroup& group, rt::Queue<MchRecord>& lines);
// Posts the invoice in FCT's buffer (its items FCTI, each its own line) to one voucher under
// the invoice's key, in the month of the run block (GinGroup: mode, year, month), when the
// deferred items DFRI of that month not yet posted balance; for the charge in DFR's buffer
// (blank: nothing happens). One unit under the invoice's lock: mode "N" takes the voucher
// type of the parameters (VCF by the first character of GLO.CLASE_NOM) and draws a number,
// keeping any earlier voucher; any other mode takes the invoice's earlier voucher back and
// keeps its type and number. The invoice and its items are marked; "M" ends with the box.
// A block without its year and month is refused. The outcome shows in the trace alone.
void CONT_DFRI(std::optional<std::string_view> block = std::nullopt);
// The number of accounts the accounting policy `policy` gives for `amount` on `table`
// ("FCTI" an invoice item, "DFRI" a deferred item): the company's policy row (CUTP of
// GLO.CIAUSR, the policy, the table as its type of entry) with an account gives one, which
// it leaves in the buffer of the module entries' queue (account and amount); a policy
// without such a row gives none (0). A failed read gives none and is counted.
std::int32_t OVERCUMA(std::string_view table, std::string_view policy, double amount);

// ---- Bank-movement posting ---------------------------------------------------------------
// Posts the bank movement in MBC's buffer (its lines MBCD) to one voucher under the
// movement's number, in one unit: the period of its date, the bank parameters' voucher type
// (VBC), the earlier voucher replaced under its type, number and disbursement number, one
// line per detail line (merged by account, structure and third party), the disbursement
// number drawn with `mode` (GEN_EGRESO) and the movement marked. 0 when committed; 1 when
// refused (nothing changed, the reason in the trace). A blank movement number does nothing.
std::uint8_t CONT_MBC(std::string_view mode = {});

// ---- Payment-order annulment and reversal ------------------------------------------------
// Annuls the payment order `order_key` (CNSCIG): the order, its invoice lines and imputation
// lines marked "A", the notes it applied released, each invoice item given back what the
// order paid with its share of the notes, the invoices' paid amount and value rebuilt, the
// order's withholding items removed (unless "FCTI:NoBorrarRET"), and with a cash-fund key
// (a whole number; "N" or blank: none) the invoices unlinked from that fund. One unit under
// the order's lock: an order already annulled is left alone (a notice), one posted in a
// closed accounting period is refused, and any failure leaves everything as it was. A
// posted order is annulled with a notice naming the voucher to reverse. Failures go to the
// trace and a box (the trace alone under the web host) and are counted.
void O_ANULACIG(std::string_view order_key, std::string_view cash_fund_key);
// Reverts the order in CIG's buffer to `state` in the same way (no share of the notes, the
// invoice's paid amount less what the order paid on it, the paid items' bank movements
// zeroed, the order's notes CIGN given the state, amounts in whole units with
// "CIG:RoundCIG" 1). Does nothing and gives 0 unless GLO.TP_APLICACION is "1". An order
// already in the state is left alone (0); an annulled one, or one posted in a closed
// period, is refused. 1 when refused or anything failed (nothing changed, the trace says
// why), else 0. The buffer holds the order as the table holds it afterwards.
std::uint8_t REVCIG(std::optional<std::string_view> state = std::nullopt);
