// A month's documents made and checked, as the command and the desk run them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "electronic/checks.h"
#include "electronic/document.h"
#include "electronic/settings.h"
#include "electronic/signature.h"
#include "electronic/store.h"

namespace electronic {

struct MonthMade {
    std::vector<MadeOutcome> outcomes;  // one per employee the month paid
    std::vector<std::string> failures;  // named, each one: its employee's document not made
    double earned = 0, deducted = 0, total = 0;  // of the documents this run made
    int made = 0, already = 0;
    int remade = 0;     // of the made: documents never sent, made again with the payroll of today
    bool held = false;  // refused by a payroll of the month still running (`why` names it)
};

// Told each employee as a month's run reaches it: its code, how many reached so far (it
// included) and how many the run goes through.
using Progress = std::function<void(const std::string& employee, long done, long total)>;

// Makes the month's documents not made yet (every employee, or `only`); `progress` is told
// each employee as it goes. False with `why` when nothing could be made (the settings, the
// database, a period not closed).
bool make_month(int year, int month, const std::string& only, MonthMade& out, std::string& why,
                const Progress& progress = {});

struct CheckedDocument {
    Stored kept;
    std::vector<Failure> failures;
};

// Every kept document of the month checked against the payroll it was made from (its
// fields, codes, dates, totals, CUNE and structure); nothing is sent or written.
bool check_month(int year, int month, const std::string& only, std::vector<CheckedDocument>& out,
                 std::string& why);

// The document the payroll gives now for one kept document (its numbering as kept), for
// the checks and for a replacing note.
bool document_now(const Stored& kept, Document& d, std::vector<std::string>& failures,
                  std::string& why);

// The rejected document (or adjustment note) `kept` made again from the payroll of today,
// for its sending: its number, kind and predecessor kept (a note's predecessor found in
// `chain`, the employee's documents of the month), checked as a new one is, then rewritten by
// remake_rejected. False with the named `failures` when the payroll gives no document to send
// (nothing written), or with `why` when it cannot be written.
bool remake_document(const Stored& kept, const std::vector<Stored>& chain, const Settings& s,
                     const Signer& signer, std::vector<std::string>& failures, std::string& why);

// An adjustment note of one employee's month: it replaces the last document of his chain
// with the payroll of today, or deletes it (`remove`), once the service accepted it. One note
// of an employee's month at a time: a second one at once is refused by the first one's lock,
// and one that comes after finds the first's note and adjusts nothing.
struct Adjusted {
    std::string number;                         // the note's
    std::string predecessor, predecessor_cune;  // the document it adjusts
    std::vector<std::string> failures;          // why the payroll gives no document to send
};
enum class AdjustStatus { Made, Failures, Refused, Held };
AdjustStatus adjust_document(int year, int month, const std::string& employee, bool remove,
                             Adjusted& out, std::string& why);

// What the month's kept documents add up to: how many, by state, and their totals.
struct MonthCounts {
    long documents = 0, notes = 0;
    std::vector<std::pair<std::string, long>> by_state;  // the state's name and its count
    double earned = 0, deducted = 0, total = 0;          // of each employee's last document
};
MonthCounts month_counts(const std::vector<Stored>& kept);

}  // namespace electronic
