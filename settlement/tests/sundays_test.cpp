// The Sunday and holiday policy, called straight on Hugo Mejía's (E008) demo header on the
// transport subsidy's row (its own settings removed): the value reported or computed, the
// stretch, the counting road's controls and the lost-Sunday line, and the holiday and
// labour roads' lines per day and cost centre. His last stretch: paid up to 30 November,
// retired on 11 December (the day counted, so the stretch ends on the 12th); Sunday the 6th
// and the holiday of the 8th; a day of 7 hours, 2,700,000 a month, 90,000 a day.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "common/surcharges.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "demo/absences.h"
#include "demo/movement.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "policy_call.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "settlement/policies.h"
#include "settlement/zelot.h"
#include "settlement_kit.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using settlement_kit::put_variable;
using Settings = std::vector<std::pair<std::string, std::string>>;

class SundaysTest : public settlement_kit::PolicyCallTest {
  protected:
    void SetUp() override {
        PolicyCallTest::SetUp();
        remove_lines();
        remove_settings("0020");
    }
    void TearDown() override {
        ZELOT::MOD.QDOMINGO.free();
        PolicyCallTest::TearDown();
    }
    void place(const Settings& settings, rt::Date retired = make_date(12, 11, 2026)) {
        remove_lines();
        remove_settings("0020");
        ASSERT_TRUE(
            db().exec("DELETE FROM CVR WHERE CONCEPTO = '0020' AND VARIABLE_ IN "
                      "('AgrupAPE', 'AgrSustituye', 'CPTDOM', 'DescHoras')"));
        GLO.QCVR.free();
        for (const auto& [name, value] : settings) put_variable("0020", name, value);
        dates(make_date(11, 30, 2026), retired);
        position("0020");
        // The law's hours of the retirement day, as the run puts them, never an earlier
        // test's day.
        surcharges::put_working_time(retired);
        GLO.TIPO_NOM = EMP.TIPO_NOM.str();
        GLO.CLASE_NOM = EMP.CLASE_NOM.str();
        LQE.CCOSTO = "ADM";
    }
    // The driver's Sundays of the run.
    void sundays(const std::vector<rt::Date>& days) {
        rt::Queue<QdomingoEntry>& q = ZELOT::MOD.QDOMINGO;
        q.free();
        for (rt::Date d : days) {
            q.buffer = QdomingoEntry{};
            q.buffer.FDOMINGO = d;
            q.buffer.FF = d;
            q.buffer.FI = d - 6;
            q.add();
        }
    }
    // The labour earnings of the week before Sunday the 6th (50,000 on Monday and 70,000 on
    // Tuesday in one cost centre, 30,000 on Tuesday in another) under the grouping LABR.
    void put_labour_week() {
        for (const auto& [day, centre, value] :
             std::vector<std::tuple<rt::Date, const char*, double>>{
                 {make_date(11, 30, 2026), "VEN", 50000},
                 {make_date(12, 1, 2026), "VEN", 70000},
                 {make_date(12, 1, 2026), "BOD", 30000}}) {
            demo::MovementRow m;
            m.employee = "E008";
            m.concept_code = "0001";
            m.value = value;
            m.settlement_date = day;
            m.cost_centre = centre;
            // Booked in November's closed fortnight: no open payroll pays him the days his
            // settlement pays.
            m.month = "11";
            m.period = "2";
            ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
        }
        ASSERT_TRUE(demo::put_grouping({"LABR", "0001", "Devengos de labor"}));
    }
    // The lines of a concept: "hours value cost-centre" each, or "none".
    std::string lines_of(const std::string& concept_code) const {
        const std::string v = testkit::query_joined(
            "SELECT CAST(HORAS AS BIGINT), CAST(VALOR AS BIGINT), CCOSTO FROM LQD WHERE CNS_LQE "
            "= " +
                std::to_string(header) + " AND CONCEPTO = '" + concept_code + "' ORDER BY CNS",
            "{} {} {}");
        return v.empty() ? "none" : v;
    }
    // The same with the hours as recorded, fractions kept ("3.5 45000 ADM").
    std::string lines_with_hours(const std::string& concept_code) const {
        const std::string v = testkit::query_joined(
            "SELECT HORAS, CAST(VALOR AS BIGINT), CCOSTO FROM LQD WHERE CNS_LQE = " +
                std::to_string(header) + " AND CONCEPTO = '" + concept_code + "' ORDER BY CNS",
            "{} {} {}");
        return v.empty() ? "none" : v;
    }
    // Whether a trace line written after the first `from` lines holds `text`.
    bool traced_after(std::size_t from, const std::string& text) const {
        return trace_count(text, from) > 0;
    }
};

// Where the value comes from, and the computed value of the days by the default valuation
// (the monthly salary over 30 days), its factors in thousandths and the stretch's end.
TEST_F(SundaysTest, TheValueReportedOrComputed) {
    struct Case {
        const char* what;
        Settings settings;
        double value;  // the concept's line in the buffer
        double hours;
        const char* manual;
        rt::Date retired;
        const char* line;
    };
    const rt::Date dec11 = make_date(12, 11, 2026);
    const Settings both = {{"Ldf:TiposdeDias", "DF"}};
    const std::vector<Case> cases = {
        {"a Sunday and a holiday", both, 0, 0, "", dec11, "14 180000 ADM"},
        {"the Sundays only", {{"Ldf:TiposdeDias", "D"}}, 0, 0, "", dec11, "7 90000 ADM"},
        {"no day types", {}, 0, 0, "", dec11, "none"},
        {"not paid", both + Settings{{"Ldf:Npag", "S"}}, 0, 0, "", dec11, "none"},
        {"only what is reported", both + Settings{{"Ldf:Pm2Ps3", "S"}}, 0, 0, "", dec11, "none"},
        {"a factor of 1500 on the value", both + Settings{{"Ldf:FctCpt", "1500"}}, 0, 0, "", dec11,
         "14 270000 ADM"},
        {"a factor of 2000 on the hours", both + Settings{{"LDF:FctHora", "2000"}}, 0, 0, "", dec11,
         "7 180000 ADM"},
        {"factors of 0 are 1000", both + Settings{{"Ldf:FctCpt", "0"}, {"LDF:FctHora", "-5"}}, 0, 0,
         "", dec11, "14 180000 ADM"},
        // retired on Saturday the 12th: the stretch ends on Sunday the 13th, or the 12th
        {"a stretch ending on a Sunday",
         {{"Ldf:TiposdeDias", "D"}},
         0,
         0,
         "",
         make_date(12, 12, 2026),
         "14 180000 ADM"},
        {"the retirement day taken off",
         {{"Ldf:TiposdeDias", "D"}, {"Ldf:RestaDiaRet", "S"}},
         0,
         0,
         "",
         make_date(12, 12, 2026),
         "7 90000 ADM"},
        // to the end of the payroll period (the 15th): the 13th too
        {"to the end of the period",
         {{"Ldf:TiposdeDias", "D"}, {"Ldf:CalDias", "P"}},
         0,
         0,
         "",
         dec11,
         "14 180000 ADM"},
        {"to the end of the period, years as digits",
         {{"Ldf:TiposdeDias", "D"}, {"Ldf:CalDias", "P"}, {"Ldf:tipo_prd", "A"}},
         0,
         0,
         "",
         dec11,
         "14 180000 ADM"},
        {"a valued line stands", both, 5000, 0, "", dec11, "none"},
        // 8 hours at 2,700,000 / 210
        // (the hand-entered line has no cost centre of its own)
        {"hours entered by hand", both, 0, 8, "S", dec11, "8 102857 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings, c.retired);
        LQD.VALOR = c.value;
        LQD.HORAS = c.hours;
        LQD.MANUAL_ = c.manual;
        if (std::string(c.manual) == "S") {
            // The hand-entered line the loop found, which the policy completes.
            demo::SettlementLineRow l;
            l.header = header;
            l.employee = "E008";
            l.retired = make_date(12, 11, 2026);
            l.concept_code = "0020";
            l.hours = c.hours;
            l.manual = "S";
            ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
            LQD.CNS = static_cast<std::int32_t>(rt::to_number(testkit::query_value(
                "SELECT CNS FROM LQD WHERE CNS_LQE = " + std::to_string(header))));
        }
        const rt::Date paid_to = LQE.F_RET_ANT;
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
        EXPECT_EQ(LQE.F_RET_ANT, paid_to);
    }
}

// The period search writes the retirement's year and month as "Ldf:tipo_prd" asks, to be
// compared with CPR's texts (four and two digits): retired on Wednesday 9 September (paid up
// to 31 August), the stretch to the end of the period (the 15th) holds the Sundays of the
// 6th and the 13th. Plain digits write the month "9", which no stored month reaches: the
// period is not found and the stretch ends with the retirement.
TEST_F(SundaysTest, ThePeriodSearchByEachPicture) {
    struct Case {
        const char* picture;
        std::string year_and_month;  // as the statement compares them
        const char* line;
    };
    const std::vector<Case> cases = {
        {"", "CPR.ANO >= '2026' AND  CPR.MES >= '09'", "14 180000 ADM"},
        {"N", "CPR.ANO >= '2026' AND  CPR.MES >= '09'", "14 180000 ADM"},
        {"e", "CPR.ANO >= '2026' AND  CPR.MES >= ' 9'", "14 180000 ADM"},
        {"A", "CPR.ANO >= '2026' AND  CPR.MES >= '9'", "7 90000 ADM"},
        // an unknown picture writes neither (the engine's blank text): every period is read
        {"X", "CPR.ANO >= " + FNSQLFMT("") + " AND  CPR.MES >= " + FNSQLFMT(""), "14 180000 ADM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("picture ") + c.picture);
        place({{"Ldf:TiposdeDias", "D"},
               {"Ldf:CalDias", "P"},
               {"Ldf:tipo_prd", c.picture},
               {"Ldf:Debug", "1"}});
        dates(make_date(8, 31, 2026), make_date(9, 9, 2026));
        position("0020");
        LQE.CCOSTO = "ADM";
        const std::size_t before = trace().size();
        LDF29();
        EXPECT_TRUE(traced_after(before, c.year_and_month));
        EXPECT_EQ(lines_of("0020"), c.line);
    }
}

// The working days of December (paid up to 30 November, retired on the 30th, the stretch
// to the 31st): 25 of them, the 31st left out in the commercial calendar.
TEST_F(SundaysTest, TheCommercialCalendarLeavesOutThe31st) {
    for (const auto& [calendar, line] : std::vector<std::pair<const char*, const char*>>{
             {"J", "175 2250000 ADM"}, {"C", "168 2160000 ADM"}}) {
        SCOPED_TRACE(calendar);
        place({{"Ldf:TiposdeDias", "H"}, {"Ldf:TipCld", calendar}}, make_date(12, 30, 2026));
        LDF29();
        EXPECT_EQ(lines_of("0020"), line);
    }
}

// The stretch starts no earlier than the seniority date, or, with payroll by agreements,
// the settlement's entry date: from the 7th, only the holiday of the 8th.
TEST_F(SundaysTest, TheStretchStartsAtTheEntry) {
    struct Case {
        const char* what;
        const char* by_agreements;
        rt::Date seniority, entry;
        const char* line;
    };
    const rt::Date old = make_date(3, 23, 2021), dec7 = make_date(12, 7, 2026);
    const std::vector<Case> cases = {
        {"by the seniority date", "", dec7, old, "7 90000 ADM"},
        {"the entry date not looked at", "", old, dec7, "14 180000 ADM"},
        {"by the entry date with agreements", "1", old, dec7, "7 90000 ADM"},
        {"the seniority date not looked at with agreements", "1", dec7, old, "14 180000 ADM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place({{"Ldf:TiposdeDias", "DF"}});
        GLO.IND_CONVENIO = c.by_agreements;
        EMP.F_ANTIGUEDAD = c.seniority;
        LQE.F_INGRESO = c.entry;
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
    }
    GLO.IND_CONVENIO = "";
}

// Reported novelties of "Ldf:AgrupaValor": the value and hours as reported, or the hours
// valued at the monthly salary over 210; "Ldf:CalDias" "C" ignores them.
TEST_F(SundaysTest, ReportedNovelties) {
    ASSERT_TRUE(demo::put_grouping({"NVDF", "0020", "Dominicales reportados"}));
    struct Case {
        const char* what;
        Settings settings;
        double value, hours;
        const char* line;
    };
    const Settings reported = {{"Ldf:AgrupaValor", "NVDF"}, {"Ldf:TiposdeDias", "D"}};
    const std::vector<Case> cases = {
        {"a value reported", reported, 50000, 8, "8 50000 ADM"},
        {"hours reported", reported, 0, 8, "8 102857 ADM"},
        {"ignored by C", reported + Settings{{"Ldf:CalDias", "C"}}, 50000, 8, "7 90000 ADM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM NVN WHERE EMPLEADO = 'E008' AND CONCEPTO = '0020'"));
        demo::NoveltyRow n;
        n.employee = "E008";
        n.concept_code = "0020";
        n.value = c.value;
        n.hours = c.hours;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
        place(c.settings);
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
    }
}

// The weekly controls on the Sundays of 6 and 13 December (to the end of the period), with
// the days worked counted net of absences and 7 hours a day: the week before each Sunday
// (six days, 42 hours) against "Ldf:HorasCtl"; the lost hours on concept 0030, an earning
// or a deduction by "Ldf:TipoCptDedDom", as the settlement's running net shows.
TEST_F(SundaysTest, TheWeeklyControlsAndTheLostSundays) {
    struct Case {
        const char* what;
        Settings settings;
        const char* line;
        const char* lost;
        double net;  // what the lines add to the settlement's net
    };
    const Settings controls = {{"Ldf:TiposdeDias", "D"}, {"Ldf:CalDias", "P"},
                               {"ldf:CtlDias", "T"},     {"Ldf:RestarAll", "S"},
                               {"Ldf:DiasLab", "TND"},   {"Ldf:Grab_Cpt", "0030"}};
    const Settings too_little =
        controls + Settings{{"Ldf:ControlSemPdS", "S"}, {"Ldf:HorasCtl", "48"}};
    const std::vector<Case> cases = {
        {"no control",
         {{"Ldf:TiposdeDias", "D"}, {"Ldf:CalDias", "P"}},
         "14 180000 ADM",
         "none",
         180000},
        {"the per-day check alone", controls, "14 180000 ADM", "none", 180000},
        {"the week before each Sunday, enough",
         controls + Settings{{"Ldf:ControlSemPdS", "S"}, {"Ldf:HorasCtl", "42"}}, "14 180000 ADM",
         "none", 180000},
        {"the week before each Sunday, too little", too_little, "none", "14 0 ADM", 0},
        {"the lost Sundays with a value",
         too_little + Settings{{"Ldf:GrabaValorDedDom", "s"}, {"Ldf:TipoCptDedDom", "2"}}, "none",
         "14 180000 ADM", -180000},
        {"the lost Sundays with a value, of an unknown type",
         too_little + Settings{{"Ldf:GrabaValorDedDom", "S"}, {"Ldf:TipoCptDedDom", "X"}}, "none",
         "14 180000 ADM", 180000},
        // the first week (1 to 5 December, 35 hours) takes Sunday the 6th; the week before
        // the 13th (seven days from the 6th, 49 hours) takes the 6th again, counted once
        {"a Sunday taken by two controls",
         controls + Settings{{"Ldf:ControlSem", "S"},
                             {"Ldf:ControlSemPdS", "S"},
                             {"Ldf:HorasCtl", "50"},
                             {"Ldf:DiashabSem", "7"}},
         "7 90000 ADM", "7 0 ADM", 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings);
        GLO.F_INICIAL = make_date(12, 1, 2026);  // the period of the retirement date
        GLO.W_SALH_ACT = 90000.0 / 7;
        GLO.W_T_DEV = 1000000;  // the settlement's earnings so far
        const std::string type = TBC.TIPO.str(), code = TBC.CONCEPTO.str();
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
        EXPECT_EQ(lines_of("0030"), c.lost);
        EXPECT_DOUBLE_EQ(GLO.W_T_DEV - 1000000, c.net);
        EXPECT_EQ(TBC.TIPO.str(), type);
        EXPECT_EQ(TBC.CONCEPTO.str(), code);
    }
}

// The per-Sunday control with "Ldf:TumDomAPE": an unpaid leave on Wednesday 2 December, of
// the grouping "AgrupAPE", takes the Sunday of its week (the 6th) and adds its hours to the
// lost ones; the 13th, whose week has no absence, is paid. Without the grouping both are.
TEST_F(SundaysTest, AnAbsenceOfItsWeekTakesTheSunday) {
    ASSERT_TRUE(demo::put_absence_type(
        {"LNS", "Licencia de la semana", "N", "S", "S", 7, 7, "0040", "", ""}));
    ASSERT_TRUE(demo::put_grouping({"APEX", "0040", "Ausencias que quitan el domingo"}));
    ASSERT_TRUE(demo::put_absence({"E008", "LNS", "AUS-E008", make_date(12, 2, 2026), 7}));
    const Settings control = {{"Ldf:TiposdeDias", "D"}, {"Ldf:CalDias", "P"},
                              {"ldf:CtlDias", "T"},     {"Ldf:ControlSemPdS", "S"},
                              {"Ldf:TumDomAPE", "S"},   {"Ldf:Grab_Cpt", "0030"}};
    struct Case {
        const char* what;
        Settings settings;
        const char* line;
        const char* lost;
    };
    const std::vector<Case> cases = {
        {"the week's absence", control + Settings{{"AgrupAPE", "APEX"}}, "7 90000 ADM", "7 0 ADM"},
        {"no absence grouping", control, "14 180000 ADM", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings);
        GLO.F_INICIAL = make_date(12, 1, 2026);
        GLO.W_SALH_ACT = 90000.0 / 7;
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
        EXPECT_EQ(lines_of("0030"), c.lost);
    }
}

// "Ldf:DescHorasApe" in the per-day check: Sunday the 6th half absent (3.5 of its 7 hours
// of unpaid leave, hours counted by "DescHoras") keeps its worked half and still counts as a
// whole day. The absence is of the grouping "AgrupAPE", so the control per Sunday hands the
// hours the Sunday kept to the lost-Sunday line, valued at 90,000 / 7 an hour, while with
// "Ldf:GrabaValorDedDom" the Sunday stays paid. A whole day absent loses the Sunday outright.
TEST_F(SundaysTest, APartlyAbsentDayKeepsItsWorkedFraction) {
    ASSERT_TRUE(demo::put_absence_type(
        {"LNS", "Licencia de la semana", "N", "S", "S", 7, 7, "0040", "", ""}));
    ASSERT_TRUE(demo::put_grouping({"APEX", "0040", "Ausencias que quitan el domingo"}));
    const Settings control = {{"Ldf:TiposdeDias", "DF"}, {"ldf:CtlDias", "T"},
                              {"Ldf:RestarAll", "S"},    {"Ldf:DiasLab", "TND"},
                              {"DescHoras", "S"},        {"Ldf:ControlSemPdS", "S"},
                              {"Ldf:TumDomAPE", "S"},    {"AgrupAPE", "APEX"},
                              {"Ldf:Grab_Cpt", "0030"},  {"Ldf:GrabaValorDedDom", "S"}};
    const Settings fraction = control + Settings{{"Ldf:DescHorasApe", "S"}};
    struct Case {
        const char* what;
        Settings settings;
        double absent_hours;  // of the Sunday's 7
        const char* line;
        const char* lost;
    };
    const std::vector<Case> cases = {
        {"the whole day's hours without the setting", control, 3.5, "14.0 180000 ADM",
         "7.0 90000 ADM"},
        {"the worked half", fraction, 3.5, "14.0 180000 ADM", "3.5 45000 ADM"},
        {"a quarter worked", fraction, 5.25, "14.0 180000 ADM", "1.75 22500 ADM"},
        // nothing worked: the per-day check takes the Sunday, no week is examined for it
        {"a whole day absent", fraction, 7, "7.0 90000 ADM", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM APE WHERE EMPLEADO = 'E008'"));
        ASSERT_TRUE(
            demo::put_absence({"E008", "LNS", "AUS-E008", make_date(12, 6, 2026), c.absent_hours}));
        place(c.settings);
        GLO.F_INICIAL = make_date(12, 1, 2026);
        GLO.W_SALH_ACT = 90000.0 / 7;
        LDF29();
        EXPECT_EQ(lines_with_hours("0020"), c.line);
        EXPECT_EQ(lines_with_hours("0030"), c.lost);
    }
}

// The valuations of the counted days (Sunday the 6th and the holiday of the 8th, 14 hours)
// against the salary line of the settlement (990,000 in 77 hours, or its hours as set):
// by a share of the hours or of the value settled, by an hourly average, by the hours of a
// week's Sundays over its working hours; "BL" records nothing.
TEST_F(SundaysTest, TheValuations) {
    struct Case {
        const char* what;
        Settings settings;
        double hours;  // of the salary line
        const char* line;
    };
    const Settings days = {{"Ldf:TiposdeDias", "DF"}, {"ldf:AgrupProp", "LQOR"}};
    const std::vector<Case> cases = {
        // the period's 105 hours less the 14 counted: 91 hours, 13 days; 990,000 / 13
        {"VL", days + Settings{{"Ldf:Proporcional", "VL"}}, 77, "91 76154 ADM"},
        // 14 x 77 / (12 days x 7 - 14) = 15.4 hours, 2.2 days at 90,000
        {"HL", days + Settings{{"Ldf:Proporcional", "HL"}}, 77, "15 198000 ADM"},
        {"BL", days + Settings{{"Ldf:Proporcional", "BL"}}, 77, "none"},
        // 990,000 / 66 = 15,000 an hour, 7 hours a day, 2 days
        {"P",
         days + Settings{{"Ldf:Proporcional", "P"},
                         {"Ldf:Agrup_Cpt_BA", "LQOR"},
                         {"Ldf:Agrup_Cpt_BH", "LQOR"}},
         66, "14 210000 ADM"},
        // 10,000 an hour, below the salary's 12,857.14: the hourly salary in force, 13,000
        {"P raised to the hourly salary",
         days + Settings{{"Ldf:Proporcional", "P"},
                         {"Ldf:Agrup_Cpt_BA", "LQOR"},
                         {"Ldf:Agrup_Cpt_BH", "LQOR"},
                         {"Ldf:Ajusta_BAS", "S"}},
         99, "14 182000 ADM"},
        // 77 x 8 / 48 = 12.83 hours at 2,700,000 / 210
        {"HS",
         days + Settings{{"Ldf:Proporcional", "HS"},
                         {"Ldf:HrsDomSem", "8"},
                         {"Ldf:HrsHabSem", "48"},
                         {"Ldf:AgrupProp", "LQOR"}},
         77, "12 165000 ADM"},
        {"HS without working hours",
         days + Settings{{"Ldf:Proporcional", "HS"}, {"Ldf:HrsDomSem", "8"}}, 77, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings);
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = "0001";
        l.value = 990000;
        l.hours = c.hours;
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        LQD.clear();
        GLO.W_SALH_ACT = 13000;
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
    }
    EXPECT_TRUE(traced("valoracion BL del concepto 0020"));
}

// The control by weeks over a longer stretch (paid up to 15 November, three weeks): each
// week from the period's start examined once, 35 hours each against 36, all three Sundays
// lost; substitution hours reported for the period take every day in the per-day check.
TEST_F(SundaysTest, EachWeekIsExaminedOnce) {
    const Settings weeks = {{"Ldf:TiposdeDias", "D"}, {"ldf:CtlDias", "T"},
                            {"Ldf:RestarAll", "S"},   {"Ldf:DiasLab", "TND"},
                            {"Ldf:Grab_Cpt", "0030"}, {"Ldf:ControlSem", "S"},
                            {"Ldf:HorasCtl", "36"}};
    place(weeks);
    dates(make_date(11, 15, 2026), make_date(12, 11, 2026));
    position("0020");
    LQE.CCOSTO = "ADM";
    GLO.F_INICIAL = make_date(11, 16, 2026);
    LDF29();
    EXPECT_EQ(lines_of("0020"), "none");
    EXPECT_EQ(lines_of("0030"), "21 0 ADM");

    ASSERT_TRUE(demo::put_grouping({"SUST", "0040", "Horas de sustitucion"}));
    demo::NoveltyRow n;
    n.employee = "E008";
    n.concept_code = "0040";
    n.hours = 8;
    ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    place({{"Ldf:TiposdeDias", "DF"},
           {"ldf:CtlDias", "T"},
           {"Ldf:RestarAll", "S"},
           {"Ldf:DiasLab", "TND"},
           {"AgrSustituye", "SUST"}});
    LDF29();
    EXPECT_EQ(lines_of("0020"), "none");
}

// The control by weeks over four weeks (paid up to 8 November, the weeks from Monday the
// 9th): each week's five working days give 35 hours, enough for "Ldf:HorasCtl" 35, and a
// day of unpaid leave on its Wednesday leaves a week 28 hours. Whichever week holds it, that
// week's Sunday and no other is lost: every pass examines a week of its own.
TEST_F(SundaysTest, FourWeeksEachExaminedOnce) {
    ASSERT_TRUE(demo::put_absence_type(
        {"LNS", "Licencia de la semana", "N", "S", "S", 7, 7, "0040", "", ""}));
    const Settings weeks = {{"Ldf:TiposdeDias", "D"}, {"ldf:CtlDias", "T"},
                            {"Ldf:RestarAll", "S"},   {"Ldf:DiasLab", "TND"},
                            {"Ldf:Grab_Cpt", "0030"}, {"Ldf:ControlSem", "S"},
                            {"Ldf:HorasCtl", "35"},   {"Ldf:Debug", "1"}};
    struct Case {
        const char* what;
        rt::Date absent;  // no date: a full month worked
        rt::Date sunday_lost;
        const char* line;
        const char* lost;
    };
    const std::vector<Case> cases = {
        {"every week worked", {}, {}, "28 360000 ADM", "none"},
        {"the first week", make_date(11, 11, 2026), make_date(11, 15, 2026), "21 270000 ADM",
         "7 0 ADM"},
        {"the second week", make_date(11, 18, 2026), make_date(11, 22, 2026), "21 270000 ADM",
         "7 0 ADM"},
        {"the third week", make_date(11, 25, 2026), make_date(11, 29, 2026), "21 270000 ADM",
         "7 0 ADM"},
        {"the fourth week", make_date(12, 2, 2026), make_date(12, 6, 2026), "21 270000 ADM",
         "7 0 ADM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM APE WHERE EMPLEADO = 'E008'"));
        if (c.absent) {
            ASSERT_TRUE(demo::put_absence({"E008", "LNS", "AUS-E008", c.absent, 7}));
        }
        place(weeks);
        dates(make_date(11, 8, 2026), make_date(12, 11, 2026));
        position("0020");
        LQE.CCOSTO = "ADM";
        GLO.F_INICIAL = make_date(11, 9, 2026);
        const std::size_t before = trace().size();
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
        EXPECT_EQ(lines_of("0030"), c.lost);
        for (const rt::Date sunday : {make_date(11, 15, 2026), make_date(11, 22, 2026),
                                      make_date(11, 29, 2026), make_date(12, 6, 2026)}) {
            EXPECT_EQ(traced_after(before, " BuscarSD domingo " + rt::format_date(sunday, "@D6.")),
                      sunday == c.sunday_lost)
                << rt::format_date(sunday, "@D6.");
        }
    }
}

// The holiday road: the 8th valued at the payroll of Sunday the 6th (two cost centres, one
// line each with the header's cost centre), or at 75 % of that day's settlement lines of
// the grouping, in their cost centre and dated with "Ldf:LiqIndiv"; with "Ldf:CalDias" "C"
// and a shift's stretch ("A"), only the holidays from the shift's start.
TEST_F(SundaysTest, TheHolidayRoad) {
    for (const auto& [centre, hours, value] : std::vector<std::tuple<const char*, double, double>>{
             {"VEN", 8, 60000}, {"ADM", 4, 30000}}) {
        demo::MovementRow m;
        m.employee = "E008";
        m.concept_code = "0030";
        m.hours = hours;
        m.value = value;
        m.settlement_date = make_date(12, 6, 2026);
        m.cost_centre = centre;
        ASSERT_TRUE(demo::put_movement(m)) << rt::driver_message();
    }
    ASSERT_TRUE(demo::put_grouping({"FEST", "0001", "Devengos del festivo"}));
    struct Case {
        const char* what;
        Settings settings;
        const char* line;
        const char* dated;
        const char* shift;  // "A": the stretch from the shift's start to the retirement date
        rt::Date shift_start;
    };
    const Settings road = {{"Ldf:ControlSemLab", "F"}, {"Ldf:TiposdeDias", "F"}};
    const Settings by_shift = road + Settings{{"Ldf:CPTDOM", "0030"}, {"Ldf:CalDias", "C"}};
    const std::vector<Case> cases = {
        {"at the Sunday's payroll",
         road + Settings{{"Ldf:CPTDOM", "0030"}},
         "4 30000 ADM 8 60000 ADM",
         "",
         "",
         {}},
        {"by the key without prefix",
         road + Settings{{"CPTDOM", "0030"}},
         "4 30000 ADM 8 60000 ADM",
         "",
         "",
         {}},
        {"no concept", road, "none", "", "", {}},
        {"at the day's settlement lines",
         road + Settings{{"Ldf:CPTDOM", "FEST"}, {"Ldf:RevFest", "S"}, {"Ldf:FactorDomTrab", "75"}},
         "0 75000 ADM",
         "",
         "",
         {}},
        {"at the day's settlement lines, dated in their cost centre",
         road + Settings{{"Ldf:CPTDOM", "FEST"},
                         {"Ldf:RevFest", "S"},
                         {"Ldf:FactorDomTrab", "75"},
                         {"Ldf:LiqIndiv", "S"}},
         "0 75000 VEN",
         "20261208",
         "",
         {}},
        {"a shift's stretch from the 1st", by_shift, "4 30000 ADM 8 60000 ADM", "", "a",
         make_date(12, 1, 2026)},
        {"a shift's stretch from the 9th: the holiday before it", by_shift, "none", "", "A",
         make_date(12, 9, 2026)},
        {"no shift's stretch", by_shift, "4 30000 ADM 8 60000 ADM", "", "", make_date(12, 9, 2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings);
        ZELOT::MOD.TIPCPR = c.shift;
        ZELOT::MOD.FCH_INI_TUR = c.shift_start;
        sundays({make_date(11, 29, 2026), make_date(12, 6, 2026), make_date(12, 13, 2026)});
        demo::SettlementLineRow l;
        l.header = header;
        l.employee = "E008";
        l.retired = make_date(12, 11, 2026);
        l.concept_code = "0001";
        l.value = 100000;
        l.cost_centre = "VEN";
        ASSERT_TRUE(demo::put_settlement_line(l)) << rt::driver_message();
        ASSERT_TRUE(db().exec("UPDATE LQD SET F_RELIQ = '20261208' WHERE CNS_LQE = " +
                              std::to_string(header) + " AND CONCEPTO = '0001'"));
        LQD.clear();
        GLO.W_CCOSTO = "";
        WEP.FECHA = rt::Date{};
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
        EXPECT_EQ(testkit::query_value("SELECT F_RELIQ FROM LQD WHERE CNS_LQE = " +
                                       std::to_string(header) + " AND CONCEPTO = '0020'"),
                  c.dated);
        EXPECT_EQ(LQE.CCOSTO.clip(), "ADM");
    }
    ZELOT::MOD.TIPCPR = "";
    ZELOT::MOD.FCH_INI_TUR = {};
}

// The labour road: Sunday the 6th valued at the average daily labour earnings of 30
// November to 5 December (50,000 on Monday and 70,000 on Tuesday in one cost centre, 30,000
// on Tuesday in another: 2 days, 75,000), split 60,000 and 15,000; the Sunday of the 13th
// is outside the stretch; a week with an absence of "AgrupAPE" pays nothing.
TEST_F(SundaysTest, TheLabourRoad) {
    ASSERT_NO_FATAL_FAILURE(put_labour_week());
    // An unpaid leave on Wednesday 2 December, of an absence type of the grouping's concept.
    ASSERT_TRUE(demo::put_absence_type(
        {"LNS", "Licencia de la semana", "N", "S", "S", 7, 7, "0040", "", ""}));
    ASSERT_TRUE(demo::put_grouping({"APEX", "0040", "Ausencias que quitan el domingo"}));
    ASSERT_TRUE(demo::put_absence({"E008", "LNS", "AUS-E008", make_date(12, 2, 2026), 7}));
    struct Case {
        const char* what;
        Settings settings;
        const char* line;
    };
    const Settings road = {
        {"Ldf:ControlSemLab", "S"}, {"Ldf:TiposdeDias", "D"}, {"Ldf:AgrupLabor", "LABR"}};
    const std::vector<Case> cases = {
        {"the week's average", road, "0 15000 BOD 0 60000 VEN"},
        {"no labour grouping", {{"Ldf:ControlSemLab", "S"}, {"Ldf:TiposdeDias", "D"}}, "none"},
        {"nothing loaded",
         {{"Ldf:ControlSemLab", "S"}, {"Ldf:TiposdeDias", "D"}, {"Ldf:AgrupLabor", "N"}},
         "none"},
        {"a week with an absence", road + Settings{{"Ldf:TumDomAPE", "S"}, {"AgrupAPE", "APEX"}},
         "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.settings);
        sundays({make_date(11, 29, 2026), make_date(12, 6, 2026), make_date(12, 13, 2026)});
        LDF29();
        EXPECT_EQ(lines_of("0020"), c.line);
        EXPECT_EQ(LQE.CCOSTO.clip(), "ADM");
    }
}

// A settlement computed four months after the last payment (the run on 1 April 2027, whose
// own Sundays start in January): the labour road, run by the settlement for its concept,
// still pays Sunday the 6th of the stretch, as the run adds the Sundays of the header's own
// stretch; the earnings of its week as in the labour road above.
TEST_F(SundaysTest, ASettlementComputedMonthsLaterPaysItsSundays) {
    ASSERT_NO_FATAL_FAILURE(put_labour_week());
    ASSERT_TRUE(db().exec("UPDATE CPT SET POL_DEF = 'LDF29' WHERE CONCEPTO = '0020'"));
    load_buffers();
    for (const auto& [name, value] : Settings{
             {"Ldf:ControlSemLab", "S"}, {"Ldf:TiposdeDias", "D"}, {"Ldf:AgrupLabor", "LABR"}}) {
        put_variable("0020", name, value);
    }
    rt::set_today(make_date(4, 1, 2027));
    run_header(header, "0020");
    EXPECT_TRUE(computed(header));
    EXPECT_EQ(lines_of("0020"), "0 15000 BOD 0 60000 VEN");
}

// A statement the database refuses under the web host: a trace line and a counted
// failure, the road goes on with no rows.
TEST_F(SundaysTest, ARefusedStatementIsAFailure) {
    place({{"Ldf:ControlSemLab", "F"}, {"Ldf:TiposdeDias", "F"}, {"Ldf:CPTDOM", "0030"}});
    sundays({make_date(12, 6, 2026)});
    ASSERT_TRUE(db().exec("ALTER TABLE MLQ RENAME TO MLQ_APARTE"));
    const long failures = rt::failure_count();
    LDF29();
    ASSERT_TRUE(db().exec("ALTER TABLE MLQ_APARTE RENAME TO MLQ"));
    EXPECT_EQ(rt::failure_count(), failures + 1);
    EXPECT_TRUE(traced(" error "));
    EXPECT_EQ(lines_of("0020"), "none");
}

// No last payment: the trace line, nothing counted, no line.
TEST_F(SundaysTest, NoLastPayment) {
    place({{"Ldf:TiposdeDias", "D"}});
    LQE.F_ULP = rt::Date{};
    LDF29();
    EXPECT_TRUE(traced("Indique ultimo pago de nomina LDF29"));
    EXPECT_EQ(lines_of("0020"), "none");
}

}  // namespace
