// nomina post pila on the demo company's December, on the engine of the test database: the
// return posted beyond what the payroll posted, replaced by a second run and by a run of
// one administrator, bad input refused with nothing written, a refused write undoing the
// run, a posting killed while it writes, and two postings at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "data/run_lock.h"
#include "data/tables/cat.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/mua.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "testkit/hold.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

bool has_post_pila_test(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

constexpr const char* kPila =
    "--ano-contable 2026 --mes-contable 12 --ano 2026 --mes 12 --comprobante AUT "
    "--comprobante-parafiscales PAR";

class PostPila : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company and what every test starts from, copied from one made once.
        db_ = testkit::made_test_database(
            dir_.file("n.db"), schema_, NOMINA_BIN,
            {"demo", "--user ana rights --grant demla:WicContMUA",
             "--user ana rights --grant Demla:PrvCCO_SM", "payroll --ano 2026 --mes 12 --periodo 1",
             "close-payroll --tipo-nomina 01 --clase-nomina 01 --ano 2026 --mes 12 --periodo 1",
             "payroll --ano 2026 --mes 12 --periodo 2", "settlement --date 2026-12-17",
             "self-assessment --ano 2026 --mes 12", "integrated-return --ano 2026 --mes 12"},
            dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        // Hugo Mejía's settlement approved, as the office does, and the month's parafiscal
        // contributions accrued to the peso, by the standard contributions' rounding ("N").
        {
            rt::Connection c;
            ASSERT_TRUE(c.open(db_)) << rt::driver_message();
            testkit::query("UPDATE LQE SET ESTADO = '2' WHERE EMPLEADO = 'E008'", c);
        }
        const Outcome accrued =
            nomina("--user ana post contributions --ano-contable 2026 --mes-contable 12");
        ASSERT_EQ(accrued.status, 0) << accrued.out;
    }
    void TearDown() override {
        if (!schema_.empty() && rt::process_connection().open(db_))
            testkit::drop_test_database(schema_);
        rt::process_connection().close();
    }
    Outcome nomina(const std::string& args) {
        return testkit::run_command(std::string(NOMINA_BIN) + " --trace " + dir_.file("trace.txt") +
                                    " --db " + testkit::shell_word(db_) + " " + args);
    }
    Outcome post(const std::string& extra = {}, const std::string& user = "ana") {
        return nomina("--user " + user + " post pila " + kPila + " " + extra);
    }
    std::string query(const std::string& sql) {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(sql, "{}", "; ", c);
    }
    // The lines of the return's posting: count, debits, credits.
    std::string posting() {
        return query(
            "SELECT CAST(COUNT(*) AS VARCHAR(10)) || ' ' || CAST(CAST(SUM(CASE WHEN TIPO = 'DB' "
            "THEN VALOR ELSE 0 END) AS INTEGER) AS VARCHAR(20)) || ' ' || CAST(CAST(SUM(CASE "
            "WHEN TIPO = 'CR' THEN VALOR ELSE 0 END) AS INTEGER) AS VARCHAR(20)) FROM MCN WHERE "
            "DOCTO_REF = 'PILA'");
    }
    testkit::TempDir dir_;
    std::string db_, schema_;
};

TEST_F(PostPila, DecemberPostsWhatTheReturnDeclaresBeyondThePayroll) {
    const Outcome o = post();
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_pila_test(o.out, "Líneas escritas: 54")) << o.out;
    // The return's parafiscal contribution types post what the return pays beyond the
    // contributions' accrual, in voucher PAR.
    EXPECT_TRUE(has_post_pila_test(o.out, "Líneas parafiscales: 8")) << o.out;
    EXPECT_TRUE(has_post_pila_test(o.out,
                                   "Comprobante AUT: 46 líneas, débitos $ 1.860.074, "
                                   "créditos $ 1.860.074, cuadrado"))
        << o.out;
    EXPECT_TRUE(has_post_pila_test(o.out,
                                   "Comprobante PAR: 8 líneas, débitos $ 233, "
                                   "créditos $ 233, cuadrado"))
        << o.out;
    EXPECT_EQ(posting(), "54 1860307 1860307");
    // Ana Gómez: her pension and health beyond her payroll, her risks as declared, services
    // in code order.
    EXPECT_EQ(query("SELECT CONCEPTO || ' ' || COD_CONTABLE || ' ' || TIPO || ' ' || "
                    "CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20)) || ' ' || CCOSTO || ' ' || NIT "
                    "|| ' ' || ORIGEN || ' ' || DIA || ' ' || COMPROBANTE FROM MCN WHERE "
                    "DOCTO_REF = 'PILA' AND EMPLEADO = 'E001' AND COMPROBANTE = 'AUT' ORDER BY "
                    "CNSMCN"),
              "0600 238030 CR 55  800144331 230301 31 AUT; "
              "0600 510570 DB 55 100 1010000001 230301 31 AUT; "
              "0610 237006 CR 9200  800256161 14-28 31 AUT; "
              "0610 510568 DB 9200 100 1010000001 14-28 31 AUT; "
              "1001 237005 CR 64  800251440 EPS005 31 AUT; "
              "1001 510569 DB 64 100 1010000001 EPS005 31 AUT");
    // The employer's contribution written back, signed: Bernardo Ruiz's payroll takes the
    // month's non-salary excess as his return does, so only the roundings are left (87 of
    // pension, 22 of health), on the usual sides (centre 200: 5205..); Karen Londoño's
    // return declares the employer's 12 % of her unpaid leave (8,400). Where a payroll takes more
    // than the return declares, the refund rules post the difference as owed back to the employee
    // (a test of the rules below).
    EXPECT_EQ(query("SELECT EMPLEADO || ' ' || SERVICIO || ' ' || CAST(CAST(COTIZ_EMPR AS "
                    "INTEGER) AS VARCHAR(20)) FROM AMA WHERE ANO = '2026' AND MES = '12' AND "
                    "EMPLEADO IN ('E001', 'E002') AND SERVICIO IN ('PE', 'SA') ORDER BY "
                    "EMPLEADO, SERVICIO"),
              "E001 PE 55; E001 SA 64; E002 PE 87; E002 SA 22");
    const std::string refunds =
        "SELECT EMPLEADO || ' ' || CONCEPTO || ' ' || COD_CONTABLE || ' ' || TIPO || ' ' || "
        "CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20)) || ' ' || CCOSTO || ' ' || NIT FROM MCN "
        "WHERE DOCTO_REF = 'PILA' AND EMPLEADO IN ('E002', 'E011') AND CONCEPTO IN ('0600', "
        "'1001') ORDER BY EMPLEADO, CONCEPTO, COD_CONTABLE";
    EXPECT_EQ(query(refunds),
              "E002 0600 238030 CR 87  800144331; E002 0600 520570 DB 87 200 1010000002; "
              "E002 1001 237005 CR 22  800251440; E002 1001 520569 DB 22 200 1010000002");
    // Carla Pérez's pension and health equal her payroll: only her risks are posted. Hugo
    // Mejía's approved settlement withheld 39,600 of pension and of health: the employer
    // owes 118,800 of pension and nothing of health (exonerated below ten minimum wages).
    EXPECT_EQ(query("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'PILA' AND EMPLEADO = 'E003'"),
              "2");
    EXPECT_EQ(query("SELECT CONCEPTO || ' ' || COD_CONTABLE || ' ' || TIPO || ' ' || "
                    "CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20)) || ' ' || CCOSTO || ' ' || NIT "
                    "FROM MCN WHERE DOCTO_REF = 'PILA' AND EMPLEADO = 'E008' ORDER BY CNSMCN"),
              "0600 238030 CR 118800  800144331; 0600 520570 DB 118800 200 1010000008; "
              "0610 237006 CR 5200  800256161; 0610 520568 DB 5200 200 1010000008");
    // The risk lines of the eleven are the return's risk contributions, the expense of the
    // sales staff on 5205.. as their other contributions.
    EXPECT_EQ(query("SELECT COD_CONTABLE || ' ' || CAST(CAST(SUM(VALOR) AS INTEGER) AS "
                    "VARCHAR(20)) FROM MCN WHERE DOCTO_REF = 'PILA' AND CONCEPTO = '0610' AND "
                    "TIPO = 'DB' GROUP BY COD_CONTABLE ORDER BY COD_CONTABLE"),
              "510568 182700; 520568 70400");
    EXPECT_EQ(query("SELECT CAST(CAST(SUM(VALOR) AS INTEGER) AS VARCHAR(20)) FROM MCN WHERE "
                    "DOCTO_REF = 'PILA' AND COD_CONTABLE = '237006'"),
              "253100");
    // The family fund as the return pays it, each record rounded up to the hundred, beyond
    // what the contributions accrued to the peso: Ana Gómez 70,100 − 70,036 = 64, Gloria
    // Rojas 100, Jorge Niño 33; Bernardo Ruiz's return declares the fund on the payroll's
    // salary, without the month's non-salary excess (205,000 − 204,964 = 36).
    EXPECT_EQ(query("SELECT EMPLEADO || ' ' || CONCEPTO || ' ' || COD_CONTABLE || ' ' || TIPO || "
                    "' ' || CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20)) || ' ' || CCOSTO FROM MCN "
                    "WHERE DOCTO_REF = 'PILA' AND COMPROBANTE = 'PAR' ORDER BY EMPLEADO, "
                    "COD_CONTABLE"),
              "E001 0833 237010 CR 64 ; E001 0833 510572 DB 64 100; "
              "E002 0833 237010 CR 36 ; E002 0833 520572 DB 36 200; "
              "E007 0833 237010 CR 100 ; E007 0833 510572 DB 100 100; "
              "E010 0833 237010 CR 33 ; E010 0833 510572 DB 33 100");

    // A second run replaces the posting with the same lines.
    const Outcome again = post();
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_post_pila_test(again.out, "Líneas de la contabilización anterior borradas: 54"))
        << again.out;
    EXPECT_EQ(posting(), "54 1860307 1860307");

    // One administrator's run replaces only its lines; the others' keep their rows.
    const std::string pension_ids =
        query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' AND ORIGEN = '230301' ORDER BY 1");
    const Outcome risks = post("--administradora 14-28");
    ASSERT_EQ(risks.status, 0) << risks.out;
    EXPECT_TRUE(has_post_pila_test(risks.out, "Líneas de la contabilización anterior borradas: 22"))
        << risks.out;
    EXPECT_TRUE(has_post_pila_test(risks.out, "Líneas escritas: 22")) << risks.out;
    EXPECT_EQ(posting(), "54 1860307 1860307");
    EXPECT_EQ(query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' AND ORIGEN = '230301' "
                    "ORDER BY 1"),
              pension_ids);
}

// On a copy whose contribution types of kind "P" serve the return's kinds with the demo's
// fund, the parafiscal contributions go to voucher PRF by the types' rules: Ana Gómez's
// family fund, and David Torres's fund, ICBF and SENA (the only employer contributions not
// exonerated); the social-security lines stay as they were.
TEST_F(PostPila, TheParafiscalContributionsOnACopyWhoseTypesServeTheReturn) {
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    // The return's own types leave the fund to the contributions' codes.
    testkit::query(
        "UPDATE PPR SET CDG_CCF = '' WHERE TIPO = 'P' AND CODIGO IN ('0833', '0834', "
        "'0835')");
    testkit::query(
        "UPDATE PPR SET CDG_CCF = 'CF24', TIPO_CCF = CASE CODIGO WHEN '0830' THEN 3 "
        "WHEN '0831' THEN 2 ELSE 1 END WHERE TIPO = 'P' AND CODIGO IN ('0830', "
        "'0831', '0832')");
    rt::process_connection().close();
    const Outcome o = nomina(
        "--user ana post pila --ano-contable 2026 --mes-contable 12 --ano 2026 --mes 12 "
        "--comprobante AUT --comprobante-parafiscales PRF");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(has_post_pila_test(o.out, "Comprobante AUT: 46 líneas")) << o.out;
    EXPECT_EQ(query("SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM MCN WHERE DOCTO_REF = 'PILA' AND "
                    "COMPROBANTE = 'AUT'"),
              "46");
    EXPECT_EQ(query("SELECT EMPLEADO || ' ' || CONCEPTO || ' ' || COD_CONTABLE || ' ' || TIPO || "
                    "' ' || CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20)) || ' ' || CCOSTO FROM MCN "
                    "WHERE DOCTO_REF = 'PILA' AND COMPROBANTE = 'PRF' AND EMPLEADO IN ('E001', "
                    "'E004') ORDER BY EMPLEADO, CONCEPTO, COD_CONTABLE"),
              "E001 0830 237010 CR 70100 ; E001 0830 510572 DB 70100 100; "
              "E004 0830 237010 CR 700000 ; E004 0830 510572 DB 700000 100; "
              "E004 0831 237010 CR 525000 ; E004 0831 510575 DB 525000 100; "
              "E004 0832 237010 CR 350000 ; E004 0832 510578 DB 350000 100");
    // The voucher balances.
    EXPECT_TRUE(has_post_pila_test(o.out, "Comprobante PRF:")) << o.out;
    const std::string prf = o.out.substr(o.out.find("Comprobante PRF:"));
    EXPECT_TRUE(has_post_pila_test(prf.substr(0, prf.find('\n')), "cuadrado")) << prf;
    // A second run replaces both vouchers' lines.
    const std::string lines = query(
        "SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM MCN WHERE DOCTO_REF = 'PILA' AND COMPROBANTE = "
        "'PRF'");
    const Outcome again = nomina(
        "--user ana post pila --ano-contable 2026 --mes-contable 12 --ano 2026 --mes 12 "
        "--comprobante AUT --comprobante-parafiscales PRF");
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(query("SELECT CAST(COUNT(*) AS VARCHAR(10)) FROM MCN WHERE DOCTO_REF = 'PILA' AND "
                    "COMPROBANTE = 'PRF'"),
              lines);
    EXPECT_TRUE(has_post_pila_test(again.out, "Líneas parafiscales: " + lines)) << again.out;
}

TEST_F(PostPila, BadInputIsRefusedWithNothingWritten) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"post pila --ano-contable 2026 --mes-contable 13 --ano 2026 --mes 12 --comprobante AUT "
         "--comprobante-parafiscales PAR",
         "--mes-contable MM"},
        {"post pila --ano-contable 2026 --mes-contable 12 --ano 2026 --mes 11 --comprobante AUT "
         "--comprobante-parafiscales PAR",
         "no hay planilla"},
        {"post pila --ano-contable 2026 --mes-contable 12 --ano 2026 --mes 12 --comprobante XYZ "
         "--comprobante-parafiscales PAR",
         "el comprobante XYZ no existe"},
        {std::string("post pila ") + kPila + " --clasificacion Color --from A --to B",
         "clasificación desconocida"},
    };
    for (const auto& [args, said] : cases) {
        const Outcome o = nomina("--user ana " + args);
        EXPECT_NE(o.status, 0) << args << "\n" << o.out;
        EXPECT_TRUE(has_post_pila_test(o.out, said)) << args << "\n" << o.out;
    }
    // A quote in a range is a value: nothing matches it and nothing is posted, which is said
    // and is no failure, there being no earlier posting it replaced.
    const Outcome quoted = nomina("--user ana post pila " + std::string(kPila) +
                                  " --clasificacion Ccosto --from \"1' OR '1'='1\" --to \"1' OR "
                                  "'1'='1\"");
    EXPECT_EQ(quoted.status, 0) << quoted.out;
    EXPECT_TRUE(
        has_post_pila_test(quoted.out, "Contabilización no generada: ninguna línea escrita"))
        << quoted.out;
    EXPECT_TRUE(has_post_pila_test(quoted.out, "Fallas contadas: 0")) << quoted.out;
    const Outcome eva = post({}, "eva");
    EXPECT_NE(eva.status, 0) << eva.out;
    EXPECT_TRUE(has_post_pila_test(eva.out, "no tiene derecho a demla:WicContMUA")) << eva.out;
    EXPECT_EQ(query("SELECT COUNT(*) FROM MCN WHERE DOCTO_REF = 'PILA'"), "0");
}

// A refused line or a refused deletion undoes the run: the earlier posting stays whole and
// the exit says so.
TEST_F(PostPila, ARefusedWriteUndoesTheRunAndKeepsTheEarlierPosting) {
    ASSERT_EQ(post().status, 0);
    const std::string before = query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' ORDER BY 1");
    for (const char* write : {"INSERT", "DELETE"}) {
        ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
        ASSERT_TRUE(
            testkit::refuse_writes("MCN", write, "fila rechazada",
                                   std::string(write) == "INSERT" ? "NEW.EMPLEADO = 'E007'" : ""));
        rt::process_connection().close();
        const Outcome o = post();
        EXPECT_EQ(o.status, 1) << write << "\n" << o.out;
        EXPECT_TRUE(has_post_pila_test(o.out, "Proceso deshecho")) << o.out;
        EXPECT_TRUE(has_post_pila_test(o.out, "Líneas escritas: 0")) << o.out;
        EXPECT_EQ(query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' ORDER BY 1"), before);
        ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
        ASSERT_TRUE(testkit::allow_writes("MCN"));
        rt::process_connection().close();
    }
}

// A posting killed while it writes its lines (held by the test inside E007's first line,
// after the earlier posting's deletion and the lines before his) leaves the earlier posting
// whole, and the next run replaces it.
TEST_F(PostPila, AKilledPostingLeavesTheEarlierPostingWhole) {
    ASSERT_EQ(post().status, 0);
    const std::string before = query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' ORDER BY 1");
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    testkit::Hold hold(dir_.path(), "");
    ASSERT_TRUE(hold.in_writes(db_, "MCN", "INSERT", "NEW.EMPLEADO = 'E007'"));
    rt::process_connection().close();

    const std::string trace = dir_.file("killed.txt");
    std::vector<std::string> words = {NOMINA_BIN, "--trace", trace,  "--db", db_,
                                      "--user",   "ana",     "post", "pila"};
    std::istringstream options(kPila);
    for (std::string w; options >> w;) words.push_back(w);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        hold.put_in_environment();
        execv(argv[0], argv.data());
        _exit(127);
    }
    const bool held = hold.wait_held();
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the run should still be writing";
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    hold.release();
    ASSERT_TRUE(held);
    EXPECT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' ORDER BY 1"), before);
    EXPECT_EQ(posting(), "54 1860307 1860307");
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    testkit::query(testkit::by_engine("DROP TRIGGER IF EXISTS after_mcn_insert",
                                      "DROP TRIGGER IF EXISTS after_mcn_insert ON MCN"));
    rt::process_connection().close();
    const Outcome again = post();
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_TRUE(has_post_pila_test(again.out, "Líneas de la contabilización anterior borradas: 54"))
        << again.out;
    EXPECT_EQ(posting(), "54 1860307 1860307");
}

TEST_F(PostPila, TwoPostingsAtOnce) {
    {
        // The same return held by another run: refused at once, naming the holder.
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock other;
        const std::string cat = query(
            "SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'");
        ASSERT_EQ(other.take_units(c, "demla:WicContMUA",
                                   "Contabilización del PILA PRINCIPAL 2026-12 planilla " + cat,
                                   "luis", "SELECT 'PRINCIPAL' AS UNIDAD"),
                  data::RunLock::Outcome::Taken)
            << other.why();
        const Outcome o = post();
        EXPECT_EQ(o.status, 4) << o.out;
        EXPECT_TRUE(has_post_pila_test(o.out, ", la tiene luis en ")) << o.out;
    }
    // Beside the payroll posting of the same accounting month: both complete, neither
    // touches the other's lines.
    ASSERT_EQ(nomina("--user ana rights --grant demla:WicContMLQ").status, 0);
    // Hugo Mejía's approved settlement is posted with the payroll.
    ASSERT_EQ(nomina("--user ana rights --grant demla:WicContLQE").status, 0);
    Outcome payroll, pila;
    std::thread a(
        [&] { payroll = nomina("--user ana post --ano-contable 2026 --mes-contable 12"); });
    std::thread b([&] { pila = post(); });
    a.join();
    b.join();
    EXPECT_EQ(pila.status, 0) << pila.out;
    EXPECT_EQ(payroll.status, 0) << payroll.out;
    EXPECT_EQ(posting(), "54 1860307 1860307");
    EXPECT_EQ(query("SELECT COUNT(*) FROM MCN WHERE COMPROBANTE = 'NOM'"), "416");
}

// Two returns of different months posted at once, each split over the employees' templates
// of its own month ("DNOM"): each run loads its month's templates and replaces only its own
// lines. November's return is a copy of December's lines under a calendar of its own.
TEST_F(PostPila, TwoReturnsOfDifferentMonthsAtOnce) {
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    {
        rt::OpenedHere c(CAT), m(MUA), d(DNOM), x(DNOX);
        CAT.clear();
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "I";
        ASSERT_TRUE(CAT.get(CAT.CATLLAVE)) << rt::driver_message();
        const std::int32_t december = CAT.CNSCAT;
        CAT.MES = "11";
        CAT.F_INI = rt::make_date(11, 1, 2026);
        CAT.F_FIN = rt::make_date(11, 30, 2026);
        CAT.ESTADO = "";
        CAT.CNSCAT = 0;
        ASSERT_TRUE(CAT.add()) << rt::driver_message();
        const std::int32_t november = CAT.CNSCAT;
        std::vector<rt::RecordSnapshot> rows;
        MUA.send_sql("SELECT * FROM MUA WHERE CNSCAT = " + std::to_string(december));
        while (MUA.next()) rows.push_back(MUA.snapshot());
        rt::clear_error();
        ASSERT_FALSE(rows.empty());
        for (const rt::RecordSnapshot& r : rows) {
            MUA.restore(r);
            MUA.CNSMUA = 0;
            MUA.CNSCAT = november;
            MUA.PER_APO = "202611";
            ASSERT_TRUE(MUA.add()) << rt::driver_message();
        }
        // Jorge Niño's templates: November's on one cost centre, December's on two.
        for (const auto& [id, month, lines] :
             {std::tuple<const char*, const char*, std::vector<std::pair<const char*, double>>>{
                  "NOV", "11", {{"NOV", 100}}},
              {"DIC", "12", {{"DICA", 60}, {"DICB", 40}}}}) {
            DNOM.clear();
            DNOM.CNSDNOM = id;
            DNOM.TIPO = "MultipleEstEmp";
            DNOM.CODIGO = "E010";
            DNOM.ANO = "2026";
            DNOM.MES = month;
            ASSERT_TRUE(DNOM.add()) << rt::driver_message();
            for (const auto& [centre, percent] : lines) {
                DNOX.clear();
                DNOX.CNSDNOM = id;
                DNOX.CODIGODIST = centre;
                DNOX.CCOSTO = centre;
                DNOX.PORCENTAJE = percent;
                ASSERT_TRUE(DNOX.add()) << rt::driver_message();
            }
        }
    }
    testkit::query("UPDATE CPC SET CERRADO = 0 WHERE ANO = '2026' AND MES = '11'");
    // The demo's rules book the employee's own cost centre; the copy's book the share's.
    testkit::query("UPDATE CCU SET IND_CCO = 'Movimiento' WHERE IND_CCO = 'Empleado'");
    for (const auto& [key, value] :
         {std::pair<const char*, const char*>{"TOSK:ContAMADNOM", "DNOM"},
          {"Liq:DistriDNOM_CPR", "M"}}) {
        demo::ParameterRow par;
        par.key = key;
        par.value = value;
        ASSERT_TRUE(demo::put_parameter(par)) << rt::driver_message();
    }
    for (const testkit::Row& row : testkit::query("SELECT CONCEPTO FROM CPT ORDER BY CONCEPTO")) {
        demo::ConceptVariableRow v;
        v.concept_code = row.at(0).str();
        v.relation = "NO";
        v.argument = "NO";
        v.variable = "Liq:CnsDNOMCont";
        v.value = "S";
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
    }
    rt::process_connection().close();
    auto run = [&](const char* month) {
        return nomina(std::string("--user ana post pila --ano-contable 2026 --mes-contable ") +
                      month + " --ano 2026 --mes " + month +
                      " --comprobante AUT --comprobante-parafiscales PAR");
    };
    auto lines = [&](const char* month) {
        return query(
            "SELECT EMPLEADO || ' ' || CONCEPTO || ' ' || COD_CONTABLE || ' ' || TIPO || ' ' || "
            "CAST(CAST(VALOR AS INTEGER) AS VARCHAR(20)) || ' ' || CCOSTO FROM MCN WHERE "
            "DOCTO_REF = 'PILA' AND MES = '" +
            std::string(month) +
            "' ORDER BY EMPLEADO, CONCEPTO, COD_CONTABLE, TIPO, CCOSTO, VALOR");
    };
    // Each alone first.
    for (const char* month : {"11", "12"}) {
        const Outcome o = run(month);
        ASSERT_EQ(o.status, 0) << month << o.out;
    }
    const std::string november = lines("11"), december = lines("12");
    auto centres = [&](const char* month) {
        return query("SELECT DISTINCT CCOSTO FROM MCN WHERE DOCTO_REF = 'PILA' AND MES = '" +
                     std::string(month) +
                     "' AND EMPLEADO = 'E010' AND CONCEPTO = '0600' AND CCOSTO <> '' ORDER BY "
                     "CCOSTO");
    };
    EXPECT_EQ(centres("11"), "NOV");
    EXPECT_EQ(centres("12"), "DICA; DICB");
    // His pension of 32 split 60/40 in December, of 261,500 on one centre in November.
    EXPECT_NE(december.find("E010 0600 510570 DB 19 DICA; E010 0600 510570 DB 13 DICB"),
              std::string::npos)
        << december;
    EXPECT_NE(november.find("E010 0600 510570 DB 261500 NOV"), std::string::npos) << november;
    // Then both at once: each replaces its own lines and leaves the other's.
    Outcome a, b;
    std::thread first([&] { a = run("11"); });
    std::thread second([&] { b = run("12"); });
    first.join();
    second.join();
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    EXPECT_EQ(lines("11"), november);
    EXPECT_EQ(lines("12"), december);
}

// With --interactive the earlier posting's question goes to the terminal: "n" keeps it and
// says why, "a" replaces it.
TEST_F(PostPila, TheQuestionOnTheTerminal) {
    ASSERT_EQ(post().status, 0);
    const std::string before = query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' ORDER BY 1");
    const std::string order = std::string("--interactive --user ana post pila ") + kPila;
    const std::string trace =
        " --trace " + dir_.file("trace.txt") + " --db " + testkit::shell_word(db_) + " ";
    const Outcome no = testkit::run_command(std::string(NOMINA_BIN) + trace + order, "n\n");
    EXPECT_NE(no.status, 0) << no.out;
    EXPECT_TRUE(has_post_pila_test(no.out, "¿Borra la contabilización anterior y continúa?"))
        << no.out;
    EXPECT_TRUE(has_post_pila_test(no.out, "La contabilización ya existe y no se borró")) << no.out;
    EXPECT_EQ(query("SELECT CNSMCN FROM MCN WHERE DOCTO_REF = 'PILA' ORDER BY 1"), before);
    const Outcome yes = testkit::run_command(std::string(NOMINA_BIN) + trace + order, "a\n");
    EXPECT_EQ(yes.status, 0) << yes.out;
    EXPECT_TRUE(has_post_pila_test(yes.out, "Líneas de la contabilización anterior borradas: 54"))
        << yes.out;
    EXPECT_EQ(posting(), "54 1860307 1860307");
}

}  // namespace
