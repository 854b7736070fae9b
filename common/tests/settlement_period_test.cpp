// The period a final settlement falls in, and the social-security validity days.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/nom.h"
#include "data/tables/nvn.h"
#include "data/tables/nvs.h"
#include "data/tables/vld.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/movement.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

constexpr const char* kSettlementPeriodTestEmployee = "E200";
// The search reads its Ldf: switches for the concept in TBC, so variable() stores them under this
// same code.
constexpr const char* kSettlementPeriodTestConcept =
    "0500";  // the settlement concept being computed
// A date the procedures must replace or keep.
constexpr rt::Date kSomeDate = rt::Date::from_day_number(1);

// O_PERIODOS takes a date, a trace flag and the kind of search, and answers through globals: ANO,
// MES and PRD for the period, F_INICIAL and F_FINAL for its days. The tests store switches, spoil
// those globals with scribble() where a leftover could hide a mistake, run the search and compare
// found().
class SettlementPeriodTest : public testkit::DbTest {
  protected:
    // The employee's payroll type and class, 01 and 01, select the calendar to search. The stored
    // fortnights make December 2026 the first open month, which the expected results below depend
    // on.
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.QCVR.free();
        GLO.TAB_C.buffer = TabCEntry{};
        TBC.CONCEPTO = kSettlementPeriodTestConcept;
        EMP.clear();
        EMP.EMPLEADO = kSettlementPeriodTestEmployee;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        NOM.clear();
        LQE.clear();
        VLD.clear();
        // The fortnights of 2025 and 2026, closed up to November 2026.
        ASSERT_TRUE(demo::put_fortnights(2025)) << rt::driver_message();
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
    }

    static void variable(const std::string& name, const std::string& value) {
        ASSERT_TRUE(
            demo::put_concept_variable({kSettlementPeriodTestConcept, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // Stores a period beside the fortnights. A blank state makes an open one, as the search for
    // open periods finds it; kind "F" marks a special period.
    static void period(const char* year, const char* month, const char* prd, rt::Date first,
                       rt::Date last, const char* state, const char* kind) {
        demo::PeriodRow p;
        p.year = year;
        p.month = month;
        p.period = prd;
        p.first_day = first;
        p.last_day = last;
        p.state = state;
        p.kind = kind;
        p.accounting_month = month;
        ASSERT_TRUE(demo::put_period(p)) << rt::driver_message();
    }
    // The period globals as one text, and something in them that the search must replace.
    static std::string found() {
        // A search without a result blanks all three globals, which gives "//".
        return GLO.ANO.clip() + "/" + GLO.MES.clip() + "/" + GLO.PRD.clip();
    }
    // Values that no stored period has, so a match afterwards, or a blank, must come from the
    // search itself. The two dates show whether it touched them.
    static void scribble() {
        GLO.ANO = "1999";
        GLO.MES = "01";
        GLO.PRD = "9";
        GLO.F_INICIAL = kSomeDate;
        GLO.F_FINAL = kSomeDate + 1;
    }
    bool traced(const std::string& part) const {
        // Kept in a variable because both iterators must come from the same container.
        auto lines = trace();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// ---- The period search by date --------------------------------------------------------------

TEST_F(SettlementPeriodTest, PeriodByDateByStateAndByTheSearchSwitches) {
    // The defaults leave each switch blank or off, so a row names just what its case turns on.
    struct Case {
        const char* what;
        rt::Date date;
        // 0 looks for open periods, 1 for closed ones, 2 for any state. 3 goes by the employee's
        // novelties and has its own test below.
        std::uint8_t kind;
        const char* found;  // year/month/period; "//" for none
        // Left empty when no period is expected, which also selects the branch of checks in the
        // loop.
        rt::Date first_day{};
        // With "S" the search goes back one day: 1 December becomes 30 November, in the second
        // fortnight of that month.
        const char* retirement_day_included = "";
        // Year, month and period in one text: "2026011" is the first period of January 2026. The
        // reach in months is counted back from it.
        const char* accumulation_period = "";
        // How many months before the accumulation month the search starts. From January 2026 a
        // reach of 4 starts in September 2025 and takes in October; blank and 0 both mean 2 and
        // start in November.
        const char* months_back = "";
        // With "S" an open search that finds nothing tries the closed periods before giving up.
        const char* closed_fallback = "";
        const char* first_open = "";
        rt::Date settled{};
        // At "1" the search uses the header's settlement date in place of the date passed: 20
        // December, not 20 November.
        const char* settlement_date_switch = "0";
    } cases[] = {
        {"an open period holding the date", make_date(12, 10, 2026), 0, "2026/12/1",
         make_date(12, 1, 2026)},
        {"a closed period is no open one", make_date(11, 20, 2026), 0, "//"},
        {"kind 1 takes the closed one", make_date(11, 20, 2026), 1, "2026/11/2",
         make_date(11, 16, 2026)},
        {"kind 2 takes any state", make_date(11, 20, 2026), 2, "2026/11/2",
         make_date(11, 16, 2026)},
        {"a kind above 3 behaves as 0", make_date(11, 20, 2026), 9, "//"},
        {"no period found for an open search before the open months", make_date(3, 5, 2026), 0,
         "//"},
        {"the closed period as the fallback", make_date(11, 20, 2026), 0, "2026/11/2",
         make_date(11, 16, 2026), "", "", "", "S"},
        {"the first open period whatever its dates", make_date(11, 20, 2026), 0, "2026/12/1",
         make_date(12, 1, 2026), "", "", "", "", "S"},
        {"retirement day included: the 1st searches the day before", make_date(12, 1, 2026), 2,
         "2026/11/2", make_date(11, 16, 2026), "S"},
        {"the settlement date replaces the retirement date", make_date(11, 20, 2026), 0,
         "2026/12/2", make_date(12, 16, 2026), "", "", "", "", "", make_date(12, 20, 2026), "1"},
        // The search starts two months before the accumulation month: January reaches back
        // to November of the year before, and not to October.
        {"January reaches November of the year before", make_date(11, 20, 2025), 1, "2025/11/2",
         make_date(11, 16, 2025), "", "2026011"},
        {"January does not reach October", make_date(10, 20, 2025), 1, "//", {}, "", "2026011"},
        {"a reach of 0 months behaves as 2",
         make_date(10, 20, 2025),
         1,
         "//",
         {},
         "",
         "2026011",
         "0"},
        {"a reach of 4 months gets to October", make_date(10, 20, 2025), 1, "2025/10/2",
         make_date(10, 16, 2025), "", "2026011", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VLD.clear();
        ASSERT_TRUE(demo::put_settlement_settings(c.retirement_day_included));
        LQE.clear();
        LQE.PER_PRO_ACUM = c.accumulation_period;
        LQE.F_LIQ = c.settled;
        // Every switch is written again for each case, blanks included, so a setting of the case
        // before cannot stay in force.
        parameter("Vld:FnvnfLiq", c.settlement_date_switch);
        variable("Ldf:MesBusPrd", c.months_back);
        variable("Ldf:PrdCerradoF", c.closed_fallback);
        variable("Ldf:BusPriAbi", c.first_open);
        scribble();
        O_PERIODOS(c.date, 0, c.kind);
        EXPECT_EQ(found(), c.found);
        if (c.first_day) {
            EXPECT_EQ(GLO.F_INICIAL, c.first_day);
            // Reads the period row under the key the search answered with, so the last day and the
            // accounting month are compared with the calendar itself.
            CPR.clear();
            CPR.TIPO_NOM = "01";
            CPR.CLASE_NOM = "01";
            CPR.ANO = GLO.ANO.str();
            CPR.MES = GLO.MES.str();
            CPR.PERIODO = GLO.PRD.str();
            ASSERT_TRUE(CPR.open() && CPR.get(CPR.CPRLLAVE));
            EXPECT_EQ(GLO.F_FINAL, CPR.F_FIN);
            EXPECT_EQ(GLO.MES_CONTABLE, CPR.MES_CONTABLE);
            // Closed here because the check after the loop wants CPR shut, and a table left open
            // by the test would spoil it.
            CPR.close();
        } else {
            // Only the year, month and period are blanked. A caller has to look at those, as the
            // dates may still belong to an earlier search.
            EXPECT_EQ(GLO.F_INICIAL, kSomeDate) << "no period found keeps the period dates";
        }
    }
    // Finding no period is an ordinary answer: it shows no message and counts no failure.
    EXPECT_EQ(ui_->events.size(), 0u);
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_FALSE(CPR.is_open()) << "the tables it opened are closed again";
    EXPECT_FALSE(VLD.is_open());
}

TEST_F(SettlementPeriodTest, TwoPeriodsHoldingTheDateTheFirstForKind2TheLastOtherwise) {
    // A monthly period over the December fortnights.
    period("2026", "12", "3", make_date(12, 1, 2026), make_date(12, 31, 2026), "", "");
    // 10 December lies in the first fortnight and in the monthly period 3. Kind 2 stops at the
    // first match, while the open search goes on and keeps the last, so ending that loop early
    // would change its result.
    O_PERIODOS(make_date(12, 10, 2026), 0, 2);
    EXPECT_EQ(found(), "2026/12/1");
    O_PERIODOS(make_date(12, 10, 2026), 0, 0);
    EXPECT_EQ(found(), "2026/12/3");
    EXPECT_EQ(GLO.F_FINAL, make_date(12, 31, 2026));
}

TEST_F(SettlementPeriodTest, ASpecialPeriodLeadsToTheNextNormalOneWhenAsked) {
    // The payroll's special periods only, and one of them holds the date.
    parameter("O_PrdAct0101", "F");
    period("2026", "11", "5", make_date(11, 18, 2026), make_date(11, 22, 2026), "1", "F");
    O_PERIODOS(make_date(11, 20, 2026), 0, 2);
    // 20 November is also in the normal second fortnight, yet the answer is period 5: the
    // parameter limits the search to kind "F".
    EXPECT_EQ(found(), "2026/11/5");
    // The switch is accepted in lower case. The search then goes past the special period to the
    // next normal one, and the dates move with it.
    variable("Ldf:BusPrdSig", "s");
    O_PERIODOS(make_date(11, 20, 2026), 0, 2);
    EXPECT_EQ(found(), "2026/12/1") << "the first normal period after the special one";
    EXPECT_EQ(GLO.F_INICIAL, make_date(12, 1, 2026));
}

TEST_F(SettlementPeriodTest, TheGlobalsOfTheEmployeesPayrollAreFilledOnlyWhenBlank) {
    GLO.TIPO_NOM = "";
    GLO.CLASE_NOM = "";
    O_PERIODOS(make_date(12, 10, 2026), 0, 0);
    EXPECT_EQ(GLO.TIPO_NOM, "01");
    EXPECT_EQ(GLO.CLASE_NOM, "01");
    // The employee is still in payroll 01, but a value already in the global is kept. A caller
    // that wants the employee's payroll must blank it first.
    GLO.TIPO_NOM = "XX";
    O_PERIODOS(make_date(12, 10, 2026), 0, 0);
    EXPECT_EQ(GLO.TIPO_NOM, "XX");
}

TEST_F(SettlementPeriodTest, ACommercialCalendarHasNoThirtyFirst) {
    NOM.CALENDARIO = "C";
    // The 30th and the 31st fall in the same fortnight, so the period cannot show which day was
    // used. The trace, asked for with the second argument, does.
    O_PERIODOS(make_date(12, 31, 2026), 1, 0);
    EXPECT_EQ(found(), "2026/12/2");
    EXPECT_TRUE(traced(" FchRet$ 30.12.2026 ")) << "the date searched is the 30th";
    EXPECT_TRUE(traced(" Ano Mes Periodo  ENCONTRADO 2026 12 2 Nomina 01 01 O_PERIODOS "));
    EXPECT_TRUE(traced(" fIN o_RERIODOS"));

    // A calendar type of the concept replaces the payroll's.
    variable("Ldf:TipCld", "N");
    O_PERIODOS(make_date(12, 31, 2026), 1, 0);
    EXPECT_TRUE(traced(" FchRet$ 31.12.2026 "));
}

// ---- The period search by the employee's novelties ------------------------------------------

TEST_F(SettlementPeriodTest, ByNoveltiesTheOpenPeriodOfTheNoveltyHoldingTheDate) {
    // A novelty covers the days from its date to its payment date, and the search asks whether the
    // retirement is among them. The period it is stored under is independent of those days.
    auto novelty = [](const char* period, rt::Date from, rt::Date paid) {
        demo::NoveltyRow n;
        n.employee = kSettlementPeriodTestEmployee;
        n.concept_code = "0030";
        n.hours = 2;
        n.date = from;
        n.paid_on = paid;
        n.month = "12";
        n.period = period;
        ASSERT_TRUE(demo::put_novelty(n)) << rt::driver_message();
    };
    const rt::Date retired = make_date(12, 10, 2026);
    // The period the settlement falls back on, in the same year, month and period form: second
    // period of November 2026.
    LQE.PER_PRO_ACUM = "2026112";

    // None yet.
    scribble();
    O_PERIODOS(retired, 0, 3);
    EXPECT_EQ(found(), "//");

    // One novelty of the first fortnight holding the date, one of the second that does not.
    novelty("1", make_date(12, 1, 2026), make_date(12, 15, 2026));
    novelty("2", make_date(12, 16, 2026), make_date(12, 31, 2026));
    // 10 December is within 1 to 15 but not within 16 to 31, so a single period qualifies.
    O_PERIODOS(retired, 0, 3);
    EXPECT_EQ(found(), "2026/12/1");
    EXPECT_EQ(GLO.F_INICIAL, make_date(12, 1, 2026));

    // Another novelty of the second fortnight that holds the date too: the settlement then
    // takes its accumulation period, the dates stay those of the period found first.
    novelty("2", make_date(12, 5, 2026), make_date(12, 20, 2026));
    // Now novelties of periods 1 and 2 both hold the date, which leaves no single answer. The
    // period becomes that of accumulation while the dates stay those of December's first
    // fortnight, so here the two do not describe the same period.
    O_PERIODOS(retired, 1, 3);
    EXPECT_EQ(found(), "2026/11/2");
    EXPECT_EQ(GLO.F_INICIAL, make_date(12, 1, 2026));
    EXPECT_EQ(GLO.F_FINAL, make_date(12, 15, 2026));
    EXPECT_TRUE(traced("O_PERIODOS , ASUMIO PERIODO DE ACUMULACION POR EXISTIR VARIOS 2026112"));
    EXPECT_FALSE(NVN.is_open());
}

// ---- Social-security validity days ---------------------------------------------------------

class ValidityDaysTest : public SettlementPeriodTest {
  protected:
    // The search learns from these stored codes which novelties mean an entry, a retirement and a
    // transfer. Without them no novelty can be recognised.
    void SetUp() override {
        SettlementPeriodTest::SetUp();
        ASSERT_TRUE(demo::put_novelty_codes("ING", "RET", "TDA")) << rt::driver_message();
    }
    // The year and month are those the novelty is reported in, taken from its start unless given,
    // with the month in two digits. They matter on their own: a novelty reported after the current
    // month is not counted.
    static void ss(const char* document, const char* code, rt::Date start,
                   const char* service = "1", const char* year = nullptr,
                   const char* month = nullptr) {
        demo::SocialSecurityNoveltyRow n;
        n.document = document;
        n.code = code;
        n.start = start;
        n.service = service;
        n.year = year ? year : rt::num_text(rt::year_of(start));
        n.month =
            month ? month : rt::format_number(static_cast<double>(rt::month_of(start)), "@N02");
        ASSERT_TRUE(demo::put_social_security_novelty(n)) << rt::driver_message();
    }
    // Fixes the administrator, branch and service, so the cases differ by document and date.
    // Besides the days returned, the call leaves the starting date in GLO.F_I.
    static double days(const char* document, rt::Date retired, std::uint8_t debug = 0) {
        return O_BUSNVS("EPS010", "PRINCIPAL", "1", document, retired, debug);
    }
};

TEST_F(ValidityDaysTest, CommercialDaysFromTheLatestEntryOrTransfer) {
    // An entry in March 2020, retired on the 31st of January (not capped).
    ss("D1", "ING", make_date(3, 15, 2020));
    // An entry inside the current month.
    ss("D2", "ING", make_date(12, 5, 2026));
    // A transfer from another administrator after the entry: the transfer counts.
    ss("D3", "ING", make_date(3, 1, 2021));
    ss("D3", "TDA", make_date(6, 1, 2024));
    // The latest of two entries; a retirement novelty and another service do not count.
    ss("D4", "ING", make_date(1, 10, 2019));
    ss("D4", "ING", make_date(2, 1, 2022));
    ss("D4", "RET", make_date(6, 30, 2025));
    ss("D4", "ING", make_date(11, 1, 2026), "2");
    // An entry reported after the current month (December 2026) is not counted yet.
    ss("D5", "ING", make_date(4, 1, 2023));
    ss("D5", "ING", make_date(1, 2, 2027), "1", "2027", "01");
    // Years count 360 days and months 30, and the starting day itself is not added. For D1, 15
    // March to 15 January is 10 months, and on to the 31st 16 days: 316. D2 goes from the 5th to
    // the 20th of one month: 15.
    struct Case {
        const char* document;
        rt::Date retired;
        double days;
        rt::Date valid_from;
    } cases[] = {
        {"D1", make_date(1, 31, 2021), 10 * 30 + 16, make_date(3, 15, 2020)},
        {"D2", make_date(12, 20, 2026), 15, make_date(12, 5, 2026)},
        {"D3", make_date(12, 11, 2026), 2 * 360 + 6 * 30 + 10, make_date(6, 1, 2024)},
        {"D4", make_date(2, 28, 2026), 4 * 360 + 27, make_date(2, 1, 2022)},
        {"D5", make_date(4, 30, 2026), 3 * 360 + 29, make_date(4, 1, 2023)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // A date no case expects, so the check below shows that the call set it.
        GLO.F_I = kSomeDate;
        EXPECT_EQ(days(c.document, c.retired), c.days);
        EXPECT_EQ(GLO.F_I, c.valid_from);
    }
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_FALSE(NVS.is_open());
}

TEST_F(ValidityDaysTest, WithoutAnEntryOrTransferNoDaysAndATraceLine) {
    // Counting from no date would give some 82,000 days.
    ss("D6", "RET", make_date(6, 30, 2025));
    GLO.F_I = kSomeDate;
    // Zero days come with an empty starting date, so a date left by an earlier call cannot be
    // taken for this employee's.
    EXPECT_EQ(days("D6", make_date(12, 11, 2026)), 0);
    EXPECT_EQ(GLO.F_I, rt::no_date);
    EXPECT_TRUE(traced(" O_BUSNVS sin novedad de ingreso ni de traslado para Docto_ident D6 "));
    EXPECT_EQ(days("NADIE", make_date(12, 11, 2026)), 0);
}

TEST_F(ValidityDaysTest, MissingNoveltyCodesAreReportedAsAFailure) {
    ss("D1", "ING", make_date(3, 15, 2020));
    // The entry novelty is still there; what is gone is the table that says which code is an
    // entry. This must be told apart from an employee without an entry, so it gives a notice and a
    // counted failure.
    ASSERT_TRUE(db().exec("DELETE FROM PSS"));
    GLO.F_I = kSomeDate;
    EXPECT_EQ(days("D1", make_date(1, 31, 2021)), 0);
    EXPECT_EQ(GLO.F_I, rt::no_date);
    ASSERT_EQ(ui_->count(rt::UiEvent::Notice), 1);
    EXPECT_EQ(ui_->events.back().text, "No se pudo abrir el PSS");
    EXPECT_EQ(ui_->events.back().caption, "Revise");
    EXPECT_EQ(rt::failure_count(), 1);

    // Under the web host the same notice is a trace line.
    set_web_host(true);
    // Emptied so that the next check counts the messages of the second call alone.
    ui_->events.clear();
    EXPECT_EQ(days("D1", make_date(1, 31, 2021)), 0);
    EXPECT_EQ(ui_->events.size(), 0u);
    EXPECT_TRUE(traced("No se pudo abrir el PSS"));
    // The host changes where the notice appears, not its weight: the failure is counted in both.
    EXPECT_EQ(rt::failure_count(), 2);
}

TEST_F(ValidityDaysTest, TheDebugStopsAreNoFailuresAndTraceLinesUnderTheWebHost) {
    ss("D1", "ING", make_date(3, 15, 2020));
    // The last argument turns on the debug stops. They show the steps and leave the result at the
    // same 316 days.
    EXPECT_EQ(days("D1", make_date(1, 31, 2021), 1), 316);
    EXPECT_GE(ui_->count(rt::UiEvent::Stop), 4);
    EXPECT_EQ(ui_->events.back().text,
              "Fecha vigencia 15.03.2020 fecha Retiro 31.01.2021 Dias 316");
    // Stops asked for by the debug flag are information, so unlike the missing codes above they
    // leave the failure count at zero.
    EXPECT_EQ(rt::failure_count(), 0);

    set_web_host(true);
    ui_->events.clear();
    EXPECT_EQ(days("D1", make_date(1, 31, 2021), 1), 316);
    EXPECT_EQ(ui_->events.size(), 0u);
    EXPECT_TRUE(traced("Fecha vigencia 15.03.2020 fecha Retiro 31.01.2021 Dias 316"));
    EXPECT_TRUE(traced("Docto_ident D1 Emp_ss EPS010 Sucursal PRINCIPAL Servicio 1"));
}

TEST_F(ValidityDaysTest, TheDemoEmployeeWhoRetiresInDecember) {
    demo::Summary s;
    // The company comes first, as the settlement is made for one of its employees.
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    ASSERT_TRUE(demo::make_settlement_demo()) << "made again over itself: " << rt::driver_message();
    // Hugo Mejía moved to his administrator in June 2024 and retires on 11 December 2026.
    EXPECT_EQ(days("1010000008", make_date(12, 11, 2026)), 910);
    EXPECT_EQ(GLO.F_I, make_date(6, 1, 2024));

    // His settlement falls in the first fortnight of December.
    EMP.clear();
    EMP.EMPLEADO = "E008";
    EMP.TIPO_NOM = "01";
    EMP.CLASE_NOM = "01";
    O_PERIODOS(make_date(12, 11, 2026), 0, 0);
    EXPECT_EQ(found(), "2026/12/1");
}

}  // namespace
