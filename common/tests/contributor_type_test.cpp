// What a contributor type pays of each service, asked again and again inside one employee's
// computation or one run of kept reads (where the answers are kept) and across employees
// outside a run (where a change of the type's row between them is read).
#include "common/contributor_type.h"

#include <gtest/gtest.h>

#include <string>

#include "common/employee_reads.h"
#include "runtime/table.h"
#include "testkit/testkit.h"

namespace contributor_type_test {

class ContributorTypeTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        ASSERT_TRUE(db().exec("DELETE FROM SER; DELETE FROM TCOT"));
        ASSERT_TRUE(
            db().exec("INSERT INTO SER (SERVICIO, DESCRIPCION, TIPO) VALUES ('SA', 'Salud', 'S'), "
                      "('PE', 'Pensión', 'P'), ('RP', 'Riesgos', 'R'), ('CF', 'Caja', 'C')"));
        // An ordinary dependant, an apprentice whose health the employer pays alone, and a
        // type that pays no pension.
        ASSERT_TRUE(db().exec(
            "INSERT INTO TCOT (TIPO_COTIZANTE, DESCRIPCION, SALUD, PENSION, RIESGOS) VALUES "
            "('01', 'Dependiente', 'S', 'S', 'S'), ('12', 'Aprendiz', 'E', 'N', 'S'), "
            "('51', 'Sin pensión', 'S', 'N', 'N')"));
    }
};

struct Asked {
    const char* type;
    const char* service;
    bool worker_share;
    bool pays;
};

// Every pair asked twice in one computation, in an order that mixes types, services and
// shares: each keeps its own answer.
TEST_F(ContributorTypeTest, EachTypeServiceAndShareKeepsItsOwnAnswerInsideOneComputation) {
    const Asked cases[] = {
        {"01", "SA", true, true},   {"12", "SA", false, true}, {"12", "SA", true, false},
        {"12", "PE", false, false}, {"12", "RP", true, true},  {"51", "PE", true, false},
        {"51", "RP", false, false}, {"51", "SA", true, true},  {"01", "PE", false, true},
        {"99", "SA", true, true},   {"12", "CF", true, true},  {"12", "ZZ", false, true},
        {"12 ", "SA ", true, false}};
    employee_reads::Scope reads;
    rt::KeptEmployeeReads kept;
    for (int round = 0; round < 2; ++round) {
        for (const Asked& a : cases) {
            EXPECT_EQ(contributions::contributor_type_pays(a.type, a.service, a.worker_share),
                      a.pays)
                << a.type << " " << a.service << " worker " << a.worker_share << " round " << round;
        }
    }
}

// The next employee's computation reads the type as it stands then.
TEST_F(ContributorTypeTest, TheNextComputationReadsTheTypeAgain) {
    {
        employee_reads::Scope reads;
        rt::KeptEmployeeReads kept;
        EXPECT_FALSE(contributions::contributor_type_pays("12", "PE", true));
    }
    ASSERT_TRUE(db().exec("UPDATE TCOT SET PENSION = 'S' WHERE TIPO_COTIZANTE = '12'"));
    {
        employee_reads::Scope reads;
        rt::KeptEmployeeReads kept;
        EXPECT_TRUE(contributions::contributor_type_pays("12", "PE", true));
    }
    // Outside a computation nothing is kept.
    ASSERT_TRUE(db().exec("UPDATE TCOT SET PENSION = 'N' WHERE TIPO_COTIZANTE = '12'"));
    EXPECT_FALSE(contributions::contributor_type_pays("12", "PE", true));
    ASSERT_TRUE(db().exec("UPDATE TCOT SET PENSION = 'S' WHERE TIPO_COTIZANTE = '12'"));
    EXPECT_TRUE(contributions::contributor_type_pays("12", "PE", true));
}

// Inside a run of kept reads the answers hold for every employee's computation of the run;
// the next run reads the type as it stands then.
TEST_F(ContributorTypeTest, ARunKeepsItsAnswersAndTheNextRunReadsTheTypeAgain) {
    {
        rt::KeptTableReads run;
        {
            employee_reads::Scope reads;
            rt::KeptEmployeeReads kept;
            EXPECT_FALSE(contributions::contributor_type_pays("12", "PE", true));
        }
        ASSERT_TRUE(db().exec("UPDATE TCOT SET PENSION = 'S' WHERE TIPO_COTIZANTE = '12'"));
        // The next employee of the same run.
        employee_reads::Scope reads;
        rt::KeptEmployeeReads kept;
        EXPECT_FALSE(contributions::contributor_type_pays("12", "PE", true));
    }
    rt::KeptTableReads next;
    employee_reads::Scope reads;
    rt::KeptEmployeeReads kept;
    EXPECT_TRUE(contributions::contributor_type_pays("12", "PE", true));
}

}  // namespace contributor_type_test
