// The run's caches: one statement each for all the employees of the run, and what they
// hold: the compensated-leave grouping and its concepts with the pending hours, the first
// vacation that returned earlier in the month with its latest return, the open aids and
// the kinds of aid, the day table of the run's window; the switches that leave them
// empty.
#include <gtest/gtest.h>

#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/apec.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/absences.h"
#include "demo/aids.h"
#include "demo/average.h"
#include "demo/rows.h"
#include "payroll/run/run.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace {

using rt::make_date;

class CachesTest : public run_kit::RunTest {
  protected:
    void SetUp() override {
        run_kit::RunTest::SetUp();
        // The second fortnight of December 2026: the first one is already behind.
        GLO.ANO = "2026";
        GLO.MES = "12";
        GLO.PRD = "2";
        GLO.F_I = make_date(12, 1, 2026);
        GLO.F_F = make_date(12, 31, 2026);
        GLO.F_INICIAL = make_date(12, 16, 2026);
        GLO.F_FINAL = make_date(12, 31, 2026);
    }
    void TearDown() override {
        RUVAK::MOD.QCADA.free();
        RUVAK::MOD.QLREM.free();
        RUVAK::MOD.QVAC2.free();
        RUVAK::MOD.QAXE.free();
        RUVAK::MOD.QAXT.free();
        run_kit::RunTest::TearDown();
    }
    static void pending_hours(const char* employee, const char* month, const char* period,
                              double owed, double given) {
        ASSERT_TRUE(demo::upsert(APEC, APEC.APECLLAVE0, [&] {
            APEC.CNSAPEC = 0;
            APEC.TIPO_NOM = "01";
            APEC.CLASE_NOM = "01";
            APEC.ANO = "2026";
            APEC.MES = month;
            APEC.PERIODO = period;
            APEC.EMPLEADO = employee;
            APEC.N_AUSENCIA = "LC";
            APEC.HRS_DEB = owed;
            APEC.HRS_CRE = given;
        })) << rt::driver_message();
    }
    static void vacation(const char* employee, std::int16_t sequence, rt::Date leave,
                         rt::Date back) {
        demo::VacationRow v;
        v.employee = employee;
        v.year = 2026;
        v.sequence = sequence;
        v.leave = leave;
        v.back = back;
        v.days = 5;
        ASSERT_TRUE(demo::put_vacation(v)) << rt::driver_message();
    }
    // The run's loaders, as the run entry calls them, with the run's switches on.
    static void load(payroll_run::Run& run) {
        run.FILTRADO = " EMP.TIPO_NOM = '01' AND EMP.CLASE_NOM = '01'";
        run.LIQ_CARGARAXE = "S";
        run.LIQ_CARGARVAC_AUX = "S";
        run.CARGAAXE();
        run.CARGAVAC();
        run.MANEJA_LIC_COMP();
    }
};

TEST_F(CachesTest, OneStatementPerCacheForAllTheEmployees) {
    ASSERT_TRUE(demo::put_absence_type(
        {"LC1", "Licencia compensada", "", "N", "N", 8, 0, "", "", "", "1", "LCMP"}));
    ASSERT_TRUE(demo::put_absence_type(
        {"LC2", "Licencia compensada sindical", "", "N", "N", 8, 0, "", "", "", "1", "LCOM"}));
    // The groupings as the run keeps them: a concept twice in the compensated-leave grouping.
    GLO.QCAD.free();
    for (const QcadEntry& e :
         {QcadEntry{rt::String<4>("LCOM"), rt::String<4>("0105"), rt::String<1>("+"), 100},
          QcadEntry{rt::String<4>("LCOM"), rt::String<4>("0101"), rt::String<1>("-"), 50},
          QcadEntry{rt::String<4>("lcom"), rt::String<4>("0101"), rt::String<1>("+"), 80},
          QcadEntry{rt::String<4>("LCMP"), rt::String<4>("0109"), rt::String<1>("+"), 100}}) {
        GLO.QCAD.buffer = e;
        GLO.QCAD.add();
    }
    pending_hours("E001", "11", "2", 8, 2);
    pending_hours("E001", "12", "1", 3, 0);
    pending_hours("E001", "12", "2", 5, 0);  // the run's own period is not pending
    pending_hours("E003", "10", "1", 4, 0);
    // Ana left on 20 November and came back on 3 December, left again on 5 December and
    // came back on 10 December; Carla came back on 12 December; Bernardo only comes back
    // in the run's own fortnight.
    vacation("E001", 1, make_date(11, 20, 2026), make_date(12, 3, 2026));
    vacation("E001", 2, make_date(12, 5, 2026), make_date(12, 10, 2026));
    vacation("E003", 1, make_date(12, 1, 2026), make_date(12, 12, 2026));
    vacation("E002", 1, make_date(12, 10, 2026), make_date(12, 20, 2026));
    ASSERT_TRUE(demo::put_aid_kind({"EDU", "Auxilio educativo", "0610", 3}));
    ASSERT_TRUE(demo::put_aid_kind({"VIV", "Auxilio de vivienda", "0611", 0}));
    ASSERT_TRUE(demo::put_aid({"E001", "A-001", "EDU", make_date(1, 1, 2026), 1000000, 200000}));
    ASSERT_TRUE(demo::put_aid({"E003", "A-002", "VIV", make_date(1, 1, 2026), 500000, 500000}));
    ASSERT_TRUE(demo::put_aid({"E004", "A-003", "VIV", make_date(1, 1, 2026), 0, 0}));
    ASSERT_TRUE(demo::put_aid({"E006", "A-004", "EDU", make_date(6, 1, 2026), 300000, 0}));

    RUVAK::RunReport report;
    payroll_run::Run run(report);
    const long long before = db().statements_sent();
    load(run);
    // AXE and AXT, VAC, APT and APEC: one statement each, whatever the number of employees.
    EXPECT_EQ(db().statements_sent() - before, 5);

    const RuvakModule& m = RUVAK::MOD;
    EXPECT_EQ(m.MNJLIC_COMP, 1);
    EXPECT_EQ(m.APT_AGRUP_COMP.clip(), "LCOM");  // the last type read
    ASSERT_EQ(m.QCADA.records(), 2);
    EXPECT_EQ(m.QCADA.entries()[0].CONCEPTO.clip(), "0101");
    EXPECT_EQ(m.QCADA.entries()[0].SIGNO.clip(), "-");  // the first one of the grouping
    EXPECT_EQ(m.QCADA.entries()[0].PORCENT, 50);
    EXPECT_EQ(m.QCADA.entries()[1].CONCEPTO.clip(), "0105");
    ASSERT_EQ(m.QLREM.records(), 2);
    EXPECT_EQ(m.QLREM.entries()[0].EMPLEADO.clip(), "E001");
    EXPECT_EQ(m.QLREM.entries()[0].HRSPEND, 9);  // 8 - 2 + 3
    EXPECT_EQ(m.QLREM.entries()[1].EMPLEADO.clip(), "E003");
    EXPECT_EQ(m.QLREM.entries()[1].HRSPEND, 4);

    ASSERT_EQ(m.QVAC2.records(), 2);
    EXPECT_EQ(m.QVAC2.entries()[0].EMPLEADO_.clip(), "E001");
    EXPECT_EQ(m.QVAC2.entries()[0].F_SAL_R_, make_date(11, 20, 2026));
    EXPECT_EQ(m.QVAC2.entries()[0].F_REG_R_, make_date(12, 10, 2026));
    VAC.restore(m.QVAC2.entries()[0].RECORD);  // the whole record of the first vacation
    EXPECT_EQ(VAC.F_REG_R, make_date(12, 3, 2026));
    EXPECT_EQ(m.QVAC2.entries()[1].EMPLEADO_.clip(), "E003");

    ASSERT_EQ(m.QAXE.records(), 2);  // the aid given in full and the one without amount: out
    EXPECT_EQ(m.QAXE.entries()[0].N_AUXILIO1.clip(), "A-001");
    EXPECT_EQ(m.QAXE.entries()[1].N_AUXILIO1.clip(), "A-004");
    ASSERT_EQ(m.QAXT.records(), 2);
    EXPECT_EQ(m.QAXT.entries()[0].AUXILIO1.clip(), "EDU");
    EXPECT_EQ(m.QAXT.entries()[0].COND_PER1, 3);
    EXPECT_EQ(m.QAXT.entries()[0].COND_PER2.clip(), "3");
}

TEST_F(CachesTest, SwitchedOffOrInTheMonthsFirstPeriodTheCachesStayEmpty) {
    ASSERT_TRUE(demo::put_aid_kind({"EDU", "Auxilio educativo", "0610", 0}));
    ASSERT_TRUE(demo::put_aid({"E001", "A-001", "EDU", make_date(1, 1, 2026), 1000000, 0}));
    vacation("E001", 1, make_date(11, 20, 2026), make_date(12, 3, 2026));
    RUVAK::RunReport report;
    payroll_run::Run run(report);
    run.FILTRADO = " EMP.TIPO_NOM = '01'";
    const long long before = db().statements_sent();
    run.CARGAAXE();         // "LIQ:CARGARAXE" not "S"
    run.CARGAVAC();         // "Liq:CargarVAC_AUX" not "S"
    run.MANEJA_LIC_COMP();  // no compensated absence type: only its statement
    EXPECT_EQ(db().statements_sent() - before, 1);
    EXPECT_EQ(RUVAK::MOD.QAXE.records(), 0);
    EXPECT_EQ(RUVAK::MOD.QVAC2.records(), 0);
    EXPECT_EQ(RUVAK::MOD.MNJLIC_COMP, 0);

    run.LIQ_CARGARVAC_AUX = "S";
    GLO.PRD = "1";
    GLO.F_INICIAL = GLO.F_I;  // the month's first period: nothing returned before it
    run.CARGAVAC();
    EXPECT_EQ(RUVAK::MOD.QVAC2.records(), 0);
}

// A whole run over the demo company's employees loads each cache once, before the
// employees, and leaves them for the policies until the next run.
TEST_F(CachesTest, ARunOverTheDemoCompanyLoadsEachCacheOnce) {
    ASSERT_TRUE(demo::put_absence_type(
        {"LC1", "Licencia compensada", "", "N", "N", 8, 0, "", "", "", "1", "LCMP"}));
    ASSERT_TRUE(demo::put_aid_kind({"EDU", "Auxilio educativo", "0610", 0}));
    ASSERT_TRUE(demo::put_aid({"E001", "A-001", "EDU", make_date(1, 1, 2026), 1000000, 0}));
    ASSERT_TRUE(demo::put_aid({"E004", "A-002", "EDU", make_date(1, 1, 2026), 800000, 100000}));
    set_parameter("LIQ:CARGARAXE", "S");
    O_LQD(argument());
    ASSERT_TRUE(RUVAK::last_run().completed) << RUVAK::last_run().end_reason;
    EXPECT_GT(RUVAK::last_run().computed, 1);
    EXPECT_EQ(trace_count("CARCAR COLA QLREM FILTRADO APT"), 1);
    EXPECT_EQ(RUVAK::MOD.MNJLIC_COMP, 1);
    EXPECT_EQ(RUVAK::MOD.QAXE.records(), 2);
}

// The day table of a run of 15 to 31 March 2024: from 1 January to 30 May, one entry per
// day, the calendar's days with their type and the others ordinary days.
TEST_F(CachesTest, TheDayTableCoversTheYearStartToSixtyDaysAfterThePeriod) {
    ASSERT_TRUE(demo::put_calendar_day({"01", make_date(3, 25, 2024), "F", "S"}));
    ASSERT_TRUE(demo::put_calendar_day({"01", make_date(6, 1, 2024), "F", "S"}));  // outside
    RUVAK::RunReport report;
    payroll_run::Run run(report);
    run.CARGADNH = "S";
    run.FECTIEMPO = "N";
    run.CLASEDNH = "01";
    GLO.F_INICIAL = make_date(3, 15, 2024);
    GLO.F_FINAL = make_date(3, 31, 2024);
    VSY.CLASE_DIA = "H";
    run.CARGARTAB_D();
    const auto& days = GLO.TAB_D.entries();
    ASSERT_EQ(days.size(),
              static_cast<std::size_t>(make_date(5, 30, 2024) - make_date(1, 1, 2024) + 1));
    EXPECT_EQ(days.front().FchDia, make_date(1, 1, 2024));
    EXPECT_EQ(days.back().FchDia, make_date(5, 30, 2024));
    const TbdEntry& holiday =
        days[static_cast<std::size_t>(make_date(3, 25, 2024) - make_date(1, 1, 2024))];
    EXPECT_EQ(holiday.FchDia, make_date(3, 25, 2024));
    EXPECT_EQ(holiday.TipDia.str(), "F");
    EXPECT_EQ(holiday.IND_FEST.str(), "S");
    EXPECT_EQ(days[10].TipDia.str(), "H");
    EXPECT_EQ(days[10].IND_FEST.str(), "");

    run.CARGADNH = "N";  // the table is then filled day by day by whoever asks
    GLO.TAB_D.free();
    run.CARGARTAB_D();
    EXPECT_EQ(GLO.TAB_D.records(), 0);
}

}  // namespace
