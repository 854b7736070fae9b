// The absences in the contribution base: each absence as hours dated by the absence inside
// the range (a part-day, a 31st of a commercial month, the absence's own hours per day, the
// concepts of a grouping, a prolongation), valued at the self-assessed hourly base of the
// month before it or at the base rebuilt from the payroll, and added to the period's base;
// and the tables the concept switches to (the seniority limit's and the pension law's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contribution_kit.h"
#include "data/tables/ape.h"
#include "demo/absences.h"
#include "demo/affiliations.h"
#include "demo/periods.h"
#include "payroll/ruvak.h"
#include "testkit/movement.h"

namespace {

constexpr const char* kAbsence = "AU";  // an absence type of concept 0200

class ContributionAbsencesTest : public ContributionBaseTest {
  protected:
    void SetUp() override {
        ContributionBaseTest::SetUp();
        demo::AbsenceTypeRow t;
        t.code = kAbsence;
        t.description = "Ausencia";
        t.concept_code = "0200";
        ASSERT_TRUE(demo::put_absence_type(t)) << rt::driver_message();
        run_kit::put_grouping_entry("AUSE", "0200");
        run_kit::put_grouping_entry("OTRA", "0201");
        demo::AffiliationRow a;
        a.employee = kContributionEmployee;
        a.document = EMP.DOCTO_IDENT.str();
        a.entity = "AFP01";
        a.service = "PE";
        ASSERT_TRUE(demo::put_affiliation(a)) << rt::driver_message();
        // November declares 2,100,000 (10,000 an hour of the 210 a month), December
        // 4,200,000 (20,000).
        for (const auto& [month, base] :
             {std::pair{"11", 2'100'000.0}, std::pair{"12", 4'200'000.0}}) {
            demo::DeclaredMonthRow m;
            m.year = "2026";
            m.month = month;
            m.entity = "AFP01";
            m.service = "PE";
            m.employee = kContributionEmployee;
            m.document = EMP.DOCTO_IDENT.str();
            m.base = base;
            ASSERT_TRUE(demo::put_declared_month(m)) << rt::driver_message();
        }
        start();
    }
    void TearDown() override {
        MEM.QLAPE.free();
        RUVAK::MOD.SUMA31 = "";
        ContributionBaseTest::TearDown();
    }
    void start(int fortnight = 1) {
        reset(fortnight);
        NOM.clear();
        MEM.QLAPE.free();
        RUVAK::MOD.SUMA31 = "";
        RUVAK::MOD.QESE.buffer.SERVICIO = "PE";  // the affiliation's service
    }
    // An absence in the APE buffer, as a row of the table or of the cache gives it.
    static void absence(rt::Date first, double hours, double hours_per_day = 8,
                        const char* type = kAbsence) {
        APE.clear();
        APE.EMPLEADO = kContributionEmployee;
        APE.N_AUSENCIA = "A1";
        APE.AUSENCIA = type;
        APE.F_INI = first;
        APE.HORAS = hours;
        APE.HRS_DIA = hours_per_day;
    }
};

// One absence's hours inside the range, each case on its own.
TEST_F(ContributionAbsencesTest, TheHoursOfAnAbsence) {
    struct Case {
        const char* name;
        rt::Date first;
        double hours, per_day;
        rt::Date from, to;
        bool commercial;
        double counted;  // 0: no entry
    };
    const rt::Date dec1 = make_date(12, 1, 2026), dec31 = make_date(12, 31, 2026);
    for (const Case& c : {
             Case{"medio dia", make_date(12, 10, 2026), 4, 8, dec1, dec31, false, 4},
             // 2.5 days: 8, 8 and 4 hours on the 10th, 11th and 12th.
             Case{"dos dias y medio", make_date(12, 10, 2026), 20, 8, dec1, dec31, false, 20},
             Case{"desde el 11", make_date(12, 10, 2026), 20, 8, make_date(12, 11, 2026), dec31,
                  false, 12},
             // Commercial: the 31st crossed is a day more, 8 hours on each of four days.
             Case{"cruza el 31", make_date(12, 30, 2026), 24, 8, dec1, make_date(1, 31, 2027), true,
                  32},
             Case{"hasta el 31", make_date(12, 30, 2026), 24, 8, dec1, dec31, true, 16},
             Case{"calendario", make_date(12, 30, 2026), 24, 8, dec1, make_date(1, 31, 2027), false,
                  24},
             // Without hours per day of its own, the payroll type's 7.
             Case{"horas del tipo", make_date(12, 10, 2026), 14, 0, dec1, dec31, false, 14},
             Case{"despues del rango", make_date(1, 2, 2027), 8, 8, dec1, dec31, false, 0},
             Case{"antes del rango", make_date(11, 20, 2026), 16, 8, dec1, dec31, false, 0},
         }) {
        SCOPED_TRACE(c.name);
        start();
        if (c.commercial) {
            NOM.CALENDARIO = "C";
            RUVAK::MOD.SUMA31 = "S";
        }
        contribution::Lq67s p;
        p.F_Ini = c.from.day_number();
        p.F_Fin = c.to.day_number();
        absence(c.first, c.hours, c.per_day);
        p.CONTINUA_APE();
        if (c.counted == 0) {
            EXPECT_EQ(p.QIBC1.records(), 0);
            continue;
        }
        ASSERT_EQ(p.QIBC1.records(), 1);
        EXPECT_DOUBLE_EQ(p.QIBC1.entries()[0].HORAS, c.counted);
        EXPECT_EQ(p.QIBC1.entries()[0].F_IBC, c.first);
        EXPECT_EQ(p.QIBC1.entries()[0].TIPO.clip(), "APE");
    }

    // A half day after an absence over a 31st still counts its 4 hours.
    start();
    NOM.CALENDARIO = "C";
    RUVAK::MOD.SUMA31 = "S";
    contribution::Lq67s p;
    p.F_Ini = dec1.day_number();
    p.F_Fin = make_date(1, 31, 2027).day_number();
    absence(make_date(12, 30, 2026), 24);
    p.CONTINUA_APE();
    absence(make_date(1, 12, 2027), 4);
    p.CONTINUA_APE();
    ASSERT_EQ(p.QIBC1.records(), 2);
    EXPECT_DOUBLE_EQ(p.QIBC1.entries()[1].HORAS, 4);
}

// The absences that count: a known type, the concepts of "AgrApeIBC", and a prolongation
// dated by the absence it prolongs.
TEST_F(ContributionAbsencesTest, WhichAbsencesCountAndTheirDate) {
    struct Case {
        const char *name, *type, *grouping, *by_first;
        rt::Date prolonged;
        long entries;
        rt::Date dated;
    };
    for (const Case& c : {
             Case{"tipo desconocido", "ZZ", "", "", {}, 0, {}},
             Case{"en la agrupacion", kAbsence, "AUSE", "", {}, 1, make_date(12, 10, 2026)},
             Case{"fuera de la agrupacion", kAbsence, "OTRA", "", {}, 0, {}},
             Case{"prorroga", kAbsence, "", "S", make_date(11, 25, 2026), 1,
                  make_date(11, 25, 2026)},
             Case{"prorroga sin VerApeFreal", kAbsence, "", "", make_date(11, 25, 2026), 1,
                  make_date(12, 10, 2026)},
         }) {
        SCOPED_TRACE(c.name);
        start();
        contribution::Lq67s p;
        p.TBC.AGRAPE = c.grouping;
        p.TBC.VERAPEFREAL = c.by_first;
        p.F_Ini = make_date(12, 1, 2026).day_number();
        p.F_Fin = make_date(12, 31, 2026).day_number();
        absence(make_date(12, 10, 2026), 8, 8, c.type);
        APE.FINIR = c.prolonged;
        p.CONTINUA_APE();
        ASSERT_EQ(p.QIBC1.records(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(p.QIBC1.entries()[0].F_IBC, c.dated);
        }
    }
}

// Each entry at the self-assessed hourly base of the month before its date; a month without
// one at the base rebuilt from the payroll, written to the trace whatever "Debug" says.
TEST_F(ContributionAbsencesTest, TheHoursAtTheBaseOfTheMonthBefore) {
    contribution::Lq67s p;
    p.Fact = 1;
    p.VVac = 555;  // the month's vacation value, which the valuation must not change
    for (const auto& [dated, hours] :
         {std::pair{make_date(12, 10, 2026), 8.0}, std::pair{make_date(1, 10, 2027), 8.0},
          std::pair{make_date(10, 10, 2026), 7.0}}) {
        p.QIBC1.buffer = contribution::Qibc1Entry{};
        p.QIBC1.buffer.EMPLEADO = kContributionEmployee;
        p.QIBC1.buffer.TIPO = "APE";
        p.QIBC1.buffer.F_IBC = dated;
        p.QIBC1.buffer.HORAS = hours;
        p.QIBC1.add();
    }
    clear_trace();
    p.LEER_QIBC1();
    // November's 10,000 x 8, December's 20,000 x 8, and for September, which declared
    // nothing, the basic salary's day of 70,000 brought to the hour, x 7.
    EXPECT_DOUBLE_EQ(p.LOC.IBCAPE, 80'000 + 160'000 + 70'000);
    EXPECT_DOUBLE_EQ(p.VVac, 555);
    EXPECT_EQ(trace_count("NO SE ENCONTRO EL IBC PARA  empleado E300 Periodo 202609"), 1);
    EXPECT_EQ(trace_count("se Valorizan al Basico"), 1);
    // Without an affiliation to the service the entries are worth nothing.
    RUVAK::MOD.QESE.buffer.SERVICIO = "SALUD";
    contribution::Lq67s none;
    none.QIBC1 = p.QIBC1;
    none.LEER_QIBC1();
    EXPECT_DOUBLE_EQ(none.LOC.IBCAPE, 0);
}

// The period's base gains the month's absences at their base: from the table or the cache,
// from the month's first day, an integral salary's raised by its factor, and the month's
// absence value and days kept with "BscVac_vect" "C".
TEST_F(ContributionAbsencesTest, TheAbsencesInThePeriodsBase) {
    demo::AbsenceRow row;
    row.employee = kContributionEmployee;
    row.type = kAbsence;
    row.number = "A1";
    row.first_day = make_date(12, 10, 2026);
    row.hours = 16;
    row.hours_per_day = 8;
    ASSERT_TRUE(demo::put_absence(row)) << rt::driver_message();
    struct Case {
        const char* name;
        int fortnight;
        const char *switched, *local, *way, *factor_mode;
        bool integral;
        double added;
        long months;
    };
    for (const Case& c : {
             Case{"sin Val_APE_IBC", 1, "", "S", "", "", false, 0, 0},
             Case{"local", 1, "S", "S", "", "", false, 160'000, 0},
             Case{"servicio comun", 1, "S", "", "", "", false, 160'000, 0},
             // The second fortnight's window starts on the month's first day.
             Case{"segunda quincena", 2, "S", "S", "", "", false, 160'000, 0},
             Case{"integral", 1, "S", "S", "", "", true, 160'000 / 0.7, 0},
             Case{"integral sin factor", 1, "S", "S", "", "S", true, 160'000, 0},
             Case{"por mes", 1, "S", "S", "C", "", false, 160'000, 1},
         }) {
        SCOPED_TRACE(c.name);
        start(c.fortnight);
        if (c.integral) EMP.REL_LABORAL = "INT";
        testkit::record_line("0200", 0, 14);
        contribution::Lq67s p;
        p.TBC.VAL_APE_IBC = c.switched;
        p.TBC.CALCAPEIBCL = c.local;
        p.TBC.BSCVAC_VECT = c.way;
        p.TBC.FACTPRESD25M = c.factor_mode;
        p.TBC.VLR_1 = 30;
        p.Fact = 1;
        variable("AgrApeIBC", "AUSE");
        p.w_Base_V = 1'000'000;
        p.BASEAUSENTISMO_IBC();
        variable("AgrApeIBC", "");
        EXPECT_NEAR(p.w_Base_V, 1'000'000 + c.added, 1e-6);
        EXPECT_NEAR(p.LOC.VLR_AUSER, c.added == 0 ? 0 : 160'000, 1e-6);
        ASSERT_EQ(p.QMES.records(), c.months);
        if (c.months > 0) {
            EXPECT_EQ(p.QMES.entries()[0].PERIODO.str(), "202612");
            EXPECT_DOUBLE_EQ(p.QMES.entries()[0].VLR_AUSE, 160'000);
            EXPECT_DOUBLE_EQ(p.QMES.entries()[0].DIA_AUSE, 2);  // 14 hours of 7
            EXPECT_DOUBLE_EQ(p.LOC.DIA_AUSET, 2);
        }
    }
    // The run's cache of the employee's absences replaces the table; another employee's
    // entries are not his.
    start();
    for (const char* who : {"E999", kContributionEmployee}) {
        absence(make_date(12, 3, 2026), 8);
        APE.EMPLEADO = who;
        MEM.QLAPE.buffer = APE.record();
        MEM.QLAPE.add();
    }
    contribution::Lq67s cached;
    cached.TBC.VAL_APE_IBC = "S";
    cached.TBC.CALCAPEIBCL = "S";
    cached.Fact = 1;
    cached.BASEAUSENTISMO_IBC();
    EXPECT_DOUBLE_EQ(cached.w_valoresAPEIbc, 80'000);
}

// The table of the concept: the seniority limit's from the limit date on, the pension
// law's from its first month for the enrolments under it, "TABLASS" over the pension law's.
TEST_F(ContributionAbsencesTest, TheTablesOfTheConcept) {
    const std::int32_t hired = EMP.F_ANTIGUEDAD.day_number();
    struct Seniority {
        const char* table;
        std::int32_t limit;
        const char* chosen;
    };
    for (const Seniority& c : {Seniority{"AD", hired, "AD"}, Seniority{"AD", hired + 1, "PEN"},
                               Seniority{"AD", 0, "PEN"}, Seniority{"", hired, "PEN"}}) {
        SCOPED_TRACE(std::to_string(c.limit - hired) + c.table);
        variable("Tbl_Adic", c.table);
        variable("Flimite", std::to_string(c.limit));
        start();
        clear_trace();
        contribution::Lq67s p;
        ASSERT_TRUE(admitted(p));
        EXPECT_EQ(TBC.TABLA.clip(), c.chosen);
        EXPECT_EQ(trace_count("Fecha de Antiguedad posterior a: 02/01/2020 Tbl_Adic = AD "
                              "Tbc:Concepto = 1400"),
                  std::string(c.chosen) == "AD" ? 1 : 0);
    }
    variable("Tbl_Adic", "");
    variable("Flimite", "");

    variable("AplicaLey2381", "S");
    variable("TablaLey2381", "L2381");
    struct Law {
        const char *year, *month, *special, *mark;
        const char* chosen;
    };
    for (const Law& c :
         {Law{"2025", "06", "", "1", "PEN"}, Law{"2025", "07", "", "1", "L2381"},
          Law{"2026", "12", "", "", "PEN"}, Law{"2026", "12", "PEN2", "1", "PEN2"}}) {
        SCOPED_TRACE(std::string(c.year) + c.month + c.special + c.mark);
        variable("TABLASS", c.special);
        start();
        RUVAK::MOD.QESE.free();
        QeseEntry e{};
        e.EMP_SS = "AFP01";
        e.SERVICIO = "PENSION";
        e.MNJACAI = c.mark;
        RUVAK::MOD.QESE.buffer = e;
        RUVAK::MOD.QESE.add();
        GLO.ANO = c.year;
        GLO.MES = c.month;
        contribution::Lq67s p;
        ASSERT_TRUE(admitted(p));
        EXPECT_EQ(TBC.TABLA.clip(), c.chosen);
    }
    variable("TABLASS", "");
    // Admitted by the job-title grouping, no enrolment was matched: an enrolment of the
    // pension law that an earlier walk left current does not switch the table.
    variable("EssEpr", "");
    ASSERT_TRUE(demo::put_grouping_member(kContributionEmployee, "SS", "S"))
        << rt::driver_message();
    start();
    RUVAK::MOD.QESE.free();
    QeseEntry e{};
    e.MNJACAI = "1";
    RUVAK::MOD.QESE.buffer = e;
    RUVAK::MOD.QESE.add();
    contribution::Lq67s p;
    ASSERT_TRUE(admitted(p));
    EXPECT_EQ(TBC.TABLA.clip(), "PEN");
}

}  // namespace
