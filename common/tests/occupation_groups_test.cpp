// The employee's occupation groupings read once for his computation: the row of a grouping
// with the first datum, or the one with a given datum, the grouping and datum compared as
// the server compares them, and nothing kept past the computation.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/employee_reads.h"
#include "data/tables/ogr.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "testkit/testkit.h"

namespace occupation_groups_test {

using employee_reads::OccupationGroup;

class OccupationGroups : public testkit::DbTest {
  protected:
    void put(const char* employee, const char* grouping, const char* datum) {
        ASSERT_TRUE(db().exec(std::string("INSERT INTO OGR (OFICIO, AGRUPACION, DATO) VALUES ('") +
                              employee + "', '" + grouping + "', '" + datum + "')"))
            << rt::driver_message();
    }
    // What a question answers, and the datum of the row it left in OGR's buffer.
    static std::string ask(const char* employee, const char* grouping,
                           const char* datum = nullptr) {
        const OccupationGroup found =
            datum ? employee_reads::occupation_group(employee, grouping, datum)
                  : employee_reads::occupation_group(employee, grouping);
        if (found == OccupationGroup::Failed) return "failed";
        if (found == OccupationGroup::None) return OGR.DATO.blank() ? "none" : "none, not cleared";
        return OGR.DATO.clip();
    }
};

TEST_F(OccupationGroups, TheGroupingsRowsAreAnsweredAsTheirStatementsAnsweredThem) {
    put("E1", "SINDICATO", "B");
    put("E1", "SINDICATO", "A");
    put("E1", "SEGURIDAD_SOCIAL", "S");
    put("E2", "SINDICATO", "C");
    struct Case {
        const char* employee;
        const char* grouping;
        const char* datum;  // null: the grouping's first row
        const char* answer;
    } cases[] = {
        {"E1", "SINDICATO", nullptr, "A"},   // the first datum
        {"E1", "sindicato ", nullptr, "A"},  // any case, blanks after it clipped
        {"E1", "SINDICATO", "B", "B"},       // a datum of its own
        {"E1", "SINDICATO", "b", "B"},       //   in any case
        {"E1", "SINDICATO", "C", "none"},    // another employee's datum
        {"E1", "SEGURIDAD_SOCIAL", nullptr, "S"},
        {"E1", "OTRA", nullptr, "none"},
        {"E2", "SINDICATO", nullptr, "C"},     // the next employee's own
        {"E3", "SINDICATO", nullptr, "none"},  // an employee without any
    };
    // Outside a computation each question reads; inside, the rows of the employee asked are
    // kept and read again when another is asked.
    for (const bool in_scope : {false, true}) {
        SCOPED_TRACE(in_scope ? "in a computation" : "outside one");
        std::optional<employee_reads::Scope> computation;
        if (in_scope) computation.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.employee) + " " + c.grouping + " " +
                         (c.datum ? c.datum : "-"));
            EXPECT_EQ(ask(c.employee, c.grouping, c.datum), c.answer);
        }
    }
}

TEST_F(OccupationGroups, AComputationKeepsTheRowsItReadAndTheNextReadsAgain) {
    put("E1", "SINDICATO", "A");
    {
        employee_reads::Scope computation;
        EXPECT_EQ(ask("E1", "SINDICATO"), "A");
        // Changed meanwhile by another hand: the computation goes on with what it read.
        ASSERT_TRUE(db().exec("UPDATE OGR SET DATO = 'Z' WHERE OFICIO = 'E1'"));
        EXPECT_EQ(ask("E1", "SINDICATO"), "A");
    }
    employee_reads::Scope next;
    EXPECT_EQ(ask("E1", "SINDICATO"), "Z");
}

}  // namespace occupation_groups_test
