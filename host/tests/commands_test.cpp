// The commands as the program registers them: the help grouped by stage of the month, the
// README listing every one, a command added by one file, and the JSON documents of payroll
// and settlement read back with the fields and values they always had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/tests/nomina_command.h"
#include "runtime/errors.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;
using nlohmann::json;

Outcome with_probe(const std::string& args) {
    return testkit::run_command(std::string(NOMINA_WITH_PROBE_BIN) + " " + args);
}

bool has_commands_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// The help's groups in the order shown, each with its commands (or options) in order.
std::vector<std::pair<std::string, std::vector<std::string>>> help_groups(const std::string& help) {
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    std::istringstream lines(help);
    bool in_group = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line[0] != ' ' && line.back() == ':' && line != "Opciones:" &&
            line != "Posicionales:") {
            groups.push_back({line.substr(0, line.size() - 1), {}});
            in_group = true;
        } else if (line.empty() || line[0] != ' ') {
            in_group = false;
        } else if (in_group && line.size() > 2 && line[2] != ' ') {
            groups.back().second.push_back(line.substr(2, line.find(' ', 2) - 2));
        }
    }
    return groups;
}

// The help's groups of commands: its groups of options left out.
std::vector<std::pair<std::string, std::vector<std::string>>> command_groups(
    const std::string& help) {
    auto groups = help_groups(help);
    std::erase_if(groups, [](const auto& g) {
        return !g.second.empty() && g.second.front().rfind("-", 0) == 0;
    });
    return groups;
}

TEST(Commands, HelpListsEachCommandUnderItsStageOfTheMonth) {
    Outcome help = nomina("--help");
    ASSERT_EQ(help.status, 0) << help.out;
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"Nómina", {"payroll", "close-payroll", "payslip", "electronic-payroll"}},
        {"Liquidación definitiva", {"retire", "settlement", "settlement-statement"}},
        {"Autoliquidación",
         {"self-assessment", "import-employees", "import-novelties", "transfer-administrator",
          "change-risk-administrator", "change-rates", "report", "export-self-assessment",
          "close-period", "magnetic-media", "payments"}},
        {"Planilla integrada",
         {"integrated-return", "integrated-lines", "pila", "pila-payments", "pila-review"}},
        {"Contabilidad",
         {"post", "posting-review", "accounting", "export-special", "close-vacations", "menu",
          "run-library"}},
        {"Tesorería", {"treasury", "authorize-payments", "payment-report", "inventory"}},
        {"Documentos", {"words", "merge-field", "certificate", "document", "barcode"}},
        {"Administración",
         {"init", "open-year", "demo", "demo-ledger", "import", "export", "param", "sql", "rights",
          "export-employees", "desk-user", "desk"}},
    };
    EXPECT_EQ(command_groups(help.out), expected) << help.out;

    // The stages keep the month's order whatever commands join them.
    Outcome probe = with_probe("--help");
    ASSERT_EQ(probe.status, 0) << probe.out;
    std::vector<std::string> headings;
    for (const auto& [heading, commands] : command_groups(probe.out)) headings.push_back(heading);
    EXPECT_EQ(headings,
              (std::vector<std::string>{"Nómina", "Liquidación definitiva", "Autoliquidación",
                                        "Planilla integrada", "Contabilidad", "Tesorería",
                                        "Documentos", "Administración"}))
        << probe.out;
}

// The posting's sources are orders of `nomina post`, listed in its help.
TEST(Commands, ThePostingListsItsSources) {
    Outcome help = nomina("post --help");
    ASSERT_EQ(help.status, 0) << help.out;
    const auto groups = help_groups(help.out);
    const auto orders = std::find_if(groups.begin(), groups.end(),
                                     [](const auto& g) { return g.first == "Órdenes"; });
    ASSERT_NE(orders, groups.end()) << help.out;
    EXPECT_EQ(orders->second,
              (std::vector<std::string>{"settlements", "novelties", "provisions", "contributions",
                                        "pila", "adjustments", "reversal",
                                        "contribution-adjustment", "payments"}))
        << help.out;
}

// Every command the program has is in the README's list of commands, as "nomina NAME".
TEST(Commands, TheReadmeListsEveryCommand) {
    const std::string readme = testkit::read_file(NOMINA_README);
    const std::size_t start = readme.find("\n## Commands\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("\n## ", start + 1);
    const std::string section = readme.substr(start, end - start);
    Outcome help = nomina("--help");
    std::size_t listed = 0;
    for (const auto& [heading, commands] : command_groups(help.out)) {
        for (const std::string& command : commands) {
            ++listed;
            EXPECT_TRUE(has_commands_test(section, "nomina " + command + " "))
                << "the README's \"Commands\" section does not show `nomina " << command << "`";
        }
    }
    EXPECT_GE(listed, 9u) << help.out;
}

// A command added by one file: in the help, run with the host's context, its libraries
// started once each in the order it gives and shut down in the reverse one, its exit
// status and the last line as for every command.
TEST(Commands, ACommandAddedByOneFileRunsAsTheOthers) {
    testkit::TempDir dir;
    const std::string db = dir.file("p.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();

    Outcome help = with_probe("probe --help");
    EXPECT_EQ(help.status, 0) << help.out;
    EXPECT_TRUE(has_commands_test(help.out, "orden de prueba")) << help.out;
    EXPECT_TRUE(has_commands_test(help.out, "--status")) << help.out;

    Outcome run = with_probe("probe --db " + db + " --user ana --ano 2026 --mes 3 --periodo 2");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out,
              "INIT primera\nINIT segunda\n"
              "Prueba Nomina:Prueba de ana, periodo 2026-03-2\n"
              "KILL segunda\nKILL primera\n"
              "Fallas reportadas: 0 (traza: " +
                  db + ".trace.txt)\n");

    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const Case cases[] = {
        // A status of its own is kept, and the last line counts the failure it stands for.
        {"--status 4", 4, "Fallas reportadas: 1"},
        {"--status 5", 5, "Fallas reportadas: 1"},
        {"--status 2", 2, "Fallas reportadas: 1"},
        {"--fail", 1, "nomina: falla pedida\n"},  // a counted failure fails the run
        {"--fail --status 4", 4, "Fallas reportadas: 1"},
        {"--employee E001", 0, "Prueba Nomina:Prueba"},
        {"--employee E999", 1, "nomina: no existe el empleado E999\n"},
        {"--employee " + std::string(21, 'E'), 1, "tiene más de 20 caracteres"},
        {"--mes 13", 2, "--mes debe ser un mes de 01 a 12"},
        // Ended by the user: its libraries are still shut down, the last line still given.
        {"--halt", 3,
         "nomina: proceso terminado por el usuario: terminada\nKILL segunda\nKILL primera\n"
         "Fallas reportadas: 1"},
    };
    for (const Case& c : cases) {
        Outcome o = with_probe("probe --db " + db + " " + c.args);
        EXPECT_EQ(o.status, c.status) << c.args << "\n" << o.out;
        EXPECT_TRUE(has_commands_test(o.out, c.says)) << c.args << "\n" << o.out;
    }

    // A refused option reads and writes nothing: the database is not even made.
    const std::string none = dir.file("none.db");
    Outcome blank = with_probe("probe --db " + none + " --employee ' '");
    EXPECT_EQ(blank.status, 2) << blank.out;
    EXPECT_EQ(blank.out, "nomina: --employee no puede ir en blanco\n");
    EXPECT_FALSE(std::filesystem::exists(none));

    // With --json the document is alone on the output.
    Outcome doc = with_probe("probe --json --db " + db + " --user ana --ano 2026 --mes 12 " +
                             "--periodo 1 2>/dev/null");
    EXPECT_EQ(doc.status, 0) << doc.out;
    const std::string prefix = "INIT primera\nINIT segunda\n";  // the probe's libraries
    ASSERT_EQ(doc.out.rfind(prefix, 0), 0u) << doc.out;
    const std::string rest = doc.out.substr(prefix.size());
    const std::size_t end = rest.rfind("}\n");
    ASSERT_NE(end, std::string::npos) << doc.out;
    EXPECT_EQ(json::parse(rest.substr(0, end + 1)),
              json({{"proceso", "Nomina:Prueba"}, {"usuario", "ana"}, {"periodo", "2026-12-1"}}));
    EXPECT_EQ(rest.substr(end + 2), "KILL segunda\nKILL primera\n");
}

// Two documents are the same when they hold the same members with the same values; an
// amount read back may differ from the one kept in its last binary digit.
void expect_same(const json& got, const json& kept, const std::string& where) {
    if (kept.is_number() && got.is_number()) {
        const double a = got.get<double>(), b = kept.get<double>();
        EXPECT_LE(std::fabs(a - b), 1e-9 * std::max(1.0, std::fabs(b))) << where;
        return;
    }
    ASSERT_EQ(got.type(), kept.type()) << where << ": " << got.dump() << " / " << kept.dump();
    if (kept.is_object()) {
        std::vector<std::string> got_keys, kept_keys;
        for (const auto& [key, value] : got.items()) got_keys.push_back(key);
        for (const auto& [key, value] : kept.items()) kept_keys.push_back(key);
        std::sort(got_keys.begin(), got_keys.end());
        std::sort(kept_keys.begin(), kept_keys.end());
        ASSERT_EQ(got_keys, kept_keys) << where;
        for (const std::string& key : kept_keys)
            expect_same(got[key], kept[key], where + "." + key);
    } else if (kept.is_array()) {
        ASSERT_EQ(got.size(), kept.size()) << where;
        for (std::size_t i = 0; i < kept.size(); ++i)
            expect_same(got[i], kept[i], where + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(got, kept) << where;
    }
}

json kept_document(const std::string& name) {
    return json::parse(testkit::read_file(std::string(NOMINA_GOLDEN_DIR) + "/" + name));
}

// The documents the demo company's runs printed before the program wrote its JSON through
// a library, against what it prints now.
TEST(Commands, PayrollAndSettlementDocumentsKeepTheirFieldsAndValues) {
    testkit::TempDir dir;
    const std::string db = dir.file("j.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();

    Outcome payroll =
        nomina("payroll --db " + db + " --ano 2026 --mes 12 --periodo 1 --json 2>/dev/null");
    ASSERT_EQ(payroll.status, 0) << payroll.out;
    const json run = json::parse(payroll.out);
    expect_same(run, kept_document("payroll-demo-2026-12-1.json"), "payroll");
    // The members in the order they always came, for whoever reads the document.
    EXPECT_EQ(payroll.out.find("\"tipo_nomina\""), payroll.out.find('"')) << payroll.out;
    EXPECT_LT(payroll.out.find("\"empleados\""), payroll.out.find("\"totales\"")) << payroll.out;

    Outcome settlement = nomina("settlement --db " + db + " --date 2026-12-17 --json 2>/dev/null");
    ASSERT_EQ(settlement.status, 0) << settlement.out;
    expect_same(json::parse(settlement.out), kept_document("settlement-demo-2026-12-17.json"),
                "settlement");
}

// A name with quotes, a backslash and a tab reads back from the document as stored.
TEST(Commands, ANameWithQuotesAndATabReadsBackAsStored) {
    testkit::TempDir dir;
    const std::string db = dir.file("u.db");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, db + ".trace.txt"))
        << rt::driver_message();
    ASSERT_EQ(nomina("sql --write --db " + db + " " +
                     testkit::shell_word("UPDATE EMP SET NOMBRE = 'Ana \"la\\jefa\"' || char(9) "
                                         "|| 'x' WHERE EMPLEADO = 'E001'"))
                  .status,
              0);
    Outcome payroll =
        nomina("payroll --db " + db + " --ano 2026 --mes 12 --periodo 1 --json 2>/dev/null");
    ASSERT_EQ(payroll.status, 0) << payroll.out;
    const json run = json::parse(payroll.out);
    bool found = false;
    for (const json& e : run.at("empleados")) {
        if (e.at("codigo") != "E001") continue;
        found = true;
        EXPECT_EQ(e.at("nombre"), "Gómez Ana \"la\\jefa\"\tx");
    }
    EXPECT_TRUE(found) << payroll.out;
}

}  // namespace
