// The Sunday, holiday and piece-work policy collecting rest days: the normal mode (each
// Sunday and holiday of the window once, absences, incapacities, a salary change, day
// 31), the weekly attendance controls, and the holiday mode that repeats what a worked
// Sunday was paid. The demo's first December fortnight (1 to 15 December 2026): Sundays
// 6 and 13, the holiday of Tuesday 8; a day is 7 hours.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "demo/absences.h"
#include "demo/conceptvars.h"
#include "payroll/policies.h"
#include "payroll/policies/sunday/lq030.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

class RestDaysTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        ASSERT_TRUE(demo::put_concept({"0060", "Descanso dominical", "1", "LQ030", ""}));
        ASSERT_TRUE(demo::put_concept({"0061", "Descanso perdido", "1", "", ""}));
        ASSERT_TRUE(demo::put_concept({"0063", "Dominical trabajado", "1", "", ""}));
        // The Sundays of the calendar, as a calendar that pays them lists them.
        for (int day : {29, 22}) {
            ASSERT_TRUE(demo::put_calendar_day({"01", make_date(11, day, 2026), "D", "N"}));
        }
        for (int day : {6, 13, 20, 27}) {
            ASSERT_TRUE(demo::put_calendar_day({"01", make_date(12, day, 2026), "D", "N"}));
        }
        period("1");
        RUVAK::MOD.QDOMINGO.free();
        for (int day : {22, 29}) sunday(make_date(11, day, 2026));
        for (int day : {6, 13}) sunday(make_date(12, day, 2026));
        defaults();
    }
    static void sunday(rt::Date d) {
        RUVAK::MOD.QDOMINGO.buffer = QdomingoEntry{};
        RUVAK::MOD.QDOMINGO.buffer.FDOMINGO = d;
        RUVAK::MOD.QDOMINGO.add();
    }
    void variable(const char* name, const char* value) {
        run_kit::put_variable("0060", name, value);
    }
    // Sundays and holidays, a day's own count without the calendar's rest days, and none
    // of the demo's weekly control unless a case asks for it.
    void defaults() {
        variable("TiposdeDias", "DF");
        variable("DiasLab", "TND");
        variable("ControlSemPdS", "");
        variable("HorasCtl", "");
    }
    void employee(const char* code) {
        exec("DELETE FROM MLQ WHERE CONCEPTO IN ('0060', '0061')");
        prepare(code, "0060");
        GLO.W_SALH_ACT = 10000;
        GLO.W_SALH_ANT = 10000;
        GLO.W_F_CAMBIO = rt::Date{};
    }
    std::string lines(const char* concept_code = "0060", const char* who = "E001") {
        return testkit::query_joined("SELECT CCOSTO, HORAS, VALOR FROM MLQ WHERE EMPLEADO = '" +
                                         std::string(who) + "' AND CONCEPTO = '" +
                                         std::string(concept_code) +
                                         "' AND PERIODO = '1' ORDER BY CNSMLQ",
                                     "{}/{}/{}");
    }
    // A movement line already recorded on a date (a worked Sunday, labour of a day).
    void movement(const char* concept_code, rt::Date on, const char* cost_centre, double hours,
                  double value) {
        exec(
            "INSERT INTO MLQ (TIPO_NOM, CLASE_NOM, ANO, MES, PERIODO, EMPLEADO, CONCEPTO, "
            "HORAS, VALOR, CCOSTO, F_LIQ) VALUES ('01', '01', '2026', '12', '1', '" +
            EMP.EMPLEADO.clip() + "', '" + concept_code + "', " + rt::num_text(hours) + ", " +
            rt::num_text(value) + ", '" + cost_centre + "', '" + rt::format_date(on, "@D12") +
            "')");
    }
};

// The normal mode, one case each: every Sunday and the holiday once (6, 8 and 13); a
// Sunday on incapacity loses its hours (incapacities counted on every day type); half a day of
// absence on a rest day pays half its hours with "DescHorasApe"; a salary change values the days
// before it at the previous salary; a commercial calendar never collects day 31, except in the
// plain mode "B".
TEST_F(RestDaysTest, TheNormalModePaysEachRestDayOfTheWindowOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        double hours;
        double value;
    };
    const Case cases[] = {
        {"domingos y festivo", {}, 21, 210000},
        {"incapacidad el domingo 13", {{"ResTodasInc", "S"}}, 14, 140000},
        {"media jornada de ausencia el domingo 6",
         {{"DescHorasApe", "S"}, {"DescHoras", "S"}},
         17.5,
         175000},
        {"cambio de salario el 10", {}, 21, 7.0 * 2 * 8000 + 7.0 * 12000},
        {"dia 31 calendario comercial", {{"TipCld", "C"}}, 21, 210000},
        {"dia 31 calendario comercial modo B",
         {{"TipCld", "C"}, {"ControlSemLab", "B"}},
         28,
         280000},
    };
    ASSERT_TRUE(demo::put_incapacity_type({"EG", "Enfermedad general", 66.67, ""}));
    ASSERT_TRUE(demo::put_absence_type(
        {"AUS", "Ausencia", "N", "S", "S", 7, 0, "0062", "", "", "", "", ""}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        exec("DELETE FROM INE WHERE EMPLEADO = 'E001'");
        exec("DELETE FROM APE WHERE EMPLEADO = 'E001'");
        exec("DELETE FROM DNH WHERE F_NOHABIL = '20261231'");
        GLO.TAB_D.free();
        for (const char* v :
             {"DescHorasApe", "DescHoras", "ResTodasInc", "TipCld", "ControlSemLab"})
            variable(v, "");
        for (const auto& [v, value] : c.settings) variable(v, value);
        if (name.find("incapacidad") != std::string::npos) {
            ASSERT_TRUE(demo::put_incapacity(
                {"E001", "EG", "INC-T-1", make_date(12, 13, 2026), make_date(12, 13, 2026)}));
        }
        if (name.find("media jornada") != std::string::npos) {
            ASSERT_TRUE(demo::put_absence({"E001", "AUS", "AUS-T-1", make_date(12, 6, 2026), 3.5}));
        }
        employee("E001");
        if (name.find("cambio") != std::string::npos) {
            GLO.W_F_CAMBIO = make_date(12, 10, 2026);
            GLO.W_SALH_ANT = 8000;
            GLO.W_SALH_ACT = 12000;
        }
        if (name.find("dia 31") != std::string::npos) {
            // A window that reaches a holiday on the 31st.
            ASSERT_TRUE(demo::put_calendar_day({"01", make_date(12, 31, 2026), "F", "S"}));
            GLO.F_FINAL = make_date(12, 31, 2026);
            GLO.F_INICIAL = make_date(12, 16, 2026);
        }
        LQ030();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, c.value);
    }
}

// The weekly controls, one case each. Around each Sunday ("ControlSemPdS", 42 hours):
// the week before Sunday 13 has the holiday and only 35 hours, so Sunday 13 is lost and
// its 7 hours go under "Grab_Cpt", while the holiday in that failed week is still paid;
// "TumbarSD" "N" keeps it. With "TumDomAPE" an absence of the grouping in the week loses
// the Sunday; an absence outside the grouping prorates it with "ProporSem" (4 of 5
// ordinary days worked: 5.6 hours). By calendar weeks from the 1st ("ControlSem", 30
// hours) the week of the 8th has 28 hours.
TEST_F(RestDaysTest, TheWeeklyControlKeepsProratesOrLosesTheSunday) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* absence;  // an absence type on Thursday 10, or none
        double hours;
        std::string lost;
    };
    const Case cases[] = {
        {"semana bajo el umbral",
         {{"ControlSemPdS", "S"}, {"HorasCtl", "42"}},
         "",
         14,
         "100/7.0/0.0"},
        {"TumbarSD N", {{"ControlSemPdS", "S"}, {"HorasCtl", "42"}, {"TumbarSD", "N"}}, "", 21, ""},
        {"ausencia con TumDomAPE",
         {{"ControlSemPdS", "S"}, {"TumDomAPE", "S"}, {"AgrupAPE", "APE"}},
         "AUS",
         14,
         "100/7.0/0.0"},
        {"domingo proporcional",
         {{"ControlSemPdS", "S"}, {"TumDomAPE", "S"}, {"AgrupAPE", "APE"}, {"ProporSem", "S"}},
         "LNR",
         19.6,
         ""},
        {"semanas del periodo", {{"ControlSem", "S"}, {"HorasCtl", "30"}}, "", 14, "100/7.0/0.0"},
    };
    ASSERT_TRUE(demo::put_absence_type(
        {"AUS", "Ausencia", "N", "S", "S", 7, 0, "0062", "", "", "", "", ""}));
    ASSERT_TRUE(demo::put_absence_type(
        {"LNR", "Licencia no remunerada", "N", "S", "S", 7, 7, "", "", "", "", "", ""}));
    run_kit::put_grouping_entry("APE", "0062");
    variable("DiasLabH", "T");
    variable("Grab_Cpt", "0061");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* v : {"ControlSem", "ControlSemPdS", "HorasCtl", "TumbarSD", "TumDomAPE",
                              "AgrupAPE", "ProporSem"}) {
            variable(v, "");
        }
        for (const auto& [v, value] : c.settings) variable(v, value);
        exec("DELETE FROM APE WHERE EMPLEADO = 'E001'");
        if (*c.absence) {
            ASSERT_TRUE(
                demo::put_absence({"E001", c.absence, "AUS-T-2", make_date(12, 10, 2026), 7}));
        }
        employee("E001");
        LQ030();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours);
        EXPECT_DOUBLE_EQ(GLO.W_VLR_LIQ, c.hours * 10000);
        EXPECT_EQ(lines("0061"), c.lost);
    }
}

// A week without an ordinary working day gives the proration no divisor: the Sunday keeps
// its hours and one trace line names the policy, the employee and the concept.
TEST_F(RestDaysTest, AWeekWithoutNormalHoursKeepsItsSundaysHours) {
    employee("E001");
    sunday_rest::Lq030 p;
    p.TBC.PROPORSEM = "S";
    p.TBC.RESTARALL = "N";
    p.LOC.HRSDIA = 7;
    p.LOC.FINI = p.LOC.FFINS = make_date(12, 6, 2026).day_number();
    auto& days = RUVAK::MOD.QDIAS;
    days.free();
    days.buffer = QdiasEntry{};
    days.buffer.FECHA = make_date(12, 6, 2026);
    days.buffer.HRS = 7;
    days.buffer.IND_FEST = "N";
    days.add();
    p.PROPORSEM();
    EXPECT_DOUBLE_EQ(days.entry(1).HRS, 7);
    EXPECT_TRUE(trace_has("LQ030 PROPORSEM LOC:ORDPRD 0 EMP:EMPLEADO E001 Concepto 0060"));
    days.free();
}

// The holiday mode repeats what the worked Sunday before the holiday was paid under
// "CPTDOM", one line per cost centre at the Sunday's date; with "RevFest" the holiday is
// valued by what was paid on the holiday itself; a Sunday without movement passes to the
// one before it; "CPTDOM" blank or an absence on the holiday records nothing.
TEST_F(RestDaysTest, TheHolidayModeRepeatsTheWorkedSundayPerCostCentre) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        std::string expected;
    };
    const Case cases[] = {
        {"dos centros de costo", {}, "100/8.0/50000.0/20261206 200/4.0/30000.0/20261206"},
        {"RevFest", {{"RevFest", "S"}}, "300/2.0/10000.0/20261208"},
        {"domingo anterior", {}, "100/6.0/40000.0/20261129"},
        {"CPTDOM en blanco", {{"CPTDOM", ""}}, ""},
        {"incapacidad el festivo", {{"ResTodasInc", "S"}}, ""},
    };
    ASSERT_TRUE(demo::put_incapacity_type({"EG", "Enfermedad general", 66.67, ""}));
    variable("TiposdeDias", "F");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        variable("ControlSemLab", "F");
        variable("CPTDOM", "0063");
        for (const char* v : {"RevFest", "ResTodasInc"}) variable(v, "");
        for (const auto& [v, value] : c.settings) variable(v, value);
        exec("DELETE FROM INE WHERE EMPLEADO = 'E001'");
        if (name.find("incapacidad") != std::string::npos) {
            ASSERT_TRUE(demo::put_incapacity(
                {"E001", "EG", "INC-T-2", make_date(12, 8, 2026), make_date(12, 8, 2026)}));
        }
        employee("E001");
        exec("DELETE FROM MLQ WHERE CONCEPTO = '0063'");
        if (name == "domingo anterior") {
            movement("0063", make_date(11, 29, 2026), "100", 6, 40000);
        } else {
            movement("0063", make_date(12, 6, 2026), "100", 8, 50000);
            movement("0063", make_date(12, 6, 2026), "200", 4, 30000);
            movement("0063", make_date(12, 8, 2026), "300", 2, 10000);
        }
        LQ030();
        EXPECT_EQ(testkit::query_joined("SELECT CCOSTO, HORAS, VALOR, F_LIQ FROM MLQ WHERE "
                                        "EMPLEADO = 'E001' AND CONCEPTO = '0060' ORDER BY CNSMLQ",
                                        "{}/{}/{}/{}"),
                  c.expected);
    }
}

// The piece-work mode pays each Sunday at the average daily labour of the week before it,
// split over the cost centres of that labour, at the Sunday's date. Three centres with
// 100, 200 and 300 over three days: 200 a day, shared 1:2:3. A worked Sunday (60 after six
// days of 100) is paid under "CptDomTrab" and enters the average: 600 / 720 x 720 / 7.
// "ContarLabor" with a working day without labour pays nothing and says so; an absence in
// the week with "TumDomAPE" loses the rest but not the worked Sunday; labour adding up to
// 0 records nothing, with a trace line.
TEST_F(RestDaysTest, ThePieceWorkModePaysTheWeeksAverageLabourPerCostCentre) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        std::vector<std::pair<int, std::pair<const char*, double>>> labour;  // day of Nov/Dec
        std::string rest, worked, trace;
    };
    const std::vector<std::pair<int, std::pair<const char*, double>>> six_days = {
        {30, {"100", 100}}, {1, {"100", 100}}, {2, {"100", 100}}, {3, {"100", 100}},
        {4, {"100", 100}},  {5, {"100", 100}}, {6, {"100", 60}}};
    const Case cases[] = {
        {"tres centros de costo",
         {},
         {{30, {"100", 100}}, {1, {"200", 200}}, {2, {"300", 300}}},
         "100/0.0/33.0/20261206 200/0.0/67.0/20261206 300/0.0/100.0/20261206",
         "",
         ""},
        {"domingo trabajado", {}, six_days, "100/0.0/86.0/20261206", "100/0.0/60.0/20261206", ""},
        {"ContarLabor sin labor un dia",
         {{"ContarLabor", "S"}},
         {{30, {"100", 100}}, {1, {"100", 100}}},
         "",
         "",
         " No se paga por dias"},
        {"ausencia con TumDomAPE",
         {{"TumDomAPE", "S"}, {"AgrupAPE", "APE"}},
         six_days,
         "",
         "100/0.0/60.0/20261206",
         ""},
        {"labor que suma cero",
         {},
         {{30, {"100", 100}}, {1, {"200", -100}}},
         "",
         "",
         "LQ030 CARGAR_LABOR LOC:TOTALNOM 0 EMP:EMPLEADO E001 Concepto 0060"},
    };
    ASSERT_TRUE(demo::put_absence_type(
        {"AUS", "Ausencia", "N", "S", "S", 7, 0, "0062", "", "", "", "", ""}));
    run_kit::put_grouping_entry("APE", "0062");
    run_kit::put_grouping_entry("LAB", "0064");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        variable("ControlSemLab", "S");
        variable("AgrupLabor", "LAB");
        variable("CptDomTrab", "0063");
        variable("FactorDomTrab", "100");
        for (const char* v : {"ContarLabor", "TumDomAPE", "AgrupAPE"}) variable(v, "");
        for (const auto& [v, value] : c.settings) variable(v, value);
        exec("DELETE FROM APE WHERE EMPLEADO = 'E001'");
        if (name.find("ausencia") != std::string::npos) {
            ASSERT_TRUE(demo::put_absence({"E001", "AUS", "AUS-T-3", make_date(12, 2, 2026), 7}));
        }
        employee("E001");
        exec("DELETE FROM MLQ WHERE CONCEPTO IN ('0063', '0064')");
        for (const auto& [day, labour] : c.labour) {
            const rt::Date on = make_date(day > 15 ? 11 : 12, day, 2026);
            movement("0064", on, labour.first, 0, labour.second);
        }
        LQ030();
        const auto written = [](const char* code) {
            return testkit::query_joined(
                "SELECT CCOSTO, HORAS, VALOR, F_LIQ FROM MLQ WHERE EMPLEADO = 'E001' AND "
                "CONCEPTO = '" +
                    std::string(code) +
                    "' AND PERIODO = '1' "
                    "ORDER BY CNSMLQ",
                "{}/{}/{}/{}");
        };
        EXPECT_EQ(written("0060"), c.rest);
        EXPECT_EQ(written("0063"), c.worked);
        if (!c.trace.empty()) {
            EXPECT_TRUE(trace_has(c.trace));
        }
        EXPECT_EQ(GLO.TAB_C.buffer.CONCEPTO.clip(), "0060");
    }
}

// The vacation checks: a vacation from the period's first day past its end pays nothing
// unless "RestVac" is "N"; two ranges that do not cover the window leave it computed, two
// that do exclude it; with "DiasVac" a leave on the 10th in a vacation period kind ends
// the search on the 9th (from the 10th when the class keeps a leaving employee paid), and
// a return on the 12th starts it there, or at the period's first day when the vacation was
// suspended.
TEST_F(RestDaysTest, TheVacationChecksExcludeOrNarrowTheWindow) {
    struct Range {
        std::uint8_t state;
        rt::Date leave, back;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        std::uint8_t state;
        std::vector<Range> ranges;  // for state 9
        rt::Date leave, back;
        const char* period_kind;
        const char* kept_paid;
        bool suspended;
        double hours;
    };
    const rt::Date d1 = make_date(12, 1, 2026), d10 = make_date(12, 10, 2026),
                   d12 = make_date(12, 12, 2026), d20 = make_date(12, 20, 2026),
                   n20 = make_date(11, 20, 2026), d3 = make_date(12, 3, 2026);
    const Case cases[] = {
        {"vacaciones todo el periodo", {}, 2, {}, d1, d20, "", "", false, 0},
        {"RestVac N", {{"RestVac", "N"}}, 2, {}, d1, d20, "", "", false, 21},
        {"dos rangos que no cubren",
         {},
         9,
         {{2, d10, d20}, {3, n20, d3}},
         {},
         {},
         "",
         "",
         false,
         21},
        {"dos rangos que cubren", {}, 9, {{1, d1, d20}, {1, d1, d20}}, {}, {}, "", "", false, 0},
        {"DiasVac salida el 10", {{"DiasVac", "S"}}, 2, {}, d10, d20, "V", "", false, 14},
        {"DiasVac salida el 10 BAS_PEN_V", {{"DiasVac", "S"}}, 2, {}, d10, d20, "V", "S", false, 7},
        {"DiasVac regreso el 12", {{"DiasVac", "S"}}, 3, {}, n20, d12, "", "", false, 7},
        {"DiasVac regreso el 12 suspendidas",
         {{"DiasVac", "S"}},
         3,
         {},
         n20,
         d12,
         "",
         "",
         true,
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* v : {"RestVac", "DiasVac"}) variable(v, "");
        for (const auto& [v, value] : c.settings) variable(v, value);
        exec("DELETE FROM VAC WHERE EMPLEADO = 'E001'");
        if (c.suspended) {
            exec(
                "INSERT INTO VAC (CNSVAC, EMPLEADO, ANO, CNS, F_SAL_R, F_REG_R, IND_SUSP) "
                "VALUES (9001, 'E001', 2026, 1, '20261120', '20261212', '1')");
        }
        employee("E001");
        GLO.W_VAC = c.state;
        GLO.F_SAL_R = c.leave;
        GLO.F_REG_R = c.back;
        GLO.GLOQVAC.free();
        for (const Range& r : c.ranges) {
            GLO.GLOQVAC.buffer = GloqvacEntry{};
            GLO.GLOQVAC.buffer.W_VAC = r.state;
            GLO.GLOQVAC.buffer.F_SAL_R = r.leave;
            GLO.GLOQVAC.buffer.F_REG_R = r.back;
            GLO.GLOQVAC.add();
        }
        RUVAK::MOD.TIPOPERIODO = c.period_kind;
        GLO.BAS_PEN_V = c.kept_paid;
        LQ030();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours);
    }
    RUVAK::MOD.TIPOPERIODO = "";
    GLO.BAS_PEN_V = "";
    EXPECT_EQ(rt::failure_count(), 0);
}

// Under the web host a vacation query that fails is a counted failure with a run message,
// and the concept pays nothing on partial rows.
TEST_F(RestDaysTest, AFailedVacationQueryUnderTheWebHostPaysNothing) {
    variable("DiasVac", "S");
    set_web_host(true);
    employee("E001");
    exec("DROP TABLE VAC");
    GLO.W_VAC = 3;
    GLO.F_SAL_R = make_date(11, 20, 2026);
    GLO.F_REG_R = make_date(12, 12, 2026);
    LQ030();
    EXPECT_EQ(GLO.W_VLR_LIQ, 0);
    EXPECT_EQ(lines(), "");
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MGL WHERE EMPLEADO = 'E001' AND MENSAJE LIKE "
                    "'Vacaciones no leídas, concepto 0060%'"),
              1);
}

}  // namespace
