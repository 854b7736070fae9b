// The posting of the cheques and bank transfers that paid payroll periods: the window's
// model, what the last run did, and the period list windows it opens.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace DEMLA {

// The cheque and transfer posting window (TOSK047, or TOSK048 for the transfers-only form),
// driven without a screen; the window on the window layer works through it.
struct PaymentWindow {
    explicit PaymentWindow(bool transfers_only = false);
    bool transfers_only = false;
    std::string key;  // the procedure key of the rights and the secured controls
    std::string caption = "Proceso de Contabilización de Cheques y/o Transferencias";
    // The window's variables.
    std::string voucher;            // "Comprobante :" (12 characters)
    std::string transfer_voucher;   // "Cbte Transferencias :" (20)
    std::string debit_account;      // "Cuenta de débito" (30)
    std::string debit_third_party;  // "Tercero Cuenta debitar :" (20), mode "A" only
    bool only_approved = false, classified = false, external_library = false;
    bool reconcile_cheques = false, reconcile_transfers = false;
    std::map<std::string, std::string> params;  // the named parameters, clipped

    // Opens the window: the parameters, the vouchers and debit account they give, an empty
    // period list.
    bool open();
    std::string param(const std::string& k) const;
    // The enabling rules.
    bool accept_visible() const;
    bool third_party_visible() const;  // bank-movement mode "A"
    // Field checks as the user leaves a field: true when the value is in its table (its
    // buffer then holds the row).
    bool accept_voucher(std::string_view code) const;  // CBT
    bool accept_account(std::string_view code) const;  // PUC
    bool accept_payroll(std::string_view type) const;  // NOM; the class into GLO
    bool accept_payroll_year() const;                  // CPR by the five period globals
    bool accept_accounting_year() const;               // CPC; the month into the module
    // The cheque voucher validated: a blank transfer voucher takes it.
    void cheque_voucher_taken();
    // Several payrolls: the period list GLO.QCN made the payroll periods of the accounting
    // month, as its command posts them (empty without a month). False when the calendar's
    // read failed (the error state says why).
    bool list_month_periods();
    // "Aceptar": the trace, the posting (or the outside library runner) and the trace shown.
    void accept();
};

// What the last cheque and transfer posting did.
struct PaymentPosting {
    bool ran = false;          // false: ended before writing (the refusal says why)
    std::string refusal;       // the message that ended it
    bool rolled_back = false;  // a failed write undid the run: the earlier posting stands
    bool cancelled = false;    // the person cancelled it while it wrote: undone as well
    long periods = 0;          // periods worked
    long payments = 0;         // payments that got lines
    long deleted = 0;          // lines of the earlier posting removed
    long written = 0;          // lines written
    long movements_deleted = 0, movements_built = 0, movement_lines = 0;
    long failures = 0;  // failures counted during the run
    std::vector<std::string> notices;
};
const PaymentPosting& last_payment_posting();

// The windows from the menu: the cheque and transfer posting, and its transfers-only form.
void WICCONTCHQ();
void WICCONTCHQ_ANT();

}  // namespace DEMLA

namespace TOSK {
// "Selección de Nóminas para Contabilización": the list of GLO.QCN with its buttons.
void WINSLCNOM();
// "Selección de Periodos de Nómina": adds one payroll period of the calendar to GLO.QCN.
void SELNOM();
}  // namespace TOSK
