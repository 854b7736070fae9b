// The generation of the integrated return under the web host: the request's checks, the
// driver's stops, the lines written per employee and branch, and what a re-generation of
// part of the period deletes and keeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/dialect.h"
#include "fixture.h"
#include "runtime/ini.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace {

using tosk4_test::Company;

struct Generation : Company {
    void SetUp() override {
        Company::SetUp();
        for (const char* e : {"E1", "E2"}) employee(e);
    }
};

// The owner of WEP.INI points EMP at the employees of another database: the classification
// reads them there; an owner that cannot be reached leaves the tables where they are.
TEST_F(Generation, TheOwnersDatabaseGivesTheEmployees) {
    for (const char* e : {"E1", "E2"}) row(e, "S1", "SA");
    const std::string name = "rrhh_" + std::to_string(::getpid());
    if (db().postgres()) {
        ASSERT_TRUE(db().exec("CREATE SCHEMA " + name));
    } else {
        rt::Connection other;  // the file beside the open database
        ASSERT_TRUE(other.open(
            (std::filesystem::path(db().path()).parent_path() / (name + ".db")).string()));
        other.close();
    }
    ASSERT_TRUE(data::attach_database(db(), name)) << rt::driver_message();
    ASSERT_TRUE(db().exec("CREATE TABLE " + name + ".EMP AS SELECT * FROM EMP"));
    ASSERT_TRUE(db().exec("UPDATE " + name + ".EMP SET DPTO = 'X' WHERE EMPLEADO = 'E2'"));
    rt::IniFile ini;
    ini.init("WEP.INI");
    const std::string classified = request("2026", "12", december, "", "1");
    GLO.FILTRADO = " EMP.DPTO = 'X'";

    ASSERT_TRUE(ini.update("EXPMUA01", "OWNER", name));
    run_web("'S1'", classified);
    EXPECT_EQ(lines(), "E2 S1 ADDAMA SA");
    EXPECT_TRUE(trace_has("FROM " + name + ".EMP  WHERE  EMP.DPTO = 'X'"));
    EXPECT_TRUE(trace_has(" *****loc:owner (definido) LOC:OWNEREMP (definido)"));

    // No such database: one trace line, and the own EMP (where nobody is in "X").
    ASSERT_TRUE(ini.update("EXPMUA01", "OWNER", "no_existe"));
    const std::size_t from = trace().size();
    run_web("'S1'", classified);
    EXPECT_EQ(trace_count("OWNER no disponible", from), 1);
    EXPECT_EQ(trace_count("no_existe", from), 0);
    EXPECT_EQ(trace_count("FROM EMP  WHERE  EMP.DPTO = 'X'", from), 1);
    EXPECT_EQ(trace_count(" *****loc:owner (sin propietario)", from), 1);
    GLO.FILTRADO = "";
    if (db().postgres()) {
        ASSERT_TRUE(db().exec("DROP SCHEMA " + name + " CASCADE"));
    }
}

TEST_F(Generation, OneLinePerEmployeeAndBranchTaggedFromTheAmaRows) {
    // E1: health, pension and risk in S1 and health in S2; E2: health in S1.
    row("E1", "S1", "SA");
    row("E1", "S1", "PE");
    row("E1", "S1", "RP");
    row("E1", "S2", "SA");
    row("E2", "S1", "SA");
    run_web("'S1','S2'");
    // The pair's first row in employee-and-service order opens the line: PE before RP, SA.
    EXPECT_EQ(lines(), "E1 S1 ADDAMA PE; E1 S2 ADDAMA SA; E2 S1 ADDAMA SA");
    EXPECT_EQ(trace_count(" ADD QEMP EMPLEADO E1 "), 1);
    EXPECT_TRUE(trace_has("Proceso terminado Satisfactoriamente Fin de Proceso"));
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_EQ(testkit::query_joined(
                  "SELECT TIPO_REG, PER_APO, PER_SALUD, NITEMPLEADOR, COD_SUCURSAL, EMP_SS, "
                  "NROCONTRATO, CNSCAT, TIPO_PLANILLA_CAT, ANO_CAT, MES_CAT, USUARIO, CDGCIA FROM "
                  "MUA WHERE EMPLEADO = 'E1' AND SUCURSAL = 'S2'",
                  "{} {} {} {} {} {} {} {} {} {} {} {} {}"),
              "02 202612 202701 900000002 S2 EPS1 KE1 " + std::to_string(december) +
                  " I 2026 12 PRUEBAS 01");
    EXPECT_EQ(TOSK4::module_state().written, 3);
    EXPECT_TRUE(TOSK4::module_state().completed);

    // A second run deletes the three and writes them again.
    TOSK4::module_state().reset();
    run_web("'S1','S2'");
    EXPECT_EQ(TOSK4::module_state().deleted, 3);
    EXPECT_EQ(lines(), "E1 S1 ADDAMA PE; E1 S2 ADDAMA SA; E2 S1 ADDAMA SA");
}

TEST_F(Generation, CodesDifferingInCaseAreOneEmployee) {
    row("E1", "S1", "SA");
    row("e1", "S1", "PE");
    run_web("'S1'");
    EXPECT_EQ(trace_count(" ADD QEMP EMPLEADO "), 1);
}

TEST_F(Generation, ServiceMissingOrOfBlankType) {
    row("E1", "S1", "SA");
    row("E2", "S1", "XX");  // no such service: the row is left out
    run_web("'S1'");
    EXPECT_TRUE(trace_has("No se encuentra AMA:SERVICIO XX AMA:EMPLEADO E2"));
    EXPECT_EQ(lines(), "E1 S1 ADDAMA SA");

    // A service of a blank type ends the loop; the lines opened before it stay.
    service("BL", "");
    row("E1", "S1", "BL");
    row("E2", "S1", "SA");
    run_web("'S1'");
    EXPECT_TRUE(trace_has("No se encuentra Tipo de Servicio :  Servicio Servicio BL"));
    EXPECT_EQ(lines(), "E1 S1 ADDAMA BL");
    EXPECT_GT(rt::failure_count(), 0);
    EXPECT_TRUE(trace_has("Proceso terminado con fallas"));
}

TEST_F(Generation, SelectionDeletesOnlyItsOwnLines) {
    row("E1", "S1", "SA");
    row("E2", "S1", "SA");
    row("E2", "S2", "SA");
    run_web("'S1','S2'");
    const std::string all = "E1 S1 ADDAMA SA; E2 S1 ADDAMA SA; E2 S2 ADDAMA SA";
    EXPECT_EQ(lines(), all);

    // One branch: the other branch's line stays.
    run_web("'S2'");
    EXPECT_EQ(TOSK4::module_state().deleted, 1);
    EXPECT_EQ(line_count(), 3);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MUA WHERE SUCURSAL = 'S1'"), "2");

    // One employee: only that employee's lines are deleted and written.
    const std::string e1 = testkit::query_value("SELECT CNSMUA FROM MUA WHERE EMPLEADO = 'E1'");
    run_web("'S1','S2'", request("2026", "12", december, "E2"));
    EXPECT_EQ(TOSK4::module_state().deleted, 2);
    EXPECT_EQ(TOSK4::module_state().written, 2);
    EXPECT_EQ(testkit::query_value("SELECT CNSMUA FROM MUA WHERE EMPLEADO = 'E1'"), e1);
    EXPECT_EQ(line_count(), 3);

    // A selection without self-assessment rows deletes nothing.
    run_web("'S1'", request("2026", "12", december, "E9"));
    EXPECT_TRUE(
        trace_has("No existen registros del AMA para  202612 Atención: revise la selección"));
    EXPECT_EQ(line_count(), 3);
}

TEST_F(Generation, AFailedAddUndoesTheDeletionAndTheLinesWritten) {
    row("E1", "S1", "SA");
    row("E2", "S1", "SA");
    run_web("'S1'");
    const std::string before = testkit::query_joined("SELECT CNSMUA FROM MUA ORDER BY 1", "{}");
    ASSERT_TRUE(testkit::refuse_writes("MUA", "INSERT", "disco lleno", "NEW.EMPLEADO = 'E2'"));
    rt::reset_failure_count();
    run_web("'S1'");
    EXPECT_TRUE(TOSK4::module_state().undone);
    EXPECT_FALSE(TOSK4::module_state().completed);
    EXPECT_GT(rt::failure_count(), 0);
    EXPECT_TRUE(trace_has("Generacion deshecha"));
    EXPECT_EQ(testkit::query_joined("SELECT CNSMUA FROM MUA ORDER BY 1", "{}"), before);
    ASSERT_TRUE(testkit::allow_writes("MUA"));
}

// A new line goes in once with its services' values, a line after the last of its services;
// a write the database refuses is still traced, counted and undone for its service alone,
// and the next service goes on from the line as it stands (the risk service's pension total
// without a refused pension). A refused insert of a new line adds it as it was before its
// services, which then write it in turn.
TEST_F(Generation, ARefusedWriteOfAServiceUndoesThatServiceAloneAndTheOthersStand) {
    struct Case {
        const char* refused;  // the rows the database refuses, on NEW
        bool updates_too;     // false: the inserts alone are refused
        const char* traced;   // the services whose write failed, in order
        const char* line;     // COTIZ_PENSION COTIZ_ARP COTIZ_SALUD TOT_COT_PENSION
    };
    const Case cases[] = {
        {"", true, "", "100 20 50 100"},
        {"NEW.COTIZ_PENSION = 100", true, "PENSION", "0 20 50 0"},
        {"NEW.COTIZ_ARP = 20", true, "RIESGOS", "100 0 50 100"},
        {"NEW.COTIZ_SALUD = 50", true, "SALUD", "100 20 0 100"},
        {"NEW.COTIZ_ARP = 20 OR NEW.COTIZ_SALUD = 50", true, "RIESGOS SALUD", "100 0 0 100"},
        {"NEW.COTIZ_PENSION = 100", false, "", "100 20 50 100"},
        {"NEW.COTIZ_SALUD = 7", false, "", "100 20 50 100"},
    };
    // E1's line takes its pension, risk and health rows in that order; E2's one row after.
    row("E1", "S1", "SA");
    row("E1", "S1", "PE");
    row("E1", "S1", "RP");
    row("E2", "S1", "SA");
    ASSERT_TRUE(
        db().exec("UPDATE AMA SET COTIZ_OBL = CASE SERVICIO WHEN 'PE' THEN 100 WHEN "
                  "'RP' THEN 20 ELSE 50 END, IBC = 1000"));
    ASSERT_TRUE(db().exec("UPDATE AMA SET COTIZ_OBL = 7 WHERE EMPLEADO = 'E2'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        if (*c.refused) {
            ASSERT_TRUE(testkit::refuse_writes("MUA", "INSERT", "linea rechazada", c.refused));
            if (c.updates_too) {
                ASSERT_TRUE(testkit::refuse_writes("MUA", "UPDATE", "linea rechazada", c.refused));
            }
        }
        rt::reset_failure_count();
        const std::size_t from = trace().size();
        run_web("'S1'");
        const std::vector<std::string> written = trace();
        std::string traced;
        for (std::size_t n = from; n < written.size(); ++n) {
            for (const char* service : {"PENSION", "RIESGOS", "SALUD"}) {
                const std::string& line = written[n];
                if (line.find(std::string(" PUT ") + service + " ") == std::string::npos) continue;
                traced += (traced.empty() ? "" : " ") + std::string(service);
                EXPECT_NE(line.find("linea rechazada"), std::string::npos) << line;
                EXPECT_NE(line.find(" EMPLEADO E1 "), std::string::npos) << line;
            }
        }
        EXPECT_EQ(traced, c.traced);
        const long failures =
            traced.empty() ? 0 : 1 + std::count(traced.begin(), traced.end(), ' ');
        EXPECT_EQ(rt::failure_count(), failures);
        EXPECT_EQ(TOSK4::module_state().completed, failures == 0);
        EXPECT_EQ(
            testkit::query_joined("SELECT CAST(COTIZ_PENSION AS INTEGER), CAST(COTIZ_ARP AS "
                                  "INTEGER), CAST(COTIZ_SALUD AS INTEGER), CAST("
                                  "TOT_COT_PENSION AS INTEGER) FROM MUA WHERE EMPLEADO = 'E1'",
                                  "{} {} {} {}"),
            c.line);
        EXPECT_EQ(testkit::query_value(
                      "SELECT CAST(COTIZ_SALUD AS INTEGER) FROM MUA WHERE EMPLEADO = 'E2'"),
                  "7");
        ASSERT_TRUE(testkit::allow_writes("MUA"));
    }
}

// A row that ends the loop (a service of no known type) comes after the line's services:
// their write, and its failure, come first, in the trace as on the database.
TEST_F(Generation, ALinesWriteAndItsFailureComeBeforeWhatEndsTheLoop) {
    service("ZZ", "");
    row("E1", "S1", "PE");
    row("E1", "S1", "SA");
    row("E1", "S1", "ZZ");
    row("E2", "S1", "SA");
    ASSERT_TRUE(db().exec("UPDATE AMA SET COTIZ_OBL = 100, IBC = 1000"));
    for (const char* write : {"INSERT", "UPDATE"}) {
        ASSERT_TRUE(
            testkit::refuse_writes("MUA", write, "linea rechazada", "NEW.COTIZ_SALUD = 100"));
    }
    rt::reset_failure_count();
    const std::size_t from = trace().size();
    run_web("'S1'");
    const std::vector<std::string> written = trace();
    std::string order;
    for (std::size_t n = from; n < written.size(); ++n) {
        if (written[n].find(" PUT SALUD ") != std::string::npos) order += "put ";
        if (written[n].find("No se encuentra Tipo de Servicio") != std::string::npos)
            order += "end ";
    }
    EXPECT_EQ(order, "put end ");
    EXPECT_EQ(rt::failure_count(), 2);
    EXPECT_EQ(testkit::query_joined("SELECT EMPLEADO, CAST(COTIZ_PENSION AS INTEGER), CAST("
                                    "COTIZ_SALUD AS INTEGER) FROM MUA ORDER BY CNSMUA",
                                    "{} {} {}", "; "),
              "E1 100 0");
    ASSERT_TRUE(testkit::allow_writes("MUA"));
}

TEST_F(Generation, AFailedDeleteEndsTheRunBeforeAnyLineIsWritten) {
    row("E1", "S1", "SA");
    run_web("'S1'");
    ASSERT_TRUE(testkit::refuse_writes("MUA", "DELETE", "bloqueada"));
    rt::reset_failure_count();
    const std::size_t from = trace().size();
    run_web("'S1'");
    EXPECT_GT(rt::failure_count(), 0);
    EXPECT_EQ(trace_count(" GENERAR_", from), 0);
    EXPECT_EQ(TOSK4::module_state().written, 0);
    EXPECT_EQ(line_count(), 1);
    ASSERT_TRUE(testkit::allow_writes("MUA"));
}

// ---- The web request ----

struct Request : Company {
    void SetUp() override {
        Company::SetUp();
        employee("E1");
        row("E1", "S1", "SA");
    }
};

TEST_F(Request, ChecksOfTheRequestInTheirOrder) {
    struct Case {
        const char* name;
        std::string branches;
        std::string request;
        const char* filter;  // GLO.FILTRADO
        const char* trace;
    };
    const std::string ok = request("2026", "12", december);
    const Case cases[] = {
        {"sin sucursales", "", ok, "", "No se enviaron sucursales para procesar"},
        {"sucursales que no son literales", "'S1') OR (1=1", ok, "",
         "No se enviaron sucursales para procesar"},
        {"sucursal sin comillas", "S1", ok, "", "No se enviaron sucursales para procesar"},
        {"clasificado sin filtro", "'S1'", request("2026", "12", december, "", "1"), "",
         "SE INDICO CLASIFICACION Y no se envio el filtro"},
        {"reliquidacion sin empleado", "'S1'",
         "202612" + std::string("01") + std::string(20, ' ') +
             rt::fit_fixed(std::to_string(december), 20),
         "", "SE INDICO rELIQUIDACION Y no se envio el EMPLEADO A RELIQUIDAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t from = trace().size();
        GLO.FILTRADO = c.filter;
        run_web(c.branches, c.request);
        EXPECT_EQ(trace_count(c.trace, from), 1);
        EXPECT_EQ(trace_count("CARGA_AMA", from), 0);
        EXPECT_EQ(line_count(), 0);
    }
}

TEST_F(Request, WebModeByTheHostsNameInAnyCaseOrWithTrailingBlanks) {
    for (const auto& [name, web] : {std::pair{"vorn.exe  ", true},
                                    {"VORN.EXE", true},
                                    {"Vorn.exe2", false},
                                    {"nomina", false}}) {
        SCOPED_TRACE(name);
        driver->clear_log();
        WEP.PROCESO_WEB = name;
        WEP.FILTRADO = "'S1'";
        TOSK4::WINGENMUA_17("", request("2026", "12", december));
        // Interactive: the window opens (and, nobody acting, closes); web: it never opens.
        EXPECT_EQ(driver->count_of("abre tosk4:wingenMUA_17"), web ? 0 : 1);
        EXPECT_EQ(line_count(), web ? 1 : 0);
        ASSERT_TRUE(db().exec("DELETE FROM MUA"));
    }
}

TEST_F(Request, CalendarNumberWithBlanksAndTimingLine) {
    const std::int32_t id = calendar("2026", "11", "", "I", 123);
    ASSERT_EQ(id, 123);
    row("E1", "S1", "PE", 123, "2026", "11");
    std::string req = request("2026", "11", 0);
    req.replace(28, 20, rt::fit_fixed("  123  ", 20));
    run_web("'S1'", req);
    EXPECT_EQ(testkit::query_value("SELECT CNSCAT FROM MUA"), "123");
    EXPECT_EQ(trace_count("FIN TIEMPO DE Tosk4:WingenMUA_17"), 0);

    ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = '1' WHERE IDVARIABLE = 'Belsa:DebugTime'"));
    run_web("'S1'", req);
    EXPECT_EQ(trace_count("FIN TIEMPO DE Tosk4:WingenMUA_17 Glo:HraIni "), 1);
}

TEST_F(Request, BranchListRebuiltLiteralByLiteral) {
    std::string out;
    EXPECT_TRUE(TOSK4::rebuild_branch_list(" 'S1' , 'O''Neil' ", out));
    EXPECT_EQ(out, "'S1','O''Neil'");
    for (const char* bad : {"'S1'", "'S1',", "'S1' 'S2'", "'S1", "S1", "'S1');DROP TABLE MUA;--"}) {
        SCOPED_TRACE(bad);
        const bool ok = TOSK4::rebuild_branch_list(bad, out);
        EXPECT_EQ(ok, std::string(bad) == "'S1'");
    }
}

TEST_F(Request, RefusedRightOpensNothing) {
    ASSERT_TRUE(revoke_right("PRUEBAS", "NOMINA", "tosk4:wingenMUA_17"));
    run_web("'S1'");
    EXPECT_TRUE(trace_has("no tiene derecho a tosk4:wingenMUA_17"));
    EXPECT_FALSE(trace_has("CARGA_AMA"));
    EXPECT_EQ(line_count(), 0);
}

}  // namespace
