// An employee hired and retired more than once in the month: the line cut into one line per
// employment interval, valued from the novelty or prorated from the month's bases, with its
// indicators, dates and the suspensions that fall inside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/tables/cat.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/tcot.h"
#include "lines_fixture.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using tosk4_test::Lines;

// A year without minimums: the figures stay as computed.
rt::Date dec(long day) {
    return make_date(12, day, 2010);
}

struct IncomeRetirement : Lines {
    std::int32_t base = 0;  // the employee's row

    void SetUp() override {
        Lines::SetUp();
        in_selection("E1");
        TOSK4::VAR.ANO_A = "2010";
        w.P.Autol_NuevRedon = "N";
        w.P.Tosk_Aplica_CREE = "N";
        w.P.TOSK4_PropDliIR = "V";
        w.P.Tosk4_ParafAjustMin = "N";
        w.OPERADOR = "3";
        PSS.NOVED_VST = "VST";
        CAT.clear();
        CAT.CNSCAT = december;
        CAT.ANO = "2010";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "E";
        CAT.F_FIN = dec(31);
        for (const char* t : {"AS1", "20"}) {
            TCOT.clear();
            TCOT.TIPO_COTIZANTE = t;
            TCOT.COD_TIPO = t;
            ASSERT_TRUE(TCOT.add()) << rt::driver_message();
        }
    }
    // The employee's line of the month, hired and retired in it.
    void employee_line(const std::function<void()>& fill = {}) {
        base = line("E1", [&] {
            MUA.ING = "X";
            MUA.RET = "X";
            MUA.DIAS_SALUD = MUA.DIAS_PENS = MUA.DIAS_ARP = 30;
            MUA.DIAS_CCF = 30;
            MUA.IBC_SALUD = MUA.IBC_PENSION = MUA.IBC_ARP = 1000000;
            MUA.IBC_CCF = 1000000;
            MUA.SALARIO = 1000000;
            MUA.PORC_SALUD = 0.125;
            MUA.PORC_PENSION = 0.16;
            MUA.PORC_ARP = 0.00522;
            MUA.PORC_CCF = 0.04;
            MUA.PORC_SENA = 0.02;
            MUA.PORC_ICBF = 0.03;
            MUA.COTIZ_PENSION = 160000;
            MUA.APOR_CCF = 40000;
            if (fill) fill();
        });
    }
    // The line split as the double-line walk hands it over; the novelties of the
    // employee's own contributor type.
    void split() {
        ASSERT_TRUE(db().exec("UPDATE NVS SET TIPO_COTIZANTE = '01' WHERE TIPO_COTIZANTE = ''"));
        read(base);
        w.LINEA_SLN = 0;
        w.SAVMUA = MUA.snapshot();
        w.IBCPENSION = MUA.IBC_PENSION;
        w.SUBCTA_SOLID = MUA.SUBCTA_SOLIDARIDAD;
        w.VERIFICA_DOBLE_LINEA();
    }
    void income(rt::Date from, std::int32_t days, double salary = 1200000) {
        novelty("E1", "ING", from, days, salary, 0);
    }
    void retirement(rt::Date from, std::int32_t days, double salary = 1000000) {
        novelty("E1", "RET", from, days, salary, 0);
    }
    std::string lines(const char* columns =
                          "CAMPO1, CAMPO2, ING, RET, FECHA_INGRESO, FECHA_RETIRO, DIAS_SALUD, "
                          "CAST(IBC_SALUD AS INTEGER), CAST(COTIZ_SALUD AS INTEGER)",
                      const char* format = "{}|{}|{}.{}|{} {}|{} {} {}") {
        return testkit::query_joined(
            std::string("SELECT ") + columns + " FROM MUA WHERE EMPLEADO = 'E1' ORDER BY CNSMUA",
            format, "\n", db());
    }
};

TEST_F(IncomeRetirement, TheIntervalsOfTheMonth) {
    struct Case {
        const char* name;
        std::function<void(IncomeRetirement&)> novelties;
        const char* expected;
    } cases[] = {
        // Hired and retired inside the month, or a single novelty: one line as it was.
        {"income then retirement",
         [](IncomeRetirement& t) {
             t.income(dec(3), 18);
             t.retirement(dec(20), 18);
         },
         "ADDAMA||X.X| |30 1000000 0"},
        {"a single retirement", [](IncomeRetirement& t) { t.retirement(dec(20), 20); },
         "ADDAMA||X.X| |30 1000000 0"},
        // Retired and hired again: the row up to the retirement, an added line from the
        // income to the period's end, each valued from its novelty.
        {"retirement then income",
         [](IncomeRetirement& t) {
             t.retirement(dec(10), 10);
             t.income(dec(21), 10);
         },
         "TIPO2NW_|0|.X| 2010-12-10|10 333000 41600\n"
         "TIPO2NW_ADD|0|X.|2010-12-21 |10 400000 50000"},
        // The first income only opens the first interval; two incomes mark the row with
        // both indicators.
        {"income, retirement, income",
         [](IncomeRetirement& t) {
             t.income(dec(1), 10);
             t.retirement(dec(10), 10);
             t.income(dec(21), 10);
         },
         "TIPO2NW_|0|X.X|2010-12-01 2010-12-10|10 333000 41600\n"
         "TIPO2NW_ADD|0|X.|2010-12-21 |10 400000 50000"},
        // An income passed over: the line after it carries both indicators; the second
        // retirement's days as stored, or counted from that income when the company says so.
        {"retirement, income, retirement",
         [](IncomeRetirement& t) {
             t.retirement(dec(5), 5);
             t.income(dec(10), 21);
             t.retirement(dec(20), 20);
         },
         "TIPO2NW_|0|.X| 2010-12-05|5 167000 20900\n"
         "TIPO2NW_ADD|0|X.X|2010-12-10 2010-12-20|20 667000 83400"},
        {"retirement, income, retirement, by date",
         [](IncomeRetirement& t) {
             t.w.P.Autol_CtlNVSIgRtF = "S";
             t.retirement(dec(5), 5);
             t.income(dec(10), 21);
             t.retirement(dec(20), 20);
         },
         "TIPO2NW_|0|.X| 2010-12-05|5 167000 20900\n"
         "TIPO2NW_ADD|0|X.X|2010-12-10 2010-12-20|11 367000 45900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM MUA"));
        ASSERT_TRUE(db().exec("DELETE FROM NVS"));
        w.P.Autol_CtlNVSIgRtF = "N";
        employee_line();
        c.novelties(*this);
        split();
        EXPECT_EQ(lines(), c.expected);
    }
}

TEST_F(IncomeRetirement, TheAddedLineStartsFromTheSavedLine) {
    employee_line([] {
        MUA.VST = "X";
        MUA.VSP = "X";
        MUA.TDE = "X";
        MUA.DIAS_INCAP = 0;
        MUA.SAL_INT = "X";
        MUA.SALARIO = 10000000;
    });
    retirement(dec(10), 10, 10000000);
    income(dec(21), 10, 10000000);
    novelty("E1", "VST", dec(25), 1, 0, 50000);
    novelty("E1", "VST", dec(31), 1, 0, 70000);  // after the period's day 30
    w.TOSK_MIN_INTEG = 13 * 1423500.0;
    WEP.ID_WEB = 77;
    split();
    const std::string columns =
        "CAMPO1, VST, VSP, TDE, CAST(SALARIO AS INTEGER), CNSCAT = " + std::to_string(december) +
        ", TIPO_PLANILLA_CAT, CNSVORN, USUARIO, CDGCIA, "
        "CAST(IBC_SALUD AS INTEGER), CNSMUA = " +
        std::to_string(base);
    EXPECT_EQ(lines(columns.c_str(), "{}|{}.{}.{}|{}|{} {} {} {} {}|{}|{}"),
              // The row keeps its variation marks; the added line only the salary variation.
              // The integral salary is raised on the added line; its base takes the
              // variation of 25 December, not the one of the 31st.
              "TIPO2NW_|X.X.X|10000000|1  0  |3333000|1\n"
              "TIPO2NW_ADD|X..|18505500|1 E 77 PRUEBAS 01|3383000|0");
}

TEST_F(IncomeRetirement, ABlankWayBecomesTheNoveltysForTheRun) {
    employee_line();
    retirement(dec(10), 10);
    income(dec(21), 10);
    w.P.TOSK4_PropDliIR = "";
    split();
    EXPECT_EQ(w.P.TOSK4_PropDliIR.clip(), "V");
    EXPECT_EQ(lines("CAST(IBC_SALUD AS INTEGER)", "{}"), "333000\n400000");
}

TEST_F(IncomeRetirement, TheAccumulatedValueGoesToTheFirstLine) {
    // The fund base without the accumulated value is shared out; the first line written
    // gets it back whole, also when an income opened the first interval.
    for (bool opening_income : {false, true}) {
        SCOPED_TRACE(opening_income ? "opened by an income" : "first a retirement");
        ASSERT_TRUE(db().exec("DELETE FROM MUA"));
        ASSERT_TRUE(db().exec("DELETE FROM NVS"));
        employee_line([] {
            MUA.IBC_CCF = 1300000;
            MUA.VALOR1 = 300000;
        });
        w.P.TOSK4_SumaAcuCaja = "S";
        if (opening_income) income(dec(1), 10);
        retirement(dec(10), 10);
        income(dec(21), 10);
        split();
        EXPECT_EQ(lines("CAMPO1, CAST(IBC_CCF AS INTEGER), DIAS_CCF", "{} {} {}"),
                  "TIPO2NW_ 633000 10\nTIPO2NW_ADD 333000 10");
    }
}

TEST_F(IncomeRetirement, TheOtherNoveltiesOfTheLine) {
    // A suspension inside the second interval: its days come off that interval's line and
    // it gets a line of its own; the first interval's line is not rewritten over.
    employee_line([] { MUA.SLN = "X"; });
    retirement(dec(10), 10);
    income(dec(16), 15);
    novelty("E1", "SLN", dec(20), 3, 1000000, 100000);
    split();
    EXPECT_EQ(
        lines("CAMPO1, ING, RET, SLN, DIAS_SALUD, FINI_SLN, FFIN_SLN", "{}|{}.{}.{}|{} {} {}"),
        "TIPO2NW_|.X.|10  \n"
        "TIPO2NW_ADD|X..|12  \n"
        "TIPO2NWSLN_ ADD|..X|3 2010-12-20 2010-12-22");
}

TEST_F(IncomeRetirement, AnIntervalAllSuspendedGetsNoLine) {
    // Prorated: the second interval's days all go to the suspension, so no line of its own;
    // the next added line carries both indicators.
    employee_line([] { MUA.SLN = "X"; });
    w.P.TOSK4_PropDliIR = "S";
    retirement(dec(10), 10);
    income(dec(11), 5);
    retirement(dec(15), 5);
    income(dec(21), 10);
    novelty("E1", "SLN", dec(11), 5, 1000000, 166667);
    split();
    EXPECT_EQ(lines("CAMPO1, ING, RET, DIAS_SALUD", "{}|{}.{}|{}"),
              // Two incomes: the row carries both indicators too.
              "TIPO2NW_|X.X|10\n"
              "TIPO2NW_ADD|X.X|10\n"
              "TIPO2NWSLN_ ADD|.|5");
}

TEST_F(IncomeRetirement, FailedWritesAreTracedAndCounted) {
    employee_line();
    retirement(dec(10), 10);
    income(dec(21), 10);
    ASSERT_TRUE(testkit::refuse_writes("MUA", "UPDATE", "disco lleno"));
    ASSERT_TRUE(testkit::refuse_writes("MUA", "INSERT", "disco lleno"));
    rt::reset_failure_count();
    split();
    EXPECT_EQ(rt::failure_count(), 2);
    EXPECT_EQ(trace_count("    ERRPOR PUT EMPLEADO E1 ERROR "), 1);
    EXPECT_EQ(trace_count("    ERROR ADD LINEAS_INRET EMPLEADO E1 ERROR "), 1);
}

TEST_F(IncomeRetirement, AMissingContributorTypeEndsTheSplit) {
    employee_line();
    retirement(dec(10), 10);
    income(dec(21), 10);
    ASSERT_TRUE(db().exec("UPDATE NVS SET TIPO_COTIZANTE = '99' WHERE COD_NOVEDAD = 'ING'"));
    split();
    EXPECT_EQ(lines("CAMPO1, ING, RET", "{} {}.{}"), "TIPO2NW_ .X") << "the first line stays";
}

// ---- Valued from the novelty -----------------------------------------------------------------

struct FromTheNovelty : IncomeRetirement {
    // The line in the buffer and the novelty in hand, valued for the contributor type.
    void value(const char* type, const char* pays_risks) {
        employee_line();
        read(base);
        w.SAVMUA = MUA.snapshot();
        NVS.clear();
        NVS.COD_NOVEDAD = "RET";
        NVS.DIAS = 15;
        NVS.SALARIO = 1500000;
        w.QNVS.free();
        w.QNVS.buffer.NVS = NVS.snapshot();
        w.QNVS.add();
        w.I = 1;
        w.LINEA_SLN = 0;
        w.LOC_APRENDIZ = 0;
        w.TIPO_COTIZ = type;
        MUA.COD_TIPO = type;
        w.ORIGEN = "";
        w.P.TOSK4_PagArlCot20 = pays_risks;
        // What earlier work left in the risk values.
        w.IBCRP = 999999;
        w.VALORAR = 9999;
        w.DIAS_R = 29;
        w.SOLO_INRET();
    }
};

TEST_F(FromTheNovelty, TheApprenticeAndStudentTypes) {
    struct Case {
        const char* type;
        const char* pays_risks;
        const char* expected;  // health, pension, risks (base contribution days), fund
    } cases[] = {
        {"01", "N", "750000 93700 15|750000 120000 15|750000 3900 15|500000 20000 15"},
        {"AS1", "N", "750000 93700 15|0 0 0|0 0 0|0 0 0"},
        {"20", "N", "750000 93700 15|750000 120000 15|0 0 0|0 0 0"},
        // A type said to pay risks is valued as the others, never with earlier values.
        {"AS1", "S", "750000 93700 15|0 0 0|750000 3900 15|0 0 0"},
        {"20", "S", "750000 93700 15|750000 120000 15|750000 3900 15|0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.pays_risks);
        ASSERT_TRUE(db().exec("DELETE FROM MUA"));
        value(c.type, c.pays_risks);
        const auto n = [](double x) { return rt::num_text(x); };
        EXPECT_EQ(n(w.IBCSF) + " " + n(w.VALORSF) + " " + std::to_string(w.DIAS_S) + "|" +
                      n(w.IBCPE) + " " + n(w.VALORPE) + " " + std::to_string(w.DIAS_P) + "|" +
                      n(w.IBCRP) + " " + n(w.VALORAR) + " " + std::to_string(w.DIAS_R) + "|" +
                      n(w.IBCCCF) + " " + n(w.VALORCCF) + " " + std::to_string(w.DIAS_C),
                  c.expected);
    }
}

TEST_F(FromTheNovelty, TheLineValuesAndTheExoneratedOrigin) {
    value("01", "N");
    w.CAMPO1 = "TIPO2NW_ADD";
    w.ORIGEN = "E";
    MUA.COTIZ_ARP = 0;
    w.DIAS_S = 31;
    w.APORTES_MUA_2();
    EXPECT_EQ(MUA.DIAS_SALUD, 30) << "never more than 30 days";
    EXPECT_DOUBLE_EQ(MUA.SALARIO, 1500000);
    EXPECT_DOUBLE_EQ(MUA.APOR_SENA + MUA.APOR_ICBF + MUA.PORC_SENA + MUA.PORC_ICBF, 0);
    EXPECT_DOUBLE_EQ(MUA.PORC_ARP, 0.00522) << "the risk contribution is not 0";
    EXPECT_DOUBLE_EQ(MUA.PORC_PENSION, 0.16) << "the rates of pension stay";
    EXPECT_DOUBLE_EQ(MUA.IBC_OTROPAR, MUA.IBC_CCF);
    EXPECT_DOUBLE_EQ(MUA.HORASLAB, 15 * 7);
}

// ---- The proration ---------------------------------------------------------------------------

TEST_F(IncomeRetirement, ARetirementsDaysFromTheIncomeBeforeIt) {
    struct Case {
        const char* control;
        rt::Date income;
        std::int32_t days;
    } cases[] = {{"S", dec(10), 11}, {"N", dec(10), 20}, {"S", dec(1), 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + TOSK4::line_date(c.income));
        w.P.Autol_CtlNVSIgRtF = c.control;
        w.FINICIALR = dec(1).day_number();
        w.fingreso = c.income.day_number();
        NVS.clear();
        NVS.COD_NOVEDAD = "RET";
        NVS.F_INI = dec(20);
        NVS.DIAS = 20;
        w.QNVS.buffer.NVS = NVS.snapshot();
        w.RECALCULAR();
        EXPECT_EQ(NVS.DIAS, c.days);
    }
}

TEST_F(IncomeRetirement, TheSuspensionsInsideTheInterval) {
    const auto suspension = [&](rt::Date from, std::int32_t days, double value, bool fund) {
        NVS.clear();
        NVS.F_INI = from;
        NVS.DIAS = days;
        NVS.VALOR = value;
        w.QSLN.buffer = TOSK4::QslnEntry{};
        w.QSLN.buffer.NVS = NVS.snapshot();
        w.QSLN.buffer.FINICIAL = from.day_number();
        w.QSLN.buffer.FFINAL = from.day_number() + days - 1;
        w.QSLN.buffer.APLI_PAR = fund ? "1" : "0";
        w.QSLN.buffer.DIAS_PAR = days;
        w.QSLN.buffer.VALOR_PAR = value;
        w.QSLN.add();
    };
    struct Case {
        const char* name;
        std::function<void()> suspensions;
        const char* expected;  // days, value, APLI_PAR, parafiscal days and value
    } cases[] = {
        {"none", [] {}, "0 0 0 0 0"},
        // Only the days inside the interval come off, and the value in proportion.
        {"5th to 15th against an interval from the 10th",
         [&] { suspension(dec(5), 11, 110000, true); }, "6 60000 1 6 60000"},
        {"ending on the interval's first day", [&] { suspension(dec(8), 3, 30000, false); },
         "1 10000 0 0 0"},
        {"inside it whole, and one after it",
         [&] {
             suspension(dec(12), 2, 20000, false);
             suspension(dec(28), 2, 20000, false);
         },
         "2 20000 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.QSLN.free();
        c.suspensions();
        w.F_ININOV = dec(10);
        w.F_FINNOV = dec(25);
        w.AUSENCIASIR();
        EXPECT_EQ(std::to_string(w.DIA_SLN) + " " + rt::num_text(w.VAL_SLN) + " " +
                      w.APLI_PAR.clip() + " " + std::to_string(w.DIA_PAR1) + " " +
                      rt::num_text(w.VAL_PAR1),
                  c.expected);
    }
}

struct Prorated : IncomeRetirement {
    // The interval in hand: the month's line in the buffer and a novelty of `days`.
    void prorate(const char* type, std::int32_t days, const std::function<void()>& fill = {}) {
        employee_line(fill);
        read(base);
        NVS.clear();
        NVS.COD_NOVEDAD = "RET";
        NVS.DIAS = days;
        NVS.SALARIO = 1500000;
        w.QNVS.free();
        w.QNVS.buffer.NVS = NVS.snapshot();
        w.QNVS.add();
        w.I = 1;
        w.TIPO_COTIZ = type;
        w.saved_apor_ccf = MUA.APOR_CCF;  // as the line builder keeps them at its start
        w.saved_apor_sena = MUA.APOR_SENA;
        w.saved_apor_icbf = MUA.APOR_ICBF;
        w.PROPOR();
    }
    std::string values() const {
        const auto n = [](double x) { return rt::num_text(x); };
        return n(w.IBCSF) + " " + n(w.tarifas) + " " + n(w.VALORSF) + "|" + n(w.IBCPE) + " " +
               n(w.VALORPE) + "|" + n(w.IBCRP) + " " + n(w.VALORAR) + "|" + n(w.IBCCCF) + " " +
               n(w.VALORCCF) + " " + std::to_string(w.DIAS_C);
    }
};

TEST_F(Prorated, TheThreeTreatments) {
    // An ordinary line: the month's 1,000,000 over 30 days for 12; risks on that health
    // base.
    prorate("01", 12);
    EXPECT_EQ(values(), "400000 0.125 50000|400000 64000|400000 2100|400000 16000 12");
    EXPECT_EQ(TOSK4::module_state().TIPOREG, 1);
    EXPECT_DOUBLE_EQ(w.IBCSUMA, 400000);

    // The exonerated health rate for an origin "E" outside the types 12, 19 and 20.
    w.LOC_APRENDIZ = 0;
    w.IBCSUMA = 0;
    prorate("01", 12, [] { MUA.ORIGEN = "E"; });
    EXPECT_EQ(values().substr(0, 18), "400000 0.04 16000|");

    // An apprentice: health from the novelty's salary, nothing else; then a dependent line
    // takes what is left of health and risks and the month's pension and fund.
    w.IBCSUMA = w.IBCSUMAR = 0;
    prorate("AS1", 10);
    EXPECT_EQ(values(), "500000 0.125 62500|0 0|0 0|0 0 0");
    EXPECT_EQ(w.LOC_APRENDIZ, 1);
    prorate("01", 20);
    EXPECT_EQ(values(), "500000 0.125 62500|1000000 160000|1000000 5200|1000000 40000 30");
    EXPECT_EQ(w.DIAS_P, 20) << "the interval's days";
}

TEST_F(Prorated, AnIntervalWithoutDaysGetsNoLine) {
    w.both_indicators = 0;
    w.SLN_SARP = 0;
    prorate("01", 0);
    EXPECT_EQ(w.SLN_SARP, 1);
    EXPECT_EQ(w.both_indicators, 1);
}

}  // namespace
