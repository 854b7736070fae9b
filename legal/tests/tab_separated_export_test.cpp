// The special TAB-separated export on movement rows of the test: the plain layout (one line
// per group, the net of the group's third party and account in its voucher, the paying third
// party by side, "30" and the month as the document code), the fees layout of a voucher that
// posts fees, the bridge account, a payroll period, and the file handling (an earlier file
// kept by a failed run, emptied or continued, a folder that does not exist).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/mcn.h"
#include "demo/params.h"
#include "legal/export/tab_separated.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

std::vector<std::string> file_lines_tab(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string tabbed(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i == 0 ? "" : "\t") + fields[i];
    return s;
}

struct MovementRow {
    const char* voucher = "NOM";
    const char* account = "510506";
    const char* side = "DB";
    double value = 0;
    const char* nit = "1010";
    const char* dept = "";
    const char* description = "";
    const char* period = "1";
    const char* third_party_type = "";
    const char* loan = "";
    const char* fiscal = "";
    double base = 0;
};

class TabSeparatedExport : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        GLO.CIAUSR = "01";
        out_ = dir_.path() + "/especial.txt";
        TOSK::MOD.ANO_A = "2024";
        TOSK::MOD.MES_M = "05";
        TOSK::MOD.NOMINA = 0;
        TOSK::MOD.CBTE = "NOM";
        TOSK::MOD.OUPUT = out_;
        TOSK::MOD.BORRA = "S";
        TOSK::MOD.IDTERCERO = "900000001";
        TOSK::MOD.CPTO_FCT = "nomina mayo";
        TOSK::MOD.CTA_PUENTE = "";
    }
    void add(const MovementRow& m) {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = "01";
        MCN.COMPROBANTE = m.voucher;
        MCN.ANO = "2024";
        MCN.MES = "05";
        MCN.DIA = "31";
        MCN.F_TRANS = rt::make_date(5, 31, 2024);
        MCN.COD_CONTABLE = m.account;
        MCN.TIPO = m.side;
        MCN.VALOR = m.value;
        MCN.NIT = m.nit;
        MCN.IDTERCERO = m.nit;
        MCN.DPTO = m.dept;
        MCN.DESCRIPCION = m.description;
        MCN.TIPO_NOM = "01";
        MCN.CLASE_NOM = "01";
        MCN.ANO_N = "2024";
        MCN.MES_N = "05";
        MCN.PERIODO_N = m.period;
        MCN.TIPOTERCERO = m.third_party_type;
        MCN.N_PRESTAMO = m.loan;
        MCN.COD_FISCAL = m.fiscal;
        MCN.BASE = m.base;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // A month of a payroll voucher, another voucher's row, and a bridge account.
    void payroll_month() {
        add({.account = "510506",
             .value = 1234.5,
             .dept = "10",
             .description = "Salario basico de mayo de dos mil veinticuatro"});
        add({.account = "250505", .side = "CR", .value = 1000, .description = "Neto a pagar"});
        add({.account = "250505", .side = "DB", .value = -0.4, .description = "Ajuste"});
        add({.account = "999999", .side = "CR", .value = 234.1, .description = "Puente"});
        add({.voucher = "PRI", .account = "510506", .value = 50, .description = "Prima"});
    }
    const DEMLA::SpecialOutcome& run() {
        DEMLA::EXPMCNESP();
        return DEMLA::last_special_export();
    }
    std::string out_;
};

// The plain line: date, third party, net, concept, account, department, paying third party,
// document, description, side, amount and two blank fields (the file drops the last blank).
std::string plain_special(const char* account, const char* dept, const char* net, const char* payer,
                          const char* description, const char* side, const char* amount,
                          const char* nit = "1010") {
    return tabbed({"2024/05/31", nit, net, "NOMINA MAYO", account, dept, payer, "3005", description,
                   side, amount, " ", ""});
}

TEST_F(TabSeparatedExport, PlainLayoutOneLinePerGroupOfTheVoucher) {
    payroll_month();
    TOSK::MOD.CTA_PUENTE = "999999";
    const DEMLA::SpecialOutcome& r = run();
    EXPECT_EQ(r.failures, 0) << r.statement;
    EXPECT_FALSE(r.fees);
    const std::vector<std::string> expected = {
        // A credit pays its own third party; the net of 250505 is 1000 - 0.4 both sides added.
        plain_special("250505", "", "1000", "1010", "NETO A PAGAR", "2", "1000"),
        // -0.4 rounds to 0; a debit is paid by the master third party.
        plain_special("250505", "", "1000", "900000001", "AJUSTE", "1", "0"),
        // 1234.5 rounds away from zero; the description is its first 30 characters, clipped.
        plain_special("510506", "10", "1235", "900000001", "SALARIO BASICO DE MAYO DE DOS", "1",
                      "1235"),
    };
    EXPECT_EQ(file_lines_tab(out_), expected);
    EXPECT_EQ(r.lines.size(), 3u);
    // The document code joins texts on every engine: "30" and "05", not 35.
    EXPECT_NE(r.statement.find("'30' || MCN.MES"), std::string::npos) << r.statement;
    EXPECT_NE(r.statement.find("MCN.COD_CONTABLE <> '999999'"), std::string::npos);
}

TEST_F(TabSeparatedExport, WithoutVoucherOrBridgeEveryVoucherHasItsOwnNet) {
    payroll_month();
    TOSK::MOD.CBTE = "";
    const DEMLA::SpecialOutcome& r = run();
    EXPECT_EQ(r.failures, 0) << r.statement;
    const std::vector<std::string> expected = {
        plain_special("250505", "", "1000", "1010", "NETO A PAGAR", "2", "1000"),
        plain_special("250505", "", "1000", "900000001", "AJUSTE", "1", "0"),
        plain_special("510506", "10", "1235", "900000001", "SALARIO BASICO DE MAYO DE DOS", "1",
                      "1235"),
        plain_special("999999", "", "234", "1010", "PUENTE", "2", "234"),
        // The other voucher's 510506 nets its own row only.
        plain_special("510506", "", "50", "900000001", "PRIMA", "1", "50"),
    };
    auto lines = file_lines_tab(out_);
    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
    // NOM's groups come before PRI's (the voucher orders the groups).
    EXPECT_EQ(lines, std::vector<std::string>(
                         {expected[0], expected[1], expected[2], expected[3], expected[4]}));
}

TEST_F(TabSeparatedExport, FeesLayoutOnlyForTheVoucherThatPostsFees) {
    // An invoice of fees: the expense with its base, the withholding and the payable.
    const MovementRow fees[] = {
        {.voucher = "HON",
         .account = "511025",
         .side = "DB",
         .value = 1000000,
         .nit = "800123",
         .dept = "ADM",
         .description = "Honorarios asesoria juridica",
         .third_party_type = "2",
         .loan = "FAC-0012345",
         .fiscal = "RF01",
         .base = 1000000},
        {.voucher = "HON",
         .account = "236515",
         .side = "CR",
         .value = 110000,
         .nit = "800123",
         .description = "Retencion honorarios",
         .third_party_type = "3",
         .loan = "FAC-0012345",
         .fiscal = "RF01"},
        {.voucher = "HON",
         .account = "233525",
         .side = "CR",
         .value = 890000,
         .nit = "800123",
         .description = "Honorarios por pagar",
         .third_party_type = "3",
         .loan = "FAC-0012345"},
    };
    for (const MovementRow& m : fees) add(m);
    parameter("Demla:ExpMCNHon", "");
    parameter("Demla:ExpMCNHonHON", "s");
    TOSK::MOD.CBTE = "HON";
    const DEMLA::SpecialOutcome& r = run();
    EXPECT_EQ(r.failures, 0) << r.statement;
    EXPECT_TRUE(r.fees);
    auto line = [](const char* account, const char* dept, const char* description, const char* side,
                   const char* amount, const char* fiscal, const char* base) {
        return tabbed({"2024/05/31", rt::fit_fixed("800123", 11), "1000000",
                       rt::fit_fixed("NOMINA MAYO", 30), rt::fit_fixed(account, 12),
                       rt::fit_fixed(dept, 4), rt::fit_fixed("800123", 11), "0012345",
                       rt::fit_fixed(description, 30), side, amount, rt::fit_fixed(fiscal, 2),
                       base});
    };
    // In the order of the type of third party, then the account; the third column is the
    // net of the payee's rows of type 3 of the invoice, whatever their account.
    const std::vector<std::string> expected = {
        line("511025", "ADM", "HONORARIOS ASESORIA JURIDICA", "1", "1000000", "RF", "1000000"),
        line("233525", "", "HONORARIOS POR PAGAR", "2", "890000", "", "0"),
        line("236515", "", "RETENCION HONORARIOS", "2", "110000", "RF", "0"),
    };
    EXPECT_EQ(file_lines_tab(out_), expected);

    // The same rows under a voucher without the setting: the plain layout.
    {
        rt::OpenedHere mcn(MCN);
        ASSERT_TRUE(MCN.send_sql("UPDATE MCN SET COMPROBANTE = 'NOM'")) << rt::driver_message();
    }
    TOSK::MOD.CBTE = "NOM";
    const DEMLA::SpecialOutcome& p = run();
    EXPECT_FALSE(p.fees);
    ASSERT_EQ(file_lines_tab(out_).size(), 3u);
    EXPECT_EQ(file_lines_tab(out_)[0],
              plain_special("233525", "", "890000", "800123", "HONORARIOS POR PAGAR", "2", "890000",
                            "800123"));
}

TEST_F(TabSeparatedExport, APayrollPeriodRestrictsTheRows) {
    add({.account = "510506", .value = 100, .description = "Primera quincena", .period = "1"});
    add({.account = "510506", .value = 200, .description = "Segunda quincena", .period = "2"});
    struct Case {
        std::uint8_t by_payroll;
        const char* period;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {1, "2", {plain_special("510506", "", "200", "900000001", "SEGUNDA QUINCENA", "1", "200")}},
        // Without the payroll switch the period typed restricts nothing.
        {0,
         "2",
         {plain_special("510506", "", "300", "900000001", "PRIMERA QUINCENA", "1", "100"),
          plain_special("510506", "", "300", "900000001", "SEGUNDA QUINCENA", "1", "200")}},
    };
    for (const Case& c : cases) {
        TOSK::MOD.NOMINA = c.by_payroll;
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = "2024";
        GLO.MES = "05";
        GLO.PRD = c.period;
        const DEMLA::SpecialOutcome& r = run();
        EXPECT_EQ(r.failures, 0) << r.statement;
        EXPECT_EQ(file_lines_tab(out_), c.lines) << int(c.by_payroll);
    }
}

TEST_F(TabSeparatedExport, TheFileIsReplacedOnlyByARunThatEndedWell) {
    payroll_month();
    {
        std::ofstream old(out_, std::ios::binary);
        old << "anterior\r\n";
    }
    // "N" continues the earlier file.
    TOSK::MOD.BORRA = "N";
    TOSK::MOD.CTA_PUENTE = "999999";
    const DEMLA::SpecialOutcome& kept = run();
    EXPECT_EQ(kept.failures, 0);
    auto lines = file_lines_tab(out_);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "anterior");

    // A statement the database refuses stops the run, counted; the earlier file stays.
    {
        rt::OpenedHere mcn(MCN);
        ASSERT_TRUE(MCN.send_sql("ALTER TABLE MCN RENAME COLUMN N_PRESTAMO TO N_PRESTAMO_X"))
            << rt::driver_message();
    }
    parameter("Demla:ExpMCNHonNOM", "S");
    TOSK::MOD.BORRA = "S";
    const DEMLA::SpecialOutcome& refused = run();
    EXPECT_GT(refused.failures, 0);
    EXPECT_TRUE(refused.lines.empty());
    EXPECT_EQ(file_lines_tab(out_), lines);

    // A folder that cannot be written (only a user other than root is kept out): stopped,
    // counted, the earlier file kept.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
        const DEMLA::SpecialOutcome& locked = run();
        ::chmod(dir_.path().c_str(), 0755);
        EXPECT_GT(locked.failures, 0);
        EXPECT_EQ(file_lines_tab(out_), lines);
    }

    // A folder that does not exist: stopped, counted, nothing written.
    TOSK::MOD.OUPUT = dir_.path() + "/no-existe/especial.txt";
    const DEMLA::SpecialOutcome& missing = run();
    EXPECT_GT(missing.failures, 0);
    EXPECT_TRUE(trace_has(" ERROR AL VACIAR ARCHIVO "));
}

TEST_F(TabSeparatedExport, NoRowsLeavesAnEmptiedFileAndSaysSo) {
    payroll_month();
    {
        std::ofstream old(out_, std::ios::binary);
        old << "anterior\r\n";
    }
    TOSK::MOD.CBTE = "VAC";
    const DEMLA::SpecialOutcome& r = run();
    EXPECT_EQ(r.failures, 0);
    EXPECT_TRUE(file_lines_tab(out_).empty());
    ASSERT_EQ(r.always_lines.size(), 1u);
    EXPECT_EQ(r.always_lines[0].rfind(" Exportacion No Generada SELECT (SELECT SUM(M2.VALOR)", 0),
              0u);
}

TEST_F(TabSeparatedExport, TheTraceSwitchShowsTheStatementAndTheBreaks) {
    payroll_month();
    parameter("Demla:ExpMCNEsp", "1");
    const DEMLA::SpecialOutcome& r = run();
    EXPECT_EQ(r.lines.size(), 4u);
    EXPECT_TRUE(trace_has(" GLO:FILTRADO SELECT (SELECT SUM(M2.VALOR) FROM MCN M2 WHERE "));
    EXPECT_TRUE(trace_has(" LOC:FILTRADO4"));
    // The first group's key, a change of third party and account, and the end.
    EXPECT_TRUE(trace_has(" Rompimiento 2 1010250505 ROMPIMIENTO 1 1010250505"));
    EXPECT_TRUE(trace_has(" Cambio Rompimiento 1 1010510506 Rompimiento 2 1010250505 NETO"));
    EXPECT_TRUE(trace_has(" FINALIZANDO PROCESO"));
    // Without the switch only what is always written.
    parameter("Demla:ExpMCNEsp", "0");
    const std::size_t before = trace().size();
    run();
    EXPECT_EQ(trace().size(), before);
}

TEST_F(TabSeparatedExport, AnEmptyMovementIsTold) {
    const DEMLA::SpecialOutcome& r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.refusal, "No hay movimiento contable Disponible");
    EXPECT_GT(r.failures, 0);
    EXPECT_TRUE(trace_has("No hay movimiento contable Disponible Error de Informacion"));
}

}  // namespace
