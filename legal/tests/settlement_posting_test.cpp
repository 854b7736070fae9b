// The final-settlement posting run on the demo company with settlement rows of its own:
// the request's checks, the selection by date mode and classification, the in-kind and
// payment-form filters, the cost centre of each structure mode, re-settlements, template
// shares, third parties, and the earlier posting replaced whole or kept.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/fpf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nvn.h"
#include "data/tables/pucr.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/structure.h"
#include "legal/posting/summary.h"
#include "legal/settlements/contlqe.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

// A day of December 2026, the month in which all the settlements here fall.
rt::Date dec_settlement_posting_test(long day) {
    return rt::make_date(12, day, 2026);
}

// Fixture for posting runs over settlements that the test itself writes. Tests add rows with
// header() and line(), set parameters and concept variables, run post() and then read the MCN
// table and the run's record. The web host is on by default, so post() runs without a window;
// tests of the window turn it off first.
class SettlementPosting : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        // The demo company's own settlements are removed, so the counts and sums below come from
        // the rows of the test alone.
        testkit::query("DELETE FROM LQD");
        testkit::query("DELETE FROM LQE");
        // The default header has state 2, the approved one, and the date of the 11th. line() uses
        // it when no other header is named.
        header_ = header("E008", "2", dec_settlement_posting_test(11));
    }
    // A settlement header of the employee; its number.
    std::int32_t header(const char* employee, const char* state, rt::Date settled,
                        const char* reliquidation = "") {
        rt::OpenedHere lqe(LQE);
        LQE.clear();
        LQE.EMPLEADO = employee;
        LQE.F_RETIRO = settled;
        LQE.F_LIQ = settled;
        // The accounting date falls two days after the other two: a header settled on the 11th is
        // accounted on the 13th, which lets the date modes be told apart.
        LQE.FECHACTABLE = settled + 2;
        LQE.ESTADO = state;
        LQE.INDRELIQ = reliquidation;
        LQE.NRO_REL = "2026122";
        LQE.PER_PRO_ACUM = "20261202";
        LQE.FORMAPAGO = "TR";
        // An ASSERT cannot be used here, because it returns without a value and this method
        // returns the header's number.
        EXPECT_TRUE(LQE.add()) << rt::driver_message();
        return LQE.CNS;
    }
    void line(const char* concept_code, double value, const char* state = "", std::int32_t of = 0,
              const char* centre = "200", double already = 0) {
        rt::OpenedHere lqd(LQD), lqe(LQE);
        LQE.clear();
        // Zero stands for the default header. Any other value is a number that header() returned.
        LQE.CNS = of ? of : header_;
        ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
        LQD.clear();
        // The number, the employee and the retirement date are copied from the header because the
        // posting's selection joins the two tables on all three. A line that differed in one of
        // them would not be selected.
        LQD.CNS_LQE = LQE.CNS;
        LQD.EMPLEADO = LQE.EMPLEADO.clip();
        LQD.F_RETIRO = LQE.F_RETIRO;
        LQD.CONCEPTO = concept_code;
        LQD.VALOR = value;
        LQD.HORAS = 8;
        LQD.VALOR_RELIQ = already;
        LQD.ESTADO = state;
        LQD.CCOSTO = centre;
        ASSERT_TRUE(LQD.add()) << rt::driver_message();
    }
    // Tests call this repeatedly with the same key to change its value between runs.
    void parameter(const char* key, const char* value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    void variable(const char* concept_code, const char* name, const char* value) {
        demo::ConceptVariableRow v;
        v.concept_code = concept_code;
        v.relation = "No";
        v.argument = "No";
        v.variable = name;
        v.value = value;
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
    }
    // Builds the request, runs it and returns the record of the latest run. The tests read that
    // record before they post again. The defaults select all of December by settlement date, under
    // voucher LIQ and without classification.
    const DEMLA::SettlementPosting& post(const char* mode = "L",
                                         rt::Date from = dec_settlement_posting_test(1),
                                         rt::Date to = dec_settlement_posting_test(31),
                                         const char* voucher = "LIQ", bool classified = false) {
        DEMLA::WICCONTLQE(
            DEMLA::settlement_request("2026", "12", from, to, voucher, mode, classified));
        return DEMLA::last_settlement_posting();
    }
    // One text line per posted line, in a fixed order so that whole results can be compared. The
    // amount is cut to an integer, and a blank cost centre shows as two spaces in a row. The
    // condition is pasted into the SQL as it stands.
    std::string lines(const std::string& where = "1 = 1") {
        return testkit::query_joined(
            "SELECT CONCEPTO, TIPO, COD_CONTABLE, CAST(VALOR AS INTEGER), CCOSTO, IDTERCERO, NIT "
            "FROM MCN WHERE " +
                where + " ORDER BY EMPLEADO, CONCEPTO, TIPO, COD_CONTABLE, VALOR",
            "{} {} {} {} {} {} {}", "\n");
    }
    std::int32_t header_ = 0;
};

// Four of the five concepts have rules, and each gives a debit and a credit: 4 x 2 = 8 lines.
// Concept 0999 has none, so it is reported as unposted and does not stop the run.
TEST_F(SettlementPosting, EverySettlementLineGivesTheLinesOfItsRules) {
    line("0001", 990000);
    line("0420", 11195000);
    line("1001", 39600);
    line("1200", 400000);
    line("0999", 5000);  // no rule
    const DEMLA::SettlementPosting& run = post();
    ASSERT_TRUE(run.ran) << run.refusal;
    // Only the 5205 accounts carry the cost centre 200. The credit of 1001 belongs to an entity,
    // 800251440, while its debit stays with the employee.
    EXPECT_EQ(lines(),
              "0001 CR 250505 990000  E008 1010000008\n"
              "0001 DB 520506 990000 200 E008 1010000008\n"
              "0420 CR 250505 11195000  E008 1010000008\n"
              "0420 DB 520560 11195000 200 E008 1010000008\n"
              "1001 CR 237005 39600  800251440 800251440\n"
              "1001 DB 250505 39600  E008 1010000008\n"
              "1200 CR 136595 400000  E008 1010000008\n"
              "1200 DB 250505 400000  E008 1010000008");
    EXPECT_EQ(run.written, 8);
    ASSERT_EQ(run.settlements.size(), 1u);
    EXPECT_EQ(run.settlements[0].employee, "E008");
    EXPECT_EQ(run.settlements[0].lines, 8);
    ASSERT_EQ(run.unposted.size(), 1u);
    EXPECT_EQ(run.unposted[0],
              " Este concepto de Liquidacion 0999 Para el empleado E008 NO TIENE "
              "PARAMETRIZACION CONTABLE");
    // Day, period and transaction date all follow the from-date of the request, 1 December, not
    // the settlement's 11th.
    EXPECT_EQ(testkit::query_value("SELECT COMPROBANTE || ' ' || ANO || MES || ' ' || ANO_N || "
                                   "MES_N || ' ' || DIA || ' ' || PERIODO_N || ' ' || DOCTO_REF "
                                   "|| ' ' || TIPO_PPR || ' ' || F_TRANS FROM MCN WHERE CONCEPTO "
                                   "= '0001' AND TIPO = 'DB'"),
              "LIQ 202612 202612 01 01 Definitv D 20261201");
    // After a run that posted, this global holds the day of the posting.
    EXPECT_EQ(TOSK::MOD.DIA_A.str(), "01");
    EXPECT_EQ(rt::failure_count(), 0);
}

// A bad request must be refused with its trace lines and leave MCN empty.
TEST_F(SettlementPosting, TheRequestIsCheckedBeforeAnythingIsPosted) {
    line("0001", 1000);
    struct Case {
        std::string request;
        const char* cbte_ccu;
        bool valid;
    };
    // The request is a text of fixed columns: year in 0-3, month in 4-5, from-date in 6-13 and
    // to-date in 14-21, both dates as day, month, year. The bad cases overwrite one field with
    // text of the same width, so the fields after it stay in place.
    const std::string good = DEMLA::settlement_request("2026", "12", dec_settlement_posting_test(1),
                                                       dec_settlement_posting_test(31), "LIQ", "L");
    // The last two rows use the same request without a voucher. It is valid just when
    // "Demla:CbteCCULQE" is "S", because the vouchers then come from the rules.
    const Case cases[] = {
        {good, "N", true},
        {"    " + good.substr(4), "N", false},                            // no year
        {good.substr(0, 4) + "00" + good.substr(6), "N", false},          // month 0
        {good.substr(0, 6) + "00000000" + good.substr(14), "N", false},   // no from-date
        {good.substr(0, 14) + "31022026" + good.substr(22), "N", false},  // not a date
        {DEMLA::settlement_request("2026", "12", dec_settlement_posting_test(1),
                                   dec_settlement_posting_test(31), "", "L"),
         "N", false},
        {DEMLA::settlement_request("2026", "12", dec_settlement_posting_test(1),
                                   dec_settlement_posting_test(31), "", "L"),
         "S", true},
    };
    for (const Case& c : cases) {
        parameter("Demla:CbteCCULQE", c.cbte_ccu);
        // MCN is emptied for each case, so the zero count of a refused request cannot be confused
        // with lines of the case before.
        testkit::query("DELETE FROM MCN");
        // The trace keeps growing through the loop; counting from this size looks at the lines of
        // this run alone.
        const std::size_t from = trace().size();
        DEMLA::WICCONTLQE(c.request);
        const DEMLA::SettlementPosting& run = DEMLA::last_settlement_posting();
        EXPECT_EQ(run.ran, c.valid) << c.request;
        EXPECT_EQ(trace_count(" Debe Revisar  Para el Proceso Bafu:WicContLQE", from) > 0, !c.valid)
            << c.request;
        if (!c.valid) {
            EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0") << c.request;
            EXPECT_EQ(trace_count("        los parametros glo:ano_a ", from), 1) << c.request;
        }
    }
    // The rule's voucher on every line when the request names none.
    EXPECT_EQ(testkit::query_value("SELECT DISTINCT COMPROBANTE FROM MCN"), "LIQ");
}

// One approved line gives a debit and a credit, so 2 is the count when the date matches and 0 when
// it does not. Had the pending header been taken as well, the count would be 4.
TEST_F(SettlementPosting, TheDateModeChoosesTheDateAndOnlyApprovedHeadersArePosted) {
    line("0001", 1000);
    // Another header of the employee, not approved, in the same days.
    const std::int32_t pending = header("E008", "0", dec_settlement_posting_test(11));
    line("0001", 7777, "", pending);
    struct Case {
        const char* mode;
        rt::Date from, to;
        const char* column;
        long written;
    };
    // The header was retired and settled on the 11th and accounted on the 13th. Mode C therefore
    // finds it from 13 to 13 and misses it from 11 to 12. The unknown mode Z works as L does, by
    // settlement date.
    const Case cases[] = {
        {"L", dec_settlement_posting_test(11), dec_settlement_posting_test(11), "LQE.F_LIQ",
         2},  // both limits included
        {"R", dec_settlement_posting_test(1), dec_settlement_posting_test(10), "LQE.F_RETIRO",
         0},  // retired on the 11th
        {"C", dec_settlement_posting_test(13), dec_settlement_posting_test(13), "LQE.FECHACTABLE",
         2},
        {"C", dec_settlement_posting_test(11), dec_settlement_posting_test(12), "LQE.FECHACTABLE",
         0},
        {"Z", dec_settlement_posting_test(1), dec_settlement_posting_test(31), "LQE.F_LIQ", 2},
    };
    for (const Case& c : cases) {
        const DEMLA::SettlementPosting& run = post(c.mode, c.from, c.to);
        EXPECT_EQ(run.written, c.written) << c.mode;
        const std::string from = rt::format_date(c.from, "@D12");
        const std::string to = rt::format_date(c.to, "@D12");
        // The statement is compared as a whole text, so its spacing counts too: a change of a
        // blank in the query breaks this check.
        EXPECT_EQ(run.selection,
                  std::string(" SELECT LQD.* FROM LQD,LQE  WHERE  LQD.EMPLEADO = LQE.EMPLEADO AND "
                              " LQD.F_RETIRO = LQE.F_RETIRO AND  LQD.CNS_LQE  = LQE.CNS      AND  "
                              "LQE.ESTADO  = '2' AND  ") +
                      c.column + "  BETWEEN '" + from + "' AND '" + to +
                      "' ORDER BY LQD.F_RETIRO,LQD.CONCEPTO")
            << c.mode;
    }
    // The pending line has an amount of its own, 7777, so that it could be recognised if it were
    // posted.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN WHERE VALOR = 7777"), "0");
}

// The classification leaves its filter in GLO.FILTRADO, and the classified posting picks it up
// from there. The two settlements are in different centres so that the filter has one to leave
// out.
TEST_F(SettlementPosting, AClassifiedPostingTakesOnlyTheFilterTheSystemBuilt) {
    line("0001", 1000);
    const std::int32_t other = header("E001", "2", dec_settlement_posting_test(11));
    line("0001", 2000, "", other, "100");
    testkit::query("UPDATE LQE SET CCOSTO = '200' WHERE EMPLEADO = 'E008'");
    testkit::query("UPDATE LQE SET CCOSTO = '100' WHERE EMPLEADO = 'E001'");
    // A field that the classification does not know is refused.
    EXPECT_FALSE(DEMLA::classify_settlements("Color", "1", "2"));
    ASSERT_TRUE(DEMLA::classify_settlements("ccosto", "200", "200"));
    EXPECT_EQ(GLO.FILTRADO.clip(), "LQE.CCOSTO >= '200' AND LQE.CCOSTO <= '200'");
    const DEMLA::SettlementPosting& run =
        post("L", dec_settlement_posting_test(1), dec_settlement_posting_test(31), "LIQ", true);
    EXPECT_NE(run.selection.find(" AND LQE.CCOSTO >= '200' AND LQE.CCOSTO <= '200' ORDER BY"),
              std::string::npos)
        << run.selection;
    EXPECT_EQ(testkit::query_value("SELECT DISTINCT EMPLEADO FROM MCN"), "E008");
    // The filter is written for LQE, but the earlier posting lies in MCN, so the same range is
    // carried over to that table's column.
    EXPECT_TRUE(trace_has(" loC:filtradoMCN MCN.CCOSTO >= '200' AND MCN.CCOSTO <= '200'"));

    // A filter the caller wrote itself is refused, and nothing is posted or deleted.
    GLO.FILTRADO = "1 = 1 OR LQE.CCOSTO = '100'";
    const DEMLA::SettlementPosting& refused =
        post("L", dec_settlement_posting_test(1), dec_settlement_posting_test(31), "LIQ", true);
    EXPECT_FALSE(refused.ran);
    EXPECT_TRUE(trace_has("no construido por el sistema"));
    // These are the two lines of the accepted run above. That they are still there shows the
    // refusal comes before the deletion.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "2");
    EXPECT_GT(rt::failure_count(), 0);
}

// Each line has its own amount, state and variable: 0001 has a blank state and no variable, 0020
// has state 2 and B, 0420 has state 1 and S.
TEST_F(SettlementPosting, LinesInKindAndPaymentFormsPostOnlyUnderTheirParameters) {
    line("0001", 100, "");
    line("0020", 10, "2");
    line("0420", 1, "1");
    variable("0420", "Ldf:Especie", "S");
    variable("0020", "Ldf:Especie", "B");
    struct Case {
        const char* parameter;
        const char* posted;  // the concepts whose debit was written
    };
    // With the parameter on, all three lines fit the variable of their concept, so B and S give
    // the same result here. What differs from the blank parameter is 0020, the line of state 2.
    const Case cases[] = {
        {"", "0001 0420"},  // blank: never the lines of state 2
        // On: each concept by its variable: blank never state 2, B only state 2, any
        // other value only state 1.
        {"B", "0001 0020 0420"},
        {"S", "0001 0020 0420"},
    };
    for (const Case& c : cases) {
        parameter("Tosk:ContaEspecielqd", c.parameter);
        post();
        EXPECT_EQ(testkit::query_joined("SELECT CONCEPTO FROM MCN WHERE TIPO = 'DB' ORDER BY "
                                        "CONCEPTO",
                                        "{}", " "),
                  c.posted)
            << c.parameter;
    }
    // The parameter is still "S" from the last case. The sum must stay at the 1 of the first 0420
    // line; with this line it would be 3.
    line("0420", 2, "");  // variable S: not of state 1, never posted
    post();
    EXPECT_EQ(testkit::query_value("SELECT SUM(VALOR) FROM MCN WHERE CONCEPTO = '0420' AND "
                                   "TIPO = 'DB'"),
              "1.0");

    // By payment form: only forms of payment type A.
    parameter("Tosk:ContaEspecielqd", "");
    parameter("Tosk:CntLQEFPD", "S");
    // The header pays by TR. Three steps follow: no row for that form, a row of type B and a row
    // of type A, and only the last one posts.
    testkit::query("DELETE FROM FPF WHERE FORMAPAGO = 'TR'");
    EXPECT_EQ(post().written, 0);
    {
        rt::OpenedHere fpf(FPF);
        FPF.clear();
        FPF.FORMAPAGO = "TR";
        FPF.TIPO_PAGO = "B";
        ASSERT_TRUE(FPF.add()) << rt::driver_message();
    }
    EXPECT_EQ(post().written, 0);
    testkit::query("UPDATE FPF SET TIPO_PAGO = 'A' WHERE FORMAPAGO = 'TR'");
    // The in-kind parameter is blank again, so the line of state 2 stays out. The lines left are
    // 0001 and both of 0420: 3 x 2 = 6.
    EXPECT_EQ(post().written, 6);
}

// The accounts are read from the whole of MCN after each run. The case that expects none also
// relies on the earlier posting being deleted when nothing new is written.
TEST_F(SettlementPosting, TheRulesOfTheRunFollowTheirParameters) {
    line("0001", 1000);
    // A payroll rule of the concept (voucher NOM, IDF_PRV N) joins only with the check box,
    // and, while settlement rules exist, only for the account the concept names.
    struct Case {
        const char* normal;
        const char* account_var;
        const char* multiple;
        const char* filter;
        const char* accounts;
    };
    // In the fourth row the payroll rule adds a second debit. The variable names 510506, yet the
    // line goes to 520506, because the employee's centre 200 belongs to ledger 52.
    const Case cases[] = {
        {"N", "", "N", "", "250505 520506"},
        {"S", "", "N", "", "250505 520506"},
        {"s", "510506", "N", "", "250505 520506"},  // only exactly "S"
        {"S", "510506", "N", "", "250505 520506 520506"},
        {"N", "", "N", "NOM", ""},               // no settlement rule of voucher NOM
        {"N", "", "S", "NOM", "250505 520506"},  // the request's voucher LIQ instead
    };
    for (const Case& c : cases) {
        parameter("CntNormal:Def", c.normal);
        variable("0001", "Ldf:Ccontable", c.account_var);
        parameter("Tosk:UsarMultCbtelqd", c.multiple);
        parameter("Tosk:CbteFilLQE", c.filter);
        post();
        EXPECT_EQ(
            testkit::query_joined("SELECT COD_CONTABLE FROM MCN ORDER BY COD_CONTABLE", "{}", " "),
            c.accounts)
            << c.normal << " " << c.account_var << " " << c.multiple << " " << c.filter;
    }
}

TEST_F(SettlementPosting, TheStructureModeAndTheRuleChooseTheCostCentre) {
    // E008 works in cost centre 200 (ledger 52); the line was settled in 100 (ledger 51).
    line("0001", 1000, "", 0, "100");
    testkit::query(
        "UPDATE CCU SET CCOSTO = '100' WHERE CONCEPTO = '0001' AND TIPO = 'D' AND "
        "COMPROBANTE = 'LIQ'");
    struct Case {
        const char* mode;
        const char* ind_cco;
        const char* debit;  // account and MCN.CCOSTO of the debit
    };
    // Account and stored centre can part: under X with "Empleado" the account follows the
    // employee's centre, 520506, while the line keeps its 100.
    const Case cases[] = {
        {"S", "Movimiento", "520506 200"},  // the employee's, into the line's structure
        {"S", "Empleado", "520506 200"},
        {"S", "Particular", "510506 100"},  // the rule's
        {"", "Movimiento", "520506 200"},
        {"E", "Movimiento", "510506 100"},  // the settlement line's, the line keeps its own
        {"E", "Particular", "510506 100"},
        {"X", "Movimiento", "510506 100"},  // the line's, unchanged
        {"X", "Empleado", "520506 100"},
        {"D", "Movimiento", "510506 100"},  // no novelties: the single line
    };
    for (const Case& c : cases) {
        parameter("Tosk:ReemplzaEstLQD", c.mode);
        // Changes the debit rule alone; the credit rule of the concept is left as it was.
        testkit::query(std::string("UPDATE CCU SET IND_CCO = '") + c.ind_cco +
                       "' WHERE CONCEPTO = '0001' AND TIPO = 'D' AND COMPROBANTE = 'LIQ'");
        post();
        EXPECT_EQ(testkit::query_value("SELECT COD_CONTABLE || ' ' || CCOSTO FROM MCN WHERE "
                                       "TIPO = 'DB'"),
                  c.debit)
            << c.mode << " " << c.ind_cco;
    }
    // Mode D spreads the line over the employee's novelties of the settlement's period, each
    // with its own structure (the substitution is given no cost centre in this mode).
    parameter("Lqe:EnvioDistr", "7");
    {
        rt::OpenedHere nvn(NVN);
        // The period keys are those of the header, 2026, 12 and 2, and the two values add up to
        // the line's 1000.
        for (auto [centre, value] : {std::pair{"100", 300.0}, std::pair{"200", 700.0}}) {
            NVN.clear();
            NVN.EMPLEADO = "E008";
            NVN.TIPO_NOM = "01";
            NVN.CLASE_NOM = "01";
            NVN.ANO = "2026";
            NVN.MES = "12";
            NVN.PERIODO = "2";
            NVN.ENVIO = "7";
            NVN.CONCEPTO = "0001";
            NVN.CCOSTO = centre;
            NVN.VALOR = value;
            ASSERT_TRUE(NVN.add()) << rt::driver_message();
        }
    }
    post();
    // Sorted by amount, so the 300 of centre 100 comes before the 700 of centre 200.
    EXPECT_EQ(testkit::query_joined("SELECT COD_CONTABLE || ' ' || CCOSTO || ' ' || CAST(VALOR "
                                    "AS INTEGER) FROM MCN WHERE TIPO = 'DB' ORDER BY VALOR",
                                    "{}", ", "),
              "510506 100 300, 510506 200 700");
}

// What was paid before is taken off: 1000 - 400 = 600 is posted for 0001. For 0420 the rest is
// 1000 - 1000 = 0, so nothing is posted, and the concept is traced with the message used for a
// concept without rules.
TEST_F(SettlementPosting, AReSettlementPostsWhatItAdds) {
    const std::int32_t again = header("E008", "2", dec_settlement_posting_test(11), "1");
    line("0001", 1000, "", again, "200", 400);
    line("0420", 1000, "", again, "200", 1000);
    post();
    EXPECT_EQ(lines("TIPO = 'DB'"), "0001 DB 520506 600 200 E008 1010000008");
    EXPECT_TRUE(trace_has("0420 Para el empleado E008 NO TIENE PARAMETRIZACION CONTABLE"));
}

TEST_F(SettlementPosting, ATemplateSpreadsTheLineOverItsShares) {
    line("0001", 1000);
    // The distribution needs both parameters, and the index named here has to match the INDICETRC
    // of the template row.
    parameter("Ferto:DistriZDV", "SUCURSAL");
    parameter("Ldf:CnsDNOM", "S");
    parameter("Tosk:ReemplzaEstLQD", "E");
    // Replaces the template T1 and its shares. An ASSERT inside a lambda leaves just the lambda,
    // so the test would go on after a failed insert, though marked as failed.
    auto templ = [](const char* kind, std::vector<std::pair<const char*, double>> shares) {
        testkit::query("DELETE FROM DNOM");
        testkit::query("DELETE FROM DNOX");
        rt::OpenedHere dnom(DNOM), dnox(DNOX);
        DNOM.clear();
        DNOM.CNSDNOM = "T1";
        DNOM.TIPO = "Empleado";
        DNOM.INDICETRC = "SUCURSAL";
        DNOM.CODIGO = "E008";
        DNOM.TPDISTRIBUYE = kind;
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
        for (const auto& [code, percentage] : shares) {
            DNOX.clear();
            DNOX.CNSDNOM = "T1";
            DNOX.CODIGODIST = code;
            DNOX.PORCENTAJE = percentage;
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    };
    auto debits = [] {
        // Read in the order of the line numbers, so the order of the shares is checked as well. A
        // line without a branch shows as ":1000".
        return testkit::query_joined(
            "SELECT SUCURSAL || ':' || CAST(VALOR AS INTEGER) FROM MCN "
            "WHERE TIPO = 'DB' ORDER BY CNSMCN",
            "{}", " ");
    };
    struct Case {
        const char* kind;
        std::vector<std::pair<const char*, double>> shares;
        const char* debits;
    };
    // In the second row 70 + 60 passes 100, so B is cut to 30 and gets 300, and C gets no line. In
    // the third, A and B take 333 each and C the remainder, 1000 - 666 = 334.
    const Case cases[] = {
        // 80 %: a filler of 20 with the codes of the last share, which takes the remainder.
        {"DISTRIBUIR", {{"A", 50}, {"B", 30}}, "A:500 B:300 B:200"},
        // 130 %: the share that passes 100 is cut, the later ones dropped.
        {"DISTRIBUIR", {{"A", 70}, {"B", 60}, {"C", 10}}, "A:700 B:300"},
        {"DISTRIBUIR", {{"A", 33.3}, {"B", 33.3}, {"C", 33.4}}, "A:333 B:333 C:334"},
        // A template that does not distribute: the single line, and one trace line.
        {"IGUAL", {{"A", 100}}, ":1000"},
    };
    for (const Case& c : cases) {
        templ(c.kind, c.shares);
        testkit::query("UPDATE LQD SET SUC_CIA = '' ");
        post();
        EXPECT_EQ(debits(), c.debits) << c.kind;
    }
    EXPECT_TRUE(trace_has(" Plantilla T1 del empleado E008 no es de tipo DISTRIBUIR"));
    // No usable template: its trace line, and the single line.
    testkit::query("UPDATE DNOM SET CODIGO = 'E001'");
    post();
    EXPECT_EQ(debits(), ":1000");
    EXPECT_TRUE(trace_has(" nO ENCONTRO Dnom:CnsDnom  PARA loc:CnsDNOM"));
}

// The range from the 5th to the 20th of December makes each source of the period recognisable: N
// gives the from-day 05, S the to-day 20, M the month 12 and P the period 02 of the settlement.
// The day stays 05 in all four.
TEST_F(SettlementPosting, ThePeriodDayFollowsItsParameter) {
    line("0001", 1000);
    const struct {
        const char* parameter;
        const char* period;
    } cases[] = {{"N", "05"}, {"S", "20"}, {"M", "12"}, {"P", "02"}};
    for (const auto& c : cases) {
        parameter("Tosk:FechaPRD", c.parameter);
        post("L", dec_settlement_posting_test(5), dec_settlement_posting_test(20));
        // DISTINCT must come down to one value, so debit and credit have to agree.
        EXPECT_EQ(testkit::query_value("SELECT DISTINCT DIA || ' ' || PERIODO_N FROM MCN"),
                  std::string("05 ") + c.period)
            << c.parameter;
    }
}

TEST_F(SettlementPosting, TheThirdPartyComesFromTheRuleOrTheAccountsRows) {
    line("1001", 100);
    // Changes the third party of the credit rule alone, so the tests below look at the credit line
    // and not at the debit.
    auto rule = [](const char* ind, const char* nit) {
        testkit::query(std::string("UPDATE CCU SET IND_TERCERO = '") + ind + "', NIT = '" + nit +
                       "' WHERE CONCEPTO = '1001' AND TIPO = 'C' AND COMPROBANTE = 'LIQ'");
    };
    auto credit = [] {
        return testkit::query_value(
            "SELECT IDTERCERO || '/' || NIT FROM MCN WHERE CONCEPTO = '1001' AND TIPO = 'CR'");
    };
    struct Case {
        const char* ind;
        const char* nit;
        const char* mode;   // "Demla:CntLEQNit"
        const char* docto;  // "Tosk:ContDocto"
        const char* third;
    };
    // The expected text is the id and the tax number. With N or a blank indicator both stay empty
    // even though the rule has a number, 900. With E the id is the employee's code, or the
    // identity number when "Tosk:ContDocto" is "S".
    const Case cases[] = {
        {"N", "900", "%", "N", "/"},
        {"", "900", "%", "N", "/"},
        {"E", "", "%", "N", "E008/1010000008"},
        {"T", "900100009", "%", "N", "900100009/900100009"},
        {"T", "%SA%", "%", "N", "800251440/800251440"},  // the lookup resolves the entity
        {"X", "%,SA%", "", "N", "800251440/800251440"},  // the affiliation of service SA
        {"X", "%,ZZ%", "", "N", "%,ZZ%/%,ZZ%"},          // none: the pattern stays
        {"E", "", "%", "S", "1010000008/1010000008"},    // the identity number as id
        {"N", "", "%", "S", "/"},
    };
    for (const Case& c : cases) {
        rule(c.ind, c.nit);
        parameter("Demla:CntLEQNit", c.mode);
        parameter("Tosk:ContDocto", c.docto);
        post();
        EXPECT_EQ(credit(), c.third) << c.ind << " " << c.nit << " " << c.mode;
    }
    // Back to the employee's code as id. The rule itself is left at N with no number by the last
    // case, so any third party seen from here on comes from the PUCR rows.
    parameter("Tosk:ContDocto", "N");

    // By the account's PUCR rows: modules CXC and CONTABILIDAD never give it, a voucher
    // pattern applies only to its voucher, a blank indicator stops, the last row wins.
    parameter("Tosk:BuscarPro", "S");
    // The rows add up: each call leaves the earlier ones in place. Their module names never go
    // down from one call to the next, which keeps the row added last also last by module.
    auto pucr = [](const char* module, const char* voucher, const char* ind, const char* nit) {
        rt::OpenedHere t(PUCR);
        PUCR.clear();
        PUCR.CUENTA = "237005";
        PUCR.INDMODULO = module;
        PUCR.COMPROBANTE = voucher;
        PUCR.IND_TERCERO = ind;
        PUCR.NIT = nit;
        ASSERT_TRUE(PUCR.add()) << rt::driver_message();
    };
    pucr("CXC", "", "T", "111");
    post();
    EXPECT_EQ(credit(), "/");
    // The run posts under LIQ, which the pattern NOM% does not match, so the credit still has no
    // third party. The next row, with LIQ%, gives it 333.
    pucr("CXP", "NOM%", "T", "222");
    post();
    EXPECT_EQ(credit(), "/");
    pucr("CXP", "LIQ%", "T", "333");
    post();
    EXPECT_EQ(credit(), "333/333");
    pucr("OTRO", "", "E", "");
    post();
    EXPECT_EQ(credit(), "E008/1010000008");
    // The blank indicator does not clear what was found: the employee from the row before stays.
    pucr("ZZZ", "", "", "");
    pucr("ZZZZ", "", "T", "444");  // after the blank indicator: never reached
    post();
    EXPECT_EQ(credit(), "E008/1010000008");
}

// Follows one posting through replacement, a refused deletion, refused inserts and a run with
// nothing to post. Each step starts from the MCN rows the step before left, so the order of the
// blocks matters.
TEST_F(SettlementPosting, ASecondPostingReplacesTheFirstWholeOrNotAtAll) {
    line("0001", 1000);
    line("1200", 50);
    ASSERT_EQ(post().written, 4);
    // A posting of another voucher is not touched by the replacement.
    testkit::query(
        "INSERT INTO MCN (COMPROBANTE, ANO, MES, ANO_N, MES_N, DIA, DOCTO_REF, VALOR, "
        "TIPO) VALUES ('NOM', '2026', '12', '2026', '12', '01', 'Definitv', 5, 'DB')");
    const DEMLA::SettlementPosting& again = post();
    EXPECT_EQ(again.deleted, 4);
    EXPECT_EQ(again.written, 4);
    // The four new lines and the one of voucher NOM.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "5");

    // The deletion refused: nothing deleted, nothing new, counted.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "DELETE", "no se borra"));
    const long before = rt::failure_count();
    // The count of 5 below means that the earlier four lines survive whole when their deletion
    // fails.
    const DEMLA::SettlementPosting& refused = post();
    EXPECT_TRUE(refused.rolled_back);
    EXPECT_EQ(refused.written, 0);
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "5");
    // The refusal stays in force until it is lifted; the next step needs the deletion to work
    // again.
    ASSERT_TRUE(testkit::allow_writes("MCN"));

    // A line the database refuses is a failure, never a line written.
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe", "NEW.CONCEPTO = '1200'"));
    const DEMLA::SettlementPosting& partial = post();
    // Concept 0001 gets its two lines and both lines of 1200 are refused. The four earlier lines
    // are gone by now, so MCN holds these two and the NOM line.
    EXPECT_EQ(partial.written, 2);
    EXPECT_EQ(partial.failures, 2);
    EXPECT_TRUE(trace_has(" ERROR ADD MCN "));
    ASSERT_TRUE(testkit::allow_writes("MCN"));

    // Nothing to post: the earlier posting still goes, and the run says nothing was made in
    // its place, a failure.
    testkit::query("UPDATE LQE SET ESTADO = '0'");
    const long failures = rt::failure_count();
    const DEMLA::SettlementPosting& none = post();
    EXPECT_EQ(none.written, 0);
    // The two lines that the partial run wrote, the same number the message names.
    EXPECT_EQ(none.deleted, 2);
    EXPECT_EQ(none.failures, 1);
    EXPECT_EQ(rt::failure_count() - failures, 1);
    EXPECT_TRUE(
        trace_has("Contabilización de liquidaciones no generada: se borró la anterior (2 "
                  "líneas) y no se escribió ninguna línea en su lugar (Revise)"));
    // Two blanks and not an empty text: str() keeps the full width of the field. They mark a run
    // that posted nothing.
    EXPECT_EQ(TOSK::MOD.DIA_A.str(), "  ");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "1");
    // Again with nothing there: nothing to do, no failure.
    const DEMLA::SettlementPosting& nothing = post();
    EXPECT_EQ(nothing.deleted, 0);
    EXPECT_EQ(nothing.failures, 0);
    EXPECT_TRUE(DEMLA::settlement_posting_found_nothing(nothing));
}

// The window keeps its own voucher, dates and check boxes, but takes the year and month from the
// globals of TOSK, so both have to be set for each check.
TEST_F(SettlementPosting, TheWindowShowsAcceptOnlyWhenItCanRun) {
    line("0001", 1000);
    set_web_host(false);
    ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "demla:WicContLQE", true,
                            true, true, false));
    DEMLA::SettlementWindow w;
    ASSERT_TRUE(w.open());
    EXPECT_EQ(w.caption, "Proceso de Contabilización de Liquidaciones Definitivas ");
    EXPECT_EQ(w.voucher, "LIQ");
    EXPECT_FALSE(w.use_payroll_rules);
    EXPECT_FALSE(w.use_payroll_rules_enabled);
    // The year accepted fills the open month and its calendar dates.
    TOSK::MOD.MES_M = "";
    EXPECT_FALSE(w.accept_visible());
    ASSERT_TRUE(w.accept_year("2026"));
    EXPECT_EQ(TOSK::MOD.MES_M.clip(), "12");
    EXPECT_EQ(w.from, dec_settlement_posting_test(1));
    EXPECT_EQ(w.to, dec_settlement_posting_test(31));
    EXPECT_TRUE(w.accept_visible());
    struct Case {
        const char* voucher;
        const char* cbte_ccu;
        rt::Date from;
        const char* month;
        bool visible;
    };
    // Each hidden case lacks one thing: the voucher, the from-date or the month. A missing voucher
    // is accepted when the rules supply it.
    const Case cases[] = {
        {"LIQ", "N", dec_settlement_posting_test(1), "12", true},
        {"", "N", dec_settlement_posting_test(1), "12", false},
        {"", "S", dec_settlement_posting_test(1), "12", true},
        {"LIQ", "N", rt::Date(), "12", false},
        {"LIQ", "N", dec_settlement_posting_test(1), "", false},
    };
    for (const Case& c : cases) {
        parameter("Demla:CbteCCULQE", c.cbte_ccu);
        w.voucher = c.voucher;
        w.from = c.from;
        TOSK::MOD.MES_M = c.month;
        EXPECT_EQ(w.accept_visible(), c.visible) << c.voucher << c.cbte_ccu << c.month;
    }
    // The last case left the month blank, and accept() below needs a complete window.
    parameter("Demla:CbteCCULQE", "N");
    w.voucher = "LIQ";
    w.from = dec_settlement_posting_test(1);
    TOSK::MOD.MES_M = "12";
    // Outside the web host the earlier posting is deleted only after the question.
    w.accept();
    EXPECT_EQ(DEMLA::last_settlement_posting().written, 2);
    // The lines of the first accept() are there now, so the question is asked. The answer no
    // leaves both in place and gives the run a refusal text.
    ui_->question_answers = {false};
    w.accept();
    EXPECT_EQ(DEMLA::last_settlement_posting().refusal,
              "La contabilización ya existe y no se borró");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "2");
    // "S" exactly turns the payroll rules' check box on; "s" does not.
    for (const char* v : {"S", "s"}) {
        parameter("CntNormal:Def", v);
        // A new window is opened for each value, because the check box takes its state from the
        // parameter at opening.
        DEMLA::SettlementWindow x;
        ASSERT_TRUE(x.open());
        EXPECT_EQ(x.use_payroll_rules, std::string(v) == "S") << v;
        EXPECT_EQ(x.use_payroll_rules_enabled, std::string(v) == "S") << v;
    }
    // The outside library instead of the posting: nothing deleted or written, and a missing
    // accounting calendar is said first.
    w.external_library = true;
    // There is no calendar for 2031. The message joins that year with the month still set, 12.
    TOSK::MOD.ANO_A = "2031";
    w.accept();
    EXPECT_TRUE(trace_has("CALENDARIO CONTABLE NO UBICADO 203112 COMPANIA " +
                          std::string(demo::kDemoCompany)));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "2");
    w.external_library = false;
    TOSK::MOD.ANO_A = "2026";
    // A cancelled classification window posts nothing.
    PEKA::set_classification_answer(false);
    w.classified = true;
    ui_->question_answers = {true};
    w.accept();
    EXPECT_FALSE(DEMLA::last_settlement_posting().ran);
    PEKA::set_classification_answer(true);
}

// The grouping APLZ holds 0001 but not 1200, so a filtered run writes 2 lines and an unfiltered
// one 4.
TEST_F(SettlementPosting, ThePostponedGroupingFiltersOnlyInTheWindow) {
    line("0001", 1000);
    line("1200", 50);
    testkit::query("INSERT INTO CAD (AGRUPACION, CONCEPTO) VALUES ('APLZ', '0001')");
    parameter("Lqe:AgrSalenAplz", "APLZ");
    parameter("liq:CtrolRet", "X");
    // A request never reads it.
    EXPECT_EQ(post().written, 4);
    set_web_host(false);
    ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "demla:WicContLQE", true,
                            true, true, false));
    // Opens a new window for each run, so that changed parameters are read afresh, and returns the
    // number of lines written.
    auto window = [&] {
        DEMLA::SettlementWindow w;
        EXPECT_TRUE(w.open());
        EXPECT_TRUE(w.accept_year("2026"));
        w.accept();
        return DEMLA::last_settlement_posting().written;
    };
    EXPECT_EQ(window(), 2);
    EXPECT_NE(DEMLA::last_settlement_posting().selection.find(
                  " AND  LQD.CONCEPTO IN ( SELECT CONCEPTO FROM CAD WHERE AGRUPACION = 'APLZ')"),
              std::string::npos);
    // With "N" the grouping is still set, but the filter is no longer applied and both concepts
    // are posted.
    parameter("liq:CtrolRet", "N");
    EXPECT_EQ(window(), 4);
}

// With no voucher in the request, the deletion cannot be limited to one. It takes the day's
// settlement lines under other vouchers too, here the NOM line, which a request naming LIQ leaves
// alone.
TEST_F(SettlementPosting, TheRulesVouchersReplaceEverySettlementPostingOfTheDay) {
    line("0001", 1000);
    testkit::query(
        "INSERT INTO MCN (COMPROBANTE, ANO, MES, ANO_N, MES_N, DIA, DOCTO_REF, VALOR, "
        "TIPO) VALUES ('NOM', '2026', '12', '2026', '12', '01', 'Definitv', 5, 'DB')");
    parameter("Demla:CbteCCULQE", "S");
    const DEMLA::SettlementPosting& run =
        post("L", dec_settlement_posting_test(1), dec_settlement_posting_test(31), "");
    EXPECT_EQ(run.deleted, 1);
    EXPECT_EQ(testkit::query_joined("SELECT DISTINCT COMPROBANTE FROM MCN", "{}", " "), "LIQ");
}

// The parameter names one employee for the debug lines and changes nothing in the posting: both
// settlements are written, 2 x 2 = 4 lines.
TEST_F(SettlementPosting, TheEmployeesDebugLinesAreOnlyHis) {
    line("0001", 1000);
    const std::int32_t other = header("E001", "2", dec_settlement_posting_test(11));
    line("0001", 2000, "", other, "100");
    parameter("Mcn:DebugDefEmp", "E008");
    post();
    EXPECT_TRUE(trace_has(" BUSCAR EL EMPLEADO E008"));
    EXPECT_FALSE(trace_has(" BUSCAR EL EMPLEADO E001"));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "4");
}

}  // namespace
