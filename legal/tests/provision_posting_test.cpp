// The provision posting: the options it reads by kind of run, the refusals of its web
// start, the month controls of weekly periods and the run over the demo's month.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/structure.h"
#include "legal/posting/kernel.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/fortnight.h"
#include "testkit/testkit.h"

namespace {

class ProvisionPosting : public testkit::DbTest {
  protected:
    std::filesystem::path previous_folder_;

    bool starts_from_demo_company() const override { return true; }
    void TearDown() override {
        if (!previous_folder_.empty()) std::filesystem::current_path(previous_folder_);
        DbTest::TearDown();
    }
    void SetUp() override {
        DbTest::SetUp();
        // On a server a relative folder of the distribution INI is the current one: the
        // test's own.
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        demo::Summary made;
        ASSERT_TRUE(testkit::use_demo_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "Demla:PrvCCO_SM", true,
                                true, true, false));
        GLO.TIPPRV = "V";
        GLO.QCN.free();
    }
    std::string option(const char* key) const {
        for (const std::string& o : DEMLA::last_provision_run().options) {
            if (o.rfind(std::string(key) + "=", 0) == 0)
                return o.substr(std::string(key).size() + 1);
        }
        return "<none>";
    }
    void one_period() {
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = "01";
        GLO.QCN.buffer.CLASE_NOM = "01";
        GLO.QCN.buffer.ANO = "2026";
        GLO.QCN.buffer.MES = "12";
        GLO.QCN.buffer.PERIODO = "1";
        GLO.QCN.add();
    }
};

TEST_F(ProvisionPosting, TheOptionsFollowTheKindOfRun) {
    ASSERT_EQ(DEMLA::provision_options().size(), 54u);
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
    EXPECT_EQ(option("Tosk:PRVTipProc"), "M");
    EXPECT_EQ(option("Demla:IniPRV"), ".\\");
    EXPECT_EQ(option("DEMLA:limiteRetiro"), "90");
    EXPECT_EQ(option("Lqe:AgrSalenAplz"), "");
    GLO.TIPPRV = "P";
    LEERVSV("Tosk:PRFTipProc", 0, "Tipo Proceso Parafiscales M-Mensual/P-Periodico", "Alfanumerica",
            "M");
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
    // Rows 29, 32, 33 and 41 from the contributions' own keys, the rest of 29 to 44 blank.
    EXPECT_EQ(option("Tosk:PRVTipProc"), "M");
    EXPECT_EQ(option("Tosk:PRVMCNRound"), "N");
    EXPECT_EQ(option("Tosk:PRVMCNRoundB"), "N");
    EXPECT_EQ(option("Demla:IniPRV"), "");
    EXPECT_EQ(option("Tosk:PRVCtrolSem"), "");
    EXPECT_EQ(option("Mcn:DescripCta"), "PUC");
}

TEST_F(ProvisionPosting, AContributionsRunIsRefusedWhenTheBranchReturnMakesThem) {
    GLO.TIPPRV = "P";
    LEERVSV("GOSSA:GenMuaSuc", 0, "Generacion del MUA por sucursal", "Alfanumerica", "N");
    testkit::query("UPDATE VSV SET DATO = 'S' WHERE UPPER(IDVARIABLE) = 'GOSSA:GENMUASUC'");
    one_period();
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
    EXPECT_FALSE(DEMLA::last_provision_run().ran);
    EXPECT_EQ(DEMLA::last_provision_run().refusal, "Por Aqui No se hacen Los parafiscales");
}

TEST_F(ProvisionPosting, EachFailingStartCheckIsTracedAndNothingRuns) {
    struct Case {
        bool period;
        std::string start;
        bool foreign_filter;
        const char* line;
    };
    const std::vector<Case> cases = {
        {false, DEMLA::provision_start("2026", "12"), false,
         " Tabla de Nominas a Contabilizar no existe"},
        {true, DEMLA::provision_start("", "12"), false, " Año  de contabilizacion no existe"},
        {true, DEMLA::provision_start("2026", ""), false, " Mes de contabilizacion no existe"},
        {true, DEMLA::provision_start("2026", "12", "", false, true), false,
         " iNDICO CLASIFICACION Y NO VIENE LA CLASIFICACION"},
        {true, DEMLA::provision_start("2026", "12", "", false, true), true,
         " iNDICO CLASIFICACION Y NO VIENE LA CLASIFICACION"},
    };
    for (const Case& c : cases) {
        GLO.QCN.free();
        if (c.period) one_period();
        GLO.FILTRADO = c.foreign_filter ? "1=1 OR EMP.EMPLEADO <> ''" : "";
        DEMLA::PRVCCO_SM(" ", c.start);
        EXPECT_FALSE(DEMLA::last_provision_run().ran) << c.line;
        EXPECT_EQ(DEMLA::last_provision_run().refusal, c.line);
        EXPECT_TRUE(DEMLA::last_provision_run().periods.empty());
    }
}

TEST_F(ProvisionPosting, TheWeeklyControlFlagsThePeriodsAtTheMonthsEdges) {
    testkit::query("DELETE FROM CPR WHERE TIPO_NOM = '09'");
    auto period = [](const char* number, rt::Date from, rt::Date to) {
        rt::OpenedHere c(CPR);
        CPR.clear();
        CPR.TIPO_NOM = "09";
        CPR.CLASE_NOM = "01";
        CPR.ANO = "2024";
        CPR.MES = "03";
        CPR.PERIODO = number;
        CPR.F_INI = from;
        CPR.F_FIN = to;
        ASSERT_TRUE(CPR.add()) << rt::driver_message();
    };
    period("1", rt::make_date(2, 26, 2024), rt::make_date(3, 3, 2024));
    period("2", rt::make_date(3, 4, 2024), rt::make_date(3, 10, 2024));
    period("5", rt::make_date(3, 25, 2024), rt::make_date(4, 7, 2024));
    struct Case {
        const char* number;
        const char* kind;
        const char* side;
        long days;
        const char* special;
    };
    const std::vector<Case> cases = {
        {"1", "2", "2", 4, "1"},
        {"2", "", "", 0, "0"},
        {"5", "2", "1", 7, "1"},
    };
    DEMLA::PrvCcoSm p;
    DEMLA::ProvisionRun run;
    p.out = &run;
    p.opts["Tosk:PRVCtrolSem"] = "S";
    GLO.TIPO_NOM = "09";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2024";
    GLO.MES = "03";
    for (const Case& c : cases) {
        rt::OpenedHere cpr(CPR);
        CPR.clear();
        CPR.TIPO_NOM = "09";
        CPR.CLASE_NOM = "01";
        CPR.ANO = "2024";
        CPR.MES = "03";
        CPR.PERIODO = c.number;
        ASSERT_TRUE(CPR.get(CPR.CPRLLAVE));
        GLO.PRD = c.number;
        p.CONTROL_SEMANAL();
        EXPECT_EQ(p.TPPROV, c.kind) << c.number;
        EXPECT_EQ(p.TPMES, c.side) << c.number;
        if (c.days) {
            EXPECT_EQ(p.DIAS_PROV, c.days) << c.number;
        }
        EXPECT_EQ(p.ProvEsp, c.special) << c.number;
    }
    // A last period inside the month: the days up to the month's end.
    rt::OpenedHere cpr(CPR);
    CPR.clear();
    CPR.TIPO_NOM = "09";
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2024";
    CPR.MES = "03";
    CPR.PERIODO = "5";
    ASSERT_TRUE(CPR.get(CPR.CPRLLAVE));
    CPR.F_FIN = rt::make_date(3, 29, 2024);
    ASSERT_TRUE(CPR.put()) << rt::driver_message();
    GLO.PRD = "5";
    p.CONTROL_SEMANAL();
    EXPECT_EQ(p.TPPROV, "1");
    EXPECT_EQ(p.TPMES, "1");
    EXPECT_EQ(p.DIAS_PROV, 2);
}

// A month without payroll movement: the four parameters load and nothing is generated,
// which is a failure.
TEST_F(ProvisionPosting, TheDemosMonthWithoutPayrollMovementGeneratesNothing) {
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    {
        rt::OpenedHere m(MLQ);
        ASSERT_TRUE(MLQ.send_sql("DELETE FROM MLQ WHERE ANO = '2026' AND MES = '12'"));
    }
    ASSERT_TRUE(posting::register_month_periods("2026", "12"));
    const long before = rt::failure_count();
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
    const DEMLA::ProvisionRun& run = DEMLA::last_provision_run();
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.parameters, (std::vector<std::string>{"0800", "0801", "0802", "0803"}));
    EXPECT_EQ(run.groupings, (std::vector<std::string>{"PRES", "VACP"}));
    EXPECT_EQ(run.written, 0);
    EXPECT_EQ(run.final_message, "Proceso de Provisiones No generado Revise");
    EXPECT_GT(rt::failure_count(), before);
}

// A line the database refuses in the post phase (on a server, among lines held to be added
// together): its failure is traced in its place, right after what the lines before it wrote,
// no line after it is made, and the run is undone, leaving the earlier posting as it was.
TEST_F(ProvisionPosting, ARefusedLineIsSaidInItsPlaceAndNoLineAfterItIsMade) {
    ASSERT_TRUE(testkit::pay_demo_first_fortnight());
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    // Each line written says so in the trace.
    LEERVSV("DEMLA:DIFEDEBUG", 0, "Visualizar Gofi:GenPrvCco", "Numerica", "");
    testkit::query("UPDATE VSV SET DATO = '1' WHERE UPPER(IDVARIABLE) = 'DEMLA:DIFEDEBUG'");
    ASSERT_TRUE(posting::register_month_periods("2026", "12"));
    const std::string kAdded = "ROUTINE GRABA_MCN ADD MCN EMPLEADO ";
    // The run's trace from its first line written on (the deletion of the earlier posting
    // comes before it).
    const auto phase = [&](std::size_t from) {
        std::vector<std::string> lines = trace();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(from));
        const auto start = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(kAdded, 0) == 0;
        });
        return std::vector<std::string>(start, lines.end());
    };
    std::size_t from = trace().size();
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
    const long written = DEMLA::last_provision_run().written;
    const std::vector<std::string> whole = phase(from);
    std::vector<std::size_t> added;
    for (std::size_t i = 0; i < whole.size(); ++i)
        if (whole[i].rfind(kAdded, 0) == 0) added.push_back(i);
    ASSERT_EQ(static_cast<long>(added.size()), written);
    ASSERT_GT(written, 10);
    const std::string posted = testkit::query_joined(
        "SELECT EMPLEADO, CONCEPTO, COD_CONTABLE, TIPO, VALOR FROM MCN ORDER BY CNSMCN",
        "{}|{}|{}|{}|{}", "\n");

    // The line refused: one half way, of the same employee as the line before it (the two
    // held together on a server). Its words: employee, concept, side, base, value, account.
    std::size_t refused = 0;
    std::vector<std::string> words;
    const auto words_of = [&](std::size_t at) {
        std::vector<std::string> w;
        std::string rest = whole[at].substr(kAdded.size());
        for (std::size_t p = 0; (p = rest.find(' ')) != std::string::npos; rest.erase(0, p + 1))
            w.push_back(rest.substr(0, p));
        w.push_back(rest);
        return w;
    };
    for (std::size_t k = added.size() / 2; k < added.size() && refused == 0; ++k) {
        if (words_of(added[k])[0] == words_of(added[k - 1])[0]) {
            refused = added[k];
            words = words_of(added[k]);
        }
    }
    ASSERT_NE(refused, 0u);
    ASSERT_TRUE(testkit::refuse_writes("MCN", "INSERT", "no se escribe",
                                       "NEW.EMPLEADO = '" + words[0] + "' AND NEW.CONCEPTO = '" +
                                           words[1] + "' AND NEW.TIPO = '" + words[2] +
                                           "' AND NEW.COD_CONTABLE = '" + words[5] + "'"));
    from = trace().size();
    const long failures = rt::failure_count();
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
    ASSERT_TRUE(testkit::allow_writes("MCN"));
    const DEMLA::ProvisionRun& run = DEMLA::last_provision_run();
    EXPECT_TRUE(run.undone);
    EXPECT_EQ(run.written, 0);
    // The line, and the run that wrote nothing.
    EXPECT_EQ(run.failures, 2);
    EXPECT_EQ(rt::failure_count(), failures + 2);
    const std::vector<std::string> failed = phase(from);
    ASSERT_GT(failed.size(), refused + 1);
    // What the lines before it wrote, then its failure and the run undone.
    EXPECT_EQ(std::vector<std::string>(failed.begin(), failed.begin() + refused),
              std::vector<std::string>(whole.begin(), whole.begin() + refused));
    EXPECT_EQ(failed[refused].rfind(" Error al grabar MCN " + words[0] + " " + words[5] + " ", 0),
              0u)
        << failed[refused];
    EXPECT_NE(failed[refused].find("no se escribe"), std::string::npos) << failed[refused];
    const long made_before = std::find(added.begin(), added.end(), refused) - added.begin();
    EXPECT_EQ(std::count_if(failed.begin(), failed.end(),
                            [&](const std::string& l) { return l.rfind(kAdded, 0) == 0; }),
              made_before);
    EXPECT_TRUE(std::find(failed.begin(), failed.end(),
                          " Proceso deshecho: la contabilizacion anterior queda como estaba") !=
                failed.end());
    // The earlier posting stays whole.
    EXPECT_EQ(testkit::query_joined(
                  "SELECT EMPLEADO, CONCEPTO, COD_CONTABLE, TIPO, VALOR FROM MCN ORDER BY CNSMCN",
                  "{}|{}|{}|{}|{}", "\n"),
              posted);
}

// An employee's reads share one snapshot on SQLite; the run's first write ends them before its
// transaction begins, so a row another process committed meanwhile neither blocks the write
// nor is lost to it (on the server each read stands alone, and the write the same).
TEST_F(ProvisionPosting, TheEmployeesReadsEndBeforeTheRunsFirstWrite) {
    DEMLA::ProvisionRun run;
    DEMLA::PrvCcoSm p;
    p.out = &run;
    p.begin_reads();
    const bool sqlite = !db().postgres();
    EXPECT_EQ(p.reads_open, sqlite);
    const std::string count = "SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'OTRO'";
    EXPECT_EQ(testkit::query_value(count), "0");
    {
        rt::Connection other;
        ASSERT_TRUE(other.open(db_path_)) << rt::driver_message();
        ASSERT_TRUE(other.exec("INSERT INTO MCN (COMPANIA, COMPROBANTE, VALOR) VALUES ('" +
                               std::string(demo::kDemoCompany) + "', 'OTRO', 1)"))
            << rt::driver_message();
    }
    // The open reads still see the database as they began.
    EXPECT_EQ(testkit::query_value(count), sqlite ? "0" : "1");
    ASSERT_TRUE(p.begin_writes()) << rt::driver_message();
    EXPECT_FALSE(p.reads_open);
    {
        rt::OpenedHere m(MCN);
        MCN.clear();
        MCN.COMPANIA = demo::kDemoCompany;
        MCN.COMPROBANTE = "OTRO";
        MCN.VALOR = 2;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    ASSERT_TRUE(p.end_writes());
    EXPECT_EQ(testkit::query_value(count), "2");
    // Reads that end without a write leave the connection as it was.
    p.begin_reads();
    p.end_reads();
    EXPECT_FALSE(db().in_transaction());
}

// The earlier posting is what this posting writes for the run's types and classes, month,
// vouchers, kind and codes (the highest code with a group included); the rest of the movement
// stays. With a classification only the classified employees' rows go.
TEST_F(ProvisionPosting, TheEarlierPostingIsExactlyWhatTheRunWrites) {
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    struct Row {
        const char* employee;
        const char* reference;
        const char* kind;
        const char* voucher;
        const char* period;
        bool deleted, deleted_classified;
    };
    const Row rows[] = {
        {"E001", "V0800", "V", "PRV", "12", true, true},
        {"E002", "V0801", "V", "PRV", "12", true, false},
        {"E001", "V0803X", "V", "PRV", "12", true, true},   // the highest code with a group
        {"E001", "V0800", "V", "PRV", "1", false, false},   // a periodic run's period
        {"E001", "P0830", "P", "PRV", "12", false, false},  // another kind
        {"E001", "V0800", "V", "NOM", "12", false, false},  // another voucher
        {"E999", "V0800", "V", "PRV", "12", false, false},  // no such employee
    };
    {
        // No movement: the run writes nothing of its own.
        rt::OpenedHere m(MLQ);
        ASSERT_TRUE(MLQ.send_sql("DELETE FROM MLQ WHERE ANO = '2026' AND MES = '12'"));
    }
    for (bool classified : {false, true}) {
        rt::OpenedHere m(MCN);
        ASSERT_TRUE(MCN.send_sql("DELETE FROM MCN"));
        for (const Row& r : rows) {
            MCN.clear();
            MCN.EMPLEADO = r.employee;
            MCN.DOCTO_REF = r.reference;
            MCN.TIPO_PPR = r.kind;
            MCN.CODIGO_PPR = std::string(r.reference).substr(1, 4);
            MCN.O_COMPRA = r.voucher;
            MCN.COMPROBANTE = r.voucher;
            MCN.TIPO_NOM = "01";
            MCN.CLASE_NOM = "01";
            MCN.ANO_N = "2026";
            MCN.MES_N = "12";
            MCN.PERIODO_N = r.period;
            MCN.ANO = "2026";
            MCN.MES = "12";
            ASSERT_TRUE(MCN.add()) << rt::driver_message();
        }
        GLO.QCN.free();
        ASSERT_TRUE(posting::register_month_periods("2026", "12"));
        if (classified) {
            ASSERT_TRUE(DEMLA::classify_provisions("Empleado", "E001", "E001"));
        }
        DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12", {}, false, classified));
        long expected = 0;
        for (const Row& r : rows)
            expected += (classified ? r.deleted_classified : r.deleted) ? 1 : 0;
        EXPECT_EQ(DEMLA::last_provision_run().deleted, expected) << classified;
        for (const Row& r : rows) {
            const bool gone = classified ? r.deleted_classified : r.deleted;
            ASSERT_TRUE(MCN.send_sql("SELECT * FROM MCN WHERE EMPLEADO = '" +
                                     std::string(r.employee) + "' AND DOCTO_REF = '" + r.reference +
                                     "' AND O_COMPRA = '" + r.voucher + "' AND PERIODO_N = '" +
                                     r.period + "' AND TIPO_PPR = '" + r.kind + "'"));
            EXPECT_EQ(MCN.next(), !gone) << r.employee << " " << r.reference << " " << r.voucher
                                         << " " << r.period << " " << classified;
        }
    }
}

// A periodic run searches the payroll period numbers it writes, from its first period to its
// last: a period of the month outside the run and another month's stay.
TEST_F(ProvisionPosting, APeriodicRunSearchesFromItsFirstToItsLastPeriod) {
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    LEERVSV("Tosk:PRVTipProc", 0, "Tipo Proceso M-Mensual/P-Periodico", "Alfanumerica", "M");
    testkit::query("UPDATE VSV SET DATO = 'P' WHERE UPPER(IDVARIABLE) = 'TOSK:PRVTIPPROC'");
    testkit::query("DELETE FROM MLQ WHERE ANO = '2026' AND MES = '12'");
    testkit::query("DELETE FROM MCN");
    struct Row {
        const char* month;
        const char* period;
        bool deleted;
    };
    const Row rows[] = {
        {"12", "1", true}, {"12", "2", true}, {"12", "3", false}, {"11", "2", false}};
    {
        rt::OpenedHere m(MCN);
        for (const Row& r : rows) {
            MCN.clear();
            MCN.EMPLEADO = "E001";
            MCN.DOCTO_REF = "V0800";
            MCN.TIPO_PPR = "V";
            MCN.CODIGO_PPR = "0800";
            MCN.O_COMPRA = "PRV";
            MCN.COMPROBANTE = "PRV";
            MCN.TIPO_NOM = "01";
            MCN.CLASE_NOM = "01";
            MCN.ANO_N = "2026";
            MCN.MES_N = r.month;
            MCN.PERIODO_N = r.period;
            MCN.ANO = "2026";
            MCN.MES = "12";
            ASSERT_TRUE(MCN.add()) << rt::driver_message();
        }
    }
    GLO.QCN.free();
    for (const char* period : {"1", "2"}) {
        GLO.QCN.buffer = QcnEntry{};
        GLO.QCN.buffer.TIPO_NOM = "01";
        GLO.QCN.buffer.CLASE_NOM = "01";
        GLO.QCN.buffer.ANO = "2026";
        GLO.QCN.buffer.MES = "12";
        GLO.QCN.buffer.PERIODO = period;
        GLO.QCN.add();
    }
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12"));
    EXPECT_EQ(option("Tosk:PRVTipProc"), "P");
    EXPECT_EQ(DEMLA::last_provision_run().deleted, 2);
    for (const Row& r : rows) {
        EXPECT_EQ(
            testkit::query_value("SELECT COUNT(*) FROM MCN WHERE MES_N = '" + std::string(r.month) +
                                 "' AND PERIODO_N = '" + r.period + "'"),
            r.deleted ? "0" : "1")
            << r.month << "-" << r.period;
    }
}

// The distribution filter's INI file: read from the folder the option names, written back
// with the default expression when the key is missing; "VSV" reads the named parameter and
// touches no file; a folder that does not exist is not made and gives the default.
TEST_F(ProvisionPosting, TheDistributionFilterComesFromItsIniFile) {
    testkit::TempDir dir;
    const std::string file = dir.file("TevraMcn.INI");
    auto read = [](const std::string& folder) {
        DEMLA::PrvCcoSm p;
        DEMLA::ProvisionRun run;
        p.out = &run;
        p.default_expression = "MLQ:AREA & MLQ:CCOSTO";
        p.INIDISTRIBUIR = "MLQ:DPTO";
        p.PATHINI = folder;
        p.LEE_INI_DISTRIBUCION();
        return p.INIDISTRIBUIR;
    };
    // The key missing: the default, and the file now holds it.
    EXPECT_EQ(read(dir.path()), "MLQ:AREA & MLQ:CCOSTO");
    bool written = false;
    for (const std::string& l : testkit::read_lines(file))
        written = written || (l.find("PROVISIONES") != std::string::npos &&
                              l.find("MLQ:AREA & MLQ:CCOSTO") != std::string::npos);
    EXPECT_TRUE(written) << file;
    // The key there: its expression; backslashes separate folders.
    {
        std::ofstream f(file);
        f << "[DISTRIBUCION]\nPROVISIONES=MLQ:CCOSTO & MLQ:UBICACION\n";
    }
    EXPECT_EQ(read(dir.path()), "MLQ:CCOSTO & MLQ:UBICACION");
    std::string back = dir.path();
    std::replace(back.begin(), back.end(), '/', '\\');
    EXPECT_EQ(read(back), "MLQ:CCOSTO & MLQ:UBICACION");
    // A folder that does not exist.
    const std::string missing = dir.file("no/existe");
    EXPECT_EQ(read(missing), "MLQ:AREA & MLQ:CCOSTO");
    EXPECT_FALSE(std::filesystem::exists(missing));
    // "VSV": the named parameter, its default the expression the window held; no file.
    std::filesystem::remove(file);
    EXPECT_EQ(read("VSV"), "MLQ:DPTO");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// The special recording on a line being built: nothing without the option; with it the
// parameter's description, the payroll type and class as reference, the third party by the
// rule's kind, the employee's code and name on accounts 13 and 7, and the distribution's cost
// centre in the purchase-order field and the line.
TEST_F(ProvisionPosting, TheSpecialRecordingMarksTheLineWithItsCostCentre) {
    struct Case {
        const char* option;
        const char* account;
        const char* kind;
        const char* cost_centre;
        const char* line;
    };
    const Case cases[] = {
        {"N", "510506", "E", "200", "desc|ref|tercero|nit|OC|100|fiscal"},
        {"S", "510506", "E", "200", "Cesantías|0101||000079123456|200|200|"},
        {"s", "510506", "N", "200", "Cesantías|0101||nit|200|200|"},
        {"S", "510506", "X", "200", "Cesantías|0101||900123|200|200|"},
        // The employee's own cost centre: his group, subgroup and level go with the line.
        {"S", "510506", "N", "100", "Cesantías|0101|G1|nit|100|100|N1"},
        {"S", "133005", "E", "200", "01PRESTA 000123     GOMEZ          ANA|0101||123|200|200|"},
        {"S", "720505", "N", "200", "01PRESTA 000123     GOMEZ          ANA|0101||123|200|200|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.account + " " + c.kind + " " + c.cost_centre);
        DEMLA::PrvCcoSm p;
        DEMLA::ProvisionRun run;
        p.out = &run;
        p.opts["TOSK:PrvOTRAGRAB"] = c.option;
        p.Cuenta = c.account;
        p.CCosto = c.cost_centre;
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        PPR.DESCRIPCION = "Cesantías";
        CCU.IND_TERCERO = c.kind;
        CCU.NIT = "900123";
        EMP.clear();
        EMP.EMPLEADO = "000123";
        EMP.DOCTO_IDENT = "79123456";
        EMP.DPTO = "01";
        EMP.CCOSTO = "100";
        EMP.GRUPO = "G1";
        EMP.SUBGRUPO = "S1";
        EMP.NIVEL = "N1";
        EMP.APELLIDO = "GOMEZ";
        EMP.NOMBRE = "ANA";
        MCN.clear();
        MCN.DESCRIPCION = "desc";
        MCN.DOCTO_REF = "ref";
        MCN.IDTERCERO = "tercero";
        MCN.NIT = "nit";
        MCN.O_COMPRA = "OC";
        MCN.CCOSTO = "100";
        MCN.COD_FISCAL = "fiscal";
        p.OTRAGRAB_();
        EXPECT_EQ(MCN.DESCRIPCION.clip() + "|" + MCN.DOCTO_REF.clip() + "|" + MCN.IDTERCERO.clip() +
                      "|" + MCN.NIT.clip() + "|" + MCN.O_COMPRA.clip() + "|" + MCN.CCOSTO.clip() +
                      "|" + MCN.COD_FISCAL.clip(),
                  c.line);
    }
}

// With the special recording the earlier lines keep the cost centre where the voucher goes
// and the payroll type and class as reference: a run again finds and deletes exactly those.
TEST_F(ProvisionPosting, ARunAgainDeletesTheSpeciallyRecordedLines) {
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    LEERVSV("TOSK:PrvOTRAGRAB", 0, "Realiza una grabación especial", "Alfanumerica", "N");
    ASSERT_TRUE(
        testkit::query("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'TOSK:PrvOTRAGRAB'").empty());
    {
        rt::OpenedHere m(MLQ);
        ASSERT_TRUE(MLQ.send_sql("DELETE FROM MLQ WHERE ANO = '2026' AND MES = '12'"));
    }
    struct Row {
        const char* reference;
        const char* code;
        const char* kind;
        bool deleted;
    };
    const Row rows[] = {
        {"0101", "0800", "V", true},
        {"0101", "0803", "V", true},
        {"0102", "0800", "V", false},  // another payroll class
        {"0101", "0830", "P", false},  // another kind
    };
    rt::OpenedHere m(MCN);
    ASSERT_TRUE(MCN.send_sql("DELETE FROM MCN"));
    for (const Row& r : rows) {
        MCN.clear();
        MCN.EMPLEADO = "E001";
        MCN.DOCTO_REF = r.reference;
        MCN.TIPO_PPR = r.kind;
        MCN.CODIGO_PPR = r.code;
        MCN.O_COMPRA = "200";  // the cost centre, not the voucher
        MCN.COMPROBANTE = "PRV";
        MCN.TIPO_NOM = "01";
        MCN.CLASE_NOM = "01";
        MCN.ANO_N = "2026";
        MCN.MES_N = "12";
        MCN.PERIODO_N = "12";
        MCN.ANO = "2026";
        MCN.MES = "12";
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    }
    GLO.QCN.free();
    ASSERT_TRUE(posting::register_month_periods("2026", "12"));
    DEMLA::PRVCCO_SM(" ", DEMLA::provision_start("2026", "12", {}, false, false));
    EXPECT_EQ(DEMLA::last_provision_run().deleted, 2);
    for (const Row& r : rows) {
        ASSERT_TRUE(MCN.send_sql("SELECT * FROM MCN WHERE DOCTO_REF = '" +
                                 std::string(r.reference) + "' AND CODIGO_PPR = '" + r.code +
                                 "' AND TIPO_PPR = '" + r.kind + "'"));
        EXPECT_EQ(MCN.next(), !r.deleted) << r.reference << " " << r.code << " " << r.kind;
    }
}

}  // namespace
