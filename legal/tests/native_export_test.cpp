// The native export on movement rows of the test, each group laid out as a native line by
// the test's own line builder: the voucher-line queue, the batch in MCP and MCH with its
// batch identification, its one transaction and bounded retries, the check of mode 1, and
// the procedures the batch is handed to (recorded by procedures of the test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/dialect.h"
#include "data/globals.h"
#include "data/procedures.h"
#include "data/tables/cpc.h"
#include "data/tables/mcn.h"
#include "data/tables/plt.h"
#include "demo/params.h"
#include "legal/export/expmcn.h"
#include "legal/frame/outside.h"
#include "legal/ledgers/gp/exporter.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

// A text placed at a 1-based column of the native line.
void put(std::string& line, int column, int width, const std::string& value) {
    if (line.size() < 1143) line.resize(1143, ' ');
    std::string v = value.substr(0, std::min<std::size_t>(value.size(), width));
    v.resize(static_cast<std::size_t>(width), ' ');
    line.replace(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width), v);
}

struct Recorded {
    std::string statement;
    std::vector<std::string> arguments;
};

class NativeExport : public testkit::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        GLO.CIAUSR = "01";
        GLO.USUARIO = "ana";
        TOSK::MOD.FILE = "";
        // No payables batch number unless the test names one (another test in the same
        // process may have left its own).
        TOSK::MOD.LOTE2 = "";
        policy();
        // The period's end date, as the window leaves CPC's buffer.
        CPC.FECHAFIN = rt::make_date(12, 31, 2026);
        DEMLA::set_line_builder([this](DEMLA::ExportRun& r) {
            std::string line;
            put(line, 2, 20, rt::clip(r.rgt("COMPROBANTE")));
            put(line, 22, 20, rt::clip(r.rgt("DOCUMENTO")));
            put(line, 192, 30, rt::clip(r.rgt("COD_CONTABLE")));
            put(line, 222, 20, rt::clip(r.rgt("NIT")));
            put(line, 242, 60, rt::clip(r.rgt("DESCRIPCION")));
            put(line, 302, 20, rt::num_text(r.W_VALOR));
            put(line, 322, 10,
                rt::num_text(r.rgt("HORAS").empty() ? 0 : rt::to_number(r.rgt("HORAS"))));
            put(line, 332, 2, side_of_(rt::clip(r.rgt("TIPO"))));
            put(line, 358, 10, rt::num_text(rt::to_number(r.rgt("BASE"))));
            put(line, 422, 20, rt::clip(r.rgt("CCOSTO")));
            put(line, 597, 16, rt::clip(r.rgt("N_CHEQUE")));
            put(line, 48, 8, date_);
            if (extra_) extra_(r, line);
            r.ARC_R = line;
        });
        account("5105");
        account("2505");
        parameter("Tosk:NativaMCH", "2");
        parameter("Tosk:Sologenera", "1");  // the batch only: no procedure
        parameter("Puc:CnsPUC", "");
        data::unregister_procedures();
    }
    void TearDown() override {
        DEMLA::set_line_builder({});
        data::unregister_procedures();
        DbTest::TearDown();
    }
    void policy() {
        rt::OpenedHere plt(PLT);
        PLT.clear();
        PLT.POLITICA = "NAT";
        PLT.ORDEN = "MCN:CNSMCN";
        PLT.ROMPIMIENTO = "MCN:CNSMCN";
        PLT.PRIMARIO = "MCN";
        PLT.TIPO = "Exportacion";
        ASSERT_TRUE(PLT.add()) << rt::driver_message();
    }
    void account(const std::string& code, const std::string& index = "") {
        testkit::query("INSERT INTO PUC (CUENTA, NOMCUENTA, CNSPUC_GP) VALUES ('" + code +
                       "', 'Cuenta " + code + "', '" + index + "')");
    }
    void row(const char* account, const char* side, double value, const char* nit = "900",
             const char* employee = "E001", const char* cheque = "", const char* voucher = "NOM") {
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPANIA = "01";
        MCN.COMPROBANTE = voucher;
        MCN.ANO = "2026";
        MCN.MES = "12";
        MCN.DIA = "15";
        MCN.COD_CONTABLE = account;
        MCN.TIPO = side;
        MCN.VALOR = value;
        MCN.BASE = value / 10;
        MCN.HORAS = value / 100;
        MCN.NIT = nit;
        MCN.IDTERCERO = nit;
        MCN.EMPLEADO = employee;
        MCN.CONCEPTO = "0001";
        MCN.N_CHEQUE = cheque;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    const DEMLA::ExportOutcome& run() {
        rt::OpenedHere plt(PLT);
        PLT.clear();
        PLT.POLITICA = "NAT";
        PLT.get(PLT.PLTLLAVE);
        TOSK::MOD.ARCHIVO = "NAT";
        TOSK::MOD.COMPROBANTE = "";
        TOSK::MOD.ORDEN = PLT.ORDEN.clip();
        TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
        TOSK::MOD.OUPUT = dir_.path() + "/NADA.TXT";
        TOSK::MOD.BORRA = "S";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        TOSK::MOD.TABLA_LOTE = "MCN";
        TOSK::MOD.CNSTABLA = "MCN202612";
        TOSK::MOD.DETALLE_LOTE = "demla:ExpMCNMCNMCN202612";
        TOSK::MOD.IDENT_LOTE = "01202612";
        TOSK::MOD.LLAVE_CBTE = "";
        TOSK::MOD.LOTE1 = "L1";
        const std::string filter = "MCN:ANO = '2026' AND MCN:MES = '12'";
        TOSK::MOD.FILTRO = filter;
        GLO.FILTRADO = filter;
        DEMLA::EXPMCN();
        return DEMLA::last_export();
    }
    // The voucher lines written, one text each, in account and side order.
    std::string lines() {
        return testkit::query_joined(
            "SELECT CUENTA, TIPO, CAST(VALOR AS INTEGER), IDTERCERO, REFERENCIA1, DOCUMENTO FROM "
            "MCH ORDER BY CUENTA, TIPO, REFERENCIA1, VALOR",
            "{} {} {} {} {} {}", "|");
    }
    void record(const std::string& name, const std::string& answer = {}) {
        data::register_procedure(name, [this, answer](const data::ProcedureCall& c) {
            calls_.push_back({c.statement, c.arguments});
            return answer;
        });
    }
    std::string statements() const {
        std::string s;
        for (const Recorded& r : calls_) s += r.statement + "|";
        return s;
    }

    std::function<std::string(const std::string&)> side_of_ = [](const std::string& s) {
        return s;
    };
    std::function<void(DEMLA::ExportRun&, std::string&)> extra_;
    std::string date_;
    std::vector<Recorded> calls_;
};

TEST_F(NativeExport, SidesKeysAndSumsOfTheVoucherLines) {
    // The side as the line writes it: "D", "+" and "1" are debits, "-" and blank credits.
    struct Side {
        const char* written;
        const char* side;
    } sides[] = {{"D", "DB"}, {"+", "DB"}, {"1", "DB"}, {"DB", "DB"}, {"-", "CR"}, {"", "CR"}};
    for (const Side& s : sides) {
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        side_of_ = [&](const std::string&) { return std::string(s.written); };
        row("5105", "DB", 100);
        const auto& r = run();
        EXPECT_EQ(r.failures, 0) << s.written;
        EXPECT_EQ(lines(), std::string("5105 ") + s.side + " 100 900  000001") << s.written;
    }
    side_of_ = [](const std::string& v) { return v; };
    // Two lines of one key make one line of their sums; the sides stay apart; the quantity
    // and description are the first line's.
    testkit::query("DELETE FROM MCN");
    testkit::query("DELETE FROM MCH");
    testkit::query("DELETE FROM MCP");
    row("5105", "DB", 100);
    row("5105", "DB", 250);
    row("5105", "CR", 40);
    row("2505", "CR", 310);
    const auto& r = run();
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(lines(), "2505 CR 310 900  000001|5105 CR 40 900  000001|5105 DB 350 900  000001");
    EXPECT_EQ(testkit::query_value(
                  "SELECT CAST(VALORBASE AS INTEGER) FROM MCH WHERE CUENTA = '5105' AND TIPO = "
                  "'DB'"),
              "35");
    EXPECT_EQ(
        testkit::query_value("SELECT CANTIDAD FROM MCH WHERE CUENTA = '5105' AND TIPO = 'DB'"),
        "1.0");
}

TEST_F(NativeExport, OneHeaderPerVoucherWithItsTotalsAndTheBatchIdentification) {
    row("5105", "DB", 100);
    row("2505", "CR", 100);
    const auto& r = run();
    EXPECT_EQ(r.failures, 0);
    ASSERT_EQ(r.vouchers.size(), 1u);
    EXPECT_EQ(r.vouchers[0].number, "000001");
    EXPECT_EQ(r.vouchers[0].lines, 2);
    EXPECT_EQ(testkit::query_joined(
                  "SELECT COMPROBANTE, DOCUMENTO, LOTE, DETALLE, NROASIENTOS, ASIENTOSCTL, "
                  "CAST(TOTALDEBITO AS INTEGER), CAST(TOTALCREDITO AS INTEGER), FECHACTABLE FROM "
                  "MCP",
                  "{} {} {} {} {} {} {} {} {}"),
              "NOM 000001 Nomina demla:ExpMCNMCNMCN202612 2 2 100 100 20261231");
    // Every line under its header, with the batch identification and the period's end date.
    EXPECT_EQ(testkit::query_value(
                  "SELECT COUNT(*) FROM MCH, MCP WHERE MCH.MCPCNS = MCP.MCPCNS AND "
                  "MCH.DOCUMENTO = '000001' AND MCH.PROGRAMA = 'demla:ExpMCN' AND MCH.TABLA = "
                  "'MCN' AND MCH.CNSTABLA = 'MCN202612' AND MCH.FECHACTABLE = '20261231' AND "
                  "MCH.N_PRESTAMO = '202612'"),
              "2");
}

// Lines of several types of voucher: a header for each type, numbered in the order of the
// types' texts, each with the count and sums of its own lines, and every line under its
// type's header with its document; a type in small letters is the same type in capitals.
TEST_F(NativeExport, EachTypeOfVoucherHasItsHeaderOverItsOwnLines) {
    struct Case {
        std::vector<const char*> types;  // of the lines: 5105 DB 100, 2505 CR 100, 5105 DB 30...
        const char* headers;             // type, document, lines and sums of each header
    } cases[] = {
        {{"NOM", "NOM", "NOM"}, "NOM 000001 3 130 100"},
        {{"PRI", "NOM", "PRI"}, "NOM 000001 1 0 100|PRI 000002 2 130 0"},
        {{"nom", "PRI", "nom"}, "NOM 000001 2 130 0|PRI 000002 1 0 100"},
        {{"NOM", "NOM", "PRI", "CES", "PRI"},
         "CES 000001 1 40 0|NOM 000002 2 100 100|"
         "PRI 000003 2 30 50"},
        {{"NOM", "nom", "NOM"}, "NOM 000001 3 130 100"},
    };
    for (const Case& c : cases) {
        std::string seen;
        for (const char* t : c.types) seen += std::string(t) + " ";
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        const char* accounts[] = {"5105", "2505", "5105", "5105", "2505"};
        const char* sides[] = {"DB", "CR", "DB", "DB", "CR"};
        const double values[] = {100, 100, 30, 40, 50};
        // A third party each: no two lines are summed into one.
        const char* nits[] = {"900", "901", "902", "903", "904"};
        for (std::size_t i = 0; i < c.types.size(); ++i)
            row(accounts[i], sides[i], values[i], nits[i], "E001", "", c.types[i]);
        const auto& r = run();
        EXPECT_EQ(r.failures, 0) << seen;
        EXPECT_EQ(r.vouchers.size(),
                  std::count(c.headers, c.headers + std::strlen(c.headers), '|') + 1u)
            << seen;
        EXPECT_EQ(testkit::query_joined("SELECT UPPER(COMPROBANTE), DOCUMENTO, NROASIENTOS, "
                                        "CAST(TOTALDEBITO AS INTEGER), "
                                        "CAST(TOTALCREDITO AS INTEGER) FROM MCP ORDER BY DOCUMENTO",
                                        "{} {} {} {} {}", "|"),
                  c.headers)
            << seen;
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), std::to_string(c.types.size()))
            << seen;
        EXPECT_EQ(testkit::query_value(
                      "SELECT COUNT(*) FROM MCH, MCP WHERE MCH.MCPCNS = MCP.MCPCNS AND "
                      "MCH.DOCUMENTO = MCP.DOCUMENTO AND MCH.COMPROBANTE = MCP.COMPROBANTE"),
                  std::to_string(c.types.size()))
            << seen;
    }
}

// The native line read by characters whatever their bytes: a description or a cost centre
// beyond ASCII leaves every field after it (the value, the side written over characters 332
// and 333, the cost centre) where a plain line has it.
TEST_F(NativeExport, ALineBeyondAsciiIsReadByItsCharacters) {
    // A text padded with blanks to `width` characters, in place of `width` bytes.
    auto put_chars = [](std::string& line, std::size_t at, std::size_t width,
                        const std::string& v) {
        std::size_t chars = 0;
        for (const char c : v) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        line.replace(at - 1, width, v + std::string(width - chars, ' '));
    };
    struct Case {
        const char* description;
        const char* cost_centre;
        const char* side;  // as the line writes it
        const char* line;  // MCH: detail, side, value, cost centre
    } cases[] = {
        {"Prima de servicios", "CENTRO1", "DB", "Prima de servicios DB 100 CENTRO1"},
        {"Prima de año, cesantía", "CENTRO1", "DB", "Prima de año, cesantía DB 100 CENTRO1"},
        {"Ñandú", "Dirección", "-", "Ñandú CR 100 DIRECCIÓN"},
        {"Prima", "Dirección", "D", "Prima DB 100 DIRECCIÓN"},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        extra_ = [&](DEMLA::ExportRun&, std::string& line) {
            put(line, 332, 2, c.side);
            // Right to left, so that each column is still a byte where it goes.
            put_chars(line, 422, 20, c.cost_centre);
            put_chars(line, 242, 60, c.description);
        };
        row("5105", "DB", 100);
        const auto& r = run();
        EXPECT_EQ(r.failures, 0) << c.description;
        EXPECT_EQ(
            testkit::query_joined("SELECT DETALLE, TIPO, CAST(VALOR AS INTEGER), CCOSTO FROM MCH",
                                  "{} {} {} {}"),
            c.line)
            << c.description;
    }
    extra_ = {};
}

TEST_F(NativeExport, OneVoucherPerEmployeeAndReference) {
    parameter("Tosk:mcpxemp", "S");
    row("5105", "DB", 100, "900", "E001");
    row("5105", "DB", 70, "900", "E002");
    const auto& r = run();
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(lines(), "5105 DB 100 900 E001 000001|5105 DB 70 900 E002 000002");
    EXPECT_EQ(testkit::query_joined("SELECT DOCUMENTO, REFERENCIA1, CAST(TOTALDEBITO AS INTEGER) "
                                    "FROM MCP ORDER BY DOCUMENTO",
                                    "{} {} {}", "|"),
              "000001 E001 100|000002 E002 70");
    EXPECT_EQ(testkit::query_value("SELECT CPTCONVENIO FROM MCH WHERE REFERENCIA1 = 'E001'"),
              "0001");
}

TEST_F(NativeExport, AnAccountTheChartLacksCancelsTheWholeBatch) {
    row("5105", "DB", 100);
    row("9999", "CR", 100);
    row("2505", "CR", 100);
    const auto& r = run();
    EXPECT_GE(r.failures, 1);
    EXPECT_TRUE(r.vouchers.empty());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
    EXPECT_TRUE(trace_has(" Exportacion No Generada "));
}

TEST_F(NativeExport, ModuleRowsAndVoucherRulesRouteTheLine) {
    // Rows of PUCR by account: which ones send the line to the voucher lines.
    struct Case {
        const char* rule;                  // Tosk:PorCBTE
        std::vector<std::string> modules;  // module:voucher
        const char* written;               // lines of 5105
    } cases[] = {
        {"N", {}, "1"},
        {"N", {"Contabilidad:"}, "1"},
        {"N", {"Otro:"}, "1"},               // a taken row of no module of this export: nowhere
        {"N", {"Contabilidad:%OTRO"}, "0"},  // a pattern that binds another voucher
        {"N", {"Contabilidad:%NOM"}, "1"},
        {"E", {"Contabilidad:"}, "1"},  // no row taken: to the voucher lines once
        {"B", {"Contabilidad:NOM"}, "1"},
        {"S", {"Contabilidad:", "Contabilidad:"}, "2"},
        {"N", {"NotaCredito:"}, "1"},  // never read without Tosk:MnjNC "S"
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        testkit::query("DELETE FROM PUCR");
        int id = 1;
        for (const std::string& m : c.modules) {
            const auto colon = m.find(':');
            testkit::query("INSERT INTO PUCR (CNSPUCR, CUENTA, INDMODULO, COMPROBANTE) VALUES (" +
                           std::to_string(id++) + ", '5105', '" + m.substr(0, colon) + "', '" +
                           m.substr(colon + 1) + "')");
        }
        parameter("Tosk:PorCBTE", c.rule);
        row("5105", "DB", 100);
        run();
        const std::string expected = std::string(c.written);
        const std::string got =
            testkit::query_value("SELECT COUNT(*) FROM MCH WHERE CUENTA = '5105'");
        // Two applying rows: one line of the summed twice-sent value.
        if (expected == "2") {
            EXPECT_EQ(got, "1") << c.rule;
            EXPECT_EQ(testkit::query_value("SELECT CAST(VALOR AS INTEGER) FROM MCH"), "200");
        } else if (std::string(c.rule) == "N" && c.modules.size() == 1 && c.modules[0] == "Otro:") {
            EXPECT_EQ(got, "0") << "module Otro";
        } else {
            EXPECT_EQ(got, expected) << c.rule << " " << (c.modules.empty() ? "" : c.modules[0]);
        }
    }
}

TEST_F(NativeExport, TheChequeAccountKeepsEachChequeAndTheDateOfTheLine) {
    parameter("Tosk:MjN_cheque", "S");
    parameter("Tosk:CuentaCHQ", "2505");
    row("2505", "CR", 100, "900", "E001", "CH1");
    row("2505", "CR", 50, "900", "E002", "CH2");
    run();
    EXPECT_EQ(testkit::query_joined("SELECT N_CHEQUE, REFERENCIA2, CAST(VALOR AS INTEGER) FROM "
                                    "MCH ORDER BY N_CHEQUE",
                                    "{} {} {}", "|"),
              "CH1 CH1 100|CH2 CH2 50");
    // The accounting date of the line with "Tosk:MnjFechCont" "S".
    testkit::query("DELETE FROM MCN");
    testkit::query("DELETE FROM MCH");
    testkit::query("DELETE FROM MCP");
    parameter("Tosk:MnjFechCont", "S");
    date_ = "20240531";
    row("5105", "DB", 100);
    run();
    EXPECT_EQ(testkit::query_value("SELECT FECHACTABLE FROM MCH"), "20240531");
}

TEST_F(NativeExport, OnlyThisBatchsEarlierRowsAreReplaced) {
    // A financial document's voucher in the same tables, and an earlier run of this batch.
    testkit::query(
        "INSERT INTO MCP (COMPANIA, MCPCNS, COMPROBANTE, DOCUMENTO, ANO, MES, DETALLE) VALUES "
        "('01', 'DOC1', 'FAC', '7', '2026', '12', 'Factura 7')");
    testkit::query(
        "INSERT INTO MCH (COMPANIA, MCPCNS, NROASIENTO, ANO, MES, CUENTA, PROGRAMA) VALUES "
        "('01', 'DOC1', '1', '2026', '12', '1105', 'xobeq:Documentos')");
    row("5105", "DB", 100);
    row("2505", "CR", 100);
    run();
    run();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "2");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "3");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE MCPCNS = 'DOC1'"), "1");
}

TEST_F(NativeExport, AFailedWriteLeavesNoHalfBatchAndOnlyADuplicateIsTriedAgain) {
    row("5105", "DB", 100);
    row("2505", "CR", 100);
    // The headers refused as a duplicate every time: a hundred tries, then nothing is left.
    ASSERT_TRUE(testkit::refuse_writes("MCP", "INSERT", "duplicado"));
    const long before = rt::failure_count();
    const auto& refused = run();
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_TRUE(refused.vouchers.empty());
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0");
    EXPECT_TRUE(trace_has(" ERROR AL CREAR MCP"));
    ASSERT_TRUE(testkit::allow_writes("MCP"));
    // Any other failure of the lines stops at once, and nothing of the batch stays.
    ASSERT_TRUE(testkit::after_writes("MCH", "INSERT", "INSERT INTO NO_EXISTE VALUES (1)"));
    const auto& stopped = run();
    EXPECT_GE(stopped.failures, 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "0");
}

// More lines than the server adds in one statement: a line refused as a duplicate of its
// number, wherever it falls, takes the next one and keeps its place among the lines; a line
// refused for good stops the batch and leaves none of it.
TEST_F(NativeExport, ARefusedLineAmongManyKeepsItsPlaceOrStopsTheWholeBatch) {
    const int count = 150;
    for (int i = 0; i < count; ++i) {
        const std::string nit = "T" + std::to_string(1000 + i);
        row("5105", "DB", 100 + i, nit.c_str());
    }
    row("2505", "CR", 100 * count + count * (count - 1) / 2);
    // The lines whose number ends in 5 are refused as duplicates: each takes a later one.
    ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "duplicado", "NEW.NROASIENTO LIKE '%5'"));
    const auto& r = run();
    EXPECT_EQ(r.failures, 0);
    ASSERT_EQ(r.vouchers.size(), 1u);
    EXPECT_EQ(r.vouchers[0].lines, count + 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE NROASIENTO LIKE '%5'"), "0");
    // Numbered in the order of the queue: the credit line, then the debits by third party.
    std::string expected = "2505 900";
    for (int i = 0; i < count; ++i) expected += "|5105 T" + std::to_string(1000 + i);
    EXPECT_EQ(testkit::query_joined("SELECT CUENTA, IDTERCERO FROM MCH ORDER BY NROASIENTO",
                                    "{} {}", "|"),
              expected);
    ASSERT_TRUE(testkit::allow_writes("MCH"));
    // One line of the second hundred refused for good: the batch stops, nothing of it stays
    // and the export before it is left whole.
    const std::string written = "SELECT NROASIENTO, MCPCNS FROM MCH ORDER BY NROASIENTO";
    const std::string first = testkit::query_joined(written, "{} {}", "|");
    ASSERT_TRUE(testkit::refuse_writes("MCH", "INSERT", "rechazada", "NEW.IDTERCERO = 'T1130'"));
    const long before = rt::failure_count();
    const auto& stopped = run();
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_TRUE(stopped.vouchers.empty());
    EXPECT_EQ(testkit::query_joined(written, "{} {}", "|"), first);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1");
    EXPECT_TRUE(trace_has(" ERROR AL CREAR MCH"));
}

TEST_F(NativeExport, ModeOneChecksEveryLineAgainstTheChartAndItsIndexes) {
    parameter("Tosk:NativaMCH", "1");
    testkit::query("INSERT INTO CUE (COMPANIA, CUENTA) VALUES ('01', '5105')");
    testkit::query("INSERT INTO CUE (COMPANIA, CUENTA) VALUES ('01', '2505')");
    struct Case {
        std::vector<std::string> indexes;  // of 5105
        const char* line;                  // the trace line expected
        bool generated;
    } cases[] = {
        {{"Tercero"}, "", true},
        {{"Ccosto"},
         "ERROR INDICES_FALT PARA LA CUENTA 5105 NO CARGO EL INDICE CCOSTO - REVISE",
         false},
        {{"SubGrupo", "Tercero"},
         "ERROR INDICES_FALT PARA LA CUENTA 5105 NO CARGO EL INDICE GRUPO - REVISE",
         false},
    };
    for (const Case& c : cases) {
        testkit::query("DELETE FROM CUI");
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        for (const std::string& i : c.indexes) {
            testkit::query("INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '5105', '" +
                           i + "')");
        }
        testkit::query(
            "INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '2505', "
            "'Tercero')");
        const std::size_t from = trace().size();
        row("5105", "DB", 100);
        row("2505", "CR", 100);
        const long before = rt::failure_count();
        run();
        if (*c.line != '\0') {
            EXPECT_EQ(trace_count(c.line, from), 1) << c.line;
        }
        EXPECT_EQ(trace_count(" Exportacion No Generada ", from), c.generated ? 0 : 1);
        // A batch not generated is a failure, never a run that ended well.
        EXPECT_EQ(rt::failure_count() - before, c.generated ? 0 : 1) << c.line;
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), c.generated ? "2" : "0");
    }
    // An account missing from the company's chart.
    testkit::query("DELETE FROM CUE WHERE CUENTA = '2505'");
    const std::size_t from = trace().size();
    const long before = rt::failure_count();
    run();
    EXPECT_EQ(trace_count(" CUENTA 2505 NO EXISTENTE EN PLAN DE CUENTA - REVISE", from), 1);
    EXPECT_EQ(rt::failure_count() - before, 1);
}

TEST_F(NativeExport, TheBatchReachesItsProceduresAsExactCalls) {
    const std::string b = testkit::by_engine("' '", "''");  // a blank text
    parameter("Tosk:Sologenera", "0");
    parameter("Puc:CnsPUC", "ACT_PUC");
    for (const char* p : {"SINC_MCP", "SINC_MCH", "SINC_FCT", "SINC_FCTI"}) record(p);
    // The index procedure gives 5105 its index; 2505 stays without one.
    data::register_procedure("ACT_PUC", [this](const data::ProcedureCall& c) {
        calls_.push_back({c.statement, c.arguments});
        if (c.arguments.at(0) == "5105") {
            testkit::query("UPDATE PUC SET CNSPUC_GP = '77' WHERE CUENTA = '5105'");
        }
        return std::string();
    });
    row("5105", "DB", 100, "O'Brien");
    row("2505", "CR", 100, "O'Brien");
    const auto& r = run();
    ASSERT_EQ(r.vouchers.size(), 1u);
    const std::string batch = r.vouchers[0].batch;
    const std::string lines =
        testkit::query_joined("SELECT NROASIENTO FROM MCH ORDER BY CUENTA DESC", "{}", "|");
    const auto bar = lines.find('|');
    const std::string l5105 = lines.substr(0, bar), l2505 = lines.substr(bar + 1);
    EXPECT_EQ(statements(), "CALL SINC_MCP('2026-12-31','L1','" + batch +
                                "','ana',           100.0000,"
                                "           100.0000,'" +
                                batch + "'," + b +
                                ",1008,'               ')|"
                                "CALL ACT_PUC('2505')|"
                                "CALL SINC_MCH('L1',16384,'1','Cuenta 2505','" +
                                l2505 + "'," + b + "," + b + ",'CR','" + batch +
                                "',           100.0000," + b +
                                ",'2026-12-31' )|"
                                "CALL ACT_PUC('5105')|"
                                "CALL SINC_MCH('L1',32768,'77','Cuenta 5105','" +
                                l5105 + "'," + b + "," + b + ",'DB','" + batch +
                                "',           100.0000," + b + ",'2026-12-31' )|");
    EXPECT_TRUE(trace_has("Indice de la Cuenta No encontrada 2505 Asume 1"));
    EXPECT_EQ(r.end_text, "Proceso Terminado!!");
    // The third party with its quote reaches the lines whole (upper-cased as every key).
    EXPECT_EQ(testkit::query_value("SELECT IDTERCERO FROM MCH WHERE CUENTA = '5105'"), "O'BRIEN");
}

TEST_F(NativeExport, EachLineTakesItsAccountAsTheIndexProcedureHasJustLeftIt) {
    parameter("Tosk:Sologenera", "0");
    parameter("Puc:CnsPUC", "ACT_PUC");
    record("SINC_MCP");
    // Each call gives the account a new index and a new name; the line after it carries
    // both, however often its account came before.
    int given = 0;
    std::vector<std::string> asked;
    data::register_procedure("ACT_PUC", [&](const data::ProcedureCall& c) {
        ++given;
        asked.push_back(c.arguments.at(0));
        testkit::query("UPDATE PUC SET CNSPUC_GP = '" + std::to_string(given) +
                       "', NOMCUENTA = 'Nombre " + std::to_string(given) + "' WHERE CUENTA = '" +
                       c.arguments.at(0) + "'");
        return std::string();
    });
    std::vector<std::string> sent;
    data::register_procedure("SINC_MCH", [&](const data::ProcedureCall& c) {
        sent.push_back(c.arguments.at(2) + " " + c.arguments.at(3));
        return std::string();
    });
    for (const char* nit : {"901", "902", "903"}) {
        row("5105", "DB", 100, nit);
        row("2505", "CR", 100, nit);
    }
    const auto& r = run();
    ASSERT_EQ(r.vouchers.size(), 1u);
    ASSERT_EQ(asked.size(), 6u);
    ASSERT_EQ(sent.size(), 6u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(sent[i], n + " Nombre " + n) << "line " << i + 1 << " of " << asked[i];
    }
    EXPECT_EQ(r.end_text, "Proceso Terminado!!");
}

TEST_F(NativeExport, AVoucherLargerThanOneReadReachesItsProceduresLineByLineInOrder) {
    parameter("Tosk:Sologenera", "0");
    record("SINC_MCP");
    // Each third party its own line: more lines than one read of the voucher brings back.
    const int count = 600;
    for (int i = 0; i < count; ++i) {
        const std::string nit = "T" + std::to_string(1000 + i);
        row("5105", "DB", 100 + i, nit.c_str());
    }
    std::vector<std::string> numbers, lines;
    std::string removed, added;
    data::register_procedure("SINC_MCH", [&](const data::ProcedureCall& c) {
        numbers.push_back(c.arguments.at(1));
        lines.push_back(c.arguments.at(4));
        // A line of a later read taken away while the voucher is passed, and one added
        // among the lines of that read.
        if (lines.size() == 1) {
            removed = testkit::query_value(
                "SELECT NROASIENTO FROM MCH ORDER BY NROASIENTO "
                "LIMIT 1 OFFSET 400");
            testkit::query("DELETE FROM MCH WHERE NROASIENTO = '" + removed + "'");
            const std::string before = testkit::query_value(
                "SELECT NROASIENTO FROM MCH ORDER BY NROASIENTO LIMIT 1 OFFSET 450");
            added = before + "5";
            testkit::query(
                "INSERT INTO MCH (COMPANIA, ANO, MES, MCPCNS, COMPROBANTE, NROASIENTO, CUENTA, "
                "TIPO, VALOR) SELECT COMPANIA, ANO, MES, MCPCNS, COMPROBANTE, '" +
                added + "', CUENTA, TIPO, VALOR FROM MCH WHERE NROASIENTO = '" + before + "'");
        }
        return std::string();
    });
    const auto& r = run();
    ASSERT_EQ(r.vouchers.size(), 1u);
    EXPECT_EQ(r.vouchers[0].lines, count);
    // Every line listed and left once, in the order of its number, numbered as it is
    // passed; the line added after the list was made is not sent.
    const std::string left = testkit::query_joined(
        "SELECT NROASIENTO FROM MCH WHERE NROASIENTO <> '" + added + "' ORDER BY NROASIENTO", "{}",
        "|");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH WHERE NROASIENTO = '" + added + "'"),
              "1");
    std::string sent;
    for (const std::string& l : lines) sent += (sent.empty() ? "" : "|") + l;
    EXPECT_EQ(sent, left);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(count - 1));
    EXPECT_EQ(numbers.front(), "16384");
    EXPECT_EQ(numbers.back(), std::to_string(16384L * (count - 1)));
    // The line taken away is told and counted, never sent.
    EXPECT_TRUE(trace_has("La línea " + removed + " del comprobante " + r.vouchers[0].batch +
                          " ya no está en MCH"));
    EXPECT_GE(r.failures, 1);
    EXPECT_EQ(r.calls.size(), static_cast<std::size_t>(count));
}

TEST_F(NativeExport, TheExecFormsOnTheEngineOfOneVendor) {
    const std::string b = testkit::by_engine("' '", "''");  // a blank text
    parameter("Tosk:Sologenera", "0");
    parameter("Tosk:Motor", "MSSQL");
    // One ledger per payroll leaves out the vendor-master check, which needs a function of
    // that vendor's database.
    parameter("Tosk:VsvPorNom", "S");
    account("1105", "5");
    testkit::query("DELETE FROM PUC WHERE CUENTA IN ('5105', '2505')");
    account("5105", "3");
    account("2505", "4");
    for (const char* p : {"SINC_MCP", "SINC_MCH"}) record(p);
    row("5105", "DB", 100);
    const auto& r = run();
    ASSERT_EQ(r.vouchers.size(), 1u);
    const std::string batch = r.vouchers[0].batch;
    const std::string line = testkit::query_value("SELECT NROASIENTO FROM MCH");
    EXPECT_EQ(statements(), "EXEC SINC_MCP'20261231' ,'L1','" + batch +
                                "','ana',           100.0000,"
                                "             0.0000,'" +
                                batch + "'," + b + ",1008," + b +
                                ",'NOMINA',0,1|"
                                "EXEC SINC_MCH 'L1',16384,'3','Cuenta 5105','" +
                                line + "'," + b + "," + b + ",'DB','" + batch +
                                "',           100.0000," + b + ",'20261231'|");
}

TEST_F(NativeExport, FailedAndRefusedCallsAreCountedAndTold) {
    parameter("Tosk:Sologenera", "0");
    record("SINC_MCP", "el libro está cerrado");
    row("5105", "DB", 100);
    // SINC_MCH is nobody's procedure here.
    const auto& r = run();
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[0].error, "el libro está cerrado");
    EXPECT_EQ(r.calls[1].error, "No existe el procedimiento SINC_MCH");
    EXPECT_EQ(r.end_text, "Proceso Terminado con Errores");
    EXPECT_GE(r.failures, 2);
    // The batch stays: what reached the ledger is found by its identification.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCP"), "1");
    // A procedure name that is not a name is refused before any call.
    testkit::query("DELETE FROM MCP");
    testkit::query("DELETE FROM MCH");
    parameter("Tosk:StoreMCP", "X;DROP");
    calls_.clear();
    const auto& refused = run();
    ASSERT_FALSE(refused.calls.empty());
    EXPECT_EQ(refused.calls[0].error, "Nombre de procedimiento no válido: \"X;DROP\"");
    EXPECT_TRUE(calls_.empty() || calls_[0].statement.find("X;DROP") == std::string::npos);
    // One name blank: the warning and nothing run.
    testkit::query("DELETE FROM MCP");
    testkit::query("DELETE FROM MCH");
    parameter("Tosk:StoreMCP", "SINC_MCP");
    parameter("Tosk:StoreFCTI", "");
    calls_.clear();
    const auto& blank = run();
    EXPECT_TRUE(blank.calls.empty());
    EXPECT_TRUE(trace_has("!! ATENCION - Revise Variable Tosk:Store*"));
}

// A run that does not keep every call (the command's plain screen) still counts every call
// made and failed, keeps each failed one with its statement and error, and ends as a run that
// keeps them all; a call its procedure's error table fails after the fact is counted too.
TEST_F(NativeExport, ARunThatDoesNotKeepEveryCallStillCountsAndKeepsTheFailedOnes) {
    struct Restore {
        ~Restore() { DEMLA::keep_every_call() = true; }
    } restore;
    parameter("Tosk:Sologenera", "0");
    record("SINC_MCP");
    int lines = 0;
    data::register_procedure("SINC_MCH", [&](const data::ProcedureCall&) {
        return ++lines == 3 ? std::string("cuenta cerrada") : std::string();
    });
    struct Seen {
        long made = 0, failed = 0;
        std::size_t kept = 0;
        std::string failed_statements, end_text;
    };
    auto pass = [&](bool keep) {
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        for (int i = 0; i < 6; ++i) {
            const std::string nit = std::to_string(901 + i);  // a line each
            row("5105", i % 2 == 0 ? "DB" : "CR", 100 + i, nit.c_str());
        }
        lines = 0;
        DEMLA::keep_every_call() = keep;
        const auto& r = run();
        Seen seen{r.calls_made, r.calls_failed, r.calls.size(), "", r.end_text};
        for (const auto& c : r.calls)
            if (!c.error.empty()) seen.failed_statements += c.statement + "=" + c.error + "|";
        EXPECT_NE(seen.failed_statements.find("=cuenta cerrada|"), std::string::npos) << keep;
        return seen;
    };
    const Seen all = pass(true), few = pass(false);
    EXPECT_EQ(all.made, 7);
    EXPECT_EQ(all.failed, 1);
    EXPECT_EQ(all.kept, 7u);
    EXPECT_EQ(few.made, all.made);
    EXPECT_EQ(few.failed, all.failed);
    // The failed call and the last one.
    EXPECT_EQ(few.kept, 2u);
    EXPECT_EQ(few.end_text, "Proceso Terminado con Errores");
    EXPECT_EQ(few.end_text, all.end_text);

    // The procedure's error table fails the last call after it returned.
    parameter("Tosk:NativaMCH", "3");
    parameter("Puc:CnsPUC", "ACT_PUC");
    data::register_procedure("ACT_PUC", [](const data::ProcedureCall&) { return std::string(); });
    testkit::query("CREATE TABLE ERR_EXPORT (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(60))");
    data::register_procedure("SINC_MCP", [](const data::ProcedureCall&) {
        testkit::query("INSERT INTO ERR_EXPORT (CODIGO, DESCRIPCION) VALUES ('7', 'sin tercero')");
        return std::string();
    });
    for (bool keep : {true, false}) {
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCP");
        row("5105", "DB", 100);
        testkit::query(
            "INSERT INTO MCP (COMPANIA, MCPCNS, COMPROBANTE, ANO, MES) VALUES ('01', 'X1', '', "
            "'2026', '12')");
        DEMLA::keep_every_call() = keep;
        const auto& r = run();
        EXPECT_EQ(r.calls_failed, 1) << keep;
        ASSERT_FALSE(r.calls.empty()) << keep;
        EXPECT_EQ(r.calls.back().error, "1 errores en ERR_EXPORT") << keep;
        EXPECT_EQ(r.calls.size(), keep ? static_cast<std::size_t>(r.calls_made) : 1u) << keep;
    }
}

TEST_F(NativeExport, TheBalanceRebuildAndAnExportersResult) {
    parameter("Tosk:NativaMCH", "1");
    parameter("Tosk:StoreSAC", "SP_R");
    record("SP_R");
    GLO.CIAUSR = "01";
    testkit::query("INSERT INTO CUE (COMPANIA, CUENTA) VALUES ('01', '5105')");
    row("5105", "DB", 100);
    run();
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back().statement, "CALL SP_R('01','2026','12')");
    calls_.clear();
    parameter("Tosk:Motor", "MSSQL");
    testkit::query("DELETE FROM MCP");
    testkit::query("DELETE FROM MCH");
    run();
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back().statement, "EXEC SP_R'01','2026','12'");
    // An exporter's result: its message and state, "Revise" without "|", one trace line.
    struct Result {
        const char* text;
        const char* line;
    } results[] = {{"Proceso Terminado con Errores|Error", "Proceso Terminado con Errores Error"},
                   {"XYZ", "XYZ Revise"}};
    for (const Result& res : results) {
        DEMLA::ExportRun run_context;
        run_context.show_exporter_result(res.text);
        EXPECT_TRUE(trace_has(res.line)) << res.text;
    }
}

TEST_F(NativeExport, ModeFourHandsTheBatchToTheImportWindowWithItsLineNumbers) {
    parameter("Tosk:NativaMCH", "4");
    parameter("Tosk:PltMCP", "PMCP");
    HEXO::clear_winimpexp_calls();
    row("5105", "DB", 100);
    row("2505", "CR", 100);
    row("5105", "CR", 30);
    run();
    EXPECT_EQ(testkit::query_joined("SELECT N_CUOTA FROM MCH ORDER BY N_CUOTA", "{}", " "),
              "0 1 2");
    ASSERT_EQ(HEXO::winimpexp_calls().size(), 4u);
    EXPECT_EQ(HEXO::winimpexp_calls()[0], "PMCP|MCP.ANO = '2026' AND MCP.MES = '12'|");
}

TEST_F(NativeExport, TheVersionKeyChoosesTheOutsideLedgersExporter) {
    parameter("Tosk:Sologenera", "4");
    struct Case {
        const char* version;
        const char* exporter;
    } cases[] = {{"10a", "10A"}, {"", "8"}, {"N", "8"}, {"13", "13"}, {"10R2", "10R2"}};
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM MCH");
        testkit::query("DELETE FROM MCP");
        parameter("Tosk:VerGP", c.version);
        row("5105", "DB", 100);
        const auto& r = run();
        // No ledger is named in the test's folder: the exporter of the version ends at once.
        EXPECT_EQ(gp::last_gp_outcome().version, c.exporter) << c.version;
        EXPECT_EQ(r.exporter_message,
                  "Errores al Obtener String de Conexion a BD de GreatPlains. Se Cancela "
                  "Exportacion")
            << c.version;
        EXPECT_EQ(r.exporter_state, "Error");
        EXPECT_TRUE(r.calls.empty()) << c.version;
        EXPECT_EQ(r.end_text, "Proceso Terminado con Errores");
    }
}

TEST_F(NativeExport, ModeThreeReportsTheErrorsItsProcedureLeaves) {
    parameter("Tosk:NativaMCH", "3");
    // The account procedure that mode 3 runs for every line.
    parameter("Puc:CnsPUC", "ACT_PUC");
    data::register_procedure("ACT_PUC", [](const data::ProcedureCall&) { return std::string(); });
    testkit::query("CREATE TABLE ERR_EXPORT (CODIGO VARCHAR(10), DESCRIPCION VARCHAR(60))");
    testkit::query("INSERT INTO ERR_EXPORT (CODIGO, DESCRIPCION) VALUES ('0', 'de antes')");
    data::register_procedure("SINC_MCP", [this](const data::ProcedureCall& c) {
        calls_.push_back({c.statement, c.arguments});
        testkit::query("INSERT INTO ERR_EXPORT (CODIGO, DESCRIPCION) VALUES ('7', 'sin tercero')");
        testkit::query("INSERT INTO ERR_EXPORT (CODIGO, DESCRIPCION) VALUES ('8', 'sin cuenta')");
        return std::string();
    });
    row("5105", "DB", 100);
    // No voucher of the export's voucher in MCP: nothing is called.
    run();
    EXPECT_TRUE(calls_.empty());
    testkit::query(
        "INSERT INTO MCP (COMPANIA, MCPCNS, COMPROBANTE, ANO, MES) VALUES ('01', 'X1', '', "
        "'2026', '12')");
    const std::size_t from = trace().size();
    run();
    ASSERT_EQ(calls_.size(), 1u);
    // The codes go as quoted texts, the company as a number.
    EXPECT_EQ(calls_[0].arguments.at(0), "1");
    EXPECT_EQ(calls_[0].arguments.at(1), "ORVESACT01");
    EXPECT_EQ(trace_count("Error dentro de procedimiento almacenado SINC_MCP", from), 2);
    EXPECT_EQ(trace_count("Por sin tercero", from), 1);
    EXPECT_EQ(trace_count("Código del error 8", from), 1);
    EXPECT_EQ(trace_count("de antes", from), 0);
}

TEST_F(NativeExport, ALineOfTheNextMonthKeepsItsMonthUnderTheExportsHeader) {
    parameter("Tosk:CHQPorFecha", "S");
    parameter("Tosk:MnjFechCont", "S");
    date_ = "20270115";
    row("5105", "DB", 100);
    run();
    EXPECT_EQ(testkit::query_joined("SELECT ANO, MES, ANO_CAUS, MES_CAUS, N_PRESTAMO, DOCUMENTO "
                                    "FROM MCH",
                                    "{} {} {} {} {} {}"),
              "2027 01 2027 01 202701 000001");
    EXPECT_EQ(testkit::query_joined("SELECT ANO, MES, NROASIENTOS FROM MCP", "{} {} {}"),
              "2026 12 1");
    // Run again: the earlier line is found without its month and replaced.
    run();
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "1");
}

// The month's lines are put in order by the program while they are few enough to hold, however
// many lines the other months of the movement have.
TEST_F(NativeExport, TheMonthsLinesNotTheWholeMovementDecideWhereTheyAreOrdered) {
    row("5105", "DB", 100);
    row("2505", "CR", 100);
    EXPECT_TRUE(run().ordered_in_memory);
    // A year of earlier months, more lines than the program holds.
    testkit::query(
        "INSERT INTO MCN (COMPANIA, COMPROBANTE, ANO, MES, DIA, COD_CONTABLE, TIPO, VALOR, NIT, "
        "EMPLEADO, CONCEPTO) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 200001) SELECT '01', 'NOM', '2026', '11', '15', '5105', 'DB', 1, '900', "
        "'E001', '0001' FROM n");
    ASSERT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "200003");
    testkit::query("DELETE FROM MCH");
    testkit::query("DELETE FROM MCP");
    const auto& r = run();
    EXPECT_EQ(r.failures, 0);
    EXPECT_TRUE(r.ordered_in_memory);
    EXPECT_EQ(lines(), "2505 CR 100 900  000001|5105 DB 100 900  000001");
}

}  // namespace

namespace {

// The payables of the batch: lines of accounts whose module rows say "CXP" (or credit note)
// accumulated by third party and imputation into payables and their instalments.
class NativePayables : public NativeExport {
  protected:
    void SetUp() override {
        NativeExport::SetUp();
        account("2370");
        module("2505", "CXP");
        module("2370", "CXP");
    }
    void module(const std::string& account, const std::string& module,
                const std::string& imputation = "") {
        testkit::query("INSERT INTO PUCR (CUENTA, INDMODULO, COMPROBANTE, IMPUTACION) VALUES ('" +
                       account + "', '" + module + "', '', '" + imputation + "')");
    }
    void clear() {
        for (const char* t : {"MCN", "MCH", "MCP", "FCT", "FCTI"}) {
            testkit::query(std::string("DELETE FROM ") + t);
        }
    }
    // Each payable: third party, value, total; then its instalments: number, imputation,
    // side, value, kind.
    std::string payables() {
        std::string s;
        for (const testkit::Row& p :
             testkit::query("SELECT CNSFCT, IDTERCERO, CAST(VR_FACTURA AS INTEGER), "
                            "CAST(VR_TOTAL AS INTEGER) FROM FCT ORDER BY IDTERCERO, CNSFCT")) {
            s += p.at(1).str() + " " + p.at(2).str() + " " + p.at(3).str() + ":";
            s += testkit::query_joined(
                "SELECT N_CUOTA, IMPUTACION, DB_CR, CAST(VR_TOTAL AS INTEGER), CXP_CXC FROM FCTI "
                "WHERE CNSFCT = '" +
                    p.at(0).str() + "' ORDER BY N_CUOTA",
                " {} {} {} {} {}", ",");
            s += "|";
        }
        return s;
    }
};

TEST_F(NativePayables, LinesAccumulateByThirdPartyImputationAndTheNetKey) {
    struct Case {
        const char* net;  // Tosk:netoportipo
        std::vector<std::tuple<const char*, const char*, double, const char*>> lines;
        const char* expected;
    } cases[] = {
        // One entry: the side turns with the sign of the sum; only debit instalments count.
        {"T", {{"2505", "DB", 100, "A"}, {"2505", "CR", 150, "A"}}, "A 0 0: 1 2505 CR 50 2|"},
        // The side is part of the key: two instalments of one payable; only kind 2 counts.
        {"N",
         {{"2505", "DB", 100, "A"}, {"2505", "CR", 150, "A"}},
         "A 150 150: 1 2505 DB 100 6, 2 2505 CR 150 2|"},
        // Whole units: a credit of 1,500.40 is 1,500.
        {"F", {{"2505", "CR", 1500.40, "A"}}, "A 1500 1500: 1 2505 CR 1500 2|"},
        // Two third parties: a payable each; the first with an instalment per imputation.
        {"F",
         {{"2505", "CR", 10, "A"}, {"2370", "CR", 20, "A"}, {"2505", "CR", 30, "B"}},
         "A 30 30: 1 2370 CR 20 2, 2 2505 CR 10 2|B 30 30: 1 2505 CR 30 2|"},
    };
    for (const Case& c : cases) {
        clear();
        parameter("Tosk:netoportipo", c.net);
        for (const auto& [acc, side, value, nit] : c.lines) row(acc, side, value, nit);
        const auto& r = run();
        EXPECT_EQ(r.failures, 0) << c.net;
        EXPECT_EQ(payables(), c.expected) << c.net;
        // A payables account without a ledger row makes no voucher line.
        EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCH"), "0") << c.net;
    }
    // Every payable carries the batch identity, the invoice date and the batch number.
    EXPECT_EQ(testkit::query_joined("SELECT CLASE, IDAFILIADO, F_FACTURA, F_VENCE, ESTADO, "
                                    "DETALLE, ANO_FAC, MES_FAC, DIA_FAC FROM FCT WHERE "
                                    "IDTERCERO = 'B'",
                                    "{} {} {} {} {} {} {} {} {}"),
              "P 01202612 20261231 20261231 C  2026 12 31");
}

TEST_F(NativePayables, InvoiceNumbersKeysAndTheTermByMode) {
    module("5105", "Contabilidad");
    module("2505", "Contabilidad");
    testkit::query(
        "INSERT INTO TRF (COMPANIA, TRANSACCION, PLAZO, PERIODICIDAD) VALUES ('01', "
        "'', 30, 15)");
    parameter("Tosk:netoportipo", "F");
    row("5105", "DB", 100, "A");
    row("2505", "CR", 100, "A");
    row("2505", "CR", 40, "B");
    const auto& r = run();
    EXPECT_EQ(r.payables, 2);
    EXPECT_EQ(r.instalments, 2);
    // Mode 2: the year's last two digits, the clock, the month and day of today.
    const rt::Date today = rt::today();
    const std::string mmdd = rt::format_number(static_cast<double>(rt::month_of(today)), "@n02") +
                             rt::format_number(static_cast<double>(rt::day_of(today)), "@n02");
    for (const testkit::Row& p : testkit::query("SELECT N_FACTURA, CNSFCT FROM FCT")) {
        const std::string number = p.at(0).str(), key = p.at(1).str();
        EXPECT_EQ(number.size(), 14u) << number;
        EXPECT_EQ(number.substr(0, 2), std::to_string(rt::year_of(today)).substr(2));
        EXPECT_EQ(number.substr(10), mmdd);
        EXPECT_EQ(key.size(), 16u) << key;
    }
    // The due date and the instalment's days from the term.
    EXPECT_EQ(testkit::query_joined("SELECT F_P_C, PLAZO FROM FCTI WHERE IDTERCERO = 'A'", "{} {}"),
              "20270130 15");
    // Both queues: the voucher line of the payable's account stays, without the invoice
    // number unless "Tosk:ActFCT" is "S".
    EXPECT_EQ(testkit::query_value("SELECT REFERENCIA1 FROM MCH WHERE IDTERCERO = 'A' AND "
                                   "CUENTA = '2505'"),
              "");
    clear();
    parameter("Tosk:ActFCT", "S");
    row("5105", "DB", 100, "A");
    row("2505", "CR", 100, "A");
    run();
    EXPECT_EQ(testkit::query_value("SELECT REFERENCIA1 FROM MCH WHERE CUENTA = '2505'"),
              testkit::query_value("SELECT N_FACTURA FROM FCT"));
    EXPECT_EQ(testkit::query_value("SELECT REFERENCIA1 FROM MCH WHERE CUENTA = '5105'"), "");
    // Mode 4: the payables' keys are 1, 2, 3 in the order they are made.
    clear();
    parameter("Tosk:NativaMCH", "4");
    row("2505", "CR", 10, "A");
    row("2505", "CR", 20, "B");
    row("2505", "CR", 30, "C");
    run();
    EXPECT_EQ(
        testkit::query_joined("SELECT CNSFCT, IDTERCERO FROM FCT ORDER BY IDTERCERO", "{}{}", " "),
        "1A 2B 3C");
}

TEST_F(NativePayables, CreditNotesCountOnlyForTheConceptsThatApplyThem) {
    parameter("Tosk:MnjNC", "S");
    testkit::query("DELETE FROM PUCR");
    module("2370", "NotaCredito");
    module("2505", "CXP");
    // The concept 0001 of the rows has no "GP:AplicaNC": the credit-note account adds
    // nothing, the payables account makes its payable.
    row("2370", "CR", 70, "A");
    row("2505", "CR", 30, "A");
    const auto& r = run();
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(testkit::query_joined("SELECT DISTINCT IMPUTACION FROM FCTI", "{}"), "2505");
    // A concept that applies credit notes: only its credit-note lines count, as a credit
    // note.
    clear();
    testkit::query(
        "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES ('0001', 'No', "
        "'No', 'GP:AplicaNC', 'S')");
    row("2370", "CR", 70, "A");
    row("2505", "CR", 30, "A");
    EXPECT_EQ(run().failures, 0);
    EXPECT_EQ(testkit::query_joined("SELECT FCT.COMPROBANTE, FCTI.IMPUTACION, FCTI.N_NOTA, "
                                    "CAST(FCTI.VR_TOTAL AS INTEGER) FROM FCT, FCTI WHERE "
                                    "FCT.CNSFCT = FCTI.CNSFCT",
                                    "{} {} {} {}", "|"),
              "NOTACREDITO 2370 NOTACREDITO 70");
}

TEST_F(NativePayables, ModeOneTakesTheImputationsOfTheCompany) {
    parameter("Tosk:NativaMCH", "1");
    testkit::query("INSERT INTO CUE (COMPANIA, CUENTA) VALUES ('01', '2505')");
    testkit::query("INSERT INTO CUE (COMPANIA, CUENTA) VALUES ('01', '2370')");
    testkit::query("INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '2505', 'Tercero')");
    testkit::query("INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '2370', 'Tercero')");
    testkit::query(
        "INSERT INTO IPF (COMPANIA, IMPUTACION, TP_IMPT, DB_CR, POLCONTABLE, "
        "CLASE_CXP) VALUES ('01', '2505', '3', 'CR', 'POL', '2')");
    testkit::query(
        "INSERT INTO CUTP (COMPANIA, POLCONTABLE, TPASIENTO, TRANSACCION, POLITICA) "
        "VALUES ('01', 'POL', 'CXP', 'T30', 'Proveedores')");
    testkit::query(
        "INSERT INTO TRF (COMPANIA, TRANSACCION, PLAZO, PERIODICIDAD) VALUES ('01', "
        "'T30', 30, 0)");
    row("2505", "CR", 100, "A");
    row("2370", "CR", 50, "A");  // no imputation of the company: no instalment, no payable
    const auto& r = run();
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(payables(), "A 100 100: 1 2505 CR 100 1|");
    EXPECT_EQ(testkit::query_joined("SELECT TRANSACCION, POLITICA, F_VENCE, ANO, MES, PERIODO, "
                                    "TP_IMPT FROM FCT, FCTI WHERE FCT.CNSFCT = FCTI.CNSFCT",
                                    "{} {} {} {} {} {} {}"),
              "T30 Proveedores 20270130 2026 12 202612 3");
    // The invoice number from the payables' consecutive.
    EXPECT_FALSE(testkit::query_value("SELECT N_FACTURA FROM FCT").empty());
}

TEST_F(NativePayables, AFailedPayableLeavesNoHalfBatch) {
    row("5105", "DB", 100, "A");
    row("2505", "CR", 100, "A");
    module("5105", "Contabilidad");
    // A duplicate key every time: a hundred tries, then the batch is undone.
    ASSERT_TRUE(testkit::refuse_writes("FCT", "INSERT", "duplicado"));
    const long before = rt::failure_count();
    const auto& refused = run();
    EXPECT_GT(rt::failure_count(), before);
    EXPECT_TRUE(refused.vouchers.empty());
    EXPECT_EQ(refused.payables, 0);
    EXPECT_TRUE(trace_has(" ERROR AL CREAR FCT"));
    ASSERT_TRUE(testkit::allow_writes("FCT"));
    // Any other failure of an instalment stops the batch at once.
    ASSERT_TRUE(testkit::after_writes("FCTI", "INSERT", "INSERT INTO NO_EXISTE VALUES (1)"));
    const auto& stopped = run();
    EXPECT_GE(stopped.failures, 1);
    for (const char* t : {"MCH", "MCP", "FCT", "FCTI"}) {
        EXPECT_EQ(testkit::query_value(std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
    }
}

}  // namespace

namespace {

TEST_F(NativePayables, ModeThreePaysATransferThroughItsThirdParty) {
    parameter("Tosk:NativaMCH", "3");
    parameter("Tosk:SoloStores", "0");
    parameter("Puc:CnsPUC", "ACT_PUC");
    data::register_procedure("ACT_PUC", [](const data::ProcedureCall&) { return std::string(); });
    parameter("Tosk:codtercero", "900999");
    testkit::query(
        "INSERT INTO EMP (EMPLEADO, FORMAPAGO, DOCTO_IDENT) VALUES ('E001', 'TRF', "
        "'79000111')");
    testkit::query("INSERT INTO FPF (FORMAPAGO, REQ_BANCO) VALUES ('TRF', 'S')");
    // The lines of the voucher paid to the employee go to his document; those of any other
    // voucher to the transfers' third party.
    struct Case {
        const char* paid_voucher;  // Cmpbte:Def
        const char* third_party;
    } cases[] = {{"NOM", "79000111"}, {"LIQ", "900999"}};
    for (const Case& c : cases) {
        clear();
        parameter("Cmpbte:Def", c.paid_voucher);
        row("2505", "CR", 100, "E001");
        const auto& r = run();
        EXPECT_EQ(r.failures, 0) << c.paid_voucher;
        EXPECT_EQ(testkit::query_joined("SELECT FCT.IDTERCERO, FCT.ESTADO, FCTI.IDTERCERO, "
                                        "FCTI.DB_CR FROM FCT, FCTI WHERE FCT.CNSFCT = FCTI.CNSFCT",
                                        "{} {} {} {}"),
                  std::string(c.third_party) + "  " + c.third_party + " CR")
            << c.paid_voucher;
    }
}

}  // namespace

namespace {

TEST_F(NativePayables, EachPayableAndItsInstalmentsReachTheirProcedures) {
    parameter("Tosk:Sologenera", "0");
    parameter("Tosk:netoportipo", "F");
    for (const char* p : {"SINC_MCP", "SINC_MCH", "SINC_FCT", "SINC_FCTI"}) record(p);
    row("2505", "CR", 10, "O'Brien");
    row("2370", "CR", 20, "O'Brien");
    row("2505", "CR", 30, "B");
    const auto& r = run();
    EXPECT_EQ(r.payables, 2);
    EXPECT_EQ(r.instalments, 3);
    // Per payable: its invoice number and third party; per instalment: the payable's third
    // party, the line number (restarting at 16384 for each payable), side and value.
    std::vector<std::string> payables;
    for (const Recorded& c : calls_) {
        if (c.statement.rfind("CALL SINC_FCTI(", 0) == 0) {
            ASSERT_FALSE(payables.empty());
            payables.back() += " " + rt::clip(c.arguments.at(0)) + " " + c.arguments.at(2) + " " +
                               c.arguments.at(3) + " " +
                               rt::num_text(rt::to_number(c.arguments.at(4)));
        } else if (c.statement.rfind("CALL SINC_FCT(", 0) == 0) {
            const std::string third_party = rt::clip(c.arguments.at(5));
            EXPECT_EQ(rt::clip(c.arguments.at(1)),
                      testkit::query_value("SELECT N_FACTURA FROM FCT WHERE IDTERCERO = " +
                                           data::quoted_text(third_party)));
            payables.push_back(third_party + " " + rt::num_text(rt::to_number(c.arguments.at(6))) +
                               ":");
        }
    }
    std::sort(payables.begin(), payables.end());
    ASSERT_EQ(payables.size(), 2u);
    EXPECT_EQ(payables[0], "B 30: B 16384 CR 30");
    EXPECT_EQ(payables[1], "O'Brien 30: O'Brien 16384 CR 20 O'Brien 32768 CR 10");
    EXPECT_EQ(r.end_text, "Proceso Terminado!!");
}

}  // namespace

namespace {

// The sign of a comparison: -1, 0 or 1.
int order_of(bool less, bool greater) {
    return less ? -1 : greater ? 1 : 0;
}

}  // namespace

// The queue's short key orders and matches lines exactly as their padded key did: blanks at
// a field's end, a byte below the blank, bytes past the field's width, letters beyond ASCII
// and the two-letter side; every pair of a small set of lines tried both ways.
TEST(NativeQueueKey, OrdersAndMatchesAsThePaddedKey) {
    const std::string values[] = {"",
                                  " ",
                                  "AB",
                                  "AB ",
                                  "AB\t",
                                  "ABC",
                                  "Ñandú",
                                  "12345678901234567890",
                                  "12345678901234567890X",
                                  "1234567890123456789 Z"};
    const std::string sides[] = {"", "D", "DB", "DBX", "CR"};
    std::vector<DEMLA::QmchhEntry> lines;
    for (const std::string& v : values) {
        for (auto field : {&DEMLA::QmchhEntry::CUENTA, &DEMLA::QmchhEntry::DIVISION,
                           &DEMLA::QmchhEntry::N_CHEQUE}) {
            DEMLA::QmchhEntry e;
            e.COMPROBANTE = "NOM";
            e.*field = v;
            e.TIPO = "DB";
            lines.push_back(e);
        }
    }
    for (const std::string& s : sides) {
        DEMLA::QmchhEntry e;
        e.COMPROBANTE = "NOM";
        e.CUENTA = "AB";
        e.TIPO = s;
        lines.push_back(e);
    }
    const DEMLA::QueueKeyLess less;
    for (const auto& a : lines) {
        for (const auto& b : lines) {
            const std::string pa = a.key(), pb = b.key();
            const std::string qa = a.queue_key(), qb = b.queue_key();
            EXPECT_EQ(order_of(less(qa, qb), less(qb, qa)), order_of(pa < pb, pb < pa))
                << "[" << a.CUENTA << "|" << a.N_CHEQUE << "|" << a.DIVISION << "|" << a.TIPO
                << "] [" << b.CUENTA << "|" << b.N_CHEQUE << "|" << b.DIVISION << "|" << b.TIPO
                << "]";
        }
    }
}

// A queued line packed and unpacked is the line: every text (blank, short, long, beyond
// ASCII), every amount and the date.
TEST(NativeQueueKey, APackedLineIsTheLine) {
    DEMLA::QmchhEntry e;
    e.COMPROBANTE = "NOM";
    e.CUENTA = "510506";
    e.DETALLE = std::string(300, 'x') + "ñ";
    e.REFERENCIA1 = "1010000009";
    e.CPTCONVENIO = "0001 Sueldo básico";
    e.DIVISION = " ";
    e.VALOR = 1792048.25;
    e.CANTIDAD = 15;
    e.TASA = 0.5;
    e.VALOROTRO = -3;
    e.VALORBASE = 1e12;
    e.PORCENTAJE = 4;
    e.FECHACTABLE = rt::make_date(12, 31, 2026);
    const DEMLA::PackedQmchh packed(e);
    const DEMLA::QmchhEntry back = packed.unpacked();
    EXPECT_EQ(back.key(), e.key());
    EXPECT_EQ(back.DETALLE, e.DETALLE);
    EXPECT_EQ(back.REFERENCIA1, e.REFERENCIA1);
    EXPECT_EQ(back.CPTCONVENIO, e.CPTCONVENIO);
    EXPECT_EQ(back.DOCUMENTO, "");
    EXPECT_EQ(back.AUXILIAR, "");
    EXPECT_EQ(back.DIVISION, " ");
    EXPECT_EQ(packed.text(&DEMLA::QmchhEntry::REFERENCIA1), "1010000009");
    EXPECT_EQ(packed.text(&DEMLA::QmchhEntry::COMPROBANTE), "NOM");
    EXPECT_EQ(packed.text(&DEMLA::QmchhEntry::CPTCONVENIO), e.CPTCONVENIO);
    EXPECT_EQ(back.VALOR, e.VALOR);
    EXPECT_EQ(back.CANTIDAD, e.CANTIDAD);
    EXPECT_EQ(back.TASA, e.TASA);
    EXPECT_EQ(back.VALOROTRO, e.VALOROTRO);
    EXPECT_EQ(back.VALORBASE, e.VALORBASE);
    EXPECT_EQ(back.PORCENTAJE, e.PORCENTAJE);
    EXPECT_EQ(back.FECHACTABLE, e.FECHACTABLE);
}
