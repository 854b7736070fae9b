// The plans the engine takes for the statements of a payroll run and a final-settlement run
// on a generated company: a table the runs add rows to is never read whole by a statement,
// so that the cost of each employee and each header does not grow with the rows the run
// has written before it; nor is a table read whole by a statement that asks for one
// employee's rows of it, so that it does not grow with the company.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
#include "host/payroll_command.h"
#include "host/settlement_command.h"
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

// The tables whose rows the statement picks by one employee ("<table>.EMPLEADO = "), upper
// case.
std::set<std::string> by_employee(const std::string& sql) {
    std::set<std::string> out;
    const std::string up = rt::upper(sql);
    for (std::size_t at = up.find(".EMPLEADO"); at != std::string::npos;
         at = up.find(".EMPLEADO", at + 1)) {
        std::size_t after = at + 9;
        while (after < up.size() && up[after] == ' ') ++after;
        if (after >= up.size() || up[after] != '=') continue;
        std::size_t from = at;
        while (from > 0 &&
               (std::isalnum(static_cast<unsigned char>(up[from - 1])) || up[from - 1] == '_'))
            --from;
        if (from < at) out.insert(up.substr(from, at - from));
    }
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
};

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
    const bool server = db().postgres();
    // On the server a table read whole is the last resort: the tables of a test are too
    // small for the planner to prefer an index of its own accord.
    if (server) {
        ASSERT_TRUE(db().exec("SET enable_seqscan = off"));
        ASSERT_TRUE(db().exec("SET plan_cache_mode = force_generic_plan"));
    }
    std::map<std::string, std::string> shapes;  // one statement of each shape
    for (const std::string& sql : statements) shapes.emplace(shape(sql), sql);
    long asked = 0;
    for (const auto& [form, sql] : shapes) {
        const std::string up = rt::upper(sql);
        const std::size_t lead = up.find_first_not_of(" \t\r\n");
        if (lead == std::string::npos) continue;
        const std::string word = up.substr(lead, 6);
        if (word != "SELECT" && word != "UPDATE" && word != "DELETE" && word != "INSERT") continue;
        // The command's own summary, once a run over the whole period: the movement and
        // the messages counted before and after, and its totals.
        if (sql.rfind("SELECT L.P, L.O, G.P, G.O FROM (SELECT COUNT(CASE WHEN ", 0) == 0 ||
            sql.rfind("SELECT MLQ.EMPLEADO, MLQ.TIPO_C, MLQ.VALOR FROM MLQ WHERE ", 0) == 0)
            continue;
        const std::vector<std::string> lines = plan(sql);
        ++asked;
        const std::vector<std::string> scans = full_scans(lines, growing, server);
        std::string all;
        for (const std::string& l : lines) all += "\n  " + l;
        EXPECT_TRUE(scans.empty()) << sql << all;
        EXPECT_TRUE(full_scans(lines, by_employee(sql), server).empty())
            << "one employee's rows read by a walk of the whole table: " << sql << all;
    }
    EXPECT_GT(asked, 50);
    if (server) db().exec("RESET enable_seqscan; RESET plan_cache_mode");
}

}  // namespace
