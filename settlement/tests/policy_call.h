// A settlement policy called straight, on Hugo Mejía's (E008) demo header, with the buffers
// as the concept loop leaves them for the concept; each case sets the dates and settings
// it is about and reads the lines the policy recorded.
#pragma once

#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/tnm.h"
#include "data/tables/vld.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "settlement/tests/settlement_kit.h"
#include "settlement/zelot.h"

namespace settlement_kit {

class PolicyCallTest : public SettlementTest {
  protected:
    void SetUp() override {
        SettlementTest::SetUp();
        header = demo_header();
    }

    // The header's dates: paid up to `last_paid`, retired on `retired`, paid to `paid_to`
    // (the retirement date when none), moved a day on as the run does when the settings
    // count the retirement day.
    void dates(rt::Date last_paid, rt::Date retired, rt::Date paid_to = {}) {
        last_paid_ = last_paid;
        retired_ = retired;
        paid_to_ = paid_to ? paid_to : retired;
    }

    // The buffers for the concept: the employee, the header with its dates and monthly
    // salary, the payroll type and class, the concept's row, no hand-entered line.
    void position(const std::string& concept_code, double monthly_salary = 2700000) {
        {
            rt::OpenedHere emp(EMP), lqe(LQE), tnm(TNM), nom(NOM);
            EMP.clear();
            EMP.EMPLEADO = "E008";
            ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
            LQE.clear();
            LQE.CNS = header;
            ASSERT_TRUE(LQE.get(LQE.LQELLAVE0));
            TNM.clear();
            TNM.TIPO_NOM = EMP.TIPO_NOM.str();
            ASSERT_TRUE(TNM.get(TNM.TNMLLAVE));
            NOM.clear();
            NOM.TIPO_NOM = EMP.TIPO_NOM.str();
            NOM.CLASE_NOM = EMP.CLASE_NOM.str();
            ASSERT_TRUE(NOM.get(NOM.NOMLLAVE));
        }
        const int moved = rt::clip(VLD.F_RET_INCL.str()) == "S" ? 1 : 0;
        if (last_paid_ || retired_) {
            LQE.F_ULP = last_paid_;
            LQE.F_RETIRO = retired_ + moved;
            LQE.F_RET_ANT = paid_to_ + moved;
        }
        LQE.SAL_BAS_MES = monthly_salary;
        ZelotModule& m = ZELOT::MOD;
        m.LDV.SAL_PRO_CPT = monthly_salary;
        m.LDV.SAL_PRO_LIQ = monthly_salary;
        m.LDV.FCTJOR = 1;
        m.FACTORHSL = 1;
        m.FACTOR_ANT = 1;
        GLO.W_F_CAMBIO = rt::no_date;
        GLO.TAB_C.buffer = TabCEntry{};
        for (const TabCEntry& e : GLO.TAB_C.entries()) {
            if (e.CONCEPTO.clip() == concept_code) GLO.TAB_C.buffer = e;
        }
        ASSERT_EQ(TBC.CONCEPTO.clip(), concept_code);
        GLO.TAB_N.buffer = TabNEntry{};
        LQD.clear();
    }

    // The header's lines in the order recorded: concept, hours, value and base of each.
    std::string lines() const {
        return testkit::query_joined(
            "SELECT CONCEPTO, HORAS, VALOR, SAL_PRO FROM LQD WHERE CNS_LQE = " +
                std::to_string(header) + " ORDER BY CNS",
            "{} {} {} {}");
    }
    void remove_lines() {
        ASSERT_TRUE(db().exec("DELETE FROM LQD WHERE CNS_LQE = " + std::to_string(header)));
    }
    // Every "Ldf:" variable of the concept goes, so that a case starts from its own.
    void remove_settings(const std::string& concept_code) {
        ASSERT_TRUE(db().exec("DELETE FROM CVR WHERE CONCEPTO = '" + concept_code +
                              "' AND VARIABLE_ LIKE 'Ldf:%'"));
        GLO.QCVR.free();
    }

    std::int32_t header = 0;

  private:
    rt::Date last_paid_, retired_, paid_to_;
};

}  // namespace settlement_kit
