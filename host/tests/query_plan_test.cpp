// The plans the engine takes for the statements of a payroll run and a final-settlement run
// on a generated company, and of each later command of the month (postings, exports, the
// self-assessment and its closings, the integrated return and its file, the payments, the
// magnetic media): a table a run adds rows to is never read whole by a statement of that
// run, so that the cost of each employee and each header does not grow with the rows the
// run has written before it; nor is a table read whole by a statement that asks for one
// employee's rows of it, so that it does not grow with the company.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/schema.h"
#include "demo/company.h"
#include "host/commands/payroll/payroll_command.h"
#include "host/commands/settlement/settlement_command.h"
#include "payroll/ruvak.h"
#include "runtime/error_manager.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "settlement/zelot.h"
#include "testkit/testkit.h"

namespace {

class NullBuffer : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
};

// The statement with its quoted texts and its numbers as "?": the statements that differ only
// in the employee or the period they name have one plan.
std::string shape(const std::string& sql) {
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (ch == '\'') {
            std::size_t j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == '\'' && j + 1 < sql.size() && sql[j + 1] == '\'') {
                    j += 2;
                    continue;
                }
                if (sql[j] == '\'') break;
                ++j;
            }
            out += '?';
            i = j;
            continue;
        }
        const bool starts_number =
            std::isdigit(static_cast<unsigned char>(ch)) &&
            (out.empty() ||
             !(std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_'));
        if (starts_number) {
            std::size_t j = i;
            while (j + 1 < sql.size() &&
                   (std::isdigit(static_cast<unsigned char>(sql[j + 1])) || sql[j + 1] == '.'))
                ++j;
            out += '?';
            i = j;
            continue;
        }
        out += ch;
    }
    return out;
}

// The tables the statements add rows to (INSERT INTO <table>), upper case.
std::set<std::string> written_tables(const std::unordered_set<std::string>& statements) {
    std::set<std::string> out;
    for (const std::string& sql : statements) {
        const std::string up = rt::upper(sql);
        const std::size_t at = up.find("INSERT INTO ");
        if (at == std::string::npos) continue;
        std::size_t from = at + 12;
        while (from < up.size() && up[from] == ' ') ++from;
        std::size_t to = from;
        while (to < up.size() &&
               (std::isalnum(static_cast<unsigned char>(up[to])) || up[to] == '_'))
            ++to;
        if (to > from) out.insert(up.substr(from, to - from));
    }
    return out;
}

// The tables whose rows the statement picks by one value of `field` ("<table>.EMPLEADO = 'E001'",
// "<table>.DOCTO_IDENT = ?1"), upper case; a join of two tables on the field picks no one.
std::set<std::string> picked_by(const std::string& sql, const std::string& field) {
    std::set<std::string> out;
    const std::string up = rt::upper(sql);
    for (std::size_t at = up.find(field); at != std::string::npos; at = up.find(field, at + 1)) {
        std::size_t after = at + field.size();
        while (after < up.size() && up[after] == ' ') ++after;
        if (after >= up.size() || up[after] != '=') continue;
        ++after;
        while (after < up.size() && up[after] == ' ') ++after;
        if (after >= up.size() || (up[after] != '?' && up[after] != '\'')) continue;
        std::size_t from = at;
        while (from > 0 &&
               (std::isalnum(static_cast<unsigned char>(up[from - 1])) || up[from - 1] == '_'))
            --from;
        if (from < at) out.insert(up.substr(from, at - from));
    }
    return out;
}

// The tables whose rows the statement picks by one employee, by the code or by the person's
// document.
std::set<std::string> by_employee(const std::string& sql) {
    std::set<std::string> out = picked_by(sql, ".EMPLEADO");
    out.merge(picked_by(sql, ".DOCTO_IDENT"));
    return out;
}

// The plan's lines that read a whole table of `tables`: "SCAN <table>" on SQLite (with or
// without an index walked whole), "Seq Scan on <table>" on the server.
std::vector<std::string> full_scans(const std::vector<std::string>& plan,
                                    const std::set<std::string>& tables, bool server) {
    std::vector<std::string> out;
    for (const std::string& line : plan) {
        const std::string up = rt::upper(line);
        const std::string lead = server ? "SEQ SCAN ON " : "SCAN ";
        const std::size_t at = up.find(lead);
        if (at == std::string::npos) continue;
        std::size_t from = at + lead.size(), to = from;
        while (to < up.size() &&
               (std::isalnum(static_cast<unsigned char>(up[to])) || up[to] == '_'))
            ++to;
        if (tables.count(up.substr(from, to - from))) out.push_back(line);
    }
    return out;
}

// Whether the plan reaches `table`'s rows by an index whose condition names the employee:
// "SEARCH <table> USING INDEX ... (... EMPLEADO=?)" on SQLite, an "Index Cond" with
// "empleado =" under the table's index scan on the server.
bool reached_by_employee(const std::vector<std::string>& plan, const std::string& table,
                         bool server) {
    bool in_table = false;
    for (const std::string& line : plan) {
        const std::string up = rt::upper(line);
        if (!server) {
            if (up.find("SEARCH " + table + " ") != std::string::npos &&
                up.find("EMPLEADO=") != std::string::npos)
                return true;
            continue;
        }
        if (up.find(" ON " + rt::upper(table)) != std::string::npos &&
            up.find("INDEX") != std::string::npos) {
            in_table = true;
            continue;
        }
        if (in_table && up.find("INDEX COND:") != std::string::npos)
            return up.find("EMPLEADO =") != std::string::npos;
        if (up.find("->") != std::string::npos) in_table = false;
    }
    return false;
}

class QueryPlans : public testkit::DbTest {
  protected:
    // The engine's plan of the statement, one line a step. On the server the statement is
    // prepared with its parameters and its generic plan asked for (a plan for given values
    // could fold them away).
    std::vector<std::string> plan(const std::string& sql) {
        std::vector<std::string> lines;
        if (!db().postgres()) {
            for (const testkit::Row& r : testkit::query("EXPLAIN QUERY PLAN " + sql))
                lines.push_back(r.back().str());
            return lines;
        }
        std::string text;
        int parameters = 0;
        bool quoted = false;
        for (std::size_t i = 0; i < sql.size(); ++i) {
            const char ch = sql[i];
            if (ch == '\'') quoted = !quoted;
            if (ch == '?' && !quoted) {
                std::size_t j = i + 1;
                while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j]))) ++j;
                const int n = j > i + 1 ? std::stoi(sql.substr(i + 1, j - i - 1)) : ++parameters;
                parameters = std::max(parameters, n);
                text += "$" + std::to_string(n);
                i = j - 1;
                continue;
            }
            text += ch;
        }
        EXPECT_TRUE(db().exec("PREPARE nomina_plan AS " + text)) << text << rt::driver_message();
        std::string values;
        for (int i = 0; i < parameters; ++i) values += i ? ", NULL" : "NULL";
        for (const testkit::Row& r :
             testkit::query("EXPLAIN EXECUTE nomina_plan" + (parameters ? "(" + values + ")" : "")))
            lines.push_back(r.back().str());
        db().exec("DEALLOCATE nomina_plan");
        return lines;
    }

    // Asks the plan of one statement of each shape and fails each that reads whole a table of
    // `growing` (the tables the command adds rows to) or a table it picks one employee's or one
    // person's rows of. Gives how many plans it asked.
    long expect_no_full_scans(const std::unordered_set<std::string>& statements,
                              const std::set<std::string>& growing, const std::string& command) {
        const bool server = db().postgres();
        // On the server a table read whole is the last resort: the tables of a test are too
        // small for the planner to prefer an index of its own accord.
        if (server) {
            EXPECT_TRUE(db().exec("SET enable_seqscan = off"));
            EXPECT_TRUE(db().exec("SET plan_cache_mode = force_generic_plan"));
        }
        std::map<std::string, std::string> shapes;  // one statement of each shape
        for (const std::string& sql : statements) shapes.emplace(shape(sql), sql);
        long asked = 0;
        for (const auto& [form, sql] : shapes) {
            const std::string up = rt::upper(sql);
            const std::size_t lead = up.find_first_not_of(" \t\r\n");
            if (lead == std::string::npos) continue;
            const std::string word = up.substr(lead, 6);
            if (word != "SELECT" && word != "UPDATE" && word != "DELETE" && word != "INSERT")
                continue;
            // The payroll command's own summary, once a run over the whole period: the
            // movement and the messages counted before and after, and its totals.
            if (sql.rfind("SELECT L.P, L.O, G.P, G.O FROM (SELECT COUNT(CASE WHEN ", 0) == 0 ||
                sql.rfind("SELECT MLQ.EMPLEADO, MLQ.TIPO_C, MLQ.VALOR FROM MLQ WHERE ", 0) == 0)
                continue;
            const std::vector<std::string> lines = plan(sql);
            ++asked;
            std::string all;
            for (const std::string& l : lines) all += "\n  " + l;
            EXPECT_TRUE(full_scans(lines, growing, server).empty())
                << command << ": a table the run writes read whole: " << sql << all;
            EXPECT_TRUE(full_scans(lines, by_employee(sql), server).empty())
                << command << ": one employee's rows read by a walk of the whole table: " << sql
                << all;
            // The month's posted movement grows with the company: an employee's lines of it
            // are read by an index that names him, not through the whole month's.
            if (by_employee(sql).count("MCN")) {
                EXPECT_TRUE(reached_by_employee(lines, "MCN", server))
                    << command
                    << ": one employee's posted lines read through the whole month's: " << sql
                    << all;
            }
        }
        if (server) db().exec("RESET enable_seqscan; RESET plan_cache_mode");
        return asked;
    }
};

// Each distinct statement a `nomina` command logged (NOMINA_STATEMENT_LOG), in the file.
std::unordered_set<std::string> logged_statements(const std::string& file) {
    std::unordered_set<std::string> out;
    std::string sql;
    for (const std::string& line : testkit::read_lines(file)) {
        if (line == "\x1e") {
            out.insert(sql);
            sql.clear();
            continue;
        }
        sql += (sql.empty() ? "" : "\n") + line;
    }
    return out;
}

TEST_F(QueryPlans, NoStatementOfAPayrollOrASettlementRunReadsAWholeTableTheRunsWrite) {
    demo::Summary made;
    ASSERT_TRUE(demo::make_company(made, 60)) << rt::driver_message();
    static rt::ErrorManager errors;
    static rt::IniFile ini;
    ini.init("WEP.INI");
    RUVAK::INIT(&errors, &ini);
    ZELOT::INIT(&errors, &ini);
    NullBuffer null_buffer;
    std::ostream nowhere(&null_buffer);

    // Opened again, so that every statement of the runs is prepared, and seen, afresh.
    for (rt::Table* t : data::all_tables()) t->close();
    db().close();
    ASSERT_TRUE(db().open(db_path_)) << rt::driver_message();
    data::set_engine_of(db());
    std::unordered_set<std::string> statements;
    db().set_statement_log(&statements);
    WEP.PROCESO = "O_lqd";
    host::run_payroll(host::PayrollOptions{}, nowhere);
    const long employees = RUVAK::last_run().computed;
    WEP.PROCESO = "Ldfnw";
    host::SettlementOptions settle;
    settle.date = "2026-12-17";
    host::run_settlement(settle, nowhere);
    db().set_statement_log(nullptr);
    const std::size_t headers = ZELOT::last_run().computed.size();
    ASSERT_GT(employees, 30);
    ASSERT_GE(headers, 3u);

    std::set<std::string> growing = written_tables(statements);
    for (const char* t : {"MEFT", "LQD", "MLQ"}) {
        EXPECT_EQ(growing.count(t), 1u) << t << " is written by the runs";
    }
    // The run lock's holders: one row a run, not one an employee.
    growing.erase("BLQ");
    growing.erase("BLQE");
    const long asked = expect_no_full_scans(statements, growing, "payroll, settlement");
    EXPECT_GT(asked, 50);
}

}  // namespace

namespace {

// The month after the payroll, command by command, as the office runs it on a generated
// company: each command's statements are checked against the tables that command adds rows
// to.
TEST_F(QueryPlans, NoStatementOfTheMonthsLaterCommandsReadsAWholeTableTheirRunWrites) {
    const std::string database = testkit::shell_word(db_path_);
    const auto nomina = [&](const std::string& args, const std::string& log) {
        return testkit::run_command("NOMINA_STATEMENT_LOG=" + testkit::shell_word(log) + " " +
                                    std::string(NOMINA_BIN) + " " + args + " --db " + database +
                                    " --trace " + testkit::shell_word(dir_.file("run.trace")));
    };
    const std::string setup_log = dir_.file("setup.sql");
    const testkit::CommandResult made = nomina("demo --employees 60", setup_log);
    ASSERT_EQ(made.status, 0) << made.out;
    for (const char* right :
         {"demla:WicContMLQ", "Demla:WinPlanoMCN", "demla:WicContAJE", "demla:WicContRev_Dis_MLQ",
          "demla:WicContLQE", "demla:WicContNVN", "Demla:PrvCCO_SM", "Tosk:AjusPrvCCO",
          "demla:WicContMUA", "Beno2:SlcPagos", "Beno2:Pagos", "Beno2:FrmPagos", "Beno2:Aut505",
          "Beno2:WinSlc", "Beno2:Aut053c", "Beno2:Aut506_SM", "Beno2:Aut506"}) {
        const testkit::CommandResult r = nomina(std::string("rights --grant ") + right, setup_log);
        ASSERT_EQ(r.status, 0) << right << r.out;
    }
    const std::string period = " --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12";
    const std::string books = " --ano-contable 2026 --mes-contable 12";
    for (const std::string& args :
         {"payroll" + period + " --periodo 1", "close-payroll" + period + " --periodo 1",
          "payroll" + period + " --periodo 2", std::string("settlement --date 2026-12-17")}) {
        const testkit::CommandResult r = nomina(args, setup_log);
        ASSERT_EQ(r.status, 0) << args << r.out;
    }
    // The settlements approved, so that their posting has lines to write; one employee in
    // ten with a permanent salary change on each affiliation, for the closings.
    ASSERT_TRUE(db().exec("UPDATE LQE SET ESTADO = '2'")) << rt::driver_message();
    ASSERT_TRUE(db().exec(
        "INSERT INTO NVS (ANO, MES, EMPLEADO, DOCTO_IDENT, EMP_SS, SUCURSAL, SERVICIO, "
        "COD_NOVEDAD, VALOR, SALARIO, F_INI, CNSCAT, TIPO_PLANILLA) SELECT '2026', '12', "
        "ESE.EMPLEADO, ESE.DOCTO_IDENT, ESE.EMP_SS, ESE.SUCURSAL, ESE.SERVICIO, 'VSP', "
        "ESE.SAL_REP + 100000, ESE.SAL_REP, 20261210, (SELECT MAX(CNSCAT) FROM CAT WHERE ANO = "
        "'2026' AND MES = '12'), 'I' FROM ESE JOIN EMP ON EMP.EMPLEADO = ESE.EMPLEADO WHERE "
        "EMP.CNSEMP % 10 = 3"))
        << rt::driver_message();

    const std::string folder = " --carpeta " + testkit::shell_word(dir_.path());
    const std::string pila = dir_.file("pila-202612.txt");
    struct Step {
        std::string args;
        bool reopen = false;  // the self-assessment calendar opened again first
    };
    const std::vector<Step> steps = {
        {"post" + books},
        {"export" + books + " --comprobante NOM --politica CSV --archivo c.csv" + folder},
        {"export" + books + " --comprobante NOM --politica NOMPLANO --archivo p.txt" + folder},
        {"export" + books + " --politica NATIV --lote-contable NOM202612"},
        {"post adjustments" + period + " --periodo 1" + books},
        {"post reversal" + books + " --comprobante NOM --comprobante-final DIS"},
        {"post settlements" + books},
        {"post novelties" + books},
        {"post provisions" + books},
        {"post contributions" + books},
        {"self-assessment --ano 2026 --mes 12"},
        {"integrated-return --ano 2026 --mes 12"},
        {"post contribution-adjustment" + books},
        {"pila --ano 2026 --mes 12 --sucursal PRINCIPAL --archivo pila-202612.txt" + folder},
        {"post pila" + books +
         " --ano 2026 --mes 12 --comprobante AUT --comprobante-parafiscales PAR"},
        {"payments --ano 2026 --mes 12 --autorizar --entidad 230301 --sucursal PRINCIPAL "
         "--servicio PE --fecha-pago 2027-01-05 --forma-pago Cheque --caja BCO01"},
        {"magnetic-media --ano 2026 --mes 12"},
        {"export-self-assessment --ano 2026 --mes 12" + folder},
        {"close-period --ano 2026 --mes 12 --sucursal PRINCIPAL"},
        {"close-period --ano 2026 --mes 12", true},
    };
    long asked = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.reopen) {
            ASSERT_TRUE(db().exec("UPDATE CAT SET ESTADO = '' WHERE ANO = '2026' AND MES = '12'"))
                << rt::driver_message();
        }
        const std::string log = dir_.file("step" + std::to_string(i) + ".sql");
        const testkit::CommandResult r = nomina(step.args, log);
        ASSERT_EQ(r.status, 0) << step.args << "\n" << r.out;
        const std::unordered_set<std::string> statements = logged_statements(log);
        ASSERT_FALSE(statements.empty()) << step.args;
        std::set<std::string> growing = written_tables(statements);
        // Tables that gain at most a row for each thing named, however many employees: the
        // run lock's holders (one a run), the named parameters (one a name, made on its first
        // read), the magnetic media's summary (one an administrator and branch, read whole to
        // write the file) and the outside ledger's chart (one an account).
        for (const char* bounded : {"BLQ", "BLQE", "SSV", "ESU", "LIBRO_CUENTA"})
            growing.erase(bounded);
        asked += expect_no_full_scans(statements, growing, step.args);
    }
    EXPECT_TRUE(std::ifstream(pila).good()) << "the PILA file was written";
    EXPECT_GT(asked, 200);
}

}  // namespace
