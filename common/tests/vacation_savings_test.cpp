// What a final settlement pays back of the vacation savings (the refund and its interest,
// nothing when already paid) and the value of a concept in a reliquidation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/che.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kVacationSavingsTestEmployee = "E400";
constexpr const char* kVacation = "0700";  // the vacation concept of the settlement
constexpr const char* kSavings = "1300";   // deducts the savings
constexpr const char* kRefund = "0710";    // gives them back
constexpr const char* kInterest = "0711";  // their interest

struct VacationSavingsTestLine {
    std::string concept_code;
    double value;
};

class SettlementTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.QCAD.free();
        GLO.TAB_C.buffer = TabCEntry{};
        GLO.TAB_N.buffer = TabNEntry{};
        GLO.W_T_DEV = 0;
        GLO.W_DSCTO_MIN = 0;
        GLO.PE = "";
        GLO.VALOR_A = 0;
        GLO.IND_CONVENIO = "0";
        GLO.MONEDA = "COP";
        GLO.TASA = 1;
        EMP.clear();
        EMP.EMPLEADO = kVacationSavingsTestEmployee;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.CCOSTO = "CC00";
        EMP.F_RETIRO = make_date(6, 30, 2024);
        LQD.clear();
        ASSERT_TRUE(demo::put_fortnights(2024)) << rt::driver_message();
        header(EMP.F_RETIRO);
    }
    void TearDown() override {
        GLO.QCVR.free();
        GLO.QCAD.free();
        testkit::DbTest::TearDown();
    }
    // A new settlement header of the employee in LQE's buffer.
    static std::int32_t header(rt::Date retired, std::int32_t reliquidates = 0) {
        demo::SettlementHeaderRow h;
        h.employee = kVacationSavingsTestEmployee;
        h.retired = retired;
        h.settled = retired;
        std::int32_t id = 0;
        EXPECT_TRUE(demo::put_settlement_header(h, id)) << rt::driver_message();
        LQE.CNS_RELIQ = reliquidates;
        return id;
    }
    static void variable(const char* concept_code, const char* name, const char* value) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    static void saving(const char* number, double balance, rt::Date deposit) {
        ASSERT_TRUE(demo::upsert(AHE, AHE.AHELLAVE, [&] {
            AHE.EMPLEADO = kVacationSavingsTestEmployee;
            AHE.N_AHORRO = number;
            AHE.CPTO = kSavings;
            AHE.ACUMULADO = balance;
            AHE.CLASE_AHE = "VAC";
            AHE.F_DEPOSITO = deposit;
        }));
    }
    // The vacation concept as the settlement's vacation policy leaves it.
    static void vacation_concept() {
        TBC.CONCEPTO = kVacation;
        TBC.TIPO = "1";
        TBC.REDONDEO = "T";  // to the cent
        TBC.FACTOR = 12;     // interest of the savings, % a year
    }
    static std::vector<VacationSavingsTestLine> lines() {
        std::vector<VacationSavingsTestLine> out;
        LqdTable reader;
        rt::OpenedHere open(reader);
        EXPECT_TRUE(reader.send_sql("SELECT * FROM LQD WHERE LQD.CNS_LQE = " +
                                    rt::num_text(LQE.CNS) + " ORDER BY LQD.CNS"));
        while (reader.next()) out.push_back({reader.CONCEPTO.clip(), reader.VALOR});
        return out;
    }
};

// Two plans of 300,000 and 200,000, the first deposit on 15 January 2024, interest at 12 %
// a year: the refund of 500,000 and the interest of the days to the end of the period.
TEST_F(SettlementTest, VacationSavingsComeBackWithTheirInterest) {
    variable(kVacation, "ldf:CptAhorro", kSavings);
    variable(kVacation, "ldf:AgrAhorro", "AHOV");
    variable(kVacation, "ldf:CptIntAhorro", kInterest);
    ASSERT_TRUE(demo::upsert(CHE, CHE.CHELLAVE, [] {
        CHE.CLASE_AHE = "VAC";
        CHE.CPTO_DEV = kRefund;
    }));
    ASSERT_TRUE(demo::put_grouping({"AHOV", kRefund, "Ahorros devueltos", "+", 100}));
    saving("A-1", 300000, make_date(3, 10, 2024));
    saving("A-2", 200000, make_date(1, 15, 2024));
    struct Case {
        const char* what;
        const char* calendar;
        rt::Date period_end;
        double interest;
    };
    const Case cases[] = {
        // (6 - 1) x 30 + 30 - 15 + 1 = 166 days: 12 % x 166 / 360 x 500,000.
        {"commercial calendar", "C", make_date(6, 30, 2024), 27666.67},
        // 15 January to 30 June 2024, both counted: 168 days.
        {"calendar days", "N", make_date(6, 30, 2024), 28000},
        // More than a year counts as 360 days.
        {"savings older than a year", "C", make_date(6, 30, 2025), 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        header(EMP.F_RETIRO);
        NOM.CALENDARIO = c.calendar;
        GLO.F_FINAL = c.period_end;
        vacation_concept();
        O_AHORROVACA("2");
        const std::vector<VacationSavingsTestLine> ls = lines();
        ASSERT_EQ(ls.size(), 2u);
        EXPECT_EQ(ls[0].concept_code, kRefund);
        EXPECT_DOUBLE_EQ(ls[0].value, 500000);
        EXPECT_EQ(ls[1].concept_code, kInterest);
        EXPECT_DOUBLE_EQ(ls[1].value, c.interest);
        // The concept buffer is left on the last concept recorded.
        EXPECT_EQ(TBC.CONCEPTO.str(), kInterest);
        EXPECT_EQ(TBC.TIPO.str(), "1");
    }

    // Already paid in this settlement (the grouping shows the refund): nothing more.
    vacation_concept();
    O_AHORROVACA("2");
    EXPECT_EQ(lines().size(), 2u);

    // Without an interest concept only the refund, with the work value added to it.
    header(EMP.F_RETIRO);
    variable(kVacation, "ldf:CptIntAhorro", "");
    GLO.VALOR_A = 1000;
    vacation_concept();
    O_AHORROVACA("2");
    const std::vector<VacationSavingsTestLine> ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_DOUBLE_EQ(ls[0].value, 501000);
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(SettlementTest, NoSavingsToPayBackWriteNoLine) {
    ASSERT_TRUE(demo::upsert(CHE, CHE.CHELLAVE, [] {
        CHE.CLASE_AHE = "VAC";
        CHE.CPTO_DEV = kRefund;
    }));
    GLO.F_FINAL = make_date(6, 30, 2024);
    // No savings concept configured.
    vacation_concept();
    O_AHORROVACA("2");
    EXPECT_TRUE(lines().empty());
    // Configured, but the plans hold nothing.
    variable(kVacation, "ldf:CptAhorro", kSavings);
    saving("A-1", 0, make_date(3, 10, 2024));
    vacation_concept();
    O_AHORROVACA("2");
    EXPECT_TRUE(lines().empty());
    // A balance of a class with no class row.
    ASSERT_TRUE(demo::upsert(AHE, AHE.AHELLAVE, [] {
        AHE.EMPLEADO = kVacationSavingsTestEmployee;
        AHE.N_AHORRO = "A-1";
        AHE.CPTO = kSavings;
        AHE.ACUMULADO = 1000;
        AHE.CLASE_AHE = "OTRA";
    }));
    vacation_concept();
    O_AHORROVACA("2");
    EXPECT_TRUE(lines().empty());
}

// What a reliquidation pays of a concept: the value it computed less what is still to
// subtract after what the reliquidated settlement paid of it.
TEST_F(SettlementTest, TheReliquidationValueNetsWhatTheEarlierSettlementPaid) {
    struct Case {
        const char* what;
        std::vector<double> earlier_lines;
        double expected;
    };
    const Case cases[] = {
        {"the earlier lines sum to what is subtracted", {500, 300}, 1000},
        {"the earlier lines sum to less", {600}, 800},
        {"no earlier line of the concept", {}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t earlier = header(make_date(3, 31, 2024));
        for (double v : c.earlier_lines) {
            demo::SettlementLineRow l;
            l.header = earlier;
            l.employee = kVacationSavingsTestEmployee;
            l.retired = make_date(3, 31, 2024);
            l.concept_code = "0500";
            l.value = v;
            ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        }
        // A line of another concept of the same settlement never counts.
        demo::SettlementLineRow other;
        other.header = earlier;
        other.employee = kVacationSavingsTestEmployee;
        other.concept_code = "0600";
        other.value = 5000;
        ASSERT_TRUE(demo::put_settlement_line(other)) << rt::driver_message();
        header(EMP.F_RETIRO, earlier);
        TBC.CONCEPTO = "0500";
        LQD.MANUAL_ = "1";
        LQD.ESTADO = "2";
        EXPECT_DOUBLE_EQ(O_VALORRELIQ(800, 1000, 1), c.expected);
        EXPECT_TRUE(LQD.MANUAL_.blank());
        EXPECT_TRUE(LQD.ESTADO.blank());
    }
    EXPECT_EQ(rt::failure_count(), 0);
}

}  // namespace
