// The PILA posting's routines on the demo company: the web argument and its refusals, the
// sum of an employee's return lines, the payroll value of a concept with its rounding and
// grouping, and the accounting line with its rounding, side, posting key and voucher.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/cch.h"
#include "data/tables/ccu.h"
#include "data/tables/cpt.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/fpf.h"
#include "data/tables/ipf.h"
#include "data/tables/lqd.h"
#include "data/tables/lqe.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/weplo.h"
#include "demo/company.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/periods.h"
#include "demo/structure.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "testkit/testkit.h"

namespace {

// Fixture for tests that drive the posting's routines one at a time instead of through a whole
// run. A test fills the global table records, the globals and the options a routine reads, calls
// the routine on p, then examines what it left in p.lines, in a counter or in the database.
// Because the routines read that shared state, a test sets every input that matters to it before
// the call, and resets it again between the cases of a loop.
class PilaPosting : public testkit::DbTest {
  protected:
    // The order matters here: the company must exist before GLO.CIAUSR names it and before
    // LEE_PARAMETROS runs. Since LEE_PARAMETROS comes last, the values a test later writes into
    // p.opts replace whatever the setup left there. The right is granted for the tests that enter
    // through WICCONTMUA rather than through p.
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        set_web_host(true);
        ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), "demla:WicContMUA", true,
                                true, true, false));
        // p keeps only the address of run, so a test that wants fresh results assigns a new value
        // to run and never replaces the object. A routine that reports counts, notices or a
        // rollback writes them here.
        p.out = &run;
        p.LEE_PARAMETROS();
    }
    // Counts the whole table, with no filter on company, period or voucher, so an expected 0 means
    // that no accounting line exists anywhere and not merely none for the month under test.
    long mcn_rows() { return std::stol(testkit::query_value("SELECT COUNT(*) FROM MCN")); }
    // Adds a return of the given month and planilla type and gives back its number, read from the
    // record once the row is added. Day 28 exists in every month, so the end date holds for
    // February too. The check is an EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    std::int32_t add_return(const std::string& year, const std::string& month,
                            const std::string& type = "I") {
        rt::OpenedHere c(CAT);
        CAT.clear();
        CAT.ANO = year;
        CAT.MES = month;
        CAT.TIPO_PLANILLA = type;
        CAT.F_FIN = rt::make_date(std::stol(month), 28, std::stol(year));
        EXPECT_TRUE(CAT.add()) << rt::driver_message();
        return CAT.CNSCAT;
    }
    // Adds one return line whose varying fields are those on which summing behaves differently: an
    // amount, a day count, a base and two texts. PER_APO is fixed at 202503, so callers use
    // returns of that month. A failed ASSERT in here leaves only this helper; the calling test
    // carries on and shows the consequence in its own checks.
    void add_line(const char* employee, std::int32_t cat, const char* ccf, const char* campo1,
                  double pension, std::int16_t days, double base, const char* kind = "I") {
        rt::OpenedHere m(MUA);
        MUA.clear();
        MUA.TIPO_REG = "02";
        MUA.PER_APO = "202503";
        MUA.CNSCAT = cat;
        MUA.EMPLEADO = employee;
        MUA.SUCURSAL = "PRINCIPAL";
        MUA.COD_CCF = ccf;
        MUA.CAMPO1 = campo1;
        MUA.COTIZ_PENSION = pension;
        MUA.DIAS_PENS = days;
        MUA.IBC_PENSION = base;
        MUA.TIPO_PLANILLA_CAT = kind;
        // The health column tells the correction's totals from the pension's.
        MUA.COTIZ_SALUD = pension / 10;
        ASSERT_TRUE(MUA.add()) << rt::driver_message();
    }
    // Declared before p, which holds a pointer to it: members are destroyed in reverse order, so p
    // goes first and its pointer never outlives the target.
    DEMLA::PilaPosting run;
    // The object under test. Its fields are set directly in place of the steps that would fill
    // them in a full run, so a test must supply everything that the routine it calls relies on.
    DEMLA::WicContMua p;
};

// Two halves: the fixed-width argument is built and cut back into its fields, then whole runs are
// started with arguments that must be refused and with one that must go on. No case may leave an
// accounting line, which is why the same count is checked after each of them.
TEST_F(PilaPosting, TheWebArgumentAndItsRefusals) {
    {
        // A current-account row of the month: a run that reads no return line posts none.
        rt::OpenedHere c(CCH);
        CCH.clear();
        CCH.ANO = "2026";
        CCH.MES = "12";
        CCH.EMP_SS = "14-28";
        CCH.SUCURSAL = "PRINCIPAL";
        CCH.SERVICIO = "RP";
        CCH.VLR_PAG = 5000;
        CCH.CTA_CONT = "237006";
        CCH.NATURA_CONT = "Credito";
        ASSERT_TRUE(CCH.add()) << rt::driver_message();
    }
    // Sets every optional part, so that a field displaced by one position would show up in the
    // comparisons that follow. The total of 81 characters is asserted first: with another length
    // the slices below would not mean anything.
    const std::string full =
        DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR", "02", true, "AR", true, 17);
    ASSERT_EQ(full.size(), 81u);
    const DEMLA::PilaIn in = DEMLA::slice_pila_argument(full);
    EXPECT_EQ(rt::clip(in.COMPROBANTEPRF), "PAR");
    // The texts are joined to check three neighbouring fields at once: the period 02 and the
    // administrator AR come from the arguments, and the leading 1 is the payroll-period indicator
    // that stands before them.
    EXPECT_EQ(in.PRDNOMINA + in.PRD + in.EMP_SSC, "102AR");
    // Three flags packed into one number with the weights 1, 10 and 100. For flags of 0 or 1 the
    // sum 111 is reached only when all three are on, and a wrong result tells which one is off:
    // 101 would mean that SLCEMPSS was lost.
    EXPECT_EQ(in.FILTACBT_CCU + in.SLCEMPSS * 10 + in.CLASIFICA * 100, 111);
    EXPECT_EQ(in.CNSCAT, 17);

    struct Case {
        const char* what;
        std::string argument;
        const char* traced;  // the refusal's trace line, blank when the run goes on
    };
    // Each row spoils one input. The first asks for the return of November 2026, the third for an
    // accounting month in 2031, and the classification row turns the flag on but leaves its code
    // out. The last row passes neither return number nor payroll period, so the run must find the
    // first by itself and take the second from the month.
    const std::vector<Case> cases = {
        {"no initial return of the month",
         DEMLA::pila_argument("2026", "12", "2026", "11", "AUT", "PAR"),
         " DEBE EVISAR PARAMETROS glo:ano_A 2026"},
        {"classified without a classification",
         DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR", {}, false, {}, true),
         " iNDICO CLASIFICACION PERO NO SE ENVIO LA CLASIFICACION"},
        {"an accounting period outside the calendar",
         DEMLA::pila_argument("2031", "01", "2026", "12", "AUT", "PAR"), " DEBE EVISAR PARAMETROS"},
        {"a blank voucher", DEMLA::pila_argument("2026", "12", "2026", "12", "", "PAR"),
         " DEBE EVISAR PARAMETROS"},
        {"payroll period 00", DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR", "00"),
         " DEBE EVISAR PARAMETROS"},
        {"the month's initial return looked up; the payroll period is the month",
         DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR"), ""},
    };
    for (const Case& c : cases) {
        // The trace grows through the whole test, so its length is remembered before the run and
        // only later lines are counted. Without this, a line traced by an earlier case could
        // satisfy a later one.
        const std::size_t from = trace().size();
        DEMLA::WICCONTMUA(c.argument);
        // WICCONTMUA works on an object of its own; its outcome is read from last_pila_posting and
        // not from the fixture's run.
        const DEMLA::PilaPosting& r = DEMLA::last_pila_posting();
        if (*c.traced) {
            EXPECT_FALSE(r.ran) << c.what;
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // refusal may go on with further details after the expected text. A shorter expected
            // text therefore also accepts the longer message of the first case.
            EXPECT_EQ(r.refusal.rfind(c.traced, 0), 0u) << c.what << ": " << r.refusal;
        } else {
            EXPECT_TRUE(r.ran) << c.what << ": " << r.refusal;
            // The run that goes on must have traced that the return's number was not supplied,
            // which shows that the month's initial return was looked up. With no payroll period in
            // the argument, the global one becomes the month, 12.
            EXPECT_GT(trace_count(" NO VIENE EL CNS DEL CAT", from), 0) << c.what;
            EXPECT_EQ(GLO.PRD.clip(), "12") << c.what;
        }
        // Holds for the accepted run as well, although a current-account row of the very same
        // month was added above: with no return line read, those rows are not posted on their own.
        EXPECT_EQ(mcn_rows(), 0) << c.what;
    }
}

// Three lines of one employee show the different rules of the sum: amounts and days are added, the
// fund is the first one that is not blank, the longer text survives, and the base stays that of
// the first line. The fourth line belongs to E999 and must not produce an entry.
TEST_F(PilaPosting, AnEmployeesLinesAreSummedIntoOneEntry) {
    const std::int32_t cat = add_return("2025", "03");
    add_line("E001", cat, "", "AB", 100, 10, 1000);
    add_line("E001", cat, "CCF01", "ABCD", 150, 15, 1500);
    add_line("E001", cat, "CCF02", "X", 50, 5, 500);
    add_line("E999", cat, "CCF09", "ZZZZZZ", 900, 30, 9000);
    GLO.ANO = "2025";
    GLO.MES = "03";
    // SUMARIZA takes the return to read from this global and not from a parameter, so it has to be
    // set together with the year and month before the call.
    TOSK::MOD.CNSCAT = cat;
    {
        rt::OpenedHere m(MUA), e(EMP);
        p.SUMARIZA();
    }
    ASSERT_EQ(p.QMUA.size(), 1u);
    // The summed line is stored packed inside the entry. Unpacking writes it over the global MUA
    // record, and the checks below read that record; before this step MUA holds whatever the
    // reading loop left in it.
    p.mua_rows.unpack(p.QMUA.at("E001").RECORD, MUA);
    // 100 + 150 + 50 = 300 of pension and 10 + 15 + 5 = 30 days, whereas the base remains 1000 and
    // not the 3000 that adding would give. A field moved from one rule to the other would change
    // what the entries are computed from.
    EXPECT_DOUBLE_EQ(MUA.COTIZ_PENSION, 300);
    EXPECT_EQ(MUA.DIAS_PENS, 30);
    // The first line has a blank fund, so the second one's CCF01 fills it, and the third one's
    // CCF02 does not replace it. For CAMPO1 the lengths 2, 4 and 1 leave the text of four
    // characters.
    EXPECT_EQ(MUA.COD_CCF.clip(), "CCF01");
    EXPECT_EQ(MUA.CAMPO1.clip(), "ABCD");
    EXPECT_DOUBLE_EQ(MUA.IBC_PENSION, 1000);
}

// A correction sums its employees' lines of both returns and keeps each return's totals
// apart; an employee the correction does not name is not read.
TEST_F(PilaPosting, ACorrectionKeepsTheTotalsOfEachReturn) {
    // Both returns are of the same month and differ by type. The employee's lines are 100 in the
    // initial return and 130 + 20 in the correction; E002 appears only in the initial one and so
    // must be absent from the result.
    const std::int32_t initial = add_return("2025", "03");
    const std::int32_t correction = add_return("2025", "03", "N");
    add_line("E001", initial, "", "A", 100, 30, 1000, "I");
    add_line("E001", correction, "", "A", 130, 30, 1300, "N");
    add_line("E001", correction, "", "A", 20, 0, 200, "N");
    add_line("E002", initial, "", "A", 500, 30, 5000, "I");
    GLO.ANO = "2025";
    GLO.MES = "03";
    TOSK::MOD.CNSCAT = correction;
    // The planilla type must be N and the global number that of the correction before
    // CAT_PLANILLAN is called: it then finds the initial return of the same month and keeps its
    // number in CNSCATI, which the sum needs in order to tell the two sets of lines apart.
    p.TIPO_PLANILLA = "N";
    p.CAT_PLANILLAN();
    EXPECT_EQ(p.CNSCATI, initial);
    {
        rt::OpenedHere m(MUA), e(EMP);
        p.SUMARIZA();
    }
    ASSERT_EQ(p.QMUA.size(), 1u);
    // A holds the totals of the initial return and C those of the correction. Index 0 is the
    // pension column and index 1 the health column, which add_line fills with a tenth of the
    // pension: 10 against 100, and 15 against 150. Mixed-up indexes would show at once.
    const DEMLA::WicContMua::QmuaEntry& e = p.QMUA.at("E001");
    EXPECT_DOUBLE_EQ(e.A[0], 100);
    EXPECT_DOUBLE_EQ(e.C[0], 150);
    EXPECT_DOUBLE_EQ(e.A[1], 10);
    EXPECT_DOUBLE_EQ(e.C[1], 15);
    p.mua_rows.unpack(e.RECORD, MUA);
    // The packed record carries the sum over both returns, 100 + 150 = 250. It is therefore not
    // the amount to post for a correction; that comes from comparing C with A.
    EXPECT_DOUBLE_EQ(MUA.COTIZ_PENSION, 250);
    // An initial return's totals stay empty.
    p.TIPO_PLANILLA = "I";
    // The second sum runs on the same object. It reads both employees of the initial return, and
    // E001's totals must be 0 although the previous pass had left 100 and 150 there, so the
    // entries are built anew and not added to.
    TOSK::MOD.CNSCAT = initial;
    {
        rt::OpenedHere m(MUA), emp(EMP);
        p.SUMARIZA();
    }
    ASSERT_EQ(p.QMUA.size(), 2u);
    EXPECT_DOUBLE_EQ(p.QMUA.at("E001").A[0] + p.QMUA.at("E001").C[0], 0);
}

// Follows a concept's value from the payroll rows to wVlr. The first part varies which rounding
// code is present and whose it is, the second the fund's own code, and the third lets a grouping
// change sign and size.
TEST_F(PilaPosting, ThePayrollValueOfAConceptWithItsRoundingAndGrouping) {
    // Adds one payroll row of March 2025. A lambda that uses ASSERT_TRUE has to return void, as
    // this one does; on failure it ends only itself.
    auto movement = [](const char* employee, const char* concept_code, double value) {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = employee;
        MLQ.CONCEPTO = concept_code;
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    };
    movement("E001", "0600", 12345.678);
    movement("E010", "0600", 99999);
    movement("E001", "1002", 1000);
    // Stores a variable of a concept through the demo helper, with relation and argument set to
    // NO. The loop calls it repeatedly for the same names, so each call must replace the former
    // value; an empty one switches the variable off.
    auto variable = [](const char* concept_code, const char* name, const char* value) {
        demo::ConceptVariableRow v;
        v.concept_code = concept_code;
        v.relation = "NO";
        v.argument = "NO";
        v.variable = name;
        v.value = value;
        ASSERT_TRUE(demo::put_concept_variable(v)) << rt::driver_message();
    };
    GLO.ANO = "2025";
    GLO.MES = "03";
    struct Case {
        const char* own;     // "Redondeo"
        const char* pila;    // "Aut:Redondeo"
        const char* entity;  // the entity's code for contributions and for the fund
        long fund;
        double value;
    };
    // All rows start from 12345.678. M gives thousands, 12000; C gives hundreds, 12300. The letter
    // T depends on its owner: as the concept's own code it keeps two decimals, 12345.68, while as
    // the entity's code it gives units, 12346. With every code blank and the fund mark on, units
    // are the result as well.
    const Case cases[] = {
        {"", "M", "", 0, 12000}, {"T", "", "", 0, 12345.68}, {"", "", "C", 0, 12300},
        {"", "", "T", 0, 12346}, {"", "", "", 1, 12346},     {"U", "", "", 0, 12346},
    };
    for (const Case& c : cases) {
        variable("0600", "Redondeo", c.own);
        variable("0600", "Aut:Redondeo", c.pila);
        variable("0600", "Aut:valor", "S");
        variable("0600", "Aut:agrupa", "");
        // E001's rows alone: E010's are another employee's.
        EMP.clear();
        // The employee is read from the database so that the record is complete. E010 has a row of
        // the same concept with 99999; if the employee were left out of the filter, every expected
        // value would be wrong by that amount.
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        ESS.clear();
        // Both entity codes get the same letter, so here a case cannot tell which of them was
        // used; the fund's code is tested alone after the loop. The record is filled only in
        // memory.
        ESS.REDONDEO_APT = c.entity;
        ESS.REDONDEO_FND = c.entity;
        p.fund_mark = c.fund;
        // An account that begins with a percent sign names a concept. BUSCAR_CPt turns %0600 into
        // the concept 0600 and must run before busca_vlr, which works on the concept then current.
        p.CUENTA = "%0600";
        p.BUSCAR_CPt();
        EXPECT_EQ(p.CONCEPTO, "0600");
        // Cleared by the test before each call, so that a value left by the former case cannot
        // pass for this one's result.
        p.wVlr = 0;
        p.busca_vlr();
        EXPECT_DOUBLE_EQ(p.wVlr, c.value) << c.own << "/" << c.pila << "/" << c.entity;
    }
    // The fund's own code: hundreds.
    variable("0600", "Redondeo", "");
    variable("0600", "Aut:Redondeo", "");
    // The last case left both entity codes blank. Setting only the fund's code, with the fund mark
    // on, shows that this field alone decides: 12345.678 becomes 12300.
    ESS.REDONDEO_FND = "C";
    p.fund_mark = 1;
    p.CUENTA = "%0600";
    p.BUSCAR_CPt();
    p.wVlr = 0;
    p.busca_vlr();
    EXPECT_DOUBLE_EQ(p.wVlr, 12300);
    // A grouping whose concept counts with sign "-" at 50 %.
    demo::GroupingRow g;
    // The grouping is named by the concept's own variable Aut:agrupa. The payroll value 1000
    // counts at 50 percent with a minus sign: 1000 x 0.5 = 500, posted as -500. The value may thus
    // be negative before any side is chosen.
    g.grouping = "TPIL";
    g.concept_code = "1002";
    g.sign = "-";
    g.percent = 50;
    ASSERT_TRUE(demo::put_grouping(g));
    variable("1002", "Aut:valor", "S");
    variable("1002", "Aut:agrupa", "TPIL");
    p.fund_mark = 0;
    p.CUENTA = "%1002";
    p.BUSCAR_CPt();
    p.wVlr = 0;
    p.busca_vlr();
    EXPECT_DOUBLE_EQ(p.wVlr, -500);
}

// Calls LINE_ENTRY alone for a fixed account and examines the one accounting line it builds. The
// cases cover amounts that leave no line, a reversed entry, the posting keys that depend on the
// side finally written, and the choice between the run's voucher and the rule's.
TEST_F(PilaPosting, TheLineItsRoundingSidePostingKeyAndVoucher) {
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    CAT.clear();
    CAT.CNSCAT = 17;
    // The return's end date supplies the day of the line: the checks below expect day 31 and the
    // return number 17 on every line that is written.
    CAT.F_FIN = rt::make_date(3, 31, 2025);
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "03";
    p.opts["Mcn:DescripCta"] = "";
    struct Case {
        const char* round;  // "Tosk:roundDNOM"
        double value;
        long reversed;     // LOC:CONTCONT
        const char* side;  // the rule's side
        const char* key;   // CCU:TIPOTERCERO
        const char* keys;  // "Tosk:CLAVESAP"
        const char* rule_voucher;
        const char* own;  // "Demla:CbteCCUAMA"
        // What is written ("" when nothing)
        double written;
        const char* tipo;
        const char* written_key;
        const char* voucher;
    };
    // With rounding on, 1234.56 becomes 1235, and 0.4 becomes 0 and leaves no line; a negative
    // amount leaves none either. A reversed entry swaps the rule's side. With keys on, 50 turns
    // into 40 on a debit and stays 50 on a credit, while 01 stays 01 on a debit and turns into 11
    // on a credit. With keys off, 40 is kept even on the credit side.
    const Case cases[] = {
        {"S", 1234.56, 0, "D", "", "", "", "", 1235, "DB", "", "AUT"},
        {"N", 1234.56, 0, "C", "", "", "", "", 1234.56, "CR", "", "AUT"},
        {"S", 0.4, 0, "D", "", "", "", "", 0, "", "", ""},
        {"S", -100, 0, "D", "", "", "", "", 0, "", "", ""},
        {"S", 10, 1, "C", "50", "S", "", "", 10, "DB", "40", "AUT"},
        {"S", 10, 1, "D", "50", "S", "", "", 10, "CR", "50", "AUT"},
        {"S", 10, 1, "C", "01", "S", "", "", 10, "DB", "01", "AUT"},
        {"S", 10, 1, "D", "01", "S", "", "", 10, "CR", "11", "AUT"},
        {"S", 10, 1, "D", "40", "", "", "", 10, "CR", "40", "AUT"},
        {"S", 10, 0, "D", "", "", "AUT01", "S", 10, "DB", "", "AUT01"},
        {"S", 10, 0, "D", "", "", "AUT01", "", 10, "DB", "", "AUT"},
    };
    for (const Case& c : cases) {
        p.lines.clear();
        p.opts["Tosk:roundDNOM"] = c.round;
        p.opts["Tosk:CLAVESAP"] = c.keys;
        p.opts["Demla:CbteCCUAMA"] = c.own;
        // The run's voucher and its saved original are both put back for each case, so a case
        // whose rule brings AUT01 cannot lend that voucher to the next one.
        p.COMPROBANTE = p.comprobanteORG = "AUT";
        CCU.clear();
        CCU.TIPOTERCERO = c.key;
        CCU.COMPROBANTE = c.rule_voucher;
        p.CUENTA = "510570";
        p.TIPO_CRDB = c.side;
        // Stands for an entry whose amount has the opposite meaning. The side written is then the
        // contrary of the rule's, and the posting key has to follow the side written and not the
        // rule's.
        p.CONTCONT = c.reversed;
        TOSK::MOD.VlrCta = c.value;
        p.LINE_ENTRY();
        const std::string what =
            std::string(c.round) + " " + std::to_string(c.value) + " " + c.side + " " + c.key;
        // An expected amount of 0 marks the cases without a line. They must leave the list empty;
        // a line with value 0 would be a failure.
        if (c.written == 0) {
            EXPECT_TRUE(p.lines.empty()) << what;
            continue;
        }
        ASSERT_EQ(p.lines.size(), 1u) << what;
        // Pending lines are held as snapshots of the MCN record. Restoring one overwrites the
        // global record, after which its fields can be read by name.
        MCN.restore(p.lines.snapshot(0));
        EXPECT_DOUBLE_EQ(MCN.VALOR, c.written) << what;
        EXPECT_EQ(MCN.TIPO.clip(), c.tipo) << what;
        EXPECT_EQ(MCN.TIPOTERCERO.clip(), c.written_key) << what;
        EXPECT_EQ(MCN.COMPROBANTE.clip(), c.voucher) << what;
        // O_COMPRA keeps the run's voucher even in the case where COMPROBANTE becomes the rule's
        // AUT01. The two fields must not be merged.
        EXPECT_EQ(MCN.O_COMPRA.clip(), "AUT") << what;
        EXPECT_EQ(MCN.DOCTO_REF.clip() + " " + MCN.DOCUMENTO.clip() + " " + MCN.TIPO_PPR.clip() +
                      " " + MCN.DIA.clip() + " " + std::to_string(MCN.CNSCAT),
                  "PILA Autoliq L 31 17")
            << what;
    }
}

// The entries of one employee's service against an entity branch of a test entity: the
// employer and worker shares, a blank employer account, a contra account, the exonerated
// health worker, an employer account that names a concept whose payroll exceeds the return,
// and a fund the return does not carry.
TEST_F(PilaPosting, TheEntriesOfAServiceByTheEntityBranchsAccounts) {
    // The service tests run BUSCAR_SER, which goes from the service in QSER through the employee's
    // self-assessment row and the entity's branch to the accounts. Each of those records is
    // therefore prepared here under the test entity TST01, so that no branch of the demo company
    // takes part.
    GLO.ANO = "2025";
    GLO.MES = "03";
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "03";
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.TIPO_PLANILLA = "I";
    CAT.F_FIN = rt::make_date(3, 31, 2025);
    {
        rt::OpenedHere e(ESS);
        ESS.clear();
        ESS.EMP_SS = "TST01";
        ESS.IDEN_ADM = "800100100";
        ASSERT_TRUE(ESS.add()) << rt::driver_message();
    }
    // Remembers the number the database gave to each service's self-assessment row. It is needed
    // further down, where the employer's value must be stored against exactly that row.
    std::map<std::string, std::int32_t> ama;
    for (const char* service : {"PE", "SA"}) {
        rt::OpenedHere a(AMA);
        AMA.clear();
        AMA.ANO = "2025";
        AMA.MES = "03";
        AMA.SUCURSAL = "PRINCIPAL";
        AMA.EMPLEADO = "E001";
        AMA.SERVICIO = service;
        AMA.EMP_SS = "TST01";
        AMA.CNSCAT = 17;
        ASSERT_TRUE(AMA.add()) << rt::driver_message();
        ama[service] = AMA.CNSAMA;
    }
    {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = "0600";
        // The payroll has 1200 where the return will have 1000. This difference of 200 drives the
        // cases whose employer account is %0600.
        MLQ.VALOR = 1200;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    demo::ConceptVariableRow v;
    v.concept_code = "0600";
    v.relation = "NO";
    v.argument = "NO";
    v.variable = "Aut:agrupa";
    v.value = "";
    ASSERT_TRUE(demo::put_concept_variable(v));
    struct Case {
        const char* what;
        const char* kind;  // SER.TIPO
        const char* service;
        const char* employer;
        const char* contra;
        const char* worker;
        const char* origin;  // MUA.ORIGEN
        const char* inhibit;
        const char* fund;
        const char* lines;
        const char* before = "";  // a statement run before the case
        // The service's employer account of the standard configuration, for a row without one.
        const char* standard = "";
    };
    // The return carries 1000, split as 750 for the employer and 250 for the worker. Without an
    // employer account the worker's takes the full 1000. A health line of origin E loses its
    // worker part only when the inhibition is S. With %0600 the payroll's 1200 exceeds the return
    // by 200, and that excess is posted reversed.
    const Case cases[] = {
        {"shares", "P", "PE", "5105", "", "2370", "", "N", "", "5105 DB 750; 2370 CR 250"},
        {"no employer account", "P", "PE", "", "", "2370", "", "N", "", "2370 CR 1000"},
        {"no employer account of its own: the service's standard one", "P", "PE", "", "", "2370",
         "", "N", "", "238030 DB 200; 250505 CR 200; 2370 CR 1000", "", "%0600"},
        {"contra", "P", "PE", "5105", "2380", "2370", "", "N", "",
         "5105 DB 750; 2380 CR 750; 2370 CR 250"},
        {"exonerated health worker", "S", "SA", "5105", "", "2370", "E", "S", "", "5105 DB 750"},
        {"exonerated health, no inhibition", "S", "SA", "5105", "", "2370", "E", "N", "",
         "5105 DB 750; 2370 CR 250"},
        {"payroll above the return, owed back to the employee", "P", "PE", "%0600", "", "2370", "",
         "N", "", "238030 DB 200; 250505 CR 200; 2370 CR 1000"},
        // Without a refund rule the reversal credits the employer's expense.
        {"payroll above the return, no refund rule", "P", "PE", "%0600", "", "2370", "", "N", "",
         "238030 DB 200; 510570 CR 200; 2370 CR 1000",
         "DELETE FROM CCU WHERE TIPOCTAAMA = 'Devolucion'"},
        {"fund the return does not carry", "P", "PE", "5105", "", "", "", "N", "2381",
         "5105 DB 750"},
    };
    for (const Case& c : cases) {
        // A statement run before a case is not undone afterwards. The refund rules deleted here
        // are gone for the later cases too, so a case that needs them has to stand before this
        // one.
        if (*c.before) testkit::query(c.before);
        {
            rt::OpenedHere e(ESV);
            ESV.clear();
            ESV.EMP_SS = "TST01";
            ESV.SUCURSAL = "PRINCIPAL";
            ESV.SERVICIO = c.service;
            // The branch may already exist from an earlier case, so the row is looked up first. A
            // failed look leaves an error behind, which is cleared, and the key fields are written
            // again before the row is changed or added according to the result.
            const bool there = ESV.get(ESV.ESVLLAVE);
            rt::clear_error();
            ESV.EMP_SS = "TST01";
            ESV.SUCURSAL = "PRINCIPAL";
            ESV.SERVICIO = c.service;
            ESV.APORTE_TR = 250;
            ESV.CTA_EMP = c.employer;
            ESV.NATURA_EMP = "Debito";
            ESV.CTA_CRZ_EMP = c.contra;
            ESV.CTA_TRAB = c.worker;
            ESV.NATURA_TRAB = "Credito";
            ESV.CTA_FONDO = c.fund;
            ESV.NATURA_FONDO = "Credito";
            ASSERT_TRUE(there ? ESV.put() : ESV.add()) << rt::driver_message();
        }
        p.opts["Demla:InhibeTrabja"] = c.inhibit;
        // The option's name is put together from the service, for example Demla:CtaEmpPE. An empty
        // standard account gives the plain case without an employer account; %0600 there makes the
        // service behave as if the branch itself had named the concept, as far as the excess of
        // 200 is concerned.
        p.opts[std::string("Demla:CtaEmp") + c.service] = c.standard;
        p.FILTACBT_CCU = 1;
        p.COMPROBANTE = p.comprobanteORG = "AUT";
        // Both lists collect across calls. Without clearing them, the lines and employer values of
        // the former case would be compared with this one's.
        p.lines.clear();
        p.employer_values.clear();
        p.QSER = {{c.kind, c.service, 0}};
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        MUA.clear();
        MUA.EMPLEADO = "E001";
        MUA.SUCURSAL = "PRINCIPAL";
        MUA.ORIGEN = c.origin;
        // Pension and health hold the same amount, so the cases for PE and for SA can share their
        // expected figures whichever column the service reads.
        MUA.COTIZ_PENSION = 1000;
        MUA.COTIZ_SALUD = 1000;
        p.BUSCAR_SER();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            if (!got.empty()) got += "; ";
            got += MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() + " " + rt::num_text(MCN.VALOR);
            EXPECT_EQ(MCN.ORIGEN.clip(), "TST01") << c.what;
        }
        EXPECT_EQ(got, c.lines) << c.what;
        // When the employer's account names a concept, the return's 1000 less the payroll's 1200
        // gives -200, and this value is kept with the number of the PE row. WRITE_ALL later
        // carries such pairs into the self-assessment table.
        if (std::string(c.employer) == "%0600") {
            ASSERT_EQ(p.employer_values.size(), 1u);
            EXPECT_EQ(p.employer_values[0].first, ama["PE"]);
            EXPECT_DOUBLE_EQ(p.employer_values[0].second, -200);
        }
        // Looks at the last line of the cases that have both accounts. Its third party must be the
        // entity's identification from ESS, for the worker's line as well as for a case that ends
        // with the employer's.
        if (std::string(c.employer) == "5105" && std::string(c.worker) == "2370") {
            MCN.restore(p.lines.snapshot(p.lines.size() - 1));
            EXPECT_EQ(MCN.NIT.clip() + " " + MCN.DOCUMENTO.clip(), "800100100 Autoliq") << c.what;
        }
    }
    // A correction posts per column what it adds to the initial return; a column it lowers
    // posts nothing (the branch's employer account 5105 at the employer's share).
    p.TIPO_PLANILLA = "N";
    // The entry lives in this test and p only points to it. A holds the initial return, C the
    // corrected one, and the posting is made from the difference between them.
    DEMLA::WicContMua::QmuaEntry entry;
    entry.A[0] = 1000;  // COTIZ_PENSION of the initial return
    // From 1000 to 900 the correction lowers the column, and nothing is posted. From 1000 to 1300
    // it adds 300, of which the employer's three quarters are 225, the same proportion as 750 of
    // 1000. The last case left the worker's account blank, so there is no second line.
    for (const auto& [corrected, expected] :
         {std::pair<double, const char*>{900, ""}, {1300, "5105 DB 225"}}) {
        entry.C[0] = corrected;
        p.qmua = &entry;
        p.lines.clear();
        p.QSER = {{"P", "PE", 0}};
        // The record holds the sum of both returns, as SUMARIZA would leave it: 2300 in the second
        // round. Posting from this field in place of the difference would give a far larger line,
        // so the expected 225 shows that the entry's totals are used.
        MUA.COTIZ_PENSION = 1000 + corrected;
        p.BUSCAR_SER();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            got += (got.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() +
                   " " + rt::num_text(MCN.VALOR);
        }
        EXPECT_EQ(got, expected) << corrected;
    }
    // Detaches the local entry and returns to the ordinary type. Otherwise the section that
    // follows would still be treated as a correction and compare against these totals.
    p.qmua = nullptr;
    p.TIPO_PLANILLA = "I";

    // A fund the return does not carry, with an account that names a concept the payroll
    // deducted: the worker's part from the payroll, the fund's part (0 less it) reversed.
    {
        rt::OpenedHere c(CCU);
        for (const auto& [account, side] :
             {std::pair<const char*, const char*>{"238095", "C"}, {"510571", "D"}}) {
            CCU.clear();
            CCU.CONCEPTO = "0601";
            CCU.CUENTA = account;
            CCU.TIPO = side;
            CCU.IND_TERCERO = "N";
            CCU.COMPROBANTE = "AUT";
            CCU.TP_FTE = "L";
            CCU.IDF_PRV = "A";
            CCU.TIPOCTAAMA = "Todos";
            ASSERT_TRUE(CCU.add()) << rt::driver_message();
        }
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = "0601";
        MLQ.VALOR = 40;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
        rt::OpenedHere e(ESV);
        ESV.clear();
        ESV.EMP_SS = "TST01";
        ESV.SUCURSAL = "PRINCIPAL";
        ESV.SERVICIO = "PE";
        // The existing branch row is read before it is changed, so that the fields not mentioned
        // keep their values. With employer and worker accounts blank, the 2300 of pension still in
        // MUA leads to no line, and only the fund's account is left to act.
        ASSERT_TRUE(ESV.get(ESV.ESVLLAVE));
        ESV.CTA_EMP = "";
        ESV.CTA_TRAB = "";
        ESV.CTA_FONDO = "%0601";
        ASSERT_TRUE(ESV.put()) << rt::driver_message();
    }
    // Reuses the variable record from above; relation and argument are still NO. Aut:valor with S
    // makes the payroll's 40 the value of the concept.
    v.concept_code = "0601";
    v.variable = "Aut:valor";
    v.value = "S";
    ASSERT_TRUE(demo::put_concept_variable(v));
    p.lines.clear();
    p.QSER = {{"P", "PE", 0}};
    p.opts["Demla:CtaEmpPE"] = "";
    // The return has nothing for the fund. The worker's part takes the payroll's 40; the fund's
    // part is 0 - 40 = -40 and runs through the same rules with the sides exchanged. The four
    // lines cancel each other account by account.
    MUA.APOR_SOLIDARIDAD = 0;
    p.BUSCAR_SER();
    std::string fund;
    for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
        MCN.restore(l);
        fund += (fund.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() + " " +
                rt::num_text(MCN.VALOR);
    }
    EXPECT_EQ(fund, "238095 CR 40; 510571 DB 40; 238095 DB 40; 510571 CR 40");
}

// The earlier posting is exactly what a run of the same inputs writes: its return, its
// accounting period and voucher, and, narrowed, its administrator's lines.
TEST_F(PilaPosting, TheEarlierPostingIsTheSameReturnsLines) {
    // Writes an accounting line as an earlier run would have left it. The period comes as one text
    // and is cut with positions counted from 1: 202503 gives the year 2025 and the month 03. Each
    // row has the same voucher, so only return, period and origin distinguish them.
    auto line = [](std::int32_t cat, const char* origin, const char* year_month) {
        rt::OpenedHere m(MCN);
        MCN.clear();
        MCN.COMPANIA = demo::kDemoCompany;
        MCN.ANO = rt::sub(year_month, 1, 4);
        MCN.MES = rt::sub(year_month, 5, 2);
        MCN.O_COMPRA = "AUT01";
        MCN.COMPROBANTE = "AUT01";
        MCN.DOCTO_REF = "PILA";
        MCN.CNSCAT = cat;
        MCN.ORIGEN = origin;
        MCN.EMPLEADO = "E001";
        MCN.VALOR = 1;
        ASSERT_TRUE(MCN.add()) << rt::driver_message();
    };
    struct Case {
        const char* administrator;  // blank: the whole return
        long deleted;
        const char* kept;  // CNSCAT/ORIGEN and period of the rows left
    };
    // Without an administrator the three lines of return 17 in March go, while its April line and
    // the line of return 18 stay. Narrowed to 14-28, only one line meets all the conditions: the
    // April line of the same origin must survive.
    const Case cases[] = {
        {"", 3, "17/14-28 202504; 18/230301 202503"},
        {"14-28", 1, "17/230301 202503; 17/EPS005 202503; 17/14-28 202504; 18/230301 202503"}};
    for (const Case& c : cases) {
        testkit::query("DELETE FROM MCN");
        line(17, "230301", "202503");
        line(17, "EPS005", "202503");
        line(17, "14-28", "202503");
        line(17, "14-28", "202504");
        line(18, "230301", "202503");
        TOSK::MOD.ANO_A = "2025";
        TOSK::MOD.MES_M = "03";
        TOSK::MOD.CNSCAT = 17;
        p.COMPROBANTE = "AUT01";
        // The flag and the code are set together: the code narrows the deletion only while the
        // flag is on. The accounting period and the return come from the globals just above.
        p.by_administrator = *c.administrator != 0;
        p.administrator = c.administrator;
        p.lines.clear();
        p.employer_values.clear();
        // Assigning a fresh value resets the counters and leaves p.out pointing at the same
        // object.
        run = DEMLA::PilaPosting{};
        // PROBE must come first: it finds the earlier posting and prepares the deletion, and
        // WRITE_ALL then carries it out. As there are no new lines or employer values, the only
        // change in the table is the deletion itself.
        ASSERT_TRUE(p.PROBE());
        EXPECT_TRUE(p.earlier_found);
        ASSERT_TRUE(p.WRITE_ALL());
        EXPECT_EQ(run.deleted, c.deleted) << c.administrator;
        EXPECT_EQ(testkit::query_joined(
                      "SELECT CNSCAT, ORIGEN, ANO, MES FROM MCN ORDER BY CNSCAT, CNSMCN",
                      "{}/{} {}{}", "; "),
                  std::string(c.kept))
            << c.administrator;
    }
}

// The payroll values by structure of the distribution "M": the employee's own rows only (E001
// is not E0011), each classification apart even where the fields' texts run together.
TEST_F(PilaPosting, ThePayrollValuesByStructureAreTheEmployeesOwn) {
    demo::GroupingRow g;
    // GRABAR_QMLQD adds up the concepts of the grouping named by Tosk:Agrupa. The grouping made
    // here has the single concept 0001, which the rows below use.
    g.grouping = "TQML";
    g.concept_code = "0001";
    ASSERT_TRUE(demo::put_grouping(g));
    auto movement = [](const char* employee, const char* centre, const char* department,
                       double value) {
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = employee;
        MLQ.CONCEPTO = "0001";
        MLQ.CCOSTO = centre;
        MLQ.DPTO = department;
        MLQ.VALOR = value;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    };
    // The centre and department pairs 1/23 and 12/3 both read 123 when joined without a separator;
    // a key built that way would merge them. The third row repeats the first pair and must be
    // added to it: 100 + 10 = 110. E0011 starts with the same characters as E001 and must stay
    // out.
    movement("E001", "1", "23", 100);
    movement("E001", "12", "3", 50);
    movement("E001", "1", "23", 10);
    movement("E0011", "1", "23", 999);
    GLO.ANO = "2025";
    GLO.MES = "03";
    EMP.clear();
    EMP.EMPLEADO = "E001";
    p.opts["TOSK:ContAMADNOM"] = "M";
    p.opts["Tosk:Agrupa"] = "TQML";
    p.GRABAR_QMLQD();
    ASSERT_EQ(p.QMLQD.size(), 2u);
    EXPECT_EQ(p.QMLQD[0].CCOSTO + "/" + p.QMLQD[0].DPTO + " " + rt::num_text(p.QMLQD[0].VALOR),
              "1/23 110");
    EXPECT_EQ(p.QMLQD[1].CCOSTO + "/" + p.QMLQD[1].DPTO + " " + rt::num_text(p.QMLQD[1].VALOR),
              "12/3 50");
    // The total is kept beside the list and is the divisor when an entry is shared out: 110 + 50 =
    // 160. A foreign row counted here would make all shares too small.
    EXPECT_DOUBLE_EQ(p.VALORTOT, 160);
    // Without the distribution "M" nothing is collected.
    p.opts["TOSK:ContAMADNOM"] = "";
    // Run on the object that has just collected two entries, so an empty list shows that the
    // routine also discards the former employee's values when the distribution is off.
    p.GRABAR_QMLQD();
    EXPECT_TRUE(p.QMLQD.empty());
}

// The Law 2381 split of the employer's pension line: value 100 on a base of 1000 with the cap
// at 300 gives 30 on the rule's third party and 70 on the law's; every rule line of the entry
// splits alike (the base is the entry's again after each); a base at the cap, or a period
// before the law's, gives one line.
TEST_F(PilaPosting, TheLaw2381SplitOfTheEmployersPension) {
    demo::ConceptVariableRow v;
    // The split needs several consents at once: the concept's variable, the general option, the
    // employee's own mark in ESE and an accounting period that has been reached. The concept also
    // supplies the third party for the part above the cap.
    v.concept_code = "0600";
    v.relation = "NO";
    v.argument = "NO";
    v.variable = "Tosk:AplicaLey2381";
    v.value = "S";
    ASSERT_TRUE(demo::put_concept_variable(v));
    v.variable = "Tosk:NitLey2381";
    v.value = "900999999";
    ASSERT_TRUE(demo::put_concept_variable(v));
    {
        rt::OpenedHere e(ESE);
        ESE.clear();
        ESE.EMPLEADO = "E001";
        ESE.SERVICIO = "PE";
        // The employee's pension row must already exist in the demo data. It is read by its key
        // and written back with one field changed, so the rest of the row stays as it was.
        ASSERT_TRUE(ESE.get(ESE.ESELLAVE2)) << rt::driver_message();
        ESE.MNJACAI = "1";
        ASSERT_TRUE(ESE.put()) << rt::driver_message();
    }
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    CPT.clear();
    CPT.CONCEPTO = "0600";
    CAT.clear();
    CAT.CNSCAT = 17;
    p.opts["Autol:AplicaLey2381"] = "S";
    p.opts["Mcn:DescripCta"] = "";
    p.periodo2381 = "202507";
    p.tope2381 = 300;
    p.QSER = {{"P", "PE", 0}};
    // Points into the vector, so it is taken only after QSER has been filled; assigning the vector
    // again could leave the pointer without its element.
    p.ser = &p.QSER[0];
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    struct Case {
        const char* month;  // the accounting month of 2025
        double base;
        const char* lines;
    };
    // On a base of 1000 the cap of 300 covers 30 percent, so a value of 100 splits into 30 and 70.
    // With the base equal to the cap nothing exceeds it, and one line of 100 remains. June comes
    // before the period 202507 and is not split, whatever the base.
    const Case cases[] = {
        {"07", 1000, "30 111; 70 900999999"}, {"07", 300, "100 111"}, {"06", 1000, "100 111"}};
    for (const Case& c : cases) {
        TOSK::MOD.ANO_A = "2025";
        TOSK::MOD.MES_M = c.month;
        CCU.clear();
        CCU.IND_TERCERO = "T";
        CCU.NIT = "%ESS%";
        p.lines.clear();
        p.DISTRIBUIRCONT = 1;
        p.CONTCONT = 0;
        p.TIPO_CRDB = "D";
        p.CUENTA = "510570";
        p.TERCERO = "111";
        // This base is the one compared with the cap. The split has to change it for the two
        // partial lines, which is why it is checked again after the call.
        p.BASEMCN = c.base;
        TOSK::MOD.VlrCta = 100;
        p.LINE_ENTRY();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            got += (got.empty() ? "" : "; ") + rt::num_text(MCN.VALOR) + " " + MCN.NIT.clip();
        }
        EXPECT_EQ(got, c.lines) << c.month << " " << c.base;
        // LINE_ENTRY is called for one rule line after another with this shared state. If base,
        // value, rule NIT or third party kept the values of the second part, the next rule line
        // would start from 70 in place of 100 and split wrongly.
        EXPECT_DOUBLE_EQ(p.BASEMCN, c.base);
        EXPECT_DOUBLE_EQ(TOSK::MOD.VlrCta, 100);
        EXPECT_EQ(CCU.NIT.clip(), "%ESS%");
        EXPECT_EQ(p.TERCERO, "111");
    }
}

// The Law 2381 ceiling: from the period on, the factor (0 or less is 2.3) times the year's
// minimum wage; a wage of 0 says so and the run goes on.
TEST_F(PilaPosting, TheLaw2381Ceiling) {
    // The period is left blank and the factor given as 0, so the built-in values decide: June 2025
    // still has no ceiling, July has one, and the factor used is 2.3.
    p.opts["Autol:AplicaLey2381"] = "S";
    p.opts["Autol:PeriodoLey2381"] = "";
    p.opts["Autol:topeLey2381"] = "0";
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "06";
    p.tope2381 = 0;
    p.CARGAR_ESE();
    EXPECT_DOUBLE_EQ(p.tope2381, 0);  // before the period
    TOSK::MOD.MES_M = "07";
    p.CARGAR_ESE();
    // The wage is read from the same legal values the routine depends on, not written here as a
    // number, so the expected ceiling follows the demo data when they change.
    const double wage = std::stod(testkit::query_value(
        "SELECT VALOR1 FROM ESSO WHERE ANO = '2025' AND SERVICIO = 'SALARIOS'"));
    EXPECT_DOUBLE_EQ(p.tope2381, 2.3 * wage);
    // A year without a wage gives a ceiling of 0, and this must replace the amount computed for
    // 2025 just before. The notice is looked for at the end of the list, so it has to be the
    // latest one reported.
    TOSK::MOD.ANO_A = "2031";
    p.CARGAR_ESE();
    EXPECT_DOUBLE_EQ(p.tope2381, 0);
    EXPECT_EQ(run.notices.back(),
              "El año no tiene salario mínimo en los valores legales: ábralo con open-year "
              "(Atención)");
}

// The final settlements of the month counted with the payroll value: a reliquidated line
// its difference, a payment form of type "N" nothing, a missing one as blank; a grouping's
// sign and percentage; and the two traced refusals.
TEST_F(PilaPosting, TheMonthsFinalSettlementsCountWithThePayrollValue) {
    // The settlement headers by their part here; the database numbers them.
    std::map<int, std::int32_t> number;
    // Adds a settlement header and files the number the database assigns under the number used in
    // this test. The lines below refer to headers by the latter.
    auto header = [&](int part, const char* state, const char* form) {
        rt::OpenedHere h(LQE);
        LQE.clear();
        LQE.EMPLEADO = "E001";
        LQE.ESTADO = state;
        LQE.FORMAPAGO = form;
        ASSERT_TRUE(LQE.add()) << rt::driver_message();
        number[part] = LQE.CNS;
    };
    // Two payment forms, of which only the one of type N excludes its settlement. The form
    // ZNOEXISTE, used by a header below, is deliberately absent from this list.
    for (const auto& [form, kind] :
         {std::pair<const char*, const char*>{"ZTRF", "T"}, {"ZESP", "N"}}) {
        rt::OpenedHere f(FPF);
        FPF.clear();
        FPF.FORMAPAGO = form;
        FPF.TIPO_PAGO = kind;
        ASSERT_TRUE(FPF.add()) << rt::driver_message();
    }
    header(9001, "2", "ZTRF");
    header(9002, "2", "ZESP");
    header(9003, "2", "ZNOEXISTE");
    header(9004, "1", "ZTRF");
    struct Line {
        std::int32_t header;
        const char* concept_code;
        double value;
        const char* reliq;
        double reliquidated;
        const char* state;
        int month;
    };
    // For 0600 in March the reliquidated line counts with its difference, 800 - 300 = 500, and the
    // line with the unknown payment form with 200; together 700. The lines of 1000, 700, 400 and
    // 90 each fail one condition, so an expected sum that is off by one of these amounts points to
    // the condition concerned.
    const Line lines[] = {
        {9001, "0600", 800, "1", 300, "", 3},  // 500
        {9002, "0600", 1000, "", 0, "", 3},    // payment form "N": nothing
        {9003, "0600", 200, "", 0, "", 3},     // payment form missing: counts
        {9001, "0600", 700, "", 0, "2", 3},    // a line in kind: skipped
        {9004, "0600", 400, "", 0, "", 3},     // a settlement not approved
        {9001, "1002", 60, "", 0, "", 3},      // another concept
        {9001, "0600", 90, "", 0, "", 4},      // another month
    };
    for (const Line& l : lines) {
        rt::OpenedHere d(LQD);
        LQD.clear();
        // at() throws for a header that was not created, so a mistyped number in the table above
        // ends the test and cannot attach a line to header 0.
        LQD.CNS_LQE = number.at(l.header);
        LQD.EMPLEADO = "E001";
        LQD.CONCEPTO = l.concept_code;
        LQD.VALOR = l.value;
        LQD.INDRELIQ = l.reliq;
        LQD.VALOR_RELIQ = l.reliquidated;
        LQD.ESTADO = l.state;
        LQD.F_RETIRO = rt::make_date(l.month, 20, 2025);
        ASSERT_TRUE(LQD.add()) << rt::driver_message();
    }
    GLO.ANO = "2025";
    GLO.MES = "03";
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    CPT.clear();
    CPT.CONCEPTO = "0600";
    p.Aut_agrupa = "";
    // Not a deferred settlement and no grouping: only the concept in CPT is summed. The later
    // steps change one of these two settings at a time.
    p.Indpasaplz = 0;
    p.ValorLqd = 0;
    p.SUMALQD();
    EXPECT_DOUBLE_EQ(p.ValorLqd, 700);

    // A grouping: 0600 at 50 % with sign "-"; 1002 is not in it and says so.
    demo::GroupingRow g;
    // The same 700 now passes through the grouping: 700 x 50 percent with a minus sign gives -350.
    // With a grouping, lines of other concepts are looked at as well, and the one of 1002 is
    // reported because it is not a member.
    g.grouping = "TLQD";
    g.concept_code = "0600";
    g.sign = "-";
    g.percent = 50;
    ASSERT_TRUE(demo::put_grouping(g));
    p.Aut_agrupa = "TLQD";
    p.ValorLqd = 0;
    std::size_t from = trace().size();
    p.SUMALQD();
    EXPECT_DOUBLE_EQ(p.ValorLqd, -350);
    // The trace text contains the number given by the database, so it has to be put together at
    // run time. Exactly one such line is expected, as only one line of 1002 belongs to a
    // settlement that qualifies.
    const std::string first = std::to_string(number.at(9001));
    EXPECT_EQ(trace_count("POR LA AGRUAPCION Aut:agrupa TLQD LQD:CNS_LQE " + first +
                              " LQD:CONCEPTO 1002 NO SE ENCUENTRA EN esa AGRUPACION",
                          from),
              1);

    // Deferred settlements: only the concepts of "Lqe:AgrSalenAplz" pass; the others are
    // traced.
    p.Aut_agrupa = "";
    // In this mode the grouping serves only as a list of the concepts let through: the sum is 700
    // again and not -350, so its sign and percentage are not applied. Aut_agrupa is blank so that
    // the two uses do not overlap.
    p.Indpasaplz = 1;
    p.opts["Lqe:AgrSalenAplz"] = "TLQD";
    p.ValorLqd = 0;
    from = trace().size();
    p.SUMALQD();
    EXPECT_DOUBLE_EQ(p.ValorLqd, 700);
    EXPECT_EQ(trace_count("lIQUIDACION APLAZADA  LQD:CNS_LQE " + first +
                              " LQD:CONCEPTO 1002 NO SE ENCUENTRA EN LA AGRUPACION "
                              "Lqe:AgrSalenAplz TLQD",
                          from),
              1);

    // Through the payroll value: "A" adds the settlements to the month's payroll, "S" not.
    p.Indpasaplz = 0;
    demo::ConceptVariableRow v;
    v.concept_code = "0600";
    v.relation = "NO";
    v.argument = "NO";
    v.variable = "Aut:agrupa";
    v.value = "";
    ASSERT_TRUE(demo::put_concept_variable(v));
    // No payroll row of 0600 was added for this employee, so the settlements alone make the
    // difference: with A the value is 0 + 700, with S it stays 0. The grouping variable was
    // emptied just before, otherwise the -50 percent could enter.
    for (const auto& [switch_value, expected] :
         {std::pair<const char*, double>{"A", 700}, {"S", 0}}) {
        p.Aut_valor = switch_value;
        // An empty entity record leaves no rounding code of the entity in force from an earlier
        // use.
        ESS.clear();
        p.wVlr = 0;
        p.busca_vlr();
        EXPECT_DOUBLE_EQ(p.wVlr, expected) << switch_value;
    }
}

// The additional UPC line: the account of "Demla:CptUpc" through its concept's rules, the
// value the return's or the payroll's, the side the rule's whatever an earlier entry left.
TEST_F(PilaPosting, TheAdditionalUpcLine) {
    {
        // The three rules of concept 1001 differ in the kind of account. Only the two of kind Upc
        // may be used; the one of kind Empresa on 510599 must not appear in any result. One rule
        // for each side gives a balanced pair.
        rt::OpenedHere c(CCU);
        for (const auto& [account, side, kind] :
             {std::tuple<const char*, const char*, const char*>{"237005", "C", "Upc"},
              {"510569", "D", "Upc"},
              {"510599", "D", "Empresa"}}) {
            CCU.clear();
            CCU.CONCEPTO = "1001";
            CCU.CUENTA = account;
            CCU.TIPO = side;
            CCU.IND_TERCERO = "N";
            CCU.TP_FTE = "L";
            CCU.IDF_PRV = "A";
            CCU.TIPOCTAAMA = kind;
            ASSERT_TRUE(CCU.add()) << rt::driver_message();
        }
        rt::OpenedHere m(MLQ);
        MLQ.clear();
        MLQ.ANO = "2025";
        MLQ.MES = "03";
        MLQ.EMPLEADO = "E001";
        MLQ.CONCEPTO = "1001";
        MLQ.VALOR = 120;
        ASSERT_TRUE(MLQ.add()) << rt::driver_message();
    }
    GLO.ANO = "2025";
    GLO.MES = "03";
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "03";
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.F_FIN = rt::make_date(3, 31, 2025);
    p.opts["Mcn:DescripCta"] = "";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.FILTACBT_CCU = 0;
    p.QSER = {{"S", "SA", 0}};
    // The service is selected by hand, since generar_upc is called directly and not through
    // BUSCAR_SER. The pointer is valid only as long as QSER is not changed.
    p.ser = &p.QSER[0];
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    ESS.clear();
    ESS.IDEN_ADM = "800251440";
    struct Case {
        const char* account;  // "Demla:CptUpc"
        double upc;           // MUA:VLR_UPC_ADIC
        const char* payroll;  // "Aut:valor" of 1001
        const char* lines;
    };
    // With the variable blank the return's 300 is posted, with S the payroll's 120. An amount of 0
    // in the return or an empty account leaves nothing to post.
    const Case cases[] = {
        {"%1001", 300, "", "237005 CR 300; 510569 DB 300"},
        {"%1001", 300, "S", "237005 CR 120; 510569 DB 120"},
        {"%1001", 0, "", ""},
        {"", 300, "", ""},
    };
    for (const Case& c : cases) {
        demo::ParameterRow par;
        par.key = "Demla:CptUpc";
        par.value = c.account;
        par.default_value = "%xxxx";
        ASSERT_TRUE(demo::put_parameter(par)) << rt::driver_message();
        demo::ConceptVariableRow v;
        v.concept_code = "1001";
        v.relation = "NO";
        v.argument = "NO";
        v.variable = "Aut:valor";
        v.value = c.payroll;
        ASSERT_TRUE(demo::put_concept_variable(v));
        // Grouping and both rounding codes are emptied, so the payroll's 120 reaches the line
        // unchanged and any difference must come from the choice of the source.
        for (const char* name : {"Aut:agrupa", "Redondeo", "Aut:Redondeo"}) {
            v.variable = name;
            v.value = "";
            ASSERT_TRUE(demo::put_concept_variable(v));
        }
        MUA.clear();
        MUA.EMPLEADO = "E001";
        MUA.VLR_UPC_ADIC = c.upc;
        p.lines.clear();
        p.Aut_valor = "";
        // What an earlier entry of the employee left behind.
        p.CONTCONT = 1;
        p.TIPO_CRDB = "C";
        p.generar_upc();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            got += (got.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() +
                   " " + rt::num_text(MCN.VALOR);
        }
        EXPECT_EQ(got, c.lines) << c.account << " " << c.upc << " " << c.payroll;
    }
}

// The parafiscal line of a rule row: its voucher, document, dates of the accounting period,
// third party by the rule, the structure value the rule leaves out, the value as it comes
// and the return line's days and values; not counted among the contribution lines.
TEST_F(PilaPosting, TheParafiscalLineOfARuleRow) {
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    // Read from the demo data and kept, because the expected texts cannot contain it; the
    // comparison below replaces it by DOC. The bank that follows is changed in memory only, to be
    // recognised on the line.
    const std::string document = EMP.DOCTO_IDENT.clip();
    EMP.BANCO_G = "07";
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.TIPO_PLANILLA = "I";
    CAT.F_FIN = rt::make_date(3, 31, 2025);
    // The accounting month is April while the return ends on 31 March. The dates expected on the
    // line are 30 April, which shows that they come from the accounting period and not from the
    // return.
    p.cpc_ano = "2025";
    p.cpc_mes = "04";
    p.cpc_fin = rt::make_date(4, 30, 2025);
    GLO.TIPO_NOM = "01";
    GLO.CLASE_NOM = "01";
    // The contribution type is filled in memory and not read, so each field has a value of its own
    // that can be recognised on the line. Its voucher PPRV also differs from those of the run and
    // of the rule.
    PPR.clear();
    PPR.TIPO = "P";
    PPR.CODIGO = "0830";
    PPR.GRUPO = "G1";
    PPR.AGRUPA_TRA = "AG";
    PPR.COMPROBANTE = "PPRV";
    PPR.DESCRIPCION = "Caja de compensacion";
    MUA.clear();
    MUA.EMPLEADO = "E001";
    MUA.DIAS_CCF = 30;
    MUA.VLR_NO_RETENIDO = 77;
    MUA.PRODUCTO = "PR1";
    p.est = {};
    p.est.CCOSTO = "100";
    p.est.AREA = "A1";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.COMPROBANTEPRF = p.comprobantePrfORG = "PAR";
    p.BASEMCN = 1000;
    p.TIPO_QPAR = "D";
    struct Case {
        const char* what;
        std::uint8_t filter;   // LOC:FILTACBT_CCU
        const char* own;       // "Demla:CbteCCUAMA"
        const char* third;     // CCU:IND_TERCERO
        const char* native;    // "Tosk:NativaMCH"
        const char* no_level;  // CCU:ESTRUCTURA with IND_CCO "No"
        const char* describe;  // "Mcn:DescripCta"
        double value;
        // What is written ("" when nothing): voucher, third parties, cost centre, area,
        // description.
        const char* line;
    };
    // Four vouchers compete: PPRV of the type, PAR of the run, CCUV of the rule and AUT, which
    // goes elsewhere on the line. With the rule's voucher requested, the filter decides between
    // PAR and CCUV. The value 1234.567 must arrive with all its decimals, and a value of 0 leaves
    // no line.
    const Case cases[] = {
        {"the type's voucher", 0, "", "N", "", "", "", 1234.567,
         "PPRV [/] 100/A1 Caja de compensacion prf"},
        {"the parafiscal voucher under the filter", 1, "S", "N", "", "", "", 10,
         "PAR [/] 100/A1 Caja de compensacion prf"},
        {"the rule's voucher", 0, "S", "N", "", "", "", 10,
         "CCUV [/] 100/A1 Caja de compensacion prf"},
        {"the employee as third party", 0, "", "E", "", "", "", 10,
         "PPRV [E001/DOC] 100/A1 Caja de compensacion prf"},
        {"the employee's document as both", 0, "", "E", "1", "", "", 10,
         "PPRV [DOC/DOC] 100/A1 Caja de compensacion prf"},
        {"the rule's NIT", 0, "", "T", "", "", "", 10,
         "PPRV [860007336/860007336] 100/A1 Caja de compensacion prf"},
        {"no cost centre by the rule", 0, "", "N", "", "CCOSTO", "", 10,
         "PPRV [/] /A1 Caja de compensacion prf"},
        {"no area by the rule", 0, "", "N", "", "AREA", "", 10,
         "PPRV [/] 100/ Caja de compensacion prf"},
        {"an account missing from the chart", 0, "", "N", "", "", "PUC", 10,
         "PPRV [/] 100/A1  Error cta PUC no encontrada"},
        {"a value of 0", 0, "", "N", "", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        p.lines.clear();
        p.lines_written = 0;
        p.FILTACBT_CCU = c.filter;
        p.opts["Demla:CbteCCUAMA"] = c.own;
        p.opts["Tosk:NativaMCH"] = c.native;
        p.opts["Mcn:DescripCta"] = c.describe;
        CCU.clear();
        CCU.CONCEPTO = "0830";
        CCU.COMPROBANTE = "CCUV";
        CCU.IND_TERCERO = c.third;
        CCU.NIT = "860007336";
        CCU.TIPOTERCERO = "4050";
        // A rule may exclude one level of the structure: No in this field, together with the
        // level's name in ESTRUCTURA. The employee's centre 100 or area A1 is then blank on the
        // line, while the other level stays.
        CCU.IND_CCO = *c.no_level ? "No" : "";
        CCU.ESTRUCTURA = c.no_level;
        p.CUENTA = "999999";
        p.VALORAPOR = c.value;
        p.GRABARMCN_QPAR();
        // The parafiscal lines enter the same list as the others but not this counter. Anyone who
        // counts contribution lines by it must not expect them to be included.
        EXPECT_EQ(p.lines_written, 0) << c.what;
        if (!*c.line) {
            EXPECT_TRUE(p.lines.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(p.lines.size(), 1u) << c.what;
        MCN.restore(p.lines.snapshot(0));
        // Shows the employee's document as DOC. The check for an empty document is needed because
        // a blank third party would otherwise equal it and be shown as DOC too.
        auto named = [&](std::string v) { return !document.empty() && v == document ? "DOC" : v; };
        EXPECT_EQ(MCN.COMPROBANTE.clip() + " [" + named(MCN.IDTERCERO.clip()) + "/" +
                      named(MCN.NIT.clip()) + "] " + MCN.CCOSTO.clip() + "/" + MCN.AREA.clip() +
                      " " + MCN.DESCRIPCION.clip(),
                  c.line)
            << c.what;
        // Joins the fields that do not vary between the cases into one text. The rule's type of
        // third party, the type's codes and the employee's bank stand here unchanged, and AUT
        // appears in O_COMPRA although COMPROBANTE holds another voucher.
        EXPECT_EQ(MCN.O_COMPRA.clip() + " " + MCN.DOCUMENTO.clip() + " " + MCN.DOCTO_REF.clip() +
                      " " + MCN.TIPO.clip() + " " + MCN.ANO.clip() + MCN.MES.clip() +
                      MCN.DIA.clip() + " " + MCN.ANO_N.clip() + MCN.MES_N.clip() +
                      MCN.PERIODO_N.clip() + " " + rt::format_date(MCN.F_TRANS, "@D6.") + " " +
                      MCN.TIPO_PPR.clip() + MCN.CODIGO_PPR.clip() + MCN.GRUPO_PPR.clip() +
                      MCN.AGRUPA_TRAPR.clip() + " " + MCN.CONCEPTO.clip() + " " +
                      MCN.TIPOTERCERO.clip() + " " + MCN.BANCO_G.clip() + " " +
                      MCN.PRODUCTO.clip() + " " + std::to_string(MCN.CNSCAT),
                  "AUT PPR-P-0101 PILA DB 20250430 20250404 30.04.2025 P0830G1AG 0830 4050 07 "
                  "PR1 17")
            << c.what;
        EXPECT_DOUBLE_EQ(MCN.VALOR, c.value) << c.what;
        // The base comes from BASEMCN, the days from the return line's fund days, and the amount
        // of 77 goes into two fields of the accounting line at once.
        EXPECT_EQ(rt::num_text(MCN.BASE) + " " + rt::num_text(MCN.NDIAS) + " " +
                      rt::num_text(MCN.VLROTRAMND) + " " + rt::num_text(MCN.VALOR_CREE) + " " +
                      MCN.IND_APLICA.clip(),
                  "1000 30 77 77 1")
            << c.what;
        // The vouchers entered stand for the next line.
        EXPECT_EQ(p.COMPROBANTE + " " + p.COMPROBANTEPRF, "AUT PAR") << c.what;
    }
}

// The parafiscal road on the demo's contribution types given the kind of the return they
// serve and a fund: the type of the employee's fund and kind, its rules in account order
// (no kind filter, never a self-assessment rule), the rule's cost centre, the type's suffix,
// the fund's restriction and a run of one administrator.
TEST_F(PilaPosting, TheParafiscalEntriesByContributionType) {
    // Changes an existing contribution type of the demo and gives back its number. The row is read
    // by type and code first, so its other fields survive the update. EXPECT is used because the
    // lambda returns a value.
    auto type = [](const char* code, std::int16_t kind, const char* fund, const char* suffix) {
        rt::OpenedHere r(PPR);
        PPR.clear();
        PPR.TIPO = "P";
        PPR.CODIGO = code;
        EXPECT_TRUE(PPR.get(PPR.PPRLLAVE)) << code;
        PPR.TIPO_CCF = kind;
        PPR.CDG_CCF = fund;
        PPR.SUFIJO = suffix;
        EXPECT_TRUE(PPR.put()) << rt::driver_message();
        return PPR.CNSPPR;
    };
    // The two types differ in kind, 3 and 2, and only the second has a suffix. Both are tied to
    // the fund CF24, against which the fund of the return line is compared.
    const std::int32_t fund = type("0830", 3, "CF24", "");
    const std::int32_t icbf = type("0831", 2, "CF24", "-X");
    {
        // Two more rules of the ICBF's code: a parafiscal one of the kind "Empresa" and a
        // self-assessment one.
        rt::OpenedHere c(CCU);
        // The first of the two rules must be used although its kind of account is Empresa; the
        // second is marked as self-assessment and must never be. Both name the particular cost
        // centre 900, so a line that came from here can be told from one on the employee's centre.
        for (const auto& [account, kind] :
             {std::pair<const char*, const char*>{"110505", "P"}, {"110510", "A"}}) {
            CCU.clear();
            CCU.CONCEPTO = "0831";
            CCU.CUENTA = account;
            CCU.TIPO = "D";
            CCU.IND_TERCERO = "N";
            CCU.TP_FTE = "L";
            CCU.IDF_PRV = kind;
            CCU.TIPOCTAAMA = "Empresa";
            CCU.IND_CCO = "Particular";
            CCU.ESTRUCTURA = "CCOSTO";
            CCU.CCOSTO = "900";
            ASSERT_TRUE(CCU.add()) << rt::driver_message();
        }
    }
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.TIPO_PLANILLA = "I";
    p.cpc_ano = "2026";
    p.cpc_mes = "12";
    p.cpc_fin = rt::make_date(12, 31, 2026);
    p.opts["Mcn:DescripCta"] = "";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.COMPROBANTEPRF = p.comprobantePrfORG = "PAR";
    p.FILTACBT_CCU = 0;
    // Each parafiscal row's start is traced with the run's debug switch on.
    p.Debug = 1;
    struct Case {
        const char* what;
        std::int32_t type;
        const char* kind;
        const char* fund;  // MUA:COD_CCF
        double value;
        const char* administrator;  // blank: the whole return
        const char* lines;          // account side value cost centre
    };
    // The lines come in account order, so 110505 stands before 237010 and 510575, and the suffix
    // -X is added to each account of the second type. The credit lines carry no cost centre. A
    // fund for which there is no type of the kind, and a run for another administrator, give
    // nothing.
    const Case cases[] = {
        {"the family fund", fund, "3", "CF24", 70100, "",
         "237010 CR 70100 /; 510572 DB 70100 /100"},
        {"a value of 0", fund, "3", "CF24", 0, "", ""},
        {"no type of the kind for the employee's fund", fund, "3", "CF09", 70100, "", ""},
        {"every parafiscal rule, the type's suffix", icbf, "2", "CF24", 52575, "",
         "110505-X DB 52575 /900; 237010-X CR 52575 /; 510575-X DB 52575 /100"},
        {"a run of the fund", fund, "3", "CF24", 70100, "CF24",
         "237010 CR 70100 /; 510572 DB 70100 /100"},
        {"a run of another administrator", fund, "3", "CF24", 70100, "14-28", ""},
    };
    for (const Case& c : cases) {
        MUA.clear();
        MUA.EMPLEADO = "E001";
        MUA.COD_CCF = c.fund;
        // Both contribution columns get the same amount, so the service decides which one is read
        // without changing the expected figures. The base is one field for both, and each line
        // must show 1752500.
        MUA.APOR_CCF = c.value;
        MUA.APOR_ICBF = c.value;
        MUA.IBC_CCF = 1752500;
        p.by_administrator = *c.administrator != 0;
        p.administrator = c.administrator;
        // The comparison is made through std::string, because comparing two char pointers with ==
        // would compare addresses and not texts.
        p.QSER = {{c.kind, c.kind == std::string("3") ? "CAJA" : "ICBF", c.type}};
        p.lines.clear();
        const std::size_t from = trace().size();
        p.BUSCAR_SER();
        // The start is traced once in every case, including those that post nothing. An empty
        // result therefore means that the type was looked at and rejected, not that it was passed
        // over.
        EXPECT_EQ(
            trace_count(" INICIA Por_ppr " + std::to_string(c.type) + " E001 " + c.kind, from), 1)
            << c.what;
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            got += (got.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() +
                   " " + rt::num_text(MCN.VALOR) + " /" + MCN.CCOSTO.clip();
            EXPECT_DOUBLE_EQ(MCN.BASE, 1752500) << c.what;
            // The family fund is written as the origin of its lines, while the other type leaves
            // the field blank. This matters for a later run narrowed to one administrator, which
            // selects earlier lines by this field.
            EXPECT_EQ(MCN.ORIGEN.clip(), c.kind == std::string("3") ? "CF24" : "") << c.what;
        }
        EXPECT_EQ(got, c.lines) << c.what;
    }

    // A type restricted to its fund posts no employee of another.
    PPR.clear();
    // Reads the whole type again by its number, then changes it in memory only. General_QPAR works
    // on this current record, so the restriction is tested without altering the table.
    PPR.CNSPPR = fund;
    {
        rt::OpenedHere r(PPR);
        ASSERT_TRUE(PPR.get(PPR.PPRLLAVE0));
    }
    PPR.INDCCF = 1;
    PPR.CDG_CCF = "CF02";
    MUA.COD_CCF = "CF24";
    p.lines.clear();
    p.General_QPAR();
    EXPECT_TRUE(p.lines.empty());
    // Only the indicator is cleared; the type still names CF02 and the employee still has CF24.
    // The two lines show that the fund is compared only while the restriction is on.
    PPR.INDCCF = 0;
    p.General_QPAR();
    EXPECT_EQ(p.lines.size(), 2u);
}

// The month's current-account rows: the account and its contra account on the row's side
// and the other, the entity's NIT with its check digit and the suffix, a "%" account by its
// concept's rules, the account's application indicator; rows without their branch or
// entity skipped; nothing the employee loop left; a run of one administrator its rows.
TEST_F(PilaPosting, TheCurrentAccountRowsOfTheMonth) {
    {
        rt::OpenedHere e(ESS), v(ESV), i(IPF), c(CCU);
        // The identification and the check digit are stored apart. With the option set below they
        // are joined and followed by the suffix: 800123, 4 and -CC give 8001234-CC.
        for (const auto& [entity, id] :
             {std::pair<const char*, const char*>{"TST01", "800123"}, {"TST02", "800456"}}) {
            ESS.clear();
            ESS.EMP_SS = entity;
            ESS.IDEN_ADM = id;
            ESS.DV = "4";
            ASSERT_TRUE(ESS.add()) << rt::driver_message();
        }
        // The branches are chosen with gaps: TST09 has a branch but no entity, and TST01 has none
        // for SA. The rows of either kind must be skipped without stopping the run.
        for (const auto& [entity, service] : {std::pair<const char*, const char*>{"TST01", "PE"},
                                              {"TST01", "RP"},
                                              {"TST02", "PE"},
                                              {"TST09", "PE"}}) {
            ESV.clear();
            ESV.EMP_SS = entity;
            ESV.SUCURSAL = "PRINCIPAL";
            ESV.SERVICIO = service;
            ASSERT_TRUE(ESV.add()) << rt::driver_message();
        }
        IPF.clear();
        // Only account 2370 gets an application indicator of its own, 2. The accounts without such
        // a row, the contra account included, are expected with 1.
        IPF.COMPANIA = demo::kDemoCompany;
        IPF.IMPUTACION = "2370";
        IPF.IND_APLICA = "2";
        ASSERT_TRUE(IPF.add()) << rt::driver_message();
        for (const auto& [account, side] :
             {std::pair<const char*, const char*>{"238095", "C"}, {"510571", "D"}}) {
            CCU.clear();
            CCU.CONCEPTO = "0601";
            CCU.CUENTA = account;
            CCU.TIPO = side;
            CCU.IND_TERCERO = "N";
            CCU.TP_FTE = "L";
            CCU.IDF_PRV = "A";
            CCU.TIPOCTAAMA = "Todos";
            ASSERT_TRUE(CCU.add()) << rt::driver_message();
        }
    }
    struct Row {
        const char* entity;
        const char* service;
        double value;
        const char* account;
        const char* side;
        const char* contra;
    };
    // A side of Credito puts the account on the credit and its contra account on the debit; a
    // blank side behaves the same way. Four of the six rows fail or pass on one condition each:
    // missing branch, missing entity, another month, and an account that names a concept.
    const Row rows[] = {
        {"TST01", "PE", 5000, "2370", "Credito", "1105"},
        {"TST01", "RP", 300, "2380", "", "1110"},      // a blank side: credit, then debit
        {"TST01", "SA", 700, "2390", "Debito", ""},    // no branch of the service
        {"TST02", "PE", 400, "%0601", "Credito", ""},  // the concept's rules
        {"TST09", "PE", 900, "2395", "Debito", ""},    // no entity
        {"TST01", "PE", 800, "2370", "Debito", ""},    // another month
    };
    for (const Row& r : rows) {
        rt::OpenedHere c(CCH);
        CCH.clear();
        CCH.ANO = "2025";
        // The value 800 marks the one row that belongs to April; it has an existing entity and
        // branch, so only the month can exclude it.
        CCH.MES = r.value == 800 ? "04" : "03";
        CCH.EMP_SS = r.entity;
        CCH.SUCURSAL = "PRINCIPAL";
        CCH.SERVICIO = r.service;
        CCH.VLR_PAG = r.value;
        CCH.CTA_CONT = r.account;
        CCH.NATURA_CONT = r.side;
        CCH.CTA_CRZ = r.contra;
        ASSERT_TRUE(CCH.add()) << rt::driver_message();
    }
    GLO.ANO = "2025";
    GLO.MES = "03";
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "03";
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.F_FIN = rt::make_date(3, 31, 2025);
    p.opts["Mcn:DescripCta"] = "";
    p.opts["DgtoVer:Auto"] = "S";
    p.opts["Demla:WicContAMASCCH"] = "-CC";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.FILTACBT_CCU = 0;
    struct Case {
        const char* administrator;
        const char* lines;  // account side value third party application, cost centre
    };
    const Case cases[] = {
        {"",
         "2370 CR 5000 8001234-CC 2; 1105 DB 5000 8001234-CC 1; 2380 CR 300 8001234-CC 1; "
         "1110 DB 300 8001234-CC 1; 238095 CR 400  1; 510571 DB 400  1"},
        {"TST02", "238095 CR 400  1; 510571 DB 400  1"},
    };
    for (const Case& c : cases) {
        // What the employee loop's last entry left.
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
        p.load_employee_structure();
        p.CONTCONT = 1;
        p.BASEMCN = 123;
        p.by_administrator = *c.administrator != 0;
        p.administrator = c.administrator;
        p.lines.clear();
        p.current_account_lines = 0;
        p.POR_CCH();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            got += (got.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() +
                   " " + rt::num_text(MCN.VALOR) + " " + MCN.NIT.clip() + " " +
                   MCN.IND_APLICA.clip();
            EXPECT_EQ(MCN.EMPLEADO.clip() + MCN.CCOSTO.clip() + MCN.DPTO.clip(), "") << got;
            // The value 400 occurs only in the row of TST02, so it identifies the entity that must
            // stand as the origin of its two lines.
            EXPECT_EQ(MCN.ORIGEN.clip(), MCN.VALOR == 400 ? "TST02" : "TST01") << got;
        }
        EXPECT_EQ(got, c.lines) << c.administrator;
        // The counter has to agree with the lines actually made, so the lines that come from a
        // concept's rules count in the same way as the direct ones.
        EXPECT_EQ(p.current_account_lines, static_cast<long>(p.lines.size()));
    }
}

// A distribution over templates is not built yet: the run that would ask for one is
// refused before it reads anything.
// A run whose entries ask for templates runs on every route: the single template, the
// payroll values and all the employee's templates are built.
TEST_F(PilaPosting, ARunWhoseEntriesAskForTemplatesRuns) {
    const std::string argument = DEMLA::pila_argument("2026", "12", "2026", "12", "AUT", "PAR");
    demo::ParameterRow par;
    // Turns the templates on for all entries, so that each route below would use them where there
    // is something to post.
    par.key = "Liq:CnsDNOMAMA";
    par.value = "S";
    ASSERT_TRUE(demo::put_parameter(par)) << rt::driver_message();
    testkit::query("UPDATE PPR SET TIPO_CCF = 3 WHERE TIPO = 'P' AND CODIGO = '0830'");
    // Each route is a value of the same parameter, stored before the run because WICCONTMUA reads
    // its settings itself. What is checked is that no route is refused; the message shows the
    // reason if one is.
    for (const char* route : {"", "S", "M", "DNOM"}) {
        demo::ParameterRow d;
        d.key = "TOSK:ContAMADNOM";
        d.value = route;
        ASSERT_TRUE(demo::put_parameter(d)) << rt::driver_message();
        DEMLA::WICCONTMUA(argument);
        EXPECT_TRUE(DEMLA::last_pila_posting().ran)
            << route << " " << DEMLA::last_pila_posting().refusal;
    }
    // Checked once after all routes: December has no return lines, so none of the runs may have
    // written anything.
    EXPECT_EQ(mcn_rows(), 0);
}

// The split "M" of an entry by the employee's payroll values of the month: a share per
// combination in proportion to its value, each in units and the last the remainder, on the
// combination's cost centre; no values, or values adding up to 0, the entry undistributed;
// the employee's record as it was afterwards; both flavours.
TEST_F(PilaPosting, TheSplitByThePayrollValues) {
    {
        rt::OpenedHere c(CCU);
        CCU.clear();
        CCU.CONCEPTO = "0601";
        CCU.CUENTA = "510571";
        CCU.TIPO = "D";
        CCU.IND_TERCERO = "N";
        CCU.TP_FTE = "L";
        CCU.IDF_PRV = "A";
        CCU.TIPOCTAAMA = "Todos";
        ASSERT_TRUE(CCU.add()) << rt::driver_message();
    }
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    // The employee's centre is kept for two uses: to show it as @ in the lines, and to verify
    // after each case that the split put it back.
    const std::string centre = EMP.CCOSTO.clip();
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.F_FIN = rt::make_date(12, 31, 2026);
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    p.cpc_ano = "2026";
    p.cpc_mes = "12";
    p.cpc_fin = rt::make_date(12, 31, 2026);
    p.opts["Mcn:DescripCta"] = "";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.COMPROBANTEPRF = p.comprobantePrfORG = "PRF";
    p.FILTACBT_CCU = 0;
    // The split is called below the step that finds the concept, so concept and kind of account
    // are given by hand. They select the rule made above.
    p.CONCEPTO = "0601";
    p.TP_CTA = "Empresa";
    using Shares = std::vector<std::pair<const char*, double>>;
    // "@" in the lines: the employee's own cost centre.
    struct Case {
        const char* what;
        bool parafiscal;
        double value;
        Shares payroll;  // cost centre and payroll value of each combination
        const char* lines;
    };
    // 101 x 600 / 1000 = 60.6 gives 61, 30.3 gives 30, and the last share is the rest, 101 - 91 =
    // 10. For three equal values 33 + 33 leaves 34. In the parafiscal case the credit has no
    // centre, and the share on centre 200 is debited to 520572 and not to 510572.
    const Case cases[] = {
        {"101 over 600, 300 and 100",
         false,
         101,
         {{"A", 600}, {"B", 300}, {"C", 100}},
         "510571 DB 61 /A; 510571 DB 30 /B; 510571 DB 10 /C"},
        {"100 over three equal values",
         false,
         100,
         {{"A", 5}, {"B", 5}, {"C", 5}},
         "510571 DB 33 /A; 510571 DB 33 /B; 510571 DB 34 /C"},
        {"no payroll values", false, 100, {}, "510571 DB 100 /@"},
        {"payroll values adding up to 0", false, 100, {{"A", 50}, {"B", -50}}, "510571 DB 100 /@"},
        {"a parafiscal entry",
         true,
         101,
         {{"100", 600}, {"200", 400}},
         "237010 CR 61 /; 510572 DB 61 /@; 237010 CR 40 /; 520572 DB 40 /200"},
    };
    PPR.clear();
    PPR.TIPO = "P";
    PPR.CODIGO = "0830";
    {
        rt::OpenedHere r(PPR);
        ASSERT_TRUE(PPR.get(PPR.PPRLLAVE));
    }
    for (const Case& c : cases) {
        p.QMLQD.clear();
        // The entries and their total are filled by hand, as GRABAR_QMLQD would do. Both have to
        // agree, because the shares are the entry's value over the total; 50 and -50 add up to 0,
        // a divisor the split must not use.
        p.VALORTOT = 0;
        for (const auto& [cost_centre, value] : c.payroll) {
            DEMLA::WicContMua::QmlqdEntry e;
            e.CLASIFICA = cost_centre;
            e.CCOSTO = cost_centre;
            e.VALOR = value;
            p.QMLQD.push_back(e);
            p.VALORTOT += value;
        }
        p.lines.clear();
        MUA.clear();
        MUA.EMPLEADO = "E001";
        const std::size_t from = trace().size();
        // The two flavours read their amount from different places: the parafiscal one from
        // VLR_LIQ, the other from the global VlrCta.
        if (c.parafiscal) {
            p.VLR_LIQ = c.value;
            p.DISTRIB_QPAR_MLQ();
        } else {
            TOSK::MOD.VlrCta = c.value;
            p.DISTRIB_AMA_MLQ();
        }
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            const std::string cc = MCN.CCOSTO.clip() == centre && !centre.empty()
                                       ? std::string("@")
                                       : MCN.CCOSTO.clip();
            got += (got.empty() ? "" : "; ") + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() +
                   " " + rt::num_text(MCN.VALOR) + " /" + cc;
        }
        EXPECT_EQ(got, c.lines) << c.what;
        // During the split the shares are placed by changing the employee's structure. If it were
        // not restored, the next entry of this employee would be posted on the last share's
        // centre.
        EXPECT_EQ(EMP.CCOSTO.clip(), centre) << c.what;
        // The trace is expected only where there are values that add up to 0: two values and not
        // the parafiscal case, which has two as well but a positive sum. An employee without any
        // payroll values is undistributed silently.
        EXPECT_EQ(trace_count(" DISTRIBUCION POR NOMINA SIN VALORES empleado E001", from),
                  c.payroll.size() == 2 && !c.parafiscal ? 1 : 0)
            << c.what;
    }
}

// The split "DNOM" over every multiple-structure template of the employee: the templates
// loaded once, the entry divided equally between them (the last the remainder), each part
// by the template's percentages (its last positive line the remainder, a line of 0 %
// nothing), each share on its line's cost centre; templates of the posted period (the month
// alone with "M"); switched off by "N" or by the concept's variable; the employee's record
// as it was afterwards.
TEST_F(PilaPosting, TheSplitOverTheEmployeesTemplates) {
    using Lines = std::vector<std::pair<const char*, double>>;
    // Writes a template of the employee with its lines. The period is one text of year, month and
    // payroll period: 20261202 gives 2026, 12 and 02. The default is an empty text, which leaves
    // all three blank, and the cases show that such a template applies.
    auto templ = [](const char* id, const Lines& lines, const char* period) {
        rt::OpenedHere d(DNOM), x(DNOX);
        DNOM.clear();
        DNOM.CNSDNOM = id;
        DNOM.TIPO = "MultipleEstEmp";
        DNOM.CODIGO = "E001";
        DNOM.ANO = rt::sub(period, 1, 4);
        DNOM.MES = rt::sub(period, 5, 2);
        DNOM.PERIODO = rt::sub(period, 7, 2);
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
        for (const auto& [centre, percent] : lines) {
            DNOX.clear();
            DNOX.CNSDNOM = id;
            DNOX.CODIGODIST = centre;
            DNOX.CCOSTO = centre;
            DNOX.PORCENTAJE = percent;
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    };
    {
        rt::OpenedHere c(CCU);
        CCU.clear();
        CCU.CONCEPTO = "0601";
        CCU.CUENTA = "510571";
        CCU.TIPO = "D";
        CCU.IND_TERCERO = "N";
        CCU.TP_FTE = "L";
        CCU.IDF_PRV = "A";
        CCU.TIPOCTAAMA = "Todos";
        ASSERT_TRUE(CCU.add()) << rt::driver_message();
    }
    demo::ConceptVariableRow v;
    v.concept_code = "0601";
    v.relation = "NO";
    v.argument = "NO";
    v.variable = "Liq:CnsDNOMCont";
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    const std::string centre = EMP.CCOSTO.clip();
    GLO.ANO = "2026";
    GLO.MES = "12";
    // The payroll period of the run is 02. The cases with a template of period 01 depend on it:
    // that template is left out, except when the loading mode looks at the month alone.
    GLO.PRD = "02";
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.F_FIN = rt::make_date(12, 31, 2026);
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    p.opts["Mcn:DescripCta"] = "";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.FILTACBT_CCU = 0;
    p.TP_CTA = "Empresa";
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Lines>> templates;
        const char* loading;   // "Liq:DistriDNOM_CPR"
        const char* variable;  // "Liq:CnsDNOMCont" of the concept
        double value;
        const char* lines;        // value / cost centre ("@" the employee's own)
        const char* period = "";  // the templates' year, month and payroll period
    };
    // The value is first divided between the templates and then by percentages: 1000 over two
    // templates gives 500 each, and the second is split into 300 and 200. Rounding leaves the rest
    // at the end on both levels: 33, 33 and 34 for three templates, 61 and 40 for 101 at 60 and 40
    // percent.
    const Case cases[] = {
        {"60 and 40 of 101", {{"T1", {{"A", 60}, {"B", 40}}}}, "S", "S", 101, "61/A 40/B"},
        {"a template of 100 and one of 60 and 40",
         {{"T1", {{"A", 100}}}, {"T2", {{"B", 60}, {"C", 40}}}},
         "S",
         "S",
         1000,
         "500/A 300/B 200/C"},
        {"a line of 0 %",
         {{"T1", {{"A", 100}}}, {"T2", {{"B", 60}, {"D", 0}, {"C", 40}}}},
         "S",
         "S",
         1000,
         "500/A 300/B 200/C"},
        {"three templates share 100",
         {{"T1", {{"A", 100}}}, {"T2", {{"B", 100}}}, {"T3", {{"C", 100}}}},
         "S",
         "S",
         100,
         "33/A 33/B 34/C"},
        {"positive lines only with M",
         {{"T1", {{"A", 60}, {"D", 0}, {"B", 40}}}},
         "M",
         "S",
         101,
         "61/A 40/B"},
        {"switched off", {{"T1", {{"A", 60}, {"B", 40}}}}, "N", "S", 101, "101/@"},
        {"a template of the posted period",
         {{"T1", {{"A", 60}, {"B", 40}}}},
         "S",
         "S",
         101,
         "61/A 40/B",
         "20261202"},
        {"a template of another period",
         {{"T1", {{"A", 60}, {"B", 40}}}},
         "S",
         "S",
         101,
         "101/@",
         "20261201"},
        {"the month alone with M",
         {{"T1", {{"A", 60}, {"B", 40}}}},
         "M",
         "S",
         101,
         "61/A 40/B",
         "20261201"},
        {"not the concept's", {{"T1", {{"A", 60}, {"B", 40}}}}, "S", "", 101, "101/@"},
    };
    for (const Case& c : cases) {
        // Lines and headers of the former case are removed, and those of this one written, before
        // the loading; otherwise old templates would take a share of the amount.
        testkit::query("DELETE FROM DNOX");
        testkit::query("DELETE FROM DNOM");
        for (const auto& [id, lines] : c.templates) templ(id, lines, c.period);
        v.value = c.variable;
        ASSERT_TRUE(demo::put_concept_variable(v));
        p.opts["Liq:DistriDNOM_CPR"] = c.loading;
        // Loads the templates in advance, under the mode just set. DISTRIB_AMA_DNOM works on what
        // was loaded, so a change of the tables after this call would not be seen by it.
        p.CARGAQLDNOMX_();
        CPT.clear();
        CPT.CONCEPTO = "0601";
        p.CONCEPTO = "0601";
        MUA.clear();
        MUA.EMPLEADO = "E001";
        p.lines.clear();
        TOSK::MOD.VlrCta = c.value;
        p.DISTRIB_AMA_DNOM();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            const std::string cc =
                MCN.CCOSTO.clip() == centre ? std::string("@") : MCN.CCOSTO.clip();
            got += (got.empty() ? "" : " ") + rt::num_text(MCN.VALOR) + "/" + cc;
        }
        // The order of the shares is part of the expectation, since the last positive one absorbs
        // the rounding difference.
        EXPECT_EQ(got, c.lines) << c.what;
        EXPECT_EQ(EMP.CCOSTO.clip(), centre) << c.what;
        // The number of the current template must be blank again, so that the entry that follows
        // is not taken for one with a template.
        EXPECT_EQ(p.CnsDNOM, "") << c.what;
    }
}

namespace {
// A distribution template and its lines (code, percentage, the cost centre a
// multiple-structure line carries), made for a test.
struct TemplateLine {
    const char* code;
    double percent;
    const char* centre = "";
};
// The tests fill this type by position, as in T1, Empleado, CCOSTO, lines, Igual. The order of the
// members is thus part of its use: a new member belongs at the end, or the existing cases have to
// change with it.
struct Template {
    const char* id;
    const char* kind = "Empleado";
    const char* level = "CCOSTO";
    std::vector<TemplateLine> lines;
    const char* how = "";       // DNOM:TPDISTRIBUYE
    rt::Date from{}, to{};      // validity
    // Lets the lines be stored under another key than the template's number. The
    // multiple-structure cases use it to file them under the employee's code.
    const char* lines_of = "";  // the lines' DNOX:CNSDNOM, blank: the template's id
};
// Replaces all templates in the database by those given. As both tables are emptied first, an
// empty list is a valid request and gives a case without any template. All templates are made for
// E001.
void make_templates(const std::vector<Template>& templates) {
    testkit::query("DELETE FROM DNOX");
    testkit::query("DELETE FROM DNOM");
    rt::OpenedHere d(DNOM), x(DNOX);
    for (const Template& t : templates) {
        DNOM.clear();
        DNOM.CNSDNOM = t.id;
        DNOM.TIPO = t.kind;
        DNOM.INDICETRC = t.level;
        DNOM.CODIGO = "E001";
        DNOM.TPDISTRIBUYE = t.how;
        DNOM.FCH_VINI.date = t.from;
        DNOM.FCH_VFIN.date = t.to;
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
        for (const TemplateLine& l : t.lines) {
            DNOX.clear();
            DNOX.CNSDNOM = *t.lines_of ? t.lines_of : t.id;
            DNOX.CODIGODIST = l.code;
            DNOX.PORCENTAJE = l.percent;
            DNOX.CCOSTO = l.centre;
            // The department is derived from the centre, A becoming D-A, and stays blank without
            // one. A test can thus tell whether a share took over the whole structure of its line
            // or the centre alone.
            DNOX.DPTO = *l.centre ? std::string("D-") + l.centre : std::string();
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    }
}
}  // namespace

// The split of a self-assessment entry over the template that applies to the employee and
// concept: lines capped at 100 % and completed to it, the shares rounded as asked with the
// last positive one the remainder, "IGUAL" and templates of no positive share undistributed,
// the shares by the hours of the payroll lines, a multiple-structure template's own
// structure; the employee's structure as it was for the entry that follows.
TEST_F(PilaPosting, TheSplitOverTheTemplateThatApplies) {
    {
        rt::OpenedHere c(CCU);
        CCU.clear();
        CCU.CONCEPTO = "0601";
        CCU.CUENTA = "510571";
        CCU.TIPO = "D";
        CCU.IND_TERCERO = "N";
        CCU.TP_FTE = "L";
        CCU.IDF_PRV = "A";
        CCU.TIPOCTAAMA = "Todos";
        ASSERT_TRUE(CCU.add()) << rt::driver_message();
    }
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    const std::string centre = EMP.CCOSTO.clip();
    // The comparison with @ relies on this: with a blank centre, a line that had lost its centre
    // would look like one on the employee's own.
    ASSERT_FALSE(centre.empty());
    GLO.ANO = "2026";
    GLO.MES = "12";
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.F_FIN = rt::make_date(12, 31, 2026);
    TOSK::MOD.ANO_A = "2026";
    TOSK::MOD.MES_M = "12";
    p.opts["Mcn:DescripCta"] = "";
    // Names the concept whose payroll rows supply the hours for the fallback without a template.
    p.opts["TOSK:CPTMUADNOM"] = "0001";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.FILTACBT_CCU = 0;
    p.TP_CTA = "Empresa";
    // The payroll lines whose hours give the shares of the fallback "D".
    auto hours = [](const std::vector<std::pair<const char*, double>>& lines) {
        testkit::query(
            "DELETE FROM MLQ WHERE CONCEPTO = '0001' AND EMPLEADO = 'E001' AND "
            "ANO = '2026' AND MES = '12'");
        rt::OpenedHere m(MLQ);
        for (const auto& [cost_centre, h] : lines) {
            MLQ.clear();
            MLQ.ANO = "2026";
            MLQ.MES = "12";
            MLQ.EMPLEADO = "E001";
            MLQ.CONCEPTO = "0001";
            MLQ.CCOSTO = cost_centre;
            MLQ.HORAS = h;
            ASSERT_TRUE(MLQ.add()) << rt::driver_message();
        }
    };
    // The same name exists as a general parameter and as a variable of the concept. Either one set
    // to S is enough for the split, so each case gives both and leaves one of them blank or N.
    demo::ParameterRow all;
    all.key = "Liq:CnsDNOMAMA";
    demo::ConceptVariableRow v;
    v.concept_code = "0601";
    v.relation = "NO";
    v.argument = "NO";
    v.variable = "Liq:CnsDNOMAMA";
    struct Case {
        const char* what;
        std::vector<Template> templates;
        const char* all;       // "Liq:CnsDNOMAMA"
        const char* variable;  // the concept's "Liq:CnsDNOMAMA"
        double value;
        const char* lines;  // value / cost centre ("@" the employee's own)
        const char* round = "S";
        const char* mode = "";  // "Ferto:DistriZDV"
        std::vector<std::pair<const char*, double>> payroll_hours = {};
        const char* traced = "";
    };
    // Percentages are used up in order: of 60, 50 and 30 the second is cut to 40 and the third
    // gets nothing. If they add up to only 90, the missing 10 goes to the last line's code as a
    // further line. By hours, 30 and 10 out of 40 give 75 and 25 percent.
    const Case cases[] = {
        {"60, 50 and 30 give 60 and 40",
         {{"T1", "Empleado", "CCOSTO", {{"A", 60}, {"B", 50}, {"C", 30}}}},
         "S",
         "",
         100,
         "60/A 40/B",
         "S",
         "",
         {},
         " PLANTILLA DE DISTRIBUCION T1 empleado E001 suma mas de 100 %"},
        {"60 and 30 completed by a line of the 30's code",
         {{"T1", "Empleado", "CCOSTO", {{"A", 60}, {"B", 30}}}},
         "S",
         "",
         100,
         "60/A 30/B 10/B"},
        {"thirds rounded to units",
         {{"T1", "Empleado", "CCOSTO", {{"A", 33.33}, {"B", 33.33}, {"C", 33.34}}}},
         "S",
         "",
         100,
         "33/A 33/B 34/C"},
        {"thirds to hundredths",
         {{"T1", "Empleado", "CCOSTO", {{"A", 33.33}, {"B", 33.33}, {"C", 33.34}}}},
         "S",
         "",
         100,
         "33.33/A 33.33/B 33.34/C",
         "N"},
        {"a last line of 0 %: the one before takes the remainder",
         {{"T1", "Empleado", "CCOSTO", {{"A", 33.33}, {"B", 66.67}, {"C", 0}}}},
         "S",
         "",
         100,
         "33/A 67/B"},
        {"only lines of 0 %: undistributed and traced",
         {{"T1", "Empleado", "CCOSTO", {{"A", 0}, {"B", -5}}}},
         "S",
         "",
         100,
         "100/@",
         "S",
         "",
         {},
         " PLANTILLA DE DISTRIBUCION SIN PORCENTAJES T1 empleado E001 concepto 0601"},
        {"IGUAL: undistributed, on the return line's structure",
         {{"T1", "Empleado", "CCOSTO", {{"A", 60}, {"B", 40}}, "Igual"}},
         "S",
         "",
         100,
         "100/R"},
        {"by the concept's variable",
         {{"T1", "Empleado", "CCOSTO", {{"A", 60}, {"B", 40}}}},
         "",
         "S",
         101,
         "61/A 40/B"},
        {"neither the parameter nor the variable",
         {{"T1", "Empleado", "CCOSTO", {{"A", 60}, {"B", 40}}}},
         "N",
         "",
         101,
         "101/@"},
        {"another level than the cost centre",
         {{"T1", "Empleado", "DIVISION", {{"A", 60}, {"B", 40}}}},
         "S",
         "",
         100,
         "60/@ 40/@"},
        {"a multiple-structure template, its lines under the employee",
         {{"M1", "MultipleEstEmp", "", {{"X", 75, "A"}, {"Y", 25, "B"}}, "", {}, {}, "E001"}},
         "S",
         "",
         100,
         "75/A 25/B",
         "S",
         "MultipleEstEmp"},
        {"no template and D: the hours of the payroll lines",
         {},
         "D",
         "",
         100,
         "75/A 25/B",
         "S",
         "",
         {{"A", 30}, {"B", 10}}},
        {"hours adding up to 0: undistributed and traced",
         {},
         "D",
         "",
         100,
         "100/@",
         "S",
         "",
         {{"A", 0}, {"B", 0}},
         " DISTRIBUCION POR HORAS SIN HORAS empleado E001 concepto 0601"},
        {"no payroll lines", {}, "D", "", 100, "100/@"},
    };
    for (const Case& c : cases) {
        make_templates(c.templates);
        hours(c.payroll_hours);
        all.value = c.all;
        ASSERT_TRUE(demo::put_parameter(all)) << rt::driver_message();
        v.value = c.variable;
        ASSERT_TRUE(demo::put_concept_variable(v));
        p.opts["Tosk:roundDNOM"] = c.round;
        p.opts["Ferto:DistriZDV"] = c.mode;
        p.opts["Tosk:ChgEstruEmp"] = "S";
        // Empties the template lines held by the object, so that those of the former case are not
        // applied to this one, whose template has the same number.
        p.QDNOX.clear();
        p.CONCEPTO = "0601";
        MUA.clear();
        MUA.EMPLEADO = "E001";
        // The return line has a centre R that differs from the employee's. It makes visible which
        // of the two an undistributed entry uses: R for a template of kind IGUAL, the employee's
        // own in the other undistributed cases.
        MUA.CCOSTO = "R";
        p.lines.clear();
        const std::size_t from = trace().size();
        TOSK::MOD.VlrCta = c.value;
        // Chooses the template, splits the amount in VlrCta and leaves the lines in the list. The
        // amount is a global that the call may change, hence the new value of 50 before the second
        // call.
        p.DISTRIB_AMA();
        std::string got;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            const std::string cc =
                MCN.CCOSTO.clip() == centre ? std::string("@") : MCN.CCOSTO.clip();
            got += (got.empty() ? "" : " ") + rt::num_text(MCN.VALOR) + "/" + cc;
        }
        EXPECT_EQ(got, c.lines) << c.what;
        if (*c.traced) {
            EXPECT_EQ(trace_count(c.traced, from), 1) << c.what;
        }
        // The entry that follows, of a concept without a template, is the employee's.
        EXPECT_EQ(EMP.CCOSTO.clip(), centre) << c.what;
        EXPECT_EQ(p.CnsDNOM, "") << c.what;
        // Switches off both ways of asking for a template and posts a second entry at once. It
        // must come out as a single line on the employee's centre, even after the case that used
        // the return line's R; the split may not leave its structure behind.
        v.value = "";
        ASSERT_TRUE(demo::put_concept_variable(v));
        all.value = "";
        ASSERT_TRUE(demo::put_parameter(all)) << rt::driver_message();
        p.lines.clear();
        TOSK::MOD.VlrCta = 50;
        p.DISTRIB_AMA();
        ASSERT_EQ(p.lines.size(), 1u) << c.what;
        MCN.restore(p.lines.snapshot(0));
        EXPECT_EQ(MCN.CCOSTO.clip(), centre) << c.what;
    }
}

// The split of a parafiscal entry over its template: the values rounded and the bases
// split with the last share the remainder of each; the branch templates of the month shared
// equally, those out of their dates left; a multiple-structure template's own structure.
TEST_F(PilaPosting, TheParafiscalSplitOverTheTemplateThatApplies) {
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    const std::string centre = EMP.CCOSTO.clip();
    CAT.clear();
    CAT.CNSCAT = 17;
    CAT.TIPO_PLANILLA = "I";
    p.cpc_ano = "2026";
    p.cpc_mes = "12";
    p.cpc_fin = rt::make_date(12, 31, 2026);
    // The bounds of the month against which the validity of the branch templates is measured. A
    // template applies if its dates touch this range.
    p.tiempo_ini = rt::make_date(12, 1, 2026);
    p.tiempo_fin = rt::make_date(12, 31, 2026);
    p.opts["Mcn:DescripCta"] = "";
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.COMPROBANTEPRF = p.comprobantePrfORG = "PAR";
    p.FILTACBT_CCU = 0;
    PPR.clear();
    PPR.TIPO = "P";
    PPR.CODIGO = "0830";
    {
        rt::OpenedHere r(PPR);
        ASSERT_TRUE(PPR.get(PPR.PPRLLAVE));
    }
    demo::ParameterRow all;
    all.key = "Liq:CnsDNOMAMA";
    all.value = "S";
    ASSERT_TRUE(demo::put_parameter(all)) << rt::driver_message();
    // The dates lie around December on purpose: templates that end on 30 November or begin on 1
    // January just miss the month, while 15 and 16 December divide it between two that both count.
    const rt::Date nov1 = rt::make_date(11, 1, 2026), dec15 = rt::make_date(12, 15, 2026),
                   dec16 = rt::make_date(12, 16, 2026), dec31 = rt::make_date(12, 31, 2026),
                   nov30 = rt::make_date(11, 30, 2026), jan1 = rt::make_date(1, 1, 2027);
    struct Case {
        const char* what;
        std::vector<Template> templates;
        const char* mode;  // "Ferto:DistriZDV"
        double value, base;
        const char* lines;  // the debit lines: value / base / the field shown
        const char* field = "CCOSTO";
    };
    // 101 at 50, 30 and 20 percent gives 51, 30 and the rest, 20, with the base split alongside
    // into 500, 300 and 200. With two branch templates each takes 500 of value and 1000 of base;
    // the second splits them 40 to 60. The template with a start but no end date gets no share.
    const Case cases[] = {
        {"base 1000 over 50, 30 and 20",
         {{"T1", "Empleado", "CCOSTO", {{"A", 50}, {"B", 30}, {"C", 20}}}},
         "",
         101,
         1000,
         "51/500/A 30/300/B 20/200/C"},
        {"no template", {}, "", 101, 1000, "101/1000/@"},
        {"the month's two branch templates share the entry; one ended, one to come",
         {{"S0", "Empleado", "Sucursal", {{"OLD", 100}}, "", nov1, nov30},
          {"S1", "Empleado", "Sucursal", {{"NORTE", 100}}, "", nov1, dec15},
          {"S2", "Empleado", "Sucursal", {{"SUR", 60}, {"ESTE", 40}}, "", dec16, dec31},
          {"S3", "Empleado", "Sucursal", {{"NEXT", 100}}, "", jan1, jan1},
          {"S4", "Empleado", "Sucursal", {{"OPEN", 100}}, "", dec16, {}}},
         "Sucursal",
         1000,
         2000,
         "500/1000/NORTE 200/400/ESTE 300/600/SUR",
         "SUCURSAL"},
        {"one branch template valid in the month",
         {{"S1", "Empleado", "Sucursal", {{"NORTE", 100}}, "", nov1, dec31}},
         "Sucursal",
         1000,
         2000,
         "1000/2000/NORTE",
         "SUCURSAL"},
        {"a multiple-structure template of the month",
         {{"M1", "MultipleEstEmp", "", {{"X", 75, "A"}, {"Y", 25, "B"}}, "", {}, {}, "E001"}},
         "MultipleEstEmpMes",
         100,
         1000,
         "75/750/D-A 25/250/D-B",
         "DPTO"},
    };
    for (const Case& c : cases) {
        make_templates(c.templates);
        p.opts["Ferto:DistriZDV"] = c.mode;
        p.opts["Tosk:roundDNOM"] = "S";
        p.QDNOX.clear();
        MUA.clear();
        MUA.EMPLEADO = "E001";
        p.lines.clear();
        // Both the amount to distribute and the value of the single line are set, since an entry
        // with a template and one without have to start from the same amount.
        p.VLR_LIQ = p.VALORAPOR = c.value;
        p.BASEMCN = c.base;
        p.DISTRIB_QPAR();
        std::string got;
        double credit = 0;
        for (const rt::RecordSnapshot& l : p.lines.snapshots()) {
            MCN.restore(l);
            // The credit lines are only added up, because the cases describe the debit side. Their
            // sum must equal the full amount, which shows that the rounded shares lose nothing.
            if (MCN.TIPO.clip() == "CR") {
                credit += MCN.VALOR;
                continue;
            }
            // The field is chosen by name, so one loop can show the cost centre, the branch or the
            // department, depending on the level at which the template works.
            std::string shown = MCN.field_text(c.field);
            shown = rt::clip(shown);
            if (std::string(c.field) == "CCOSTO" && shown == centre) shown = "@";
            got += (got.empty() ? "" : " ") + rt::num_text(MCN.VALOR) + "/" +
                   rt::num_text(MCN.BASE) + "/" + shown;
        }
        EXPECT_EQ(got, c.lines) << c.what;
        EXPECT_DOUBLE_EQ(credit, c.value) << c.what;
        EXPECT_EQ(EMP.CCOSTO.clip(), centre) << c.what;
        // Each share works with its part of the base. The full base has to be back afterwards, or
        // the next entry would be computed on the last share's base.
        EXPECT_DOUBLE_EQ(p.BASEMCN, c.base) << c.what;
    }
}

// The redistribution by structure of "Tosk:DistribMcnMUA": the vouchers the run wrote,
// spread over the cost centre's template; another voucher, a run undone or the switch off
// leave the lines as they are.
TEST_F(PilaPosting, TheWrittenVouchersAreRedistributedByStructureOnRequest) {
    {
        rt::OpenedHere d(DNOM), x(DNOX);
        // A template of the cost centre 100 itself and not of an employee: what stands on 100 is
        // to be moved to 200 and 300 at 60 and 40 percent.
        DNOM.clear();
        DNOM.CNSDNOM = "TPILA";
        DNOM.TIPO = "Estructura";
        DNOM.INDICETRC = "CCOSTO";
        DNOM.CODIGO = "100";
        ASSERT_TRUE(DNOM.add()) << rt::driver_message();
        for (const auto& [target, percent] :
             {std::pair<const char*, double>{"200", 60}, {"300", 40}}) {
            DNOX.clear();
            DNOX.CNSDNOM = "TPILA";
            DNOX.CODIGODIST = target;
            DNOX.PORCENTAJE = percent;
            ASSERT_TRUE(DNOX.add()) << rt::driver_message();
        }
    }
    TOSK::MOD.ANO_A = "2025";
    TOSK::MOD.MES_M = "03";
    struct Case {
        const char* what;
        const char* on;  // "Tosk:DistribMcnMUA"
        bool undone;
        const char* lines;  // voucher/cost centre:value
    };
    // Two vouchers hold 1000 on centre 100. Only AUT is in the run's list, so only it becomes 600
    // and 400; NOM keeps its line in every case. A run that was undone must not redistribute
    // either, because the lines then in the table are not its own.
    const Case cases[] = {
        {"switch off", "N", false, "AUT/100:1000 NOM/100:1000"},
        {"run undone", "S", true, "AUT/100:1000 NOM/100:1000"},
        {"spread", "S", false, "AUT/200:600 AUT/300:400 NOM/100:1000"},
    };
    for (const Case& c : cases) {
        // The lines are written straight into the table, since the redistribution works on posted
        // rows and not on p.lines.
        testkit::query("DELETE FROM MCN");
        for (const char* voucher : {"AUT", "NOM"}) {
            rt::OpenedHere m(MCN);
            MCN.clear();
            MCN.ANO = "2025";
            MCN.MES = "03";
            MCN.COMPROBANTE = voucher;
            MCN.CCOSTO = "100";
            MCN.VALOR = 1000;
            MCN.EMPLEADO = "E001";
            MCN.COD_CONTABLE = "510570";
            MCN.TIPO = "DB";
            ASSERT_TRUE(MCN.add()) << rt::driver_message();
        }
        demo::ParameterRow par;
        par.key = "Tosk:DistribMcnMUA";
        par.value = c.on;
        ASSERT_TRUE(demo::put_parameter(par)) << rt::driver_message();
        run = DEMLA::PilaPosting{};
        // Set after run has been replaced; the other way round the assignment would clear it
        // again.
        run.rolled_back = c.undone;
        p.QCBTE = {"AUT"};
        p.DISTRIBUYE_ESTRUCTURA();
        EXPECT_EQ(testkit::query_joined("SELECT COMPROBANTE, CCOSTO, CAST(VALOR AS INTEGER) FROM "
                                        "MCN ORDER BY COMPROBANTE, CCOSTO",
                                        "{}/{}:{}", " "),
                  c.lines)
            << c.what;
    }
}

// In the window the long reads give the event loop a pass every 100 rows: the employee's
// self-assessment rows, the payroll rows of a concept and the concept's rules; under the
// web host never.
TEST_F(PilaPosting, LongReadsGiveTheEventLoopAPassEveryHundredRows) {
    {
        rt::OpenedHere a(AMA), m(MLQ), c(CCU);
        // 250 rows for the two long reads, and 100 rules, exactly one step, for the third. Only
        // the last self-assessment row has the service SA, so finding it takes a read of many rows
        // and not a lucky first hit.
        for (int i = 0; i < 250; ++i) {
            AMA.clear();
            AMA.ANO = "2025";
            AMA.MES = "03";
            AMA.SUCURSAL = "PRINCIPAL";
            AMA.EMPLEADO = "E001";
            AMA.EMP_SS = "X" + std::to_string(1000 + i);
            AMA.SERVICIO = i == 249 ? "SA" : "AA";
            ASSERT_TRUE(AMA.add()) << rt::driver_message();
            MLQ.clear();
            MLQ.ANO = "2025";
            MLQ.MES = "03";
            MLQ.EMPLEADO = "E001";
            MLQ.CONCEPTO = "0600";
            MLQ.VALOR = 1;
            ASSERT_TRUE(MLQ.add()) << rt::driver_message();
            if (i >= 100) continue;
            CCU.clear();
            CCU.CONCEPTO = "7777";
            CCU.CUENTA = std::to_string(100000 + i);
            CCU.TIPO = "D";
            CCU.TP_FTE = "L";
            CCU.IDF_PRV = "A";
            CCU.TIPOCTAAMA = "Upc";
            ASSERT_TRUE(CCU.add()) << rt::driver_message();
        }
    }
    GLO.ANO = "2025";
    GLO.MES = "03";
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    MUA.clear();
    MUA.EMPLEADO = "E001";
    MUA.SUCURSAL = "PRINCIPAL";
    p.QSER = {{"S", "SA", 0}};
    p.ser = &p.QSER[0];
    p.COMPROBANTE = p.comprobanteORG = "AUT";
    p.FILTACBT_CCU = 0;
    // The setup has put the process in web mode, so the window mode is set first by the loop
    // itself. Both rounds use the same data; only the number of passes may differ, never the
    // result.
    for (const bool web : {false, true}) {
        set_web_host(web);
        p.event_rows = 0;
        long before = rt::event_passes();
        p.VERIFICA_SERVICIO();
        EXPECT_TRUE(p.ama_found);
        // 250 rows hold two full hundreds, hence two passes. The next read again expects two and
        // the rules one: the 50 rows left over here must not be carried into the following read,
        // or its first pass would come too early.
        EXPECT_EQ(rt::event_passes() - before, web ? 0 : 2) << "AMA " << web;
        before = rt::event_passes();
        CPT.clear();
        CPT.CONCEPTO = "0600";
        ESS.clear();
        p.wVlr = 0;
        p.busca_vlr();
        EXPECT_DOUBLE_EQ(p.wVlr, 250);
        EXPECT_EQ(rt::event_passes() - before, web ? 0 : 2) << "MLQ " << web;
        before = rt::event_passes();
        p.lines.clear();
        p.CONCEPTO = "7777";
        p.TP_CTA = "Upc";
        // With an amount of 0 the rules are read but lead to no line, so the check concerns the
        // reading alone.
        TOSK::MOD.VlrCta = 0;
        p.BUSCA_CCU_AMA();
        EXPECT_EQ(rt::event_passes() - before, web ? 0 : 1) << "CCU " << web;
    }
}

// Through a pass the employees' self-assessment rows are read 64 employees at a time: each
// employee still finds his own row of the service in his own branch, in the second block
// as in the first, and one with the row in another branch finds none; outside a pass every
// look reads again and sees a row written since.
TEST_F(PilaPosting, TheSelfAssessmentRowsOfAPassAreReadABlockAtATime) {
    // Pads the number to three digits, B000 to B069, so that the codes sort in the order in which
    // they are numbered.
    const auto code = [](int i) {
        return "B" + std::string(i < 10 ? "00" : "0") + std::to_string(i);
    };
    {
        rt::OpenedHere a(AMA);
        for (int i = 0; i < 70; ++i) {
            for (const char* service : {"AA", "SA"}) {
                // Two rows per employee, marked D or X and the employee's number, so a row taken
                // from a neighbour or from the other service is recognised. Employee 10 has his SA
                // row in another branch and must not find it.
                AMA.clear();
                AMA.ANO = "2025";
                AMA.MES = "03";
                AMA.SUCURSAL = i == 10 && std::string(service) == "SA" ? "OTRA" : "PRINCIPAL";
                AMA.EMPLEADO = code(i);
                AMA.SERVICIO = service;
                AMA.EMP_SS =
                    std::string(service == std::string("AA") ? "D" : "X") + std::to_string(i);
                ASSERT_TRUE(AMA.add()) << rt::driver_message();
            }
        }
    }
    GLO.ANO = "2025";
    GLO.MES = "03";
    p.QSER = {{"S", "SA", 0}, {"P", "AA", 0}};
    for (int i = 0; i < 70; ++i) {
        // The position is taken before the code is added, so it equals the index the code is about
        // to get. The two containers have to stay in step, because the block to read is derived
        // from the position.
        p.pass_position.emplace(code(i), p.pass_codes.size());
        p.pass_codes.push_back(code(i));
    }
    const long long sent = rt::process_connection().statements_sent();
    for (int i = 0; i < 70; ++i) {
        MUA.clear();
        MUA.EMPLEADO = code(i);
        MUA.SUCURSAL = "PRINCIPAL";
        for (const auto& [service, mark] : {std::pair{0, "X"}, std::pair{1, "D"}}) {
            p.ser = &p.QSER[static_cast<std::size_t>(service)];
            p.VERIFICA_SERVICIO();
            const bool found = !(i == 10 && service == 0);
            EXPECT_EQ(p.ama_found, found) << code(i) << " " << service;
            if (found) {
                EXPECT_EQ(AMA.EMP_SS.clip(), mark + std::to_string(i)) << code(i);
            }
        }
    }
    // 70 employees make one block of 64 and one of 6, so the 140 looks cost two statements. The
    // second service is answered from the same blocks; one read per service would give four.
    EXPECT_EQ(rt::process_connection().statements_sent() - sent, 2);

    // Without the list of codes there is no pass, and the look goes to the database. Employee 10
    // still has his row only in the other branch, so the first look finds nothing; the row added
    // next must be found by the second, which would fail if the negative answer had been kept.
    p.pass_codes.clear();
    p.pass_position.clear();
    MUA.EMPLEADO = code(10);
    p.ser = &p.QSER[0];
    p.VERIFICA_SERVICIO();
    EXPECT_FALSE(p.ama_found);
    {
        rt::OpenedHere a(AMA);
        AMA.clear();
        AMA.ANO = "2025";
        AMA.MES = "03";
        AMA.SUCURSAL = "PRINCIPAL";
        AMA.EMPLEADO = code(10);
        AMA.SERVICIO = "SA";
        AMA.EMP_SS = "NUEVA";
        ASSERT_TRUE(AMA.add()) << rt::driver_message();
    }
    p.VERIFICA_SERVICIO();
    EXPECT_TRUE(p.ama_found);
    EXPECT_EQ(AMA.EMP_SS.clip(), "NUEVA");
}

// The employer contributions go back into the self-assessment rows a block of rows at a
// time, each row's last value standing; a row gone before the write undoes the whole run,
// the earlier posting's deletion with it.
TEST_F(PilaPosting, TheEmployerContributionsGoBackABlockOfRowsAtATime) {
    struct Case {
        const char* what;
        bool row_gone;  // a row of the second block removed before the write
    };
    const Case cases[] = {{"every row there", false}, {"a row gone", true}};
    for (const Case& c : cases) {
        testkit::query("DELETE FROM AMA");
        testkit::query("DELETE FROM MCN");
        std::vector<std::int32_t> ids;
        {
            rt::OpenedHere a(AMA);
            for (int i = 0; i < 70; ++i) {
                AMA.clear();
                AMA.ANO = "2025";
                AMA.MES = "03";
                AMA.EMPLEADO = "B" + std::to_string(100 + i);
                AMA.SERVICIO = "AA";
                ASSERT_TRUE(AMA.add()) << rt::driver_message();
                ids.push_back(AMA.CNSAMA);
            }
            rt::OpenedHere m(MCN);
            // Stands for the line of an earlier posting. Whether it is gone at the end tells
            // whether the deletion was kept or undone together with the rest.
            MCN.clear();
            MCN.DOCTO_REF = "PILA";
            MCN.VALOR = 55;
            ASSERT_TRUE(MCN.add()) << rt::driver_message();
        }
        // Gives each row a negative amount with decimals of its own, so an exchange between rows,
        // a lost sign or a value cut to units would be noticed.
        const auto value_of = [](int i) { return -1234.57 + 0.37 * i; };
        p.employer_values.clear();
        // Every row first gets a value that is 1 too low and later the right one. Both lie in one
        // list, 140 pairs for 70 rows, and the later pair must win although rows are written in
        // blocks.
        for (int i = 0; i < 70; ++i)
            p.employer_values.emplace_back(ids[static_cast<std::size_t>(i)], value_of(i) - 1);
        // The second value of a row is the one that stands.
        for (int i = 0; i < 70; ++i)
            p.employer_values.emplace_back(ids[static_cast<std::size_t>(i)], value_of(i));
        // Position 66 lies behind the first 64 rows. The failure therefore comes when an earlier
        // block has already been written, which is what makes the undoing worth checking.
        if (c.row_gone) testkit::query("DELETE FROM AMA WHERE CNSAMA = " + std::to_string(ids[66]));
        // The result of PROBE is supplied by hand, so that WRITE_ALL has a deletion to carry out
        // before it writes the contributions.
        p.earlier_found = true;
        p.deletion_where = "MCN.DOCTO_REF = 'PILA'";
        run = DEMLA::PilaPosting{};
        const long long sent = rt::process_connection().statements_sent();
        EXPECT_EQ(p.WRITE_ALL(), !c.row_gone) << c.what;
        // Two statements of rows, not one for each of the 140 values.
        EXPECT_LT(rt::process_connection().statements_sent() - sent, 10) << c.what;
        EXPECT_EQ(run.rolled_back, c.row_gone) << c.what;
        EXPECT_EQ(mcn_rows(), c.row_gone ? 1 : 0) << c.what;
        rt::OpenedHere a(AMA);
        for (int i = 0; i < 70; ++i) {
            if (c.row_gone && i == 66) continue;
            AMA.clear();
            AMA.CNSAMA = ids[static_cast<std::size_t>(i)];
            ASSERT_TRUE(AMA.get(AMA.AMALLAVE0)) << c.what << " " << i;
            // After an undone run every remaining row has 0 again, including those of the first
            // block. After a good run the stored amount equals the computed one exactly, without a
            // tolerance.
            EXPECT_EQ(AMA.COTIZ_EMPR, c.row_gone ? 0 : value_of(i)) << c.what << " " << i;
        }
    }
}
}  // namespace

namespace {

using rt::Act;
constexpr const char* kPilaPostingTestKey = "demla:WicContMUA";

// Fixture for the window itself: a scripted driver stands in for the user, plays the prepared
// actions when a window opens and logs what happens. The tests enter through WICCONTMUA with an
// empty argument and then examine the log, the globals and the result of the last run.
class PilaWindow : public testkit::DbTest {
  protected:
    std::shared_ptr<rt::ScriptedDriver> driver = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        demo::Summary made;
        ASSERT_TRUE(demo::make_company(made)) << rt::driver_message();
        GLO.CIAUSR = demo::kDemoCompany;
        // With the web host on the routine works from its argument; off, it opens the window that
        // these tests are about.
        set_web_host(false);
        for (const char* key : {kPilaPostingTestKey, "WEP045"}) {
            ASSERT_TRUE(grant_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), key, true, true,
                                    true, false));
        }
        // The same object is installed twice, as the driver that plays the scripts and as the user
        // interface that receives messages. Both therefore end up in one log, where seen can count
        // them.
        rt::set_driver(driver);
        rt::set_ui(driver);
        // These globals outlive a test. Left filled by another one they would appear as given
        // inputs of the window, and Aceptar could run where a test expects it to complain.
        TOSK::MOD.ANO_A = "";
        TOSK::MOD.MES_M = "";
        TOSK::MOD.CNSCAT = 0;
        TOSK::MOD.SLCEMPSS = 0;
        TOSK::MOD.EMP_SSC = "";
        GLO.ANO = "";
        GLO.MES = "";
    }
    // The driver is removed and the base fixture's interface put back before the base class cleans
    // up, so no later test talks to this test's script.
    void TearDown() override {
        rt::set_driver(nullptr);
        rt::set_ui(ui_);
        DbTest::TearDown();
    }
    // Counts the entries of the log for a text. They begin with what happened, such as abre,
    // rechaza, cierra or mensaje, followed by the window and the control.
    long seen(const std::string& line) const { return driver->count_of(line); }
};

// What "Aceptar" says when pressed before the vouchers and periods are given.
const char* const kPilaPostingIncomplete =
    "mensaje Indique los comprobantes de la PILA y de los parafiscales, el periodo contable y el "
    "periodo de la PILA antes de Aceptar";

// "Aceptar" pressed before the inputs hold says what is missing and runs nothing; the lookups
// found directly; the run from the window; a hidden administrator refuses what is typed.
TEST_F(PilaWindow, TheInputsAreValidatedAndAceptarRuns) {
    // The script has to be registered before the call, because WICCONTMUA returns only when the
    // window has closed. The first press of Ok comes with the parafiscal voucher emptied, the
    // second after all inputs are given.
    driver->script(kPilaPostingTestKey, {
                                            // The window opens with the configuration's
                                            // vouchers: one emptied.
                                            Act::type("?LOC:COMPROBANTEPRF", ""),
                                            Act::press("?Ok"),
                                            Act::type("?GLO:EMP_SSC", "AR"),
                                            Act::type("?LOC:COMPROBANTE", "AUT"),
                                            Act::type("?LOC:COMPROBANTEPRF", "PAR"),
                                            Act::type("?GLO:ANO_A", "2026"),
                                            Act::type("?GLO:MES_M", "12"),
                                            Act::type("?GLO:MES", "12"),
                                            Act::type("?GLO:ANO", "2026"),
                                            Act::press("?Ok"),
                                        });
    DEMLA::WICCONTMUA("");
    // The early press is answered by a message and is not a refused control: Ok stays available
    // and the window open. The administrator, typed while its field is hidden, is refused, and the
    // two existing vouchers open no browse.
    EXPECT_EQ(seen(kPilaPostingIncomplete), 1);
    EXPECT_EQ(seen("rechaza demla:WicContMUA ?Ok"), 0);
    EXPECT_EQ(seen("rechaza demla:WicContMUA ?GLO:EMP_SSC"), 1);
    EXPECT_EQ(seen("abre XOBEC:BRWCBT"), 0);
    const DEMLA::PilaPosting& r = DEMLA::last_pila_posting();
    EXPECT_TRUE(r.ran) << r.refusal;
    // Nothing in the script names the return, so a number above 0 shows that the month's return
    // was found from the year and month typed.
    EXPECT_GT(TOSK::MOD.CNSCAT, 0);
    // The demo's December has no return lines yet: nothing is posted, and said so.
    EXPECT_NE(std::find(r.notices.begin(), r.notices.end(),
                        "Contabilización no generada: ninguna línea escrita (Atención)"),
              r.notices.end());
    // Nothing to post and no earlier posting replaced: a notice, no failure.
    EXPECT_EQ(r.failures, 0);
    EXPECT_EQ(seen("cierra demla:WicContMUA completado"), 1);
}

// The parafiscal voucher typed last lets "Aceptar" run as the other inputs do; a PILA year
// without a return opens the catalogue of the window's planilla type, whose choice sets
// the month and the return.
TEST_F(PilaWindow, TheParafiscalVoucherTypedLastAndTheReturnsCatalogue) {
    // A correction older than the demo's returns, which would stand on the first row of the
    // catalogue if types were not separated. The scripted choice takes row 1, so a missing filter
    // would select it.
    std::int32_t correction = 0;
    {
        rt::OpenedHere c(CAT);
        CAT.clear();
        CAT.ANO = "2020";
        CAT.MES = "01";
        CAT.TIPO_PLANILLA = "N";
        ASSERT_TRUE(CAT.add()) << rt::driver_message();
        correction = CAT.CNSCAT;
    }
    // The script of the second window is prepared in advance as well; it is played when the
    // unknown year 2031 makes the catalogue open.
    driver->script("BENO1:BRWCAT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kPilaPostingTestKey, {
                                            Act::type("?LOC:COMPROBANTE", "AUT"),
                                            Act::type("?GLO:ANO_A", "2026"),
                                            Act::type("?GLO:MES_M", "12"),
                                            Act::type("?GLO:ANO", "2031"),
                                            // The configuration's parafiscal voucher emptied.
                                            Act::type("?LOC:COMPROBANTEPRF", ""),
                                            Act::press("?Ok"),
                                            Act::type("?LOC:COMPROBANTEPRF", "PAR"),
                                            Act::press("?Ok"),
                                        });
    DEMLA::WICCONTMUA("");
    EXPECT_EQ(seen("abre BENO1:BRWCAT"), 1);
    // The correction of 2020 comes first in the catalogue's order, but is of another type.
    EXPECT_NE(TOSK::MOD.CNSCAT, correction);
    EXPECT_EQ(testkit::query_value("SELECT TIPO_PLANILLA || ANO || MES FROM CAT WHERE CNSCAT = " +
                                   std::to_string(TOSK::MOD.CNSCAT)),
              "I" + GLO.ANO.clip() + GLO.MES.clip());
    // Ok is pressed twice, but only the first press, with the voucher still empty, may give the
    // message. The run after the second shows that filling in this field last is enough.
    EXPECT_EQ(seen(kPilaPostingIncomplete), 1);
    EXPECT_TRUE(DEMLA::last_pila_posting().ran) << DEMLA::last_pila_posting().refusal;
    EXPECT_EQ(seen("cierra demla:WicContMUA completado"), 1);
}

// "Filtar CCU por comprobante ?" is shown, and ticked, only with "Demla:WicContAMA_Cbte" "S".
TEST_F(PilaWindow, TheRuleFilterCheckBoxFollowsItsParameter) {
    // The same action, typing into the check box, is tried with both settings: with S it is
    // accepted, with N the control is hidden and the driver logs a refusal.
    for (const auto& [value, refused] : {std::pair<const char*, long>{"S", 0}, {"N", 1}}) {
        demo::ParameterRow p;
        p.key = "Demla:WicContAMA_Cbte";
        p.value = value;
        ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
        // The log collects over several windows; without emptying it, the second round would also
        // count the entries of the first.
        driver->clear_log();
        driver->script(kPilaPostingTestKey,
                       {Act::type("?LOC:FILTACBT_CCU", "0"), Act::press("?Cancel")});
        DEMLA::WICCONTMUA("");
        EXPECT_EQ(seen("rechaza demla:WicContMUA ?LOC:FILTACBT_CCU"), refused) << value;
        EXPECT_EQ(seen("cierra demla:WicContMUA cancelado"), 1) << value;
    }
}

// A voucher not in CBT opens its browse; the administrator of "Demla:GenEmpss" "S" is shown
// once its check box is ticked and is cut to two characters; a user without the right
// opens nothing.
TEST_F(PilaWindow, TheLookupsTheAdministratorAndTheRight) {
    demo::ParameterRow p;
    p.key = "Demla:GenEmpss";
    p.value = "S";
    ASSERT_TRUE(demo::put_parameter(p)) << rt::driver_message();
    // The browse of vouchers opens only because XYZ is not a known one; its script picks the first
    // row, and the main script then goes on in the first window.
    driver->script("XOBEC:BRWCBT", {Act::select("?Browse:1", 1), Act::press("?Select")});
    driver->script(kPilaPostingTestKey, {
                                            Act::type("?LOC:COMPROBANTE", "XYZ"),
                                            Act::type("?GLO:SLCEMPSS", "1"),
                                            Act::type("?GLO:EMP_SSC", "14-28"),
                                            Act::press("?Cancel"),
                                        });
    DEMLA::WICCONTMUA("");
    EXPECT_EQ(seen("abre XOBEC:BRWCBT"), 1);
    EXPECT_EQ(seen("rechaza demla:WicContMUA ?GLO:EMP_SSC"), 0);
    // The code typed, 14-28, is longer than the field takes over, and only 14 remains. The order
    // of the script matters: before the check box is ticked the field would refuse the text.
    EXPECT_EQ(TOSK::MOD.EMP_SSC.clip(), "14");
    EXPECT_EQ(seen("cierra demla:WicContMUA cancelado"), 1);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM MCN"), "0");

    // Cleared so that the windows of the first half do not count. The right is then taken away and
    // the same call repeated; it must end without opening a window.
    driver->clear_log();
    ASSERT_TRUE(revoke_right(WEP.USUARIO.clip(), WEP.APLICACION.clip(), kPilaPostingTestKey));
    DEMLA::WICCONTMUA("");
    EXPECT_EQ(seen("abre "), 0);
}

}  // namespace
