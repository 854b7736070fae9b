// The fixture of the restriction policies' tests through the restriction step as a posting
// calls it: an employee of payroll 01/01, the fortnight of 1-15 December 2026 of 15 days of 7
// hours, and a concept of value 1,500,000 restricted by RTGEN, so that a day is worth 100,000.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/periods.h"
#include "payroll/policies.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/period.h"
#include "testkit/testkit.h"

namespace restriction_kit {

inline constexpr const char* kEmployee = "E210";
inline constexpr const char* kRestrictedConcept = "0040";
inline constexpr double kValue = 1'500'000;
inline constexpr double kDay = 100'000;

inline rt::Date dec(long day) {
    return rt::make_date(12, day, 2026);
}
inline rt::Date jan(long day) {
    return rt::make_date(1, day, 2027);
}

class RestrictionTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        run_kit::put_test_employee(kEmployee, "Restricción", "210");
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        EMP.clear();
        EMP.EMPLEADO = kEmployee;
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        testkit::set_december_fortnight();
        GLO.TBW = "";
        GLO.VAC31 = "";
        GLO.BAS_PEN_V = "";
        GLO.GLOQVAC.free();
        GLO.QMLQ.free();
        GLO.TAB_N.free();
        GLO.N_NVN = 0;
        NOM.clear();
        VSY.clear();
        VAC.clear();
        ASE.clear();
        RUVAK::MOD.N_RCALL = 0;
        RUVAK::MOD.TIPOPERIODO = "";
        RUVAK::MOD.VERIFICAVAC = "";
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.TIPO = "1";
        TBC.CONCEPTO = kRestrictedConcept;
        TBC.POL_PERIOD = "LQ026";
        TBC.POL_RESTRIC = "RTGEN";
    }
    void TearDown() override {
        GLO.QCVR.free();
        GLO.GLOQVAC.free();
        RUVAK::MOD.TIPOPERIODO = "";
        RUVAK::MOD.VERIFICAVAC = "";
        RUVAK::MOD.QCPR1.free();
        testkit::DbTest::TearDown();
    }
    static void set(const std::string& name, const std::string& value) {
        run_kit::put_variable(kRestrictedConcept, name, value);
    }
    // The value recorded in the vacation state, -1 when nothing is.
    static double restricted(std::uint8_t state, rt::Date leave, rt::Date back) {
        GLO.W_VAC = state;
        GLO.F_SAL_R = leave;
        GLO.F_REG_R = back;
        GLO.W_VLR_LIQ = kValue;
        GLO.W_VLR_PRO = 0;
        GLO.STRING = "1";
        RCALL();
        return GLO.STRING.str() == "1" ? GLO.W_VLR_LIQ : -1;
    }
};

}  // namespace restriction_kit
