// The keyword registry and the keyword routines of the structure, date and NIT columns,
// one row per keyword with a line where its test holds and one where it does not.
#include "legal/policyexport/keywords.h"

#include <set>
#include <string>

#include "data/tables/emp.h"
#include "data/tables/pro.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

using policytest::Engine;
using policytest::Field;

// The registry's rules, checked over the whole list: a fixed number of branches with COMPROBANTE
// first and N_PRESTAMO last, column names that never repeat, and a keyword text on a routine
// exactly when its match kind needs one. A new branch changes the expected size here.
TEST(KeywordRegistry, BranchesInTheirOrderWithKeywordsWhereTheyMatch) {
    const auto& branches = DEMLA::policy::registry();
    // An assertion that ends the test, because front() and back() below may not be called on an
    // empty list.
    ASSERT_EQ(branches.size(), 64u);
    EXPECT_STREQ(branches.front().column, "COMPROBANTE");
    EXPECT_STREQ(branches.back().column, "N_PRESTAMO");
    // Main names and second names go into one set, so a second name equal to another branch's main
    // column fails as well; insert() reports a duplicate through .second.
    std::set<std::string> names;
    for (const auto& b : branches) {
        EXPECT_TRUE(names.insert(b.column).second) << b.column;
        // A branch with a single name has a null pointer here, and a std::string cannot be built
        // from null.
        if (b.other_column != nullptr) {
            EXPECT_TRUE(names.insert(b.other_column).second);
        }
        for (const auto& k : b.routines) {
            // These five kinds compare against a text and must carry one; a routine of another
            // kind must have the empty string. It may not be null, since it is turned into a
            // std::string below.
            const bool keyword = k.match == DEMLA::policy::Match::Contains ||
                                 k.match == DEMLA::policy::Match::ContainsCase ||
                                 k.match == DEMLA::policy::Match::Description ||
                                 k.match == DEMLA::policy::Match::ValA ||
                                 k.match == DEMLA::policy::Match::ValAContains;
            EXPECT_EQ(keyword, std::string(k.keyword) != "") << b.column << " " << k.label;
        }
    }
    // Addresses are compared, so both spellings must lead to the same entry; two separate entries
    // with equal contents would fail.
    EXPECT_EQ(DEMLA::policy::branch_of("CCOSTO"), DEMLA::policy::branch_of("CENTRO_COSTO"));
    EXPECT_EQ(DEMLA::policy::branch_of("DEPTO"), DEMLA::policy::branch_of("DPTO"));
    EXPECT_EQ(DEMLA::policy::branch_of("ccosto"), nullptr);  // callers upper-case
}

// Each row lays out one field of 12 columns over an account, whose digits mostly decide the
// outcome. Length can count too: %CodigoSAP% gives 20784 for 8176600012 but keeps PD for
// 817660001, and %Movto_CO% gives COR for 25050102 but keeps SU for 2505010. An empty expected
// text means the field was blanked, because lay() returns the line with its trailing blanks cut.
TEST_F(Engine, StructureAndAccountClassKeywords) {
    struct Case {
        const char* column;
        const char* description;
        const char* account;
        const char* expected;
    } cases[] = {
        {"NIVEL", "%NivMarvoc%", "13650501", ""},
        {"NIVEL", "%NivMarvoc%", "510506", "N1"},
        {"SUBDIVISION", "SubDivEsp", "510506", "SD"},
        {"SUBDIVISION", "%SUBDIVISIONPSL%", "250505", "0100010001"},
        {"SUBDIVISION", "%SUBDIVISIONPSL%", "510506", "SD"},
        {"SECCION", "SECCIONAX", "510506", ""},
        {"SECCION", "%SeccionDorin%", "110505", "99"},
        {"SECCION", "%SeccionDorin%", "510506", "SE"},
        {"SECCION", "%SeccionMurv%", "250505", "450"},
        {"SECCION", "%SeccionMurv%", "610506", "SE"},
        {"SECCION", "texto %seccionsap% final", "410506", ""},
        {"SECCION", "%SECCIONSAP%", "510506", "SE"},
        {"SECCION", "%SecMarvoc%", "13650501", "OF"},
        {"SECCION", "%SecMarvoc%", "13", "SE"},
        {"SECCION", "%SECCIONSAP% %SecMarvoc%", "250505", "OF"},
        {"SECCION", "%SECCIONSAP% %SecMarvoc%", "110505", "SE"},
        {"PROYECTO", "%ElementoPEP%", "790505", "PR"},
        {"PROYECTO", "%ElementoPEP%", "510506", ""},
        {"PROYECTO", "%ProyecDorin%", "110505", "888"},
        {"PROYECTO", "%ProyecDorin%", "510506", "PR"},
        {"PROYECTO", "%ProyectMurv%", "250505", "00"},
        {"PROYECTO", "%ProyectMurv%", "510506", "PR"},
        {"PROYECTO", "%Proyec1UNOE%", "410506", "UN-01"},
        {"PROYECTO", "%Proyec1UNOE%", "510506", "PR"},
        {"PROYECTO", "%PROYECTOSAP%", "310506", ""},
        {"PROYECTO", "%PROYECTOSAP%", "510506", "PR"},
        {"PROYECTO", "%PROYECTOSTR%", "610506", "/"},
        {"PROYECTO", "%PROYECTOSTR%", "510506", "PR"},
        {"PROYECTO", "%PROYECTO_SAP%", "510506", "PR"},
        {"PRODUCTO", "TipoAX", "510506", "0"},
        {"PRODUCTO", "%CodigoSAP%", "8176600012", "20784"},
        {"PRODUCTO", "%CodigoSAP%", "817660001", "PD"},
        {"PRODUCTO", "%ProductoSAP%", "720505", "PD"},
        {"PRODUCTO", "%ProductoSAP%", "410505", "PD"},
        {"PRODUCTO", "%ProductoSAP%", "250505", ""},
        {"PRODUCTO", "%ProductoSAP2%", "510506", "PD"},
        {"SUCURSAL", "%Movto_CO%", "25050102", "COR"},
        {"SUCURSAL", "%Movto_CO%", "2505010", "SU"},
        {"SUCURSAL", "%SucursalSAP%", "520505", "SU"},
        {"SUCURSAL", "%SucursalSAP%", "530505", ""},
        {"UBICACION", "%UbicacionSAP%", "510506", "UB"},
        {"UBICACION", "%UbicacionSAP%", "250505", ""},
        {"UBICACION", "", "250505", "UB"},
        {"SUBGRUPO", "PorCtaCble", "510506", ""},
        {"SUBGRUPO", "", "510506", "SG"},
    };
    for (const Case& c : cases) {
        line.COD_CONTABLE = c.account;
        // Each column holds its own short mark, so a result such as SE or PR shows that the
        // column's value came through unchanged, and anything else came from a keyword.
        line.NIVEL = "N1";
        line.SUBDIVISION = "SD";
        line.SECCION = "SE";
        line.PROYECTO = "PR";
        line.PRODUCTO = "PD";
        line.SUCURSAL = "SU";
        line.UBICACION = "UB";
        line.SUBGRUPO = "SG";
        line.CCOSTO = "100";
        // PorCtaCble takes its account from this buffer and not from the line, so both are given
        // the row's account; otherwise the buffer would still hold an earlier one.
        MCN.COD_CONTABLE = c.account;
        EXPECT_EQ(one({.column = c.column, .width = 12, .description = c.description}), c.expected)
            << c.column << " " << c.description << " " << c.account;
    }
}

// The steps build on each other: one() replaces the policy's rows but leaves the line, the MCN
// buffer and the settings as they are, so a value set here lasts until a later step overwrites it.
TEST_F(Engine, StructureKeywordsOnTheirOtherSide) {
    // "%Ubica" fires inside "%UbicacionSAP%": the sub-group in PLX:VAL_A (case counts)
    // keeps the location, then the account decides.
    line.UBICACION = "UB";
    // Mixed case tells the two %Ubica checks apart: "SG" in val_a misses and blanks the location,
    // "Sg" matches and keeps UB.
    line.SUBGRUPO = "Sg";
    line.COD_CONTABLE = "510506";
    EXPECT_EQ(
        one({.column = "UBICACION", .width = 4, .description = "%UbicacionSAP%", .val_a = "Sg"}),
        "UB");
    EXPECT_EQ(one({.column = "UBICACION", .width = 4, .description = "%Ubica", .val_a = "SG"}), "");
    EXPECT_EQ(one({.column = "UBICACION", .width = 4, .description = "%Ubica", .val_a = "Sg"}),
              "UB");
    // The installation switch, in lower case, on an account of class 2 and no keyword.
    setting("Tosk:MnjUbicacion", "s");
    // With the switch off this account keeps UB, as the UBICACION row without a keyword in the
    // table above shows. With it on, 250505 gives 01 while 510506 still gives UB.
    line.COD_CONTABLE = "250505";
    EXPECT_EQ(one({.column = "UBICACION", .width = 4}), "01");
    line.COD_CONTABLE = "510506";
    EXPECT_EQ(one({.column = "UBICACION", .width = 4}), "UB");
    // PorCtaCble reads the movement buffer's account: 52 keeps, 51 blanks.
    line.SECCION = "SE";
    // Only the buffer changes; the line still has 510506 from the step before. SE can therefore
    // come only from the buffer's 52.
    MCN.COD_CONTABLE = "520505";
    EXPECT_EQ(one({.column = "SECCION", .width = 4, .description = "PorCtaCble"}), "SE");
    MCN.COD_CONTABLE = "510506";
    EXPECT_EQ(one({.column = "SECCION", .width = 4, .description = "PorCtaCble"}), "");
    // No cost centre: the special subdivision and no SAP project.
    line.CCOSTO = "";
    // With cost centre 100 the table above gets SD and PR from these two keywords on the same
    // account; the empty cost centre turns them into 4101 and a blank.
    line.PROYECTO = "PR";
    EXPECT_EQ(one({.column = "SUBDIVISION", .width = 4, .description = "SubDivEsp"}), "4101");
    EXPECT_EQ(one({.column = "PROYECTO", .width = 4, .description = "%PROYECTO_SAP%"}), "");
    // Indicators of the AX section and kind.
    line.IND_APLICA = "7";
    // The table above runs with no indicator and gets a blank section and kind 0. Indicator 7
    // gives NOMINA and kind 2, indicator 8 gives kind 3.
    EXPECT_EQ(one({.column = "SECCION", .width = 8, .description = "SECCIONAX"}), "NOMINA");
    EXPECT_EQ(one({.column = "PRODUCTO", .width = 2, .description = "TipoAX"}), "2");
    line.IND_APLICA = "8";
    EXPECT_EQ(one({.column = "PRODUCTO", .width = 2, .description = "TipoAX"}), "3");
    line.PRODUCTO = "20048";
    EXPECT_EQ(one({.column = "PRODUCTO", .width = 6, .description = "%ProductoSAP2%"}), "");
}

// A keyword may change the row the run works on, and later fields of the same line then see the
// change. Account 790505 passes the test of %ElementoPEP%, so the blank comes from the dot and not
// from the account.
TEST_F(Engine, ProjectDotIsBlankForTheRestOfTheLine) {
    line.PROYECTO = ".";
    line.COD_CONTABLE = "790505";
    // The second field has no keyword and still comes out blank, which makes 3 + 3 blanks before
    // NOM. The voucher at the end also keeps lay() from cutting those blanks.
    policy({{.column = "PROYECTO", .width = 3, .description = "%ElementoPEP%"},
            {.column = "PROYECTO", .width = 3},
            {.column = "COMPROBANTE", .width = 3}});
    EXPECT_EQ(lay(), "      NOM");
    // The group's own row is not changed: the next line starts from it again.
    policy({{.column = "PROYECTO", .width = 3}, {.column = "COMPROBANTE", .width = 3}});
    EXPECT_EQ(lay(), ".  NOM");
}

// The field's name picks the layout, whatever its case, and an unknown name gives year, month, day
// without separators. FechaJuliana works as name or as description: the year less 1900, then the
// day of the year in three digits. 5 March 2024 is 124 and 31 + 29 + 5 = 065; in 2023 it is 123
// and 064.
TEST_F(Engine, DateLayoutsByTheFieldsName) {
    struct Case {
        const char* name;
        const char* description;
        int day, month, year;
        const char* type;
        const char* expected;
    } cases[] = {
        {"fecha.", "", 5, 3, 2024, "", "05.03.2024"},
        {"FechaAno2", "", 5, 3, 2024, "", "050324"},
        {"FECHAA-1", "", 5, 3, 2024, "", "2024-03-05"},
        {"FechaM/", "", 5, 3, 2024, "", "03/05/2024"},
        {"FechaM-", "", 5, 3, 2024, "", "03-05-2024"},
        {"DDMMAAAA/", "", 5, 3, 2024, "", "05/03/2024"},
        {"FechaA", "", 5, 3, 2024, "", "20240305"},
        {"FechaA/2", "", 5, 3, 2024, "", "2024/03/05"},
        {"Fecha1", "", 5, 3, 2024, "", "05032024"},
        {"FechaBase", "", 5, 3, 2024, "13", ""},
        {"FechaBase", "", 5, 3, 2024, "05", "05032024"},
        {"Fecha", "FechaJuliana", 5, 3, 2024, "", "124065"},
        {"Otro", "fechajuliana", 5, 3, 2023, "", "123064"},
        {"FechaJuliana", "", 1, 1, 2024, "", "124001"},
        {"FechaJuliana", "", 31, 12, 2024, "", "124366"},
        {"FechaJuliana", "", 31, 12, 2023, "", "123365"},
        {"Otro", "", 5, 3, 2024, "", "20240305"},
    };
    for (const Case& c : cases) {
        // make_date takes month, day, year, while the rows list day, month, year; passing them in
        // row order would turn 5 March into 3 May.
        line.F_TRANS = rt::make_date(c.month, c.day, c.year);
        line.TIPOTERCERO = c.type;
        EXPECT_EQ(
            one({.name = c.name, .column = "F_TRANS", .width = 10, .description = c.description}),
            c.expected)
            << c.name << " " << c.description;
    }
}

// The accounting year and month live in the global TOSK::MOD. The fixture resets F_CIERRECT around
// each test but not ANO_A and MES_M, so a test that depends on these two sets them itself.
TEST_F(Engine, ClosingDateAndLastDayOfTheMonth) {
    TOSK::MOD.ANO_A = "2024";
    TOSK::MOD.MES_M = "01";
    const Field closing = {.name = "Fecha.",
                           .column = "F_TRANS",
                           .width = 10,
                           .description = "FECHACIERRE %F_ULT_MES%"};
    // Without a closing date the line's own date stays, and the month's last day is skipped.
    EXPECT_EQ(one(closing), "05.03.2024");
    // From here on a closing date is present, which lets %F_ULT_MES% take effect. When both
    // keywords stand together the last day wins, and its month is MES_M, not the closing date's
    // June: January's 31 is held to 30.
    TOSK::MOD.F_CIERRECT = rt::make_date(6, 30, 2024);
    EXPECT_EQ(
        one({.name = "Fecha.", .column = "F_TRANS", .width = 10, .description = "fechacierre"}),
        "30.06.2024");
    // The last day of the accounting month, never past 30.
    EXPECT_EQ(one(closing), "30.01.2024");
    // February 2024 ends on 29, below the limit of 30, so the leap day shows.
    TOSK::MOD.MES_M = "02";
    EXPECT_EQ(
        one({.name = "Fecha.", .column = "F_TRANS", .width = 10, .description = "%F_ULT_MES%"}),
        "29.02.2024");
}

// Rows chosen so that each lookup can be told apart: 555 is an employee's code, 800555 has a NIT
// and an alternate identifier unlike its code, 900123 has a check digit but no alternate, and 700
// has another kind of identification.
class NitKeywords : public Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere emp(EMP), pro(PRO);
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // lambda, not SetUp. The clear() keeps one row's values out of the next.
        auto employee = [](const char* code, const char* document) {
            EMP.clear();
            EMP.EMPLEADO = code;
            EMP.DOCTO_IDENT = document;
            ASSERT_TRUE(EMP.add()) << rt::driver_message();
        };
        employee("E001", "1010000001");
        employee("555", "5550001");
        auto third = [](const char* code, const char* nit, const char* dv, const char* alternate,
                        const char* kind) {
            PRO.clear();
            PRO.IDTERCERO = code;
            PRO.NIT = nit;
            PRO.DV = dv;
            PRO.IDALTERNA1 = alternate;
            PRO.TIPO_ID = kind;
            ASSERT_TRUE(PRO.add()) << rt::driver_message();
        };
        third("900123", "900123", "4", "", "");
        // The lower-case kind "n" still lets %TraerProNit_TIPO_ID% replace 800555 by the NIT
        // 8005551. Kind "C" keeps the code 700, and so does a code with no row, such as 999.
        third("800555", "8005551", "2", "12345", "n");
        third("700", "7000001", "", "", "C");
    }
};

// Pairs of rows on both sides of a keyword's test. CLAVE_REF1 with indicator 1 joins NIT and check
// digit, 900123 and 4 into 9001234; ACREEDOR with indicator 2 gives the alternate identifier
// 12345, or the code itself when there is none.
TEST_F(NitKeywords, EachKeywordWhereItsTestHoldsAndWhereItDoesNot) {
    struct Case {
        const char* nit;
        const char* type;       // the line's kind of third party
        const char* indicator;  // RGT:IND_APLICA
        // With %ID_NIT%, 31 swaps the NIT for the document of the line's employee, E001, giving
        // 1010000001; 13 leaves the NIT alone.
        const char* fiscal;     // RGT:COD_FISCAL
        const char* description;
        // The name's form is applied to what the keyword returns: %ID_ALTERNA% finds 12345 and
        // Nit%0% pads it to 00012345. Nit%Blanco% gives a blank where plain Nit falls back to the
        // code.
        const char* name;
        const char* expected;
    } cases[] = {
        {"900123", "E", "", "", "%U_DeviDe01S%", "Nit", "900123"},
        {"555", "E", "", "", "%U_DeviDe01S%", "Nit", "N555"},
        {"900123", "E", "", "", "U_Devide01", "Nit", "W900123"},
        {"900123", "w", "", "", "U_Devide01", "Nit", "w900123"},
        {"900123", "T", "", "", "U_Devide01", "Nit", "P900123"},
        {"900123", "13", "", "", "U_Devide01", "Nit", "900123"},
        {"900123", "", "", "31", "%ID_NIT%", "Nit", "1010000001"},
        {"900123", "", "", "13", "%ID_NIT%", "Nit", "900123"},
        {"900123", "", "", "", "%CondNit% 1105", "Nit", "900123"},
        {"900123", "", "", "", "%CondNit2% 1105", "Nit", ""},
        {"1010000001", "", "", "", "%CondNit% 510506", "Nit", "E1010000001"},
        {"900123", "", "", "", "%CondNit% 510506", "Nit", "900123"},
        {"1010000001", "", "", "", "%CondNit2% 510506", "Nit", "E1010000001"},
        {"900123", "", "", "", "%CondNit2% 510506", "Nit", ""},
        {"1010000001", "", "", "", "%CondNit3%", "Nit", "E1010000001"},
        {"900123", "", "", "", "%CondNit3%", "Nit", "P900123"},
        {"", "", "", "", "%CondNit3%", "Nit", ""},
        {"800555", "", "2", "", "ACREEDOR", "Nit", "12345"},
        {"900123", "", "2", "", "ACREEDOR", "Nit", "900123"},
        {"900123", "", "1", "", "ACREEDOR", "Nit", ""},
        {"900123", "", "1", "", "CLAVE_REF1", "Nit", "9001234"},
        {"900123", "", "2", "", "CLAVE_REF1", "Nit", ""},
        {"555", "", "", "", "%LicTradNum%", "Nit", ""},
        {"900123", "", "", "", "%LicTradNum%", "Nit", "900123"},
        {"900123", "", "", "", "%LicTradNum% %NOM%", "Nit", "P03"},
        {"555", "", "", "", "%PREF_NIT%", "Nit", "E555"},
        {"900123", "", "", "", "%PREF_NIT%", "Nit", "P900123"},
        {"1010000001", "", "", "", "U_Devide02", "Nit", "E1010000001"},
        {"900123", "", "", "", "U_Devide02", "Nit", "900123"},
        {"800555", "", "", "", "%ID_ALTERNA%", "Nit%0%", "00012345"},
        {"900123", "", "", "", "%ID_ALTERNA%", "Nit", "900123"},
        {"900123", "", "", "", "%ID_ALTERNA%", "Nit%Blanco%", ""},
        {"800555", "", "", "", "%TraerProNit_TIPO_ID%", "Nit", "8005551"},
        {"700", "", "", "", "%TraerProNit_TIPO_ID%", "Nit", "700"},
        {"999", "", "", "", "%TraerProNit_TIPO_ID%", "Nit", "999"},
    };
    for (const Case& c : cases) {
        line.NIT = c.nit;
        line.TIPOTERCERO = c.type;
        line.IND_APLICA = c.indicator;
        line.COD_FISCAL = c.fiscal;
        line.EMPLEADO = "E001";
        EXPECT_EQ(one({.name = c.name, .column = "NIT", .width = 12, .description = c.description}),
                  c.expected)
            << c.description << " " << c.nit << " " << c.name;
    }
    // An employee code that is not in EMP: the code itself.
    line.NIT = "900123";
    // Like 31 in the table, 21 turns to the employee, so the result is E999 and not the line's
    // NIT.
    line.COD_FISCAL = "21";
    line.EMPLEADO = "E999";
    EXPECT_EQ(one({.name = "Nit", .column = "NIT", .width = 12, .description = "%ID_NIT%"}),
              "E999");
    // The employee of the third party's code.
    line.IDTERCERO = "555";
    // 555 is a code in EMP, so the prefix EMP goes before the line's NIT; P9 below is not, and the
    // NIT stays bare.
    EXPECT_EQ(one({.name = "Nit", .column = "NIT", .width = 12, .description = "%U_DeviDe3%"}),
              "EMP900123");
    line.IDTERCERO = "P9";
    EXPECT_EQ(one({.name = "Nit", .column = "NIT", .width = 12, .description = "%U_DeviDe3%"}),
              "900123");
    // The alternate-identifier lookup leaves its result in LOC:Val_A.
    line.NIT = "800555";
    // BUSC_PRO is called without lay(), so the run's record must first be loaded by hand, after
    // the NIT is set. The line's IDTERCERO is still P9, which has no row in PRO; 12345 is found
    // through the NIT 800555.
    r->RGTR->restore(line.snapshot());
    r->BUSC_PRO();
    EXPECT_EQ(r->Val_A, "12345");
}

}  // namespace
