// Every amount the command line takes is read by the one amount reader: the test walks every
// command's help, finds each option that takes an amount (its type PESOS or NÚMERO, or its
// description speaking of one) and types the hostile values on each, and the office's own
// form. An amount option added without the reader is caught by its type or its words.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/tests/command_helps.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

// Words of a description that say the option takes an amount.
const char* const kAmountWords[] = {"valor",  "pesos",    "saldo",  "neto",
                                    "tarifa", "cantidad", "costo",  "deducciones",
                                    "monto",  "salario",  "auxilio"};

// Options whose description has such a word and take no amount: a code, a number of a
// document, a text.
const std::set<std::string>& not_amounts() {
    static const std::set<std::string> names = {
        "report --codigo-desde",               // a classification's first value
        "report --codigo-hasta",               //
        "magnetic-media --codigo-desde",       //
        "magnetic-media --codigo-hasta",       //
        "export --desde",                      // a range's first value
        "export --hasta",                      //
        "export --campo-pantalla",             // a screen field's value of the policies
        "param --por-omision",                 // a parameter's text (a number one is read apart)
        "param --valor",                       //
        "pila-payments --saldo-autorizacion",  // an authorisation's number
        "inventory --tipo-costo",              // a letter
        "demo-ledger --base-libro",            // a database
        "demo-ledger --base-sistema",          //
        "treasury payments --embargo",         // a garnishment payment's number
        "treasury --cierre",                   // a day
        "payments --forma-pago",               // a word
        "words --estilo",                      // a style's letter
        "document --documento-valor",          // a document's code
        "accounting deferred-days --calendario",
        "barcode --valor",          // the digits the coupon's code carries
        "change-rates --servicio",  // the service whose rate changes
        "export --rango",           // a classification
    };
    return names;
}

// The options that take an amount, as the walk must find them: a new one is listed here.
const std::set<std::string>& amount_options() {
    static const std::set<std::string> names = {
        "change-rates --tarifa",
        "inventory movement --cantidad",
        "inventory movement --costo",
        "inventory transit --cantidad",
        "inventory transit --inicial",
        "open-year --auxilio-transporte",
        "open-year --salario-minimo",
        "open-year --uvt",
        "pila --deducciones-arl",
        "pila-payments --incapacidades",
        "pila-payments --licencias",
        "pila-payments --otros-subsistemas",
        "pila-payments --saldo-cotizaciones",
        "pila-payments --saldo-upc",
        "treasury split --neto",
        "words --cheque",
        "words --valor",
    };
    return names;
}

bool speaks_of_an_amount(const std::string& given) {
    // A cost centre is a classification, not an amount.
    std::string description = given;
    for (const char* centre : {"Centro de costo", "centro de costo", "CENTRO DE COSTO"}) {
        for (std::size_t at = description.find(centre); at != std::string::npos;
             at = description.find(centre))
            description.erase(at, std::string_view(centre).size());
    }
    std::string word;
    for (const char c : description + " ") {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += static_cast<char>(c | 0x20);
            continue;
        }
        for (const char* w : kAmountWords)
            if (word == w) return true;
        word.clear();
    }
    return false;
}

TEST(AmountOptions, EveryOptionThatTakesAnAmountReadsItByTheOneRule) {
    std::map<std::string, std::string> helps = every_help();
    ASSERT_GT(helps.size(), 40u);
    std::map<std::string, std::string> found;  // "command --option" -> its type
    for (const auto& [path, help] : helps) {
        for (const ShownOption& o : shown_options(own_part(help))) {
            if (o.names.empty() || o.names.back().rfind("--", 0) != 0) continue;
            const std::string name = path + " " + o.names.back();
            const bool typed = o.type == "PESOS" || o.type == "NÚMERO";
            if (typed) {
                found[name] = o.type;
            } else if (o.type == "TEXTO" && speaks_of_an_amount(o.description)) {
                EXPECT_TRUE(not_amounts().count(name))
                    << name << " (" << o.description << ") speaks of an amount and shows " << o.type
                    << ": declare it with host::amount_option";
            }
        }
    }
    std::set<std::string> names;
    for (const auto& [name, type] : found) names.insert(name);
    EXPECT_EQ(names, amount_options());

    // What no amount is, each typed on each option: refused as the command line is read,
    // exit status 2, the option named.
    const char* const hostile[] = {"inf",       "-inf",      "nan",
                                   "1e300",     "1e3",       "0x10",
                                   "1,423,500", "12.34.567", "1234567890123456",
                                   "1 000",     "$$5",       "5%"};
    for (const auto& [name, type] : found) {
        const std::size_t blank = name.rfind(' ');
        const std::string command = name.substr(0, blank), option = name.substr(blank + 1);
        for (const char* v : hostile) {
            SCOPED_TRACE(name + " " + v);
            const testkit::CommandResult r =
                testkit::run_command(std::string(NOMINA_BIN) + " " + command + " " + option + "=" +
                                     testkit::shell_word(v) + " 2>&1");
            EXPECT_EQ(r.status, 2) << r.out;
            EXPECT_NE(r.out.find("valor no válido para " + option + ": '" + v + "'"),
                      std::string::npos)
                << r.out;
        }
        // The office's own form passes the reader (the command then asks for what it lacks).
        for (const std::string& v : type == "PESOS"
                                        ? std::vector<std::string>{"1.423.500", "$ 1.423.500"}
                                        : std::vector<std::string>{"12,5", "12.5"}) {
            SCOPED_TRACE(name + " " + v);
            const testkit::CommandResult r =
                testkit::run_command(std::string(NOMINA_BIN) + " " + command + " " + option + "=" +
                                     testkit::shell_word(v) + " 2>&1");
            EXPECT_EQ(r.out.find("valor no válido para " + option), std::string::npos) << r.out;
        }
    }
}

}  // namespace

namespace {

// A file brought in reads its numbers by the same reader: the office's own form goes in.
TEST(AmountOptions, AFilesAmountAsTheOfficeWritesItGoesIn) {
    testkit::TempDir dir;
    const std::string db = dir.file("n.db"), trace = dir.file("t.txt");
    ASSERT_TRUE(testkit::made_test_file(db, NOMINA_BIN, {"demo"}, trace));
    const std::string file = dir.file("salarios.csv");
    std::ofstream(file) << "EMPLEADO;F_AUMENTO;SALARIO_MES;TIPO_NOM\n"
                           "E001;2027-01-01;$ 1.900.000;01\n"
                           "E002;2027-01-01;1.950.000,50;01\n"
                           "E003;2027-01-01;2000000.5;01\n";
    const testkit::CommandResult r =
        testkit::run_command(std::string(NOMINA_BIN) + " --trace " + trace + " --db " + db +
                             " import salarios " + file + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    rt::Connection c;
    ASSERT_TRUE(c.open(db));
    // The payroll is by fortnight: the month's amount halved.
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, SALARIO FROM HSL WHERE F_AUMENTO = "
                                    "'20270101' ORDER BY EMPLEADO",
                                    "{} {}", "|", c),
              "E001 950000.0|E002 975000.25|E003 1000000.25");
}

}  // namespace
