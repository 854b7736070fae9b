// nomina integrated-return on the demo company with December's self-assessment rows: the
// eleven lines and their second run, the options refused before anything is read or
// written, the closed calendar, a failed statement, and two generations at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "data/run_lock.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/made.h"
#include "testkit/testkit.h"

namespace {

using Outcome = testkit::CommandResult;

class IntegratedReturn : public ::testing::Test {
  protected:
    void SetUp() override {
        // The demo company and what every test starts from, copied from one made once.
        db_ = testkit::made_test_database(dir_.file("mua.db"), schema_, NOMINA_BIN,
                                          {"demo", "rights --user ana --grant tosk4:wingenMUA_17"},
                                          dir_.file("trace.txt"));
        ASSERT_FALSE(db_.empty()) << rt::driver_message();
        // December's self-assessment rows as the self-assessment stage leaves them: pension,
        // risks and health of every employee in PRINCIPAL, with the services' kinds, each of
        // the dependant's contributor type (01), not a pensioner, his salary of the month and
        // his contract's days in it (E005 hired on the 21st, E008 retired on the 11th).
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        ASSERT_TRUE(c.exec("UPDATE SER SET TIPO = 'S' WHERE SERVICIO = 'SA'"));
        ASSERT_TRUE(c.exec("UPDATE SER SET TIPO = 'P' WHERE SERVICIO = 'PE'"));
        // The risk service, where the demo does not have it already.
        ASSERT_TRUE(
            c.exec("INSERT INTO SER (SERVICIO, DESCRIPCION, TIPO) SELECT 'RP', 'Riesgos', 'R' "
                   "WHERE NOT EXISTS (SELECT 1 FROM SER WHERE SERVICIO = 'RP')"));
        ASSERT_TRUE(c.exec("UPDATE SER SET TIPO = 'R' WHERE SERVICIO = 'RP'"));
        calendar_ = testkit::query_value(
            "SELECT CNSCAT FROM CAT WHERE ANO = '2026' AND MES = '12' AND TIPO_PLANILLA = 'I'", c);
        for (int i = 1; i <= 11; ++i) {
            const std::string e = (i < 10 ? "E00" : "E0") + std::to_string(i);
            const std::string salary = testkit::query_value(
                "SELECT HSL.SALARIO * 30 / TNM.DIAS_P FROM EMP JOIN HSL ON HSL.CNSHSL = "
                "EMP.CNSHSL JOIN TNM ON TNM.TIPO_NOM = HSL.TIPO_NOM WHERE EMP.EMPLEADO = '" +
                    e + "'",
                c);
            ASSERT_FALSE(salary.empty()) << e;
            const char* days = e == "E005" ? "10" : e == "E008" ? "11" : "30";
            for (const auto& [entity, service] :
                 {std::pair{"EPS005", "SA"}, {"230301", "PE"}, {"14-28", "RP"}}) {
                ASSERT_TRUE(
                    c.exec("INSERT INTO AMA (ANO, MES, ANOS, MESS, EMP_SS, SUCURSAL, SERVICIO, "
                           "EMPLEADO, DOCTO_IDENT, DIAS_COT, SAL_BAS, CNSCAT, TIPO_COTIZANTE, "
                           "COD_TIPO, PENSIONADO) VALUES ('2026', '12', '2027', '01', '" +
                           std::string(entity) + "', 'PRINCIPAL', '" + service + "', '" + e +
                           "', '10100000" + (i < 10 ? "0" : "") + std::to_string(i) + "', " + days +
                           ", " + salary + ", " + calendar_ + ", '01', '01', '0')"))
                    << rt::driver_message();
            }
        }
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
    Outcome generate(const std::string& extra = {}, const std::string& user = "ana") {
        return nomina("integrated-return --user " + user + " --ano 2026 --mes 12 " + extra);
    }
    std::string lines() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined(
            "SELECT EMPLEADO, SUCURSAL, TIPO_REG, PER_APO, PER_SALUD, CAMPO1, NITEMPLEADOR, "
            "CNSCAT, ANO_CAT, MES_CAT, TIPO_PLANILLA_CAT, USUARIO, CDGCIA, EMP_SS, SERVICIO "
            "FROM MUA ORDER BY EMPLEADO, SUCURSAL",
            "{} {} {} {} {} {} {} {} {} {} {} {} {} {} {}", "\n", c);
    }
    std::string ids() {
        rt::Connection c;
        EXPECT_TRUE(c.open(db_)) << rt::driver_message();
        return testkit::query_joined("SELECT CNSMUA FROM MUA ORDER BY CNSMUA", "{}", " ", c);
    }
    bool exec(const std::string& sql) {
        rt::Connection c;
        return c.open(db_) && c.exec(sql);
    }

    testkit::TempDir dir_;
    std::string db_, schema_, calendar_;
};

// The demo's own user (the one commands run as without --user) runs its month: the demo
// gave it the administrator's role, listed as any other.
TEST_F(IntegratedReturn, TheDemosOwnUserHoldsTheRightOfTheReturn) {
    Outcome list = nomina("rights");
    ASSERT_EQ(list.status, 0) << list.out;
    EXPECT_NE(list.out.find("NOMINA\tNOMINA\tadministrador\n"), std::string::npos) << list.out;
    Outcome run = nomina("integrated-return --ano 2026 --mes 12");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("no tiene derecho"), std::string::npos) << run.out;
}

TEST_F(IntegratedReturn, ElevenLinesOfDecemberAndTheSameOnASecondRun) {
    Outcome first = generate();
    ASSERT_EQ(first.status, 0) << first.out;
    std::string expected;
    for (int i = 1; i <= 11; ++i) {
        if (!expected.empty()) expected += "\n";
        expected += std::string(i < 10 ? "E00" : "E0") + std::to_string(i) +
                    " PRINCIPAL 02 202612 202701 ADDAMA 900000001 " + calendar_ +
                    " 2026 12 I ana PRINCIPAL 230301 PE";
    }
    EXPECT_EQ(lines(), expected);
    EXPECT_NE(first.out.find("Planilla integrada del periodo 2026/12, calendario " + calendar_ +
                             " (planilla I)"),
              std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("Avance: 33 de 33 filas de autoliquidación"), std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("Líneas de la planilla borradas: 0, escritas: 11"), std::string::npos);
    // The run's trace lines stay in the trace file.
    EXPECT_EQ(first.out.find("Traza:"), std::string::npos) << first.out;
    EXPECT_NE(testkit::read_file(dir_.file("trace.txt"))
                  .find("Proceso terminado Satisfactoriamente Fin de Proceso"),
              std::string::npos);
    EXPECT_EQ(first.out.find("No se encuentra codigo de"), std::string::npos) << first.out;
    // The days of pension, health and risks come from the rows; the fund's are the days the
    // employee belonged to the month (no payroll here, so no base).
    // The employee and the administrator by name beside their codes; no internal tag.
    EXPECT_NE(first.out.find("  E001 Gómez Ana, sucursal PRINCIPAL, 230301 (FONDOS DE PENSIONES Y "
                             "CESANTIAS PORVENIR S.A.) servicio PE: "
                             "días pen/sal/rie/caja 30/30/30/30"),
              std::string::npos)
        << first.out;
    EXPECT_EQ(first.out.find("ADDAMA"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("Fallas reportadas: 0"), std::string::npos);

    const std::string before = ids();
    Outcome second = generate("--json");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(lines(), expected);
    EXPECT_NE(ids(), before);
    EXPECT_NE(second.out.find("Líneas de la planilla borradas: 11, escritas: 11"),
              std::string::npos);
    EXPECT_NE(second.out.find("\"escritas\": 11"), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("\"campo1\": \"ADDAMA\""), std::string::npos);

    // After the closing the calendar refuses the generation, and the lines stay.
    ASSERT_EQ(nomina("rights --user ana --grant Beno2:Aut506").status, 0);
    ASSERT_EQ(nomina("close-period --user ana --ano 2026 --mes 12").status, 0);
    const std::string kept = ids();
    Outcome closed = generate();
    EXPECT_EQ(closed.status, 1) << closed.out;
    EXPECT_NE(closed.out.find("El calendario de autoliquidación del período 2026/12 está cerrado: "
                              "su planilla integrada ya no se genera\n"),
              std::string::npos)
        << closed.out;
    EXPECT_EQ(closed.out.find("Traza"), std::string::npos) << closed.out;
    EXPECT_NE(testkit::read_file(dir_.file("trace.txt"))
                  .find("Calendario de autoliquidacion Periodo cerrado"),
              std::string::npos);
    EXPECT_EQ(ids(), kept);
}

// A generation that stops says why once in the office's words, naming the employee and the
// service or the setting at fault and what to do; no trace line or statement reaches the
// screen, and the trace file keeps its lines.
TEST_F(IntegratedReturn, AGenerationThatStopsSaysWhyOnceInWords) {
    ASSERT_EQ(generate().status, 0);
    const struct {
        const char* what;
        const char* setup;
        const char* undo;
        const char* words;
        const char* trace;
        bool kept;  // the earlier lines stay (a service of no kind ends the loop, keeping
                    // the lines written before it)
    } cases[] = {
        {"a service of no kind the return knows", "UPDATE SER SET TIPO = 'X' WHERE SERVICIO = 'PE'",
         "UPDATE SER SET TIPO = 'P' WHERE SERVICIO = 'PE'",
         "El servicio «Pensión» del registro de autoliquidación del empleado E001 no tiene un tipo "
         "que la planilla conozca («X»): corrija el tipo del servicio y genere de nuevo\n",
         "Inconsistencia! Se cancela Proceso", false},
        {"the year's legal values missing", "DELETE FROM VSY", nullptr,
         "Faltan los parámetros de la autoliquidación: configúrelos antes de generar la planilla "
         "integrada\n",
         "Parámetros de autoliquidacion no encontrados", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(exec(c.setup)) << rt::driver_message();
        const std::string kept = ids();
        const std::size_t trace_from = testkit::read_file(dir_.file("trace.txt")).size();
        const Outcome r = generate();
        EXPECT_EQ(r.status, 1) << r.out;
        const auto at = r.out.find(c.words);
        EXPECT_NE(at, std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(c.words, at + 1), std::string::npos) << r.out;
        for (const char* never : {"Traza", "AMA:", "SELECT ", "Inconsistencia"})
            EXPECT_EQ(r.out.find(never), std::string::npos) << never << "\n" << r.out;
        EXPECT_NE(testkit::read_file(dir_.file("trace.txt")).find(c.trace, trace_from),
                  std::string::npos);
        if (c.kept) {
            EXPECT_EQ(ids(), kept);
        }
        if (c.undo) {
            ASSERT_TRUE(exec(c.undo)) << rt::driver_message();
        }
    }
}

TEST_F(IntegratedReturn, BadInputIsRefusedBeforeAnythingIsReadOrWritten) {
    ASSERT_EQ(generate().status, 0);
    const std::string before = ids();
    struct Case {
        std::string args;
        std::string user;
        const char* message;
    };
    const Case cases[] = {
        {"--ano 2026 --mes 13", "ana", "--mes debe ser un mes de 01 a 12"},
        {"--ano 26 --mes 12", "ana", "--anio debe ser un año de cuatro cifras"},
        {"--ano 2026 --mes 12 --tipo-planilla A", "ana",
         "no hay calendario de autoliquidación de planilla A"},
        {"--ano 2026 --mes 12 --tipo-planilla X", "ana", "--tipo-planilla debe ser I, N, A o J"},
        {"--ano 2026 --mes 12 --sucursal OTRA", "ana",
         "--sucursal OTRA: no es una sucursal de la compañía"},
        {"--ano 2026 --mes 12 --empleado E999", "ana",
         "--empleado E999: no es un empleado de la compañía"},
        {"--ano 2026 --mes 12 --clasificacion Color --from A --to B", "ana",
         "--clasificacion Color: no es un campo de la clasificación de la autoliquidación "
         "(Empleado, Area, Depto, CCosto"},
        {"--ano 2026 --mes 12 --clasificacion CCosto --from 100 --to 100", "ana",
         "no tiene derecho a Tosk4:WinClaAMA, Tosk4:FrmQCLAMA"},
        {"--ano 2026 --mes 12 --from A --to B", "ana",
         "--codigo-desde y --codigo-hasta necesitan --clasificacion"},
        {"--ano 2026 --mes 12", "luis", "no tiene derecho a tosk4:wingenMUA_17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args + " " + c.user);
        Outcome r = nomina("integrated-return --user " + c.user + " " + c.args);
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Planilla integrada del periodo"), std::string::npos) << r.out;
        EXPECT_EQ(ids(), before);
    }
}

TEST_F(IntegratedReturn, OneEmployeeAndAClassificationRange) {
    ASSERT_EQ(generate().status, 0);
    const std::string before = ids();
    Outcome one = generate("--empleado E003");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_NE(one.out.find("Líneas de la planilla borradas: 1, escritas: 1"), std::string::npos)
        << one.out;
    // A range of cost centres, chosen in the self-assessment fields' window: the records
    // carry their employee's centre, and only the employees of centre 100 have their
    // lines replaced (and listed).
    ASSERT_TRUE(
        exec("UPDATE AMA SET CCOSTO = (SELECT EMP.CCOSTO FROM EMP WHERE EMP.EMPLEADO = "
             "AMA.EMPLEADO)"));
    ASSERT_EQ(nomina("rights --user ana --grant Tosk4:WinClaAMA").status, 0);
    ASSERT_EQ(nomina("rights --user ana --grant Tosk4:FrmQCLAMA").status, 0);
    // --verbose: the run's trace lines on the screen too.
    Outcome range = nomina(
        "--verbose integrated-return --user ana --ano 2026 --mes 12 --clasificacion ccosto "
        "--from 100 --to 100");
    ASSERT_EQ(range.status, 0) << range.out;
    EXPECT_NE(range.out.find("Líneas de la planilla borradas: 5, escritas: 5"), std::string::npos)
        << range.out;
    EXPECT_NE(range.out.find("Líneas de la planilla de la selección: 5"), std::string::npos)
        << range.out;
    // The condition the window built, over the records' column, in the run's trace.
    EXPECT_NE(range.out.find("AMA.EMPLEADO IN (SELECT AMA.EMPLEADO FROM AMA WHERE"),
              std::string::npos)
        << range.out;
    EXPECT_NE(range.out.find("AMA.CCOSTO >=  '100' AND AMA.CCOSTO <= '100'"), std::string::npos)
        << range.out;
    EXPECT_NE(ids(), before);
}

TEST_F(IntegratedReturn, AFailedStatementMakesTheExitStatusNonZero) {
    ASSERT_EQ(generate().status, 0);
    const std::string before = ids();
    ASSERT_TRUE(rt::process_connection().open(db_)) << rt::driver_message();
    ASSERT_TRUE(testkit::refuse_writes("MUA", "INSERT", "disco lleno"));
    rt::process_connection().close();
    Outcome failed = generate();
    EXPECT_EQ(failed.status, 1) << failed.out;
    EXPECT_NE(failed.out.find("generación deshecha"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("Proceso terminado Satisfactoriamente"), std::string::npos);
    EXPECT_EQ(ids(), before);
}

TEST_F(IntegratedReturn, OverlappingRunRefusedAtOnceDisjointBranchesSideBySide) {
    // E011 works in the branch NORTE.
    ASSERT_TRUE(
        exec("INSERT INTO SUC (SUCURSAL, NIT, NOMBRE_SUC) VALUES ('NORTE', '900000002', "
             "'Norte')"));
    ASSERT_TRUE(exec("UPDATE AMA SET SUCURSAL = 'NORTE' WHERE EMPLEADO = 'E011' AND CNSCAT = " +
                     calendar_));
    {
        rt::Connection c;
        ASSERT_TRUE(c.open(db_)) << rt::driver_message();
        data::RunLock other;
        ASSERT_EQ(other.take(c, "tosk4:wingenMUA_17", "MUA 202612 CAT " + calendar_, "luis",
                             "EMP.EMPLEADO = 'E001'"),
                  data::RunLock::Outcome::Taken)
            << other.why();
        Outcome refused = generate();
        EXPECT_EQ(refused.status, 4) << refused.out;
        EXPECT_NE(
            refused.out.find("otra generación del periodo 2026/12 y el calendario " + calendar_ +
                             " está en curso con 1 de sus empleados (usuario "
                             "luis, equipo "),
            std::string::npos)
            << refused.out;
        EXPECT_EQ(ids(), "");
        // The branch whose employees it does not hold goes on meanwhile.
        EXPECT_EQ(generate("--sucursal NORTE").status, 0);
    }
    ASSERT_TRUE(exec("DELETE FROM MUA"));
    Outcome a, b;
    std::thread ta([&] { a = generate("--sucursal PRINCIPAL"); });
    std::thread tb([&] { b = generate("--sucursal NORTE"); });
    ta.join();
    tb.join();
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    const std::string all = lines();
    EXPECT_NE(all.find("E010 PRINCIPAL"), std::string::npos) << all;
    EXPECT_NE(all.find("E011 NORTE 02 202612 202701 ADDAMA 900000002"), std::string::npos) << all;
    rt::Connection c;
    ASSERT_TRUE(c.open(db_));
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA", c), "11");
}

}  // namespace
