// The worksheet rows (MEFT) of an employee's payroll period, read once for a computation that
// asks for them again and again between its own writes of them.
#pragma once

#include <optional>
#include <string_view>

namespace employee_rows {
class EmployeeRowsAhead;
}

namespace worksheet_rows {

// While one lives on the calling thread, the rows of each payroll period asked for are read
// in one statement and the questions that follow are answered from them, the rows this
// computation adds or writes through MEFT taken in as it notes them (note_written). Anything
// else sent through MEFT, an undoing of writes or another opening of the database forgets
// them: the next question reads again. Scopes do not nest: an inner one is the outer one.
class KeptWorksheetRows {
  public:
    KeptWorksheetRows();
    ~KeptWorksheetRows();
    KeptWorksheetRows(const KeptWorksheetRows&) = delete;
    KeptWorksheetRows& operator=(const KeptWorksheetRows&) = delete;

  private:
    bool outer_ = false;
};

// The worksheet rows of one payroll period of a block of employees (the block in hand of
// `ahead`) read in one statement when the first of them asks, for the computations of each
// of them that follow on the calling thread while this lives. A computation takes its
// employee's rows from there only while it has written none (note_written) and nothing has
// been sent through MEFT since it began (each computation writes its own employee's rows
// only), and the block is read again after the connection undid writes since its read;
// otherwise it reads its own as before.
class KeptBlockRows {
  public:
    KeptBlockRows(const employee_rows::EmployeeRowsAhead& ahead, std::string_view payroll_type,
                  std::string_view payroll_class, std::string_view year, std::string_view month,
                  std::string_view period);
    ~KeptBlockRows();
    KeptBlockRows(const KeptBlockRows&) = delete;
    KeptBlockRows& operator=(const KeptBlockRows&) = delete;

  private:
    bool outer_ = false;
};

// One period's rows of one kind, type of withholding and concept, each compared as the
// database compares its codes.
struct Question {
    std::string_view kind, payroll_type, payroll_class, year, month, period, employee, withholding,
        concept_code;
};

// The row of the highest number that answers `q` into MEFT's buffer, as a read of them in the
// order of their numbers leaves it, and the error state its end leaves: true when one does,
// false when none (the buffer as it was). Without a KeptWorksheetRows alive, or when the
// period's rows cannot be read whole: nullopt, nothing done, and the caller reads them.
std::optional<bool> last_row(const Question& q);

// After MEFT.add() or MEFT.put() of the buffer's row succeeded (or the row was held to be
// added with the movement's): the kept rows take the row as the buffer holds it. Rows written
// otherwise are not known: the next question reads. Either way the computation's questions
// no longer take its employee's rows from a block (KeptBlockRows).
void note_written();

}  // namespace worksheet_rows
