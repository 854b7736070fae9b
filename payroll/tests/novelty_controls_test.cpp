// What the novelty loader does with each row before admitting it: the date control, and
// the hours taken out for the day the employee was absent, incapacitated, on vacation, not
// yet hired or past the contract's expiry, with the hours the row came with kept apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "payroll/tests/run_kit.h"

namespace {

using rt::make_date;

class NoveltyControlsTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        load_year_values();
        set_parameter("Liq:Debug", "1");
        exec("DELETE FROM NVN");
    }
    std::int32_t novelty(const char* employee, const char* concept_code, double hours, long day,
                         long month = 12) {
        demo::NoveltyRow n;
        n.employee = employee;
        n.concept_code = concept_code;
        n.hours = hours;
        n.quantity = 1;
        n.paid_on = make_date(month, day, 2026);
        n.date = n.paid_on;
        EXPECT_TRUE(demo::put_novelty(n));
        return static_cast<std::int32_t>(count("SELECT MAX(CNSNVN) FROM NVN"));
    }
    void variable(const char* concept_code, const char* key, const char* value) {
        ASSERT_TRUE(demo::put_concept_variable(
            {concept_code, "NO", "NO", key, value, "Alfanumerica", key}));
    }
    // The hours each novelty of the employee was admitted with, "concept:hours" in the
    // queue's order.
    std::vector<std::string> admitted(const char* employee, std::size_t from) const {
        std::vector<std::string> out;
        const std::string mark = " GRABAR NOVEDAD EN GLO:Tab_N TBN:Concepto ";
        const std::string start = "INICIA";
        bool mine = false;
        const std::vector<std::string> lines = trace();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.find(" NVN:EMPLEADO ") == 0) mine = l.find(employee) != std::string::npos;
            if (!mine || l.rfind(mark, 0) != 0) continue;
            const std::size_t h = l.find(" TBN:Horas ");
            const std::size_t v = l.find(" TBN:Valor ");
            out.push_back(l.substr(mark.size(), 4) + ":" + l.substr(h + 11, v - h - 11));
        }
        return out;
    }
    std::string nvn(std::int32_t id, const char* column) {
        return value_of("SELECT " + std::string(column) +
                        " FROM NVN WHERE CNSNVN = " + std::to_string(id));
    }
    void run_first_fortnight() {
        O_LQD(argument());
        ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    }
};

TEST_F(NoveltyControlsTest, TheHoursOfTheDayTheEmployeeDidNotWorkAreTakenOut) {
    // The demo: Jorge on unpaid leave on the 9th and 10th, Inés incapacitated from the 3rd
    // to the 5th, Gloria on vacation from the 14th; Ana's contract ends on the 10th.
    exec("UPDATE EMP SET F_VCMT_CONTR = '" + rt::sql_date_text(make_date(12, 10, 2026)) +
         "' WHERE EMPLEADO = 'E001'");
    variable("0050", "HcpRestar", "A");
    variable("0051", "HcpRestar", "I");
    variable("0052", "HcpRestar", "V");
    variable("0053", "HcpRestar", "ALL");
    variable("0054", "HcpRestar", "A");
    variable("0054", "Hcpnegativos", "S");
    variable("0055", "HcpRestar", "ALL");
    variable("0055", "HcpRestar_F", "N");
    struct Case {
        const char* situation;
        const char* employee;
        const char* concept_code;
        double hours;
        long day;
        const char* left;
    };
    const Case cases[] = {
        {"a day of unpaid leave", "E010", "0050", 7, 9, "0050:0"},
        {"more leave than the row, negatives allowed", "E010", "0054", 5, 9, "0054:-2"},
        {"a day of incapacity", "E009", "0051", 8, 4, "0051:1"},
        {"incapacities asked for on a day without one", "E001", "0051", 8, 4, "0051:8"},
        {"a vacation day", "E007", "0052", 7, 15, "0052:0"},
        {"every cause, after the contract's expiry", "E001", "0053", 9, 12, "0053:2"},
        {"every cause, the expiry not counted", "E001", "0055", 9, 12, "0055:9"},
        {"every cause, a working day", "E002", "0053", 9, 2, "0053:9"},
    };
    for (const Case& c : cases) novelty(c.employee, c.concept_code, c.hours, c.day);
    const std::size_t before = trace().size();
    run_first_fortnight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        const std::vector<std::string> loaded = admitted(c.employee, before);
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), c.left), loaded.end())
            << ::testing::PrintToString(loaded);
    }
}

TEST_F(NoveltyControlsTest, ARelatedConceptAlreadyReducedKeepsTheRowWhole) {
    variable("0050", "HcpRestar", "A");
    variable("0050", "HcpRelacion", "0050");
    variable("0051", "HcpRestar", "A");
    variable("0051", "HcpRelacion", "All");
    novelty("E010", "0050", 7, 9);
    novelty("E010", "0050", 7, 10);  // the concept itself was reduced: left whole
    novelty("E010", "0051", 3, 10);  // "All": any reduced row keeps it whole
    const std::size_t before = trace().size();
    run_first_fortnight();
    EXPECT_EQ(admitted("E010", before), (std::vector<std::string>{"0050:0", "0050:7", "0051:3"}));
}

TEST_F(NoveltyControlsTest, TheTableKeepsTheHoursTheRowCameWith) {
    set_parameter("Liq:AfectaNVN", "S");
    variable("0050", "HcpRestar", "A");
    const std::int32_t id = novelty("E010", "0050", 7, 9);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        run_first_fortnight();
        EXPECT_EQ(nvn(id, "HORAS"), "0.0");
        EXPECT_EQ(nvn(id, "HORAS_ORIG"), "7.0");
        EXPECT_EQ(nvn(id, "CANTIDAD"), "1.0");  // the novelty's own quantity
    }
    // A refused update ends the run as a failure instead of computing hours the table
    // does not hold.
    rt::reset_failure_count();
    exec("UPDATE NVN SET HORAS = HORAS_ORIG, HORAS_CAMB = 0 WHERE CNSNVN = " + std::to_string(id));
    ASSERT_TRUE(testkit::refuse_writes("NVN", "UPDATE OF HORAS", "no", "NEW.HORAS = 0"));
    O_LQD(argument());
    EXPECT_FALSE(RUVAK::last_run().completed);
    EXPECT_NE(RUVAK::last_run().end_reason.find("no se pudo actualizar la novedad"),
              std::string::npos)
        << RUVAK::last_run().end_reason;
    EXPECT_GE(rt::failure_count(), 1);
    ASSERT_TRUE(testkit::allow_writes("NVN"));
}

TEST_F(NoveltyControlsTest, TheDateControlAdmitsTheRowsOfThePeriod) {
    set_parameter("liq:CtlFNvn", "S");
    novelty("E002", "0050", 1, 4);
    novelty("E002", "0051", 2, 20);      // paid for a day after the period
    novelty("E002", "0052", 3, 28, 11);  // ... and before it
    const std::size_t before = trace().size();
    run_first_fortnight();
    EXPECT_EQ(admitted("E002", before), (std::vector<std::string>{"0050:1"}));
    set_parameter("liq:CtlFNvn", "N");
    const std::size_t again = trace().size();
    run_first_fortnight();
    EXPECT_EQ(admitted("E002", again), (std::vector<std::string>{"0050:1", "0051:2", "0052:3"}));
}

}  // namespace
