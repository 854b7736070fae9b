// The level, sub-group, area and department columns' keywords, and the cost-centre
// columns': one row per keyword with a line where its test holds and one where it does
// not, and the "." values blanked for the line's later fields.
#include <string>

#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

// Each test lays out policy fields from a line of data and compares the text with a table of
// expected results. SetUp fills the structure, employee and cost-centre tables. field() then
// copies one case into the shared line and lays out a single field, and check() runs a whole table
// of cases that way. Tests that need several fields on one line, or a value that field() fixes,
// set the line themselves and call policy() with lay(), or one(). The company in the global GLO is
// replaced for each test and put back by TearDown.
class StructureColumns : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        company_ = GLO.CIAUSR.str();
        // The DTX row below is written for this same company, so the two values have to change
        // together.
        GLO.CIAUSR = "01";
        // index() and value() open nothing themselves, so they have to be called while these
        // objects are in scope, that is, before SetUp returns.
        rt::OpenedHere dtr(DTR), dts(DTS), dtx(DTX), emp(EMP), cco(CCO);
        index("NIVEL", 0);
        index("Depto", 0);
        index("SUBGRUPO", 0);
        value("NIVEL", "N1", "Nivel uno", "", "");
        value("Depto", "D1", "Ventas", "", "");
        value("SUBGRUPO", "S1", "Sub uno", "800100200", "Subgrupo Uno S.A.");
        // S2 is added only to DTX and S1 only to DTS, so a sub-group that is found shows which of
        // the two tables was read.
        DTX.clear();
        DTX.COMPANIA = "01";
        DTX.INDICE = "SUBGRUPO";
        DTX.CODIGO = "S2";
        DTX.NIT = "800300400";
        DTX.RAZON_SOCIAL = "Subgrupo Dos Ltda.";
        ASSERT_TRUE(DTX.add()) << rt::driver_message();
        // The %DPTODES% cases rely on E001 being an employee and on the default NIT, 900123456,
        // not being one.
        EMP.clear();
        EMP.EMPLEADO = "E001";
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        // Cost centre 100 has an account, 200 has an empty one and 300 is not added at all.
        // %SUB_EQV% is tried on the three, and only 100 gives a text.
        for (const auto& [code, account] : {std::pair{"100", "51050601"}, std::pair{"200", ""}}) {
            CCO.clear();
            CCO.CCOSTO = code;
            CCO.COD_CONTABLE = account;
            ASSERT_TRUE(CCO.add()) << rt::driver_message();
        }
    }
    // GLO outlives the fixture object, so without this line tests run later in the same process
    // would start with company "01".
    void TearDown() override {
        GLO.CIAUSR = company_;
        Engine::TearDown();
    }
    // ASSERT_TRUE can only be used in a function that returns void. A failed add is recorded and
    // ends this helper, not SetUp, which goes on with its next call.
    static void index(const char* name, std::int16_t per_company) {
        DTR.clear();
        DTR.INDICE = name;
        DTR.IND_CIA = per_company;
        ASSERT_TRUE(DTR.add()) << rt::driver_message();
    }
    // The first argument has to be a name already given to index(), and inside the body it hides
    // that function. The tax number and name matter only for sub-groups, which have keywords for
    // them; the other indexes pass empty strings.
    static void value(const char* index, const char* code, const char* description, const char* nit,
                      const char* name) {
        DTS.clear();
        DTS.INDICE = index;
        DTS.CODIGO = code;
        DTS.DESCRIPCION = description;
        DTS.NIT = nit;
        DTS.RAZON_SOCIAL = name;
        ASSERT_TRUE(DTS.add()) << rt::driver_message();
    }
    // Changes the row that SetUp added instead of adding a second one. With 1 the sub-group is
    // looked up in DTX, with 0 in DTS: S2 is found after true and gives blanks after false.
    void per_company_sub_groups(bool yes) {
        testkit::query(std::string("UPDATE DTR SET IND_CIA = ") + (yes ? "1" : "0") +
                       " WHERE INDICE = 'SUBGRUPO'");
    }
    // A case names only what differs from these defaults, so changing a default changes every case
    // that leaves it out. Account 510506, for one, is the case where "Cebes" blanks the field but
    // also the case where "%Mvto_Cco%" keeps it. Designated initializers must follow the
    // declaration order, so the position of a new member decides where the cases can name it.
    struct Line {
        const char* column = "";
        const char* description = "";
        const char* account = "510506";
        const char* voucher = "NOM";
        const char* nit = "900123456";
        const char* type = "";
        const char* area = "AR";
        const char* dpto = "DP";
        const char* ccosto = "100";
        const char* indicator = "";
        const char* grupo = "G1";
        const char* division = "";
        const char* producto = "";
        const char* eqv = "";
        const char* expected = "";
    };
    // Writes all the values a case can vary, so nothing is left from the case before, not even a
    // "." that a keyword blanked in the line. COD_FISCAL and NIVEL are the same for all cases, so
    // a test of another level has to set the line itself.
    std::string field(const Line& c) {
        line.COD_CONTABLE = c.account;
        line.COMPROBANTE = c.voucher;
        line.NIT = c.nit;
        line.TIPOTERCERO = c.type;
        line.AREA = c.area;
        line.DPTO = c.dpto;
        line.CCOSTO = c.ccosto;
        line.IND_APLICA = c.indicator;
        line.GRUPO = c.grupo;
        line.DIVISION = c.division;
        line.PRODUCTO = c.producto;
        line.CCO_EQV = c.eqv;
        line.COD_FISCAL = "FC";
        line.NIVEL = "N1";
        return one({.column = c.column, .width = 20, .description = c.description});
    }
    // EXPECT_EQ lets the remaining cases run after a mismatch. The message leaves out grupo,
    // producto and eqv, so rows that differ only in those are told apart by the expected text.
    void check(const Line* cases, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const Line& c = cases[i];
            EXPECT_EQ(field(c), c.expected)
                << c.column << " " << c.description << " | " << c.account << " " << c.voucher
                << " nit " << c.nit << " tipo " << c.type << " area " << c.area << " dpto "
                << c.dpto << " cc " << c.ccosto << " ind " << c.indicator << " div " << c.division;
        }
    }
    std::string company_;
};

TEST_F(StructureColumns, DepartmentAreaAndStructureDescriptionKeywords) {
    // The %DPTODES% rows show two look-ups. On voucher NOMINA the default NIT belongs to no
    // employee and the field is blank, while NIT E001 is one and department D1 becomes "Ventas".
    // On "provisiones", D9 has no row under "Depto", so the field is blank rather than showing the
    // code, unlike a missing level in the next test.
    const Line cases[] = {
        {.column = "AREA", .description = "Cebes", .account = "420505", .expected = "AR"},
        {.column = "AREA", .description = "Cebes", .expected = ""},
        {.column = "AREA", .description = "Cod_FiscalAX3", .account = "250505", .expected = "FC"},
        {.column = "AREA", .description = "Cod_FiscalAX3", .expected = "AR"},
        {.column = "AREA",
         .description = "%Cebes2%",
         .account = "600505",
         .type = "31",
         .expected = ""},
        {.column = "AREA",
         .description = "%Cebes2%",
         .account = "600505",
         .type = "13",
         .expected = "AR"},
        {.column = "AREA",
         .description = "%Cebes2%",
         .account = "230505",
         .type = "13",
         .expected = ""},
        // "Cebes" also fires inside "%Cebes2%": an area "." is blanked first.
        {.column = "AREA",
         .description = "%Cebes2%",
         .account = "600505",
         .area = ".",
         .expected = ""},
        {.column = "DPTO", .description = "Con_Macola", .account = "110505", .expected = "00"},
        {.column = "DPTO", .description = "Con_Macola", .expected = "DP"},
        {.column = "DEPTO", .description = "Controlling", .account = "730505", .expected = "DP"},
        {.column = "DPTO", .description = "Controlling", .account = "250505", .expected = ""},
        {.column = "DPTO", .description = "%Controling%", .dpto = ".", .expected = ""},
        {.column = "DPTO", .description = "%Controling%", .expected = "DP"},
        // No employee is looked up on the parafiscal lines; only groups 51 and 52 have one.
        {.column = "DPTO",
         .description = "%DPTODES%",
         .voucher = "PARAFISCALES",
         .dpto = "D1",
         .expected = "Ventas"},
        {.column = "DPTO",
         .description = "%DPTODES%",
         .account = "250505",
         .voucher = "PARAFISCALES",
         .dpto = "D1",
         .expected = ""},
        {.column = "DPTO",
         .description = "%DPTODES%",
         .voucher = "NOMINA",
         .dpto = "D1",
         .expected = ""},
        {.column = "DPTO",
         .description = "%DPTODES%",
         .voucher = "NOMINA",
         .nit = "E001",
         .dpto = "D1",
         .expected = "Ventas"},
        {.column = "DPTO",
         .description = "%DPTODES%",
         .voucher = "provisiones",
         .dpto = "D9",
         .expected = ""},
        {.column = "NIVEL", .description = "%DeSC_Estruct%", .expected = "Nivel uno"},
    };
    check(cases, std::size(cases));
}

// Calls one() directly because field() would put level N1 back. N9 has no row in DTS.
TEST_F(StructureColumns, AMissingLevelKeepsItsCodeAndIsReportedWhateverTheTraceSwitch) {
    line.NIVEL = "N9";
    // Guards the premise: with the switch on, the trace line would not show that the report is
    // made regardless of it.
    ASSERT_EQ(r->VISUALIZAR, 0);
    EXPECT_EQ(one({.column = "NIVEL", .width = 6, .description = "%DESC_ESTRUCT%"}), "N9");
    EXPECT_TRUE(trace_has("PARA LOC:INDICE NIVEL LOC:DATO N9 NO EXISTE - REVISE"));
}

TEST_F(StructureColumns, TheSubGroupsTaxNumberAndNameFromEitherTable) {
    struct Case {
        bool per_company;
        const char* sub_group;
        const char* nit;
        const char* name;
    } cases[] = {
        {false, "S1", "800100200", "Subgrupo Uno S.A."},
        {true, "S2", "800300400", "Subgrupo Dos Ltda."},
        {false, "S2", "", ""},
        {true, "S7", "", ""},
    };
    for (const Case& c : cases) {
        // The switch is kept in the DTR row, so it has to be written before the line is laid out.
        per_company_sub_groups(c.per_company);
        line.SUBGRUPO = c.sub_group;
        policy({{.column = "SUBGRUPO", .width = 10, .description = "%SUBG_NIT%"},
                {.name = "sep", .width = 1, .defecto = "S", .val_a = "|"},
                {.column = "SUBGRUPO", .width = 20, .description = "%SUBG_RAZONSOCIAL%"}});
        // For S1 the line is "800100200", one blank to fill the ten places, "|" and the name. The
        // name is expected without padding although its field is 20 wide, because lay() gives no
        // trailing blanks. A sub-group that is not found leaves ten blanks and "|".
        EXPECT_EQ(lay(), rt::fit_fixed(c.nit, 10) + "|" + c.name) << c.sub_group;
    }
}

TEST_F(StructureColumns, ADotAreaDepartmentOrCostCentreIsBlankForTheLinesLaterFields) {
    // Each keyword blanks the "." in the line; a later field without keywords sees it.
    struct Case {
        const char* column;
        const char* description;
        const char* expected;
    } cases[] = {
        {"AREA", "Cebes", " |"},
        {"DPTO", "%Controling%", " |"},
        {"CCOSTO", "CcostoCtaMayor", " |"},
        {"AREA", "", ".|."},
    };
    for (const Case& c : cases) {
        // The keywords change the line itself, so the dots are written again for each case.
        // Otherwise the last case, which expects ".|.", would find the area already blanked by the
        // first.
        line.AREA = ".";
        line.DPTO = ".";
        line.CCOSTO = ".";
        line.COD_CONTABLE = "510506";
        // Both outer fields read the same column and only the first has the keyword, so the third
        // shows what is left in the line. After blanking, the result is " |", as the last blank is
        // trailing.
        policy({{.column = c.column, .width = 1, .description = c.description},
                {.name = "sep", .width = 1, .defecto = "S", .val_a = "|"},
                {.column = c.column, .width = 1}});
        EXPECT_EQ(lay(), c.expected) << c.column << " " << c.description;
    }
}

TEST_F(StructureColumns, CostCentreKeywords) {
    // Some rows fix exact comparisons and precedence. %CCOSTO_99% blanks the field for department
    // "99" but not for "099". %CCOSTOJDEDWARDS% uses the division only when the cost centre is
    // empty, dropping a leading zero: "03" gives "3", "10" stays "10", and with cost centre 100
    // the division is ignored. %SUB_EQV% replaces EQ1 with the account of the cost centre, yet
    // stays blank when the line has no equivalent, even though cost centre 100 has an account.
    const Line cases[] = {
        // The "." is blanked first, so a later keyword of the same field sees no cost centre.
        {.column = "CCOSTO",
         .description = "CcostoCtaMayor",
         .ccosto = ".",
         .indicator = "1",
         .expected = ""},
        {.column = "CCOSTO",
         .description = "CcostoCtaMayor %CCosto0%",
         .ccosto = ".",
         .indicator = "1",
         .expected = "0"},
        {.column = "CCOSTO", .description = "CcostoCtaMayor", .indicator = "2", .expected = ""},
        {.column = "CENTRO_COSTO",
         .description = "CcostoCtaMayor",
         .indicator = "1",
         .expected = "100"},
        {.column = "CCOSTO", .description = "%CCOSTO_99%", .dpto = "99", .expected = ""},
        {.column = "CCOSTO", .description = "%CCOSTO_99%", .dpto = "099", .expected = "100"},
        {.column = "CCOSTO", .description = "%Mvto_Cco%", .account = "110505", .expected = ""},
        {.column = "CCOSTO", .description = "%Mvto_Cco%", .expected = "100"},
        {.column = "CCOSTO",
         .description = "%CcoMarvoc%",
         .account = "25050501",
         .expected = "001"},
        {.column = "CCOSTO", .description = "%CcoMarvoc%", .expected = "100"},
        {.column = "CCOSTO", .description = "%CcostoBrontel%", .type = "13", .expected = "G1"},
        {.column = "CCOSTO", .description = "%CcostoBrontel%", .type = "21", .expected = "100"},
        {.column = "CCOSTO", .description = "%CcostoBrontel%", .type = "31", .expected = ""},
        {.column = "CCOSTO", .description = "%CCosto0%", .ccosto = "", .expected = "0"},
        {.column = "CCOSTO", .description = "%CCosto0%", .expected = "100"},
        {.column = "CCOSTO", .description = "%CCOSTOSTR%", .account = "610505", .expected = "100"},
        {.column = "CCOSTO", .description = "%CCOSTOSTR%", .expected = "/"},
        {.column = "CCOSTO",
         .description = "%CCOSTOSAP2%",
         .producto = "20048",
         .expected = "007476000000"},
        {.column = "CCOSTO",
         .description = "%CCOSTOSAP2%",
         .producto = "2004",
         .expected = "000000000000"},
        {.column = "CCOSTO", .description = "%CCOSTOSAP3%", .account = "750505", .expected = "100"},
        {.column = "CCOSTO", .description = "%CCOSTOSAP3%", .account = "250505", .expected = ""},
        // The later routine wins.
        {.column = "CCOSTO",
         .description = "%CCosto0% %CCOSTOSAP3%",
         .account = "250505",
         .expected = ""},
        {.column = "CCOSTO",
         .description = "%CCOSTOJDEDWARDS%",
         .ccosto = "",
         .division = "03",
         .expected = "3"},
        {.column = "CCOSTO",
         .description = "%CCOSTOJDEDWARDS%",
         .ccosto = "",
         .division = "10",
         .expected = "10"},
        {.column = "CCOSTO",
         .description = "%CCOSTOJDEDWARDS%",
         .division = "03",
         .expected = "100"},
        {.column = "CCO_EQV", .eqv = "EQ1", .expected = "EQ1"},
        {.column = "CCO_EQV", .description = "%SUB_EQV%", .eqv = "EQ1", .expected = "51050601"},
        {.column = "CCO_EQV",
         .description = "%SUB_EQV%",
         .ccosto = "200",
         .eqv = "EQ1",
         .expected = ""},
        {.column = "CCO_EQV",
         .description = "%SUB_EQV%",
         .ccosto = "300",
         .eqv = "EQ1",
         .expected = ""},
        {.column = "CCO_EQV", .description = "%SUB_EQV%", .eqv = "", .expected = ""},
        {.column = "CCO_EQV", .description = "%CostingCode%", .eqv = "v12", .expected = "03"},
        {.column = "CCO_EQV", .description = "%CostingCode%", .eqv = "A1", .expected = "01"},
        {.column = "CCO_EQV", .description = "%CostingCode%", .eqv = "Q1", .expected = ""},
    };
    check(cases, std::size(cases));
}

}  // namespace
