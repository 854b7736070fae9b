// The settlement line writer: a line by each of its paths (new, manual, reliquidation,
// devolution, in kind, values by cost centre), its rounding codes and retirement date, the
// running net with its deduction controls, and the health novelty and distribution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/nvn.h"
#include "data/tables/ser.h"
#include "data/tables/tev.h"
#include "data/tables/vld.h"
#include "data/tables/vsy.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/rows.h"
#include "demo/settlement.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "testkit/movement.h"
#include "testkit/testkit.h"

namespace {

using rt::make_date;

// The one employee whose key goes into the EMP buffer, the headers, the manual and earlier lines,
// the ESE row and the novelties, so that the writer can match them with each other.
constexpr const char* kSettlementLineTestEmployee = "E300";

// A copy of some columns of a stored LQD row, so a test can compare what reached the table after
// the reader has moved on. Columns missing here are checked in LQD's own buffer.
struct SettlementLineTestLine {
    std::string concept_code;
    double value = 0;
    double hours = 0;
    double days = 0;
    std::string state;
    std::string cost_centre;
    rt::Date retired;
};

// The writer takes its input from global buffers as much as from its arguments, so a test sets the
// scene in steps: header() for LQE, use_concept() for TBC, variable(), parameter() and grouping()
// for the stored switches, then pay(). Results come back in three places: the rows read by
// lines(), the LQD buffer with the last line, and GLO.W_T_DEV with the running net. The helpers'
// ASSERT macros leave the helper alone, not the test that called it.
class SettlementLineTest : public testkit::DbTest {
  protected:
    // The base SetUp comes first, since the fortnights and the header are written to its database.
    // The buffers are cleared before header() and use_concept() fill them; the other way round
    // would wipe the scene.
    void SetUp() override {
        testkit::DbTest::SetUp();
        // These globals outlive a test. Freeing them here and again in TearDown keeps one test's
        // entries from reaching the next.
        GLO.QCVR.free();
        GLO.QCAD.free();
        GLO.QMLQ.free();
        GLO.TAB_C.buffer = TabCEntry{};
        GLO.TAB_N.buffer = TabNEntry{};
        // Both amounts carry over from payment to payment: the net accumulates, and the
        // conditional control fixes its minimum once. A leftover from another test would change
        // how far a deduction is cut.
        GLO.W_T_DEV = 0;
        GLO.W_DSCTO_MIN = 0;
        GLO.PE = "";
        GLO.W_CCOSTO = "";
        GLO.IND_CONVENIO = "0";
        GLO.MONEDA = "COP";
        GLO.TASA = 1;
        GLO.MLQBASE = 0;
        GLO.MLQPRO_BASE = 0;
        EMP.clear();
        EMP.EMPLEADO = kSettlementLineTestEmployee;
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        EMP.CCOSTO = "CC00";
        EMP.DPTO = "VENTAS";
        EMP.CNSHSL = 0;
        VLD.clear();
        VSY.clear();
        LQD.clear();
        ASSERT_TRUE(demo::put_fortnights(2026)) << rt::driver_message();
        // make_date takes month, day, year, so this is 11 December, inside the first fortnight of
        // that month. A test that needs another date or a fresh set of lines calls header() again.
        header(make_date(12, 11, 2026));
        use_concept("0500", "1");
    }
    void TearDown() override {
        GLO.QCVR.free();
        GLO.QCAD.free();
        GLO.QMLQ.free();
        testkit::DbTest::TearDown();
    }
    // A new settlement header of the employee in LQE's buffer.
    static void header(rt::Date retired, const char* indicator = "",
                       std::int32_t reliquidates = 0) {
        demo::SettlementHeaderRow h;
        h.employee = kSettlementLineTestEmployee;
        h.retired = retired;
        h.settled = retired;
        std::int32_t id = 0;
        ASSERT_TRUE(demo::put_settlement_header(h, id)) << rt::driver_message();
        // Set after the row is stored and followed by no write, so these three values are in the
        // buffer alone. Reading the header again from the table would lose them; the writer takes
        // them from LQE as it stands.
        LQE.INDRELIQ = indicator;
        LQE.CNS_RELIQ = reliquidates;
        LQE.CNSHSL = 77;
    }
    // Fills the TBC buffer and stores no concept row. In these tests kind "1" raises the running
    // net and kind "2" is a deduction. TBC fields not named here, such as FACTOR or CODIGO_FACES,
    // keep what they had.
    static void use_concept(const char* code, const char* kind, const char* rounding = "") {
        TBC.CONCEPTO = code;
        TBC.TIPO = kind;
        TBC.REDONDEO = rounding;
    }
    // Stores one switch of a concept. A second call with the same name gives the switch its new
    // value, which the tests rely on when they change a setting between two payments.
    static void variable(const std::string& concept_code, const std::string& name,
                         const std::string& value) {
        ASSERT_TRUE(demo::put_concept_variable({concept_code, "NO", "NO", name, value}))
            << rt::driver_message();
    }
    static void parameter(const std::string& key, const std::string& value) {
        demo::ParameterRow p;
        p.key = key;
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    }
    // Adds one concept to a grouping; calls with the same name build up a group of several, as
    // GSAL does with 0100 and 0101.
    static void grouping(const std::string& name, const std::string& concept_code) {
        demo::GroupingRow g;
        g.grouping = name;
        g.concept_code = concept_code;
        ASSERT_TRUE(demo::put_grouping(g)) << rt::driver_message();
    }
    // Pays the current concept of TBC.
    static void pay(double value, double hours = 0, double days = 0, double average = 0) {
        // The writer wants days, hours, value, average, while this helper takes value, hours,
        // days, average. Swapping them compiles without a word, since all four are numbers.
        GRABARLQD(TBC.CONCEPTO.str(), days, hours, value, average);
    }
    // The rows of one header in the order of their ids, so index 0 is the first one written. With
    // 0 it reads the header now in LQE, which is why the list starts empty again after header().
    // It uses a reader of its own, leaving LQD's buffer for the test to inspect.
    static std::vector<SettlementLineTestLine> lines(std::int32_t header_id = 0) {
        std::vector<SettlementLineTestLine> out;
        LqdTable reader;
        rt::OpenedHere open(reader);
        EXPECT_TRUE(reader.send_sql("SELECT * FROM LQD WHERE LQD.CNS_LQE = " +
                                    rt::num_text(header_id ? header_id : LQE.CNS) +
                                    " ORDER BY LQD.CNS"));
        while (reader.next()) {
            out.push_back({reader.CONCEPTO.str(), reader.VALOR, reader.HORAS, reader.DIAS_PORC,
                           reader.ESTADO.clip(), reader.CCOSTO.str(), reader.F_RETIRO});
        }
        return out;
    }
    static double total(const std::vector<SettlementLineTestLine>& ls) {
        double t = 0;
        for (const SettlementLineTestLine& l : ls) t += l.value;
        return t;
    }
    bool traced(const std::string& piece) const { return trace_has(piece); }
};

// ---- The line -------------------------------------------------------------------------------

TEST_F(SettlementLineTest, ANewLineTakesTheSettlementAndCompletesTheHeader) {
    EMP.AREA = "PLANTA";
    LQE.AREA = "OFICINA";  // the header's own value wins over the employee's
    WEP.SALMES = 2'000'000;
    // With a blank rounding code the value goes to whole units: 1,234,567.4 is stored as
    // 1,234,567. The arguments are concept, days, hours, value, average and a text that ends up in
    // N_PRESTAMO.
    GRABARLQD("0500", 30, 8, 1'234'567.4, 2'000'000, "P-17");
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_DOUBLE_EQ(ls[0].value, 1'234'567);
    EXPECT_DOUBLE_EQ(ls[0].hours, 8);
    EXPECT_DOUBLE_EQ(ls[0].days, 30);
    EXPECT_EQ(ls[0].retired, make_date(12, 11, 2026));
    EXPECT_EQ(ls[0].cost_centre, "CC00");
    // From here the checks read LQD's buffer, which still holds the line just written.
    EXPECT_EQ(LQD.AREA.str(), "OFICINA");
    EXPECT_EQ(LQD.N_PRESTAMO.str(), "P-17");
    EXPECT_EQ(LQD.EMPLEADO.str(), kSettlementLineTestEmployee);
    EXPECT_DOUBLE_EQ(LQD.SAL_PRO, 2'000'000);
    EXPECT_DOUBLE_EQ(LQD.SALMES, 2'000'000);
    EXPECT_EQ(LQD.CNSHSL, 77);  // the employee has none: the header's
    EXPECT_EQ(LQD.MONEDA.str(), "COP");
    EXPECT_TRUE(LQD.MANUAL_.blank());
    // The header's blank structure now holds the employee's.
    EXPECT_EQ(LQE.CCOSTO.str(), "CC00");
    EXPECT_EQ(LQE.DPTO.str(), "VENTAS");
    // The net grows by the rounded value, so it agrees with the sum of the stored lines.
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1'234'567);

    // A blank header cost centre was filled by the first line: the next line keeps it,
    // even though the employee's has changed.
    EMP.CCOSTO = "CC99";
    pay(100);
    EXPECT_EQ(lines()[1].cost_centre, "CC00");
}

TEST_F(SettlementLineTest, RetirementDateOfTheLine) {
    ASSERT_TRUE(demo::put_settlement_settings("S"));
    // With the switch at "S" the line is dated one day earlier: a header of 11 December gives 10
    // December.
    VLD.F_RET_INCL = "S";
    pay(100);
    EXPECT_EQ(lines()[0].retired, make_date(12, 10, 2026));  // the day itself is included
    header(make_date(12, 11, 2026), "2");
    pay(100);
    EXPECT_EQ(lines()[0].retired, make_date(12, 11, 2026));  // not in reliquidations "2"
    // The stored settings still say "S"; the result follows the value in VLD's buffer.
    VLD.F_RET_INCL = "s";                                    // must be exactly "S"
    header(make_date(12, 11, 2026));
    pay(100);
    EXPECT_EQ(lines()[0].retired, make_date(12, 11, 2026));
}

TEST_F(SettlementLineTest, ZeroNegativeAndRoundingCodes) {
    // One payment and the line expected from it. Code "8" raises fewer than 16 hours to 16 and the
    // value in proportion: 100 for 10 hours is 10 an hour, so 160. Code "4" with days ignores the
    // value passed and pays average / 30 * days, with the days cut to four decimals: 3,000,000 /
    // 30 * 12.3333 = 1,233,330. Without days it rounds the value to units, 5.5 to 6.
    struct Case {
        // The remaining codes round the value alone: "T" to two decimals (10.006 to 10.01), "d" to
        // tens (1234 to 1230), "M" to thousands (400 to 0). A code the writer does not know, such
        // as "X", leaves 10.006 untouched, unlike a blank code, which rounds to units.
        const char* code;
        // Exactly "N" keeps the hours as given, 7.996. "No", "n" and a blank all round them to 8.
        const char* hours_rule;  // "Ldf:RedondearHrs"
        double value, hours, days, average;
        // False when no line may be stored. A value of 0 is still written if it has hours, as 5
        // hours at 0 shows; -10 without hours is not, nor is 400 that code "M" brings down to 0.
        bool written;
        double want_value, want_hours, want_days;
    };
    const Case cases[] = {
        {"", "", 0, 5, 0, 0, true, 0, 5, 0},  // hours only
        {"", "", -10, 0, 0, 0, false, 0, 0, 0},
        {"8", "", 100, 10, 0, 0, true, 160, 16, 0},
        {"8", "", 100.4, 16, 0, 0, true, 100, 16, 0},
        {"4", "", 5, 0, 12.33333, 3'000'000, true, 1'233'330, 0, 12.3333},
        {"4", "", 5.5, 0, 0, 3'000'000, true, 6, 0, 0},
        {"T", "", 10.006, 0, 0, 0, true, 10.01, 0, 0},
        {"d", "", 1234, 0, 0, 0, true, 1230, 0, 0},
        {"M", "", 400, 0, 0, 0, false, 0, 0, 0},  // to thousands: nothing is left
        {"X", "", 10.006, 0, 0, 0, true, 10.006, 0, 0},
        {"", "N", 10, 7.996, 0, 0, true, 10, 7.996, 0},
        {"", "No", 10, 7.996, 0, 0, true, 10, 8, 0},
        {"", "n", 10, 7.996, 0, 0, true, 10, 8, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own concept, from 0710 to 0722, so the hours rule stored for one
        // cannot act on another.
        const std::string code = "07" + std::to_string(10 + n++);
        use_concept(code.c_str(), "1", c.code);
        variable(code, "Ldf:RedondearHrs", c.hours_rule);
        // A fresh header per case makes lines() return that case's line and nothing of the cases
        // before it.
        header(make_date(12, 11, 2026));
        GRABARLQD(code, c.days, c.hours, c.value, c.average);
        const auto ls = lines();
        const std::string what = std::string("code '") + c.code + "' rule '" + c.hours_rule +
                                 "' value " + rt::num_text(c.value);
        // An ASSERT, because ls[0] is read below and would be out of range with no line; the text
        // names the case that failed.
        ASSERT_EQ(ls.size(), c.written ? 1u : 0u) << what;
        if (!c.written) continue;
        EXPECT_DOUBLE_EQ(ls[0].value, c.want_value) << what;
        EXPECT_DOUBLE_EQ(ls[0].hours, c.want_hours) << what;
        EXPECT_DOUBLE_EQ(ls[0].days, c.want_days) << what;
    }
}

TEST_F(SettlementLineTest, InKindZIsWrittenAtZeroAndLeavesTheNetAlone) {
    // Under "z" the row is a record that the concept was given, without an amount: 50,000 goes in,
    // 0 is stored and the state is "2".
    variable("0500", "Ldf:Especie", "z");
    pay(50'000);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0].state, "2");
    EXPECT_DOUBLE_EQ(ls[0].value, 0);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 0);
    // "B" differs from "z" in keeping the 50,000 on the line. The state is "2" again, and the net
    // still ignores it.
    variable("0500", "Ldf:Especie", "B");
    pay(50'000);
    EXPECT_EQ(lines()[1].state, "2");
    EXPECT_DOUBLE_EQ(lines()[1].value, 50'000);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 0);
}

TEST_F(SettlementLineTest, AManualLineIsUpdatedInPlace) {
    demo::SettlementLineRow m;
    m.header = LQE.CNS;
    m.employee = kSettlementLineTestEmployee;
    m.retired = LQE.F_RETIRO;
    m.concept_code = "0500";
    m.value = 1;
    m.manual = "1";
    m.area = "A1";
    // Storing a line may refill LQE's buffer, and the writer reads the header from there,
    // including the values that header() set in memory. The snapshot puts them back.
    const rt::RecordSnapshot header_buffer = LQE.snapshot();
    ASSERT_TRUE(demo::put_settlement_line(m));
    LQE.restore(header_buffer);
    const std::int32_t id = LQD.CNS;  // the driver leaves the manual line in the buffer
    // LQD's buffer still holds the manual line, marked "1" and with its id, and that is what sends
    // this call down the update path. The value is rounded as on a new line, 70,000.4 to 70,000,
    // and the average replaces SAL_PRO.
    GRABARLQD("0500", 10, 0, 70'000.4, 900'000);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_DOUBLE_EQ(ls[0].value, 70'000);
    EXPECT_EQ(LQD.CNS, id);
    EXPECT_DOUBLE_EQ(LQD.SAL_PRO, 900'000);
    EXPECT_EQ(LQD.AREA.str(), "A1");  // nothing else of the line changes

    // The id is gone: a trace line and nothing written.
    LQD.MANUAL_ = "1";
    LQD.CNS = 9999;
    pay(5);
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_TRUE(traced("  Por Manual LQD:Concepto 0500 PrmVlrCpt 5 LQD:CNS 9999  no encontrado"));
}

TEST_F(SettlementLineTest, AReliquidationLineRecordsWhatTheOtherSettlementPaid) {
    // The id has to be kept now, because header() below replaces the header in LQE.
    const std::int32_t first = LQE.CNS;
    // Two lines of the same concept in the earlier settlement, to show that they are summed:
    // 300,000 + 200,000 = 500,000 and 4 + 4 = 8 hours. LQE needs no snapshot here, as a new header
    // follows.
    for (double v : {300'000.0, 200'000.0}) {
        demo::SettlementLineRow l;
        l.header = first;
        l.employee = kSettlementLineTestEmployee;
        l.retired = LQE.F_RETIRO;
        l.concept_code = "0500";
        l.value = v;
        l.hours = 4;
        ASSERT_TRUE(demo::put_settlement_line(l));
    }
    header(make_date(12, 11, 2026), "1", first);
    // The buffer holds the last line put for the earlier settlement. Clearing it keeps those
    // values from passing for results of the new line.
    LQD.clear();
    pay(650'000);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(LQD.INDRELIQ.str(), "1");
    EXPECT_EQ(LQD.CNS_RELIQ, first);
    EXPECT_DOUBLE_EQ(LQD.VALOR_RELIQ, 500'000);
    EXPECT_DOUBLE_EQ(LQD.HORAS_RELIQ, 8);

    // "NV": the reliquidated values are recorded as zero.
    variable("0500", "Ldf:CptReliquida", "NV");
    header(make_date(12, 11, 2026), "1", first);
    LQD.clear();
    pay(650'000);
    EXPECT_DOUBLE_EQ(LQD.VALOR_RELIQ, 0);
    // The reliquidation keeps its full value: what was paid before is recorded beside it, not
    // subtracted from it.
    EXPECT_DOUBLE_EQ(LQD.VALOR, 650'000);

    // "N": nothing at all, not even the devolution line.
    variable("0500", "Ldf:CptReliquida", "N");
    variable("0500", "Ldf:MnjDevolucion", "S");
    variable("0500", "Ldf:CptDevolucion", "0599");
    variable("0500", "Ldf:AgrDevolucion", "GDEV");
    variable("0500", "Ldf:TipDev", "AMC");
    header(make_date(12, 11, 2026), "1", first);
    pay(650'000);
    EXPECT_TRUE(lines().empty());
}

TEST_F(SettlementLineTest, DevolutionAfterThePaymentDayOnly) {
    // The amount returned is what the concepts of GDEV have in the recorded movement, here 45,000
    // under 0001. It is written to the concept named by CptDevolucion, whatever value is being
    // paid.
    grouping("GDEV", "0001");
    testkit::record_line("0001", 45'000);
    variable("0500", "Ldf:MnjDevolucion", "S");
    variable("0500", "Ldf:CptDevolucion", "0599");
    variable("0500", "Ldf:AgrDevolucion", "GDEV");
    header(make_date(12, 15, 2026));
    pay(100'000);
    ASSERT_EQ(lines().size(), 1u);  // retired on the payment day: nothing to return
    // One day later the retirement falls in the second fortnight and the return is due. header()
    // does not reset the running net, so both payments of 100,000 are in the 200,000 checked at
    // the end.
    header(make_date(12, 16, 2026));
    pay(100'000);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[1].concept_code, "0599");
    EXPECT_DOUBLE_EQ(ls[1].value, 45'000);
    // The devolution line neither raises nor lowers the running net.
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 200'000);
}

TEST_F(SettlementLineTest, SocialSecurityBranchAndSolidarityFund) {
    // The branch is reached in two steps: service "4" has type "R" in SER, and the employee's ESE
    // row for that service gives the branch ARL-NORTE.
    ASSERT_TRUE(demo::upsert(SER, SER.SERLLAVE, [] {
        SER.SERVICIO = "4";
        SER.TIPO = "R";
    }));
    ASSERT_TRUE(demo::upsert(ESE, ESE.ESELLAVE, [] {
        ESE.EMPLEADO = kSettlementLineTestEmployee;
        ESE.DOCTO_IDENT = "900";
        ESE.SERVICIO = "4";
        ESE.SUCURSAL = "ARL-NORTE";
    }));
    // This code marks the solidarity contribution, which the writer splits into two funds at 0.5
    // each: 1000 becomes 500 and 500.
    TBC.CODIGO_FACES = "fondosp";
    pay(1000);
    EXPECT_EQ(LQD.SUCURSALAMA.str(), "ARL-NORTE");
    EXPECT_DOUBLE_EQ(LQD.PORC_F_SOLIDARIDAD, 0.5);
    EXPECT_DOUBLE_EQ(LQD.PORC_F_SUBSISTENCIA, 0.5);
    EXPECT_DOUBLE_EQ(LQD.VALOR_F_SOLIDARIDAD, 500);
    EXPECT_DOUBLE_EQ(LQD.VALOR_F_SUBSISTENCIA, 500);

    // With this parameter at "S" the branch in the header's buffer wins over the one found through
    // ESE.
    parameter("Fc025:Mnj_Contrat", "S");
    LQE.SUCURSALAMA = "DIRECTO";
    pay(1000);
    EXPECT_EQ(LQD.SUCURSALAMA.str(), "DIRECTO");
}

TEST_F(SettlementLineTest, ValuesByCostCentreFromTheNovelties) {
    // The individual settlement needs the general parameter as well as the concept's own switches:
    // AgrupaValor names the group whose novelties supply the values, LiqIndiv asks for a line per
    // cost centre.
    parameter("Liq:Aplica_NS", "S");
    variable("0500", "Ldf:AgrupaValor", "GNSA");
    variable("0500", "Ldf:LiqIndiv", "S");
    grouping("GNSA", "0100");
    // The payroll and period globals pick the novelties. They must equal the fields stored in NVN
    // below, or no values would be found for this period.
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    // CC20 comes twice and before CC10, so the test shows both the sum, 300 + 50 = 350, and the
    // order of the lines, by cost centre and not by entry.
    const struct {
        const char* cc;
        double value;
    } novelties[] = {{"CC20", 300}, {"CC10", 200}, {"CC20", 50}};
    for (const auto& n : novelties) {
        ASSERT_TRUE(demo::upsert(NVN, NVN.NVNLLAVE0, [&] {
            NVN.EMPLEADO = kSettlementLineTestEmployee;
            NVN.TIPO_NOM = "01";
            NVN.CLASE_NOM = "01";
            NVN.ANO = "2026";
            NVN.MES = "12";
            NVN.PERIODO = "1";
            NVN.CONCEPTO = "0100";
            NVN.CCOSTO = n.cc;
            NVN.VALOR = n.value;
        }));
    }
    // The 999 reaches no line: the novelties replace the value passed.
    pay(999);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 2u);  // one per cost centre, none of the concept's own
    EXPECT_EQ(ls[0].cost_centre, "CC10");
    EXPECT_DOUBLE_EQ(ls[0].value, 200);
    EXPECT_EQ(ls[1].cost_centre, "CC20");
    EXPECT_DOUBLE_EQ(ls[1].value, 350);
    // The global is left at the last cost centre written and not put back to blank, so a later
    // payment starts with it.
    EXPECT_EQ(GLO.W_CCOSTO.str(), "CC20");
}

// ---- The running net and the deduction controls ------------------------------------------

TEST_F(SettlementLineTest, NormalControlKeepsTheMinimumNet) {
    // Deductions may not bring the net under 300,000. From 1,000,000 the first one asks for
    // 800,000 and is cut to 700,000; after that nothing can be taken, and the second becomes 0.
    parameter("Lqe:DevMinimo", "300000");
    pay(1'000'000);
    use_concept("0600", "2");
    pay(800'000);
    use_concept("0601", "2");
    pay(100'000);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 2u);  // the second deduction came out 0: no line
    EXPECT_DOUBLE_EQ(ls[1].value, 700'000);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 300'000);
}

TEST_F(SettlementLineTest, WithoutAMinimumDeductionsAreNeverCut) {
    // No minimum is stored here, so the deduction goes through whole and the net turns negative:
    // 100,000 - 250,000.
    pay(100'000);
    use_concept("0600", "2");
    pay(250'000);
    EXPECT_DOUBLE_EQ(lines()[1].value, 250'000);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, -150'000);
}

TEST_F(SettlementLineTest, ConditionalMinimumIsFixedByTheFirstControlledDeduction) {
    // "CD" replaces the fixed amount by a share of the net, and CondDed says which deductions obey
    // it. The share is taken before the first such deduction: 50 % of 2,000,000.
    parameter("Lqe:TpCtrolDed", "CD");
    parameter("Lqe:PorCondDed", "50");
    variable("0600", "Lqe:CondDed", "S");
    pay(2'000'000);
    use_concept("0600", "2");
    pay(300'000);  // fixes the minimum at 1,000,000
    EXPECT_DOUBLE_EQ(GLO.W_DSCTO_MIN, 1'000'000);
    use_concept("0500", "1");
    pay(1'000'000);  // the net is now 2,700,000; the minimum stays
    use_concept("0600", "2");
    // 2,700,000 less the fixed 1,000,000 leaves 1,700,000 of the 2,000,000 asked. A minimum worked
    // out again at this point would be 1,350,000 and give another result.
    pay(2'000'000);
    EXPECT_DOUBLE_EQ(LQD.VALOR, 1'700'000);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1'000'000);
    // A deduction without the concept's switch takes the normal control (no minimum).
    use_concept("0601", "2");
    pay(400'000);
    EXPECT_DOUBLE_EQ(LQD.VALOR, 400'000);
}

TEST_F(SettlementLineTest, InKindDeductionIsNeitherControlledNorSubtracted) {
    // Under control this deduction would be cut to 100,000, the room between 400,000 and the
    // minimum. Being in kind, it keeps its 350,000.
    parameter("Lqe:DevMinimo", "300000");
    pay(400'000);
    use_concept("0600", "2");
    variable("0600", "Ldf:Especie", "B");
    pay(350'000);
    EXPECT_DOUBLE_EQ(LQD.VALOR, 350'000);
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 400'000);
}

// ---- The health novelty and the health distribution -------------------------------------

class SettlementHealthTest : public SettlementLineTest {
  protected:
    // Adds to the base scene two earnings, 0100 and 0101, and a health deduction, 0900, that is
    // spread over them through GSAL. The base SetUp must run first, as it prepares the database
    // and buffers these rows depend on.
    void SetUp() override {
        SettlementLineTest::SetUp();
        grouping("GSAL", "0100");
        grouping("GSAL", "0101");
        // The earnings pass their value as health novelties of the retirement period.
        for (const char* code : {"0100", "0101"}) {
            variable(code, "Ldf:PasarNvn", "S");
            variable(code, "Ldf:BaseSalud", "S");
        }
        variable("0900", "Ldf:DistribSalud", "S");
        variable("0900", "Ldf:AgrDistribSalud", "GSAL");
        // The rate of cost centre "A", in thousandths: 40 is 4 %. "B" has no row here.
        ASSERT_TRUE(demo::upsert(CCO, CCO.CCOLLAVE, [] {
            CCO.CCOSTO = "A";
            CCO.SUB_TPORTE = 40;
        }));
    }
    // The cost centre goes through the global, which stays set afterwards. A test that then pays
    // the deduction for no particular cost centre has to blank it first.
    static void earn(const char* code, const char* cost_centre, double value) {
        use_concept(code, "1");
        GLO.W_CCOSTO = cost_centre;
        pay(value);
    }
    // The numbers of all the novelties in the table, in ascending order. An empty list means that
    // none was stored.
    static std::vector<double> novelty_numbers() {
        std::vector<double> out;
        NvnTable reader;
        rt::OpenedHere open(reader);
        EXPECT_TRUE(reader.send_sql("SELECT * FROM NVN ORDER BY NVN.NUMERO"));
        while (reader.next()) out.push_back(reader.NUMERO);
        return out;
    }
};

TEST_F(SettlementHealthTest, TheHealthDeductionKeepsItsTotalWithOrWithoutNovelties) {
    // Without novelties to distribute over: the concept's own line.
    use_concept("0900", "2");
    pay(60'000);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 1u);
    EXPECT_EQ(ls[0].concept_code, "0900");
    const double alone = total(ls);
    EXPECT_DOUBLE_EQ(alone, 60'000);

    // With the earnings passed as health novelties in cost centre "A" (rate 40 per
    // thousand): one distributed line of 4 % of 1,500,000.
    header(make_date(12, 11, 2026));
    // header() leaves the net alone, and the 60,000 deducted above is still in it. Starting from 0
    // lets the last check count the two earnings and nothing else.
    GLO.W_T_DEV = 0;
    earn("0100", "A", 1'000'000);
    earn("0101", "A", 500'000);
    use_concept("0900", "2");
    GLO.W_CCOSTO = "";
    pay(60'000);
    ls = lines();
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[2].concept_code, "0900");
    EXPECT_EQ(ls[2].cost_centre, "A");
    EXPECT_DOUBLE_EQ(ls[2].value, alone);
    // The distributed line goes straight to the writer: the net keeps the earnings only.
    EXPECT_DOUBLE_EQ(GLO.W_T_DEV, 1'500'000);
}

TEST_F(SettlementHealthTest, HealthNoveltiesAreNumberedInTheirBatchWithItsTotals) {
    // Different cost centres still share one batch, so the second novelty gets number 2 and not 1
    // again.
    earn("0100", "A", 1'000'000);
    earn("0101", "B", 500'000);
    EXPECT_EQ(novelty_numbers(), (std::vector<double>{1, 2}));
    rt::OpenedHere tev(TEV);
    // The batch is looked up by its full key. Period 1 of December comes from the retirement date,
    // 11 December, and "SS" is the code under which the health novelties are sent.
    TEV.clear();
    TEV.TIPO_NOM = "01";
    TEV.CLASE_NOM = "01";
    TEV.ANO = "2026";
    TEV.MES = "12";
    TEV.PERIODO = "1";
    TEV.ENVIO = "SS";
    ASSERT_TRUE(TEV.get(TEV.TEVLLAVE));
    EXPECT_DOUBLE_EQ(TEV.NUMERO, 2);
    EXPECT_DOUBLE_EQ(TEV.T_VALORES, 1'500'000);
    EXPECT_EQ(TEV.ESTADO.str(), "1");
    EXPECT_EQ(TEV.USUARIO.str(), "PRUEBAS");
    // The settlement lines are written too.
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(SettlementHealthTest, ARefusedBatchTakesTheNoveltyBackAndStops) {
    // Makes the database refuse the batch's insert, to show that the novelty and its batch stand
    // or fall together.
    ASSERT_TRUE(testkit::refuse_writes("TEV", "INSERT", "refused"));
    // Taken beforehand, so the check measures the failures of this payment.
    const long failures = rt::failure_count();
    earn("0100", "A", 1'000'000);
    EXPECT_TRUE(novelty_numbers().empty());  // no novelty without its batch
    EXPECT_GT(rt::failure_count(), failures);
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 1);
}

TEST_F(SettlementHealthTest, ARetirementOutsideEveryPeriodPassesNoNovelty) {
    // 10 March 2030 is outside the fortnights set up for 2026. The novelty has no period to go to,
    // but the settlement line does not depend on one.
    header(make_date(3, 10, 2030));
    earn("0100", "A", 1'000'000);
    EXPECT_TRUE(novelty_numbers().empty());
    EXPECT_EQ(lines().size(), 1u);
}

TEST_F(SettlementHealthTest, FactorModeCountsEachCostCentreOnceOverTheSettlementLines) {
    // These two switches change the source: cost centres come from the lines already in the
    // settlement, and the base is the concept's FACTOR, not the sum of the earnings.
    parameter("Liq:Aplica_NS", "S");
    variable("0900", "Ldf:Agrup_Cpt_NS", "GSAL");
    // "A" twice and "B" once must give two distributed lines, not three; with the three stored
    // here that makes five.
    for (const char* cc : {"A", "A", "B"}) {
        demo::SettlementLineRow l;
        l.header = LQE.CNS;
        l.employee = kSettlementLineTestEmployee;
        l.retired = LQE.F_RETIRO;
        l.concept_code = "0100";
        l.value = 100;
        l.cost_centre = cc;
        const rt::RecordSnapshot header_buffer = LQE.snapshot();
        ASSERT_TRUE(demo::put_settlement_line(l));
        LQE.restore(header_buffer);
    }
    LQD.clear();
    use_concept("0900", "2");
    // Each cost centre gets 2,000,000 * 40 / 1000 = 80,000. Neither the 100 on the lines nor the 1
    // paid below enters into it.
    TBC.FACTOR = 2'000'000;
    pay(1);
    const auto ls = lines();
    ASSERT_EQ(ls.size(), 5u);
    EXPECT_EQ(ls[3].cost_centre, "A");  // no structure rate: the default 40
    EXPECT_DOUBLE_EQ(ls[3].value, 80'000);
    EXPECT_EQ(ls[4].cost_centre, "B");
    EXPECT_DOUBLE_EQ(ls[4].value, 80'000);
}

TEST_F(SettlementHealthTest, IntegralSalaryLowersADistributedShare) {
    // The reduction applies when the employee's REL_LABORAL equals this relation. Without it the
    // share would be 1,000,000 * 40 / 1000 = 40,000.
    VSY.REL_SALIN = "INTEGRAL";
    VSY.PORC_SAL_INT = 30;
    EMP.REL_LABORAL = "INTEGRAL";
    earn("0100", "A", 1'000'000);
    use_concept("0900", "2");
    pay(40'000);
    EXPECT_DOUBLE_EQ(lines().back().value, 28'000);  // 40,000 less 30 %
    // Mode "D" divides by 1.3, so 1000 gives about 769.23, not the 700 that taking off 30 % would
    // give. A mode it does not know returns the value as it came.
    EXPECT_DOUBLE_EQ(integral_salary_share(1000, "D"), 1000 / 1.3);
    EXPECT_DOUBLE_EQ(integral_salary_share(1000, "X"), 1000);
}

}  // namespace
