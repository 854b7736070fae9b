// The vacation policy's selection of the records, the hours of an entry and its average
// date, on Gloria Rojas (E007) in the first fortnight of December 2026.
#include <gtest/gtest.h>

#include <string>

#include "common/salary.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/vsy.h"
#include "demo/average.h"
#include "payroll/policies/vacation/lq034.h"
#include "payroll/ruvak.h"
#include "run_kit.h"
#include "runtime/dates.h"

namespace {

using rt::make_date;
using vacation_pay::Lq034;
using vacation_pay::QvacEntry;

class VacationSelectionTest : public run_kit::PolicyTest {
  protected:
    void SetUp() override {
        PolicyTest::SetUp();
        period("1");
        prepare("E007");
        TBC.POL_PERIOD = "LQ034";
        TBC.POL_RESTRIC = "";
    }
};

// One vacation record in VAC's buffer, in time from 3 to 10 December unless a case changes it.
struct Record {
    const char* state = "1";
    const char* money = "";
    const char* parts = "";
    const char* additional = "";
    const char* paid_in = "";  // "AAAAMMP": the pay period the record names
    rt::Date leave = make_date(12, 3, 2026), back = make_date(12, 10, 2026);
};

void load(const Record& r) {
    VAC.clear();
    VAC.EMPLEADO = "E007";
    VAC.ANO = 2026;
    VAC.CNS = 1;
    VAC.ESTADO = r.state;
    VAC.IND_DINERO = r.money;
    if (std::string(r.money) == "1") {
        VAC.DIAS_DIN = 4;
        VAC.F_ID = make_date(12, 11, 2026);
        VAC.F_FD = make_date(12, 14, 2026);
    }
    VAC.TIPO_PAG = r.parts;
    VAC.INDIAD = r.additional;
    const std::string period = r.paid_in;
    if (!period.empty()) {
        VAC.INDPER = "1";
        VAC.ANOP = period.substr(0, 4);
        VAC.MESP = period.substr(4, 2);
        VAC.PRDP = period.substr(6);
    }
    VAC.F_SAL_R = r.leave;
    VAC.F_REG_R = r.back;
    VAC.F_SAL_P = r.leave;
    VAC.DIAS_VAC = 6;
}

TEST_F(VacationSelectionTest, EachRecordIsPaidAsItsStateAndTheConceptsVariablesSay) {
    struct Case {
        const char* what;
        Record record;
        const char* pagvadi;  // "PagVaDi" (the driver makes blank "T")
        const char* extras;   // "PagExtras"
        const char* prim;     // "PagPrimPVac"
        const char* kind;     // "TipoPag"
        const char* prdi;     // "PagPrDi"
        int pay, premium;     // -1: no entry
        const char* type;
    } cases[] = {
        {"en tiempo", {}, "T", "", "", "", "", 1, 1, "N"},
        {"estado 2 sin pago por partes", {.state = "2"}, "T", "", "", "", "", -1, 0, ""},
        {"estado 3", {.state = "3"}, "T", "", "", "", "", -1, 0, ""},
        {"dinero con T", {.state = "", .money = "1"}, "T", "", "", "", "", -1, 0, ""},
        {"dinero con S", {.state = "", .money = "1"}, "S", "", "", "", "", 2, 0, "N"},
        {"dinero con S y prima", {.state = "", .money = "1"}, "S", "", "", "", "S", 2, 2, "N"},
        {"C: tiempo sobre dinero", {.money = "1"}, "C", "", "", "", "", 1, 1, "N"},
        {"G: dinero sobre tiempo", {.money = "1"}, "G", "", "", "", "S", 2, 2, "N"},
        {"G: tiempo sin dinero", {}, "G", "", "", "", "", 1, 1, "N"},
        {"periodo asignado", {.paid_in = "2026121"}, "T", "", "", "", "", 1, 1, "N"},
        {"otro periodo asignado", {.paid_in = "2026122"}, "T", "", "", "", "", -1, 0, ""},
        {"adicional en tiempo", {.additional = "X"}, "T", "E", "", "", "E", 3, 3, "E"},
        {"E no paga normales", {}, "T", "E", "", "", "", -1, 0, ""},
        {"adicional en dinero",
         {.money = "1", .additional = "X"},
         "T",
         "ED",
         "",
         "",
         "",
         4,
         0,
         "E"},
        {"adicional no pagado", {.additional = "X"}, "T", "N", "", "", "", -1, 0, ""},
        {"TipoPag N sin adicionales", {.additional = "X"}, "T", "", "", "N", "", -1, 0, ""},
        {"adicional como normal", {.additional = "X"}, "T", "", "", "", "", 1, 1, "N"},
        {"por partes estado 2", {.state = "2", .parts = "S"}, "T", "", "", "", "", 1, 1, "N"},
        {"E: solo la prima", {}, "T", "", "E", "", "", -1, 0, ""},
        {"NP sin prima", {}, "T", "", "NP", "", "", 1, 0, "N"},
        // A part in state 2 whose days taken differ from its days loses the premium.
        {"S con T", {.state = "2", .parts = "S"}, "T", "", "S", "", "", 1, 0, "N"},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.PAGVADI = c.pagvadi;
        p.TBC.PAGEXTRAS = c.extras;
        p.TBC.PAGPRIMPVAC = c.prim;
        p.TBC.TIPOPAG = c.kind;
        p.TBC.PAGPRDI = c.prdi;
        load(c.record);
        p.VALIDA_VAC();
        if (c.pay < 0) {
            EXPECT_EQ(p.QVAC.records(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(p.QVAC.records(), 1) << c.what;
        const QvacEntry& e = p.QVAC.entry(1);
        EXPECT_EQ(e.PAGVAC, c.pay) << c.what;
        EXPECT_EQ(e.WPPRIMAV, c.premium) << c.what;
        EXPECT_EQ(e.TIPO.str(), c.type) << c.what;
    }
}

// A record paid in parts gets the part of the period it covers; one not paid in parts
// keeps its own dates; a leave after the period waits.
TEST_F(VacationSelectionTest, AnEntryInPartsIsCutToThePeriod) {
    struct Case {
        const char* parts;
        rt::Date leave, back;
        int entries;
        rt::Date from, to;
    } cases[] = {
        {"S", make_date(11, 20, 2026), make_date(12, 20, 2026), 1, make_date(12, 1, 2026),
         make_date(12, 16, 2026)},
        {"", make_date(11, 20, 2026), make_date(12, 20, 2026), 1, make_date(11, 20, 2026),
         make_date(12, 20, 2026)},
        {"S", make_date(12, 16, 2026), make_date(12, 20, 2026), 0, {}, {}},
        {"S", make_date(11, 2, 2026), make_date(11, 20, 2026), 0, {}, {}},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.PAGVADI = "T";
        load({.parts = c.parts, .leave = c.leave, .back = c.back});
        p.VALIDA_VAC();
        ASSERT_EQ(p.QVAC.records(), c.entries) << c.leave;
        if (c.entries == 0) continue;
        EXPECT_EQ(p.QVAC.entry(1).F_SAL_R, c.from) << c.leave;
        EXPECT_EQ(p.QVAC.entry(1).F_REG_R, c.to) << c.leave;
        EXPECT_EQ(p.QVAC.entry(1).FSALR_I, c.leave.day_number());
    }
    // In the second fortnight a return on the 31st moves to the 1st unless "OperacionDia"
    // is "SR".
    period("2");
    for (const char* operation : {"", "SR"}) {
        Lq034 p;
        p.TBC.PAGVADI = "T";
        p.TBC.OPERACIONDIA = operation;
        load({.parts = "S", .leave = make_date(12, 20, 2026), .back = make_date(12, 31, 2026)});
        p.VALIDA_VAC();
        ASSERT_EQ(p.QVAC.records(), 1);
        const bool moves = std::string(operation).empty();
        EXPECT_EQ(p.QVAC.entry(1).F_REG_R, moves ? make_date(1, 1, 2027) : make_date(12, 31, 2026));
        EXPECT_EQ(p.MOVERREGRESO, moves ? 2 : 0);
    }
}

// With "RevEnVac" "S" a part-payment record in state 2 that is still running (return after
// the period) is paid when it left before the period, or when the pay period it names is
// already past.
TEST_F(VacationSelectionTest, APastPayPeriodMakesARunningRecordPayable) {
    struct Case {
        rt::Date leave;
        const char* paid_in;
        int entries;
    } cases[] = {
        {make_date(11, 25, 2026), "2026112", 1},
        {make_date(12, 5, 2026), "2026112", 1},
        {make_date(12, 5, 2026), "2026121", 0},
        {make_date(12, 5, 2026), "2026122", 0},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.TBC.PAGVADI = "T";
        p.TBC.REVENVAC = "S";
        RUVAK::MOD.TIPOPERIODO = "";
        GLO.W_VAC = 1;
        load({.state = "2",
              .parts = "S",
              .paid_in = c.paid_in,
              .leave = c.leave,
              .back = make_date(12, 20, 2026)});
        p.VALIDA_VAC();
        EXPECT_EQ(p.QVAC.records(), c.entries) << c.leave << " " << c.paid_in;
        EXPECT_EQ(CPR.PERIODO.clip(), "1");  // the current period is back in the buffer
    }
}

TEST_F(VacationSelectionTest, ALeaveOnThursdayOrFridayIsASpecialVacation) {
    // 3 December 2026 is a Thursday.
    const struct {
        rt::Date leave;
        const char* rule;
        int special;
    } cases[] = {{make_date(12, 3, 2026), "S", 1},
                 {make_date(12, 4, 2026), "S", 1},
                 {make_date(12, 5, 2026), "S", 0},
                 {make_date(12, 4, 2026), "", 0}};
    for (const auto& c : cases) {
        Lq034 p;
        p.TBC.PAGVADI = "T";
        p.TBC.POLESP = c.rule;
        load({.leave = c.leave});
        p.VALIDA_VAC();
        ASSERT_EQ(p.QVAC.records(), 1);
        EXPECT_EQ(p.QVAC.entry(1).ESPECIAL, c.special) << c.leave << " " << c.rule;
    }
}

// Entries of one kind merge when one leaves on the day the one before returns; a gap of a
// day or another kind keeps them apart.
TEST_F(VacationSelectionTest, EntriesThatFollowEachOtherBecomeOne) {
    Lq034 p;
    auto add = [&](rt::Date leave, rt::Date back, std::uint8_t pay, const char* money,
                   double money_days) {
        QvacEntry e;
        e.ESTADO = "1";
        e.PAGVAC = pay;
        e.WPPRIMAV = 1;
        e.IND_DINERO = money;
        e.DIAS_DIN = money_days;
        e.F_SAL_R = leave;
        e.F_REG_R = back;
        p.QVAC.buffer = e;
        p.QVAC.add();
    };
    add(make_date(12, 8, 2026), make_date(12, 12, 2026), 1, "", 0);
    add(make_date(12, 13, 2026), make_date(12, 15, 2026), 1, "", 0);  // a day's gap
    add(make_date(12, 1, 2026), make_date(12, 8, 2026), 1, "", 0);
    add(make_date(12, 1, 2026), make_date(12, 5, 2026), 2, "", 0);  // another kind
    p.BUSCAR_CONTINUIDAD();
    ASSERT_EQ(p.QVAC.records(), 3);
    EXPECT_EQ(p.Unifico, 1);
    EXPECT_EQ(p.QVAC.entry(1).F_SAL_R, make_date(12, 1, 2026));
    EXPECT_EQ(p.QVAC.entry(1).F_REG_R, make_date(12, 12, 2026));
    // The merged entries are kept in leave order.
    EXPECT_EQ(p.QVAC.entry(2).PAGVAC, 2);
    EXPECT_EQ(p.QVAC.entry(3).F_SAL_R, make_date(12, 13, 2026));

    // Money days of the merged entry add up.
    Lq034 m;
    p.QVAC.free();
    add(make_date(12, 1, 2026), make_date(12, 4, 2026), 1, "1", 2);
    add(make_date(12, 4, 2026), make_date(12, 9, 2026), 1, "1", 3);
    m.QVAC = p.QVAC;
    m.BUSCAR_CONTINUIDAD();
    ASSERT_EQ(m.QVAC.records(), 1);
    EXPECT_DOUBLE_EQ(m.QVAC.entry(1).DIAS_DIN, 5);
    EXPECT_EQ(m.QVAC.entry(1).F_REG_R, make_date(12, 9, 2026));
}

// Gloria Rojas's record of the demo: in time, 14 to 21 December, back on the 22nd, named
// for this fortnight.
TEST_F(VacationSelectionTest, TheDemoRecordOfGloriaRojasIsSelectedForTheFortnight) {
    Lq034 p;
    p.TBC.PAGVADI = "T";
    p.VEREXTRAS();
    ASSERT_EQ(p.QVAC.records(), 1);
    const QvacEntry& e = p.QVAC.entry(1);
    EXPECT_EQ(e.PAGVAC, 1);
    EXPECT_EQ(e.F_SAL_R, make_date(12, 14, 2026));
    EXPECT_EQ(e.F_REG_R, make_date(12, 22, 2026));
    // 8 days of 7 hours.
    p.QVAC.get(1);
    p.pagvac = 1;
    p.LIQUIDAR_();
    EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, 56);
}

TEST_F(VacationSelectionTest, AnEntrysHoursComeFromItsDaysWithoutTheThirtyFirsts) {
    const double day = TNM.HRS_DIA * O_FACTOR(EMP.JORNADA.str());
    struct Case {
        const char* what;
        std::uint8_t pay;
        rt::Date leave, back;
        const char* vac31;
        const char* days_taken;  // "PagaDiasT"
        const char* factor;      // "AplicFactJor"
        double hours;
    } cases[] = {
        {"quincena", 1, make_date(3, 1, 2026), make_date(3, 16, 2026), "", "", "", 15 * day},
        {"con el 31", 1, make_date(3, 20, 2026), make_date(4, 5, 2026), "", "", "", 16 * day},
        {"sin el 31", 1, make_date(3, 20, 2026), make_date(4, 5, 2026), "1", "", "", 15 * day},
        {"regreso el 31", 1, make_date(3, 20, 2026), make_date(3, 31, 2026), "1", "", "", 11 * day},
        {"dias de la vacacion", 3, make_date(3, 20, 2026), make_date(4, 5, 2026), "1", "S", "",
         6 * day},
        {"dinero", 2, {}, {}, "", "", "", 4 * TNM.HRS_DIA},
        {"dinero con jornada", 4, {}, {}, "", "", "S", 4 * day},
    };
    for (const Case& c : cases) {
        Lq034 p;
        p.QVAC.buffer.F_SAL_R = c.leave;
        p.QVAC.buffer.F_REG_R = c.back;
        p.QVAC.buffer.DIAS_VAC = 6;
        p.QVAC.buffer.DIAS_DIN = 4;
        p.pagvac = c.pay;
        p.TBC.VAC31 = c.vac31;
        p.TBC.PAGADIAST = c.days_taken;
        p.TBC.APLICFACTJOR = c.factor;
        GLO.W_HRS_LIQ = 0;
        p.LIQUIDAR_();
        EXPECT_DOUBLE_EQ(GLO.W_HRS_LIQ, c.hours) << c.what;
    }
    // A day-31 mode left by an earlier entry posts no day-31 line for an entry without one.
    Lq034 p;
    p.QVAC.buffer.F_SAL_R = make_date(12, 1, 2026);
    p.QVAC.buffer.F_REG_R = make_date(12, 5, 2026);
    p.pagvac = 1;
    p.PAGDIA31 = 1;
    p.PROMMES = 3'000'000;
    p.TBC.CPTDIA31 = "0141";
    p.LIQUIDAR_();
    EXPECT_EQ(GLO.QMLQ.records(), 0);
    EXPECT_EQ(p.PAGDIA31, 0);
}

TEST_F(VacationSelectionTest, AnEmployeeOnIntegralSalaryIsPaidOnlyWithPagSalInt) {
    EMP.REL_LABORAL = VSY.REL_SALIN.str();
    for (const char* allowed : {"", "s", "S"}) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "PagSalInt", allowed);
        Lq034 p;
        p.QVAC.buffer.F_SAL_R = make_date(12, 1, 2026);
        p.QVAC.buffer.F_REG_R = make_date(12, 5, 2026);
        p.pagvac = 1;
        GLO.W_HRS_LIQ = 0;
        p.LIQUIDAR_();
        EXPECT_EQ(GLO.W_HRS_LIQ > 0, std::string(allowed) == "S") << allowed;
    }
}

// The average date: the leave, the period's first day less "DiasMenos" for money, the month
// before the earliest leave ("MA"), the period's end ("PA"), a day less and a shorter year
// for vacations before a full year of service.
TEST_F(VacationSelectionTest, TheAverageDateFollowsUltPerCer) {
    struct Case {
        const char* what;
        std::uint8_t pay;
        rt::Date leave;
        const char* rule;
        const char* calendar;
        std::int32_t days_less;
        rt::Date expected, first, last;
    } cases[] = {
        {"salida", 1, make_date(12, 14, 2026), "", "C", 0, make_date(12, 14, 2026), {}, {}},
        {"dinero", 2, make_date(12, 14, 2026), "", "C", 5, make_date(11, 26, 2026), {}, {}},
        {"dinero adicional",
         4,
         make_date(12, 14, 2026),
         "",
         "C",
         5,
         make_date(12, 14, 2026),
         {},
         {}},
        {"MA en enero", 1, make_date(1, 10, 2026), "MA", "C", 0, make_date(12, 30, 2025),
         make_date(12, 1, 2025), make_date(1, 10, 2026)},
        {"MA calendario", 1, make_date(1, 10, 2026), "ma", "J", 0, make_date(12, 31, 2025),
         make_date(12, 1, 2025), make_date(1, 10, 2026)},
        {"MAP", 1, make_date(1, 10, 2026), "MAP", "C", 0, make_date(11, 30, 2026),
         make_date(11, 1, 2026), make_date(11, 30, 2026)},
        {"PA", 1, make_date(12, 14, 2026), "PA", "C", 0, make_date(12, 15, 2026), {}, {}},
    };
    for (const Case& c : cases) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "UltPerCer", c.rule);
        Lq034 p;
        p.FSALR = 99999;
        p.QVAC.buffer.F_SAL_R = c.leave;
        p.pagvac = c.pay;
        p.TBC.CALENDARIO = c.calendar;
        p.TBC.DIASMENOS = c.days_less;
        p.TBC.VLR_1 = 360;
        p.CALCULAR_FECHA_PARA_PROMEDIO();
        EXPECT_EQ(p.FechaProm, c.expected) << c.what;
        if (c.first) {
            EXPECT_EQ(p.FchIni, c.first) << c.what;
            EXPECT_EQ(p.FchFnl, c.last) << c.what;
        }
    }
    // "MA" over two entries takes the earlier leave for both.
    run_kit::put_variable(TBC.CONCEPTO.str(), "UltPerCer", "MA");
    Lq034 p;
    p.FSALR = 99999;
    p.TBC.CALENDARIO = "C";
    p.pagvac = 1;
    p.QVAC.buffer.F_SAL_R = make_date(11, 20, 2026);
    p.CALCULAR_FECHA_PARA_PROMEDIO();
    p.QVAC.buffer.F_SAL_R = make_date(12, 3, 2026);
    p.CALCULAR_FECHA_PARA_PROMEDIO();
    EXPECT_EQ(p.FechaProm, make_date(10, 30, 2026));
    EXPECT_EQ(p.FchFnl, make_date(11, 20, 2026));

    // 200 commercial days of service: one day less and a year of 200 days.
    run_kit::put_variable(TBC.CONCEPTO.str(), "UltPerCer", "");
    Lq034 early;
    EMP.F_ANTIGUEDAD = make_date(5, 24, 2026);
    early.TBC.CALENDARIO = "C";
    early.TBC.VACANTICIPOS = "S";
    early.TBC.VLR_1 = 360;
    early.pagvac = 1;
    early.QVAC.buffer.F_SAL_R = make_date(12, 14, 2026);
    early.CALCULAR_FECHA_PARA_PROMEDIO();
    EXPECT_DOUBLE_EQ(early.DiasTrb, 200);
    EXPECT_EQ(early.FechaProm, make_date(12, 13, 2026));
    EXPECT_DOUBLE_EQ(early.TBC.VLR_1, 200);
}

TEST_F(VacationSelectionTest, TheAveragingYearDefaultsByTheCalendar) {
    for (const auto& [calendar, year] : {std::pair{"", 360.0}, {"J", 365.0}, {"C", 360.0}}) {
        run_kit::put_variable(TBC.CONCEPTO.str(), "Calendario", calendar);
        Lq034 p;
        p.QVAC.buffer.F_SAL_R = make_date(12, 14, 2026);
        p.pagvac = 1;
        p.SALARIO_();
        EXPECT_DOUBLE_EQ(p.TBC.VLR_1, year) << calendar;
        EXPECT_EQ(p.TBC.CALENDARIO.str(), std::string(*calendar ? calendar : "C"));
    }
}

// "RespFSalIni" "B": the leave of another vacation paid in the same pay period (another
// state, year and sequence) becomes the average date; alone, the first leave stays.
TEST_F(VacationSelectionTest, AnotherVacationOfThePayPeriodGivesTheAverageDate) {
    auto entry = [](Lq034& p) {
        p.TBC.RESPFSALINI = "B";
        p.TBC.CALENDARIO = "C";
        p.pagvac = 1;
        p.F_SALINI = make_date(12, 14, 2026).day_number();
        QvacEntry& e = p.QVAC.buffer;
        e.F_SAL_R = make_date(12, 14, 2026);
        e.ANOP = "2026";
        e.MESP = "12";
        e.PRDP = "1";
        e.ANO = 2026;
        e.CNS = 1;
        e.ESTADO = "1";
    };
    Lq034 alone;
    entry(alone);
    alone.CALCULAR_FECHA_PARA_PROMEDIO();
    EXPECT_EQ(alone.TOTALVAC, 1);
    EXPECT_EQ(alone.FechaProm, make_date(12, 14, 2026));

    demo::VacationRow other;
    other.employee = "E007";
    other.year = 2025;
    other.sequence = 2;
    other.leave = make_date(12, 2, 2026);
    other.back = make_date(12, 5, 2026);
    other.days = 3;
    other.state = "3";
    other.paid_year = "2026";
    other.paid_month = "12";
    other.paid_period = "1";
    ASSERT_TRUE(demo::put_vacation(other));
    Lq034 two;
    entry(two);
    two.CALCULAR_FECHA_PARA_PROMEDIO();
    EXPECT_EQ(two.TOTALVAC, 2);
    EXPECT_EQ(two.FechaProm, make_date(12, 2, 2026));
    EXPECT_EQ(two.FECHASALARIO, make_date(12, 2, 2026));
    // Entries already joined make no search.
    Lq034 joined;
    entry(joined);
    joined.Unifico = 1;
    joined.CALCULAR_FECHA_PARA_PROMEDIO();
    EXPECT_EQ(joined.FechaProm, make_date(12, 14, 2026));
    EXPECT_EQ(joined.sql_failures, 0u);
}

}  // namespace
