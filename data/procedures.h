// The stored procedures of the employer's database, called the same way on every engine: a
// statement sent as a table's SQL whose first word is EXEC or CALL never reaches the engine
// as text. The call is read ("EXEC name a, b", "CALL name(a, b)"), each argument an SQL text
// literal, a number or empty, and goes with its arguments bound as values to: a procedure
// registered in code (tests); on PostgreSQL the server's procedure of that name; on SQLite
// the procedure of that name in the table PROCEDIMIENTO (its statements with ?1 to ?n, run
// in one transaction). The same layer drops "(Nolock)" and sends "TRUNCATE TABLE t" as the
// engine's deletion of every row.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct ProcedureCall {
    std::string statement;               // the text as sent
    std::string name;                    // the procedure's name as written, without its owner
    std::vector<std::string> arguments;  // texts as written (quotes undone), numbers as text
    std::vector<bool> numeric;           // per argument: written as a number
};

// The call a statement makes; nothing when its first word is neither EXEC nor CALL. A call
// that is not of the forms above gives `why` ("Llamada a procedimiento no válida: " and
// the text) and no call.
std::optional<ProcedureCall> read_procedure_call(std::string_view statement, std::string& why);

// A procedure name as the settings may give it: letters, digits and "_", not beginning
// with a digit, with an optional owner and ".".
bool is_procedure_name(std::string_view name);

// A procedure of the process: its error text, blank on success. Names compare without case.
using Procedure = std::function<std::string(const ProcedureCall&)>;
void register_procedure(std::string_view name, Procedure p);
void unregister_procedures();

// Runs a call on the thread's database: true on success; false with the error state set
// (the driver message the procedure's error text, or "No existe el procedimiento " + name).
bool run_procedure_call(const ProcedureCall& call);

// The next call run_procedure_call makes on this thread, when it is a server's procedure, may
// wait for its answer (see rt::hold_next_run): inside a transaction it goes with the thread's
// next statement, ahead of it, and `done` is told then whether it ran (the error state saying
// why not, as run_procedure_call says it), the call itself answering success at once. A
// procedure registered in code, one on SQLite or one outside a transaction runs as usual.
// end_call_hold() ends it: true when the call was held (its `done` told later).
void hold_next_call(std::function<void(bool ok)> done);
bool end_call_hold();

// While one lives on the thread (a run that calls the same procedures record after record),
// each procedure of the database is looked up once: on SQLite its body read, split and its
// statements prepared once, each call binding its arguments as values; on a server its
// existence asked once and its call prepared once per form of its arguments. Without one,
// each call reads its procedure afresh. What a call does, and what its failure undoes, is
// the same either way.
class ProcedureRun {
  public:
    ProcedureRun();
    ~ProcedureRun();
    ProcedureRun(const ProcedureRun&) = delete;
    ProcedureRun& operator=(const ProcedureRun&) = delete;
};

}  // namespace data
