// The export of the accounting movement on movement rows of the test, laid out by the
// test's own line builder (voucher, account, side, value and the running numbers): the
// settings created, the refusals, the control breaks, the numbers, the files and lines.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/params.h"
#include "data/context/posting.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/cpc.h"
#include "data/tables/mcn.h"
#include "data/tables/plt.h"
#include "data/tables/vsv.h"
#include "demo/params.h"
#include "legal/export/expmcn.h"
#include "legal/export/files.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

namespace DEMLA {
// Declared by hand so that FilesSplitByLineCountAndNamed can call it directly. The signature has
// to match the definition, or the test binary does not link.
std::string export_file_name(const std::string& out, long number);
}

namespace {

// Binary mode keeps the carriage returns as they are in the file. One CR is taken off a line, so a
// record that itself ends in CR before the CR LF still shows its own. A file that cannot be opened
// gives an empty vector, just as an empty file does; a test that must tell them apart asks
// exists().
std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // the CR of CR LF
        lines.push_back(line);
    }
    return lines;
}

// stat follows symbolic links, so a link to a missing target counts as absent; the link test calls
// lstat itself for that reason.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The bar after each line makes the number of lines visible: lines "a" and "b" give "a|b|", one
// empty line gives "|" and no lines give "".
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "|";
    return s;
}

// A test fills the database with row(), parameter() and policy(), calls run() to set the globals
// and export, then reads the result with lines(), vsv() or the trace. The globals (GLO, TOSK::MOD,
// PLT, MCN) outlive a test object, so a test that changes others than those run() sets has to put
// them back.
class Export : public testkit::DbTest {
  protected:
    // The base set-up goes first, because out_ is built from dir_ and policy() writes to the test
    // database.
    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        GLO.CIAUSR = "01";
        TOSK::MOD.FILE = "";
        out_ = dir_.path() + "/PLANO.TXT";
        install_builder();
        // The default policy reads rows in voucher and CNSMCN order and breaks on the account, so
        // neighbouring rows of one account make one group and one line.
        policy("P1", "MCN:COMPROBANTE,MCN:CNSMCN", "MCN:COD_CONTABLE");
    }
    // The line: voucher, account, side, value of the group.
    void install_builder() {
        // The lambda holds this fixture's pointer and reads numbers_ and extra_ when a line is
        // built, so a test may set them after SetUp. It has to be taken out before the fixture
        // goes; TearDown does that.
        DEMLA::set_line_builder([this](DEMLA::ExportRun& r) {
            r.ARC_R = rt::clip(r.rgt("COMPROBANTE")) + "," + rt::clip(r.rgt("COD_CONTABLE")) + "," +
                      rt::clip(r.rgt("TIPO")) + "," + rt::num_text(r.W_VALOR);
            if (numbers_) {
                r.ARC_R += ",top " + std::to_string(r.TOPE) + ",doc " + r.nrodoctoT + ",cns " +
                           r.consecutivo;
            }
            // Runs last, so that it finds the finished line in ARC_R and can record from the run,
            // replace the line or throw.
            if (extra_) extra_(r);
        });
    }
    void TearDown() override {
        // An empty builder replaces the lambda while the fixture still exists; otherwise a later
        // export would call into a destroyed object.
        DEMLA::set_line_builder({});
        // The policy queue is global, so entries queued by one test would still be there for the
        // next.
        TOSK::MOD.QPLT.free();
        DbTest::TearDown();
    }
    // Adds the policy or rewrites it when the code exists, which lets a loop change the break of
    // P1 case by case. An ASSERT inside returns from this helper alone: the test is marked failed
    // but goes on after the call.
    void policy(const char* code, const char* order, const char* brk, const char* filter = "") {
        rt::OpenedHere plt(PLT);
        PLT.clear();
        PLT.POLITICA = code;
        const bool found = PLT.get(PLT.PLTLLAVE);
        // The key is set again after the read, so that the add or put has it whatever the read
        // left in the record.
        PLT.POLITICA = code;
        PLT.ORDEN = order;
        PLT.ROMPIMIENTO = brk;
        PLT.FILTRO = filter;
        PLT.PRIMARIO = "MCN";
        PLT.TIPO = "Exportacion";
        ASSERT_TRUE(found ? PLT.put() : PLT.add()) << rt::driver_message();
    }
    // Adds one movement of 2026/12, the period run() filters on; another year or month would drop
    // out of the export. CNSMCN is not set here, and the tests count on it rising with each add,
    // so rows are exported in the order they were added.
    void row(const char* account, const char* side, double value, const char* nit = "900",
             const char* voucher = "NOM", const char* centre = "10") {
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
        MCN.NIT = nit;
        MCN.IDTERCERO = nit;
        MCN.CCOSTO = centre;
        MCN.CONCEPTO = "0001";
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    // Storing a key a second time replaces its value, which the loops that set one key per case
    // rely on.
    void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // One export of policy P1 (or the one loaded) over the rows of 2026/12.
    const DEMLA::ExportOutcome& run(const std::string& code = "P1",
                                    const std::string& extra_filter = {}) {
        // Plays the part of the caller of the export: loads the policy and copies its order and
        // break into TOSK::MOD. A test's policy() call must therefore come before run().
        rt::OpenedHere plt(PLT);
        PLT.clear();
        PLT.POLITICA = code;
        PLT.get(PLT.PLTLLAVE);
        TOSK::MOD.ARCHIVO = code;
        TOSK::MOD.COMPROBANTE = "NOM";
        TOSK::MOD.ORDEN = PLT.ORDEN.clip();
        TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
        TOSK::MOD.OUPUT = out_;
        TOSK::MOD.BORRA = "S";
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        // The extra filter is appended as it stands, so it has to start with " AND ".
        const std::string filter = "MCN:ANO = '2026' AND MCN:MES = '12'" + extra_filter;
        TOSK::MOD.FILTRO = filter;
        GLO.FILTRADO = filter;
        DEMLA::EXPMCN();
        // The outcome comes back by reference; the tests read it before they call run() again.
        return DEMLA::last_export();
    }
    // Without a path it reads out_ as it stands at the call, so a test that has moved out_ reads
    // the new place.
    std::vector<std::string> lines(const std::string& path = {}) {
        return read_lines(path.empty() ? out_ : path);
    }
    // The key is pasted into the SQL text, so it must not hold a single quote. The value comes
    // back as text, which lets tests see whether a number was rewritten with zeros ("00000012") or
    // left as given ("10").
    std::string vsv(const std::string& key) {
        return testkit::query_value("SELECT DATO FROM VSV WHERE IDVARIABLE = '" + key + "'");
    }

    std::string out_;
    // Adds top, document and consecutive to the line; off by default so that tests of grouping
    // compare short lines.
    bool numbers_ = false;
    std::function<void(DEMLA::ExportRun&)> extra_;
};

TEST_F(Export, SistemaUnoStartLinesMovementRecordAndClosingLine) {
    row("5105", "DB", 1234.6);
    row("2505", "CR", 1234.6, "901");
    parameter("Tosk:ContEspUNO", "S");
    parameter("ConsecutivoMM", "5");
    parameter("Tosk:Compania", "1");
    TOSK::MOD.DESC_EXP = "NOMINA DE MAYO DEL PERSONAL ADMINISTRATIVO";
    // The dates in the file come from here and not from the rows: the movement is of 15/12/2026,
    // yet the records carry 20240531.
    CPC.FECHAFIN = rt::make_date(5, 31, 2024);
    const auto& r = run();
    ASSERT_TRUE(r.ran) << r.refusal;
    const auto l = lines();
    ASSERT_EQ(l.size(), 5u) << joined(l);
    EXPECT_EQ(l[0], "000000500000001001");
    // The second start line: 318 characters, then the carriage return of an ARC line.
    ASSERT_EQ(l[1].size(), 319u);
    // The 63 characters are 21 + 20 + 15 blanks + 7. NM is the default the export gives
    // Tosk:DctoNOM, which this test does not set.
    EXPECT_EQ(l[1].substr(0, 63),
              "000000603500001001000"
              "1NM 2024053120240531" +
                  std::string(15, ' ') + "0003000");
    EXPECT_EQ(rt::clip(l[1].substr(63, 255)), "NOMINA20240531");
    EXPECT_EQ(l[1].back(), '\r');
    // The debit group, rounded to whole units.
    const std::string& db = l[2];
    ASSERT_EQ(db.size(), 468u);
    EXPECT_EQ(db.substr(0, 32), "000000703510001001001NOM20240531");
    EXPECT_EQ(db.substr(32, 20), rt::fit_fixed("5105", 20));
    EXPECT_EQ(db.substr(52, 15), rt::fit_fixed("900", 15));
    EXPECT_EQ(db.substr(67, 5), "00101");
    EXPECT_EQ(db.substr(72, 25), rt::fit_fixed("10", 25));
    // The debit amount fills positions 97 to 117 and the credit 118 to 138, each a sign, fifteen
    // digits, a point and four decimals. 1234.6 is written as 1235.0000.
    EXPECT_EQ(db.substr(97, 21), "+000000000001235.0000");
    EXPECT_EQ(db.substr(118, 21), "+000000000000000.0000");
    EXPECT_EQ(db.substr(139, 1), "+");
    EXPECT_EQ(db.substr(182, 20), "000000000000000.0000");
    EXPECT_EQ(db.substr(204, 8), "00000000");
    // The description is whole in the ARC layouts.
    EXPECT_EQ(rt::clip(db.substr(212, 150)), "NOMINA DE MAYO DEL PERSONAL ADMINISTRATIVO");
    EXPECT_EQ(db.substr(362, 1), "N");
    EXPECT_EQ(db.back(), '\r');
    // The credit group: its value on the credit side, the debit all zeros.
    const std::string& cr = l[3];
    ASSERT_EQ(cr.size(), 468u);
    EXPECT_EQ(cr.substr(0, 7), "0000008");
    // Both amounts in one comparison, 21 + 21 characters, so a value put on the wrong side fails
    // here.
    EXPECT_EQ(cr.substr(97, 42), "+000000000000000.0000+000000000001235.0000");
    EXPECT_EQ(l[4], "000000999990001001");
    // Rounding touches the written record alone: the run's own debit total keeps 1234.6.
    EXPECT_DOUBLE_EQ(r.debits, 1234.6);
}

// Calls CONFORMA_UNO directly on a run filled by hand, without the driver, so each case picks one
// layout through COMP_CHEQUE, the account, the side and IND_APLICA. Cheque "N" gives the long
// record, "T", "t" and "S" the shorter ones.
TEST_F(Export, SistemaUnoRecordLayouts) {
    struct Case {
        const char* cheque;
        const char* account;
        const char* side;
        const char* applies;
        std::size_t size;  // the record as written, without the blanks at its end
        std::vector<std::pair<std::size_t, std::string>> at;  // 1-based position, text
    } cases[] = {
        {"N",
         "5105",
         "CR",
         "2",
         831,
         {{12, "0201"},
          {53, rt::fit_fixed("900", 15)},
          {88, "+000000000000000.0000+000000000000250.0000+"},
          {427, "101NOM 202405310001203      2024053120240531+000000000000000.0000"},
          {576, "DESCRIPCION LARGA DE LA EXPORTACION"}}},
        {"T",
         "1110",
         "DB",
         "",
         232,
         {{12, "0002"},
          {53, std::string(15, ' ') + "00101"},
          {88, "1203"},
          {98, "+000000000000250.0000+000000000000000.0000+"},
          {203, "ND00000001DESCRIPCION LARGA DE"}}},
        {"t",
         "1125",
         "DB",
         "",
         232,
         {{53, rt::fit_fixed("5000", 15)}, {88, "    "}, {203, "  00000000DESCRIPCION LARGA DE"}}},
        {"S",
         "1110",
         "DB",
         "",
         233,
         {{53, std::string(15, ' ')},
          {106, "1203"},
          {116, "+000000000000250.0000+000000000000000.0000+"},
          {221, "CH00000123900"}}},
        {"S",
         "2505",
         "CR",
         "",
         245,
         {{53, rt::fit_fixed("5000", 15)},
          {106, "    "},
          {137, "+000000000000250.0000+"},
          {221, "  " + std::string(23, '0')}}},
    };
    for (const Case& c : cases) {
        // A new run for each case, so that settings and open files of the case before do not carry
        // over.
        DEMLA::ExportRun r;
        // The cheque layouts go to ARC1, the others to ARC.
        const auto slot = c.size == 831 ? DEMLA::ExportFiles::ARC : DEMLA::ExportFiles::ARC1;
        // empty, open, write, commit is the order the files need: lines stay in temporary files
        // until commit puts them in place, so reading out_ earlier would miss them.
        ASSERT_TRUE(r.files->empty(slot, out_));
        ASSERT_TRUE(r.files->open(slot, out_));
        rt::OpenedHere mcn(MCN);
        MCN.clear();
        MCN.COMPROBANTE = "NOMINA";
        MCN.COD_CONTABLE = c.account;
        MCN.TIPO = c.side;
        MCN.NIT = "900";
        MCN.IDTERCERO = "900";
        MCN.IND_APLICA = c.applies;
        MCN.N_CHEQUE = "123";
        // The run works on this snapshot, so it has to be taken after the last field of MCN is
        // set.
        r.RGT = MCN.snapshot();
        r.W_VALOR = 249.5;  // to the nearest whole unit
        r.COMP_CHEQUE = c.cheque;
        r.consecutivo = "7";
        r.settings["Tosk:Compania"] = "1";
        r.period_end = rt::make_date(5, 31, 2024);
        TOSK::MOD.DESC_EXP = "DESCRIPCION LARGA DE LA EXPORTACION";
        r.CONFORMA_UNO();
        ASSERT_TRUE(r.files->commit());
        const auto l = lines();
        ASSERT_EQ(l.size(), 1u) << c.cheque << c.account;
        const std::string& rec = l[0];
        EXPECT_EQ(rec.size(), c.size) << c.cheque << c.account;
        // The common head of the layouts: number 7 in seven digits, a mark that differs between
        // long and cheque records, the company, then the voucher cut from NOMINA to NOM, the
        // period date and the account in 20 characters.
        EXPECT_EQ(rec.substr(0, 52), "000000703510" + std::string(c.size == 831 ? "201" : "002") +
                                         "001001NOM20240531" + rt::fit_fixed(c.account, 20))
            << c.cheque << c.account;
        for (const auto& [pos, text] : c.at) {
            // The positions in the table are counted from 1 and substr counts from 0.
            EXPECT_EQ(rec.substr(pos - 1, text.size()), text)
                << c.cheque << c.account << " " << pos;
        }
        if (c.size == 831) {
            EXPECT_EQ(rec.back(), '\r');
        }
    }
}

// Expected order: the two start lines (5 and 6), the two company header lines (1 and 2), the
// record (7), then two closing lines that share number 8.
TEST_F(Export, SistemaUnoCompanyHeaderLinesAtEveryPolicy) {
    row("5105", "DB", 100);
    parameter("Tosk:ContEspUNO", "S");
    parameter("Tosk:MnejaEncab", "S");
    parameter("ConsecutivoMM", "5");
    parameter("Tosk:Compania", "1");
    CPC.FECHAFIN = rt::make_date(5, 31, 2024);
    ASSERT_TRUE(run().ran);
    const auto l = lines();
    ASSERT_EQ(l.size(), 7u) << joined(l);
    EXPECT_EQ(l[0], "000000500000001001");
    EXPECT_EQ(l[2], "000000100000001001");
    ASSERT_EQ(l[3].size(), 318u);
    EXPECT_EQ(l[3].substr(0, 63),
              "0000002035000010011001NM 0000202120240531" + std::string(15, ' ') + "0003010");
    // The observation carries the period date once for each line that grew it.
    EXPECT_EQ(rt::clip(l[3].substr(63, 254)), "NOMINA2024053120240531");
    EXPECT_EQ(l[3].back(), '\r');
    // The header lines keep their own numbers: the record takes 7.
    EXPECT_EQ(l[4].substr(0, 11), "00000070351");
    // The closing lines of the header switch and of the SISTEMA UNO switch.
    EXPECT_EQ(l[5], "000000899990001001");
    EXPECT_EQ(l[6], "000000899990001001");
}

// The cheque layouts go to slot ARC1, but in a full export that slot's file is out_ too, so start
// lines, records and closing line are read from one place with the numbers 5 to 9.
TEST_F(Export, SistemaUnoChequeVoucherWritesEveryLineToItsFile) {
    row("1110", "DB", 100);
    row("2505", "CR", 100);
    // row() has no argument for the cheque number, so it is put in with SQL after the add. It
    // comes out as CH and eight digits: 44 gives CH00000044.
    testkit::query("UPDATE MCN SET N_CHEQUE = '44' WHERE COD_CONTABLE = '1110'");
    parameter("Tosk:ContEspUNO", "S");
    parameter("Tosk:CompChequesNOM", "S");
    parameter("ConsecutivoMM", "5");
    parameter("Tosk:Compania", "1");
    CPC.FECHAFIN = rt::make_date(5, 31, 2024);
    const auto& r = run();
    ASSERT_TRUE(r.ran) << r.refusal;
    const auto l = lines();
    ASSERT_EQ(l.size(), 5u) << joined(l);
    EXPECT_EQ(l[0], "000000500000001001");
    // An ARC1 start line ends in a blank, not a carriage return.
    EXPECT_EQ(l[1].substr(0, 11), "00000060350");
    EXPECT_NE(l[1].back(), '\r');
    EXPECT_EQ(l[2].substr(0, 52), "000000703510002001001NOM20240531" + rt::fit_fixed("1110", 20));
    EXPECT_EQ(l[2].substr(220, 10), "CH00000044");
    EXPECT_EQ(l[3].substr(52, 15), rt::fit_fixed("5000", 15));
    EXPECT_EQ(l[3].substr(230, 15), std::string(15, '0'));
    EXPECT_EQ(l[4], "000000999990001001");
}

// A setting that is read and not found is stored with its default, so the keys present after a run
// show which branch the mode took. The keys of the other branches must be absent.
TEST_F(Export, NativeModesReadTheirOwnSettings) {
    row("5105", "DB", 100);
    // Counts rows instead of reading the value, because a key may exist with a blank value.
    auto count = [](const std::string& key) {
        return testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = '" + key + "'");
    };
    struct Case {
        const char* mode;
        std::vector<std::string> made;      // created with their defaults
        std::vector<std::string> not_made;  // keys of other branches
    } cases[] = {
        {"2",
         {"Tosk:VsvPorNom", "Tosk:StoreMCP", "Tosk:CodMoneda", "Tosk:LEN_Cntrlnum",
          "Tosk:PorCBTENOM"},
         {"Tosk:SoloStores", "Tosk:PltMCP", "Tosk:StoreSAC"}},
        {"3",
         {"Tosk:SoloStores", "Tosk:CodMoneda2", "Tosk:codtercero", "Tosk:CodCodptovta"},
         {"Tosk:VsvPorNom", "Tosk:PltMCP", "Tosk:StoreSAC"}},
        {"4",
         {"Tosk:mcpxemp", "Tosk:MnjNC", "Tosk:netoportipo", "Tosk:PltFCTI"},
         {"Tosk:VsvPorNom", "Tosk:SoloStores", "Tosk:StoreMCP", "Tosk:StoreSAC"}},
        // Mode 5's exporter, the AX ledger's, reads its own settings.
        {"5",
         {"Tosk:VsvPorNom", "Tosk:CompaniaAX"},
         {"Tosk:SoloStores", "Tosk:PltMCP", "Tosk:StoreSAC"}},
    };
    for (const Case& c : cases) {
        // Without this the keys made by the mode before would still be there and the not_made
        // checks would fail.
        testkit::query("DELETE FROM VSV");
        parameter("Tosk:NativaMCH", c.mode);
        const auto& r = run();
        EXPECT_TRUE(r.ran) << c.mode;
        EXPECT_EQ(r.mode, std::stoi(c.mode));
        // A native run writes no flat file.
        EXPECT_TRUE(r.files.empty()) << c.mode;
        for (const std::string& k : c.made) EXPECT_EQ(count(k), "1") << c.mode << " " << k;
        for (const std::string& k : c.not_made) EXPECT_EQ(count(k), "0") << c.mode << " " << k;
        if (std::string(c.mode) == "2") {
            EXPECT_EQ(vsv("Tosk:StoreMCP"), "SINC_MCP");
        }
        if (std::string(c.mode) == "3") {
            EXPECT_EQ(vsv("Tosk:SoloStores"), "1");
        }
    }
}

// With one database per payroll the export is refused while no payroll is chosen (NOMINA 0). By
// payroll, the setting keys get the payroll's type and class at their end: 01 and 02 turn
// Tosk:StoreMCP into Tosk:StoreMCP0102.
TEST_F(Export, OneDatabasePerPayrollNeedsAnExportByPayroll) {
    row("5105", "DB", 100);
    {
        // An earlier file with known content shows that the refusal comes before the output is
        // touched.
        std::ofstream earlier(out_);
        earlier << "anterior\n";
    }
    parameter("Tosk:NativaMCH", "2");
    parameter("Tosk:VsvPorNom", "S");
    TOSK::MOD.VSVPORNOM = "S";  // the window's check confirms it
    TOSK::MOD.NOMINA = 0;
    // The failure counter belongs to the process and keeps what earlier tests added, so the check
    // is on the difference.
    const long before = rt::failure_count();
    const auto& refused = run();
    EXPECT_FALSE(refused.ran);
    EXPECT_EQ(refused.refusal, "Este proceso debe hacerse por cada nomina");
    EXPECT_TRUE(trace_has("Este proceso debe hacerse por cada nomina Error"));
    EXPECT_EQ(rt::failure_count(), before + 1);
    EXPECT_EQ(joined(lines()), "anterior|");
    // Nothing after the refusal was read.
    for (const char* key : {"Tosk:StoreMCP", "Tosk:MaxReg", "Tosk:PorCBTENOM"}) {
        EXPECT_EQ(testkit::query_value(std::string("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE "
                                                   "= '") +
                                       key + "'"),
                  "0")
            << key;
    }
    // By payroll: the group's keys take the first listed payroll's type and class.
    TOSK::MOD.NOMINA = 1;
    // The list is emptied, its buffer reset and one payroll added, so the first entry is surely
    // this one.
    GLO.QCN.free();
    GLO.QCN.buffer = QcnEntry{};
    GLO.QCN.buffer.TIPO_NOM = "01";
    GLO.QCN.buffer.CLASE_NOM = "02";
    GLO.QCN.add();
    run();
    EXPECT_EQ(GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip(), "0102");
    EXPECT_EQ(vsv("Tosk:StoreMCP0102"), "SINC_MCP");
    EXPECT_EQ(vsv("Tosk:PorCBTE0102"), "N");
    // The window's own answer "N" keeps the plain keys.
    TOSK::MOD.VSVPORNOM = "N";
    TOSK::MOD.NOMINA = 0;
    run();
    EXPECT_EQ(vsv("Tosk:StoreMCP"), "SINC_MCP");
    // These globals are not reset by this fixture's TearDown, so the test puts them back itself.
    TOSK::MOD.VSVPORNOM = "";
    GLO.QCN.free();
}

// The header switch and the SISTEMA UNO switch each write a closing line, and both use the current
// consecutive without moving it. With 15 and company 1 the text is 0000015, 9999, 0001, 001, the
// same for both.
TEST_F(Export, TheSistemaUnoClosingLineRepeatsTheCompanys) {
    struct Case {
        const char* header;
        const char* uno;
        const char* cheque;
        std::size_t lines;
    } cases[] = {
        {"S", "S", "N", 2},
        {"N", "S", "N", 1},
        {"S", "N", "N", 1},
        {"N", "S", "T", 1},
    };
    for (const Case& c : cases) {
        DEMLA::ExportRun r;
        const std::string arc1 = dir_.path() + "/CHEQUES.TXT";
        ASSERT_TRUE(r.files->empty(DEMLA::ExportFiles::ARC, out_));
        ASSERT_TRUE(r.files->open(DEMLA::ExportFiles::ARC, out_));
        // Both files are opened in each case; a closing line sent to the wrong one changes the
        // count in the file that is read.
        ASSERT_TRUE(r.files->empty(DEMLA::ExportFiles::ARC1, arc1));
        ASSERT_TRUE(r.files->open(DEMLA::ExportFiles::ARC1, arc1));
        r.settings["Tosk:Compania"] = "1";
        r.settings["Tosk:MnejaEncab"] = c.header;
        r.CONTESPUNO = c.uno;
        r.COMP_CHEQUE = c.cheque;
        r.consecutivo = "15";
        r.VISUALIZAR = 1;
        r.closing_lines();
        ASSERT_TRUE(r.files->commit());
        const auto l = lines(std::string(c.cheque) == "T" ? arc1 : out_);
        ASSERT_EQ(l.size(), c.lines) << c.header << c.uno << c.cheque;
        for (const std::string& line : l) EXPECT_EQ(line, "000001599990001001");
    }
    EXPECT_TRUE(trace_has(" FINAL_UNO CREANDO LINEA FINAL DE LA COMPANIA 001"));
}

// Checks the rows a first export leaves in VSV with type, default and description. The texts are
// compared as stored, apart from blanks at the end, so any change of wording in the export has to
// be made here too.
TEST_F(Export, EmptyParameterTableGetsTheKeysOfTheBranchesTaken) {
    row("5105", "DB", 100);
    ASSERT_TRUE(run().ran);
    struct Case {
        const char* key;
        const char* type;
        const char* value;
        const char* description;
    } made[] = {
        {"Tosk:ConDifTasaP1", "Alfanumerica", "N", "Contabiliza Diferencia Tasa"},
        {"Tosk:DctoNOM", "Alfanumerica", "NM", "Documento comprobante NOM"},
        {"Tosk:CompChequesNOM", "Alfanumerica", "N", "Es comprobante de cheques NOM"},
        {"Tosk:NativaMCH", "Numerica", "", "Exportacion Nativa 1-Quintara,2-VevePlain"},
        {"Tosk:ArchEstructura", "Alfanumerica", "Ccosto", "Estructura para Multiples Archivos "},
        {"Tosk:StoreSAC", "Alfanumerica", "",
         "Store Recostruccion de Saldos Contables-SP_Reconstruir_Saldos"},
        {"Demla:ExpMcnNeto", "Alfaumerica", "N", "Cuando no se exporta con tipo"},
        {"ConsecutivoMM", "Alfanumerica", "", "Consecutivo"},
        {"cnsTope", "Numerica", "1", "consecutivo tope "},
    };
    for (const Case& c : made) {
        const auto rows = testkit::query(
            std::string("SELECT TP_VARIABLE, DATO, DESCRIPCION FROM VSV WHERE IDVARIABLE = '") +
            c.key + "'");
        ASSERT_EQ(rows.size(), 1u) << c.key;
        EXPECT_EQ(rt::clip(rows[0][0].str()), c.type) << c.key;
        EXPECT_EQ(rt::clip(rows[0][1].str()), c.value) << c.key;
        EXPECT_EQ(rt::clip(rows[0][2].str()), rt::clip(c.description)) << c.key;
    }
    // Keys of branches not taken are not created.
    for (const char* key : {"Tosk:ArchEstructuraP1", "Demla:ExpMcnTipRmptoNOM", "Tosk:NativaMCHNOM",
                            "Tosk:StoreMCP", "Tosk:SoloStores"}) {
        EXPECT_EQ(testkit::query_value(
                      std::string("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = '") + key + "'"),
                  "0")
            << key;
    }
}

// The keys that appear tell how each switch was compared, since a setting is stored under the name
// it was asked for: with the voucher NOM at its end or plain.
TEST_F(Export, PerVoucherSwitchesFollowTheirCase) {
    row("5105", "DB", 100);
    parameter("TOSK:MnjNatComp", "s");   // upper-cased: the mode keys per voucher
    parameter("Tosk:MnjRompCbte", "s");  // exact: the break keys stay plain
    ASSERT_TRUE(run().ran);
    auto count = [](const char* key) {
        return testkit::query_value(std::string("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = '") +
                                    key + "'");
    };
    EXPECT_EQ(count("Tosk:NativaMCHNOM"), "1");
    EXPECT_EQ(count("Tosk:ContEspUNONOM"), "1");
    EXPECT_EQ(count("Demla:ExpMcnTipRmptoNOM"), "0");
    EXPECT_EQ(count("Tosk:PolEncabNOM"), "0");
}

TEST_F(Export, DriverEndsAsTheMovementAndSettingsSay) {
    // No movement at all: refused, no file touched, no end step.
    {
        const auto& r = run();
        EXPECT_EQ(r.refusal, "No hay movimiento contable Disponible");
        EXPECT_TRUE(trace_has("No hay movimiento contable Disponible Error de Informacion"));
        EXPECT_FALSE(exists(out_));
        EXPECT_NE(TOSK::MOD.FILE.clip(), "Proceso Terminado!!");
    }
    // Under the web host the earlier file is emptied even with BORRA "N".
    row("5105", "DB", 100, "900", "OTRO");
    {
        std::ofstream earlier(out_);
        earlier << "anterior\n";
    }
    TOSK::MOD.BORRA = "N";
    rt::OpenedHere plt(PLT);
    const auto& r = run("P1", " AND MCN:COMPROBANTE = 'NOM'");
    EXPECT_TRUE(trace_has("Glo:Borra S"));
    // The traced statement shows the filter as the database gets it, with MCN:ANO turned into
    // MCN.ANO.
    EXPECT_TRUE(
        trace_has(" Exportacion No Generada  SELECT * FROM MCN WHERE MCN.ANO = '2026' AND "
                  "MCN.MES = '12' AND MCN.COMPROBANTE = 'NOM' ORDER BY"));
    EXPECT_EQ(r.lines, 0);
    EXPECT_TRUE(exists(out_));
    EXPECT_TRUE(lines().empty());  // emptied, as an export that wrote nothing leaves it
    EXPECT_EQ(TOSK::MOD.FILE.clip(), "Proceso Terminado!!");
}

// Runs the whole export per case and compares voucher, account, side and value. A group ends where
// the next row's break differs, so an account that returns later starts a new group: A 1, A 2, B
// 3, A 4 gives 3, 3 and 4.
TEST_F(Export, GroupsFollowTheBreakAndTheSettings) {
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, const char*, double>> rows;  // account, side, value
        const char* brk;
        std::vector<std::pair<const char*, const char*>> params;
        const char* expected;
    } cases[] = {
        {"breaks A, A, B, A",
         {{"A", "DB", 1}, {"A", "DB", 2}, {"B", "DB", 3}, {"A", "DB", 4}},
         "MCN:COD_CONTABLE",
         {},
         "NOM,A,DB,3|NOM,B,DB,3|NOM,A,DB,4|"},
        {"case and trailing blanks do not break",
         {{"a ", "DB", 1}, {"A", "DB", 2}},
         "MCN:COD_CONTABLE",
         {},
         "NOM,a,DB,3|"},
        {"an empty break is one group", {{"A", "DB", 1}, {"B", "CR", 2}}, "", {}, "NOM,A,DB,3|"},
        {"value adds both sides",
         {{"A", "DB", 100}, {"A", "CR", 30}},
         "MCN:COD_CONTABLE",
         {},
         "NOM,A,DB,130|"},
        {"net value",
         {{"A", "DB", 100}, {"A", "CR", 30}},
         "MCN:COD_CONTABLE",
         {{"Demla:ExpMcnNeto", "S"}},
         "NOM,A,DB,70|"},
        {"zero net not exported",
         {{"A", "DB", 100}, {"A", "CR", 100}, {"B", "DB", 5}},
         "MCN:COD_CONTABLE",
         {{"Tosk:ContNetoCero", "N"}},
         "NOM,B,DB,5|"},
        {"zero net exported",
         {{"A", "DB", 100}, {"A", "CR", 100}},
         "MCN:COD_CONTABLE",
         {{"Tosk:ContNetoCero", "S"}},
         "NOM,A,DB,200|"},
        {"sign check S on a negative net group",
         {{"A", "DB", 10}, {"A", "CR", 30}},
         "MCN:COD_CONTABLE",
         {{"Demla:ExpMcnNeto", "S"}, {"Tosk:VerSignos", "S"}},
         "NOM,A,CR,20|"},
        {"sign check T on a zero net group",
         {{"A", "CR", 30}, {"A", "DB", 30}},
         "MCN:COD_CONTABLE",
         {{"Demla:ExpMcnNeto", "S"}, {"Tosk:VerSignos", "T"}},
         "NOM,A,DB,0|"},
    };
    for (const Case& c : cases) {
        // Movement and settings are both emptied, because a setting given to one case would change
        // the groups of the next.
        testkit::query("DELETE FROM MCN");
        testkit::query("DELETE FROM VSV");
        for (const auto& [account, side, value] : c.rows) row(account, side, value);
        for (const auto& [key, value] : c.params) parameter(key, value);
        policy("P1", "MCN:COMPROBANTE,MCN:CNSMCN", c.brk);
        const auto& r = run();
        EXPECT_EQ(r.failures, 0) << c.what;
        EXPECT_EQ(joined(lines()), c.expected) << c.what;
    }
}

// A break is resolved against the fields of the movement record. An unknown name counts as a
// failure and the run ends without putting its files in place.
TEST_F(Export, BreakNamingAFieldTheMovementLacksIsRefused) {
    row("A", "DB", 1);
    policy("P1", "MCN:CNSMCN", "MCN:COD_CONTABLE & MCN:NOEXISTE");
    {
        std::ofstream earlier(out_);
        earlier << "anterior\n";
    }
    const auto& r = run();
    EXPECT_GT(r.failures, 0);
    EXPECT_TRUE(trace_has("\"MCN:NOEXISTE\" no es un campo del registro"));
    EXPECT_EQ(joined(lines()), "anterior|");  // a failed run leaves the earlier file
}

// The colons become dots over the whole filter text, quoted values included. The row holds 'a.b'
// and the filter asks for 'a:b', so the row is found just because of that replacement.
TEST_F(Export, FilterLiteralColonsReachTheDatabaseAsDots) {
    row("A", "DB", 1);
    rt::OpenedHere mcn(MCN);
    testkit::query("UPDATE MCN SET DESCRIPCION = 'a.b'");
    const auto& r = run("P1", " AND MCN:DESCRIPCION = 'a:b'");
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(joined(lines()), "NOM,A,DB,1|");
    EXPECT_NE(GLO.FILTRADO.clip().find("MCN.DESCRIPCION = 'a.b'"), std::string::npos);
}

// With Tosk:ContEspUNO at "M" the policies come from the queue, not from the P1 that run() loads.
// P2 gives A alone through %TOP1%, P3 fails on its order field and adds no line, and P4 still runs
// and gives A and B.
TEST_F(Export, MultiplePoliciesInQueueOrderWithTopOneAndARefusedStatement) {
    row("A", "DB", 1);
    row("B", "DB", 2);
    policy("P2", "MCN:CNSMCN", "MCN:COD_CONTABLE", "%TOP1%");
    policy("P3", "MCN:NOEXISTE", "MCN:COD_CONTABLE");
    policy("P4", "MCN:CNSMCN", "MCN:COD_CONTABLE");
    parameter("Tosk:ContEspUNO", "M");
    auto queue = [](const char* code, const char* order) {
        // The buffer is reset before it is filled, so that no field of the previous entry gets
        // into the next one.
        TOSK::MOD.QPLT.buffer = TOSK::QpltEntry{};
        TOSK::MOD.QPLT.buffer.POLITICA = code;
        TOSK::MOD.QPLT.buffer.ORDEN = order;
        TOSK::MOD.QPLT.buffer.ROMPIMIENTO = "MCN:COD_CONTABLE";
        TOSK::MOD.QPLT.add();
    };
    // An empty queue exports nothing.
    TOSK::MOD.QPLT.free();
    EXPECT_EQ(run().lines, 0);
    queue("P2", "MCN:CNSMCN");
    queue("P3", "MCN:NOEXISTE");
    queue("P4", "MCN:CNSMCN");
    const auto& r = run();
    EXPECT_EQ(joined(lines()), "NOM,A,DB,1|NOM,A,DB,1|NOM,B,DB,2|");
    EXPECT_EQ(r.failures, 1);  // the refused statement, traced
    EXPECT_TRUE(trace_has(" error "));
    EXPECT_TRUE(trace_has("ORDER BY MCN.NOEXISTE"));
}

TEST_F(Export, RateAndHoursOfTheGroup) {
    // Hours: the concept variable marks the concept; a credit row resets them.
    testkit::query(
        "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES "
        "('0001', 'No', 'No', 'Exp:EnviarHoras', 'C')");
    struct Seen {
        double hours, rate;
    };
    std::vector<Seen> seen;
    // Records what the run holds when a line is built, so a group that is skipped adds no entry.
    extra_ = [&](DEMLA::ExportRun& r) { seen.push_back({r.W_horas, r.TASADIST}); };
    auto add = [&](const char* account, const char* side, double hours, double rate) {
        row(account, side, 1);
        // row() has no hours or rate, so they are written to the row just added, found by the
        // highest CNSMCN.
        testkit::query("UPDATE MCN SET HORAS = " + rt::num_text(hours) + ", TASA = " +
                       rt::num_text(rate) + " WHERE CNSMCN = (SELECT MAX(CNSMCN) FROM MCN)");
    };
    // The group of A: 8 hours, reset by the credit, then 2 hours, so 2 is left. Its net is 1 - 1 +
    // 1 = 1, so it is written.
    add("A", "DB", 8, 0);
    add("A", "CR", 4, 0);
    add("A", "DB", 2, 0);
    // A zero-net group skipped passes its rate to the next group written.
    add("B", "DB", 0, 3.5);
    add("B", "CR", 0, 0);
    add("C", "DB", 0, 0);
    parameter("Tosk:ContNetoCero", "N");
    parameter("Demla:ExpMcnNeto", "S");
    run();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hours, 2);  // only the debit after the credit
    EXPECT_EQ(seen[1].rate, 3.5);
}

// The top runs from 1 to 3 (Demla:TopeCns) and then starts again while the document moves from 7
// to 8; the consecutive runs on from 41 to 46, and 47 is stored.
TEST_F(Export, NumbersRunAndAreStoredOnlyWhenTheFilesAreInPlace) {
    numbers_ = true;
    for (int i = 0; i < 6; ++i) row(std::to_string(i).c_str(), "DB", 1);
    parameter("Demla:TopeCns", "3");
    parameter("cnsTope", "1");
    parameter("Demla:ExpMcnDoctoTope", "7");
    parameter("ConsecutivoMM", "41");
    parameter("ExpMcn:GrbConsec", "S");
    run();
    const auto l = lines();
    ASSERT_EQ(l.size(), 6u);
    const char* expected[] = {"top 1,doc 7,cns 41", "top 2,doc 7,cns 42", "top 3,doc 7,cns 43",
                              "top 1,doc 8,cns 44", "top 2,doc 8,cns 45", "top 3,doc 8,cns 46"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(l[static_cast<std::size_t>(i)].find(expected[i]), std::string::npos) << l[i];
    }
    EXPECT_EQ(vsv("ConsecutivoMM"), "00000047");  // the next free number, "n08"
    // An unwritable folder: the run stops, nothing is stored, the earlier file stays.
    out_ = dir_.path() + "/no-existe/PLANO.TXT";
    const auto& r = run();
    EXPECT_GT(r.failures, 0);
    EXPECT_TRUE(trace_has("No se pudo"));
    // Said once in the files' own words, for the screen.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].rfind("No se pudo ", 0), 0u) << r.problems[0];
    EXPECT_NE(r.problems[0].find("PLANO.TXT"), std::string::npos) << r.problems[0];
    EXPECT_NE(r.problems[0].find(": no se escribió ningún archivo"), std::string::npos)
        << r.problems[0];
    EXPECT_EQ(vsv("ConsecutivoMM"), "00000047");
}

TEST_F(Export, DocumentBreakModes) {
    numbers_ = true;
    row("1", "DB", 1, "900", "NOM", "10");
    row("2", "DB", 1, "900", "NOM", "20");
    row("3", "DB", 1, "901", "NOM", "20");
    // With 0 the top has no upper limit here: in the blank mode it goes on 5, 6, 7.
    parameter("Demla:TopeCns", "0");
    parameter("cnsTope", "5");
    parameter("Demla:ExpMcnDoctoTope", "1");
    struct Case {
        const char* mode;
        const char* expected;  // top and document of each line
    } cases[] = {
        // Mode C restarts the top at cnsTope, the others at 1; the end of rows is a break.
        {"C", "top 5,doc 1|top 5,doc 2|top 6,doc 2|"},
        {"N", "top 5,doc 1|top 6,doc 1|top 1,doc 2|"},
        {"", "top 5,doc 1|top 6,doc 1|top 7,doc 1|"},
    };
    for (const Case& c : cases) {
        parameter("Demla:ExpMcnTipRmpto", c.mode);
        run();
        std::string got;
        for (const std::string& l : lines()) {
            // Cuts the text from "top " up to ",cns", so that the consecutive does not enter the
            // comparison.
            const auto at = l.find("top ");
            got += l.substr(at, l.find(",cns") - at) + "|";
        }
        EXPECT_EQ(got, c.expected) << c.mode;
    }
}

// Two lines are exported per case. "S" stores the first consecutive (10 to 12), "2" the second (20
// to 22), "A" both and a blank neither; what is not stored keeps its text without leading zeros.
TEST_F(Export, WhatIsStoredAtThePolicysEnd) {
    row("1", "DB", 1);
    row("2", "DB", 1);
    struct Case {
        const char* store;
        const char* tpcns;
        const char* consecutive;   // stored afterwards
        const char* consecutive2;  // stored afterwards
    } cases[] = {
        {"S", "", "00000012", "20"},        {"A", "", "00000012", "00000022"},
        {"A", "F", "00000012", "00000021"},  // consecutive 2 moves once, at the end
        {"2", "", "10", "00000022"},        {"", "", "10", "20"},
    };
    for (const Case& c : cases) {
        // The numbers are put back for each case, since the case before may have stored new ones.
        parameter("ConsecutivoMM", "10");
        parameter("Consecutivo2", "20");
        parameter("ExpMcn:GrbConsec", c.store);
        parameter("Tosk:TpCns", c.tpcns);
        EXPECT_EQ(run().failures, 0);
        EXPECT_EQ(vsv("ConsecutivoMM"), c.consecutive) << c.store << c.tpcns;
        EXPECT_EQ(vsv("Consecutivo2"), c.consecutive2) << c.store << c.tpcns;
    }
}

TEST_F(Export, AChequeVoucherWritesTheWiderFile) {
    // The main file keeps 5000 characters of a line, the cheque voucher's file 6000.
    row("1", "DB", 1);
    // 5500 lies between the two limits, so one file cuts the line and the other keeps it whole.
    extra_ = [](DEMLA::ExportRun& r) { r.ARC_R = std::string(5500, 'x'); };
    run();
    EXPECT_EQ(lines().at(0).size(), 5000u);
    parameter("Tosk:CompChequesNOM", "T");
    run();
    EXPECT_EQ(lines().at(0).size(), 5500u);
}

// The break is decided after a line is built by looking at the row that follows, so the change
// shows in the document number of the next line.
TEST_F(Export, ModeNcBreaksOnTheThirdPartyOrTheLinesAccount) {
    numbers_ = true;
    row("1", "DB", 1, "900");
    row("9999999999", "DB", 1, "900");  // the account of the next row: no new document
    row("2", "DB", 1, "900");
    row("3", "DB", 1, "901");
    parameter("Demla:ExpMcnTipRmpto", "NC");
    parameter("Demla:ExpMcnDoctoTope", "1");
    // The account the line's field engine took: here always "1".
    extra_ = [](DEMLA::ExportRun& r) { r.COD_CONTABLE1 = "1"; };
    run();
    std::string docs;
    for (const std::string& l : lines()) {
        const auto at = l.find("doc ");
        docs += l.substr(at, l.find(",cns") - at) + "|";
    }
    // After line 1 the next account is 9999999999: none; after line 2 the next account "2"
    // differs from "1": new; after line 3 the NIT changes: new.
    EXPECT_EQ(docs, "doc 1|doc 1|doc 2|doc 3|");
}

// Switch and structure are given in lower case and still taken. The file name is the whole output
// path followed by CEAL, the department and .TXT, so PLANO.TXT gives PLANO.TXTCEALD1.TXT.
TEST_F(Export, FilesPerDepartmentOnlyWithTheirSwitchAndStructure) {
    row("1", "DB", 1);
    row("2", "DB", 1);
    testkit::query("UPDATE MCN SET DPTO = CASE COD_CONTABLE WHEN '1' THEN 'D1' ELSE 'D2' END");
    parameter("Tosk:ArchMultiples", "s");
    parameter("Tosk:ArchEstructura", "depto");
    parameter("Tosk:ArchMultiplesUNO", "N");
    EXPECT_EQ(run().files.size(), 2u);
    EXPECT_EQ(lines(out_ + "CEALD1.TXT").size(), 2u);  // its header and its line
    // The per-policy structure, default "CuentaContable": one file.
    parameter("TOSK:MnjArchEstruPLT", "S");
    const auto& r = run();
    EXPECT_EQ(r.files.size(), 1u);
}

// Policy H writes a header before P1's lines. It sees the consecutive still blank; afterwards the
// numbering starts at 1, so the two lines take 1 and 2 and 3 is stored.
TEST_F(Export, BlankConsecutiveTurnedIntoOneByAPolicyHeader) {
    numbers_ = true;
    row("1", "DB", 1);
    row("2", "DB", 1);
    policy("H", "MCN:CNSMCN", "MCN:COD_CONTABLE");
    parameter("Tosk:MnjEncabPol", "P1");
    parameter("Tosk:PolEncab", "H");
    parameter("ExpMcn:GrbConsec", "S");
    extra_ = [](DEMLA::ExportRun& r) {
        // The same hook runs for both policies; politica tells which one is being exported. The
        // blank left at the end of the header text is not in the file.
        if (r.politica == "H") r.ARC_R = "CABECERA cns " + r.consecutivo;
    };
    run();
    EXPECT_EQ(joined(lines()),
              "CABECERA cns|NOM,1,DB,1,top 1,doc ,cns 1|NOM,2,DB,1,top 2,doc ,cns 2|");
    EXPECT_EQ(vsv("ConsecutivoMM"), "00000003");
}

// Five lines at two per file: the first two stay in PLANO.TXT, the next two go to PLANO000.TXT and
// the last to PLANO001.TXT. The first file keeps its plain name.
TEST_F(Export, FilesSplitByLineCountAndNamed) {
    for (int i = 0; i < 5; ++i) row(std::to_string(i).c_str(), "DB", 1);
    parameter("Tosk:MaxReg", "2");
    const auto& r = run();
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines(dir_.path() + "/PLANO000.TXT").size(), 2u);
    EXPECT_EQ(lines(dir_.path() + "/PLANO001.TXT").size(), 1u);
    EXPECT_EQ(r.files.size(), 3u);
    struct Case {
        const char* out;
        const char* name;
    } names[] = {{"C:\\EXP\\PLANO.TXT", "C:\\EXP\\PLANO001.TXT"},
                 {".\\PLANO.TXT", ".\\PLANO001.TXT"},
                 {"PLANO", "PLANO001"},
                 {"PLANO.XLSX", "PLANO001.XLS"}};
    for (const Case& c : names) EXPECT_EQ(DEMLA::export_file_name(c.out, 1), c.name);
}

// A comma setting removes the blanks before each comma, "&" cuts the line there and leaves a CR,
// and "%" with policy kind 3 sends the text before it to the other file. An "&" in the first
// position changes nothing, nor does "%" with kind 7.
TEST_F(Export, BlankHandlingOfTheLines) {
    struct Case {
        const char* setting;
        const char* line;
        const char* policy_kind;
        const char* main;   // what the main file gets
        const char* other;  // what the policy-kind file gets
    } cases[] = {
        {",", "A  ,B ,C", "1", "A,B,C", ""}, {",", "A, ,B", "1", "A,,B", ""},
        {",", "A ,B,", "1", "A,B,", ""},     {"&", "ABC&DEF", "1", "ABC\r", ""},
        {"&", "&ABC", "1", "&ABC", ""},      {"%", "X%Y", "3", "", "X"},
        {"%", "X%Y", "7", "X%Y", ""},
    };
    for (const Case& c : cases) {
        DEMLA::ExportRun r;
        r.settings["Exp:ContBlancos"] = c.setting;
        r.INI_POL = c.policy_kind;
        r.ARC_R = c.line;
        const std::string main = dir_.path() + "/main.txt", other = dir_.path() + "/other.txt";
        ASSERT_TRUE(r.files->empty(DEMLA::ExportFiles::ARC, main));
        ASSERT_TRUE(r.files->open(DEMLA::ExportFiles::ARC, main));
        ASSERT_TRUE(r.files->empty(DEMLA::ExportFiles::ARC3, other));
        ASSERT_TRUE(r.files->open(DEMLA::ExportFiles::ARC3, other));
        // blank_handling gets this by reference and clears it when the main file is to have no
        // line; its caller then does the writing, as here.
        bool write = true;
        r.blank_handling(write);
        if (write) {
            ASSERT_TRUE(r.files->add(DEMLA::ExportFiles::ARC, r.ARC_R));
        }
        ASSERT_TRUE(r.files->commit());
        // An empty text in the table stands for no line at all; one empty line would read "|" and
        // fail.
        EXPECT_EQ(joined(read_lines(main)), c.main[0] ? std::string(c.main) + "|" : "")
            << c.setting << " " << c.line;
        EXPECT_EQ(joined(read_lines(other)), c.other[0] ? std::string(c.other) + "|" : "")
            << c.setting << " " << c.line;
    }
}

// The source text is UTF-8 and the file one byte per character: Ñ is D1, ú is FA, ó is F3. The
// euro sign has no place in ISO-8859-1 and becomes "?", with a trace.
TEST_F(Export, FilesAreSingleByteAndReplaceLinksWithoutFollowingThem) {
    row("Cuenta Ñandú ó €", "DB", 1);
    const std::string target = dir_.path() + "/target.txt";
    {
        std::ofstream t(target);
        t << "intacto\n";
    }
    ASSERT_EQ(::symlink(target.c_str(), out_.c_str()), 0);
    run();
    const auto l = lines();
    ASSERT_EQ(l.size(), 1u);
    // The literal is split after \xD1 because the letter "a" that follows is a hexadecimal digit
    // and would be read as part of the escape.
    EXPECT_EQ(l[0],
              "NOM,Cuenta \xD1"
              "and\xFA \xF3 ?,DB,1");
    EXPECT_TRUE(trace_has("no tiene forma en ISO-8859-1"));
    EXPECT_EQ(joined(read_lines(target)), "intacto|");
    struct stat st {};
    // lstat looks at the name itself: the link must have been replaced by a regular file, while
    // its target keeps its text.
    ASSERT_EQ(::lstat(out_.c_str(), &st), 0);
    EXPECT_FALSE(S_ISLNK(st.st_mode));
}

// Centre 10 gets its header and two lines, centre 20 its header and one. With
// Tosk:ArchMultiplesUNO at "S" the same 3 + 2 lines go to out_, so the second header is at index
// 3.
TEST_F(Export, PerCostCentreFiles) {
    row("1", "DB", 10, "900", "NOM", "10");
    row("2", "DB", 20, "900", "NOM", "10");
    row("3", "CR", 30, "900", "NOM", "20");
    parameter("Tosk:ArchMultiples", "s");
    parameter("Tosk:ArchEstructura", "Ccosto");
    parameter("Tosk:ArchMultiplesUNO", "N");
    run();
    const auto ten = lines(out_ + "CEAL10.TXT");
    const auto twenty = lines(out_ + "CEAL20.TXT");
    ASSERT_EQ(ten.size(), 3u);
    ASSERT_EQ(twenty.size(), 2u);
    EXPECT_EQ(ten[0].substr(0, 3), "*CC");
    // The header carries the totals of its centre before its lines: debits 10 + 20 = 30, then
    // zeros, as centre 10 has no credit.
    EXPECT_NE(ten[0].find("000000000000000030000000000000000000"), std::string::npos) << ten[0];
    EXPECT_EQ(twenty[1], "NOM,3,CR,30");
    // All in one file, each structure with its header.
    parameter("Tosk:ArchMultiplesUNO", "S");
    run();
    const auto one = lines();
    ASSERT_EQ(one.size(), 5u);
    EXPECT_EQ(one[3].substr(0, 3), "*CC");
}

// Lines are held by third party and concept, 900 and 0001 making 9000001, until the other side
// arrives. The credit of 900 completes its debit although 901 was held in between; 901 and 902
// find no partner.
TEST_F(Export, PairingByThirdPartyAndConcept) {
    // Two keys held at once: each completing line merges with its own held line only; a
    // line still held at the end is written alone, traced.
    row("1", "DB", 1, "900");
    row("2", "DB", 2, "901");
    row("3", "CR", 3, "900");
    row("4", "DB", 4, "902");
    parameter("TOSK:MnjArchEstruPLT", "S");
    extra_ = [](DEMLA::ExportRun& r) {
        // The debit side of the line at 20, the credit side at 30.
        std::string line(40, ' ');
        const std::string v = rt::num_text(r.W_VALOR);
        line.replace(rt::clip(r.rgt("TIPO")) == "DB" ? 20 : 30, v.size(), v);
        line.replace(0, 3, rt::clip(r.rgt("NIT")));
        r.ARC_R = line;
    };
    run();
    const auto l = lines();
    ASSERT_EQ(l.size(), 3u) << joined(l);
    EXPECT_EQ(rt::clip(l[0]), "900                 1         3");
    EXPECT_EQ(rt::clip(l[1]), "901                 2");
    EXPECT_EQ(rt::clip(l[2]), "902                 4");
    EXPECT_TRUE(trace_has("tercero y concepto 9010001"));
    EXPECT_TRUE(trace_has("tercero y concepto 9020001"));
}

// The policy's lines are not written themselves but summed by AFES code and converted: 100 + 50 =
// 150, divided by the average rate 3 gives 50. A closing line balances them with -(150 + 25) =
// -175 and -58.33; the 7 whose code equals its centre is not in the sum.
TEST_F(Export, CompanyAndAfesLines) {
    TOSK::MOD.TASA_PROM = 3;
    TOSK::MOD.TASA_CIERR = 0;
    rt::OpenedHere cco(CCO);
    // Gives each AFES code its account, which replaces the 5105 of the laid-out line: A2 comes out
    // under 2505.
    for (auto [code, account] : {std::pair{"A1", "5105"}, {"A2", "2505"}, {"10", "5105"}}) {
        CCO.clear();
        CCO.CCOSTO = code;
        CCO.COD_CONTABLE = account;
        ASSERT_TRUE(CCO.add()) << rt::driver_message();
    }
    // The line's first 82 characters: company, account, AFES code, cost centre, value.
    auto afes_line = [](const char* afes, double value) {
        return rt::fit_fixed("01", 2) + rt::fit_fixed("5105", 20) + rt::fit_fixed(afes, 20) +
               rt::fit_fixed("10", 20) + rt::fit_fixed(rt::num_text(value), 20);
    };
    row("1", "DB", 100);
    row("2", "DB", 50);
    row("3", "DB", 25);
    row("4", "DB", 7);
    parameter("Tosk:AfesP1", "S");
    parameter("Tosk:DescripFin", "AJUSTE");  // the policy's own is blank: the plain one
    parameter("Tosk:MnejaEncab", "S");
    parameter("Tosk:Compania", "1");
    parameter("ConsecutivoMM", "11");                // 15 after the four lines
    const char* codes[] = {"A1", "A1", "A2", "10"};  // the last: AFES equal to its centre
    int i = 0;
    // The codes are handed out by position, so the builder must run exactly four times; a second
    // run in this test would read past the array.
    extra_ = [&](DEMLA::ExportRun& r) { r.ARC_R = afes_line(codes[i++], r.W_VALOR); };
    const long before = rt::failure_count();
    run();
    const auto l = lines();
    ASSERT_EQ(l.size(), 6u) << joined(l);
    // The company header lines of the policy come first.
    EXPECT_EQ(l[0], "000000100000001001");
    EXPECT_EQ(l[1].substr(0, 18), "000000203500001001");
    EXPECT_EQ(l[2], "01\t5105\tA1\t\tAJUSTE 2026 - 12\t150\t50");
    EXPECT_EQ(l[3], "01\t2505\tA2\t\tAJUSTE 2026 - 12\t25\t0");  // the closing rate is 0
    EXPECT_EQ(l[4], "01\t5105\t10\t\tAJUSTE 2026 - 12\t-175\t-58.33");
    EXPECT_EQ(l[5], "000001599990001001");
    EXPECT_TRUE(trace_has(" AFES_ tasa 0: cuenta 2505"));
    EXPECT_EQ(rt::failure_count(), before + 1);
}

// Calls two services directly. The type is evaluated when the description names TIPO_DOCUMENTO in
// any mix of case: 31 gives N, 13 and 1 give blank. Another description leaves the value alone.
TEST_F(Export, FieldEngineServices) {
    DEMLA::ExportRun r;
    rt::OpenedHere mcn(MCN);
    struct Case {
        const char* description;
        const char* type;
        const char* value;
    } cases[] = {
        {"x %tipo_DOCUMENTO% y", "31", "N"},
        {"TIPO_DOCUMENTO", "13", ""},
        {"Tipo_Documento", "1", ""},
        {"otra cosa", "31", "antes"},
    };
    for (const Case& c : cases) {
        MCN.clear();
        MCN.TIPOTERCERO = c.type;
        r.RGT = MCN.snapshot();
        r.PLX_DESCRIPCION = c.description;
        // Set before each call so that a value made blank can be told from one left untouched.
        r.Val_A = "antes";
        r.EVALUAR_TIPODOC();
        EXPECT_EQ(r.Val_A, c.value) << c.description;
    }
    r.MODULO = "CHQ0001ABC";  // cut to 8 characters
    r.NUEVO_CNS();
    EXPECT_EQ(r.CNS_SAP, "1");
    r.MODULO = "CHQ0001AXY";  // the same first 8: the same counter
    r.NUEVO_CNS();
    EXPECT_EQ(r.CNS_SAP, "2");
    EXPECT_EQ(r.CNS_NUEVO, "2");
}

// The check rewrites the movement before the export: a dimension stays if the account's indexes in
// CUI name it and is blanked otherwise. The lines are still written from both rows afterwards.
TEST_F(Export, StructureCheckKeepsTheDimensionsEachAccountCarries) {
    // The rows are built again before each mode, because the check changes them in the table. The
    // dimensions are in lower case so that a rewritten row shows itself: G1 was rewritten, g1 was
    // not.
    auto rows = [&] {
        testkit::query("DELETE FROM MCN");
        row("5105", "DB", 1);
        row("2505", "CR", 1);
        testkit::query("UPDATE MCN SET DPTO = 'd1', GRUPO = 'g1', AREA = 'a1'");
    };
    auto dims = [] {
        return testkit::query_joined(
            "SELECT COD_CONTABLE, TRIM(CCOSTO), TRIM(DPTO), TRIM(GRUPO), TRIM(AREA) FROM MCN "
            "ORDER BY CNSMCN",
            "{},{},{},{},{}", "|");
    };
    testkit::query("INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '5105', 'Ccosto')");
    testkit::query("INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '5105', 'SubGrupo')");
    struct Case {
        const char* mode;
        const char* expected;
    } cases[] = {
        // "GRUPO" occurs inside "SUBGRUPO": the group stays; an account without indexes is
        // blanked in mode S and left alone in mode I.
        {"S", "5105,10,,G1,|2505,,,,"},
        {"I", "5105,10,,G1,|2505,10,d1,g1,a1"},
    };
    for (const Case& c : cases) {
        rows();
        parameter("Tosk:RevisarEstruMCN", c.mode);
        EXPECT_EQ(run().failures, 0) << c.mode;
        EXPECT_EQ(dims(), c.expected) << c.mode;
        EXPECT_EQ(lines().size(), 2u) << c.mode;
    }
    // Mode ITH: the account by its mnemonic, the listed dimensions from VGSD (blank without a
    // row), the others kept.
    rows();
    // The movement's 5105 is the mnemonic of account 5105X, whose indexes are Ccosto and Area.
    // Ccosto takes 99 from VGSD and Area, without a row there, goes blank; department and group
    // stay.
    testkit::query(
        "INSERT INTO CUE (COMPANIA, CUENTA, NEMONICO, CUENTAFISCAL) VALUES ('01', "
        "'5105X', '5105', '')");
    testkit::query("INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '5105X', 'Ccosto')");
    testkit::query("INSERT INTO CUI (COMPANIA, CUENTA, INDICE) VALUES ('01', '5105X', 'Area')");
    testkit::query(
        "INSERT INTO VGSD (USO, IDENTIFICADOR, IDVARIABLE, DATO) VALUES ('CUI', "
        "'Ccosto', '5105X', '99')");
    parameter("Tosk:RevisarEstruMCN", "ITH");
    EXPECT_EQ(run().failures, 0);
    EXPECT_EQ(dims(), "5105,99,D1,G1,|2505,10,d1,g1,a1");
    // A rewrite the database refuses: all rewrites undone, the run stopped before any line.
    rows();
    {
        std::ofstream earlier(out_);
        earlier << "anterior\n";
    }
    parameter("Tosk:RevisarEstruMCN", "S");
    // The refusal is tied to 2505, the second row, so the rewrite of 5105 comes before it and has
    // to be undone. That 5105 keeps its lower-case d1 shows the rollback.
    ASSERT_TRUE(
        testkit::refuse_writes("MCN", "UPDATE", "no se puede", "NEW.COD_CONTABLE = '2505'"));
    EXPECT_GT(run().failures, 0);
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    EXPECT_EQ(dims(), "5105,10,d1,g1,a1|2505,10,d1,g1,a1");
    EXPECT_EQ(joined(lines()), "anterior|");
}

TEST_F(Export, TotalsOfThePolicyCountEachSide) {
    row("A", "DB", 100);
    row("B", "CR", 30);
    row("C", "XX", 7);  // neither side
    // Started at -1, so that the 0 checked below can come from the run alone and not from a
    // builder that was not called. Each line overwrites them, and the values of the last line
    // remain.
    double db = -1, cr = -1;
    extra_ = [&](DEMLA::ExportRun& r) {
        db = r.TOTAL_DB;
        cr = r.TOTAL_CR;
    };
    run();
    EXPECT_EQ(db, 0);  // not asked for
    parameter("Tosk:Totalice_MCN", "S");
    run();
    EXPECT_EQ(db, 100);
    EXPECT_EQ(cr, 30);
}

// Proves that exports of one process are taken in turn: no two builders run at once, and neither
// thread reuses the other's consecutives.
TEST_F(Export, TwoThreadsOfOneProcessExportOneAfterTheOther) {
    for (int i = 0; i < 20; ++i) row(std::to_string(i).c_str(), "DB", 1);
    parameter("ConsecutivoMM", "1");
    parameter("ExpMcn:GrbConsec", "S");
    // Set up once, as the window does before its call.
    rt::OpenedHere plt(PLT);
    PLT.clear();
    PLT.POLITICA = "P1";
    ASSERT_TRUE(PLT.get(PLT.PLTLLAVE));
    // Written once before the threads start and not through run(), which would set these shared
    // globals from both threads.
    TOSK::MOD.ARCHIVO = "P1";
    TOSK::MOD.COMPROBANTE = "NOM";
    TOSK::MOD.ORDEN = PLT.ORDEN.clip();
    TOSK::MOD.RPMTO = PLT.ROMPIMIENTO.clip();
    TOSK::MOD.OUPUT = out_;
    TOSK::MOD.BORRA = "S";
    TOSK::MOD.FILTRO = "MCN:ANO = '2026' AND MCN:MES = '12'";
    std::atomic<int> inside{0}, most{0};
    DEMLA::set_line_builder([&](DEMLA::ExportRun& r) {
        // Counts the builders running now and keeps the highest count seen. The short sleep gives
        // an overlap time to show, should the exports not wait for each other.
        const int now = ++inside;
        if (now > most) most = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        r.ARC_R = rt::clip(r.rgt("COD_CONTABLE"));
        --inside;
    });
    auto one = [&] {
        // Each thread on its own connection, as a window's thread is.
        PLT.clear();
        PLT.POLITICA = "P1";
        DEMLA::EXPMCN();
    };
    std::thread a(one), b(one);
    a.join();
    b.join();
    EXPECT_EQ(most.load(), 1);
    EXPECT_EQ(lines().size(), 20u);
    // 1 + 20 + 20 = 41. The file has twenty lines because the second export replaces the first
    // one's.
    EXPECT_EQ(vsv("ConsecutivoMM"), "00000041");  // twenty lines each, one after the other
}

TEST_F(Export, AStoppedExportLeavesTheEarlierFileAndTheConsecutives) {
    for (int i = 0; i < 3; ++i) row(std::to_string(i).c_str(), "DB", 1);
    parameter("ConsecutivoMM", "7");
    parameter("ExpMcn:GrbConsec", "S");
    {
        std::ofstream earlier(out_);
        earlier << "anterior\n";
    }
    int made = 0;
    extra_ = [&](DEMLA::ExportRun&) {
        // Stops the run from inside its second line, with one line already laid out. The exception
        // has to come through the export to the caller, and the temporary files have to go on the
        // way.
        if (++made == 2) throw rt::Halt("detenido");
    };
    EXPECT_THROW(run(), rt::Halt);
    EXPECT_EQ(joined(lines()), "anterior|");
    EXPECT_EQ(vsv("ConsecutivoMM"), "7");
    // No temporary file is left beside it.
    int entries = 0;
    if (DIR* d = ::opendir(dir_.path().c_str())) {
        while (dirent* e = ::readdir(d)) {
            // The temporary file sits in the same folder under a name that begins with a dot and
            // the output's name.
            if (std::string(e->d_name).rfind(".PLANO.TXT", 0) == 0) ++entries;
        }
        ::closedir(d);
    }
    EXPECT_EQ(entries, 0);
    // The next export runs (the run's lock of the process was let go).
    extra_ = nullptr;
    EXPECT_EQ(run().failures, 0);
    EXPECT_EQ(lines().size(), 3u);
}

// The child of the killed-export test: policy P1's export of 2026/12 on its parent's
// database, which stops for good after its second line and says so in a file.
TEST(ExportChild, StopsForGoodAfterItsSecondLine) {
    const char* db = std::getenv("NOMINA_EXPORT_CHILD_DB");
    const char* out = std::getenv("NOMINA_EXPORT_CHILD_OUT");
    const char* mark = std::getenv("NOMINA_EXPORT_CHILD_MARK");
    // In an ordinary run of the suite the three variables are not set and the test is skipped;
    // AKilledExport starts it in a process of its own.
    if (db == nullptr || out == nullptr || mark == nullptr) GTEST_SKIP() << "run by its parent";
    // There is no fixture here: the database with its policy, rows and settings is the parent's.
    // The connection, trace, interface and globals that a fixture would give are set by hand.
    ASSERT_TRUE(rt::process_connection().open(db)) << rt::driver_message();
    data::set_engine_of(rt::process_connection());
    rt::set_trace_path(std::string(out) + ".trace");
    rt::set_ui(std::make_shared<rt::ScriptedUi>());
    WEP.PROCESO_WEB = "Vorn.exe";
    GLO.CIAUSR = "01";
    int made = 0;
    DEMLA::set_line_builder([&](DEMLA::ExportRun& r) {
        r.ARC_R = rt::clip(r.rgt("COD_CONTABLE"));
        if (++made == 2) {
            // The stream is a temporary and is closed at the end of this statement, so the mark is
            // on disk before the process stops. The parent waits for that file.
            std::ofstream(mark) << "2\n";
            // pause returns after a handled signal, hence the loop.
            for (;;) ::pause();
        }
    });
    TOSK::MOD.ARCHIVO = "P1";
    TOSK::MOD.COMPROBANTE = "NOM";
    // Order and break are written out because the policy record is not loaded here; they repeat
    // what SetUp stores for P1 and have to change with it.
    TOSK::MOD.ORDEN = "MCN:COMPROBANTE,MCN:CNSMCN";
    TOSK::MOD.RPMTO = "MCN:COD_CONTABLE";
    TOSK::MOD.OUPUT = out;
    TOSK::MOD.BORRA = "S";
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    TOSK::MOD.FILTRO = "MCN:ANO = '2026' AND MCN:MES = '12'";
    GLO.FILTRADO = TOSK::MOD.FILTRO.str();
    DEMLA::EXPMCN();
    ADD_FAILURE() << "the export was to stop at its second line";
}

TEST_F(Export, AKilledExportLeavesTheEarlierFileAndTheConsecutives) {
    for (int i = 0; i < 3; ++i) row(std::to_string(i).c_str(), "DB", 1);
    parameter("ConsecutivoMM", "7");
    parameter("ExpMcn:GrbConsec", "S");
    {
        std::ofstream earlier(out_);
        earlier << "anterior\n";
    }
    char self[4096];
    // readlink does not add the closing zero, so one byte is kept free for it. The child runs this
    // same test binary, found through /proc.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const std::string mark = dir_.file("segunda-linea");
    const std::string env_db = "NOMINA_EXPORT_CHILD_DB=" + db_path_;
    const std::string env_out = "NOMINA_EXPORT_CHILD_OUT=" + out_;
    const std::string env_mark = "NOMINA_EXPORT_CHILD_MARK=" + mark;
    // Has to match the name of the child test; after a rename no test would be selected, the mark
    // would not appear and the wait below would run out.
    const std::string filter = "--gtest_filter=ExportChild.StopsForGoodAfterItsSecondLine";
    std::vector<char*> argv = {self, const_cast<char*>(filter.c_str()), nullptr};
    std::vector<std::string> env_text = {env_db, env_out, env_mark};
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        // Variables of the test framework are left out, so that the parent's filter, sharding or
        // report settings do not reach the child. Earlier copies of the child's own variables are
        // dropped, leaving the three set above.
        if (v.rfind("NOMINA_EXPORT_CHILD_", 0) != 0 && v.rfind("GTEST_", 0) != 0) {
            env_text.push_back(v);
        }
    }
    std::vector<char*> envp;
    // These pointers go into the strings of env_text, which must not grow or move until the child
    // has been started.
    for (std::string& v : env_text) envp.push_back(v.data());
    envp.push_back(nullptr);
    // The child's words go to a file of its own, never into this process's output.
    const std::string log = dir_.file("hijo.txt");
    posix_spawn_file_actions_t files;
    ASSERT_EQ(::posix_spawn_file_actions_init(&files), 0);
    ::posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, self, &files, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0);
    // Killed once it has laid out its second line, its files still temporary.
    bool stopped = false;
    // At most 6000 waits of 10 ms, about a minute; then the child is killed all the same.
    for (int i = 0; i < 6000 && !stopped; ++i) {
        stopped = exists(mark);
        if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked after the kill and the wait, so that a failed assertion does not leave a child
    // running or unreaped.
    ASSERT_TRUE(stopped) << "the child never reached its second line: " << testkit::read_file(log);
    // A killed process runs no destructors, so what is checked next cannot depend on clean-up by
    // the child: the output name still has the old file and the consecutive is still 7.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(joined(lines()), "anterior|");
    EXPECT_EQ(vsv("ConsecutivoMM"), "7");
    // The next export takes the company's lock the killed one held and writes the file.
    EXPECT_EQ(run().failures, 0);
    EXPECT_EQ(lines().size(), 3u);
    // 7 + 3 lines = 10: the killed export used up no number.
    EXPECT_EQ(vsv("ConsecutivoMM"), "00000010");
}

}  // namespace
