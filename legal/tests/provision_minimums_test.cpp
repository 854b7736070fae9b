// The provision posting's legal minimums: the base of a group raised to the minimum base of
// the employee's worked days by the adjustment mode of the basic-salary concept, the
// contribution raised to the subsystem's minimum, the last-two-digits test, and the worked
// days by each mode of the self-assessment check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/contributions.h"
#include "data/globals.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/pss.h"
#include "data/tables/vsy.h"
#include "demo/conceptvars.h"
#include "legal/provisions/context.h"
#include "legal/provisions/prvcco.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

class ProvisionMinimums : public testkit::DbTest {
  protected:
    DEMLA::PrvCcoSm p;
    DEMLA::ProvisionRun run;

    void SetUp() override {
        DbTest::SetUp();
        set_web_host(true);
        p.out = &run;
        // The minimum base and contributions of the years of these tests, and no other.
        std::ofstream tables(dir_.file(contributions::kMinimumTablesFile));
        tables << "SERVICIO\tANO\tVARIANTE\tDIAS\tVALOR\n";
        for (int d = 1; d <= 30; ++d) {
            tables << "IBC\t2026\tBASE\t" << d << "\t" << 1160000 / 30 * d + (d == 30 ? 20 : 0)
                   << "\n";
            tables << "CAJA\t2026\t4\t" << d << "\t" << (d == 30 ? 41000 : 1400 * d) << "\n";
            tables << "CAJA\t2027\t4\t" << d << "\t" << (d == 30 ? 40010 : 1400 * d) << "\n";
            tables << "CAJA\t2028\t4\t" << d << "\t" << (d == 30 ? 39000 : 1400 * d) << "\n";
        }
        tables.close();
        setenv("NOMINA_DATA_DIR", dir_.path().c_str(), 1);
        contributions::forget_minimum_tables();
        TOSK::MOD.ANO_A = "2026";
        TOSK::MOD.MES_M = "12";
        VSY.clear();
        VSY.SAL_MIN_LEGA = 1160000;
        CPC.clear();
        CPC.FECHAINI = rt::make_date(12, 1, 2026);
        CPC.FECHAFIN = rt::make_date(12, 31, 2026);
        PSS.clear();
        PSS.NOVED_RET = "RET";
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.DOCTO_IDENT = "1010";
        EMP.F_ANTIGUEDAD = rt::make_date(1, 1, 2020);
        p.CONCEPTO = "0001";
    }
    void TearDown() override {
        unsetenv("NOMINA_DATA_DIR");
        contributions::forget_minimum_tables();
        DbTest::TearDown();
    }
    // A mode of the basic-salary concept ("Tosk:AjustMin", "Tosk:VerAMA"); blank takes it
    // away.
    void mode(const char* variable, const std::string& value) {
        testkit::query(std::string("DELETE FROM CVR WHERE VARIABLE_ = '") + variable + "'");
        if (!value.empty()) {
            ASSERT_TRUE(demo::put_concept_variable({"0001", "NO", "NO", variable, value}))
                << rt::driver_message();
        }
        GLO.QCVR.free();
    }
    double base(double b) {
        p.opts["Tosk:PRVMCNRoundB"] = "M";
        p.MINFIJ = 0;
        p.BASEROUND = b;
        p.REDONDEAR_BASE();
        return p.BASEROUND;
    }
};

// Base type "M": the base rounded to the thousand, or the minimum base of the worked days
// (1,160,000 for 30) by the adjustment mode; a base under a peso only marks the group.
TEST_F(ProvisionMinimums, TheBaseRaisedToTheMinimumByTheAdjustmentMode) {
    struct Case {
        const char* mode;
        double base, rounded;
        long fixed;
    };
    const std::vector<Case> cases = {
        {"", 1000400, 1160000, 1},  {"", 1300600, 1301000, 0},  {"E", 1000400, 1000400, 1},
        {"X", 1000400, 1000400, 1}, {"X", 1159800, 1160000, 1}, {"X", 1300600, 1301000, 0},
        {"C", 1000400, 1000000, 0}, {"S", 1000400, 1000000, 0}, {"Otro", 1000400, 1160000, 1},
    };
    for (const Case& c : cases) {
        mode("Tosk:AjustMin", c.mode);
        EXPECT_DOUBLE_EQ(base(c.base), c.rounded) << "\"" << c.mode << "\" " << c.base;
        EXPECT_EQ(p.EXITR, c.fixed) << "\"" << c.mode << "\" " << c.base;
        EXPECT_DOUBLE_EQ(p.DIAS_LAB, 30);
    }
    // Mode "C" computes the minimum of the days from the wage and leaves the base alone.
    mode("Tosk:AjustMin", "C");
    EMP.F_ANTIGUEDAD = rt::make_date(12, 17, 2026);
    base(1000400);
    EXPECT_DOUBLE_EQ(p.IBCMIN, 580000);
    EMP.F_ANTIGUEDAD = rt::make_date(1, 1, 2020);
    // A base of 0.4: the days are computed, the group marked, the base rounded to 0.
    mode("Tosk:AjustMin", "");
    EXPECT_DOUBLE_EQ(base(0.4), 0);
    EXPECT_EQ(p.MINFIJ, 1);
    EXPECT_DOUBLE_EQ(p.DIAS_LAB, 30);
    // Without the year's minimum wage nothing is raised.
    VSY.SAL_MIN_LEGA = 0;
    EXPECT_DOUBLE_EQ(base(1000400), 1000000);
    EXPECT_EQ(p.EXITR, 0);
}

// Contribution type "C": the hundred, or the subsystem's minimum of the days for 4 % (a
// unit amount above the hundred stands when the minimum passes the hundred); another
// percentage compares with the minimum base at that percentage; a marked group and mode
// "C" take the hundred only when the pesos pass 50.
TEST_F(ProvisionMinimums, TheContributionRaisedToTheSubsystemsMinimum) {
    auto contribution = [this](double rounded_base, double percent) {
        p.opts["Tosk:PRVMCNRound"] = "C";
        p.BASEROUND = rounded_base;
        p.porcetaje = percent;
        p.DIAS_LAB = 30;
        p.REDONDEAR_APORTE();
        return p.Vlr_Cta;
    };
    struct Case {
        const char* year;
        double minimum_result;
    };
    // 4 % of 1,000,500 is 40,020: to the hundred 40,000.
    for (const Case& c : {Case{"2026", 41000}, Case{"2027", 40020}, Case{"2028", 40000}}) {
        TOSK::MOD.ANO_A = c.year;
        EXPECT_DOUBLE_EQ(contribution(1000500, 4), c.minimum_result) << c.year;
    }
    TOSK::MOD.ANO_A = "2026";
    // 8.5 % of the minimum base 1,160,020 is 98,601.7: the contribution 98,602.
    p.IBCMINR = 1160020;
    EXPECT_DOUBLE_EQ(contribution(1000000, 8.5), 98602);
    EXPECT_DOUBLE_EQ(contribution(1200000, 8.5), 102000);
    // A group marked by a base under a peso, and mode "C" with the base at the minimum.
    struct Digits {
        long marked;
        const char* adjust;
        double ibcmin, base, result;
    };
    const std::vector<Digits> digits = {
        {1, "", 0, 1235100, 12400},        {1, "", 0, 1235000, 12350},
        {1, "", 0, 1234900, 12349},        {0, "C", 1235100, 1235100, 12400},
        {0, "C", 1234900, 1234900, 12349}, {0, "C", 0, 1234900, 12300},
        {0, "S", 0, 1234900, 12300},
    };
    for (const Digits& d : digits) {
        p.MINFIJ = d.marked;
        p.AJUSTMIN = d.adjust;
        p.IBCMIN = d.ibcmin;
        EXPECT_DOUBLE_EQ(contribution(d.base, 1), d.result)
            << d.marked << " \"" << d.adjust << "\" " << d.base;
    }
}

// The worked days by "Tosk:VerAMA": the self-assessment days (an employee retired in the
// month as a contributor of type AS1 or AS2 has none), the vacation hours as days, the
// calendar days of the accounting period from the hire to the retirement.
TEST_F(ProvisionMinimums, TheWorkedDaysByEachMode) {
    testkit::query(
        "INSERT INTO AMA (SERVICIO, ANO, MES, DOCTO_IDENT, DIAS_COT) VALUES ('RP', '2026', '12', "
        "'1010', 28)");
    testkit::query(
        "INSERT INTO AMA (SERVICIO, ANO, MES, DOCTO_IDENT, DIAS_COT) VALUES ('RP', '2026', '12', "
        "'E009', 12)");
    struct Case {
        const char* mode;
        double vacation_hours;
        int hired, retired;  // days of December; 0 for none
        const char* retirement_type;
        double days;
    };
    const std::vector<Case> cases = {
        {"S", 0, 0, 0, "", 28},    {"DA", 0, 0, 0, "", 28},   {"S", 0, 0, 0, "AS1", 0},
        {"S", 0, 0, 0, "AS2", 0},  {"S", 0, 0, 0, "AS3", 28}, {"CA", 40, 0, 0, "", 30},
        {"CA", 12, 0, 0, "", 29},  {"E", 12, 0, 0, "", 29.5}, {"CC", 12, 0, 0, "", 30},
        {"CC", 12, 20, 0, "", 29}, {"C", 0, 20, 0, "", 28},   {"C", 0, 0, 0, "", 30},
        {"A", 0, 10, 0, "", 22},   {"", 0, 10, 0, "", 22},    {"", 0, 0, 15, "", 15},
        {"", 0, 10, 15, "", 6},    {"", 0, 0, 0, "", 30},     {"", 0, 0, 0, "AS1", 30},
    };
    for (const Case& c : cases) {
        mode("Tosk:VerAMA", c.mode);
        testkit::query("DELETE FROM NVS");
        if (*c.retirement_type)
            testkit::query(std::string("INSERT INTO NVS (ANO, MES, SERVICIO, DOCTO_IDENT, "
                                       "COD_NOVEDAD, TIPO_COTIZANTE, F_INI) VALUES ('2026', "
                                       "'12', 'RP', '1010', 'RET', '") +
                           c.retirement_type + "', '20261215')");
        EMP.F_ANTIGUEDAD = c.hired ? rt::make_date(12, c.hired, 2026) : rt::make_date(1, 1, 2020);
        EMP.F_RETIRO = c.retired ? rt::make_date(12, c.retired, 2026) : rt::Date{};
        DEMLA::PrvCcoSm::BaseGroup g;
        g.HRSVACA = c.vacation_hours;
        p.current_group = &g;
        p.DIAS_AMA();
        p.current_group = nullptr;
        EXPECT_DOUBLE_EQ(p.DIAS_LAB, c.days)
            << "\"" << c.mode << "\" " << c.vacation_hours << " " << c.hired << " " << c.retired
            << " " << c.retirement_type;
    }
    EMP.F_ANTIGUEDAD = rt::make_date(1, 1, 2020);
    EMP.F_RETIRO = rt::Date{};
    // An alias declares under the employee he stands for, unless aliases are settled apart;
    // no self-assessment row is no days.
    mode("Tosk:VerAMA", "S");
    testkit::query("DELETE FROM NVS");
    EMP.IDEMPLEADOOR = "E009";
    p.DIAS_AMA();
    EXPECT_DOUBLE_EQ(p.DIAS_LAB, 12);
    p.opts["Autol:SinAlias"] = "S";
    p.DIAS_AMA();
    EXPECT_DOUBLE_EQ(p.DIAS_LAB, 28);
    EMP.IDEMPLEADOOR = "";
    EMP.DOCTO_IDENT = "2020";
    p.DIAS_AMA();
    EXPECT_DOUBLE_EQ(p.DIAS_LAB, 0);
}

// The minimum base raised above the sum of the group's lines: each line but the last keeps
// its own base, and the last takes the whole raise.
TEST_F(ProvisionMinimums, TheRaiseOfTheMinimumGoesToTheLastLine) {
    auto line = [](double base) {
        DEMLA::PrvCcoSm::QueuedLine q({"E001", "", "", "0830", "", "PRF", "", "DB"});
        q.PORCENTAJE = 4;
        q.BASE = base;
        return q;
    };
    p.QMCNN = {line(400000.4), line(600000)};
    DEMLA::PrvCcoSm::BaseGroup g("E001", "PRF", "DB", "0830", "");
    g.BASE_TOT = 1000000.4;
    g.NRO_REG = 2;
    g.PORCENTAJE = 4;
    mode("Tosk:AjustMin", "");
    p.BASEORG = g.BASE_TOT;
    p.current_group = &g;
    EXPECT_DOUBLE_EQ(base(g.BASE_TOT), 1160000);
    p.BASE_TOT = g.BASE_TOT = p.BASEROUND;
    p.porcetaje = 4;
    p.opts["Tosk:PRVMCNRound"] = "C";
    p.REDONDEAR_APORTE();
    EXPECT_DOUBLE_EQ(p.Vlr_Cta, 46400);
    p.VALOR_TT = p.Vlr_Cta;
    p.BUSCAR_QMCNN(g);
    EXPECT_DOUBLE_EQ(p.QMCNN[0].BASE, 400000);
    EXPECT_DOUBLE_EQ(p.QMCNN[0].VALOR, 16000);
    EXPECT_DOUBLE_EQ(p.QMCNN[1].BASE, 760000);
    EXPECT_DOUBLE_EQ(p.QMCNN[1].VALOR, 30400);
    EXPECT_DOUBLE_EQ(p.QMCNN[0].NDIAS, 30);
}

}  // namespace
