// The aids settled by the final settlement on Hugo Mejía (E008): the unpaid balance, reduced
// by a table's percentage for the months elapsed, and the retirement month's instalments
// the payroll has not deducted.
#include <string>
#include <utility>
#include <vector>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/vld.h"
#include "demo/periods.h"
#include "settlement/policies.h"
#include "settlement/tests/policy_call.h"

namespace {

using rt::make_date;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Each test stores one aid, AX-1, for E008, runs LDF12 under concept 1200 and reads back the
// lines. SetUp supplies what the tests share: the aid types, the percentage bands, and a closed
// payroll period with a grouping for its deductions.
class AidSettlementTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        // The aid type "AUX" is deducted under 1200; "OTR" under another concept.
        ASSERT_TRUE(
            db().exec("INSERT INTO AXT (AUXILIO, DESCRIPCION, CONCEPTO) VALUES "
                      "('AUX', 'Auxilio educativo', '1200'), ('OTR', 'Otro', '1299')"));
        // The share of the balance by months elapsed.
        ASSERT_TRUE(
            db().exec("INSERT INTO TIM (CLASE_TIMP, LIMITE_INF, LIMITE_SUP, VAR_IMP_01) "
                      "VALUES ('AXP', 0, 3, 80), ('AXP', 3.0001, 5.98, 50), "
                      "('AXP', 5.9801, 99, 25)"));
        // Instalments deducted by the payroll are accumulated under 1299 and reach the policy
        // through this grouping; only the second test names it in its settings.
        ASSERT_TRUE(demo::put_grouping({"AXAC", "1299", "Cuotas de auxilio"}));
        // The first December fortnight closed: its accumulations count as the month's payroll.
        ASSERT_TRUE(
            db().exec("UPDATE CPR SET ESTADO = '1' WHERE ANO = '2026' AND MES = '12' AND "
                      "PERIODO = '1'"));
    }
    // Clears the settings of 1200 before writing the new ones, so an empty list really runs the
    // policy with none.
    void put_settings(const Settings& settings) {
        remove_settings("1200");
        for (const auto& [name, value] : settings) {
            const char* relation = name == "Ldf:Debug" ? "NO" : "AG";
            ASSERT_TRUE(demo::put_concept_variable({"1200", relation, relation, name, value}));
        }
        // Without this the policy could go on with the settings query of the previous case.
        GLO.QCVR.free();
    }
    // Shows the aid's number beside the concept and the value, since the settled line carries it
    // in N_PRESTAMO. Only lines of this settlement's header are read, in the order of CNS.
    std::string aid_lines() const {
        return testkit::query_joined(
            "SELECT CONCEPTO, VALOR, N_PRESTAMO FROM LQD WHERE CNS_LQE = " +
                std::to_string(header) + " ORDER BY CNS",
            "{} {} {}", " | ");
    }
};

TEST_F(AidSettlementTest, TheBalanceWholeOrByTheMonthsElapsed) {
    struct Case {
        const char* what;
        Settings settings;
        const char* kind;
        double repaid;
        rt::Date retired;  // as stored; the settings count the retirement day
        rt::Date seniority;
        const char* day_included;
        std::string lines;
    };
    // The early date lies before the aid's start on 1 January 2024 and so does not move the start
    // of the count.
    const rt::Date jul1 = make_date(7, 1, 2024), early = make_date(3, 23, 2021);
    // Both settings use the same bands and differ only in the day count. The same dates fall on
    // either side of the 5.98 limit: 179 / 30 = 5.9667 takes 50 %, 181 / 30 = 6.0333 takes 25 %.
    const Settings table = {{"Ldf:Tabla_Imp", "AXP"}, {"Ldf:TipCld", "C"}};
    const Settings calendar = {{"Ldf:Tabla_Imp", "AXP"}, {"Ldf:TipCld", "J"}};
    // The balance is 900 less what was repaid, 600 in most rows. The table's percentage is the
    // share still taken: 80, 50 and 25 % give 480, 300 and 150. Counting from 1 April gives 89
    // commercial days, 2.97 months, hence the first band. Retirement in 2034 is about 126 months
    // on, past the last limit of 99, and the 600 stays whole.
    const Case cases[] = {
        {"the unpaid balance", {}, "AUX", 300, jul1, early, "S", "1200 600.0 AX-1"},
        {"a fully repaid aid", {}, "AUX", 900, jul1, early, "S", ""},
        {"an aid of another concept", {}, "OTR", 300, jul1, early, "S", ""},
        // 1 January to 30 June 2024: 179 commercial days, 5.9667 months.
        {"half of it after 5.97 commercial months", table, "AUX", 300, jul1, early, "S",
         "1200 300.0 AX-1"},
        // 181 calendar days, 6.0333 months.
        {"a quarter of it after 6.03 calendar months", calendar, "AUX", 300, jul1, early, "S",
         "1200 150.0 AX-1"},
        {"the retirement day not counted apart gives 6 months", table, "AUX", 300, jul1, early, "N",
         "1200 150.0 AX-1"},
        {"a later seniority date starts the count", table, "AUX", 300, jul1, make_date(4, 1, 2024),
         "S", "1200 480.0 AX-1"},
        {"months beyond the table leave it whole", table, "AUX", 300, make_date(7, 1, 2034), early,
         "S", "1200 600.0 AX-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        // Leaves AX-1 of the current case as the only aid, so a line can come from no other row.
        ASSERT_TRUE(db().exec("DELETE FROM AXE"));
        ASSERT_TRUE(db().exec(
            "INSERT INTO AXE (EMPLEADO, N_AUXILIO, AUXILIO, F_INI, MONTO, "
            "ACUMULADO, CUOTA) VALUES ('E008', 'AX-1', '" +
            std::string(c.kind) + "', '20240101', 900, " + std::to_string(c.repaid) + ", 100)"));
        put_settings(c.settings);
        position("1200");
        // These three go straight into the buffers, after position() and just before the call, so
        // that the policy finds the dates of the case there.
        LQE.F_RETIRO = c.retired;
        EMP.F_ANTIGUEDAD = c.seniority;
        VLD.F_RET_INCL = c.day_included;
        LDF12();
        EXPECT_EQ(aid_lines(), c.lines);
    }
}

TEST_F(AidSettlementTest, TheRetirementMonthsInstalmentsNotYetDeducted) {
    struct Case {
        const char* what;
        Settings settings;
        double deducted;  // in December's first fortnight
        std::string lines;
    };
    // The first two settings ask for the month's instalments and for the check against the
    // payroll; the third names the grouping in which that check finds what was deducted.
    const Settings instalments = {
        {"Ldf:liqCuota", "S"}, {"Ldf:RevPagMes", "S"}, {"Ldf:Agrup_Cpt_AC", "AXAC"}};
    // The month has two instalments of 100. What was deducted comes off the 200, and only whole
    // instalments are settled: 200 - 150 leaves 50, less than one, so no line appears. The aid's
    // balance, 1,200 - 300 = 900, is far above 200 and does not limit any case.
    const Case cases[] = {
        {"none deducted: two instalments", instalments, 0, "1200 200.0 AX-1"},
        {"one deducted: one instalment", instalments, 100, "1200 100.0 AX-1"},
        {"two deducted: nothing", instalments, 200, ""},
        {"a part of one deducted: nothing", instalments, 150, ""},
        {"the instalments without the month's check: nothing", {{"Ldf:liqCuota", "S"}}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        remove_lines();
        ASSERT_TRUE(db().exec("DELETE FROM AXE"));
        // Otherwise the deduction of one case would still count in the next.
        ASSERT_TRUE(db().exec("DELETE FROM ACU WHERE CONCEPTO = '1299'"));
        ASSERT_TRUE(
            db().exec("INSERT INTO AXE (EMPLEADO, N_AUXILIO, AUXILIO, F_INI, MONTO, "
                      "ACUMULADO, CUOTA) VALUES ('E008', 'AX-1', 'AUX', '20260101', "
                      "1200, 300, 100)"));
        // With nothing deducted no accumulation row is written at all, so the first case also
        // covers an empty grouping.
        if (c.deducted > 0) {
            demo::AccumulationRow a;
            a.employee = "E008";
            a.concept_code = "1299";
            // Year, month and period have to name the fortnight that SetUp closed, or the
            // deduction would not count.
            a.year = "2026";
            a.month = "12";
            a.period = "1";
            a.value = c.deducted;
            ASSERT_TRUE(demo::put_accumulation(a));
        }
        // The rows changed since the last case, so the held queries are dropped and the
        // accumulations are read afresh.
        GLO.QACU.free();
        GLO.QCAD.free();
        put_settings(c.settings);
        position("1200");
        LDF12();
        EXPECT_EQ(aid_lines(), c.lines);
    }
}

}  // namespace
