// The parafiscal part of the integrated return's lines: the payroll base summed by its
// grouping with its days, the accumulated, settlement and leave values, the loading of a
// line's entry, and the fund, SENA and ICBF contributions with the CREE exoneration.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/tables/acu.h"
#include "data/tables/aje.h"
#include "data/tables/cad.h"
#include "data/tables/ccf.h"
#include "data/tables/cpr.h"
#include "data/tables/cvr.h"
#include "data/tables/fpf.h"
#include "data/tables/hsl.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mlq.h"
#include "data/tables/nom.h"
#include "data/tables/nvs.h"
#include "data/tables/tnm.h"
#include "data/tables/vac.h"
#include "data/tables/wdum.h"
#include "fixture.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;
using tosk4_test::Company;

// 10 times 1,423,500, the figure SetUp puts in w.MINIMO. It becomes w.TOPE_CREE, and the
// exoneration cases sit on it and one peso under it, so the wage and this cap must move together.
constexpr double kCap = 14235000;  // ten minimum wages of the fixture's year

// One employee, E1, with one line. Tests drive the calculation by changing the shared buffers
// (EMP, MUA, TNM, CAT) and the switches in place, then read the results from the generation
// object, its queue entry or the stored line. A buffer change that was not put() lasts until the
// next clear() or get() of that table.
struct Parafiscal : Company {
    TOSK4::Wingenmua17 w;
    // Key of E1's stored line, set by new_line(); seed_entry() and reread() depend on it.
    std::int32_t line = 0;

    void SetUp() override {
        Company::SetUp();
        set_web_host(true);
        w.WEB = 1;
        w.LEER_VARIABLES();
        TOSK4::VAR.ANO_A = "2026";
        TOSK4::VAR.MES_M = "12";
        TNM.open();
        TNM.clear();
        TNM.TIPO_NOM = "01";
        // Hours become days by this divisor: 105 hours are 15 days, 189 are 27, 210 are 30.
        TNM.HRS_DIA = 7;
        // Days paid by one salary of this payroll type, so a salary of 1,500,000 is worth 100,000
        // a day.
        TNM.DIAS_P = 15;
        ASSERT_TRUE(TNM.add()) << rt::driver_message();
        NOM.open();
        NOM.clear();
        NOM.TIPO_NOM = "01";
        NOM.CLASE_NOM = "01";
        // The February cases rely on this calendar; the vacation test for calendar "C" overwrites
        // it in the database.
        NOM.CALENDARIO = "J";
        ASSERT_TRUE(NOM.add()) << rt::driver_message();
        EMP.open();
        EMP.clear();
        EMP.EMPLEADO = "E1";
        EMP.APELLIDO = "Uno";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        EMP.CDG_CCF = "CF01";
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        // The payroll base's grouping: two concepts that add whole and one that subtracts half.
        // Concepts the tests use outside it, such as 0060, must not reach the base.
        grouping("PARA", "0001", "+", 100);
        grouping("PARA", "0030", "+", 100);
        grouping("PARA", "0900", "-", 50);
        CCF.open();
        CCF.clear();
        CCF.CDG_CCF = "CF01";
        CCF.CIU_UBC = "05001";
        ASSERT_TRUE(CCF.add()) << rt::driver_message();
        FPF.open();
        FPF.clear();
        // settlement() writes its headers with this payment form, so the two codes must agree.
        FPF.FORMAPAGO = "TRF";
        FPF.TIPO_PAGO = "A";
        ASSERT_TRUE(FPF.add()) << rt::driver_message();
        WQBS.open();
        w.PPR_AGRUPA_SU = "PARA";
        w.PPR_AGRUPA_SUo = "PARA";
        // Percentages here, fractions in the line: 2 ends up as 0.02 in MUA.PORC_SENA. The twin
        // ending in "o" is the value an entry returns to when its concept gives no usable
        // percentage.
        w.porcSENA = w.porcSENAo = 2;
        w.porcICBF = w.porcICBFo = 3;
        w.porcCAJA = w.porcCAJAo = 4;
        w.TOPE_CREE = kCap;
        w.MINIMO = 1423500;
        // Bases and contributions to the unit, so that the figures show the rules alone.
        w.P.Tosk_PRFMCNRoundB = "U";
        w.P.Tosk_PRFMCNRound = "U";
        w.P.Autol_NuevRedon = "N";
        w.P.Tosk_Aplica_CREE = "S";
        w.P.Tosk_CREE_BASE = "IBC";
        w.P.Tosk4_PRFApliFact = "S";
        // The order counts. load_employee() leaves E1 in EMP, which the payroll type's lookup and
        // seed_entry() need, and new_line() leaves the line in MUA for the test to edit.
        period(make_date(12, 1, 2026), make_date(12, 31, 2026));
        load_employee();
        new_line();
    }
    void period(rt::Date from, rt::Date to) {
        CAT.clear();
        // Year and month stay at December 2026 whatever dates are given. That lets a test move the
        // period to February or November and still read the movement that mlq() stores under month
        // 12.
        CAT.ANO = "2026";
        CAT.MES = "12";
        CAT.TIPO_PLANILLA = "I";
        CAT.F_INI = from;
        CAT.F_FIN = to;
        // The dates are held twice, in CAT and in the generation object, and both must be set
        // alike.
        w.CATF_Ini = from;
        w.CATF_FIN = to;
    }
    void load_employee() {
        // Reads the stored row again, so changes a test made only in the EMP buffer disappear.
        EMP.clear();
        EMP.EMPLEADO = "E1";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE)) << rt::driver_message();
        w.BUSCA_TNM();
        // Back to the neutral factor, so that one reduced for an earlier employee does not carry
        // over.
        w.Fact = 1;
    }
    void grouping(const char* name, const char* concept_code, const char* sign, double percent) {
        CAD.open();
        CAD.clear();
        CAD.AGRUPACION = name;
        CAD.CONCEPTO = concept_code;
        // Sign and percentage act on value and hours alike: "-" at 50 turns 100,000 and 10 hours
        // into -50,000 and -5 hours.
        CAD.SIGNO = sign;
        CAD.PORCENT = percent;
        ASSERT_TRUE(CAD.add()) << rt::driver_message();
    }
    void mlq(const char* concept_code, double value, double hours, const char* state = "",
             const char* month = "12", const char* employee = "E1", const char* period = "1") {
        MLQ.open();
        // Calls accumulate: two for the same concept store two rows, and the base sums both. The
        // year is fixed at 2026, so a test that needs another year fills the table itself.
        MLQ.clear();
        MLQ.TIPO_NOM = "01";
        MLQ.CLASE_NOM = "01";
        MLQ.ANO = "2026";
        MLQ.MES = month;
        MLQ.PERIODO = period;
        MLQ.EMPLEADO = employee;
        MLQ.CONCEPTO = concept_code;
        MLQ.VALOR = value;
        MLQ.HORAS = hours;
        MLQ.ESTADO = state;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    void acu(const char* concept_code, double value, double hours, const char* branch = "S1") {
        ACU.open();
        ACU.clear();
        ACU.EMPLEADO = "E1";
        ACU.CONCEPTO = concept_code;
        ACU.ANO = "2026";
        ACU.MES = "12";
        ACU.PERIODO = "1";
        ACU.TIPO_NOM = "01";
        ACU.CLASE_NOM = "01";
        ACU.VALOR = value;
        ACU.HORAS = hours;
        // The branch that the accumulated sum is narrowed to when Tosk4_SucursalAMA is "S".
        ACU.SUCURSALAMA = branch;
        ASSERT_TRUE(ACU.add()) << rt::driver_message();
    }
    // A final settlement of E1 in state "2" with one line of the concept.
    void settlement(const char* accumulation_period, rt::Date retired, double value,
                    double reliquidated, double hours) {
        LQE.open();
        LQE.clear();
        LQE.EMPLEADO = "E1";
        LQE.F_RETIRO = retired;
        LQE.ESTADO = "2";
        // Year, month and period run together: "2026121" is accumulated in December, "2026111" in
        // November, whatever the retirement date says.
        LQE.PER_PRO_ACUM = accumulation_period;
        LQE.FORMAPAGO = "TRF";
        ASSERT_TRUE(LQE.add()) << rt::driver_message();
        LQD.open();
        LQD.clear();
        // The detail is tied to its header by the number that the insert above left in LQE, so the
        // header has to go in first.
        LQD.CNS_LQE = LQE.CNS;
        LQD.EMPLEADO = "E1";
        LQD.F_RETIRO = retired;
        LQD.CONCEPTO = "0001";
        LQD.VALOR = value;
        LQD.VALOR_RELIQ = reliquidated;
        LQD.HORAS = hours;
        ASSERT_TRUE(LQD.add()) << rt::driver_message();
    }
    // E1's line in the buffer and in the database, with its self-assessment fields.
    void new_line() {
        MUA.open();
        MUA.clear();
        MUA.TIPO_REG = "02";
        MUA.PER_APO = "202612";
        MUA.PER_SALUD = "202701";
        MUA.EMPLEADO = "E1";
        MUA.SUCURSAL = "S1";
        // Risk and pension differ in base (1,000,000 and 1,100,000) and in days (30 and 28), so a
        // result shows which of the two it was taken from.
        MUA.IBC_ARP = 1000000;
        MUA.DIAS_ARP = 30;
        MUA.IBC_SALUD = 1000000;
        MUA.DIAS_SALUD = 30;
        MUA.IBC_PENSION = 1100000;
        MUA.DIAS_PENS = 28;
        MUA.SALARIO = 1000000;
        MUA.VLR_NO_RETENIDO = 1000000;
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
        line = MUA.CNSMUA;
    }
    // The line's parafiscal entry, as the loop seeds it.
    void seed_entry() {
        // Emptied first, so the new entry is the single one and get(1) finds it. The entry stays
        // in the buffer after add(); a test that edits it there must put() it before code that
        // reads from the queue.
        w.QPAR.free();
        w.QPAR.buffer = TOSK4::QparEntry{};
        w.QPAR.buffer.CNSMUA = line;
        w.QPAR.buffer.EMPLEADO_ = "E1";
        // Taken from the EMP buffer, which must still hold E1.
        w.QPAR.buffer.CNSEMP = EMP.CNSEMP;
        w.QPAR.buffer.CODIGO_CCF = "CF01";
        w.QPAR.add();
    }
    struct Base {
        double value, days;
    };
    Base payroll_base() {
        // The results are members that the next call overwrites, hence the copy returned.
        w.Base_LIQUIDACION();
        return {w.BASE_LIQ, w.DIAS_LIQ};
    }
    void reread() {
        // Replaces the buffer with the stored row, so the expectations that follow see what was
        // written, not what the calculation left in memory.
        MUA.clear();
        MUA.CNSMUA = line;
        ASSERT_TRUE(MUA.get(MUA.MUALLAVE0));
    }
};

// First sum: 1,000,000 + 200,000 + 700,000 - 50,000 = 1,850,000, with 105 + 10 + 70 - 5 = 180
// hours. The other rows each differ in one respect (state, month, employee or concept) that must
// keep them out.
TEST_F(Parafiscal, ThePayrollBaseIsTheGroupingsSignedSumOverMovementSettlementsAndAdjustments) {
    mlq("0001", 1000000, 105);
    mlq("0030", 200000, 10);
    mlq("0900", 100000, 10);            // "-" at 50 %: less 50,000 and 5 hours
    mlq("0001", 500000, 50, "1");       // pending: not counted
    mlq("0001", 700000, 70, "2");       // state "2" counts
    mlq("0001", 400000, 40, "", "11");  // another month
    mlq("0001", 300000, 30, "", "12", "E2");
    mlq("0060", 90000, 9);  // outside the grouping
    Base b = payroll_base();
    EXPECT_DOUBLE_EQ(b.value, 1850000);
    EXPECT_DOUBLE_EQ(b.days, 25);  // 180 hours of 7: 25.7, cut to 25

    // A settlement of the month net of its reliquidation, and an adjustment made in it.
    settlement("2026121", make_date(12, 11, 2026), 300000, 100000, 20);
    AJE.open();
    AJE.clear();
    AJE.EMPLEADO = "E1";
    AJE.CONCEPTO = "0001";
    // The period adjusted is November and the period it was made in is December. With the default
    // switches the second one decides, so the 50,000 counts.
    AJE.ANO = "2026";
    AJE.MES = "11";
    AJE.ANO_ACT = "2026";
    AJE.MES_ACT = "12";
    AJE.VALOR = 50000;
    AJE.HORAS = 7;
    ASSERT_TRUE(AJE.add()) << rt::driver_message();
    b = payroll_base();
    // 1,850,000 + (300,000 - 100,000) + 50,000. The hours grow by 20 and 7 to 207, which is 29.57
    // days, cut to 29.
    EXPECT_DOUBLE_EQ(b.value, 2100000);
    EXPECT_DOUBLE_EQ(b.days, 29);  // 207 hours
    // Adjustments by the period they adjust, or not taken.
    w.P.Demla_PrvAJEAJE = "S";
    EXPECT_DOUBLE_EQ(payroll_base().value, 2050000);
    // Restored first, so that the missing 50,000 below is owed to Demla_TomarAje alone.
    w.P.Demla_PrvAJEAJE = "N";
    w.P.Demla_TomarAje = "N";
    EXPECT_DOUBLE_EQ(payroll_base().value, 2050000);
}

// The payroll bases of the parafiscal pass's employees as its run reads them: on a server the
// sums of a block of its employees in one statement, each employee given his own sums (a code
// stored in another case among them), one with none given none.
struct ParafiscalSums : Parafiscal {
    void other_employee(const char* code) {
        // Leaves the new employee in EMP, so a test must load the one it wants afterwards, as
        // base_of() does.
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    Base base_of(const char* code) {
        EMP.clear();
        EMP.EMPLEADO = code;
        // EXPECT because the function returns a value. The employee and his payroll type are read
        // again on each call, and those two reads are part of the statement count in the test
        // below.
        EXPECT_TRUE(EMP.get(EMP.EMPLLAVE)) << code;
        w.BUSCA_TNM();
        w.Fact = 1;
        return payroll_base();
    }
};

TEST_F(ParafiscalSums, EachEmployeeOfABlockTakesHisOwnSums) {
    for (const char* code : {"E2", "E3", "E4"}) other_employee(code);
    mlq("0001", 1000000, 105);
    settlement("2026121", make_date(12, 11, 2026), 300000, 100000, 20);
    mlq("0001", 600000, 60, "", "12", "E2");
    mlq("0900", 100000, 10, "", "12", "E2");  // "-" at 50 %
    // Stored in lower case while the employee is E4: the block's sums must still reach him.
    mlq("0001", 400000, 40, "", "12", "e4");
    mlq("0001", 900000, 90, "1", "12", "E3");  // pending: not counted
    AJE.open();
    AJE.clear();
    AJE.EMPLEADO = "E2";
    AJE.CONCEPTO = "0001";
    AJE.ANO = "2026";
    AJE.MES = "11";
    AJE.ANO_ACT = "2026";
    AJE.MES_ACT = "12";
    AJE.VALOR = 50000;
    AJE.HORAS = 7;
    ASSERT_TRUE(AJE.add()) << rt::driver_message();
    const std::vector<std::string> codes{"E1", "E2", "E3", "E4"};
    // Only the address is kept, so the vector has to outlive its use and the pointer is cleared at
    // the end of the test.
    w.pass_employees = &codes;
    // Counted from here, after all the rows are stored, so the difference holds the loop's
    // statements alone.
    const long long sent = rt::thread_connection().statements_sent();
    const struct {
        const char* code;
        double value, days;
    } expected[] = {
        {"E1", 1200000, 17},  // 1,000,000 + 300,000 - 100,000; 125 hours of 7
        {"E2", 600000, 8},    // 600,000 - 50,000 + 50,000; 62 hours
        {"E3", 0, 0},
        {"E4", 400000, 5},  // 40 hours
    };
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The place must name the same employee that base_of() loads, since the block's sums are
        // handed out by it.
        w.pass_place = i;
        const Base b = base_of(expected[i].code);
        EXPECT_DOUBLE_EQ(b.value, expected[i].value) << expected[i].code;
        EXPECT_DOUBLE_EQ(b.days, expected[i].days) << expected[i].code;
    }
    // The four employees' and payroll types' reads, and on a server one statement for the
    // four's sums (on SQLite three an employee: movement, settlements, adjustments); and once
    // a run whether the movement holds another month, in its period index (its one period:
    // the periods' first and the one after, the period's least and greatest month and year).
    const long long statements = rt::thread_connection().statements_sent() - sent;
    // Eight reads of employees and payroll types, then one statement for the block (9) or three
    // for each of four employees (20). The last 6 are the period index: two reads of periods and
    // four of least and greatest month and year.
    EXPECT_EQ(statements, (db().postgres() ? 9 : 20) + 6);
    // A statement of other conditions (another grouping) is a block of its own.
    grouping("OTRA", "0001", "+", 100);
    w.PPR_AGRUPA_SU = "OTRA";
    w.P.Tosk_AgrupHrs = "OTRA";
    w.pass_place = 1;
    // The new grouping has no 0900, so the 50,000 is no longer subtracted: 600,000 + 50,000. Sums
    // kept for the former grouping would give 600,000.
    EXPECT_DOUBLE_EQ(base_of("E2").value, 650000);
    // The vector is about to go out of scope, and the sums kept belong to its employees.
    w.pass_employees = nullptr;
    w.block_sums.clear();
}

// An apprentice retired in the month contributes no parafiscal days. While a run lasts the
// month's apprentices are read once; an employee among them is still read alone, so his
// code's case and a code beyond plain letters find him as the database's collation does.
TEST_F(Parafiscal, AnApprenticeRetiredInTheMonthIsFoundInARunAsOutsideOne) {
    NVS.open();
    // A lambda returning nothing, as ASSERT_TRUE needs. Year, service and novelty code are fixed,
    // so the rows differ by employee, month and contributor type.
    const auto novelty = [](const char* employee, const char* month, const char* type) {
        NVS.clear();
        NVS.ANO = "2026";
        NVS.MES = month;
        NVS.SERVICIO = "PE";
        NVS.EMPLEADO = employee;
        NVS.COD_NOVEDAD = "RET";
        NVS.TIPO_COTIZANTE = type;
        ASSERT_TRUE(NVS.add()) << rt::driver_message();
    };
    // Stored in lower case and looked up below both as "E1" and as "e1".
    novelty("e1", "12", "AS1");
    novelty("E3", "12", "20");   // not an apprentice
    novelty("E4", "11", "AS2");  // another month
    PSS.clear();
    // After the clear(), which empties the code along with the rest of the buffer; it must equal
    // the COD_NOVEDAD stored above.
    PSS.NOVED_RET = "RET";
    w.P.Tosk_PRFSerAMAP = "PE";
    const auto found = [this](const char* code) {
        // The employee is not read from the database: the search needs no more than the code in
        // the buffer.
        EMP.clear();
        EMP.EMPLEADO = code;
        w.BUSCA_APRENDIZ();
        return w.encontaraprendisz;
    };
    for (const bool in_run : {false, true}) {
        SCOPED_TRACE(in_run ? "in a run" : "outside a run");
        // An optional lets the same checks run with and without a run; the run ends with the
        // iteration.
        std::optional<TOSK4::KeptRows::Run> run;
        if (in_run) run.emplace(w.KEPT_ROWS);
        // Forgets the list kept by an earlier pass, so this one has to build its own.
        w.apprentices_statement.clear();
        EXPECT_EQ(found("E1"), 1);
        EXPECT_EQ(found("e1"), 1);
        EXPECT_EQ(found("E3"), 0);
        EXPECT_EQ(found("E4"), 0);
        EXPECT_EQ(found("E5"), 0);
    }
    // The literal is split because a hex escape takes all the hex digits after it: unsplit, the
    // "1" would be read as part of the character.
    novelty(
        "\xc3\x91"
        "1",
        "12", "ES1");  // Ñ1
    // Opened after the insert, so that the month's list read in this run includes the new row.
    TOSK4::KeptRows::Run run(w.KEPT_ROWS);
    w.apprentices_statement.clear();
    EXPECT_EQ(found("\xc3\xb1"
                    "1"),
              1);  // ñ1
    EXPECT_EQ(found("E1"), 1);
    EXPECT_EQ(found("E3"), 0);
}

TEST_F(Parafiscal, AnotherDatabaseIsReadOnlyWhenItCanBeAttached) {
    mlq("0001", 1000000, 105);
    // One name is not a plain identifier, one starts with a digit, and one is well formed but
    // names no database here. All three must end in the company's own movement.
    for (const char* name : {"otra; DROP TABLE MLQ", "1otra", "no_existe"}) {
        SCOPED_TRACE(name);
        w.P.Tosk4_BDDestino = name;
        // The outcome of the check is remembered; without this reset the second and third names
        // would not be examined.
        w.DESTINO_CHECKED = false;
        // Refused with one trace line, and the company's own movement read.
        EXPECT_DOUBLE_EQ(payroll_base().value, 1000000);
        // The last statement built must not carry the refused name.
        EXPECT_EQ(w.SQL.find(name), std::string::npos) << w.SQL;
    }
    // One trace line for each of the three names.
    EXPECT_EQ(trace_count("Tosk4:BDDestino no es una base de datos disponible"), 3);
}

TEST_F(Parafiscal, TheAccountingMonthFormTakesThePeriodsOfTheMonth) {
    mlq("0001", 1000000, 105);                     // December's own period
    mlq("0001", 600000, 63, "", "11", "E1", "2");  // booked in December
    mlq("0001", 80000, 8, "1", "11", "E1", "2");   // pending
    CPR.open();
    CPR.clear();
    CPR.TIPO_NOM = "01";
    CPR.CLASE_NOM = "01";
    CPR.ANO = "2026";
    CPR.MES = "11";
    // November's second period is booked in December. December's own period has no such row, so
    // its 1,000,000 stays out of the base, as does the pending 80,000.
    CPR.PERIODO = "2";
    CPR.MES_CONTABLE = "12";
    ASSERT_TRUE(CPR.add()) << rt::driver_message();
    w.FILMESCONT = 1;
    const Base b = payroll_base();
    EXPECT_DOUBLE_EQ(b.value, 600000);
    // 63 hours of 7.
    EXPECT_DOUBLE_EQ(b.days, 9);
}

TEST_F(Parafiscal, TheDaysOfThePayrollBase) {
    struct Case {
        const char* what;
        double hours;
        const char *round, *sin31;
        rt::Date from, to;
        const char* validate;
        double expected;
    };
    const rt::Date d1 = make_date(12, 1, 2026), d31 = make_date(12, 31, 2026);
    // Days start as hours over 7: 214.2 gives 30.6 and 207.2 gives 29.6. In a 31-day month "S" and
    // "L" lead to 30 - 1 = 29 and "M" to 31, held at 30. February of calendar J adds what the
    // month lacks to 30: two days, or one in a leap year, so 30 becomes 32 or 31.
    const Case cases[] = {
        {"30.6 days cut", 214.2, "", "", d1, d31, "N", 30},
        {"30.6 days rounded to 31, then 30", 214.2, "S", "", d1, d31, "N", 30},
        {"29.6 days rounded", 207.2, "S", "", d1, d31, "N", 30},
        {"29.6 days cut", 207.2, "", "", d1, d31, "N", 29},
        {"a 31st less a day", 210, "", "S", d1, d31, "N", 29},
        {"a 31st plus a day, capped", 210, "", "M", d1, d31, "N", 30},
        {"a 30th keeps its days", 210, "", "S", make_date(11, 1, 2026), make_date(11, 30, 2026),
         "N", 30},
        {"a 31-day month by its last day", 210, "", "L", d1, make_date(12, 15, 2026), "N", 29},
        {"no hours: one day", 0, "", "", d1, d31, "N", 1},
        {"no hours on a 31st without the day: still one day", 0, "", "S", d1, d31, "N", 1},
        {"no hours: the self-assessment's days", 0, "", "", d1, d31, "S", 12},
        {"February of calendar J", 210, "", "", make_date(2, 1, 2026), make_date(2, 28, 2026), "N",
         32},
        {"February of a leap year", 210, "", "", make_date(2, 1, 2028), make_date(2, 29, 2028), "N",
         31},
        {"February without hours", 0, "", "", make_date(2, 1, 2026), make_date(2, 28, 2026), "N",
         2},
    };
    // The value stays positive through the cases and only the hours change; without a positive
    // base there would be no days to test.
    mlq("0001", 1000000, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No WHERE is needed, as this test stores a single movement row.
        ASSERT_TRUE(db().exec("UPDATE MLQ SET HORAS = " + rt::num_text(c.hours)));
        period(c.from, c.to);
        w.P.Tosk4_RoundHrsMLQ = c.round;
        w.P.Tosk_Sin31 = c.sin31;
        w.P.Tosk4_ValidarDias = c.validate;
        // Set in all the cases; it shows in the February ones and leaves the November and December
        // ones alone.
        w.P.Tosk4_FebJul = "S";
        // The figure expected when there are no hours and Tosk4_ValidarDias is "S".
        AMA.DIAS_COT = 12;
        EXPECT_DOUBLE_EQ(payroll_base().days, c.expected);
    }
}

TEST_F(Parafiscal, ANetDeductionGivesNoBaseAndAHireItsFixedBase) {
    mlq("0900", 100000, 10);
    Base b = payroll_base();
    // The sum is -50,000, which is brought to 0 and takes its days with it.
    EXPECT_DOUBLE_EQ(b.value, 0);
    EXPECT_DOUBLE_EQ(b.days, 0);
    // The fixed base of an employee who joins within the period.
    w.P.Tosk4_ValorFijoIBC = 12351;
    w.P.Tosk_PRFIngBasico = "S";
    EXPECT_DOUBLE_EQ(payroll_base().value, 0);  // joined years ago
    // A date within the period, changed in the buffer alone. The movement still sums to a
    // deduction, yet the fixed base replaces it, with one day.
    EMP.F_ANTIGUEDAD = make_date(12, 10, 2026);
    b = payroll_base();
    EXPECT_DOUBLE_EQ(b.value, 12351);
    EXPECT_DOUBLE_EQ(b.days, 1);
}

TEST_F(Parafiscal, AnIntegralSalaryBearsContributionsOnItsSeventyPerCent) {
    mlq("0001", 25000000, 210);
    VSY.clear();
    VSY.REL_SALIN = "INT";
    EXPECT_DOUBLE_EQ(payroll_base().value, 25000000);  // not an integral salary
    EMP.REL_LABORAL = "INT";
    // At 0 so that the default can be seen being written: the calculation sets 30 and takes 70 %
    // of 25,000,000, which is 17,500,000.
    EMP.FACT_PREST = 0;
    EXPECT_DOUBLE_EQ(payroll_base().value, 17500000);
    EXPECT_DOUBLE_EQ(EMP.FACT_PREST, 30);
    // "V" leaves the factor to the vacation base, which keeps it whole at 0.
    EMP.FACT_PREST = 0;
    w.P.Tosk4_PRFApliFact = "V";
    EXPECT_DOUBLE_EQ(payroll_base().value, 25000000);
    w.base_factor = 1000;
    w.Aplica_fact_pV();
    // With the factor at 0 the vacation base stays at 1,000; at 30 it becomes 700.
    EXPECT_DOUBLE_EQ(w.base_factor, 1000);
    EMP.FACT_PREST = 30;
    w.Aplica_fact_pV();
    EXPECT_DOUBLE_EQ(w.base_factor, 700);
    // A year without an integral relation names no employee's.
    VSY.REL_SALIN = "";
    EMP.REL_LABORAL = "";
    w.P.Tosk4_PRFApliFact = "S";
    EXPECT_DOUBLE_EQ(payroll_base().value, 25000000);
}

TEST_F(Parafiscal, LeaveDaysFromTheHoursOfTheirGrouping) {
    grouping("INCA", "0200", "+", 100);
    // 23.999 hours of 8 are 2.9999 days: 2 when cut and 3 when rounded.
    acu("0200", 100000, 23.999);
    TNM.HRS_DIA = 8;
    w.P.TOSK4_AgrupINE = "INCA";
    w.VALORIZA_NOVEDADES();
    EXPECT_DOUBLE_EQ(w.VALORIGE, 100000);
    EXPECT_EQ(w.DIASIGE, 2);
    w.P.Tosk4_RounHrs = "S";
    w.VALORIZA_NOVEDADES();
    EXPECT_EQ(w.DIASIGE, 3);
    // A blank grouping keeps its pair; a payroll type without hours gives 0 days.
    w.VALORLMA = 5;
    // The divisor is zero: the days must come out as 0 and not from a division.
    TNM.HRS_DIA = 0;
    w.VALORIZA_NOVEDADES();
    EXPECT_DOUBLE_EQ(w.VALORLMA, 5);
    EXPECT_EQ(w.DIASIGE, 0);
}

TEST_F(Parafiscal, AccumulatedValuesByBranch) {
    grouping("ACUM", "0001", "+", 100);
    grouping("ACUM", "0060", "-", 50);
    acu("0001", 300000, 30, "S1");
    acu("0060", 100000, 10, "S1");
    acu("0001", 200000, 20, "S2");
    w.AGRUPACU = "ACUM";
    w.Acumulados();
    // 300,000 - 50,000 + 200,000, with 30 - 5 + 20 hours.
    EXPECT_DOUBLE_EQ(w.VLRACU, 450000);
    EXPECT_DOUBLE_EQ(w.HRSACU, 45);
    // Narrowed to the line's branch, S1: 300,000 - 50,000, without the 200,000 of S2.
    w.P.Tosk4_SucursalAMA = "S";
    w.Acumulados();
    EXPECT_DOUBLE_EQ(w.VLRACU, 250000);
    // The movement instead of the accumulations: the plain month takes every state, a
    // branch only the blank and "2" states.
    mlq("0001", 100000, 10, "1");
    // mlq() stores no branch, so it is filled in afterwards, and again after the second row.
    ASSERT_TRUE(db().exec("UPDATE MLQ SET SUCURSALAMA = 'S1'"));
    mlq("0001", 40000, 4, "2");
    ASSERT_TRUE(db().exec("UPDATE MLQ SET SUCURSALAMA = 'S1'"));
    w.P.TOSK4_BuscNovMLQ = "S";
    w.P.Tosk4_SucursalAMA = "N";
    w.Acumulados();
    // 100,000 + 40,000: state "1" counts here. With the branch switch on it drops out and 40,000
    // remains.
    EXPECT_DOUBLE_EQ(w.VLRACU, 140000);
    w.P.Tosk4_SucursalAMA = "S";
    w.Acumulados();
    EXPECT_DOUBLE_EQ(w.VLRACU, 40000);
    // A blank grouping sums nothing.
    w.AGRUPACU = "";
    w.Acumulados();
    // The 40,000 of the call before must not linger.
    EXPECT_DOUBLE_EQ(w.VLRACU, 0);
}

TEST_F(Parafiscal, TheSettlementOfTheMonthAndOfTheRetirement) {
    grouping("LQE", "0001", "+", 100);
    w.P.Tosk_PrfAgrupLQE = "LQE";
    settlement("2026111", make_date(12, 11, 2026), 500000, 100000, 0);
    w.LIQUIDACIONES_DEF();
    EXPECT_DOUBLE_EQ(w.VALORLQD, 0);  // accumulated in November
    // The retirement date now matches the settlement's, so with the switch below it is found even
    // though it was accumulated in another month.
    EMP.F_RETIRO = make_date(12, 11, 2026);
    w.P.Tosk_PrfLQERetiro = "S";
    w.LIQUIDACIONES_DEF();
    EXPECT_DOUBLE_EQ(w.VALORLQD, 500000);  // by its date, without the reliquidation
    settlement("2026121", make_date(12, 11, 2026), 300000, 100000, 0);
    w.LIQUIDACIONES_DEF();
    // Once the month has a settlement of its own it is taken instead of the one found by date, and
    // it is net: 300,000 - 100,000.
    EXPECT_DOUBLE_EQ(w.VALORLQD, 200000);
}

TEST_F(Parafiscal, TheLoadedEntry) {
    mlq("0001", 1200000, 189);  // 27 days
    struct Case {
        const char* what;
        const char *service, *mode, *ver;
        double base_ama, days_ama, base_liq, days_liq;
    };
    const Case cases[] = {
        {"the risk base", "RP", "", "N", 1000000, 30, 1200000, 27},
        {"the health base", "SF", "", "N", 1100000, 29, 1200000, 27},
        {"no service", "XX", "", "N", 0, 0, 1200000, 27},
        {"by payroll", "RP", "M", "N", 1200000, 27, 1200000, 27},
        {"by payroll keeping the self-assessment", "RP", "M", "CC", 1000000, 30, 1200000, 27},
        {"by the self-assessment", "RP", "A", "N", 1000000, 30, 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Moved away from the risk base, so that services "RP" and "SF" give different results.
        MUA.IBC_SALUD = 1100000;
        MUA.DIAS_SALUD = 29;
        seed_entry();
        // Marks that the calculation would not produce. Mode "A" must leave them, which shows that
        // the movement was not loaded; the other modes replace them with 1,200,000 and 27.
        w.QPAR.buffer.BASE_LIQ = 7;
        w.QPAR.buffer.DIAS_LIQ = 3;
        w.QPAR.put();
        w.P.Tosk_PRFSerAMAP = c.service;
        w.P.Tosk4_PRFSIN_INC = c.mode;
        w.P.Tosk_VerAMA = c.ver;
        w.CARGAR_QPAR();
        // A reference to the queue's buffer, not a copy: the get(1) below reloads what it shows.
        const TOSK4::QparEntry& q = w.QPAR.buffer;
        EXPECT_DOUBLE_EQ(q.BASEAMA, c.base_ama);
        EXPECT_DOUBLE_EQ(q.DIAS_AMA, c.days_ama);
        EXPECT_DOUBLE_EQ(q.BASE_LIQ, c.base_liq);
        EXPECT_DOUBLE_EQ(q.DIAS_LIQ, c.days_liq);
        EXPECT_DOUBLE_EQ(q.DEVENGADO, 1000000);
        EXPECT_DOUBLE_EQ(q.DIAS_NORMAL, 30);
        // Rewritten in the queue, not only in the buffer.
        w.QPAR.get(1);
        EXPECT_DOUBLE_EQ(w.QPAR.buffer.BASEAMA, c.base_ama);
    }
}

TEST_F(Parafiscal, TheLoadedEntryOfAnIncapacityATypeFiftyOneAndTheCuts) {
    mlq("0001", 1200000, 189);
    // An incapacity under mode "S": the payroll side whole.
    MUA.IGE = "X";
    w.P.Tosk4_PRFSIN_INC = "S";
    seed_entry();
    w.CARGAR_QPAR();
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.BASEAMA, 1200000);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.DEVENGADO, 1200000);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.BASICO_AMA, 1200000);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.DIAS_AMA, 27);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.VALORACU, 0);
    // Contributor type 51: the pension base and days both ways.
    MUA.IGE = "";
    MUA.COD_TIPO = "51";
    // Seeded anew, so nothing the incapacity left in the entry can pass for the pension base.
    seed_entry();
    w.CARGAR_QPAR();
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.BASEAMA, 1100000);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.BASE_LIQ, 1100000);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.DIAS_AMA, 28);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.DIAS_LIQ, 28);
    // Payroll days of 32 (February of calendar J) and self-assessment days of 34: 30 each.
    MUA.COD_TIPO = "";
    MUA.DIAS_ARP = 34;
    w.P.Tosk4_PRFSIN_INC = "";
    w.P.Tosk4_FebJul = "S";
    period(make_date(2, 1, 2026), make_date(2, 28, 2026));
    ASSERT_TRUE(db().exec("UPDATE MLQ SET HORAS = 210"));
    // 210 hours give 30 days and February adds 2. The payroll base alone would keep the 32;
    // loading the entry is what cuts both sides to 30.
    seed_entry();
    w.CARGAR_QPAR();
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.DIAS_LIQ, 30);
    EXPECT_DOUBLE_EQ(w.QPAR.buffer.DIAS_AMA, 30);
}

TEST_F(Parafiscal, AHireOrARetirementPaidByItsBasicSalary) {
    period(make_date(11, 1, 2026), make_date(11, 30, 2026));
    // From the 10th to the 30th with both ends counted: 21 days.
    EMP.F_ANTIGUEDAD = make_date(11, 10, 2026);
    w.P.TOSK4_IngBasico = "S";
    // No salary history: no base, whatever the employee before had.
    w.SalarioIng = 999;
    w.INGBASICO();
    EXPECT_DOUBLE_EQ(w.BASE_LIQ, 0);
    EXPECT_DOUBLE_EQ(w.DIAS_LIQ, 21);
    HSL.open();
    HSL.clear();
    HSL.EMPLEADO = "E1";
    HSL.SALARIO = 1500000;  // a fortnight of 15 days
    HSL.F_AUMENTO = make_date(11, 10, 2026);
    ASSERT_TRUE(HSL.add()) << rt::driver_message();
    // The history is found through this link in the EMP buffer, so it is set once the insert has
    // given the number.
    EMP.CNSHSL = HSL.CNSHSL;
    EMP.F_ULT_SALAR = HSL.F_AUMENTO;
    w.BASE_LIQ = 0;
    w.INGBASICO();
    EXPECT_DOUBLE_EQ(w.BASE_LIQ, 2100000);  // 21 days of 100,000
    EXPECT_DOUBLE_EQ(w.DIAS_LIQ, 21);
    // A retired employee's days up to the retirement, only with its switch.
    EMP.F_ANTIGUEDAD = make_date(1, 1, 2020);
    EMP.ESTADO = "R";
    EMP.F_RETIRO = make_date(11, 12, 2026);
    w.BASE_LIQ = 0;
    w.DIAS_LIQ = 0;
    w.INGBASICO();
    w.RETBASICO();
    // Nothing from the hire, who joined years ago, and nothing from the retirement while its
    // switch is off.
    EXPECT_DOUBLE_EQ(w.BASE_LIQ, 0);
    w.P.Tosk_PRFRetBasico = "S";
    w.RETBASICO();
    // 12 days, from the 1st to the 12th, at 100,000.
    EXPECT_DOUBLE_EQ(w.BASE_LIQ, 1200000);
    EXPECT_DOUBLE_EQ(w.DIAS_LIQ, 12);
    w.BUSCAR_DIAS_NORMAL();
    EXPECT_DOUBLE_EQ(w.dias_normal, 12);
    // Retired before the period: one normal day.
    EMP.F_RETIRO = make_date(10, 20, 2026);
    w.BUSCAR_DIAS_NORMAL();
    EXPECT_DOUBLE_EQ(w.dias_normal, 1);
}

TEST_F(Parafiscal, ConceptOverridesOfTheFundPercentageHoldForOneEntry) {
    w.CONCEPTO = "PRF1";
    // The percentage to return to. It differs from the stale 1 and from the override's 4, so the
    // result tells which of the three was used.
    w.porcCAJAo = 9;
    CVR.open();
    for (const char* value : {"0", "", "4"}) {
        SCOPED_TRACE(std::string("porcCAJA [") + value + "]");
        ASSERT_TRUE(db().exec("DELETE FROM CVR"));
        CVR.clear();
        CVR.CONCEPTO = "PRF1";
        CVR.RELACION = "No";
        CVR.ARGUMENTO = "No";
        CVR.VARIABLE_ = "TOSK4:porcCAJA";
        CVR.DATO = value;
        ASSERT_TRUE(CVR.add()) << rt::driver_message();
        // The concept's variables are kept in this queue; unless it is freed, the row just stored
        // would not be read.
        GLO.QCVR.free();
        w.porcCAJA = 1;  // what an earlier entry left
        seed_entry();
        w.CARGAR_QPAR();
        // "0" and blank count as no override and give 9. The 1 must not survive in any case.
        EXPECT_DOUBLE_EQ(w.porcCAJA, std::string(value) == "4" ? 4 : 9);
    }
}

TEST_F(Parafiscal, ContributorTypesFiftyFiveAndFiftySixBearNone) {
    for (const char* type : {"55", "56"}) {
        SCOPED_TRACE(type);
        MUA.COD_TIPO = type;
        MUA.ING = "X";
        // Stored before the run, because the result is checked on the row read back from the
        // database.
        ASSERT_TRUE(MUA.put());
        seed_entry();
        w.PARAFISCALES();
        reread();
        // The health period, next month's in new_line(), is brought back to the contribution's own
        // month.
        EXPECT_EQ(MUA.PER_SALUD.clip(), "202612");
        EXPECT_TRUE(MUA.ING.blank());
        EXPECT_DOUBLE_EQ(MUA.IBC_CCF, 0);
        EXPECT_DOUBLE_EQ(MUA.APOR_CCF, 0);
    }
}

// ---- The line ----

struct ParafiscalLine : Parafiscal {
    // Processes the line from an entry of the bases and days given.
    void process(double base_ama, double days_ama, double base_liq = 0, double days_liq = 0) {
        // Starts from a fresh entry on each call, so a value a test put in the entry beforehand is
        // lost; tests that need other fields fill the entry themselves.
        seed_entry();
        TOSK4::QparEntry& q = w.QPAR.buffer;
        q.BASEAMA = base_ama;
        q.DIAS_AMA = days_ama;
        q.BASE_LIQ = base_liq;
        q.DIAS_LIQ = days_liq;
        q.DIAS_NORMAL = 30;
        // Earned income and basic salary are taken from the line, so a test sets them on MUA
        // before calling.
        q.DEVENGADO = MUA.VLR_NO_RETENIDO;
        q.BASICO_AMA = MUA.SALARIO;
        w.QPAR.put();
        // Edits a test made in the MUA buffer reach the database here, ahead of the calculation.
        ASSERT_TRUE(MUA.put());
        w.PROCESA_QPAR();
        reread();
    }
    void SetUp() override {
        Parafiscal::SetUp();
        w.P.Tosk_VerAMA = "S";
    }
};

// 4, 2 and 3 % of 1,000,000. The 210 hours are 30 days of 7, and the pension total is 160,000 +
// 10,000. No exoneration applies, so the origin is "N".
TEST_F(ParafiscalLine, TheContributionsOfALineNotExonerated) {
    w.P.Tosk_Aplica_CREE = "N";
    MUA.COTIZ_PENSION = 160000;
    MUA.APV_TRABAJADOR = 10000;
    process(1000000, 30);
    EXPECT_EQ(MUA.DIAS_CCF, 30);
    EXPECT_DOUBLE_EQ(MUA.IBC_CCF, 1000000);
    EXPECT_DOUBLE_EQ(MUA.PORC_CCF, 0.04);
    EXPECT_DOUBLE_EQ(MUA.APOR_CCF, 40000);
    EXPECT_DOUBLE_EQ(MUA.PORC_SENA, 0.02);
    EXPECT_DOUBLE_EQ(MUA.APOR_SENA, 20000);
    EXPECT_DOUBLE_EQ(MUA.PORC_ICBF, 0.03);
    EXPECT_DOUBLE_EQ(MUA.APOR_ICBF, 30000);
    EXPECT_DOUBLE_EQ(MUA.PORC_ESAP, 0);
    EXPECT_DOUBLE_EQ(MUA.APOR_ESAP, 0);
    EXPECT_EQ(MUA.ORIGEN.clip(), "N");
    EXPECT_EQ(MUA.COD_CCF.clip(), "CF01");
    EXPECT_DOUBLE_EQ(MUA.HORASLAB, 210);
    EXPECT_DOUBLE_EQ(MUA.IBC_OTROPAR, 1000000);
    EXPECT_DOUBLE_EQ(MUA.VALOR_CREE, 1000000);
    EXPECT_DOUBLE_EQ(MUA.TOT_COT_PENSION, 170000);
    EXPECT_EQ(MUA.CAMPO1.clip(), "");
}

TEST_F(ParafiscalLine, ALineWithoutFundDays) {
    process(0, 0);
    EXPECT_EQ(MUA.CAMPO1.clip(), "TIPO2NWNORM_");
    // The base and the fund's percentage are still filled in, while the contributions stay at 0
    // for want of days.
    EXPECT_DOUBLE_EQ(MUA.IBC_CCF, 1000000);  // the risk base
    EXPECT_DOUBLE_EQ(MUA.PORC_CCF, 0.04);
    EXPECT_DOUBLE_EQ(MUA.APOR_CCF, 0);
    EXPECT_DOUBLE_EQ(MUA.APOR_SENA, 0);
    EXPECT_EQ(MUA.ORIGEN.clip(), "E");
    EXPECT_EQ(MUA.DIAS_CCF, 0);
}

TEST_F(ParafiscalLine, ARetirementPaysOnItsAccumulatedValue) {
    w.P.Tosk_Aplica_CREE = "N";
    MUA.RET = "X";
    // Done by hand and not through process(), which would seed the entry again and lose the
    // accumulated value. Base and days are left unset, so the 600,000 can come from nowhere else.
    seed_entry();
    TOSK4::QparEntry& q = w.QPAR.buffer;
    q.VALORACU = 600000;
    w.QPAR.put();
    ASSERT_TRUE(MUA.put());
    w.PROCESA_QPAR();
    reread();
    EXPECT_DOUBLE_EQ(MUA.IBC_CCF, 600000);
    EXPECT_DOUBLE_EQ(MUA.APOR_CCF, 24000);
    EXPECT_DOUBLE_EQ(MUA.APOR_SENA, 12000);
    EXPECT_DOUBLE_EQ(MUA.APOR_ICBF, 18000);
    EXPECT_EQ(MUA.DIAS_CCF, 30);
}

TEST_F(ParafiscalLine, ABaseLessThanTwoPesosFromTheRiskBaseTakesIt) {
    w.P.Tosk_PRFMCNRoundB = "D";  // to the hundredth: the base as it comes
    struct Case {
        double risk, expected;
    };
    // The limit is strict on both sides: 1.9 away takes the risk base, exactly 2 away keeps
    // 1,000,000.
    for (const Case& c : {Case{1000001.9, 1000001.9}, Case{1000002, 1000000},
                          Case{999998.1, 999998.1}, Case{999998, 1000000}}) {
        SCOPED_TRACE(c.risk);
        MUA.IBC_ARP = c.risk;
        // The buffer still holds the former case's base after reread(), so it is cleared before
        // the line is processed again.
        MUA.IBC_CCF = 0;
        process(1000000, 30);
        EXPECT_DOUBLE_EQ(MUA.IBC_CCF, c.expected);
    }
}

TEST_F(ParafiscalLine, TheCreeExoneration) {
    struct Case {
        const char* what;
        const char *base, *apply;
        double health, earned, basic;
        bool integral;
        const char* origin;
        double sena;
    };
    // With "IBC" both the health base and the earned income must be under the cap; "DS" looks at
    // the basic salary, "IBCI" also refuses an integral salary, and "IBCS" looks at the health
    // base alone. Reaching the cap exactly is enough to lose the exoneration.
    const Case cases[] = {
        {"health base at the cap", "IBC", "S", kCap, 1000000, 1000000, false, "N", 20000},
        {"health base a peso below", "IBC", "S", kCap - 1, 1000000, 1000000, false, "E", 0},
        {"earned income at the cap", "IBC", "S", 1000000, kCap, 1000000, false, "", 20000},
        {"switched off", "IBC", "N", 1000000, 1000000, 1000000, false, "N", 20000},
        {"basic salary at the cap", "DS", "S", 1000000, 1000000, kCap, false, "N", 20000},
        {"basic salary below", "DS", "S", kCap, 1000000, kCap - 1, false, "E", 0},
        {"an integral salary", "IBCI", "S", 1000000, 1000000, 1000000, true, "N", 20000},
        {"not integral", "IBCI", "S", 1000000, 1000000, 1000000, false, "E", 0},
        {"the health base, whatever was earned", "IBCS", "S", 1000000, kCap + 1, 1000000, false,
         "E", 0},
    };
    VSY.clear();
    VSY.REL_SALIN = "INT";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.P.Tosk_CREE_BASE = c.base;
        w.P.Tosk_Aplica_CREE = c.apply;
        MUA.IBC_SALUD = c.health;
        MUA.VLR_NO_RETENIDO = c.earned;
        MUA.SALARIO = c.basic;
        // Blanked so that a mark from the former case is not mistaken for this one's; the case of
        // earned income at the cap expects it to stay blank.
        MUA.ORIGEN = "";
        MUA.IBC_CCF = MUA.APOR_CCF = MUA.APOR_SENA = MUA.APOR_ICBF = 0;
        EMP.REL_LABORAL = c.integral ? "INT" : "";
        process(1000000, 30);
        EXPECT_EQ(MUA.ORIGEN.clip(), c.origin);
        EXPECT_DOUBLE_EQ(MUA.APOR_SENA, c.sena);
        // ICBF is 3 % against SENA's 2 %, so 20,000 goes with 30,000 and 0 with 0.
        EXPECT_DOUBLE_EQ(MUA.APOR_ICBF, c.sena * 1.5);
        EXPECT_DOUBLE_EQ(MUA.PORC_SENA, c.sena > 0 ? 0.02 : 0);
        EXPECT_DOUBLE_EQ(MUA.APOR_CCF, 40000);  // the fund is never exonerated
        EXPECT_DOUBLE_EQ(MUA.VALOR_CREE, std::string(c.base) == "IBCS" ? c.health : c.earned);
    }
}

TEST_F(ParafiscalLine, AnAliasIsLeftAsLoadedUnlessAliasesAreProcessed) {
    EMP.IDEMPLEADOOR = "E9";
    process(1000000, 30);
    // The line keeps the zero base it was created with and gets no alias code until the switch is
    // on.
    EXPECT_DOUBLE_EQ(MUA.IBC_CCF, 0);
    EXPECT_TRUE(MUA.CODIGOEMP.blank());
    w.P.AUTOL_SINALIAS = "S";
    process(1000000, 30);
    EXPECT_DOUBLE_EQ(MUA.IBC_CCF, 1000000);
    EXPECT_EQ(MUA.CODIGOEMP.clip(), "E9");
}

TEST_F(ParafiscalLine, TheFundDaysByTheDaysRule) {
    struct Case {
        const char* rule;
        double vacation, days_liq, expected, liq_after;
    };
    // Four sources with distinct figures: 30 in the entry's self-assessment, 20 in w.DIAS_AMA, 28
    // normal days and the payroll's own. "S" gives 30, "N" gives 28, and "A" the payroll's days,
    // or 30 if there are none. "C" and "CC" give the payroll's 25, but 15 is raised to 20.
    const Case cases[] = {
        {"S", 0, 25, 30, 25}, {"A", 0, 25, 25, 25},  {"A", 0, 0, 30, 0},    {"C", 0, 25, 25, 25},
        {"C", 4, 15, 20, 20}, {"CC", 0, 25, 25, 25}, {"CC", 0, 15, 20, 20}, {"N", 0, 25, 28, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + rt::num_text(c.days_liq));
        w.P.Tosk_VerAMA = c.rule;
        seed_entry();
        TOSK4::QparEntry& q = w.QPAR.buffer;
        q.DIAS_AMA = 30;
        q.DIAS_LIQ = c.days_liq;
        q.DIASVAC = c.vacation;
        q.DIAS_NORMAL = 28;
        w.DIAS_AMA = 20;
        // The method starts from this value and corrects it in place.
        w.DIAS_LAB = q.DIAS_AMA;
        w.DIAS_lab();
        EXPECT_DOUBLE_EQ(w.DIAS_LAB, c.expected);
        // When the rule raises the payroll days, the entry is changed as well: 15 becomes 20 there
        // too.
        EXPECT_DOUBLE_EQ(q.DIAS_LIQ, c.liq_after);
    }
}

TEST_F(ParafiscalLine, TheFundsCityAndTheEmployeesFund) {
    MUA.CIUDAD_TRABAJA = "11001";
    process(1000000, 30);
    EXPECT_EQ(MUA.CIUDAD_TRABAJA.clip(), "11001");
    w.P.TOSK4_TRAE_CIU_CCF = "S";
    MUA.IBC_CCF = 0;
    process(1000000, 30);
    // The city of fund CF01 in CCF replaces the one on the line.
    EXPECT_EQ(MUA.CIUDAD_TRABAJA.clip(), "05001");
    // An entry without a fund takes the employee's.
    seed_entry();
    w.QPAR.buffer.CODIGO_CCF = "";
    w.QPAR.buffer.BASEAMA = 1000000;
    w.QPAR.buffer.DIAS_AMA = 30;
    w.QPAR.put();
    MUA.IBC_CCF = 0;
    // The earlier passes filled in the fund, so it is blanked to show that it comes from the
    // employee this time.
    MUA.COD_CCF = "";
    ASSERT_TRUE(MUA.put());
    w.PROCESA_QPAR();
    reread();
    EXPECT_EQ(MUA.COD_CCF.clip(), "CF01");
}

// ---- The vacation ----

struct Vacation : Parafiscal {
    void SetUp() override {
        Parafiscal::SetUp();
        grouping("VACA", "0140", "+", 100);
        w.P.Tosk_AgrupVac = "VACA";
        HSL.open();
        HSL.clear();
        HSL.EMPLEADO = "E1";
        HSL.SALARIO = 1500000;  // a fortnight: 100,000 a day
        HSL.F_AUMENTO = make_date(1, 1, 2026);
        ASSERT_TRUE(HSL.add()) << rt::driver_message();
        EMP.CNSHSL = HSL.CNSHSL;
        EMP.F_ULT_SALAR = HSL.F_AUMENTO;
        // Stored as well as set in the buffer, so the link to the salary survives a new read of
        // E1.
        ASSERT_TRUE(EMP.put()) << rt::driver_message();
    }
    // A vacation of E1 from `leave` back on `back`, paid in the period given ("" none).
    void vacation(rt::Date leave, rt::Date back, const char* year = "", const char* month = "",
                  const char* period = "", const char* per = "1") {
        // Static, so the number goes on growing between calls and no two vacations of E1 share
        // one.
        static std::int16_t cns = 0;
        VAC.open();
        VAC.clear();
        VAC.EMPLEADO = "E1";
        VAC.ANO = 2026;
        VAC.CNS = ++cns;
        VAC.ESTADO = "2";
        VAC.F_SAL_R = leave;
        VAC.F_REG_R = back;
        VAC.ANOP = year;
        VAC.MESP = month;
        VAC.PRDP = period;
        // Without a paying year the indicator stays blank too, as in a vacation not yet paid.
        VAC.INDPER = *year ? per : "";
        ASSERT_TRUE(VAC.add()) << rt::driver_message();
    }
    void paying_period(const char* year, const char* month, const char* period, rt::Date from,
                       rt::Date to) {
        CPR.open();
        CPR.clear();
        CPR.TIPO_NOM = "01";
        CPR.CLASE_NOM = "01";
        CPR.ANO = year;
        CPR.MES = month;
        CPR.PERIODO = period;
        CPR.F_INI = from;
        CPR.F_FIN = to;
        // Booked in its own month, unlike the period of the accounting-month test.
        CPR.MES_CONTABLE = month;
        ASSERT_TRUE(CPR.add()) << rt::driver_message();
    }
    struct Result {
        double days, value;
    };
    Result bases(const char* kind) {
        w.P.Tosk_BaseVac = kind;
        w.BASE_VACACIONES();
        return {w.DIASVAC, w.VALORVACA};
    }
};

TEST_F(Vacation, TheDaysOfTheMonthByKindAndTheThirtyFirst) {
    const rt::Date d31 = make_date(12, 31, 2026), d30 = make_date(12, 30, 2026);
    // Runs past the end of the year, so only the part inside the period may count: the 20th to the
    // 30th, 11 days, or 1,100,000 at 100,000 a day.
    vacation(make_date(12, 20, 2026), make_date(1, 5, 2027));
    struct Case {
        const char* what;
        const char *kind, *vac31;
        rt::Date end;
        double days, value;
    };
    const Case cases[] = {
        {"no base kind", "", "N", d31, 0, 0},
        {"kind N", "N", "N", d31, 0, 0},
        {"up to the 30th", "X", "N", d31, 11, 1100000},
        {"the 31st counted, then taken off", "X", "S", d31, 11, 1100000},
        {"a period ending on the 30th", "X", "N", d30, 11, 1100000},
        {"a period ending on the 30th up to the 31st", "X", "S", d30, 11, 1100000},
        {"by days, without value", "D", "N", d31, 11, 0},
        {"the payroll's value, none paid", "V", "N", d31, 11, 1100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.P.TOSK_VAC31 = c.vac31;
        period(make_date(12, 1, 2026), c.end);
        const Result r = bases(c.kind);
        EXPECT_DOUBLE_EQ(r.days, c.days);
        EXPECT_NEAR(r.value, c.value, 0.005);
    }
}

TEST_F(Vacation, TheValueOfThePeriodThatPaidIt) {
    paying_period("2026", "12", "1", make_date(12, 1, 2026), make_date(12, 15, 2026));
    // 880,000 over 56 hours, times 11 days of 7 hours, is 1,210,000. The day salary would give
    // 1,100,000, so the two ways of valuing can be told apart.
    mlq("0140", 880000, 56);  // 15,714.29 an hour
    vacation(make_date(12, 20, 2026), make_date(1, 5, 2027), "2026", "12", "1");
    Result r = bases("V");
    EXPECT_DOUBLE_EQ(r.days, 11);
    EXPECT_NEAR(r.value, 1210000, 0.005);  // 77 hours
    EXPECT_EQ(w.INDVAC, 1);
    // Kind "C" leaves out a vacation paid in another month.
    ASSERT_TRUE(db().exec("UPDATE VAC SET MESP = '11'"));
    r = bases("C");
    EXPECT_DOUBLE_EQ(r.days, 0);
    // A row without payment fields after a valued one adds nothing of it again.
    ASSERT_TRUE(db().exec("UPDATE VAC SET MESP = '12'"));
    vacation(make_date(12, 28, 2026), make_date(12, 30, 2026));
    period(make_date(12, 1, 2026), make_date(12, 31, 2026));
    r = bases("V");
    // The second vacation has its own days but no payment; a value left over from the first row
    // would raise this total.
    EXPECT_DOUBLE_EQ(w.VACTOTAL, 1210000);
}

TEST_F(Vacation, ZeroHoursInThePayingPeriod) {
    paying_period("2026", "12", "1", make_date(12, 1, 2026), make_date(12, 15, 2026));
    mlq("0140", 770000, 0);
    vacation(make_date(12, 20, 2026), make_date(1, 5, 2027), "2026", "12", "1");
    Result r = bases("V");
    EXPECT_TRUE(
        trace_has("    --ATENCION HORAS DE VACACIONES EN ZERO SE ASUME SEGUN VARIABLE "
                  "Tosk4:GemMuaAsumeVac 0"));
    // One hour is taken to be worth the whole 770,000, multiplied by the 77 hours of the 11 days.
    EXPECT_NEAR(r.value, 11 * 7 * 770000.0, 0.01);  // the hours count as one
    ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'Tosk4:GemMuaAsumeVac'"));
    // Drops the parameters already read, so the next call sees the new value.
    GLO.QVSV.free();
    r = bases("V");
    // 770,000 over 77 is 10,000 an hour, and 77 hours of it give back what was paid.
    EXPECT_NEAR(r.value, 770000, 0.005);  // the 77 hours of the days
}

TEST_F(Vacation, APeriodClosingTheOldWorkingDayValuesAtItsHours) {
    paying_period("2024", "07", "1", make_date(7, 1, 2024), make_date(7, 16, 2024));
    // Filled by hand because mlq() writes the year 2026.
    MLQ.open();
    MLQ.clear();
    MLQ.TIPO_NOM = "01";
    MLQ.CLASE_NOM = "01";
    MLQ.ANO = "2024";
    MLQ.MES = "07";
    MLQ.PERIODO = "1";
    MLQ.EMPLEADO = "E1";
    MLQ.CONCEPTO = "0140";
    MLQ.VALOR = 770000;
    MLQ.HORAS = 77;  // 10,000 an hour
    ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    // The month is "7" here and "07" in the period and its movement; they must still meet.
    // Otherwise the value would be 1,100,000 at the day salary and not 770,000.
    vacation(make_date(12, 20, 2026), make_date(1, 5, 2027), "2024", "7", "1");
    EXPECT_NEAR(bases("V").value, 770000, 0.005);
    w.P.Tosk4_RevTNMH = "S";
    // The same day on which the paying period ends, so that period is valued at 7.83333333 hours a
    // day: about 861,666.67 instead of 770,000.
    w.P.Tosk4_fecRevTNMH = "20240716";
    EXPECT_NEAR(bases("V").value, 11 * 7.83333333 * 10000, 0.01);
}

TEST_F(Vacation, ByPayrollTheVacationEntersThroughItsAccumulatedValue) {
    mlq("0001", 1200000, 189);  // 27 days
    acu("0140", 900000, 77);    // 11 days of 7 hours
    vacation(make_date(12, 20, 2026), make_date(1, 5, 2027));
    w.P.Tosk_BaseVac = "A";
    w.P.Tosk4_PRFSIN_INC = "M";
    seed_entry();
    w.CARGAR_QPAR();
    const TOSK4::QparEntry& q = w.QPAR.buffer;
    EXPECT_DOUBLE_EQ(q.DIASVAC, 11);
    EXPECT_DOUBLE_EQ(q.VLRACU, 900000);
    // Days by now, not hours: 77 over 7.
    EXPECT_DOUBLE_EQ(q.HRSACU, 11);
    // 1,200,000 of movement and 900,000 accumulated. Mode "M" then carries the same base and days
    // over to the self-assessment side.
    EXPECT_DOUBLE_EQ(q.BASE_LIQ, 2100000);
    EXPECT_DOUBLE_EQ(q.BASEAMA, 2100000);
    EXPECT_DOUBLE_EQ(q.DIAS_LIQ, 30);  // 27 and 11, cut
    EXPECT_DOUBLE_EQ(q.DIAS_AMA, 30);
    EXPECT_EQ(q.BASEVAC.clip(), "A");
}

TEST_F(Vacation, FebruaryOfCalendarC) {
    ASSERT_TRUE(db().exec("UPDATE NOM SET CALENDARIO = 'C'"));
    w.P.Tosk4_MnjFeb = "S";
    period(make_date(2, 1, 2026), make_date(2, 28, 2026));
    vacation(make_date(2, 20, 2026), make_date(3, 3, 2026));
    EXPECT_DOUBLE_EQ(bases("X").days, 11);  // 9 and the month's 2
    // Back on the 25th, so the 20th to the 24th: the day of return is not counted, and a vacation
    // that ends within February gets no extra days.
    ASSERT_TRUE(db().exec("UPDATE VAC SET F_REG_R = '20260225'"));
    EXPECT_DOUBLE_EQ(bases("X").days, 5);
    // Ten days, from the 20th to the 29th, and one more to complete 30.
    period(make_date(2, 1, 2028), make_date(2, 29, 2028));
    ASSERT_TRUE(db().exec("UPDATE VAC SET F_SAL_R = '20280220', F_REG_R = '20280303'"));
    EXPECT_DOUBLE_EQ(bases("X").days, 11);  // 10 and the leap year's 1
}

TEST_F(Vacation, TheCorrectionsOfAVacationPaidInAnotherMonth) {
    w.P.Autol_RevAntVac = "S";
    w.P.Autol_Agrup_Cpt_ORD = "ORD";
    // Worked from the 1st to the 9th before a vacation paid in November.
    vacation(make_date(12, 10, 2026), make_date(12, 20, 2026), "2026", "11", "2");
    VAC.clear();
    // RevAntVac() is called on its own here, so the row it works on and the members it starts from
    // are prepared by hand.
    ASSERT_TRUE(VAC.send_sql("SELECT * FROM VAC"));
    ASSERT_TRUE(VAC.next());
    w.FECHASAL = VAC.F_SAL_R;
    w.F_REG_Ro = rt::Date{};
    w.VLRVACANT = 0;
    w.RevAntVac();
    EXPECT_DOUBLE_EQ(w.W_DIASA, 9);
    // Paid in December for a vacation that starts on 11 January: ten days of January.
    ASSERT_TRUE(
        db().exec("UPDATE VAC SET MESP = '12', F_SAL_R = '20270111', F_REG_R = "
                  "'20270125'"));
    paying_period("2026", "12", "2", make_date(12, 16, 2026), make_date(12, 31, 2026));
    w.P.Tosk_BaseVac = "V";
    w.BASE_VACACIONES();
    // The 1st to the 10th of January at 100,000 a day. The vacation itself starts after the
    // period, so it adds no days of its own.
    EXPECT_DOUBLE_EQ(w.DIAORDANT, 10);
    EXPECT_NEAR(w.VLRORDANT, 1000000, 0.005);  // at the day salary, no ordinary hours paid
    EXPECT_DOUBLE_EQ(w.DIASVAC, 0);
    // Without the switch, no correction.
    w.P.Autol_RevAntVac = "N";
    w.BASE_VACACIONES();
    // The 1,000,000 of the former call is cleared, not just left unused.
    EXPECT_DOUBLE_EQ(w.VLRORDANT, 0);
}

}  // namespace
