// The payment records CHQT of payroll periods, settlements, garnishments, payment orders and
// bank movements, and the payroll cheque details CHQ.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/employee_rows_ahead.h"
#include "common/params.h"
#include "common/params_kept.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "common/treasury.h"
#include "data/globals.h"
#include "data/statistics.h"
#include "data/tables/bcoa.h"
#include "data/tables/bct.h"
#include "data/tables/chq.h"
#include "data/tables/chqt.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/ebm.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mbc.h"
#include "data/tables/mlq.h"
#include "data/tables/pro.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Builds the payment records of a payroll period, settlement, garnishment, payment order or bank
// movement inside one transaction, and leaves in this per-thread result what was made, deleted,
// kept, skipped or blocked. O_GENCHQT resets it and hands a new PaymentRecords the request; run()
// picks the path by source and commits or undoes the whole unit. The paths share the global table
// buffers (EMP, CHQT, MLQ and others), so a record must be read into its buffer before the helpers
// that copy from it are called. Callers read the result afterwards through last_payment_records.
thread_local PaymentRecordsOutcome outcome;

// Common form for comparing codes and switches. The block maps are filled and searched through it,
// so a code that differs in case or trailing blanks still meets its rows.
std::string up_payment_records(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// One request and its working state, made new for each O_GENCHQT call so that the nets and
// movement rows cached for one run cannot serve another. Methods returning bool answer false for a
// failure that must undo the unit. A run that finds nothing to pay, or is blocked by an earlier
// record, answers true.
struct PaymentRecords {
    std::string type, klass, year, month, period;
    // The value 1 limits the payroll to the employees of the queue; with other values the period's
    // whole list is taken and the queue is ignored.
    std::uint8_t select = 0;
    std::int32_t number = 0;
    // The document's key for the sources CIG and MBC, as `number` is for LQE and EBE.
    std::string key;
    bool trace = false;
    std::string currency, garnishment_form, settlement_company;
    long rows_read = 0, employees_total = 0;
    // The SQL condition on MLQ's year, month and period, built by payroll() before the nets and
    // the movement are read; both reads use it.
    std::string period_condition;
    // Set by fail() and sql_failed(). It carries a failure out of the held rows' callbacks, whose
    // result does not come back through details().
    bool failed = false;
    // The pass over the employees in hand: the nets (employee, sum, count) and the movement
    // rows of its block of employees read for all of them at the first that asks.
    employee_rows::EmployeeRowsAhead* ahead = nullptr;
    // Number of the block each cache was read for, 0 while none has been. The nets serve the first
    // pass and the rows the second, each pass with its own EmployeeRowsAhead, so the two numbers
    // are kept apart.
    std::size_t nets_block = 0, rows_block = 0;
    std::map<std::string, std::pair<double, double>> block_nets;        // by code upper-cased
    std::map<std::string, std::vector<rt::RecordSnapshot>> block_rows;  // by code upper-cased
    // Tells whether the block caches can answer for this employee. Outside the payroll passes
    // `ahead` is null and the answer is false, which sends the callers to a statement for the one
    // employee.
    bool in_block(const std::string& employee) const {
        return ahead && ahead->block().count(rt::clip(employee)) > 0;
    }
    // The block's codes as SQL literals separated by commas, for an IN list. It is asked for after
    // in_block() has said yes, so the list holds at least one code.
    std::string block_list() const {
        std::string list;
        for (const std::string& c : ahead->block()) list += (list.empty() ? "" : ",") + FNSQLFMT(c);
        return list;
    }

    void show(const std::string& text) const {
        if (trace) trace_line(text);
    }
    // Reports whatever the trace flag says, unlike show(), and counts the failure. The constant
    // false lets a caller write `return fail(...)` and so unwind to run(), which rolls back.
    bool fail(const std::string& words) {
        trace_line(words);
        rt::count_failure();
        failed = true;
        return false;
    }
    // A refused statement: the runtime's report, then the call's unit is undone.
    bool sql_failed(const std::string& statement) {
        // Does not count the failure itself. run() compares the runtime's failure count with the
        // one at the start and adds one if nothing else did.
        web_aware_sql_failure(statement);
        failed = true;
        return false;
    }
    bool send(rt::Table& t, const std::string& statement) {
        if (!t.send_sql(statement)) return sql_failed(statement);
        return true;
    }
    // next() answers false both at the end of the rows and on an error; the runtime's error code
    // tells them apart. It has to be asked right after the loop, before another table call can
    // replace that code.
    bool rows_ended(const std::string& statement) {
        if (rt::error_code() == rt::kNoRecordAvailable) return true;
        return sql_failed(statement);
    }
    // Progress of a pass in whole percent, cut by integer division: row 1 of 3 gives 33. The total
    // may be 0, hence the test. In the payroll the total counts the period's employees before the
    // selection, so 10 selected out of 200 end at 5.
    void pause() {
        ++rows_read;
        if (rows_read % 100 == 0 && !is_web_host()) rt::yield_events();
        GLO.TREG =
            employees_total > 0 ? static_cast<std::int32_t>(rows_read * 100 / employees_total) : 0;
    }
    // Adds the record standing in CHQT's buffer; afterwards CHQT.CNSCHQT holds its number, which
    // the settlement and add_records() go on to use. `what` just names the source in the failure
    // message.
    bool add_record(const char* what) {
        if (CHQT.add()) {
            ++outcome.made;
            return true;
        }
        return fail(std::string("O_GENCHQT ") + what + " CHQT " + CHQT.EMPLEADO.clip() + ": " +
                    rt::error_text() + " " + rt::driver_message());
    }
    // The employee's DIVISION stands as the company when MULTIPLESCIAS is "E" and TRCINDICECIA is
    // neither blank nor "NO"; otherwise it is the user's company. EMP must hold the employee
    // already, or the division of whoever was read before would be taken.
    std::string company_of_employee() const {
        const std::string trc = up_payment_records(GLO.TRCINDICECIA.str());
        if (up_payment_records(GLO.MULTIPLESCIAS.str()) == "E" && !trc.empty() && trc != "NO") {
            return EMP.DIVISION.clip();
        }
        return GLO.CIAUSR.clip();
    }
    // The employee's fields of a record of the payroll's net ("N") or of a garnishment ("E"):
    // what it pays from, who made it and when, and the employee's own account.
    void payroll_record_fields(const char* source) {
        // Expects the employee in EMP and a CHQT buffer already cleared and begun by the caller,
        // since it fills just its own part. An employee who was not found leaves EMP blank, and
        // these fields with it.
        employee_fields();
        CHQT.FUENTE = source;
        CHQT.COMPANIA = company_of_employee();
        CHQT.USUARIO = GLO.USUARIO.clip();
        stamp(CHQT.FCH_CREA_DATE, CHQT.FCH_CREA_TIME);
        CHQT.BANCO_G = EMP.BANCO_G.clip();
        CHQT.SUCURSAL_G = EMP.SUCURSAL_G.clip();
        CHQT.CTA_BCO_G = EMP.CTA_BCO_G.clip();
    }
    // Copies the employee's classification as it stands now into the record. The details made by
    // details() take theirs from the movement row instead, so the two can differ for an employee
    // who was moved.
    void employee_fields() {
        CHQT.REL_LABORAL = EMP.REL_LABORAL.clip();
        CHQT.REL_SINDICAL = EMP.REL_SINDICAL.clip();
        CHQT.GRUPO = EMP.GRUPO.clip();
        CHQT.SUBGRUPO = EMP.SUBGRUPO.clip();
        CHQT.AREA = EMP.AREA.clip();
        CHQT.OFICIO = EMP.OFICIO.clip();
        CHQT.DPTO = EMP.DPTO.clip();
        CHQT.CCOSTO = EMP.CCOSTO.clip();
        CHQT.CDG_CCF = EMP.CDG_CCF.clip();
        CHQT.UBICACION = EMP.UBICACION.clip();
        CHQT.NIVEL = EMP.NIVEL.clip();
        CHQT.SECCION = EMP.SECCION.clip();
        CHQT.SUC_CIA = EMP.SUC_CIA.clip();
        CHQT.CLASE_EMP = EMP.CLASE_EMP.clip();
        CHQT.DIVISION = EMP.DIVISION.clip();
        CHQT.SUBDIVISION = EMP.SUBDIVISION.clip();
        CHQT.PROYECTO = EMP.PROYECTO.clip();
        CHQT.PRODUCTO = EMP.PRODUCTO.clip();
        CHQT.TP_CONTR = EMP.TP_CONTR.clip();
    }
    // Date and time come from two separate calls. Where two stamps of one record must agree, the
    // callers copy the first rather than calling this again.
    static void stamp(rt::Date& d, rt::Time& t) {
        d = rt::today();
        t = rt::clock_now();
    }
    // Clears EMP again when the employee is missing, so that nothing of the employee read before
    // remains. Callers here ignore the result and go on with blank fields.
    bool read_employee(const std::string& code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        if (EMP.get(EMP.EMPLLAVE)) return true;
        EMP.clear();
        return false;
    }

    // The earlier records of the scope: the count with a state, and the first of them.
    struct Earlier {
        // Numbers of the records whose state is blank; these a new run may delete and make again.
        std::vector<std::int32_t> replaceable;
        std::string state;  // of the first record with a state
    };
    // Sorts the earlier records by their state. With records 11 (blank), 12 (state "1") and 13
    // (state "2"), `replaceable` becomes {11} and `state` "1". A state that is not empty means the
    // caller must leave the whole document as it is.
    bool examine(const std::string& statement, Earlier& out) {
        if (!send(CHQT, statement)) return false;
        while (CHQT.next()) {
            if (CHQT.ESTADO.blank()) {
                out.replaceable.push_back(CHQT.CNSCHQT);
            } else if (out.state.empty()) {
                out.state = CHQT.ESTADO.clip();
            }
        }
        return rows_ended(statement);
    }
    // Goes through WDUM, so CHQT's buffer is left alone. It stops at the first refused statement,
    // and the deletions before it are then undone with the unit.
    bool delete_records(const std::vector<std::int32_t>& ids) {
        for (std::int32_t id : ids) {
            const std::string statement = "DELETE FROM CHQT WHERE CHQT.CNSCHQT = " + FNSQLFMT(id);
            if (!send(WDUM, statement)) return false;
            ++outcome.deleted;
        }
        return true;
    }
    // The period's rows of `table`, of `employee` alone when given.
    std::string period_scope(const char* table, const std::string& employee) const {
        const std::string t = table;
        std::string scope = " " + t + ".TIPO_NOM = " + FNSQLFMT(type) + " AND " + " " + t +
                            ".CLASE_NOM = " + FNSQLFMT(klass) + " AND " + " " + t +
                            ".ANO = " + FNSQLFMT(year) + " AND " + " " + t +
                            ".MES = " + FNSQLFMT(month) + " AND " + " " + t +
                            ".PERIODO = " + FNSQLFMT(period);
        // An empty employee widens the scope to the whole period, which is what the payroll's
        // single read of the earlier records asks for.
        if (!employee.empty())
            scope += " AND " + std::string(" ") + t + ".EMPLEADO = " + FNSQLFMT(employee);
        return scope;
    }

    // ---- payroll period -----------------------------------------------------------------
    bool net_of_employee(const std::string& employee, double& net, double& count) {
        // Net of the employee's movement rows with a blank state, and how many there are. The
        // count separates an employee without movement from one whose rows cancel out, which
        // payroll() treats differently. The work is done by a block statement, a statement for the
        // one employee, or a walk over the rows, depending on the engine and the block.
        net = 0;
        count = 0;
        const std::string motor = up_payment_records(GLO.MOTOR.str());
        const std::string of_period = " MLQ.TIPO_NOM = " + FNSQLFMT(type) + " AND " +
                                      " MLQ.CLASE_NOM = " + FNSQLFMT(klass) + " AND " +
                                      period_condition + " AND " + " MLQ.ESTADO = " + FNSQLFMT(" ");
        const std::string where = of_period + " AND " + " MLQ.EMPLEADO = " + FNSQLFMT(employee);
        // Rows of type "1" add and the others subtract: 1000 of type "1" and 150 of type "2" give
        // a net of 850 and a count of 2.
        const std::string amount =
            "SUM(CASE TIPO_C WHEN " + FNSQLFMT("1") + " THEN VALOR ELSE VALOR * -1 END),COUNT(*)";
        if (motor != "INFORMIX" && motor != "ORACLE" && in_block(employee)) {
            // The statement goes out for the first employee of a block, and the others of that
            // block are answered from the map. The number is noted before the send, since a
            // refused statement ends the run anyway.
            if (nets_block != ahead->block_number()) {
                // The block's nets in one statement; an employee without rows has none.
                nets_block = ahead->block_number();
                block_nets.clear();
                const std::string statement = "SELECT MLQ.EMPLEADO," + amount + " FROM MLQ " +
                                              " WHERE " + of_period + " AND MLQ.EMPLEADO IN (" +
                                              block_list() + ") GROUP BY MLQ.EMPLEADO";
                if (!send(WDUM, statement)) return false;
                while (WDUM.next()) {
                    block_nets[up_payment_records(WDUM.C1.clip())] = {
                        rt::to_number(WDUM.C2.clip()), rt::to_number(WDUM.C3.clip())};
                }
                if (!rows_ended(statement)) return false;
            }
            // An employee missing from the grouped result keeps the 0 and 0 set at the start, the
            // same as an employee without rows.
            if (const auto found = block_nets.find(up_payment_records(employee));
                found != block_nets.end()) {
                net = found->second.first;
                count = found->second.second;
            }
            return true;
        }
        if (motor != "INFORMIX" && motor != "ORACLE") {
            const std::string statement = "SELECT " + amount + " FROM MLQ " + " WHERE " + where;
            if (!send(WDUM, statement)) return false;
            if (WDUM.next()) {
                net = rt::to_number(WDUM.C1.clip());
                count = rt::to_number(WDUM.C2.clip());
            }
            return true;
        }
        // On INFORMIX and ORACLE the sum is made here row by row, with the same sign rule as the
        // CASE expression. The two must be changed together.
        const std::string statement = "SELECT * FROM MLQ  WHERE " + where;
        if (!send(MLQ, statement)) return false;
        while (MLQ.next()) {
            net += MLQ.TIPO_C.clip() == "1" ? MLQ.VALOR : -MLQ.VALOR;
            count += 1;
        }
        return rows_ended(statement);
    }

    // The employee's movement rows of the period: `rows` those of the block read ahead, or
    // null when he reads his own (MLQ then holds the read).
    bool movement_rows(const std::string& employee, const std::vector<rt::RecordSnapshot>*& rows,
                       std::string& statement) {
        // Static, because `rows` may point to it after this method has returned. It stands for an
        // employee of the block without movement, which must not look like the null that means a
        // read of his own.
        static const std::vector<rt::RecordSnapshot> none;
        // Unlike the net, this condition leaves out MLQ.ESTADO: the details take the period's rows
        // in whatever state they are, and CHQ.ESTADO_MLQ keeps that state.
        const std::string of_period = " MLQ.TIPO_NOM = " + FNSQLFMT(type) + " AND " +
                                      " MLQ.CLASE_NOM = " + FNSQLFMT(klass) + " AND " +
                                      period_condition;
        rows = nullptr;
        if (in_block(employee)) {
            if (rows_block != ahead->block_number()) {
                // The block's rows in one statement, each employee's in the order of his own
                // read (by their numbers).
                rows_block = ahead->block_number();
                block_rows.clear();
                const std::string block = "SELECT * FROM MLQ  WHERE " + of_period +
                                          " AND MLQ.EMPLEADO IN (" + block_list() +
                                          ") ORDER BY MLQ.EMPLEADO,MLQ.CNSMLQ";
                if (!send(MLQ, block)) return false;
                while (MLQ.next())
                    block_rows[up_payment_records(MLQ.EMPLEADO.clip())].push_back(MLQ.snapshot());
                if (!rows_ended(block)) return false;
            }
            // The pointer goes into the map's own vector and stays good until the next block
            // clears the map. details() uses it up before another employee is asked for.
            const auto found = block_rows.find(up_payment_records(employee));
            rows = found == block_rows.end() ? &none : &found->second;
            return true;
        }
        statement = "SELECT * FROM MLQ  WHERE " + of_period + " AND " +
                    " MLQ.EMPLEADO = " + FNSQLFMT(employee) + " ORDER BY MLQ.CNSMLQ";
        // Merely starts the read; details() walks it with MLQ.next() and checks its end, which is
        // why the statement's text is handed back as well.
        return send(MLQ, statement);
    }

    // The employee's details under the record `cnschqt` (CHQT's buffer holds it), held in
    // `held` to go up to HeldRows::kTogether in one statement on a server.
    bool details(const std::string& employee, std::int32_t cnschqt, rt::HeldRows& held) {
        // Copies the employee's movement rows into CHQ, one detail per row. Amounts and
        // classification come from MLQ; bank, form of payment, currency, third party and state
        // come from the payment in CHQT's buffer. The buffer must therefore hold the right record
        // before the call.
        const std::vector<rt::RecordSnapshot>* rows = nullptr;
        std::string statement;
        if (!movement_rows(employee, rows, statement)) return false;
        std::size_t next_row = 0;
        // Makes both sources look alike: a row kept from the block is put back into MLQ's buffer,
        // so the copying below need not know where it came from.
        const auto next = [&]() {
            if (!rows) return MLQ.next();
            if (next_row >= rows->size()) return false;
            MLQ.restore((*rows)[next_row++]);
            return true;
        };
        while (next()) {
            CHQ.clear();
            CHQ.CNSCHQT = cnschqt;
            CHQ.TIPO_NOM = type;
            CHQ.CLASE_NOM = klass;
            CHQ.ANO = year;
            CHQ.MES = month;
            CHQ.PERIODO = period;
            CHQ.EMPLEADO = MLQ.EMPLEADO.clip();
            CHQ.CONCEPTO = MLQ.CONCEPTO.clip();
            CHQ.HORAS = MLQ.HORAS;
            CHQ.VALOR = MLQ.VALOR;
            CHQ.CANTIDAD = MLQ.CANTIDAD;
            CHQ.SALPRO = MLQ.SALPRO;
            CHQ.BANCO = CHQT.BANCO.clip();
            CHQ.SUCURSAL = CHQT.SUCURSAL.clip();
            CHQ.CTA_BCO = CHQT.CTA_BCO.clip();
            CHQ.IDTERCERO = CHQT.IDTERCERO.clip();
            CHQ.ESTADO = CHQT.ESTADO.clip();
            CHQ.TIPO_C = MLQ.TIPO_C.clip();
            CHQ.ESTADO_MLQ = MLQ.ESTADO.str();
            CHQ.FORMAPAGO = CHQT.FORMAPAGO.clip();
            CHQ.MONEDA = CHQT.MONEDA.clip();
            CHQ.TASA = MLQ.TASA;
            CHQ.BASE = MLQ.BASE;
            CHQ.POR_BASE = MLQ.POR_BASE;
            CHQ.DPTO = MLQ.DPTO.clip();
            CHQ.AREA = MLQ.AREA.clip();
            CHQ.CCOSTO = MLQ.CCOSTO.clip();
            CHQ.REL_LABORAL = MLQ.REL_LABORAL.clip();
            CHQ.REL_SINDICAL = MLQ.REL_SINDICAL.clip();
            CHQ.GRUPO = MLQ.GRUPO.clip();
            CHQ.SUBGRUPO = MLQ.SUBGRUPO.clip();
            CHQ.OFICIO = MLQ.OFICIO.clip();
            CHQ.CDG_CCF = MLQ.CDG_CCF.clip();
            CHQ.UBICACION = MLQ.UBICACION.clip();
            CHQ.NIVEL = MLQ.NIVEL.clip();
            CHQ.SECCION = MLQ.SECCION.clip();
            CHQ.SUC_CIA = MLQ.SUC_CIA.clip();
            CHQ.CLASE_EMP = MLQ.CLASE_EMP.clip();
            CHQ.DIVISION = MLQ.DIVISION.clip();
            CHQ.SUBDIVISION = MLQ.SUBDIVISION.clip();
            CHQ.PROYECTO = MLQ.PROYECTO.clip();
            CHQ.PRODUCTO = MLQ.PRODUCTO.clip();
            CHQ.TP_CONTR = MLQ.TP_CONTR.clip();
            CHQ.CDGCIA = MLQ.CDGCIA.clip();
            CHQ.FCH_TRANS_DATE = CHQT.FCH_TRANS_DATE;
            CHQ.FCH_TRANS_TIME = CHQT.FCH_TRANS_TIME;
            CHQ.CONVENIO = MLQ.CONVENIO.clip();
            CHQ.CPTCONVENIO = MLQ.CPTCONVENIO.clip();
            CHQ.CNSEMPZ = MLQ.CNSEMPZ;
            CHQ.IND_CHQ = "N";
            CHQ.N_PRESTAMO = MLQ.N_PRESTAMO.clip();
            CHQ.CUOTA_P = MLQ.CUOTA_P.clip();
            CHQ.SALDO_P = MLQ.SALDO_P;
            CHQ.NROCONTRATO = MLQ.NROCONTRATO.clip();
            if (held.holds()) {
                // Sent after this call: the failure is the run's (`failed`).
                held.hold(CHQ.snapshot(), [this, employee](bool ok) {
                    // Runs when the held row is sent, possibly after details() has returned, so
                    // `employee` is captured by value. The failure reaches payroll() through
                    // `failed`, which it tests after sending.
                    if (!ok) detail_failed(employee);
                    return ok;
                });
            } else if (!CHQ.add()) {
                return detail_failed(employee);
            }
        }
        // The read's end is known before the held rows are sent (they leave its state).
        return rows || rows_ended(statement);
    }
    // A detail of the employee's that could not be added (CHQ's buffer holds it).
    bool detail_failed(const std::string& employee) {
        // Names the employee and the concept, so the message points at the one movement row that
        // was refused.
        return fail("O_GENCHQT CHQ " + employee + " " + CHQ.CONCEPTO.clip() + ": " +
                    rt::error_text() + " " + rt::driver_message());
    }

    // Works in two passes. The first checks the earlier records of all the employees to be paid,
    // then deletes the replaceable ones and splits each positive net over accounts. The second
    // turns the account rows into payments and hangs the details under each employee's first one.
    // Writes begin after the check, so a blocked period stops before a single deletion.
    bool payroll(const rt::Queue<QbceEntry>& employees) {
        std::set<std::string> selected;
        for (const QbceEntry& e : employees.entries()) selected.insert(e.EMPLEADO.clip());
        CPR.clear();
        CPR.TIPO_NOM = type;
        CPR.CLASE_NOM = klass;
        CPR.ANO = year;
        CPR.MES = month;
        CPR.PERIODO = period;
        // These stay empty when the period has no row in CPR, which leaves the plain condition on
        // one period in force.
        std::string ano_unif, mes_unif, periodo_unif;
        if (CPR.get(CPR.CPRLLAVE)) {
            ano_unif = CPR.ANO_UNIF.clip();
            mes_unif = CPR.MES_UNIF.clip();
            periodo_unif = CPR.PERIODO_UNIF.clip();
        } else {
            CPR.clear();
        }
        // All three parts are needed to join a second period. With 2024, 03, 01 and the joined
        // period 2024, 02, 04, the condition compares year, month and period strung together with
        // 20240301 and 20240204, so the movement of both is taken as one net.
        if (!ano_unif.empty() && !mes_unif.empty() && !periodo_unif.empty()) {
            const std::string op = GLO.DRIVERPEGAR.clip();
            period_condition = " MLQ.ANO " + op + " MLQ.MES " + op + " MLQ.PERIODO IN (" +
                               FNSQLFMT(year + month + period) + "," +
                               FNSQLFMT(ano_unif + mes_unif + periodo_unif) + ")";
        } else {
            period_condition = " MLQ.ANO = " + FNSQLFMT(year) + " AND " +
                               " MLQ.MES = " + FNSQLFMT(month) + " AND " +
                               " MLQ.PERIODO = " + FNSQLFMT(period);
        }
        // The codes alone: the engine's sort carries each column selected, and an employee's
        // row is wide.
        const std::string statement =
            "SELECT EMP.EMPLEADO FROM EMP  WHERE  EMP.TIPO_NOM = " + FNSQLFMT(type) + " AND " +
            " EMP.CLASE_NOM = " + FNSQLFMT(klass) + " ORDER BY EMP.APELLIDO,EMP.EMPLEADO";
        if (!send(WDUM, statement)) return false;
        std::vector<std::string> codes;
        while (WDUM.next()) codes.push_back(WDUM.C1.clip());
        if (!rows_ended(statement)) return false;
        // Taken before the selection is applied; pause() reckons its percentage on it.
        employees_total = static_cast<long>(codes.size());

        // Every employee's earlier records are examined before anything is deleted.
        struct Employee {
            std::string code;
            Earlier earlier;
        };
        // The period's earlier records in one statement, by employee (upper-cased).
        std::map<std::string, Earlier> earlier;
        {
            // An empty employee asks for the records of the whole period. They are then shared out
            // in memory, which spares a statement per employee.
            const std::string statement = "SELECT * FROM CHQT  WHERE " + period_scope("CHQT", {});
            // Read as they come: the loop writes nothing.
            if (!CHQT.send_sql_streaming(statement)) return sql_failed(statement);
            while (CHQT.next()) {
                // Upper-cased here and in the search further down, so both sides agree whatever
                // the case the codes were stored in.
                Earlier& of = earlier[up_payment_records(CHQT.EMPLEADO.clip())];
                if (CHQT.ESTADO.blank()) {
                    of.replaceable.push_back(CHQT.CNSCHQT);
                } else if (of.state.empty()) {
                    of.state = CHQT.ESTADO.clip();
                }
            }
            if (!rows_ended(statement)) return false;
        }
        std::vector<Employee> payable;
        for (const std::string& code : codes) {
            // Comes before the state is looked at, so a record already in process for an employee
            // who was not selected does not block the others.
            if (select == 1 && selected.count(code) == 0) continue;
            Employee e{code, {}};
            if (const auto found = earlier.find(up_payment_records(code)); found != earlier.end())
                e.earlier = std::move(found->second);
            // One record with a state stops the whole payroll, not just this employee. The answer
            // is true because this is no failure: run() sees `blocked`, rolls back and leaves
            // `failed` unset.
            if (!e.earlier.state.empty()) {
                outcome.blocked = true;
                outcome.blocking_employee = code;
                outcome.blocking_state = e.earlier.state;
                trace_line("O_GENCHQT empleado " + code + ": registro de pago en estado " +
                           e.earlier.state + ", no se generó ningún pago");
                ++outcome.kept;
                return true;
            }
            payable.push_back(std::move(e));
        }
        // The account rows by employee, each employee's in key order: the split of one
        // employee is handed only the rows it may add to (the employee's own and those of the
        // principal contract), so the run costs as its employees, not their square.
        std::map<std::string, std::vector<AccountRow>> accounts;
        // Number of rows held over all the employees in `accounts`, kept up by split(); it says
        // whether there is anything to pay and how much room to reserve.
        long account_rows = 0;
        // Takes the rows the split may touch out of the map, lets O_MULTICTAS work on them, and
        // files what comes back by the employee each row then carries. EMP must hold the employee,
        // as IDEMPLEADOOR is read from it.
        auto split = [&](const std::string& code, double net) {
            rt::Queue<AccountRow> rows;
            // A set, so that a principal contract with the same code as the employee does not hand
            // over the rows twice.
            std::set<std::string> owners{code};
            if (!EMP.IDEMPLEADOOR.blank()) owners.insert(EMP.IDEMPLEADOOR.clip());
            for (const std::string& owner : owners) {
                auto found = accounts.find(owner);
                if (found == accounts.end()) continue;
                for (AccountRow& r : found->second) {
                    rows.buffer = std::move(r);
                    rows.add();
                }
                // Rows taken out are subtracted and those returned are added: with 10 held, 2
                // taken and 3 returned, the count becomes 11.
                account_rows -= static_cast<long>(found->second.size());
                accounts.erase(found);
            }
            O_MULTICTAS(code, net, 0, 0, rows);
            for (const AccountRow& r : rows.entries()) accounts[r.EMPLEADO.clip()].push_back(r);
            account_rows += rows.records();
        };
        // The employees' rows read a block of them at a time, in each pass's order.
        std::vector<std::string> payable_codes;
        for (const Employee& e : payable) payable_codes.push_back(e.code);
        std::optional<employee_rows::EmployeeRowsAhead> ahead;
        ahead.emplace(std::vector<employee_rows::EmployeeRowsAhead::Fetched>{{EMP, *EMP.EMPLLAVE}},
                      std::move(payable_codes));
        // Lets in_block(), the nets and the movement rows see the pass that is local to this
        // method.
        this->ahead = &*ahead;
        // The pass's blocks forgotten however the run ends.
        struct Forget {
            employee_rows::EmployeeRowsAhead*& pass;
            // Declared after `ahead`, so it runs before that object is destroyed, and the member
            // does not outlive what it points to.
            ~Forget() { pass = nullptr; }
        } forget{this->ahead};
        // The block's accounts read together for the splits (the run changes none).
        SplitAccountsAhead accounts_ahead;
        std::size_t accounts_block = 0;
        for (std::size_t i = 0; i < payable.size(); ++i) {
            const Employee& e = payable[i];
            // Must come before read_employee() and the net, which rely on the block that holds
            // this position. The index is the employee's place in the list the pass was made with.
            ahead->before(i);
            if (accounts_block != ahead->block_number()) {
                accounts_block = ahead->block_number();
                accounts_ahead.block(ahead->block());
            }
            pause();
            read_employee(e.code);
            // Cleared before the key is set and again when the form is unknown, so the buffer does
            // not keep the form of the employee before.
            FPF.clear();
            FPF.FORMAPAGO = EMP.FORMAPAGO.clip();
            if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
            show(" Para Empleado " + e.code + " EMP:FORMAPAGO  " + EMP.FORMAPAGO.clip() +
                 " FPF:Req_Banco " + FPF.REQ_BANCO.clip() + " FPF:MULTIPLESCTAS " +
                 FPF.MULTIPLESCTAS.clip() + " IN:SLCEMP " + rt::num_text(static_cast<int>(select)));
            // Done before the net is known, so an employee whose net has fallen to zero or below
            // also loses the earlier payment that had no state.
            if (!delete_records(e.earlier.replaceable)) return false;
            // The details go by period and employee, not by payment number, and just when there
            // was a payment to replace.
            if (!e.earlier.replaceable.empty() &&
                !send(WDUM, "DELETE FROM CHQ  WHERE " + period_scope("CHQ", e.code))) {
                return false;
            }
            double net = 0, count = 0;
            if (!net_of_employee(e.code, net, count)) return false;
            show(" Para Empleado " + e.code + " Valor Neto  " + rt::num_text(net) + " CONT$ " +
                 rt::num_text(count));
            // No rows at all: nothing to pay and nothing to report, so the employee is passed over
            // without a word.
            if (count == 0 && net <= 0) continue;
            if (net <= 0) {
                // No payment of nothing or of a negative amount.
                trace_line("O_GENCHQT empleado " + e.code + ": neto " + rt::num_text(net) +
                           ", sin pago");
                // The employee had movement, so the amount is kept for the caller to show; an
                // employee with 300 earned and 450 deducted appears here with -150.
                outcome.without_payment.emplace_back(e.code, net);
                continue;
            }
            split(e.code, net);
        }
        // Still a success: the deletions made in the pass stand and are committed, even though no
        // new payment follows.
        if (account_rows == 0) {
            trace_line(" No Hay Registro para QEMPT ");
            return true;
        }
        std::vector<AccountRow> ordered;
        ordered.reserve(static_cast<std::size_t>(account_rows));
        // The map yields the rows by employee code, so the accounts of one employee lie side by
        // side and in the order the split left them.
        for (auto& [owner, rows] : accounts) {
            for (AccountRow& r : rows) ordered.push_back(std::move(r));
        }
        accounts.clear();
        std::vector<std::string> owners;
        // One code per account row, repeats included, because record_of_row() calls before() with
        // the row's index and the two lists must run in step.
        for (const AccountRow& row : ordered) owners.push_back(row.EMPLEADO.clip());
        // The first pass followed surnames and the second follows account rows, so the rows ahead
        // need a new list. The member is pointed at the new object before anything uses it.
        ahead.reset();
        ahead.emplace(std::vector<employee_rows::EmployeeRowsAhead::Fetched>{{EMP, *EMP.EMPLLAVE}},
                      std::move(owners));
        this->ahead = &*ahead;
        // Lives across the blocks, so an employee whose accounts fall in two blocks still gets his
        // details once.
        std::set<std::string> detailed;
        // A block of records made, then added together, then each employee's details under
        // his first record of the call.
        constexpr std::size_t kBlock = 64;
        // With 150 rows the blocks are 0 to 63, 64 to 127 and 128 to 149.
        for (std::size_t first = 0; first < ordered.size(); first += kBlock) {
            const std::size_t end = std::min(ordered.size(), first + kBlock);
            std::vector<rt::RecordSnapshot> records;
            for (std::size_t i = first; i < end; ++i) {
                // All the records share CHQT's buffer, so each must be set aside before the next
                // one is made.
                record_of_row(ordered[i], i);
                records.push_back(CHQT.snapshot());
            }
            std::vector<long long> numbers;
            if (!add_records(records, numbers)) return false;
            rt::HeldRows held(CHQ);
            for (std::size_t i = first; i < end; ++i) {
                const std::string code = ordered[i].EMPLEADO.clip();
                // An employee paid through three accounts has three payments, but his movement is
                // written once, under the first; repeating it would triple the amounts in CHQ.
                if (!detailed.insert(code).second) continue;
                // `numbers` counts from the start of the block: row 70 is entry 6 of the second
                // block.
                const long long number = numbers[i - first];
                if (number <= 0) continue;
                // After the block was built and added, the buffer need not hold this employee's
                // record, and details() copies the bank, form, currency and state from it.
                CHQT.restore(records[i - first]);
                CHQT.CNSCHQT = static_cast<std::int32_t>(number);
                if (!details(code, CHQT.CNSCHQT, held)) return false;
            }
            // Sends what is still held while this block's payments are in hand; the test after it
            // catches a refusal noted by a callback.
            held.send();
            if (failed) return false;
        }
        return true;
    }

    // The records of a block added together on a server (`numbers` the number each was
    // given); on SQLite, or when one of them was refused, one by one, each as it would alone.
    bool add_records(const std::vector<rt::RecordSnapshot>& records,
                     std::vector<long long>& numbers) {
        // A refusal here is not yet a failure: the rows are tried again singly, so the message can
        // name the one that does not go in. The numbers are emptied first, to keep them in step
        // with the records.
        if (rt::add_rows_together(CHQT, records, numbers)) {
            outcome.made += static_cast<long>(records.size());
            return true;
        }
        numbers.clear();
        for (const rt::RecordSnapshot& r : records) {
            CHQT.restore(r);
            if (!add_record("MLQ")) return false;
            // The place in this list must match the record's place in `records`, since payroll()
            // pairs them by index.
            numbers.push_back(CHQT.CNSCHQT);
        }
        return true;
    }

    // The record of the account row `row` (the `i`-th of the pass) made in CHQT's buffer.
    void record_of_row(const AccountRow& row, std::size_t i) {
        // Brings in the block that holds this row's employee, from which details() later takes its
        // movement as well.
        ahead->before(i);
        // On a web host the test stops at its first half, so the counter does not advance there;
        // the percentage in GLO.TREG is not touched in this pass.
        if (!is_web_host() && ++rows_read % 100 == 0) rt::yield_events();
        read_employee(row.EMPLEADO.clip());
        show(" Para Empleado " + EMP.EMPLEADO.clip());
        CHQT.clear();
        CHQT.TIPO_NOM = type;
        CHQT.CLASE_NOM = klass;
        CHQT.ANO = year;
        CHQT.MES = month;
        CHQT.PERIODO = period;
        CHQT.EMPLEADO = row.EMPLEADO.clip();
        CHQT.IDTERCERO = row.IDTERCERO.clip();
        CHQT.BANCO = row.BANCO.clip();
        CHQT.SUCURSAL = row.SUCURSAL.clip();
        CHQT.CTA_BCO = row.CTA_BCO.clip();
        CHQT.TIPO_CTA = row.TIPO_CTA.clip();
        CHQT.VALOR = rt::round_to(row.NETO, 1);
        // The account's own currency wins; the one from the parameters fills in where the account
        // gives none.
        CHQT.MONEDA = row.MND_PAGO.blank() ? currency : row.MND_PAGO.clip();
        CHQT.FORMAPAGO = row.FORMAPAGO.clip();
        // Has to follow CHQT.clear() and read_employee(): it writes into the first and copies from
        // the second.
        payroll_record_fields("N");
        CHQT.NROCONTRATO = EMP.NROCONTRATO.clip();
    }

    // ---- final settlement -----------------------------------------------------------------
    bool net_of_settlement(double& net, double& count) {
        // Net and number of lines of the settlement in LQE's buffer, which the caller must have
        // restored. The sign comes from the concept's type in CPT, not from the line.
        net = 0;
        count = 0;
        const std::string motor = up_payment_records(GLO.MOTOR.str());
        // For these settlements a line counts by its difference: a VALOR of 500 with a VALOR_RELIQ
        // of 420 weighs 80.
        const bool reliq = LQE.INDRELIQ.clip() == "1";
        if (motor != "INFORMIX" && motor != "ORACLE") {
            const std::string amount =
                reliq
                    ? " THEN (LQD.Valor - LQD.VALOR_RELIQ) ELSE (LQD.Valor - LQD.VALOR_RELIQ) * -1 "
                      "END),COUNT(*) FROM LQD,CPT "
                    : " THEN LQD.VALOR ELSE LQD.VALOR * -1 END),COUNT(*) FROM LQD,CPT ";
            const std::string statement =
                "SELECT SUM(CASE CPT.TIPO WHEN " + FNSQLFMT("1") + amount + " WHERE " +
                " LQD.CONCEPTO = CPT.CONCEPTO AND " + " LQD.CNS_LQE = " + FNSQLFMT(LQE.CNS) +
                " AND " + " LQD.ESTADO IN (" + FNSQLFMT(" ") + "," + FNSQLFMT("0") + ")";
            if (!send(WDUM, statement)) return false;
            if (WDUM.next()) {
                net = rt::to_number(WDUM.C1.clip());
                count = rt::to_number(WDUM.C2.clip());
            }
            return true;
        }
        // Lines of state blank or "0", as the aggregate counts them.
        const std::string statement =
            "SELECT * FROM LQD  WHERE  LQD.CNS_LQE = " + FNSQLFMT(LQE.CNS) + " AND " +
            " LQD.ESTADO IN (" + FNSQLFMT(" ") + "," + FNSQLFMT("0") + ")";
        if (!send(LQD, statement)) return false;
        std::vector<std::pair<std::string, double>> lines;
        while (LQD.next()) {
            lines.emplace_back(LQD.CONCEPTO.clip(),
                               reliq ? LQD.VALOR - LQD.VALOR_RELIQ : LQD.VALOR);
        }
        if (!rows_ended(statement)) return false;
        // CPT is read after the walk over LQD has ended and been checked, so its lookups cannot
        // disturb the error code that check depends on.
        for (const auto& [code, value] : lines) {
            CPT.clear();
            CPT.CONCEPTO = code;
            if (!CPT.get(CPT.CPTLLAVE)) CPT.clear();
            net += CPT.TIPO.clip() == "1" ? value : -value;
            count += 1;
        }
        return true;
    }

    // Pays the settlement `number`: looks for earlier payments, works out the net, makes the
    // record, authorises it when a form of payment is mapped, and marks the settlement as paid.
    // The record and the mark stand or fall together in the unit.
    bool settlement() {
        const std::string mapping =
            LEERVSV("CHQT:MnjFPF_LQE", 0, "Manjea Forma Pago LQE", "Alfanumerica", "N");
        const std::string statement = "SELECT * FROM LQE  WHERE  LQE.CNS = " + FNSQLFMT(number);
        if (!send(LQE, statement)) return false;
        // Kept as snapshots because LQE's buffer is needed filled while other statements run; each
        // is restored before its net, record and update are worked out.
        std::vector<rt::RecordSnapshot> settlements;
        while (LQE.next()) settlements.push_back(LQE.snapshot());
        if (!rows_ended(statement)) return false;
        // A total of 1 makes pause() show 100 percent at the first settlement.
        employees_total = 1;
        for (const rt::RecordSnapshot& s : settlements) {
            LQE.restore(s);
            pause();
            std::string mapped;
            if (up_payment_records(mapping) == "S") {
                // The form of payment is part of the parameter's name: a settlement with form "T"
                // looks up CHQT:LQE_FPFT. An empty answer means no mapping, and the payment is
                // then made without authorisation.
                mapped = LEERVSV("CHQT:LQE_FPF" + LQE.FORMAPAGO.clip(), 0, "Forma Pago Embargos",
                                 "Alfanumerica", "");
            }
            show(" Para Empleado " + LQE.EMPLEADO.clip() + " LQE:FORMAPAGO  " +
                 LQE.FORMAPAGO.clip() + " CHQT:MnjFPF_LQE " + mapping + " LOC:FORMAPAGOLQE " +
                 mapped);
            Earlier earlier;
            // Finds the payments by CNSTABLA, the column this method fills with the settlement's
            // number when it makes one.
            if (!examine("SELECT * FROM CHQT  WHERE  CHQT.CNSTABLA = " + FNSQLFMT(number),
                         earlier)) {
                return false;
            }
            if (!earlier.state.empty()) {
                outcome.blocked = true;
                outcome.blocking_employee = LQE.EMPLEADO.clip();
                outcome.blocking_state = earlier.state;
                ++outcome.kept;
                return true;
            }
            double net = 0, count = 0;
            if (!net_of_settlement(net, count)) return false;
            show(" Para Empleado " + LQE.EMPLEADO.clip() + " Valor Neto  " + rt::num_text(net) +
                 " CONT$ " + rt::num_text(count));
            // Leaves before the deletion, so unlike in the payroll the earlier payments stay when
            // there is nothing to pay.
            if (net <= 0) {
                outcome.without_payment.emplace_back(LQE.EMPLEADO.clip(), net);
                return true;
            }
            if (!delete_records(earlier.replaceable)) return false;
            read_employee(LQE.EMPLEADO.clip());
            show(" Para Empleado " + EMP.EMPLEADO.clip());
            CHQT.clear();
            CHQT.TIPO_NOM = LQE.TIPO_NOM.clip();
            CHQT.CLASE_NOM = LQE.CLASE_NOM.clip();
            // Year, month and period are cut from one string: "20240302" gives 2024, 03 and 02.
            const std::string acum = LQE.PER_PRO_ACUM.clip();
            CHQT.ANO = rt::sub(acum, 1, 4);
            CHQT.MES = rt::sub(acum, 5, 2);
            CHQT.PERIODO = rt::sub(acum, 7, 2);
            CHQT.EMPLEADO = LQE.EMPLEADO.clip();
            CHQT.IDTERCERO = EMP.DOCTO_IDENT.clip();
            CHQT.BANCO = EMP.BANCO.clip();
            CHQT.SUCURSAL = EMP.SUCURSAL.clip();
            CHQT.CTA_BCO = EMP.CTA_BCO.clip();
            CHQT.TIPO_CTA = EMP.TIPO_CTA.clip();
            CHQT.VALOR = rt::round_to(net, 1);
            CHQT.MONEDA = currency;
            CHQT.FORMAPAGO = EMP.FORMAPAGO.clip();
            employee_fields();
            CHQT.CNSCIG = " ";
            CHQT.COMPANIA = company_of_employee();
            // The company set for settlements, when there is one, replaces the one just derived
            // from the employee or the user.
            if (!rt::clip(settlement_company).empty()) CHQT.COMPANIA = rt::clip(settlement_company);
            CHQT.FUENTE = "D";
            CHQT.CNSTABLA = LQE.CNS;
            CHQT.USUARIO = GLO.USUARIO.clip();
            stamp(CHQT.FCH_CREA_DATE, CHQT.FCH_CREA_TIME);
            // Copied rather than stamped anew, so both moments are the same even if the clock
            // ticks in between.
            CHQT.FCH_TRANS_DATE = CHQT.FCH_CREA_DATE;
            CHQT.FCH_TRANS_TIME = CHQT.FCH_CREA_TIME;
            show(" AUTORIZAR PARA EL EMPLEADO " + LQE.EMPLEADO.clip() + " LQE:FORMAPAGO  " +
                 LQE.FORMAPAGO.clip() + " CHQT:MnjFPF_LQE " + mapping + " LOC:FORMAPAGOLQE " +
                 mapped);
            if (!rt::clip(mapped).empty()) {
                FPF.clear();
                FPF.FORMAPAGO = rt::clip(mapped);
                // An unknown mapped form is traced and no more: the payment is still added, with
                // its state blank, and can therefore be replaced by a later run.
                if (!FPF.get(FPF.FPFLLAVE)) {
                    show(" ERROR EN FPF FORMAPAGO " + rt::clip(mapped) + " ERROR  " +
                         rt::error_text() + " - FPF - " + rt::num_text(rt::error_code()));
                    FPF.clear();
                } else {
                    CHQT.BANCO_G = FPF.BANCO_C.clip();
                    CHQT.SUCURSAL_G = FPF.SUCURSAL_C.clip();
                    CHQT.CTA_BCO_G = FPF.CTA_BCO_C.clip();
                    BCOA.clear();
                    // CDGACH depends on the pair of banks, the one that pays and the one that
                    // receives. Without a row for the pair it is left empty, and the payment is
                    // authorised all the same.
                    BCOA.BANCO = FPF.BANCO_C.clip();
                    BCOA.BANCOD = CHQT.BANCO.clip();
                    CHQT.CDGACH = BCOA.get(BCOA.BCOALLAVE) ? BCOA.CDGACH.clip() : std::string();
                    // A state that is not blank: from here on another run for this settlement
                    // finds it in examine() and is blocked instead of making a second payment.
                    CHQT.ESTADO = "1";
                    CHQT.FORMAPAGO_REAL = rt::clip(mapped);
                    stamp(CHQT.FCH_AUTORIZA_DATE, CHQT.FCH_AUTORIZA_TIME);
                    CHQT.USR_AUTORIZA = GLO.USUARIO.clip();
                    show(" AUTORIZO PARA EL EMPLEADO " + LQE.EMPLEADO.clip() + " CHQT:BANCO_G  " +
                         CHQT.BANCO_G.clip() + " CHQT:SUCURSAL_G " + CHQT.SUCURSAL_G.clip() +
                         " CHQT:CTA_BCO_G " + CHQT.CTA_BCO_G.clip() + " CHQT:ESTADO " +
                         CHQT.ESTADO.clip() + " CHQT:CDGACH " + CHQT.CDGACH.clip() +
                         " CHQT:FORMAPAGO_REAL " + CHQT.FORMAPAGO_REAL.clip());
                }
            }
            if (!add_record("LQE")) return false;
            const std::int32_t made = CHQT.CNSCHQT;
            if (made >= 1) {
                // Ties the settlement to its payment by number and by table name, so it can be
                // followed from LQE to CHQT.
                const std::string update =
                    "UPDATE LQE SET ESTADO = " + FNSQLFMT("2") +
                    ", CNSFINANCIERO = " + FNSQLFMT(rt::num_text(static_cast<long long>(made))) +
                    ", DESTINOFINANCIERO = " + FNSQLFMT("CHQT") +
                    " WHERE LQE.CNS = " + FNSQLFMT(LQE.CNS);
                if (!send(WDUM, update)) return false;
                // Must be asked right after the update, before another statement changes the
                // count. If exactly one row was not marked, the failure also undoes the payment
                // just added.
                if (rt::thread_connection().changes() != 1) {
                    return fail("O_GENCHQT LQE " + rt::num_text(static_cast<long long>(LQE.CNS)) +
                                ": la liquidación no se marcó pagada");
                }
                // Brings the buffer level with the row as the update left it.
                LQE.ESTADO = "2";
                LQE.CNSFINANCIERO = rt::num_text(static_cast<long long>(made));
                LQE.DESTINOFINANCIERO = "CHQT";
            }
        }
        return true;
    }

    // ---- garnishment, payment order, bank movement --------------------------------------
    bool garnishment() {
        // Makes a payment for each row of EBM under the number, to the beneficiary and his
        // account, while EMPLEADO and the classification remain those of the employee the money is
        // withheld from.
        rows_read = 0;
        GLO.TREG = 0;
        FPF.clear();
        FPF.FORMAPAGO = rt::clip(garnishment_form);
        // With an unknown or empty form in the parameter FPF stays blank, and the payments are
        // made with a blank form, as they copy it from this buffer.
        if (!FPF.get(FPF.FPFLLAVE)) FPF.clear();
        const std::string statement = "SELECT * FROM EBM  WHERE  EBM.CNSEBM = " + FNSQLFMT(number);
        if (!send(EBM, statement)) return false;
        std::vector<rt::RecordSnapshot> rows;
        while (EBM.next()) rows.push_back(EBM.snapshot());
        if (!rows_ended(statement)) return false;
        employees_total = static_cast<long>(rows.size());
        for (const rt::RecordSnapshot& s : rows) {
            EBM.restore(s);
            pause();
            show(" Para Empleado " + EBM.EMPLEADO.clip() + " Valor Neto  " +
                 rt::num_text(EBM.VALOR));
            read_employee(EBM.EMPLEADO.clip());
            show(" Para Empleado " + EMP.EMPLEADO.clip());
            BCT.clear();
            BCT.BANCO = EBM.BANCO.clip();
            BCT.SUCURSAL = EBM.SUCURSAL.clip();
            BCT.CTA_BCO = EBM.CTA_BCO.clip();
            // An account not found in BCT leaves its type blank, instead of that of the row
            // before.
            if (!BCT.get(BCT.BCTLLAVE)) BCT.clear();
            CHQT.clear();
            CHQT.TIPO_NOM = EBM.TIPO_NOM.clip();
            CHQT.CLASE_NOM = EBM.CLASE_NOM.clip();
            CHQT.ANO = EBM.ANO.clip();
            CHQT.MES = EBM.MES.clip();
            CHQT.PERIODO = EBM.PERIODO.clip();
            CHQT.EMPLEADO = EBM.EMPLEADO.clip();
            CHQT.IDTERCERO = EBM.IDBENEFICIARIO.clip();
            CHQT.BANCO = EBM.BANCO.clip();
            CHQT.SUCURSAL = EBM.SUCURSAL.clip();
            CHQT.CTA_BCO = EBM.CTA_BCO.clip();
            // Just the first character is kept: "AHO" becomes "A".
            CHQT.TIPO_CTA = rt::sub(BCT.TIPO_CUENTA.str(), 1, 1);
            CHQT.VALOR = rt::round_to(EBM.VALOR, 1);
            CHQT.MONEDA = currency;
            CHQT.FORMAPAGO = FPF.FORMAPAGO.clip();
            payroll_record_fields("E");
            if (!add_record("EBE")) return false;
        }
        return true;
    }

    // The third party's bank account into CHQT's beneficiary fields.
    static void third_party_account() {
        // Expects the third party in PRO's buffer and writes over whatever account CHQT held.
        CHQT.BANCO = PRO.BANCO.clip();
        CHQT.SUCURSAL = PRO.SUCURSAL.clip();
        CHQT.CTA_BCO = PRO.CTA_BCO.clip();
        CHQT.TIPO_CTA = PRO.TIPO_CTA.clip();
    }
    // As read_employee(), but here the answer matters: the callers make no payment to an unknown
    // third party, and payment_order() keeps the account it has when the other beneficiary is
    // unknown.
    static bool read_third_party(const std::string& id) {
        PRO.clear();
        PRO.IDTERCERO = id;
        if (PRO.get(PRO.PROLLAVE)) return true;
        PRO.clear();
        return false;
    }

    // Makes the one payment of an order. An order that does not exist, or whose third party is
    // unknown, ends as a success with nothing made.
    bool payment_order() {
        rows_read = 0;
        GLO.TREG = 0;
        CIG.clear();
        CIG.CNSCIG = rt::clip(key);
        if (!CIG.get(CIG.CIGLLAVE0)) return true;
        const std::string statement =
            "SELECT * FROM CIGD  WHERE  CIGD.CNSCIG = " + FNSQLFMT(CIG.CNSCIG.clip());
        if (!send(CIGD, statement)) return false;
        std::string form, bank, branch, account;
        // One detail row is read and gives the form and the account for the whole order. An order
        // without details goes on with these blank, as long as the read ended normally.
        if (CIGD.next()) {
            form = CIGD.FORMAPAGO.clip();
            bank = CIGD.BANCO.clip();
            branch = CIGD.SUCURSAL.clip();
            account = CIGD.CTA_BCO.clip();
        } else if (!rows_ended(statement)) {
            return false;
        }
        show(" Para Tercero " + CIG.IDTERCERO.clip() + " FORMAPAGO  " + form);
        Earlier earlier;
        if (!examine("SELECT * FROM CHQT  WHERE  CHQT.CNSCIG = " + FNSQLFMT(CIG.CNSCIG.clip()),
                     earlier)) {
            return false;
        }
        if (!earlier.state.empty()) {
            outcome.blocked = true;
            outcome.blocking_employee = CIG.IDTERCERO.clip();
            outcome.blocking_state = earlier.state;
            ++outcome.kept;
            return true;
        }
        show(" Para Empleado " + CIG.IDTERCERO.clip() + " Valor Neto  " + rt::num_text(CIG.VALOR));
        // Asked before the deletion, so the earlier payments are not lost when no new one can take
        // their place.
        if (!read_third_party(CIG.IDTERCERO.clip())) return true;
        if (!delete_records(earlier.replaceable)) return false;
        CHQT.clear();
        CHQT.ANO = CIG.ANO.clip();
        CHQT.MES = CIG.MES.clip();
        // An order has no payroll period, so its day stands in that column.
        CHQT.PERIODO = CIG.DIA.clip();
        CHQT.EMPLEADO = CIG.IDTERCERO.clip();
        CHQT.IDTERCERO = CIG.IDTERCERO.clip();
        CHQT.BANCO = bank;
        CHQT.SUCURSAL = branch;
        CHQT.CTA_BCO = account;
        CHQT.TIPO_CTA = PRO.TIPO_CTA.clip();
        // With the mark "1" the money goes to someone else, whose identification is the first 20
        // characters of NOM_BENEFICIARIO. If he is in PRO his account replaces the detail's; if
        // not, the account set above remains. EMPLEADO keeps the order's third party in both
        // cases.
        if (CIG.IND_BENEF.clip() == "1") {
            CHQT.IDTERCERO = rt::sub(CIG.NOM_BENEFICIARIO.str(), 1, 20);
            if (read_third_party(CHQT.IDTERCERO.clip())) third_party_account();
        }
        CHQT.VALOR = rt::round_to(CIG.VALOR, 1);
        CHQT.MONEDA = currency;
        CHQT.FORMAPAGO = form;
        CHQT.FUENTE = "F";
        // The key examine() searches by, so that a second run for this order finds the payment.
        CHQT.CNSCIG = CIG.CNSCIG.clip();
        CHQT.USUARIO = GLO.USUARIO.clip();
        CHQT.COMPANIA = GLO.CIAUSR.clip();
        CHQT.N_ORDEN = rt::sub(CIG.N_ORDEN.str(), 1, 8);
        stamp(CHQT.FCH_CREA_DATE, CHQT.FCH_CREA_TIME);
        return add_record("CIG");
    }

    // Makes the one payment of a bank movement, already authorised. As with the orders, a missing
    // movement or third party is a success with nothing made, and earlier payments are removed
    // after both are known to exist.
    bool bank_movement() {
        rows_read = 0;
        GLO.TREG = 0;
        MBC.clear();
        MBC.CNSMBC = rt::clip(key);
        if (!MBC.get(MBC.MBCLLAVE0)) return true;
        show(" Para Tercero " + MBC.BENEFICIARIO.clip() + " FORMAPAGO  " + MBC.FORMAPAGO.clip());
        Earlier earlier;
        // Movements keep their own key in the CNSCIG column, the same one this method writes when
        // it makes the payment.
        if (!examine("SELECT * FROM CHQT  WHERE  CHQT.CNSCIG = " + FNSQLFMT(MBC.CNSMBC.clip()),
                     earlier)) {
            return false;
        }
        if (!earlier.state.empty()) {
            outcome.blocked = true;
            outcome.blocking_employee = MBC.BENEFICIARIO.clip();
            outcome.blocking_state = earlier.state;
            ++outcome.kept;
            return true;
        }
        show(" Para Tercero " + MBC.BENEFICIARIO.clip() + " Valor Neto  " +
             rt::num_text(MBC.VALOR));
        if (!read_third_party(MBC.BENEFICIARIO.clip())) return true;
        if (!delete_records(earlier.replaceable)) return false;
        CHQT.clear();
        CHQT.ANO = MBC.ANO.clip();
        CHQT.MES = MBC.MES.clip();
        CHQT.PERIODO = MBC.DIA.clip();
        CHQT.EMPLEADO = MBC.BENEFICIARIO.clip();
        // A different beneficiary changes the identification and no more: the receiving account
        // below is still that of BENEFICIARIO, whose row is in PRO.
        CHQT.IDTERCERO = MBC.IND_BENEF.clip() == "1" ? rt::sub(MBC.NOM_BENEFICIARIO.str(), 1, 20)
                                                     : MBC.BENEFICIARIO.clip();
        third_party_account();
        CHQT.BANCO_G = MBC.BANCOT.clip();
        CHQT.SUCURSAL_G = MBC.SUCURSALT.clip();
        CHQT.CTA_BCO_G = MBC.CTA_BCOT.clip();
        CHQT.VALOR = rt::round_to(MBC.VALOR, 1);
        // The payment is born with a state, along with its user and time of authorisation, so
        // asking again for the same movement is blocked rather than paid twice.
        CHQT.ESTADO = "1";
        CHQT.MONEDA = currency;
        CHQT.FORMAPAGO = MBC.FORMAPAGO.clip();
        CHQT.FORMAPAGO_REAL = MBC.FORMAPAGO.clip();
        CHQT.FUENTE = "B";
        CHQT.CNSCIG = MBC.CNSMBC.clip();
        CHQT.USUARIO = GLO.USUARIO.clip();
        CHQT.USR_AUTORIZA = GLO.USUARIO.clip();
        CHQT.COMPANIA = GLO.CIAUSR.clip();
        stamp(CHQT.FCH_CREA_DATE, CHQT.FCH_CREA_TIME);
        CHQT.FCH_AUTORIZA_DATE = CHQT.FCH_CREA_DATE;
        CHQT.FCH_AUTORIZA_TIME = CHQT.FCH_CREA_TIME;
        return add_record("MBC");
    }

    // Readies the parameters, the tables and the transaction, sends the request to its source, and
    // decides what becomes of the unit. The source arrives clipped and upper-cased from O_GENCHQT.
    void run(const std::string& source, const rt::Queue<QbceEntry>& employees) {
        // The switches as the run began, read once; and the forms of payment, a few rows
        // every employee's payment reads and the run never writes.
        params::KeptParameters kept_parameters;
        rt::KeptReadsHere kept_forms(FPF);
        currency =
            LEERVSV("Tosk:CodMoneda", 0, "Codigo de la Moneda Veve Zevuz", "Alfanumerica", "1008");
        garnishment_form = LEERVSV("EBE:FormaPago", 0, "Forma Pago Embargos", "Alfanumerica", "");
        settlement_company = LEERVSV("CHQT:COMPANIA", 0, "Compania para transferencias definitiva",
                                     "Alfanumerica", "");
        // An unknown source does nothing: the outcome stays as O_GENCHQT reset it, neither failed
        // nor blocked.
        if (source != "MLQ" && source != "LQE" && source != "EBE" && source != "CIG" &&
            source != "MBC") {
            return;
        }
        // Declared before the transaction, so the tables are released after it has ended.
        rt::OpenedHere mlq(MLQ), emp(EMP), fpf(FPF), lqe(LQE), lqd(LQD), ebm(EBM), cigd(CIGD),
            cig(CIG), bct(BCT), pro(PRO), chqt(CHQT), wdum(WDUM), chq(CHQ), cpr(CPR), mbc(MBC),
            bcoa(BCOA), cpt(CPT);
        // The nets and the movement of a block of employees are read from the period's rows,
        // which the payroll has just written: planned on a server by statistics of the
        // period as it stands (planned as empty, each block walks all the period's rows).
        if (source == "MLQ") {
            // Done before the transaction begins, so it is no part of the unit that may be rolled
            // back.
            data::refresh_statistics(
                rt::thread_connection(),
                "MLQ (PERIODO, MES, ANO, TIPO_NOM, CLASE_NOM, ESTADO, EMPLEADO)");
        }
        // Noted before the work, to tell later whether a failure has already been counted.
        const long failures_before = rt::failure_count();
        rt::Transaction unit;
        if (!unit.active()) {
            fail("O_GENCHQT BEGIN " + rt::driver_message());
            outcome.failed = true;
            return;
        }
        bool ok = false;
        if (source == "MLQ") ok = payroll(employees);
        if (source == "LQE") ok = settlement();
        if (source == "EBE") ok = garnishment();
        if (source == "CIG") ok = payment_order();
        if (source == "MBC") ok = bank_movement();
        // A blocked run is rolled back too but is not marked as failed; the caller tells the two
        // apart by `blocked` and `failed`.
        if (!ok || failed || outcome.blocked) {
            unit.rollback();
            if (!ok || failed) {
                outcome.failed = true;
                // Counts a failure that was reported without being counted, and avoids counting
                // twice one that fail() had counted.
                if (rt::failure_count() == failures_before) rt::count_failure();
            }
            // The rollback took these rows back, so the counts must not speak of them; the
            // blocking employee and state stay for the caller.
            outcome.made = 0;
            outcome.deleted = 0;
            return;
        }
        // Until the commit succeeds nothing is lasting, so a refused one is treated as a failure
        // with nothing made or deleted.
        if (!unit.commit()) {
            fail("O_GENCHQT COMMIT " + rt::driver_message());
            outcome.failed = true;
            outcome.made = 0;
            outcome.deleted = 0;
        }
    }
};

}  // namespace

// Entry point. The source decides which arguments count: MLQ uses the period and, with a selection
// of 1, the queue of employees; LQE and EBE use the document number; CIG and MBC use the document
// key. There is no return value, so the caller must ask last_payment_records() how it went.
void O_GENCHQT(std::string_view source, std::string_view payroll_type,
               std::string_view payroll_class, std::string_view year, std::string_view month,
               std::string_view period, std::string_view /*unused*/, std::uint8_t select_employees,
               const rt::Queue<QbceEntry>& employees, std::int32_t document_number,
               std::string_view document_key, std::uint8_t trace) {
    // Reset first, so a run that ends early does not show the result of the one before.
    outcome = PaymentRecordsOutcome{};
    PaymentRecords p;
    p.type = rt::clip(payroll_type);
    p.klass = rt::clip(payroll_class);
    p.year = rt::clip(year);
    p.month = rt::clip(month);
    p.period = rt::clip(period);
    p.select = select_employees;
    p.number = document_number;
    p.key = rt::clip(document_key);
    p.trace = trace != 0;
    p.run(up_payment_records(source), employees);
}

// Returns a reference to the calling thread's own result. The next O_GENCHQT on that thread
// overwrites it, so a caller who needs it longer must copy it.
const PaymentRecordsOutcome& last_payment_records() {
    return outcome;
}
