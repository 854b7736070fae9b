// nomina close-payroll: closing a payroll period (its movement accumulated, its calendar row
// marked closed) so that the month's later periods count it, and reopening it.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/movement.h"
#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/lock_words.h"
#include "data/roles.h"
#include "data/run_lock.h"
#include "data/tables/acu.h"
#include "data/tables/acuc.h"
#include "data/tables/ape.h"
#include "data/tables/cpr.h"
#include "data/tables/hsl.h"
#include "data/tables/ine.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "guard/contract_guard.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/commands/payroll/payroll_command.h"
#include "host/output.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "year/periods_before.h"

namespace {

using host::kInterruptedStatus;
using host::kRefusedStatus;

struct Options {
    bool reopen = false;  // --reabrir: undo the closing of the period
    bool json = false;    // the outcome as JSON on the output, the rest on stderr
    // --anteriores: the open periods before the one named, which a former system paid, closed
    // without a run
    bool before = false;
};

constexpr int kBadInput = 2;

// What one employee accumulated under one concept in the period.
struct Accumulated {
    double quantity = 0, hours = 0, value = 0, hours_per_day = 0;
    std::string contract, division;
    rt::DateTime start{}, end{};
};

struct Outcome {
    long movement_rows = 0;  // movement rows of the period accumulated
    long accumulations = 0;  // ACU rows written (closing) or deleted (reopening)
    std::set<std::string> employees;
    double total = 0;  // the value accumulated
    // What the period paid, as its payroll run told it: a line in kind (state "2") pays
    // nothing.
    double earnings = 0, deductions = 0;
};

std::string period_text() {
    return GLO.TIPO_NOM.clip() + "/" + GLO.CLASE_NOM.clip() + " de " +
           rt::period_words(GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip());
}

// The condition naming the period's rows in a table with these columns.
std::string period_condition(const std::string& table) {
    return table + ".TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " + table +
           ".CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " + table +
           ".ANO = " + FNSQLFMT(GLO.ANO.clip()) + " AND " + table +
           ".MES = " + FNSQLFMT(GLO.MES.clip()) + " AND " + table +
           ".PERIODO = " + FNSQLFMT(GLO.PRD.clip());
}

// The JSON document's keys naming the period asked for.
nlohmann::json period_document() {
    nlohmann::json j;
    j["tipo_nomina"] = GLO.TIPO_NOM.clip();
    j["clase_nomina"] = GLO.CLASE_NOM.clip();
    j["ano"] = GLO.ANO.clip();
    j["mes"] = GLO.MES.clip();
    j["periodo"] = GLO.PRD.clip();
    return j;
}

class Closing {
  public:
    Closing(const Options& o, host::Output& output)
        : o_(o), output_(output), out_(output.text()), err_(output.err()) {}

    int run() {
        rt::OpenedHere cpr(CPR), mlq(MLQ), acu(ACU), acuc(ACUC), tnm(TNM);
        if (o_.before && o_.reopen)
            return refuse(kBadInput, "--anteriores cierra periodos; no va con --reabrir");
        if (std::string why; !host::period_in_calendar(why)) {
            if (rt::storage_failed()) return storage(rt::storage_failure());
            return refuse(kBadInput, why);
        }
        if (o_.before) return close_before();
        const bool closed = !CPR.ESTADO.blank();
        if (o_.reopen && !closed)
            return refuse(kBadInput, "el periodo " + period_text() + " no está cerrado");
        if (!o_.reopen && closed)
            return refuse(kBadInput, "el periodo " + period_text() +
                                         " ya está cerrado; para volver a liquidarlo, "
                                         "reábralo con close-payroll --reabrir");
        first_ = CPR.F_INI;
        last_ = CPR.F_FIN;
        TNM.clear();
        TNM.TIPO_NOM = GLO.TIPO_NOM.str();
        if (!TNM.get(TNM.TNMLLAVE)) TNM.clear();

        // The period's run lock, over the payroll's employees, as a payroll run takes it.
        const std::string scope = GLO.TIPO_NOM.clip() + "/" + GLO.CLASE_NOM.clip() + " " +
                                  GLO.ANO.clip() + "-" + GLO.MES.clip() + "-" + GLO.PRD.clip();
        const std::string employees = " EMP.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
                                      " AND  EMP.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip());
        data::RunLock lock;
        const auto taken = lock.take(rt::thread_connection(), "CierreNomina", scope,
                                     WEP.USUARIO.clip(), employees);
        if (taken == data::RunLock::Outcome::Held) {
            const data::RunLockHolder& h = lock.holder();
            return refuse(kRefusedStatus, "el periodo " + period_text() + " no se " +
                                              (o_.reopen ? "reabrió" : "cerró") + ": " +
                                              std::to_string(h.shared) +
                                              (h.shared == 1 ? " de sus empleados lo tiene "
                                                             : " de sus empleados los tiene ") +
                                              data::holder_words(h) + data::waiting_words(h));
        }
        if (taken == data::RunLock::Outcome::Failed) {
            if (rt::storage_failed()) return storage(lock.why());
            return refuse(kRefusedStatus,
                          "no se pudo tomar el bloqueo de la nómina " + scope + ": " + lock.why());
        }

        if (!o_.reopen) {
            if (const int refused = refused_until_computed_again()) {
                lock.release();
                return refused;
            }
            if (const int refused = refused_while_breaches()) {
                lock.release();
                return refused;
            }
        }
        int status = 0;
        bool ok = false;
        {
            rt::Transaction t;
            if (!t.active())
                return storage("no se pudo comenzar la transacción: " + rt::driver_message());
            status = o_.reopen ? reopen() : close();
            ok = status == 0 && t.commit();
            if (!ok && status == 0) status = storage(rt::driver_message());
        }
        lock.release();
        if (!ok) return status;
        report();
        return 0;
    }

  private:
    const Options& o_;
    host::Output& output_;
    std::ostream& out_;
    std::ostream& err_;
    rt::Date first_{}, last_{};
    Outcome done_;
    static constexpr std::size_t kTogether = 64;
    // On a server: the accumulations made and not yet added.
    const bool together_ = rt::thread_connection().postgres();
    std::vector<rt::RecordSnapshot> held_;

    int refuse(int status, const std::string& message) {
        err_ << "nomina: " << message << "\n";
        rt::count_failure();
        return status;
    }
    int storage(const std::string& why) {
        err_ << "nomina: error de almacenamiento: " << why << "\n";
        rt::count_failure();
        return kInterruptedStatus;
    }
    int failed(const std::string& what) {
        if (rt::storage_failed()) return storage(what + ": " + rt::storage_failure());
        return refuse(1, what + ": " + rt::error_text() + " " + rt::driver_message());
    }

    // The open periods before the one named, its first payroll here: the former system paid
    // them, and the history of their months comes in after (import historia).
    int close_before() {
        year::ClosedBefore done;
        std::string why;
        switch (year::close_periods_before(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(),
                                           GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip(),
                                           WEP.USUARIO.clip(), done, why)) {
            case year::ClosingBefore::Closed:
                break;
            case year::ClosingBefore::NoneOpen:
            case year::ClosingBefore::Refused:
                return refuse(kBadInput, why);
            case year::ClosingBefore::Held:
                return refuse(kRefusedStatus, why);
            case year::ClosingBefore::Failed:
                return storage(why);
        }
        const std::string from = rt::format_date(done.from, "@D6"),
                          to = rt::format_date(done.to, "@D6");
        if (o_.json) {
            nlohmann::json j = period_document();
            j["accion"] = "cierre de los anteriores";
            j["periodos_cerrados"] = done.periods;
            j["desde"] = rt::sql_date_text(done.from);
            j["hasta"] = rt::sql_date_text(done.to);
            output_.document(j);
        }
        out_ << "Cierre de los periodos de la nómina " << GLO.TIPO_NOM.clip() << "/"
             << GLO.CLASE_NOM.clip() << " anteriores al de "
             << rt::period_words(GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip())
             << ", su primera nómina en el sistema\n"
             << "  periodos cerrados sin liquidar: " << done.periods << ", del " << from << " al "
             << to << "\n"
             << "  los pagó el sistema anterior: ninguno tiene acumulados hasta que su historia "
                "se traiga (nomina import historia)\n";
        return 0;
    }

    // The rows a statement reads through `table`, each as `name` says it with the buffer on
    // it (those `name` gives nothing for left out), joined by commas; false when they could
    // not be read.
    static bool named_rows(rt::Table& table, const std::string& statement,
                           const std::function<std::string()>& name, std::string& named) {
        named.clear();
        rt::OpenedHere opened(table);
        if (!table.send_sql(statement)) return false;
        while (table.next()) {
            const std::string one = name();
            if (!one.empty()) named += (named.empty() ? "" : ", ") + one;
        }
        if (rt::error_code() != rt::kNoRecordAvailable) return false;
        rt::clear_error();
        return true;
    }

    // A retirement recorded after the period computed the leaver past his last day (or
    // short of a new one), a salary, a vacation, an absence or an incapacity recorded inside
    // the period after it computed the employee, or a vacation to pay from a day of it that no
    // run has given its period yet (each run gives one to every vacation it reads) leave it to
    // be computed again: it is not closed until it is.
    int refused_until_computed_again() {
        const std::string mark = "|" + GLO.ANO.clip() + GLO.MES.clip() + GLO.PRD.clip() + "|";
        const std::string again = "; liquídelo de nuevo (nomina payroll) y ciérrelo después";
        const std::string refused =
            "el periodo " + period_text() + " no se cerró: se liquidó antes de registrar ";
        std::string named;
        if (!named_rows(
                LQE,
                "SELECT * FROM LQE WHERE LQE.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
                    " AND LQE.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
                    " AND LQE.PER_RELIQUIDAR LIKE " + FNSQLFMT("%" + mark + "%") +
                    " ORDER BY LQE.EMPLEADO",
                [] {
                    return LQE.EMPLEADO.clip() + " (retiro del " +
                           rt::format_date(LQE.F_RETIRO, "@D6") + ")";
                },
                named))
            return failed("no se pudieron leer los retiros de la nómina");
        if (!named.empty()) {
            return refuse(1, refused + "el retiro de " + named +
                                 ": los días que le paga no son los de su retiro" + again);
        }
        if (!named_rows(
                VAC,
                "SELECT * FROM VAC WHERE VAC.ESTADO = " + FNSQLFMT("1") +
                    " AND VAC.INDPER = " + FNSQLFMT("") + " AND VAC.IND_DINERO <> " +
                    FNSQLFMT("1") + " AND VAC.F_SAL_R <= (SELECT CPR.F_FIN FROM CPR WHERE " +
                    period_condition("CPR") +
                    ") AND EXISTS (SELECT 1 FROM MLQ WHERE MLQ.EMPLEADO = VAC.EMPLEADO "
                    "AND " +
                    period_condition("MLQ") + ") ORDER BY VAC.EMPLEADO, VAC.F_SAL_R",
                [] {
                    if (!(VAC.F_SAL_R > rt::Date{})) return std::string();
                    return VAC.EMPLEADO.clip() + " (salida del " +
                           rt::format_date(VAC.F_SAL_R, "@D6") + ")";
                },
                named))
            return failed("no se pudieron leer las vacaciones de la nómina");
        if (!named.empty()) {
            return refuse(1, refused + "la vacación de " + named +
                                 ": no la paga ni descuenta sus días del básico" + again);
        }
        // A salary, a vacation (paid or to pay), an absence or an incapacity whose days fall
        // in it, recorded after it computed the employee.
        struct Marked {
            rt::Table& table;
            const char* order;
            std::function<std::string()> name;  // the row, as the refusal names it
            const char* what;                   // "el salario de "
            const char* lost;                   // what the period computed without it misses
            const char* unread;
        };
        const Marked marked[] = {
            {HSL, "F_AUMENTO",
             [] {
                 return HSL.EMPLEADO.clip() + " (salario desde el " +
                        rt::format_date(HSL.F_AUMENTO, "@D6") + ")";
             },
             "el salario de ", ": no le paga esos días con él",
             "no se pudo leer la historia salarial de la nómina"},
            {VAC, "F_SAL_R",
             [] {
                 return VAC.EMPLEADO.clip() + " (salida del " +
                        rt::format_date(VAC.F_SAL_R ? VAC.F_SAL_R : VAC.F_SAL_P, "@D6") + ")";
             },
             "la vacación de ", ": no descuenta sus días del básico",
             "no se pudieron leer las vacaciones de la nómina"},
            {APE, "F_INI",
             [] {
                 return APE.EMPLEADO.clip() + " (" + APE.N_AUSENCIA.clip() + ", desde el " +
                        rt::format_date(APE.F_INI, "@D6") + ")";
             },
             "la ausencia de ", ": no cuenta sus días como ausencia",
             "no se pudieron leer las ausencias de la nómina"},
            {INE, "F_INI",
             [] {
                 return INE.EMPLEADO.clip() + " (" + INE.N_INCAPC.clip() + ", del " +
                        rt::format_date(INE.F_INI, "@D6") + " al " +
                        rt::format_date(INE.F_FIN, "@D6") + ")";
             },
             "la incapacidad de ", ": no le paga sus días como incapacidad",
             "no se pudieron leer las incapacidades de la nómina"},
        };
        for (const Marked& m : marked) {
            const std::string table = m.table.name();
            if (!named_rows(m.table,
                            "SELECT * FROM " + table + " WHERE " + table + ".PER_RELIQUIDAR LIKE " +
                                FNSQLFMT("%" + mark + "%") + " AND " + table +
                                ".EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE EMP.TIPO_NOM = " +
                                FNSQLFMT(GLO.TIPO_NOM.clip()) +
                                " AND EMP.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) +
                                ") ORDER BY " + table + ".EMPLEADO, " + table + "." + m.order,
                            m.name, named))
                return failed(m.unread);
            if (!named.empty()) return refuse(1, refused + m.what + named + m.lost + again);
        }
        return 0;
    }

    // The contract guard reads the period's finished lines again, as the payroll run did after
    // each employee: while a line pays past an employee's contract the period stays open, so
    // that a breach is corrected and computed again before the month counts it.
    int refused_while_breaches() {
        contract_guard::PayPeriod period;
        period.payroll_type = GLO.TIPO_NOM.clip();
        period.payroll_class = GLO.CLASE_NOM.clip();
        period.year = GLO.ANO.clip();
        period.month = GLO.MES.clip();
        period.period = GLO.PRD.clip();
        period.first = first_;
        period.last = last_;
        period.hours_per_day = TNM.HRS_DIA;
        contract_guard::PayRules rules;
        std::vector<contract_guard::Breach> found;
        if (!contract_guard::read_pay_rules(period, rules) ||
            !contract_guard::check_period_pay(rules, period, {}, found))
            return failed("no se pudo revisar el movimiento del periodo contra los contratos");
        if (found.empty()) return 0;
        for (const contract_guard::Breach& b : found) {
            err_ << "nomina: " << b.text() << "\n";
            trace_line("GUARDA DEL CONTRATO " + b.text());
            rt::count_failure();
        }
        const std::size_t n = found.size();
        return refuse(1, "el periodo " + period_text() + " no se cerró: " + std::to_string(n) +
                             (n == 1 ? " pago pasa el contrato de su empleado"
                                     : " pagos pasan el contrato de sus empleados") +
                             " (" + found.front().text() +
                             "); corrija lo que lo causa, liquide de nuevo (nomina payroll) y "
                             "ciérrelo después");
    }

    // The state changes only from the one it was read in: of two closings that meet here,
    // the second changes no row and is refused.
    int set_state(bool closing) {
        rt::Connection& c = rt::thread_connection();
        const std::string statement = "UPDATE CPR SET ESTADO = " + FNSQLFMT(closing ? "1" : "") +
                                      " WHERE " + period_condition("CPR") + " AND CPR.ESTADO " +
                                      (closing ? "=" : "<>") + " " + FNSQLFMT(" ");
        if (!c.exec(statement)) return failed("no se pudo cambiar el estado del periodo");
        if (c.changes() != 1) {
            return refuse(kBadInput, "el periodo " + period_text() +
                                         (closing ? " ya está cerrado" : " no está cerrado"));
        }
        // The closing's date and time on the calendar row; blank again when reopened.
        if (!fetch_current_period()) return failed("no se pudo leer el periodo");
        CPR.F_CIERRE = closing ? rt::DateTime{rt::today(), rt::clock_now()} : rt::DateTime{};
        if (!CPR.put()) return failed("no se pudo escribir la fecha de cierre del periodo");
        return 0;
    }

    int close() {
        if (int s = set_state(true)) return s;
        // Accumulations of the period already there would be counted twice.
        if (!ACU.send_sql("SELECT * FROM ACU WHERE " + period_condition("ACU")))
            return failed("no se pudieron leer los acumulados del periodo");
        if (ACU.next()) {
            return refuse(kBadInput, "el periodo " + period_text() +
                                         " ya tiene acumulados (ACU) que no escribió un cierre "
                                         "y se contarían dos veces: revíselos antes de cerrarlo");
        }
        if (rt::error_code() != rt::kNoRecordAvailable)
            return failed("no se pudieron leer los acumulados del periodo");

        // The period's movement that counts, summed per employee and concept: a pending
        // deduction (state "1") was not taken from the pay. The rows are read as they come,
        // and each employee's sums written once his rows end, so that the closing holds one
        // employee at a time whatever the size of the company.
        if (!MLQ.send_sql_streaming("SELECT * FROM MLQ WHERE " + period_condition("MLQ") +
                                    " AND MLQ.ESTADO <> " + FNSQLFMT("1") +
                                    " ORDER BY MLQ.EMPLEADO, MLQ.CONCEPTO, MLQ.CNSMLQ"))
            return failed("no se pudo leer el movimiento del periodo");
        std::map<std::pair<std::string, std::string>, Accumulated> sums;
        std::string group;  // the employee whose rows are being read, as the database orders
        while (MLQ.next()) {
            const std::string employee = MLQ.EMPLEADO.clip();
            if (const std::string g = rt::upper(employee); g != group) {
                if (int s = write_sums(sums)) return s;
                group = g;
            }
            Accumulated& a = sums[{employee, MLQ.CONCEPTO.clip()}];
            a.quantity += MLQ.CANTIDAD;
            a.hours += MLQ.HORAS;
            a.value += MLQ.VALOR;
            if (a.hours_per_day == 0) a.hours_per_day = MLQ.HRS_DIA;
            if (a.contract.empty()) a.contract = MLQ.NROCONTRATO.clip();
            if (a.division.empty()) a.division = MLQ.DIVISION.clip();
            if (MLQ.FECHA_INICIO.date.day_number() > 0 &&
                (a.start.date.day_number() == 0 || MLQ.FECHA_INICIO.date < a.start.date))
                a.start = MLQ.FECHA_INICIO;
            if (a.end.date < MLQ.FECHA_FINAL.date) a.end = MLQ.FECHA_FINAL;
            if (MLQ.ESTADO.clip() != "2") {
                if (MLQ.TIPO_C.clip() == "1") done_.earnings += MLQ.VALOR;
                if (MLQ.TIPO_C.clip() == "2") done_.deductions += MLQ.VALOR;
            }
            ++done_.movement_rows;
        }
        if (rt::error_code() != rt::kNoRecordAvailable)
            return failed("no se pudo leer el movimiento del periodo");
        if (int s = write_sums(sums)) return s;
        if (int s = send_held(true)) return s;
        // The loans and garnishment orders paid down by what the period deducted.
        if (std::string why; !pay_down_closed_balances(true, why))
            return failed("no se pudieron rebajar los saldos de préstamos y embargos");
        return 0;
    }

    // Writes the accumulations summed so far (one employee's), in the order of their keys,
    // and forgets them (on a server, holds them to be written with the next ones).
    int write_sums(std::map<std::pair<std::string, std::string>, Accumulated>& sums) {
        std::string written;  // the ids of the rows written, for ACUC
        long long count = 0;
        for (const auto& [key, a] : sums) {
            ACU.clear();
            ACU.EMPLEADO = key.first;
            ACU.CONCEPTO = key.second;
            ACU.ANO = GLO.ANO.clip();
            ACU.MES = GLO.MES.clip();
            ACU.PERIODO = GLO.PRD.clip();
            ACU.TIPO_NOM = GLO.TIPO_NOM.clip();
            ACU.CLASE_NOM = GLO.CLASE_NOM.clip();
            ACU.CANTIDAD = a.quantity;
            ACU.HORAS = a.hours;
            ACU.VALOR = a.value;
            ACU.NROCONTRATO = a.contract;
            ACU.DIVISION = a.division;
            // The novelty's dates when the movement has them, else the period's.
            ACU.FECHA_INICIO = a.start.date.day_number() > 0 ? a.start : rt::DateTime{first_, {}};
            ACU.FECHA_FINAL = a.end.date.day_number() > 0 ? a.end : rt::DateTime{last_, {}};
            ACU.HRS_DIA = a.hours_per_day > 0 ? a.hours_per_day : TNM.HRS_DIA;
            ACU.F_P = last_;
            ++done_.accumulations;
            done_.employees.insert(key.first);
            done_.total += a.value;
            if (together_) {
                held_.push_back(ACU.snapshot());
                continue;
            }
            if (!ACU.add()) return failed("no se pudo escribir un acumulado del periodo");
            written += (written.empty() ? "" : ",") + std::to_string(ACU.CNSACU);
            ++count;
        }
        sums.clear();
        if (together_) return send_held(false);
        return record_written(written, count);
    }

    // On a server the accumulations wait to be added kTogether at a time in one statement,
    // and their ACUC rows with them in one more; the rows of an employee may go in two.
    // `all` sends what waits, else only full groups.
    int send_held(bool all) {
        std::size_t from = 0;
        while (held_.size() - from >= kTogether || (all && from < held_.size())) {
            const std::size_t n = std::min(kTogether, held_.size() - from);
            const std::vector<rt::RecordSnapshot> rows(held_.begin() + from,
                                                       held_.begin() + from + n);
            from += n;
            std::vector<long long> numbers;
            // A row alone, or rows of which one was refused (then none was added), go one by
            // one: the one refused says why.
            if (n == 1 || !rt::add_rows_together(ACU, rows, numbers)) {
                numbers.clear();
                for (const rt::RecordSnapshot& row : rows) {
                    ACU.restore(row);
                    if (!ACU.add()) return failed("no se pudo escribir un acumulado del periodo");
                    numbers.push_back(ACU.CNSACU);
                }
            }
            std::string written;
            for (long long number : numbers)
                written += (written.empty() ? "" : ",") + std::to_string(number);
            if (int s = record_written(written, static_cast<long long>(numbers.size()))) return s;
        }
        held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(from));
        return 0;
    }

    // The ACU rows written (their ids, in the order they were written) kept with the period.
    int record_written(const std::string& written, long long count) {
        if (count == 0) return 0;
        // Kept with the period, so that reopening it removes exactly these rows: in one
        // statement, in the order they were written.
        rt::Connection& c = rt::thread_connection();
        if (!c.exec("INSERT INTO ACUC (CNSACU, TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO) SELECT "
                    "ACU.CNSACU, ACU.TIPO_NOM, ACU.CLASE_NOM, ACU.ANO, ACU.MES, ACU.PERIODO "
                    "FROM ACU WHERE ACU.CNSACU IN (" +
                    written + ") ORDER BY ACU.CNSACU") ||
            c.changes() != count)
            return failed("no se pudo escribir un acumulado del periodo");
        return 0;
    }

    int reopen() {
        if (int s = set_state(false)) return s;
        rt::Connection& c = rt::thread_connection();
        // What the closing wrote, and nothing else the period's accumulations hold.
        if (!c.exec("DELETE FROM ACU WHERE ACU.CNSACU IN (SELECT ACUC.CNSACU FROM ACUC WHERE " +
                    period_condition("ACUC") + ")"))
            return failed("no se pudieron borrar los acumulados del periodo");
        done_.accumulations = c.changes();
        if (!c.exec("DELETE FROM ACUC WHERE " + period_condition("ACUC")))
            return failed("no se pudieron borrar los acumulados del periodo");
        // What the closing took off the loans and orders is owed again.
        if (std::string why; !pay_down_closed_balances(false, why))
            return failed("no se pudieron devolver los saldos de préstamos y embargos");
        return 0;
    }

    void report() {
        const std::string from = rt::format_date(first_, "@D6"), to = rt::format_date(last_, "@D6");
        if (o_.json) {
            nlohmann::json j = period_document();
            j["accion"] = o_.reopen ? "reapertura" : "cierre";
            j["estado"] = o_.reopen ? "abierto" : "cerrado";
            if (o_.reopen) {
                j["acumulados_borrados"] = done_.accumulations;
            } else {
                j["filas_movimiento"] = done_.movement_rows;
                j["empleados"] = done_.employees.size();
                j["acumulados_escritos"] = done_.accumulations;
                j["valor_acumulado"] = rt::round_to(done_.total, 0.01);
                j["devengos"] = rt::round_to(done_.earnings, 0.01);
                j["deducciones"] = rt::round_to(done_.deductions, 0.01);
                j["neto"] = rt::round_to(done_.earnings - done_.deductions, 0.01);
            }
            output_.document(j);
        }
        if (o_.reopen) {
            out_ << "Reapertura de la nómina " << period_text() << " (" << from << " a " << to
                 << ")\n"
                 << "  acumulados del periodo borrados: " << done_.accumulations << "\n"
                 << "  periodo abierto: puede liquidarse de nuevo\n";
            return;
        }
        out_ << "Cierre de la nómina " << period_text() << " (" << from << " a " << to << ")\n"
             << "  líneas de resultado acumuladas: " << done_.movement_rows << ", de "
             << done_.employees.size() << " empleados\n"
             << "  acumulados escritos: " << done_.accumulations << "\n"
             << "  devengos: " << host::money(done_.earnings)
             << ", deducciones: " << host::money(done_.deductions)
             << ", neto: " << host::money(done_.earnings - done_.deductions) << "\n"
             << "  periodo cerrado (estado \"1\"): no se liquida de nuevo hasta reabrirlo\n";
    }
};

// Closes (or, with --reabrir, reopens) the payroll period the period options name, under the
// run lock of that period, in one transaction; with --anteriores, closes without a run every
// open period before it (year::close_periods_before). 0 when done; 2 for a period the calendar
// lacks or one already in the state asked for, or, with --anteriores, none open before it or
// one the system paid (nothing written); 4 when a run of the period holds its lock; 5 for a
// storage error.
class ClosePayroll final : public host::Command {
  public:
    ClosePayroll()
        : Command({"close-payroll",
                   host::Stage::Payroll,
                   20,
                   "cerrar el periodo de nómina (--tipo-nomina, --clase-nomina, --anio, --mes, "
                   "--periodo): su movimiento pasa a los acumulados (ACU) y el calendario lo "
                   "marca cerrado, de modo que los periodos siguientes del mes lo cuenten; un "
                   "periodo cerrado no se liquida de nuevo hasta reabrirlo con --reabrir; con "
                   "--anteriores, los periodos abiertos antes del indicado (los que pagó el "
                   "sistema anterior) se cierran sin liquidación",
                   "Nomina:CierreNomina",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_flag("--reabrir", o_.reopen,
                         "reabrir el periodo cerrado: se borran los acumulados que escribió su "
                         "cierre");
        command.add_flag("--anteriores", o_.before,
                         "cerrar sin liquidación los periodos abiertos anteriores al indicado, "
                         "la primera nómina en el sistema: los pagó el sistema anterior (su "
                         "historia se importa después); se niega si el "
                         "sistema liquidó alguno de ellos");
        command.add_flag("--json", o_.json,
                         "el resultado en JSON por la salida estándar (el resumen por la salida "
                         "de errores)");
    }

    bool json() const override { return o_.json; }

    std::string example() const override {
        return "nomina close-payroll --db empresa.db --anio 2026 --mes 12 --periodo 1";
    }

    int run(host::Session& s) override {
        if (const int refused = host::refused_without_rights({data::kClosePayrollKey}, s.output))
            return refused;
        return Closing(o_, s.output).run();
    }

  private:
    Options o_;
};

const host::Registration<ClosePayroll> registered_close_payroll;

}  // namespace
