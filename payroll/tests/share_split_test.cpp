// The association share of a computed concept, on the demo company's Ana Gómez (E001): a
// share under and over 100 %, a lower-case switch, a long association code, and both
// exported names found by their C names.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "data/globals.h"
#include "data/tables/tnm.h"
#include "demo/affiliations.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "run_kit.h"
#include "testkit/movement.h"

namespace {

using Split = double (*)(double, double, std::uint8_t);

class ShareSplitTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        for (const char* code : {"9963", "9965"}) {
            demo::ConceptRow c;
            c.code = code;
            c.description = "Concepto con participación";
            ASSERT_TRUE(demo::put_concept(c));
        }
    }
    // The computed concept 9963 holding `value`, split by the named function; the share's
    // line (-1 when none) and what is left in GLO.W_VLR_LIQ.
    std::pair<double, double> split(const char* name, const std::string& on, double percent,
                                    const std::string& association = "SIND") {
        exec("DELETE FROM ASE");
        EXPECT_TRUE(demo::put_membership("E001", "SIND", "9964", percent, 0));
        run_kit::put_variable("9963", "LiquidaTabEsp", on);
        run_kit::put_variable("9963", "AsociacionEsp", association);
        run_kit::put_variable("9963", "CptAsocEsp", "9964");
        run_kit::put_variable("9963", "CptPago", "9965");
        period("2");
        prepare("E001", "9963");
        TBC.REDONDEO = "T";
        GLO.W_VLR_LIQ = 1'000'000;
        GLO.W_HRS_LIQ = 120;
        const auto fn = reinterpret_cast<Split>(dlsym(RTLD_DEFAULT, name));
        EXPECT_NE(fn, nullptr) << name;
        if (fn == nullptr) return {-2, -2};
        // The result is the demo payroll type's 7 hours a day, whatever the split did.
        EXPECT_DOUBLE_EQ(fn(0, 0, 0), 7);
        EXPECT_EQ(TBC.CONCEPTO.clip(), "9963");
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 120);
        const double share = testkit::recorded_value("9965");
        return {share, GLO.W_VLR_LIQ};
    }
};

TEST_F(ShareSplitTest, TheShareIsPostedAndTheRestLeftUnderBothNames) {
    for (const char* name : {"O_GRBTABESP", "O_NETOAPEC"}) {
        SCOPED_TRACE(name);
        struct Case {
            const char* on;
            double percent;
            const char* association;
            double share;
            double rest;
        };
        const Case cases[] = {
            {"S", 30, "SIND", 300'000, 700'000},
            {"S", 120, "SIND", 1'200'000, 0},
            // Looked up by the first four characters of the code.
            {"S", 30, "SINDX", 300'000, 700'000},
            // Lower case, no percentage, another association: nothing moves.
            {"s", 30, "SIND", -1, 1'000'000},
            {"S", 0, "SIND", -1, 1'000'000},
            {"S", 30, "OTRA", -1, 1'000'000},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.on) + " " + std::to_string(c.percent) + " " + c.association);
            const auto [share, rest] = split(name, c.on, c.percent, c.association);
            EXPECT_DOUBLE_EQ(share, c.share);
            EXPECT_DOUBLE_EQ(rest, c.rest);
        }
    }
}

}  // namespace
