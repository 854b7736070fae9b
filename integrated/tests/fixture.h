// A small company for the integrated return's tests: three services, two branches, the
// December calendar, the year's legal values and self-assessment rows made on demand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/params.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/esso.h"
#include "data/tables/mua.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/vsy.h"
#include "data/weplo.h"
#include "integrated/generation/wingenmua.h"
#include "integrated/tosk4.h"
#include "runtime/errors.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace tosk4_test {

// Seeds a test database through the global table objects and then runs the generation over it.
// SetUp resets the globals that outlive a test and adds the company's fixed rows. A test then adds
// employees and self-assessment rows, calls run_web, and reads the resulting MUA rows back through
// lines or line_count. The add helpers share the tables' global buffers, so each one opens and
// clears its table before filling it and leaves its own row there. The calendar id kept in
// december ties the rows to the request, so it must be set before either is made.
struct Company : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();
    std::int32_t december = 0;  // the calendar row of December 2026

    // Taken when the fixture is constructed, before SetUp changes the folder, so TearDown can go
    // back to it.
    std::filesystem::path was = std::filesystem::current_path();

    void SetUp() override {
        DbTest::SetUp();
        // The generation reads (and writes) WEP.INI of the current folder: the test's own.
        std::filesystem::current_path(dir_.path());
        rt::set_driver(driver);
        TOSK4::module_state().reset();
        TOSK4::VAR = TOSK4::ModuleVariables{};
        WEP.FILTRADO = "";
        WEP.ID_WEB = 0;
        GLO.USUARIO = "PRUEBAS";
        GLO.CIAUSR = "01";
        // Only the first element names std::pair; the braced ones after it take the type deduced
        // from it, a pair of const char*.
        for (const auto& [code, type] : {std::pair{"SA", "S"}, {"PE", "P"}, {"RP", "R"}}) {
            service(code, type);
        }
        branch("S1", "900000001");
        branch("S2", "900000002");
        // These three codes are the ones row() assigns to the services SA, PE and RP; change both
        // places together.
        for (const char* e : {"EPS1", "AFP1", "ARL1"}) {
            ESS.open();
            ESS.clear();
            ESS.EMP_SS = e;
            ESS.DESCRIPCION = std::string("Entidad ") + e;
            ESS.CODIGO = std::string("C") + e;
            ASSERT_TRUE(ESS.add()) << rt::driver_message();
        }
        december = calendar("2026", "12");
        VSY.open();
        VSY.clear();
        VSY.ANO = "2026";
        VSY.CPTO_BAS = "0100";
        ASSERT_TRUE(VSY.add()) << rt::driver_message();
        PSS.open();
        PSS.clear();
        PSS.TOPE_SALMAX = 25;
        ASSERT_TRUE(PSS.add()) << rt::driver_message();
        wage("2026", 1423500);
        ASSERT_TRUE(
            grant_right("PRUEBAS", "NOMINA", "tosk4:wingenMUA_17", true, true, true, false));
    }
    // The process leaves the test's folder before the base class tears down, so it no longer
    // stands in dir_ by then.
    void TearDown() override {
        rt::set_driver(nullptr);
        std::filesystem::current_path(was);
        DbTest::TearDown();
    }

    // ASSERT_TRUE returns from this helper alone: after a failed add the calling test goes on,
    // with the failure recorded.
    void service(const char* code, const char* type) {
        SER.open();
        SER.clear();
        SER.SERVICIO = code;
        SER.DESCRIPCION = std::string("Servicio ") + code;
        SER.TIPO = type;
        ASSERT_TRUE(SER.add()) << rt::driver_message();
    }
    void branch(const char* code, const char* nit) {
        SUC.open();
        SUC.clear();
        SUC.SUCURSAL = code;
        SUC.NIT = nit;
        SUC.NOMBRE_SUC = std::string("Sucursal ") + code;
        ASSERT_TRUE(SUC.add()) << rt::driver_message();
    }
    // Returns the id the buffer holds after the add. It checks with EXPECT_TRUE because the ASSERT
    // macros need a function returning void.
    std::int32_t calendar(const char* year, const char* month, const char* state = "",
                          const char* type = "I", std::int32_t id = 0) {
        CAT.open();
        CAT.clear();
        CAT.CNSCAT = id;
        CAT.ANO = year;
        CAT.MES = month;
        CAT.TIPO_PLANILLA = type;
        CAT.ESTADO = state;
        CAT.F_INI = rt::make_date(rt::to_long(month), 1, rt::to_long(year));
        // Day 28 exists in every month, so any month passed gives a valid end date.
        CAT.F_FIN = rt::make_date(rt::to_long(month), 28, rt::to_long(year));
        EXPECT_TRUE(CAT.add()) << rt::driver_message();
        return CAT.CNSCAT;
    }
    void wage(const char* year, double value) {
        ESSO.open();
        ESSO.clear();
        ESSO.ANO = year;
        ESSO.SERVICIO = "SALARIOS";
        ESSO.VALOR1 = value;
        ASSERT_TRUE(ESSO.add()) << rt::driver_message();
    }
    void employee(const std::string& code) {
        EMP.open();
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.APELLIDO = "Apellido " + code;
        // The same "D" + code that row() writes, so employee A1 and its rows both carry DA1.
        EMP.DOCTO_IDENT = "D" + code;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    // One self-assessment row of December for the calendar row given (December's by
    // default).
    void row(const std::string& code, const char* branch, const char* service, std::int32_t cat = 0,
             const char* year = "2026", const char* month = "12") {
        static const std::map<std::string, std::string> entity{
            {"SA", "EPS1"}, {"PE", "AFP1"}, {"RP", "ARL1"}};
        AMA.open();
        AMA.clear();
        AMA.ANO = year;
        AMA.MES = month;
        // These two stay 2027 and 01 whatever year and month the caller passes.
        AMA.ANOS = "2027";
        AMA.MESS = "01";
        auto it = entity.find(service);
        // A service outside the map gets the entity OTRA, which SetUp does not add to ESS.
        AMA.EMP_SS = it == entity.end() ? "OTRA" : it->second;
        AMA.SUCURSAL = branch;
        AMA.SERVICIO = service;
        AMA.EMPLEADO = code;
        AMA.DOCTO_IDENT = "D" + code;
        AMA.NROCONTRATO = "K" + code;
        // Zero stands for December's calendar, so a row with calendar id 0 cannot be asked for.
        AMA.CNSCAT = cat ? cat : december;
        ASSERT_TRUE(AMA.add()) << rt::driver_message();
    }
    // A 48-character web request of the period and calendar.
    static std::string request(const std::string& year, const std::string& month, std::int32_t cat,
                               const std::string& employee = "",
                               const std::string& classified = "0") {
        // The widths are 4 + 2 + 1 + 1 + 20 + 20 = 48. Without an employee, December 2026 starts
        // "20261200": year, month, classified 0 and employee flag 0, then 20 blanks and the
        // calendar id. A classified text longer than one character would shift all that follows.
        return rt::fit_fixed(year, 4) + rt::fit_fixed(month, 2) + classified +
               (employee.empty() ? "0" : "1") + rt::fit_fixed(employee, 20) +
               rt::fit_fixed(std::to_string(cat), 20);
    }
    // Runs the generation as the web host asks it, over the branches given as literals.
    void run_web(const std::string& branches, const std::string& req) {
        set_web_host(true);
        WEP.FILTRADO = branches;
        TOSK4::WINGENMUA_17("", req);
    }
    void run_web(const std::string& branches) {
        run_web(branches, request("2026", "12", december));
    }
    // The lines of the return: "employee branch tag service" in id order.
    std::string lines() {
        return testkit::query_joined(
            "SELECT EMPLEADO, SUCURSAL, CAMPO1, SERVICIO FROM MUA ORDER BY CNSMUA", "{} {} {} {}",
            "; ");
    }
    long line_count() { return rt::to_long(testkit::query_value("SELECT COUNT(*) FROM MUA")); }
};

}  // namespace tosk4_test
