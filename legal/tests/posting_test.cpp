// The payroll posting run on the demo company with a few movement rows of its own: the
// periods that cannot be posted, the lines of a rule pair, the earlier posting replaced as
// a whole or kept, the request's checks, and the lines' amounts and third parties.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/ecse.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

class Posting : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        // Only the movement rows of the test.
        testkit::query("DELETE FROM MLQ");
        row("E001", "Gómez", "0001", 875453, "100");
        row("E002", "Ruiz", "0001", 1600000, "200");
        row("E002", "Ruiz", "0030", 76190, "100");
        row("E001", "Gómez", "0600", 105054, "100", "2");
    }
    void row(const char* employee, const char* surname, const char* concept_code, double value,
             const char* centre, const char* state = "", const char* period = "1") {
        rt::OpenedHere mlq(MLQ);
        MLQ.clear();
        MLQ.TIPO_NOM = "01";
        MLQ.CLASE_NOM = "01";
        MLQ.ANO = "2026";
        MLQ.MES = "12";
        MLQ.PERIODO = period;
        MLQ.EMPLEADO = employee;
        MLQ.APELLIDO = surname;
        MLQ.CONCEPTO = concept_code;
        MLQ.VALOR = value;
        MLQ.CCOSTO = centre;
        MLQ.ESTADO = state;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // Queues the payroll periods and posts them into 2026/12 (or the month given).
    const DEMLA::PostingRun& post(std::vector<std::string> periods = {"1"},
                                  const std::string& handling = "3",
                                  const std::string& voucher = {}, const std::string& type = "01",
                                  const std::string& month = "12") {
        GLO.QCN.free();
        for (const std::string& p : periods) {
            GLO.QCN.buffer = QcnEntry{};
            GLO.QCN.buffer.TIPO_NOM = type;
            GLO.QCN.buffer.CLASE_NOM = "01";
            GLO.QCN.buffer.ANO = "2026";
            GLO.QCN.buffer.MES = "12";
            GLO.QCN.buffer.PERIODO = p;
            data::add_posting_period();
        }
        DEMLA::WICCONTMLQ(DEMLA::posting_request("2026", month, handling, voucher));
        return DEMLA::last_posting();
    }
    void variable(const char* concept_code, const char* name, const char* value) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    // A template of type "MultipleEstEmp" for the employee, one share per cost centre.
    void templ(const char* employee, const std::vector<std::pair<const char*, double>>& shares,
               const char* id = nullptr) {
        rt::OpenedHere dnom(DNOM), dnox(DNOX);
        DNOM.clear();
        DNOM.CNSDNOM = id ? id : employee;
        DNOM.TIPO = "MultipleEstEmp";
        DNOM.CODIGO = employee;
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
        int n = 0;
        for (const auto& [centre, percent] : shares) {
            DNOX.clear();
            DNOX.CNSDNOM = DNOM.CNSDNOM.clip();
            DNOX.CODIGODIST = std::to_string(++n);
            DNOX.PORCENTAJE = percent;
            DNOX.CCOSTO = centre;
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    }
    // An accrual of the employee's balance of the concept.
    void accrual(const char* employee, const char* concept_code, const char* year, int day,
                 double days, double value) {
        rt::OpenedHere ecse(ECSE);
        ECSE.clear();
        ECSE.EMPLEADO = employee;
        ECSE.CONCEPTO = concept_code;
        ECSE.ANO = year;
        ECSE.MES = "06";
        ECSE.PRD = "1";
        ECSE.F_CONS = rt::make_date(6, day, std::atol(year));
        ECSE.PRDAPRACT = days;
        ECSE.VLRAPRACT = value;
        ECSE.CCOSTO = "200";
        ECSE.TIPO_NOM = "01";
        ECSE.CLASE_NOM = "01";
        ASSERT_TRUE(ECSE.add()) << rt::driver_message();
    }
    std::string lines(const std::string& where = "1 = 1") {
        return testkit::query_joined(
            "SELECT COD_CONTABLE, TIPO, CAST(VALOR * 100 AS INTEGER), IDTERCERO, COMPROBANTE "
            "FROM MCN WHERE " +
                where + " ORDER BY EMPLEADO, CONCEPTO, TIPO, COD_CONTABLE, IDTERCERO",
            "{} {} {} {} {}", "\n");
    }
};

TEST_F(Posting, EveryMovementRowGivesTheLinesOfItsRules) {
    const DEMLA::PostingRun& run = post();
    ASSERT_TRUE(run.ran) << run.refusal;
    ASSERT_EQ(run.periods.size(), 1u);
    EXPECT_EQ(run.periods[0].status, "OK Procesado");
    // 0600 is a line in kind, posted under the demo's "Demla:ContaEspecie" B with the
    // employee's pension fund as the credit's third party.
    EXPECT_EQ(lines(),
              "250505 CR 87545300 E001 NOM\n"
              "510506 DB 87545300 E001 NOM\n"
              "238030 CR 10505400 800144331 NOM\n"
              "510570 DB 10505400 E001 NOM\n"
              "250505 CR 160000000 E002 NOM\n"
              "520506 DB 160000000 E002 NOM\n"
              "250505 CR 7619000 E002 NOM\n"
              "510515 DB 7619000 E002 NOM");
    EXPECT_EQ(run.periods[0].written, 8);
    EXPECT_EQ(testkit::query_value("SELECT DISTINCT DOCTO_REF || ' ' || DIA || ' ' || ANO || MES "
                                   "|| ' ' || DESCRIPCION FROM MCN WHERE COD_CONTABLE = '510506'"),
              "0101 15 202612 Sueldos (administración)");
    EXPECT_EQ(GLO.QCN.entries()[0].DESCRIPCION.clip(), "OK Procesado");
}

TEST_F(Posting, TheLinesComeRuleByRuleAndEachRulesRowsBySurnameThenEmployee) {
    // A surname before the others in Spanish order, and a second row of one employee and
    // concept, which comes after his first.
    row("E003", "Álvarez", "0001", 500000, "100");
    row("E002", "Ruiz", "0001", 1000, "200");
    ASSERT_TRUE(post().ran);
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, COD_CONTABLE, EMPLEADO, CAST(VALOR AS "
                                    "INTEGER) FROM MCN ORDER BY CNSMCN",
                                    "{} {} {} {}", "\n"),
              "0001 250505 E003 500000\n"
              "0001 250505 E001 875453\n"
              "0001 250505 E002 1600000\n"
              "0001 250505 E002 1000\n"
              "0001 510506 E003 500000\n"
              "0001 510506 E001 875453\n"
              "0001 520506 E002 1600000\n"
              "0001 520506 E002 1000\n"
              "0030 250505 E002 76190\n"
              "0030 510515 E002 76190\n"
              "0600 238030 E001 105054\n"
              "0600 510570 E001 105054");
}

TEST_F(Posting, AConceptsRowsComeInTheCollationsOrderOfSurnameThenEmployeeThenRow) {
    // Surnames that differ only in case or in an accent, an ñ against an n, and one employee
    // with two rows: the lines take the order the engine gives the rows (case apart, accents
    // with their letter but after it, ñ after n), then the employee, then the row written.
    testkit::query("DELETE FROM MLQ");
    row("E009", "Ortiz", "0001", 900, "100");
    row("E008", "Ñandú", "0001", 800, "100");
    row("E007", "muñoz", "0001", 700, "100");
    row("E006", "Munoz", "0001", 600, "100");
    row("E005", "Muñoz", "0001", 500, "100");
    row("E004", "Álvarez", "0001", 400, "100");
    row("E003", "alvarez", "0001", 300, "100");
    row("E005", "Muñoz", "0001", 50, "100");
    row("E002", "Bernal", "0001", 200, "100");
    ASSERT_TRUE(post().ran);
    const std::string posted = testkit::query_joined(
        "SELECT EMPLEADO, CAST(VALOR AS INTEGER) FROM MCN WHERE COD_CONTABLE = '250505' "
        "ORDER BY CNSMCN",
        "{} {}", ", ");
    EXPECT_EQ(posted,
              "E003 300, E004 400, E002 200, E006 600, E005 500, E005 50, E007 700, E008 800, "
              "E009 900");
    // The engine's own order of the rows.
    EXPECT_EQ(posted, testkit::query_joined("SELECT EMPLEADO, CAST(VALOR AS INTEGER) FROM MLQ "
                                            "ORDER BY APELLIDO, EMPLEADO, CNSMLQ",
                                            "{} {}", ", "));
}

TEST_F(Posting, ItsStatementsGrowByLittleMoreThanTheLinesItWrites) {
    // More employees: what the posting sends grows by what their lines need (the line, the
    // employee once), not by a read of the employee, the account and the rules per line.
    auto sent = [&]() {
        const long long before = rt::process_connection().statements_sent();
        EXPECT_TRUE(post().ran);
        return rt::process_connection().statements_sent() - before;
    };
    // The first run makes the rows its reads create; the next ones only read them.
    sent();
    const long long first = sent();
    const long first_lines = DEMLA::last_posting().periods[0].written;
    const std::vector<const char*> added = {"E003", "E004", "E005", "E006"};
    for (const char* employee : added) {
        row(employee, "Zea", "0001", 900000, "100");
        row(employee, "Zea", "0030", 70000, "100");
    }
    const long long second = sent();
    const long more_lines = DEMLA::last_posting().periods[0].written - first_lines;
    ASSERT_EQ(more_lines, 16);
    // Each new line one statement, each new employee one read, and a few to spare.
    EXPECT_LE(second - first, more_lines + 2 * static_cast<long>(added.size()))
        << first << " " << second;
}

TEST_F(Posting, EachLinesTraceFollowsItWithItsNumberAndARefusedLineSaysSoInItsPlace) {
    // With the run's debug switch on, more lines than go to the database together, the
    // concept 0030's refused: every line's trace comes in the order the lines were made, the
    // numbers those of the rows written, each refused line's failure right before its own
    // trace (numbered 0).
    parameter("Demla:DebugMLQMCN", "1");
    for (int k = 0; k < 30; ++k) {
        row("E001", "Gómez", "0001", 900000 + k, "100");
        row("E001", "Gómez", "0030", 70000 + k, "100");
    }
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe", "NEW.CONCEPTO = '0030'"));
    const std::size_t from = trace().size();
    const DEMLA::PostingRun& run = post();
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    ASSERT_EQ(run.periods.size(), 1u);
    std::vector<std::string> numbers;  // of the lines' trace, in order
    std::vector<bool> refused;
    const std::vector<std::string> t = trace();
    for (std::size_t i = from; i < t.size(); ++i) {
        const std::size_t at = t[i].find(" mcn:cnsMCN ");
        if (t[i].find("---**SE CREO COMPROBANTE ") == std::string::npos || at == std::string::npos)
            continue;
        const std::size_t end = t[i].find(' ', at + 12);
        numbers.push_back(t[i].substr(at + 12, end - at - 12));
        refused.push_back(i > 0 && t[i - 1].find(" FILEERROR() ") != std::string::npos);
        // What follows the line is its own trace.
        ASSERT_LT(i + 4, t.size());
        EXPECT_NE(t[i + 1].find("COMPANIA "), std::string::npos) << t[i + 1];
        EXPECT_NE(t[i + 3].find("Tosk:GrabN_Cheque "), std::string::npos) << t[i + 3];
    }
    std::vector<std::string> written;
    std::istringstream rows(
        testkit::query_joined("SELECT CNSMCN FROM MCN ORDER BY CNSMCN", "{}", "\n"));
    for (std::string n; std::getline(rows, n);) written.push_back(n);
    std::vector<std::string> traced_written;
    long refusals = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (refused[i]) {
            EXPECT_EQ(numbers[i], "0") << i;
            ++refusals;
        } else {
            traced_written.push_back(numbers[i]);
        }
    }
    EXPECT_EQ(traced_written, written);
    EXPECT_EQ(refusals, 62);
    EXPECT_EQ(run.periods[0].written, static_cast<long>(written.size()));
    EXPECT_EQ(run.periods[0].failures, 62);
    EXPECT_GT(written.size(), 64u);
}

TEST_F(Posting, WithoutTheDebugSwitchALineLeavesNoTraceButItsFailure) {
    // A month's posting wrote five trace lines after every line it added (some 15 MB a
    // thousand employees) and two for every cost centre looked up: the trace keeps what an
    // office or a developer reads, the lines' and the lookups' only with the run's switch.
    for (int k = 0; k < 3; ++k) {
        row("E001", "Gómez", "0001", 900000 + k, "100");
        row("E001", "Gómez", "0030", 70000 + k, "100");
    }
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe", "NEW.CONCEPTO = '0030'"));
    for (const char* on : {"0", "1"}) {
        SCOPED_TRACE(std::string("Demla:DebugMLQMCN ") + on);
        parameter("Demla:DebugMLQMCN", on);
        const std::size_t from = trace().size();
        const DEMLA::PostingRun& run = post();
        ASSERT_EQ(run.periods.size(), 1u);
        const bool debug = std::string(on) == "1";
        const long written = run.periods[0].written, refused = run.periods[0].failures;
        EXPECT_GT(written, 0);
        EXPECT_GT(refused, 0);
        // Every line made, written or refused, is traced with the switch on.
        EXPECT_EQ(trace_count("---**SE CREO COMPROBANTE ", from), debug ? written + refused : 0);
        EXPECT_EQ(trace_count(" Tosk:GrabN_Cheque ", from), debug ? written + refused : 0);
        EXPECT_EQ(trace_count("O_TRAEDST_DTX", from) > 0, debug);
        EXPECT_EQ(trace_count("despues de VerDTR", from) > 0, debug);
        // Each refused line says so whatever the switch.
        EXPECT_EQ(trace_count(" FILEERROR() ", from), refused);
    }
    ASSERT_TRUE(testkit::allow_writes("MCN"));
}

TEST_F(Posting, ThePaymentsInKindPostOnlyUnderTheirMark) {
    // The concept's "Especie" B posts its rows of state "2" (never those of state "1") once
    // the parameter asks for lines in kind; without it only rows of blank state post.
    row("E002", "Ruiz", "0600", 5000, "200", "1");
    const struct {
        const char* parameter;
        const char* kind_cents;
    } cases[] = {{"B", "10505400"}, {"S", "10505400"}, {"", ""}};
    for (const auto& c : cases) {
        parameter("Demla:ContaEspecie", c.parameter);
        post();
        EXPECT_EQ(testkit::query_value("SELECT CAST(SUM(VALOR) * 100 AS INTEGER) FROM MCN WHERE "
                                       "CONCEPTO = '0600' AND TIPO = 'DB'"),
                  c.kind_cents)
            << c.parameter;
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE CONCEPTO = '0001'"), "4");
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(Posting, AnEntityNotFoundLeavesTheLineWithoutThirdPartyAndCountsAFailure) {
    parameter("Demla:ContaEspecie", "B");
    testkit::query("UPDATE CCU SET NIT = '%XX%' WHERE CONCEPTO = '0600' AND TIPO = 'C'");
    const DEMLA::PostingRun& run = post();
    EXPECT_EQ(lines("CONCEPTO = '0600' AND TIPO = 'CR'"), "238030 CR 10505400  NOM");
    EXPECT_EQ(testkit::query_value("SELECT NIT FROM MCN WHERE CONCEPTO = '0600' AND TIPO = 'CR'"),
              "");
    EXPECT_TRUE(trace_has("tercero sin resolver"));
    EXPECT_EQ(run.periods[0].failures, 1);
}

TEST_F(Posting, AGarnishmentIsPostedOncePerClaimantWhenAsked) {
    row("E002", "Ruiz", "1400", 322929, "200");
    testkit::query("UPDATE MLQ SET N_PRESTAMO = '1' WHERE CONCEPTO = '1400'");
    auto claimant = [](const char* who, const char* value) {
        testkit::query(std::string("INSERT INTO EBM (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, "
                                   "EMPLEADO, CONCEPTO, EMBARGO, IDDEMANDANTE, VALOR) VALUES "
                                   "('01', '01', '2026', '12', '1', 'E002', '1400', '1', '") +
                       who + "', " + value + ")");
    };
    // No claimant row: the deduction's own lines.
    parameter("Tosk:MLQDistrbEBM", "S");
    post();
    EXPECT_EQ(lines("CONCEPTO = '1400'"),
              "237025 CR 32292900 900100004 NOM\n250505 DB 32292900 E002 NOM");
    // Two claimants: a line each with the claimant's amount and identification.
    claimant("79111222", "200000");
    claimant("52333444", "122929");
    post();
    EXPECT_EQ(lines("CONCEPTO = '1400'"),
              "237025 CR 12292900 52333444 NOM\n237025 CR 20000000 79111222 NOM\n"
              "250505 DB 12292900 52333444 NOM\n250505 DB 20000000 79111222 NOM");
    // Without the parameter the claimants are not read.
    parameter("Tosk:MLQDistrbEBM", "N");
    post();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE CONCEPTO = '1400'"), "2");
}

TEST_F(Posting, TheLineAmountIsRoundedAsTheParameterSays) {
    // "S" units and "D" cents, halves away from zero, the mode in any case; a whole amount
    // stays as it is under both; any other mode leaves the amount unrounded.
    const struct {
        double value;
        const char* mode;
        const char* thousandths;
    } cases[] = {
        {1234.567, "S", "1235000"}, {1234.567, "D", "1234570"},   {1234.567, "N", "1234567"},
        {1234.5, "S", "1235000"},   {1234.5, "s", "1235000"},     {10.005, "D", "10010"},
        {0.875, "d", "880"},        {875453, "S", "875453000"},   {875453, "D", "875453000"},
        {-1234.5, "S", "-1235000"}, {-875453, "S", "-875453000"},
    };
    for (const auto& c : cases) {
        testkit::query("DELETE FROM MLQ WHERE CONCEPTO = '0020'");
        row("E001", "Gómez", "0020", c.value, "100");
        parameter("Tosk:MLQMCNRound", c.mode);
        post();
        EXPECT_EQ(testkit::query_value("SELECT CAST(ROUND(VALOR * 1000) AS INTEGER) FROM MCN WHERE "
                                       "CONCEPTO = '0020' AND TIPO = 'DB'"),
                  c.thousandths)
            << c.value << " " << c.mode;
    }
}

TEST_F(Posting, APeriodWithItsTenthConditionPostsToTheDeferredAccounts) {
    // Only the salary's debit rule has a deferred account; the overtime's has none.
    testkit::query(
        "UPDATE CCU SET CUENTA_DIF = '259505' WHERE CONCEPTO = '0001' AND TIPO = 'D' AND "
        "IDF_PRV = 'N'");
    row("E001", "Gómez", "0001", 875453, "100", "", "2");
    const struct {
        const char* column;  // the calendar condition set on the fortnight, or none
        const char* debits;
    } cases[] = {
        // A deferring period: the deferred account as it stands, without the cost centre's
        // substitution; a rule without one still posts its substituted account.
        {"CON_PER_10", "259505 E001\n259505 E002\n510515 E002\n510570 E001"},
        {"CON_PER_01", "510506 E001\n520506 E002\n510515 E002\n510570 E001"},
        {"CON_PER_09", "510506 E001\n520506 E002\n510515 E002\n510570 E001"},
        {nullptr, "510506 E001\n520506 E002\n510515 E002\n510570 E001"},
    };
    for (const auto& c : cases) {
        testkit::query("UPDATE CPR SET CON_PER_01 = '', CON_PER_09 = '', CON_PER_10 = ''");
        if (c.column) {
            testkit::query(std::string("UPDATE CPR SET ") + c.column +
                           " = 'S' WHERE ANO = '2026' AND MES = '12' AND PERIODO = '1'");
        }
        const DEMLA::PostingRun& run = post({"1", "2"});
        ASSERT_EQ(run.periods.size(), 2u);
        EXPECT_EQ(testkit::query_joined("SELECT COD_CONTABLE, IDTERCERO FROM MCN WHERE TIPO = "
                                        "'DB' AND PERIODO_N = '1' ORDER BY CONCEPTO, EMPLEADO",
                                        "{} {}", "\n"),
                  c.debits)
            << (c.column ? c.column : "none");
        // The credits and the other fortnight never defer.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE COD_CONTABLE = '259505' "
                                       "AND (TIPO = 'CR' OR PERIODO_N = '2')"),
                  "0");
    }
}

TEST_F(Posting, PeriodsThatCannotBePostedSayWhyAndTheOthersGoOn) {
    const struct {
        std::vector<std::string> periods;
        std::string type, month;
        const char* says;
    } cases[] = {
        {{"9", "1"}, "01", "12", "Periodo no definido 2026129 Revise"},
        {{"1"}, "07", "12", "Nomina no definida 0701Revise"},
        {{"1"}, "07", "12", "Ciclo de Nomina no definido 07Revise"},
    };
    for (const auto& c : cases) {
        const long before = rt::failure_count();
        const DEMLA::PostingRun& run = post(c.periods, "3", {}, c.type, c.month);
        ASSERT_TRUE(run.ran) << run.refusal;
        EXPECT_TRUE(trace_has(c.says)) << c.says;
        bool failed_one = false;
        for (const DEMLA::PostedPeriod& p : run.periods) {
            if (p.status == "No Procesado") {
                failed_one = true;
                EXPECT_EQ(p.written, 0);
            }
        }
        EXPECT_TRUE(failed_one) << c.says;
        EXPECT_GT(rt::failure_count(), before);
    }
    // The good period of the first case was posted beside its failed one.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "8");
    EXPECT_TRUE(trace_has("Periodo CON ERRORES  PERIODO 2026129 NO PROCESADO"));
    // An accounting month without calendar row.
    testkit::query("DELETE FROM CPC WHERE ANO = '2026' AND MES = '11'");
    const DEMLA::PostingRun& run = post({"1"}, "3", {}, "01", "11");
    EXPECT_EQ(run.periods[0].status, "No Procesado");
    EXPECT_TRUE(trace_has("CALENDARIO contable NO UBICADO PRINCIPAL REVISE"));
}

TEST_F(Posting, ThePeriodWithoutMovementIsPostedEmpty) {
    const DEMLA::PostingRun& run = post({"2"});
    EXPECT_EQ(run.periods[0].status, "OK Procesado");
    EXPECT_EQ(run.periods[0].written, 0);
    EXPECT_TRUE(trace_has("        PERIODO DE NOMINA SIN MOVIMIENTO"));
}

TEST_F(Posting, TheRequestIsCheckedBeforeAnythingIsPosted) {
    GLO.QCN.free();
    DEMLA::WICCONTMLQ(DEMLA::posting_request("2026", "12", "3", ""));
    EXPECT_FALSE(DEMLA::last_posting().ran);
    EXPECT_TRUE(trace_has(" Tabla de Nominas a Contabilizar no existe"));
    const struct {
        std::string year, month, handling, voucher;
        const char* says;
    } cases[] = {
        {"", "12", "3", "", " Año de contabilizacion no existe"},
        {"2026", "", "3", "", " Mes de contabilizacion no existe"},
        {"2026", "12", "1", "", " Se requiere el comprobante"},
        {"2026", "12", "2", "", " Se requiere el comprobante"},
    };
    for (const auto& c : cases) {
        GLO.QCN.free();
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = "01";
        GLO.QCN.buffer.CLASE_NOM = "01";
        GLO.QCN.buffer.ANO = "2026";
        GLO.QCN.buffer.MES = "12";
        GLO.QCN.buffer.PERIODO = "1";
        data::add_posting_period();
        DEMLA::WICCONTMLQ(DEMLA::posting_request(c.year, c.month, c.handling, c.voucher));
        EXPECT_FALSE(DEMLA::last_posting().ran) << c.says;
        EXPECT_EQ(DEMLA::last_posting().refusal, c.says);
    }
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");
}

TEST_F(Posting, TheVoucherHandlingChoosesTheRulesAndTheLinesVoucher) {
    // A second voucher's rule for 0001: handling 1 posts only the named voucher's rules.
    testkit::query(
        "INSERT INTO CBT (COMPANIA, COMPROBANTE, DESCRIPCION) VALUES ('PRINCIPAL', "
        "'NOM2', 'Otra')");
    testkit::query("UPDATE CCU SET COMPROBANTE = 'NOM2' WHERE CONCEPTO = '0030'");
    post({"1"}, "1", "NOM2");
    EXPECT_EQ(lines(), "250505 CR 7619000 E002 NOM2\n510515 DB 7619000 E002 NOM2");
    // Handling 2 writes the named voucher on every line.
    testkit::query("DELETE FROM MCN");
    post({"1"}, "2", "OTRO");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) || ' ' || MIN(COMPROBANTE) || MAX(COMPROBANTE) "
                                   "FROM MCN"),
              "8 OTROOTRO");
}

TEST_F(Posting, ASecondPostingReplacesTheFirstWholeOrKeepsIt) {
    post();
    const std::string first = lines();
    const DEMLA::PostingRun& again = post();
    EXPECT_EQ(again.periods[0].deleted, 8);
    EXPECT_EQ(again.periods[0].written, 8);
    EXPECT_EQ(lines(), first);

    // The deletion refused by the database: the period rolls back whole, its earlier lines
    // stay, the failure is counted.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "DELETE", "no se borra"));
    const long before = rt::failure_count();
    const DEMLA::PostingRun& refused = post();
    EXPECT_EQ(refused.periods[0].status, "No Procesado");
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_EQ(lines(), first);
    ASSERT_TRUE(testkit::allow_writes("MCN"));

    // A line the database refuses: traced and counted, the other lines written.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe", "NEW.CONCEPTO = '0030'"));
    const DEMLA::PostingRun& partial = post();
    EXPECT_EQ(partial.periods[0].written, 6);
    EXPECT_EQ(partial.periods[0].failures, 2);
    EXPECT_TRUE(trace_has(" ERROR() "));
    ASSERT_TRUE(testkit::allow_writes("MCN"));

    // Outside the web host the window runs (its period registered through the period
    // dialog) and the office is asked; No keeps the earlier posting.
    set_web_host(false);
    for (const char* key : {"demla:WicContMLQ", "Tosk:FrmQCN"}) {
        ASSERT_TRUE(
            grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true, true, false));
    }
    auto driver = std::make_shared<rt::ScriptedDriver>();
    rt::set_driver(driver);
    rt::set_ui(driver);
    auto in_window = [&](bool answer) -> const DEMLA::PostingRun& {
        driver->question_answers = {answer};
        driver->script(
            "demla:WicContMLQ",
            {rt::Act::type("?glo:mes_m", "12"), rt::Act::type("?glo:ano_a", "2026"),
             rt::Act::press("?Button5"), rt::Act::press("?OkButton"), rt::Act::press("?Cancel")});
        driver->script("Tosk:FrmQCN",
                       {rt::Act::type("?GLO:TIPO_NOM", "01"), rt::Act::type("?GLO:PRD", "1"),
                        rt::Act::type("?GLO:ANO", "2026"), rt::Act::press("?OkButton")});
        DEMLA::WICCONTMLQ("");
        return DEMLA::last_posting();
    };
    const DEMLA::PostingRun& declined = in_window(false);
    ASSERT_EQ(declined.periods.size(), 1u);
    EXPECT_EQ(declined.periods[0].status, "No Procesado");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "6");
    rt::reset_desktop_records();
    const DEMLA::PostingRun& accepted = in_window(true);
    ASSERT_EQ(accepted.periods.size(), 1u);
    EXPECT_EQ(accepted.periods[0].status, "OK Procesado");
    EXPECT_EQ(lines(), first);
    EXPECT_EQ(driver->count_of("sin respuesta"), 0);
    rt::set_driver(nullptr);
    rt::set_ui(ui_);
    // The run wrote to the trace, which is then opened with its program.
    ASSERT_FALSE(rt::opened_files().empty());
    EXPECT_EQ(rt::opened_files().back(), trace_path_);
}

TEST_F(Posting, ARowIsSplitOverTheSharesOfTheEmployeesTemplate) {
    // 100.00 of E001's transport aid over her template: every share but the last rounded to
    // units, the last the rest; a share of 0 % writes nothing but still counts.
    testkit::query("DELETE FROM MLQ");
    row("E001", "Gómez", "0020", 100, "100");
    parameter("Liq:DistriDNOM_CPR", "S");
    const struct {
        std::vector<std::pair<const char*, double>> shares;
        const char* variable;  // "Liq:CnsDNOMCont" of the concept
        const char* credits;   // centre and value of the debit lines, then of the credit lines
        bool fails;
    } cases[] = {
        {{{"100", 33.33}, {"200", 33.33}, {"100", 33.33}},
         "S",
         "DB 100 33 3333\nDB 100 34 3333\nDB 200 33 3333\n"
         "CR  33 3333\nCR  33 3333\nCR  34 3333",
         false},
        {{{"100", 30}, {"200", 0}, {"200", 33.33}},
         "S",
         "DB 100 30 3000\nDB 200 70 3333\nCR  30 3000\nCR  70 3333",
         false},
        // The last share of 0 %: the rest is not posted, and the run says so.
        {{{"100", 60}, {"200", 0}}, "S", "DB 100 60 6000\nCR  60 6000", true},
        // Without the concept's mark the row is posted whole.
        {{{"100", 50}, {"200", 50}}, "N", "DB 100 100 0\nCR  100 0", false},
    };
    for (const auto& c : cases) {
        testkit::query("DELETE FROM DNOM");
        testkit::query("DELETE FROM DNOX");
        templ("E001", c.shares);
        variable("0020", "Liq:CnsDNOMCont", c.variable);
        const long before = rt::failure_count();
        const DEMLA::PostingRun& run = post();
        EXPECT_EQ(run.periods[0].status, "OK Procesado");
        EXPECT_EQ(
            testkit::query_joined(
                "SELECT TIPO, CCOSTO, CAST(VALOR AS INTEGER), CAST(ROUND(TASA * 100) AS INTEGER) "
                "FROM MCN ORDER BY "
                "TIPO DESC, CCOSTO, VALOR",
                "{} {} {} {}", "\n"),
            c.credits)
            << c.shares.size() << c.variable;
        EXPECT_EQ(rt::failure_count() > before, c.fails);
    }
    EXPECT_TRUE(trace_has("es de 0 %: quedan 40 sin contabilizar EMPLEADO E001 CONCEPTO 0020"));
}

TEST_F(Posting, TheLineTakesThePercentageOfItsCostCentreInTheEmployeesDistribution) {
    templ("E002", {{"200", 70}, {"100", 30}});
    variable("0001", "Liq:CnsDNOM", "S");
    const struct {
        const char* parameter;
        const char* rates;  // concept, centre of the row and rate of the debit lines
    } cases[] = {
        {"S", "0001 70\n0030 0"},
        {"N", "0001 0\n0030 0"},
    };
    for (const auto& c : cases) {
        parameter("Tosk:MLQDistrbDNOM", c.parameter);
        post();
        EXPECT_EQ(testkit::query_joined(
                      "SELECT CONCEPTO, CAST(TASA AS INTEGER) FROM MCN WHERE EMPLEADO = 'E002' "
                      "AND TIPO = 'DB' ORDER BY CONCEPTO",
                      "{} {}", "\n"),
                  c.rates)
            << c.parameter;
    }
}

TEST_F(Posting, APensionRowAboveTheLawsCeilingIsPostedInTwoParts) {
    // E001's pension deduction of 1,600,000 on a base of 10,000,000; her pension affiliation
    // is under the law. The credit rule takes the entity's third party and names the law's
    // keyword, so the rest goes to the concept's other entity.
    testkit::query("DELETE FROM MLQ");
    row("E001", "Gómez", "1002", 1600000, "100");
    testkit::query("UPDATE MLQ SET BASE = 10000000, HORAS = 10");
    testkit::query("UPDATE CPT SET POL_PERIOD = 'LQ67S' WHERE CONCEPTO = '1002'");
    testkit::query("UPDATE CCU SET NIT = '%PE%%ESS' WHERE CONCEPTO = '1002' AND TIPO = 'C'");
    testkit::query(
        "UPDATE ESE SET MNJACAI = '1' WHERE EMPLEADO = 'E001' AND SERVICIO IN "
        "(SELECT SERVICIO FROM SER WHERE TIPO = 'P')");
    variable("1002", "Tosk:AplicaLey2381", "S");
    variable("1002", "Tosk:NitLey2381", "900200009");
    parameter("Autol:AplicaLey2381", "S");
    // A factor that makes the ceiling 3,000,000 at the year's minimum wage of 1,750,905.
    const std::string three_million = "1.7133996418994748";
    const struct {
        const char* from;     // "Autol:PeriodoLey2381"
        std::string ceiling;  // "Autol:topeLey2381"
        const char* credits;
    } cases[] = {
        {"", three_million, "480000 800144331\n1120000 900200009"},
        {"202612", three_million, "480000 800144331\n1120000 900200009"},
        // The default factor 2.3: 4,027,081.50.
        {"", "0", "644333 800144331\n955667 900200009"},
        {"", "-1", "644333 800144331\n955667 900200009"},
        {"", "x", "644333 800144331\n955667 900200009"},
        // An accounting period before the law's start: one line.
        {"202701", three_million, "1600000 800144331"},
    };
    for (const auto& c : cases) {
        parameter("Autol:PeriodoLey2381", c.from);
        parameter("Autol:topeLey2381", c.ceiling.c_str());
        post();
        EXPECT_EQ(testkit::query_joined("SELECT CAST(VALOR AS INTEGER), IDTERCERO FROM MCN WHERE "
                                        "TIPO = 'CR' ORDER BY VALOR",
                                        "{} {}", "\n"),
                  c.credits)
            << c.from << " " << c.ceiling;
        // Both sides alike, and the whole row posted.
        EXPECT_EQ(
            testkit::query_value("SELECT COUNT(*) || ' ' || CAST(SUM(VALOR) AS INTEGER) FROM "
                                 "MCN WHERE TIPO = 'DB'"),
            std::string(c.credits).find('\n') == std::string::npos ? "1 1600000" : "2 1600000");
    }
    // The part's base is the ceiling and the rest's the remainder.
    parameter("Autol:topeLey2381", three_million.c_str());
    parameter("Autol:PeriodoLey2381", "");
    post();
    EXPECT_EQ(
        testkit::query_joined(
            "SELECT CAST(ROUND(BASE) AS INTEGER), CAST(ROUND(HORAS * 10) AS INTEGER) FROM MCN "
            "WHERE "
            "TIPO = 'DB' ORDER BY BASE",
            "{} {}", "\n"),
        "3000000 30\n7000000 70");
    parameter("Autol:AplicaLey2381", "N");
    post();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "2");
}

TEST_F(Posting, APaymentFromBalancesIsTakenFromTheOldestAccrualsFirst) {
    // E002's vacations in money (0073) are paid from his balance rows: what no accrual covers
    // goes to the adjustment concept 0104, accruals of earlier years to 0140.
    testkit::query("DELETE FROM MLQ");
    testkit::query("UPDATE TNM SET HRS_DIA = 8 WHERE TIPO_NOM = '01'");
    testkit::query("UPDATE CPT SET POL_CONSOL = '' WHERE CONCEPTO = '0073'");
    parameter("Tosk:MLQDistrbCPT", "S");
    variable("0073", "Cont:CptoAjuste", "0104");
    variable("0073", "Cont:CptoAnoAnt", "0140");
    const struct {
        const char* days_mode;   // "Tosk:MnjSalDiasDis"
        double days, value;      // paid in the period
        const char* first_year;  // of the older accrual
        const char* retired;     // EMP.ESTADO
        const char* lines;       // concept and value of the debit lines
        const char* paid;        // days and value paid from each accrual
        const char* advance;     // the advance row, when one
    } cases[] = {
        {"S", 10, 1000000, "2026", "", "0073 400000\n0073 600000", "4 400000\n6 600000", ""},
        {"N", 10, 1000000, "2026", "", "0073 400000\n0073 600000", "0 400000\n0 600000", ""},
        {"S", 10, 1000000, "2025", "", "0073 400000\n0140 600000", "4 400000\n6 600000", ""},
        {"S", 15, 1500000, "2026", "", "0073 300000\n0073 600000\n0073 600000",
         "6 600000\n6 600000", "3 300000 200"},
        {"S", 15, 1500000, "2026", "R", "0073 600000\n0073 600000\n0104 300000",
         "6 600000\n6 600000", ""},
        {"N", 15, 1500000, "2026", "", "0073 600000\n0073 600000\n0104 300000",
         "0 600000\n0 600000", ""},
    };
    for (const auto& c : cases) {
        testkit::query("DELETE FROM MLQ");
        testkit::query("DELETE FROM ECSE");
        row("E002", "Ruiz", "0073", c.value, "200");
        testkit::query("UPDATE MLQ SET HORAS = " + std::to_string(c.days * 8));
        testkit::query(std::string("UPDATE EMP SET ESTADO = '") + c.retired +
                       "' WHERE EMPLEADO = 'E002'");
        accrual("E002", "0073", c.first_year, 1, 6, 600000);
        accrual("E002", "0073", "2026", 15, 6, 600000);
        parameter("Tosk:MnjSalDiasDis", c.days_mode);
        // Posted twice: the second posting opens the balances again and replaces the advance.
        for (int time = 0; time < 2; ++time) {
            const DEMLA::PostingRun& run = post();
            EXPECT_EQ(run.periods[0].status, "OK Procesado");
        }
        const std::string label = std::string(c.days_mode) + " " + std::to_string(c.days) + " " +
                                  c.first_year + " " + c.retired;
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, CAST(VALOR AS INTEGER) FROM MCN WHERE "
                                        "TIPO = 'DB' ORDER BY CONCEPTO, VALOR",
                                        "{} {}", "\n"),
                  c.lines)
            << label;
        // The voucher balances: a credit line for every debit line.
        EXPECT_EQ(testkit::query_value("SELECT CAST(SUM(CASE WHEN TIPO = 'DB' THEN VALOR ELSE "
                                       "-VALOR END) AS INTEGER) FROM MCN"),
                  "0")
            << label;
        EXPECT_EQ(testkit::query_joined("SELECT CAST(PRDPAG AS INTEGER), CAST(VLRPAG AS INTEGER) "
                                        "FROM ECSE WHERE ESTADO <> 'A' AND ANO_PAG = '2026' AND "
                                        "MES_PAG = '12' AND PRD_PAG = '1' ORDER BY VLRPAG, PRDPAG",
                                        "{} {}", "\n"),
                  c.paid)
            << label;
        EXPECT_EQ(testkit::query_joined(
                      "SELECT CAST(PRDPAGACU AS INTEGER), CAST(VLRPAGACU AS INTEGER), CCOSTO FROM "
                      "ECSE WHERE ESTADO = 'A' AND ANO = '2026' AND MES = '12' AND PRD = '1'",
                      "{} {} {}", "\n"),
                  c.advance)
            << label;
    }
    testkit::query("UPDATE EMP SET ESTADO = '' WHERE EMPLEADO = 'E002'");

    // The last case's posting stands; a new one whose advance row the database refuses rolls
    // the period back whole: its lines, the balances it paid and its advance stay as they were.
    const std::string lines_before = lines();
    const std::string balances = testkit::query_joined(
        "SELECT ESTADO, PRD_PAG, CAST(VLRPAG AS INTEGER), CAST(VLRPAGACU AS INTEGER) FROM ECSE "
        "ORDER BY ESTADO, VLRPAG",
        "{} {} {} {}", "|");
    parameter("Tosk:MnjSalDiasDis", "S");
    ASSERT_TRUE(testkit::refuse_writes("ECSE", "INSERT", "no se escribe"));
    const long before = rt::failure_count();
    const DEMLA::PostingRun& refused = post();
    EXPECT_EQ(refused.periods[0].status, "No Procesado");
    EXPECT_GT(rt::failure_count(), before);
    ASSERT_TRUE(testkit::allow_writes("ECSE"));
    EXPECT_EQ(lines(), lines_before);
    EXPECT_EQ(testkit::query_joined("SELECT ESTADO, PRD_PAG, CAST(VLRPAG AS INTEGER), "
                                    "CAST(VLRPAGACU AS INTEGER) FROM ECSE ORDER BY ESTADO, VLRPAG",
                                    "{} {} {} {}", "|"),
              balances);

    // A payroll without hours per day gathers no days: the whole value goes to the
    // adjustment concept, and the trace says why.
    testkit::query("UPDATE TNM SET HRS_DIA = 0 WHERE TIPO_NOM = '01'");
    post();
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, CAST(VALOR AS INTEGER) FROM MCN WHERE TIPO = "
                                    "'DB' ORDER BY CONCEPTO, VALOR",
                                    "{} {}", "\n"),
              "0104 1500000");
    EXPECT_TRUE(trace_has("horas por dia en 0: dias en 0 EMPLEADO E002 CONCEPTO 0073"));
    // Without an adjustment concept the concept posts as any other.
    variable("0073", "Cont:CptoAjuste", "");
    post();
    EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO, CAST(VALOR AS INTEGER) FROM MCN WHERE TIPO = "
                                    "'DB' ORDER BY CONCEPTO, VALOR",
                                    "{} {}", "\n"),
              "0073 1500000");
}

TEST_F(Posting, ThePeriodQueueKeepsKeyOrderWithoutRepeats) {
    GLO.QCN.free();
    for (const char* p : {"2", "1", "2"}) {
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = "01";
        GLO.QCN.buffer.CLASE_NOM = "01";
        GLO.QCN.buffer.ANO = "2026";
        GLO.QCN.buffer.MES = "12";
        GLO.QCN.buffer.PERIODO = p;
        data::add_posting_period();
    }
    ASSERT_EQ(GLO.QCN.records(), 2);
    EXPECT_EQ(GLO.QCN.entries()[0].PERIODO.clip(), "1");
    EXPECT_EQ(GLO.QCN.entries()[1].PERIODO.clip(), "2");
}

}  // namespace
