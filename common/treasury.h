// Treasury of the company: bank balances, the net pay split over an employee's accounts,
// payment records, annulments of bank movements, global payments of payment orders and
// disbursement numbers.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/posting/vouchers/records.h"
#include "common/treasury/records.h"
#include "runtime/queue.h"
#include "runtime/table.h"

// ---- Bank balances -----------------------------------------------------------------------
// Keeps the monthly balances SBC of the bank accounts moved by the movement in MBC's buffer
// (its lines whose concept is a CPB concept marked "4", on the account whose COD_CONTABLE
// is that concept): action 1 adds the movement, 3 subtracts it, 2 subtracts `previous` once
// and then adds the movement; any other action does nothing. Variant 1 works on the
// reconciled columns. The month's opening balance comes from the previous month and the
// final balances are carried forward up to GLO.FCIERRE. An empty `accounts` list loads every
// BCT row. GLO.ANO and GLO.MES are left at the movement's period. 0 when every line moved;
// 1 when a line had no account or a statement was refused (a trace line and a counted
// failure each; what the call changed is undone).
std::uint8_t OCONTROLBCO(std::uint8_t action, const rt::Queue<BankAccountEntry>& accounts,
                         std::uint8_t variant, const PctBankGroup& previous);

// ---- Net pay over several accounts -------------------------------------------------------
// Splits the employee's net over the accounts of EMPT (by priority: a fixed value "V", a
// percentage "P", the base of the grouping "Empt:Agrupacion" "A", or the rest), or puts it
// whole on the employee record's account when the payment form in FPF's buffer does not pay
// several accounts or no account received anything. Reads the EMP and FPF buffers the
// caller left. `rows` keeps its earlier rows and gains this employee's, in the order of
// employee, bank, branch and account. A distribution that does not add up to the net writes
// the control line " Para el empleado " ... " Diferencia " ....
void O_MULTICTAS(std::string_view employee, double net, double earnings, double deductions,
                 rt::Queue<AccountRow>& rows, std::uint8_t trace = 0);

// While one lives on the calling thread, the splits (O_MULTICTAS) of the employees of its
// block read their accounts from one statement for the whole block, at the first split that
// asks for them; a split of an employee outside the block, or after that statement failed,
// reads his own as before. For a run that changes no account meanwhile. An inner scope
// stands for the outer one until it ends.
class SplitAccountsAhead {
  public:
    SplitAccountsAhead();
    ~SplitAccountsAhead();
    SplitAccountsAhead(const SplitAccountsAhead&) = delete;
    SplitAccountsAhead& operator=(const SplitAccountsAhead&) = delete;
    // The block of the splits that follow (codes with their blanks clipped), the rows of the
    // earlier one forgotten.
    void block(const std::set<std::string>& codes);
    // The accounts of `employee` in priority order, read with the block's at the first call;
    // null when he is not of the block or the block could not be read.
    const std::vector<rt::RecordSnapshot>* accounts_of(const std::string& employee);
    // The scope alive on this thread (null: none).
    static SplitAccountsAhead* current();

  private:
    std::set<std::string> codes_;
    std::map<std::string, std::vector<rt::RecordSnapshot>> rows_;  // by code upper-cased
    bool read_ = false, failed_ = false;
    SplitAccountsAhead* outer_ = nullptr;
};

// ---- Payment records ---------------------------------------------------------------------
// What one generation of payment records did, for the host.
struct PaymentRecordsOutcome {
    long made = 0;         // payment records written
    long deleted = 0;      // earlier records (blank state) replaced
    long kept = 0;         // earlier records with a state, left as they were
    bool blocked = false;  // an earlier record with a state refused the call
    std::string blocking_employee, blocking_state;
    std::vector<std::pair<std::string, double>> without_payment;  // employee, net (<= 0)
    bool failed = false;  // a statement or a write was refused: nothing of the call stays
};
// Generates the payment records CHQT of one source: "MLQ" the net pay of the employees of a
// payroll period (the employees in `employees` only when `select_employees` is 1), with one
// detail CHQ per movement row; "LQE" the settlement `document_number`; "EBE" the garnishment
// payment `document_number`; "CIG" the payment order `document_key`; "MBC" the bank
// movement `document_key`. Earlier records of the same scope with a blank state are
// replaced; one with a state blocks the whole call before anything is deleted. The call is
// one unit: a refused write undoes all of it.
void O_GENCHQT(std::string_view source, std::string_view payroll_type,
               std::string_view payroll_class, std::string_view year, std::string_view month,
               std::string_view period, std::string_view unused, std::uint8_t select_employees,
               const rt::Queue<QbceEntry>& employees, std::int32_t document_number,
               std::string_view document_key, std::uint8_t trace);
// The outcome of this thread's last O_GENCHQT call.
const PaymentRecordsOutcome& last_payment_records();

// ---- Bank movement of a payment order ----------------------------------------------------
// Makes the bank movement of the order (or receipt) whose number is in CIG's buffer: its
// earlier movements are taken out of the bank balances and removed; one MBCD line per
// payable line of each item (the item's value, sides reversed) and one for the bank account
// of the net; the header from the order and its last item, added to the bank balances.
// With `regenerate` 1 a movement is made only when the order had one, and an order already
// posted is posted again. 0 when made; 1 when a step failed (a trace line each; a failed
// removal makes nothing). GLO.ANO and GLO.MES are empty on return.
std::uint8_t CREAR_MBC(std::string_view unused = {}, std::uint8_t regenerate = 0);
// The same movement for the posting of the order and for the cheque batches: the payment
// form from the payment record whose number is `group`'s TABLACNS (none: record 0), the
// movement under the order's own number, dated by the current cheque batch (by the order
// when CHQC's buffer holds none), its lines carrying the item's MCPCNS; the new movement is
// neither added to the balances nor posted (the caller does what it needs). Messages begin
// "ERROR CREAR_MBC1 " and end " LOC:ERROR " and the flag.
std::uint8_t CREAR_MBC1(std::string_view unused = {}, std::uint8_t regenerate = 0,
                        const DtoPostingGroup* group = nullptr);

// ---- Bank movement of a batch of payment records -----------------------------------------
// Makes the movement "CHQC" + the batch number of the batch in CHQC's buffer (CNSCHQC) from
// its authorised payments (state "2") of its transaction number: one debit line per payroll
// or settlement payment on "Demla:WicContCHQCtaDB", the bank's counter line (one per
// payroll line when the bank's third party ends in "%E"), the header on the first paying
// account, added to the bank balances and posted by CONT_MBC; each payment marked with the
// movement. Payments of a payment order make the order's movement through CREAR_MBC1. An
// earlier movement of the batch is replaced, keeping its voucher and disbursement number.
// One unit: a call that fails leaves everything as it was. 0 when made; 1 otherwise (the
// reason in the trace). `posting` is only traced. GLO.ANO and GLO.MES are empty on return.
std::uint8_t CREAR_MBC_CHQC(std::string_view unused = {}, std::uint8_t posting = 0);
// The older form: the header dated by the batch, the bank's third party taken as stored and
// always one counter line.
std::uint8_t CREAR_MBC_CHQC_BAK21072014(std::string_view unused = {}, std::uint8_t posting = 0);
// The movement of the payment-order item in CIGD's buffer (its order in CIG's) paid by the
// batch in CHQC's buffer: one debit line per payroll payment of the batch's transaction
// number and route, the bank line for their sum, the header from the order on the payments'
// account; the item linked and written back, the movement added to the bank balances and,
// with `posting` 1 and the item posted before, the order posted again by CONT_CIG. The
// movement takes the item's own number or a new one; a call made again replaces it. One
// unit: a call that fails leaves everything as it was. 0 when made; 1 otherwise.
std::uint8_t CREAR_MBC_CHQTACT(std::string_view unused = {}, std::uint8_t posting = 0);

// ---- Annulment of a bank movement --------------------------------------------------------
// Writes the mirror of the movement DTO.CNSMBC and of its lines under a new number, sides
// reversed, marked "A", remarked "Anulación de " DSC_FPF " Nro " N_CBTE. 0 when written (also
// when there is no such movement), 1 when a statement or an insert failed (a number taken
// ten times running, too). The new number is left in `annulling` when given.
std::uint8_t INVER_MBC(DtoAnnulmentGroup& group, std::string* annulling = nullptr);

// ---- Global payment of payment orders ----------------------------------------------------
// Pays the orders of GLO.QGCIG together: one CIGT of their total, the orders, items and
// lines stamped with its number, all in one unit; the queue then holds the payment's entry
// marked "G". A failure undoes everything. The call's own trace lines, when it wrote any,
// are shown through O_ABRIRARCHIVO.
void CREAR_CIGT();

// ---- Disbursement numbers ----------------------------------------------------------------
// The disbursement number of a payment being posted (at most 20 characters): for a class
// other than "P" the consecutive of the class followed by "CIG"; for class "P" by the mode
// and the kind of bank payment FPF.EGRESOBCO of the payment form in FPF's buffer: mode "4"
// (or "3" for a cheque) the voucher type in four digits followed by the voucher number,
// "2" for a cheque the cheque number, "9" for a cheque the consecutive "PLQE", otherwise
// the consecutive "PCIG". Blank when none could be made.
std::string GEN_EGRESO(std::string_view mode = {}, std::string_view document_class = {},
                       std::string_view voucher_type = {}, std::string_view voucher_number = {},
                       std::string_view cheque_number = {});
