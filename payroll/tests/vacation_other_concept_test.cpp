// What the vacation policy pays besides the vacation line, on Gloria Rojas (E007) in the
// first fortnight of December 2026: the other concept paid with a vacation entry, posted or
// kept as a pending vacation novelty (NVP), and the vacation savings refund with its
// interest.
#include <gtest/gtest.h>

#include <string>

#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/nom.h"
#include "data/tables/nvp.h"
#include "payroll/policies/vacation/lq034.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"

namespace {

using rt::make_date;
using vacation_pay::Lq034;
using vacation_pay::QvacEntry;

constexpr double kEntry = 500'000;

class VacationOtherConceptTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("1");
        prepare("E007");
        TBC.POL_PERIOD = "LQ034";
        TBC.POL_RESTRIC = "";
        GLO.W_SALH_ACT = 10'000;
    }
    struct Line {
        std::string code;
        double value, hours;
    };
    static std::vector<Line> lines() {
        std::vector<Line> out;
        for (const auto& e : GLO.QMLQ.entries())
            out.push_back({e.CONCEPTO.clip(), e.VALOR, e.HORAS});
        return out;
    }
    static long pending_rows(const char* employee) {
        rt::OpenedHere nvp(NVP);
        EXPECT_TRUE(
            NVP.send_sql("SELECT * FROM NVP WHERE NVP.EMPLEADO = '" + std::string(employee) + "'"));
        long n = 0;
        while (NVP.next()) ++n;
        return n;
    }
};

// "S" pays an entry of an earlier service year under the other concept instead of the
// vacation concept; "UN" the hours after the last working day at the hourly salary, the
// vacation line keeping its own; "PD" the same, kept as a pending novelty when the vacation
// returns after the period. Without "OtroCpt" nothing happens.
TEST_F(VacationOtherConceptTest, TheOtherConceptTakesItsPart) {
    struct Case {
        const char* what;
        const char* mode;
        const char* other;
        std::int32_t year;
        double hours_after;
        rt::Date back;
        std::vector<Line> posted;
        double entry_value, entry_hours;
        long pending;
    } cases[] = {
        {"S, año en curso", "S", "0650", 2026, 0, make_date(12, 10, 2026), {}, kEntry, 40, 0},
        {"S, año anterior",
         "s",
         "0650",
         2025,
         0,
         make_date(12, 10, 2026),
         {{"0650", kEntry, 40}},
         0,
         0,
         0},
        {"UN sin horas", "UN", "0650", 2026, 0, make_date(12, 10, 2026), {}, kEntry, 40, 0},
        {"UN con horas",
         "UN",
         "0650",
         2026,
         16,
         make_date(12, 10, 2026),
         {{"0650", 160'000, 16}},
         kEntry,
         40,
         0},
        {"PD regreso dentro",
         "PD",
         "0650",
         2026,
         16,
         make_date(12, 10, 2026),
         {{"0650", 160'000, 16}},
         kEntry,
         40,
         0},
        {"PD regreso despues", "PD", "0650", 2026, 16, make_date(12, 21, 2026), {}, kEntry, 40, 1},
        {"sin OtroCpt", "S", "", 2025, 0, make_date(12, 10, 2026), {}, kEntry, 40, 1},
    };
    for (const Case& c : cases) {
        GLO.QMLQ.free();
        Lq034 p;
        p.TBC.PVACCONSOTRCPT = c.mode;
        p.TBC.OTROCPT = c.other;
        p.QVAC.buffer.ANO = c.year;
        p.QVAC.buffer.F_REG_R = c.back;
        p.wHrsDia = c.hours_after;
        p.LOC_W_VLR = kEntry;
        GLO.W_VLR_LIQ = kEntry;
        GLO.W_HRS_LIQ = 40;
        p.PAGOTROCPTCONS();
        const std::vector<Line> got = lines();
        ASSERT_EQ(got.size(), c.posted.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].code, c.posted[i].code) << c.what;
            EXPECT_DOUBLE_EQ(got[i].value, c.posted[i].value) << c.what;
            EXPECT_DOUBLE_EQ(got[i].hours, c.posted[i].hours) << c.what;
        }
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, c.entry_value) << c.what;
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.entry_hours) << c.what;
        EXPECT_EQ(pending_rows("E007"), c.pending) << c.what;
        EXPECT_EQ(TBC.CONCEPTO.clip(), "0001") << c.what;
    }
}

// The hours after the last working day belong to the entry the walk counted them for: a
// money entry paid after a time entry hands the other concept nothing of the earlier one.
TEST_F(VacationOtherConceptTest, AMoneyEntryAfterATimeEntryPaysNoOtherConcept) {
    Lq034 p;
    p.TBC.PVACCONSOTRCPT = "UN";
    p.TBC.OTROCPT = "0650";
    p.wHrsDia = 16;  // what the walk left for an earlier entry in time
    QvacEntry& e = p.QVAC.buffer;
    e.PAGVAC = 2;
    e.IND_DINERO = "1";
    e.DIAS_DIN = 5;
    e.ANO = 2026;
    p.pay_entry();
    bool vacation_line = false;
    for (const Line& l : lines()) {
        EXPECT_NE(l.code, "0650") << l.value;
        if (l.code == "0001") vacation_line = l.value > 0;
    }
    EXPECT_TRUE(vacation_line);  // the money entry itself is paid
}

// The pending row carries the other concept's value and hours, the last day of the range
// and a number of the year's two digits and the "KARU" consecutive; a second run of the
// period replaces it, and another employee's row of the same date stays.
TEST_F(VacationOtherConceptTest, APendingNoveltyIsWrittenOncePerRun) {
    {
        rt::OpenedHere nvp(NVP);
        NVP.clear();
        NVP.TIPO_NOM = "01";
        NVP.CLASE_NOM = "01";
        NVP.NUMERO = "26999999";
        NVP.ANO = "2026";
        NVP.MES = "12";
        NVP.PERIODO = "1";
        NVP.EMPLEADO = "E001";
        NVP.CONCEPTO = "0650";
        NVP.F_P_LIQ = make_date(12, 20, 2026);
        ASSERT_TRUE(NVP.add()) << rt::driver_message();
    }
    for (int run = 0; run < 2; ++run) {
        Lq034 p;
        p.TBC.PVACCONSOTRCPT = "PD";
        p.TBC.OTROCPT = "0650";
        p.QVAC.buffer.F_REG_R = make_date(12, 21, 2026);
        p.wHrsDia = 16;
        GLO.W_VLR_LIQ = kEntry;
        GLO.W_HRS_LIQ = 40;
        p.PAGOTROCPTCONS();
    }
    EXPECT_EQ(pending_rows("E007"), 1);
    EXPECT_EQ(pending_rows("E001"), 1);
    rt::OpenedHere nvp(NVP);
    ASSERT_TRUE(NVP.send_sql("SELECT * FROM NVP WHERE NVP.EMPLEADO = 'E007'"));
    ASSERT_TRUE(NVP.next());
    EXPECT_EQ(NVP.CONCEPTO.str(), "0650");
    EXPECT_DOUBLE_EQ(NVP.VALOR, 160'000);
    EXPECT_DOUBLE_EQ(NVP.HORAS, 16);
    EXPECT_EQ(NVP.F_P_LIQ, make_date(12, 20, 2026));
    EXPECT_EQ(NVP.NUMERO.str().size(), 8u);
    EXPECT_EQ(NVP.N_PRESTAMO.str(), NVP.NUMERO.str());
    EXPECT_EQ(NVP.CCOSTO.str(), EMP.CCOSTO.str());
}

// Two plans of two classes: the class of the last one read (VB) gives the refund concept,
// the total covers both, the interest runs from the earliest deposit (over a year: 360 days)
// at the vacation concept's rate. A savings grouping that already has a value in the period
// refunds nothing; a rate of 0 gives the refund without interest.
TEST_F(VacationOtherConceptTest, TheVacationSavingsComeBackWithTheirInterest) {
    run_kit::put_variable("0001", "CptAhorro", "0653");
    run_kit::put_variable("0001", "AgrAhorro", "AHV");
    run_kit::put_variable("0001", "CptIntAhorro", "0652");
    run_kit::put_grouping_entry("AHV", "0651");
    {
        rt::OpenedHere ahe(AHE), che(CHE);
        auto plan = [](const char* number, const char* savings_class, double amount,
                       rt::Date deposit) {
            AHE.clear();
            AHE.EMPLEADO = "E007";
            AHE.N_AHORRO = number;
            AHE.CPTO = "0653";
            AHE.CLASE_AHE = savings_class;
            AHE.ACUMULADO = amount;
            AHE.F_DEPOSITO = deposit;
            ASSERT_TRUE(AHE.add()) << rt::driver_message();
        };
        plan("A-1", "VB", 200'000, make_date(12, 1, 2025));
        plan("A-2", "VA", 300'000, make_date(3, 10, 2025));
        CHE.clear();
        CHE.CLASE_AHE = "VB";
        CHE.CPTO_DEV = "0651";
        ASSERT_TRUE(CHE.add()) << rt::driver_message();
    }
    GLO.TAB_C.buffer.FACTOR = 12;
    Lq034 p;
    p.AHORROVACA();
    const std::vector<Line> got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].code, "0651");
    EXPECT_DOUBLE_EQ(got[0].value, 500'000);
    EXPECT_EQ(got[1].code, "0652");
    EXPECT_DOUBLE_EQ(got[1].value, 60'000);
    EXPECT_EQ(TBC.CONCEPTO.clip(), "0001");  // the entry back on the vacation concept

    Lq034{}.AHORROVACA();  // the grouping holds the refund now
    EXPECT_EQ(lines().size(), 2u);

    // Another grouping, without the refund recorded above; a rate of 0.
    run_kit::put_variable("0001", "AgrAhorro", "AHZ");
    run_kit::put_grouping_entry("AHZ", "0659");
    GLO.QMLQ.free();
    GLO.TAB_C.buffer.FACTOR = 0;
    Lq034{}.AHORROVACA();
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].code, "0651");
}

}  // namespace
