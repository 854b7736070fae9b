// The payroll movement, its result queue and the agreement context the bases read; the
// recording of a concept's result in the movement, and the settlement lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/table.h"
#include "runtime/text.h"

// Empties GLO.CONVENIO when payroll by agreements is not in use (GLO.IND_CONVENIO reads
// as 0) and the current entry of the outside queue GLO.QPTOI has no code. The bases call
// it first, so that an agreement left over from an earlier employee never filters them.
void drop_agreement_outside_agreements();

// ---- Recording a concept's result ------------------------------------------------------

// The movement writer: records the result of the current concept (GLO.W_VLR_LIQ and
// GLO.W_HRS_LIQ, the concept in TBC, the line fields of GLO.TBW) for the employee in EMP's
// buffer as one or more MLQ rows, each rounded by the concept's code, and copies every row
// of state blank or "2" into GLO.QMLQ. EMP's buffer is given back as it was. A row the
// database refuses is traced, counted as a failure and told to the run's messages; it
// never reaches GLO.QMLQ.
void O_GRABMVTO();

// While one lives on a server, the movement rows the writers add (O_GRABMVTO's and the
// policies' own, add_movement_row) and the tax worksheet's (add_worksheet_row) wait to go
// together, up to rt::HeldRows::kTogether of a table in one statement, both tables' at once,
// and the statements that name neither MLQ nor MEFT pass them by; any other statement, a
// savepoint, commit or rollback among them, and the end of the object send them first. A row
// the database refuses when they go marks the object refused and drops what was held after
// it: what the computation did after the row rested on it being added, so the caller undoes
// the employee's work and does it again without one, each row added at once and its refusal
// told as it always was. Nothing is held on SQLite, nor while none lives. One at a time.
class HeldMovement {
  public:
    HeldMovement();
    ~HeldMovement();
    HeldMovement(const HeldMovement&) = delete;
    HeldMovement& operator=(const HeldMovement&) = delete;
    void send();
    bool refused() const { return refused_; }

  private:
    friend bool add_movement_row();
    friend bool add_worksheet_row();
    // Adds the table's buffer (MLQ's or MEFT's) or holds it.
    bool add(rt::Table& table);
    struct Rows;
    Rows* rows_;
    bool refused_ = false;
};

// Adds MLQ's buffer as a row, or holds it while a HeldMovement lives on a server (then true:
// a refusal comes later). False, with the driver's words, when the row was refused.
bool add_movement_row();
// The same for the tax worksheet's row in MEFT's buffer, held with the movement's, or with a
// settlement header's lines while a HeldSettlementRows lives.
bool add_worksheet_row();

// While one lives on a server inside a transaction, the rows a final settlement header adds
// to its lines (LQD, add_settlement_line) and to the tax worksheet (MEFT, add_worksheet_row)
// each take a number of the table's sequence ahead (rt::number_ahead) and go held, ahead of
// the next statement in its round trip (rt::hold_next_run), as do the rows it writes back
// (put_settlement_row, a row not found told as a refusal), so that the header's writes cost
// the round trips of the statements that follow them; the buffer holds the row with its
// number as an add leaves it. A row the database refuses when it goes marks the object
// refused: what the header did after it rested on it being added, so the caller undoes the
// header and computes it again without one, each row added at once and its refusal told as
// it always was. send() sends what waits. Nothing is held on SQLite, nor while none lives.
// One at a time.
class HeldSettlementRows {
  public:
    HeldSettlementRows();
    ~HeldSettlementRows();
    HeldSettlementRows(const HeldSettlementRows&) = delete;
    HeldSettlementRows& operator=(const HeldSettlementRows&) = delete;
    void send();
    bool refused() const { return refused_; }

  private:
    friend bool add_settlement_line();
    friend bool add_worksheet_row();
    friend bool put_settlement_row(rt::Table& table);
    bool add(rt::Table& table);
    bool put(rt::Table& table);
    bool holds_ = false;
    bool refused_ = false;
};

// Adds LQD's buffer as a settlement line, or holds it while a HeldSettlementRows lives (then
// true: a refusal comes later). False, with the driver's words, when the line was refused.
bool add_settlement_line();
// Writes the table's buffer back (put), or holds the write while a HeldSettlementRows lives
// (then true: a refusal, or a row not found, comes later). False as put() fails.
bool put_settlement_row(rt::Table& table);

// The recording step every computation policy ends in: converts the currency, rounds by
// the concept's code, applies the zero and negative rules, values in kind and exempt
// earnings, keeps the employee's running net (GLO.W_T_DEV) and its minimum, limits a
// deduction by a grouping control, and writes through O_GRABMVTO, once or once per
// reported novelty.
void O_MVTLIQ();

// The value of GLO.W_VLR_LIQ just before the recording step's rounding.
extern double VlrAnteRoud;

// The recording step's rounding of a value (and for "8" the hours) by a concept's
// rounding code (clipped, upper-cased): blank, "S", "N", "U" to units; "E" to units with an
// exact half going down; "D" tens; "C" hundreds; "A" up to the next hundred; "M" thousands,
// except that with `round_down` "N" a value of 500 or less is left as it is; "T" cents;
// "4" ten-thousandths; "P" cut to units, the positive cents returned as the remainder;
// "+" up to the next unit after rounding to cents; "8" hours raised to whole days of
// eight and the value in proportion. Any other code changes nothing. Returns the
// remainder of "P" (0 for every other code).
double round_by_code(std::string_view code, std::string_view round_down, double& value,
                     double& hours);

// The movement writer's rounding of one row: the value by the concept's code (blank,
// "S", "N", "U" units; "D" tens; "C" hundreds; "M" thousands, with the same exception as
// round_by_code; "T" cents; "A" hundreds with an exact half going down; any other code
// unchanged), the hours by `hours_mode` ("S" cents, "5D" five decimals, any other
// unchanged).
void round_movement_row(std::string_view code, std::string_view round_down,
                        std::string_view hours_mode, double& value, double& hours);

// ---- Reported novelties ------------------------------------------------------------------

// The novelties of the concept in GLO.TAB_N: the number reported for payment (operation
// blank, "7" or "8"; at most 255), their hours and value in GLO.W_HRS and GLO.W_VLR, those
// hours split at the salary change GLO.W_F_CAMBIO into GLO.W_HRS_BASA (paid before it) and
// GLO.W_HRS_BASD, and the pending ones (operation "2") in GLO.W_HRS_P and GLO.W_VLR_P. The
// first novelty's loan, instalment and associated concept go into GLO.TBW (a pending
// novelty's loan replaces the loan); a cost centre other than the employee's into
// GLO.W_CCOSTO. The queue is left on its last entry.
std::uint8_t O_NOVREP(std::string_view concept_code);

// The ordinary novelties with hours (operation blank, hours above 0) of the grouping's
// concepts, each weighted by its sign and percentage. Kind: 0 value, 1 hours, 2 value and
// 3 hours paid before the salary change, 4 value and 5 hours from it; any other kind the
// hours. The employee is the one in GLO.TAB_N; the argument is not used.
double O_RESTBA(std::string_view grouping, std::string_view employee, std::uint8_t kind);

// ---- Settlement lines -------------------------------------------------------------------

// The settlement line writer: records a concept of the final settlement held in LQE's buffer
// (employee in EMP, settings in VLD, concept in TBC, novelty in GLO.TAB_N's buffer) as an LQD
// line, or updates the manual line held in LQD's buffer. Rounds by the concept's code,
// converts the currency, keeps the settlement's running net (GLO.W_T_DEV) and cuts a
// deduction to its minimum, may pass the value as a health novelty, split it by cost
// centre or distribute a health deduction over the cost centres, completes the header's
// blank structure from the employee, and adds a devolution line when the concept has one.
// LQD's buffer is left holding the last line written.
void GRABARLQD(std::string_view concept_code, double days, double hours, double value,
               double average_salary, std::string_view loan = {});

// The integral-salary adjustment of a health share, for an employee whose labour relation
// is the year's integral-salary relation (VSY.REL_SALIN): mode "S" lowers the value by the
// benefit factor (EMP.FACT_PREST, else VSY.PORC_SAL_INT), "D" divides it by one plus the
// factor; any other mode, no factor, or another relation leaves the value as it is.
double integral_salary_share(double value, std::string_view mode);

// ---- Vacation savings and reliquidations -------------------------------------------------

// Days of interest on vacation savings from the first deposit to the end of the period, both
// counted (in 30-day months when `commercial`), at most a year of 360 days.
long savings_interest_days(rt::Date deposit, rt::Date period_end, bool commercial);

// Pays back the employee's vacation savings (the plans of the concept variable
// "CptAhorro" of the current concept) and their interest (under the current concept's
// "CptIntAhorro", at TBC.FACTOR percent a year, for
// the days from the first deposit to the end of the period, at most 360), each as a line of
// its own: mode "1" records them in the payroll movement, any other mode as settlement lines
// of the header in LQE's buffer. Nothing when the grouping "AgrAhorro" shows them paid
// already. Leaves TBC holding the last concept recorded, of type "1".
void O_AHORROVACA(std::string_view mode);

// The value to pay for the current concept when the settlement in LQE's buffer
// reliquidates an earlier one: the value less what is still to subtract after what the
// earlier settlement paid of the concept. Empties LQD.MANUAL_ and LQD.ESTADO so that the
// next line is added, not updated.
double O_VALORRELIQ(double to_subtract, double value, std::uint8_t trace);

// ---- Loan balance and arrears --------------------------------------------------------------

// A balance of the loan in MSP's buffer (or HIP's, source 1) as GLO.SALDOMSP says: from the
// loan record or from the instalment ledger. Kind 0 the balance; 1 to 5 what was paid, the
// interest part, insurance, default interest and interest (from the ledger: the concept's
// credits); 6 the balance from the ledger's debits.
double O_SLDMSP(std::string_view loan, std::string_view concept_code, std::uint8_t kind = 0,
                std::uint8_t source = 0, std::uint8_t ledger_balance = 0);

// Arrears of the loan at the cut-off date GLO.F_ID, from the instalment ledger: kind 1 (6:
// every concept) the balance of the instalments due; 2 and 10 the instalments in arrears;
// 3 the days in arrears; 4 the date they began (9999999: none); 7 the instalments covered;
// 8 the instalments paid in advance; 9 the loan's total less what was paid.
double O_MORAMSP(std::string_view loan, std::string_view concept_code, std::uint8_t kind);

// The closing (or, `closing` false, the reopening) of the payroll period in GLO on what the
// loans and garnishment orders still owe: each loan's capital paid (ACUM_PAG) and instalments
// taken (CUOTAS_PAG) move by what the period's lines of its capital concept deducted, a loan
// paid whole ends (ESTADO "2") and one owing again is in force ("1"); each order's amount
// deducted (PAG_ACM) moves by the period's lines of its concept naming it. Run inside the
// closing's transaction; false, with the driver's words, when a statement failed.
bool pay_down_closed_balances(bool closing, std::string& why);

// What the computed periods not yet closed deducted of a loan under its capital concept (only
// those ending before the period in GLO begins, when asked): taken from the pay, not yet in
// the loan's ACUM_PAG.
double loan_taken_in_open_periods(std::string_view loan, std::string_view employee,
                                  std::string_view concept_code, bool before_this_period);

// ---- Net pay and worksheet rows -------------------------------------------------------------

// The employee's net pay of one period from the recorded movement (rows of blank state),
// optionally of one structure unit (level "Departamento", "Banco", "Area", "Ccosto",
// "Oficio", "Ubicacion", "Grupo", "Subgrupo" or "Convenio", with its value): kind 0 the
// ordinary net; any other kind the separate net of the concepts of the grouping "CH:AGRUP"
// and of the deductions that would leave the ordinary net below 0.
double O_CARGARNETO(std::string_view employee, std::string_view payroll_type,
                    std::string_view payroll_class, std::string_view year, std::string_view month,
                    std::string_view period, std::uint8_t kind, std::string_view level = {},
                    std::string_view value = {});

// One worksheet row: a MEFT record (MEFT.snapshot()) and a parameter text.
struct LqmeftEntry {
    rt::RecordSnapshot RECORD;
    rt::String<20> PARAMETRO;
};
using LqmeftQueue = rt::Queue<LqmeftEntry>;

// Moves the structure fields of each worksheet row, in order, into MEFT's buffer, which
// keeps the last row's; no row is written. The third argument is not used.
void O_GRABMEFT(LqmeftQueue& rows, std::uint8_t trace, std::string_view unused = {});
