// The work-risk administrator of the self-assessment: the parameters' own, or, for a company
// brought in by its import files whose parameters name none, its branch's.
#include "selfassessment/computation/risk_administrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/tables/pss.h"
#include "data/tables/suc.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace {

class RiskAdministrator : public testkit::DbTest {};

TEST_F(RiskAdministrator, TheParametersOwnElseTheBranchsElseNone) {
    const struct {
        const char* name;
        const char* parameters;                                     // PSS.ARP
        std::vector<std::pair<const char*, const char*>> branches;  // SUCURSAL, ARP
        const char* branch;                                         // asked for
        const char* expected;
    } cases[] = {
        {"the parameters name one", "14-23", {{"PRINCIPAL", "14-28"}}, "", "14-23"},
        {"the parameters name none: the branch's", "", {{"PRINCIPAL", "14-28"}}, "", "14-28"},
        {"the branch asked for", "", {{"NORTE", "14-18"}, {"SUR", "14-28"}}, "SUR", "14-28"},
        {"a branch without one: the first that names one",
         "",
         {{"NORTE", ""}, {"SUR", "14-28"}},
         "NORTE",
         "14-28"},
        {"no branch names one", "", {{"PRINCIPAL", ""}}, "", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db().exec("DELETE FROM SUC")) << rt::driver_message();
        for (const auto& [branch, risk] : c.branches) {
            ASSERT_TRUE(db().exec(std::string("INSERT INTO SUC (SUCURSAL, ARP) VALUES ('") +
                                  branch + "', '" + risk + "')"))
                << rt::driver_message();
        }
        rt::OpenedHere pss(PSS), suc(SUC);
        PSS.clear();
        PSS.ARP = c.parameters;
        SUC.clear();
        SUC.SUCURSAL = "LEFT";
        EXPECT_EQ(QIRNA::risk_administrator(c.branch), c.expected) << c.name;
        EXPECT_EQ(SUC.SUCURSAL.clip(), "LEFT") << c.name << ": the branch's buffer as it was";
        EXPECT_EQ(PSS.ARP.clip(), c.parameters) << c.name;
    }
}

}  // namespace
