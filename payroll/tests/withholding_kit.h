// The monthly withholding policies' test fixture: an employee of procedure 1 on the standard
// configuration's income-tax table and withholding concept, a December fortnight of 2025 or 2026,
// the concept entry as the concept loop leaves it, and readers of what was recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "common/bram.h"
#include "common/caches.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/prf.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/policies/withholding/lq074.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/company.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kWithholdingEmployee = "E200";
constexpr const char* kWithholding = "1100";  // the demo's withholding concept
constexpr double kUvt2025 = 49799;
constexpr double kUvt2026 = 52374;

class WithholdingTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kWithholdingEmployee, "Retención", "200");
        ASSERT_TRUE(demo::put_fortnights(2025)) << rt::driver_message();
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        ASSERT_TRUE(demo::put_yearly_value("2025", "UVT", kUvt2025));
        ASSERT_TRUE(demo::put_yearly_value("2026", "UVT", kUvt2026));
        // The standard configuration's table in UVT, its parameters, the law's dated figures and
        // the withholding concepts with their variables and groupings, as init loads them; the
        // employee taxed by the table (procedure 1).
        ASSERT_TRUE(testkit::load_standard_files({"RLG", "TIM", "PRF", "CPT", "CVR", "CAD"}));
        EMP.clear();
        EMP.EMPLEADO = kWithholdingEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
        EMP.PROCEDIMTO = "1";
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
        // The table's tests see the base without exempt income or deductions; the tests of
        // those switch them on.
        variable("MnjTopExc", "N");
        variable("Ded_STp", "");
        variable("VarAlMes", "");
        set_web_host(true);
        reset();
    }
    void TearDown() override {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.QCPR.free();
        GLO.QVSV.free();
        RUVAK::MOD.QALIAS.free();
        testkit::DbTest::TearDown();
    }

    static void variable(const std::string& name, const std::string& value,
                         const char* concept_code = kWithholding) {
        run_kit::put_variable(concept_code, name, value);
    }

    // The employee, the period (a fortnight of December) and the concept as the concept
    // loop leaves them, with the withholding parameters the host loads for the run.
    void reset(int fortnight = 1, const char* year = "2026") {
        GLO.QMLQ.free();
        GLO.QCAD.free();
        GLO.QCVR.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        GLO.GLOQVAC.free();
        EMP.clear();
        EMP.EMPLEADO = kWithholdingEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        const long y = std::stol(year);
        GLO.TIPO_NOM = "01";
        GLO.CLASE_NOM = "01";
        GLO.ANO = year;
        GLO.MES = "12";
        GLO.PRD = fortnight == 1 ? "1" : "2";
        GLO.F_I = make_date(12, 1, y);
        GLO.F_F = make_date(12, 31, y);
        GLO.F_INICIAL = fortnight == 1 ? make_date(12, 1, y) : make_date(12, 16, y);
        GLO.F_FINAL = fortnight == 1 ? make_date(12, 15, y) : make_date(12, 31, y);
        GLO.PRDACT = static_cast<std::uint8_t>(fortnight);
        GLO.PRDMES = 2;
        GLO.W_VAC = 0;
        GLO.F_SAL_R = rt::no_date;
        GLO.F_REG_R = rt::no_date;
        GLO.W_VLR_LIQ = 0;
        GLO.W_HRS_LIQ = 0;
        GLO.MLQBASE = 0;
        GLO.MLQPRO_BASE = 0;
        GLO.W_T_DEV = 50'000'000;  // earnings enough for any deduction recorded here
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "2";
        TBC.CONCEPTO = kWithholding;
        TBC.POL_PERIOD = "LQ074";
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 7;
        TNM.HORS_POR_MES = 210;
        TNM.DIAS_P = 15;
        VSY.clear();
        VSY.ANO = year;
        VSY.SAL_MIN_LEGA = 1750905;
        {
            rt::OpenedHere prf(PRF);
            PRF.clear();
            ASSERT_TRUE(PRF.send_sql("SELECT * FROM PRF"));
            if (!PRF.next()) PRF.clear();
        }
        RUVAK::MOD.PRFCLASE_TIMP = "";
        RUVAK::MOD.QALIAS.free();
        GLO.QCPR.free();
        O_CARGARCPR();
    }
    // A line of the period already recorded for the employee: basic salary with its hours.
    static void line(const char* concept_code, double value, double hours = 0) {
        testkit::record_line(concept_code, value, hours);
    }
    // The value of the last line recorded under a concept; -1 when none was.
    static double recorded(const char* concept_code) {
        return testkit::recorded_value(concept_code);
    }
    // The columns of the last worksheet row written, blank-separated.
    static std::string last_worksheet_row(const std::string& columns) {
        std::string format = "{}";
        for (char ch : columns)
            if (ch == ',') format += " {}";
        return testkit::query_joined(
            "SELECT " + columns + " FROM MEFT WHERE CNSMEFT = (SELECT MAX(CNSMEFT) FROM MEFT)",
            format);
    }
};

}  // namespace
