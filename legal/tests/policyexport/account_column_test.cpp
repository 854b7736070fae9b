// The account column: the masks and alignment of the account, the keywords by voucher
// type and third party, by application indicator, and the composite account keys; one row
// per keyword with a line where its test holds and one where it does not.
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/pro.h"
#include "data/tables/vrh.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

// Lays out one account at a time and compares the text printed. SetUp stores the employees,
// employee variables and third parties that the keywords look up. A test describes each case as a
// Line, which account_field copies to the inherited line record before it lays out a single
// COD_CONTABLE field. The record and the settings outlive a case, so whatever a case depends on
// has to be set again for the next one.
class AccountColumn : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere emp(EMP), pro(PRO), emv(EMV);
        for (const char* code : {"E001", "E002"}) {
            EMP.clear();
            EMP.EMPLEADO = code;
            // The document number differs from the employee code, 101000E001 against E001, so a
            // case can give either as its nit and show which one a keyword recognises.
            EMP.DOCTO_IDENT = std::string("101000") + code;
            ASSERT_TRUE(EMP.add()) << rt::driver_message();
        }
        // E001 has two variables with different values, so the result tells which was read: type
        // 05 prints CA-1 and type 21 prints CA1-1. E002 has neither, and its cases expect a blank.
        variable("E001", "CodigoAlterno", "CA-1");
        variable("E001", "CodigoAlterno1", "CA1-1");
        // One third party has an alternate identifier and the other a blank one, which separates
        // the keywords that fall back on another value from those that print the blank.
        third_party("900123456", "ALT900");
        third_party("900555555", "");
    }
    // A failed ASSERT_TRUE returns from this helper only: SetUp goes on with the next row, though
    // the test is already marked as failed.
    static void variable(const char* employee, const char* name, const char* value) {
        EMV.clear();
        EMV.EMPLEADO = employee;
        EMV.VARIABLE_ = name;
        EMV.DATO = value;
        ASSERT_TRUE(EMV.add()) << rt::driver_message();
    }
    static void third_party(const char* id, const char* alternate) {
        PRO.clear();
        PRO.IDTERCERO = id;
        PRO.NIT = id;
        PRO.IDALTERNA1 = alternate;
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
    }
    // The line of one case: the fields a keyword reads, the rest as the fixture has them.
    struct Line {
        // The cases use designated initializers, which C++ requires in the order of declaration,
        // so moving a member can stop existing rows from compiling.
        const char* description = "";
        const char* account = "510506";
        const char* voucher = "NOM";
        // nit and idtercero are equal by default, so a row that must tell them apart overrides
        // one. With idtercero E001, %SHORTNAME4% prints E900123456: the letter follows the id and
        // the number is the nit.
        const char* nit = "900123456";
        const char* idtercero = "900123456";
        const char* type = "";
        const char* fiscal = "";
        const char* indicator = "";
        const char* val_a = "";
        const char* expected = "";
    };
    std::string account_field(const Line& c, const char* name = "Cuenta", int width = 30) {
        // The account column is declared of 30 characters: the field takes it whole and
        // places its first `width` characters.
        {
            rt::OpenedHere vrh(VRH);
            // This function runs once per case, and without the DELETE each call would add another
            // VRH row for the same column.
            testkit::query("DELETE FROM VRH");
            VRH.clear();
            VRH.ARCHIVO = "MCN";
            VRH.NOMBRE_C = "COD_CONTABLE";
            VRH.TIPO_C = "CHAR(30)";
            // gtest's ASSERT macros compile only in functions returning void, and this one returns
            // a string, so a failed insert is reported and the layout still runs.
            EXPECT_TRUE(VRH.add()) << rt::driver_message();
        }
        // The record keeps the values of the case before, so blank members are assigned too: a row
        // without a type must not inherit the 21 of an earlier one.
        line.COD_CONTABLE = c.account;
        line.COMPROBANTE = c.voucher;
        line.NIT = c.nit;
        line.IDTERCERO = c.idtercero;
        line.TIPOTERCERO = c.type;
        line.COD_FISCAL = c.fiscal;
        line.IND_APLICA = c.indicator;
        // These values are the same for every case and all different, so a composite key shows
        // which field filled each place: 510506-DP-SU-100-SE-900123456 has DPTO, SUCURSAL and
        // SECCION in turn.
        line.PROYECTO = "PRJ";
        line.SUBDIVISION = "SD";
        line.NIVEL = "N1";
        line.UBICACION = "UB";
        line.DPTO = "DP";
        line.SUCURSAL = "SU";
        line.SECCION = "SE";
        return one({.name = name,
                    .column = "COD_CONTABLE",
                    .width = width,
                    .description = c.description,
                    .val_a = c.val_a,
                    .psc_ini = 1,
                    .lng_rel = static_cast<int>(width)});
    }
    // Every row fails on the same source line, so the message repeats the inputs to tell which one
    // it was. EXPECT_EQ lets the remaining rows run.
    void check(const Line* cases, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const Line& c = cases[i];
            EXPECT_EQ(account_field(c), c.expected)
                << c.description << " | " << c.account << " " << c.voucher << " nit " << c.nit
                << " id " << c.idtercero << " tipo [" << c.type << "] fiscal " << c.fiscal
                << " ind " << c.indicator;
        }
    }
};

// Tosk:Mascara is applied before Tosk:Mascara1. As the second mask, (1,1,2,2) turns 510506 into
// 5-1-05-06; as the first it also puts 01- in front. With both, the second cuts 01-5-1-05-06 into
// 0, 1, -5 and -1, which joined by hyphens give 0-1--5--1. The x in (2,x,2) uses up no characters,
// so the last 2 takes 05 and not 06.
TEST_F(AccountColumn, MasksCutTheAccountIntoSegmentsAndTheFieldsNameAlignsIt) {
    struct Case {
        const char* mask;
        const char* mask1;
        const char* account;
        const char* name;
        // Right alignment keeps the end of an account that does not fit: 51050612345 at width 10
        // loses its first digit. Otherwise the start is kept, and 510506 at width 4 prints 5105.
        int width;
        const char* expected;
    } cases[] = {
        {"", "(1,1,2,2)", "510506", "Cuenta", 20, "5-1-05-06"},
        {"(1,1,2,2)", "", "510506", "Cuenta", 20, "01-5-1-05-06"},
        // Both set: the second mask cuts what the first made.
        {"(1,1,2,2)", "(1,1,2,2)", "510506", "Cuenta", 20, "0-1--5--1"},
        // Blank segments add no hyphen; the hyphen after the last one stays.
        {"", "(2,2,2,4)", "5105", "Cuenta", 20, "51-05-"},
        // What the lengths do not reach is dropped.
        {"", "(2,2)", "510506", "Cuenta", 20, "51-05"},
        {"n", "N", "510506", "Cuenta", 20, "510506"},
        {"", "1122", "510506", "Cuenta", 20, "510506"},
        // A length that is not a number takes nothing.
        {"", "(2,x,2)", "510506", "Cuenta", 20, "51-05"},
        {"", "", "5105", "CuentaDer", 10, "      5105"},
        {"", "", "51050612345", "CuentaDer", 10, "1050612345"},
        {"", "", "510506", "cuentaizq", 4, "5105"},
        // The alignment works on the masked account.
        {"", "(2,2,2)", "510506", "CuentaDer", 10, "  51-05-06"},
    };
    for (const Case& c : cases) {
        // Both masks are written for every row, blank ones included, or a mask of the row before
        // would still apply.
        setting("Tosk:Mascara", c.mask);
        setting("Tosk:Mascara1", c.mask1);
        EXPECT_EQ(account_field({.account = c.account}, c.name, c.width), c.expected)
            << c.mask << " " << c.mask1 << " " << c.account << " " << c.name;
        EXPECT_EQ(GLO.QTX.records(), 0);
    }
    // An account the side rule blanked is not masked.
    setting("Tosk:Mascara", "(2,2)");
    // account_field does not touch TIPO, so it is set here on the record. Mascara1 still holds
    // (2,2,2) from the last row, so both masks are in force while the blanked account must come
    // out blank, without the 01- of the first mask.
    line.TIPO = "DB";
    EXPECT_EQ(account_field({.description = "CtaCredito"}), "");
}

TEST_F(AccountColumn, AnAccountRightAlignedInAFieldWiderThanTheWordEndsAtItsLastColumn) {
    // The word holds 500 characters: the account ends there, and the field's width is
    // traced naming it, instead of the account being lost beyond the word.
    const std::string out = account_field({.account = "5105"}, "CuentaDer", 600);
    // 496 blanks and the four digits make 500, though the field is 600 wide. The blanks after the
    // account are not in what one() returns, as in the narrower cases.
    EXPECT_EQ(out, std::string(496, ' ') + "5105");
    EXPECT_TRUE(trace_has("Ancho mayor que 500: la palabra y blancos politica T campo CuentaDer"));
}

// What a keyword prints when its condition fails differs: PorTipoTercero keeps the account,
// CuentaLibroMayor blanks it. So does the answer to a missing code: %TipoTerceroSAP% prints a
// blank for E002, while %CtaTipTercero% falls back on the nit 900555555 when the alternate
// identifier is blank.
TEST_F(AccountColumn, KeywordsByVoucherTypeAndThirdParty) {
    // The account text "sap empleado" is not taken for SAP EMPLEADO, yet %SHORTNAME3% accepts the
    // lower-case voucher apor. %U_HBT_IMPUESTO% also accepts the digits 23650 inside the account:
    // 1123650 holds them from its third digit and prints IVA, the field's val_a. %CtaTipTercero2%
    // answers a blank alternate with E001, a value no member of that row carries.
    const Line cases[] = {
        {.description = "PorTipoTercero", .type = "21", .expected = "900123456"},
        {.description = "PorTipoTercero", .type = "13", .expected = "510506"},
        {.description = "CuentaLibroMayor", .type = "31", .expected = "510506"},
        {.description = "CuentaLibroMayor", .type = "05", .expected = ""},
        {.description = "SuortName", .type = "W", .expected = "W900123456"},
        {.description = "SuortName", .type = "X", .expected = "510506"},
        {.description = "%TipoTerceroSAP%", .idtercero = "E001", .type = "21", .expected = "CA1-1"},
        {.description = "%TipoTerceroSAP%", .idtercero = "E001", .type = "05", .expected = "CA-1"},
        {.description = "%TipoTerceroSAP%",
         .idtercero = "E001",
         .type = "13",
         .expected = "510506"},
        {.description = "%TipoTerceroSAP%", .idtercero = "E002", .type = "01", .expected = ""},
        {.description = "%TipoTerceroSAP%", .type = "31", .expected = "900123456"},
        // The types are compared as stored: a lower-case or padded type is another type.
        {.description = "PorTipoTercero", .type = " 21", .expected = "510506"},
        {.description = "%CUENTA000%", .expected = "000000510506"},
        {.description = "%CUENTASAP%",
         .account = "SAP EMPLEADO",
         .idtercero = "E002",
         .expected = ""},
        {.description = "%CUENTASAP%",
         .account = "SAP EMPLEADO",
         .idtercero = "E001",
         .expected = "CA-1"},
        {.description = "%CUENTASAP%",
         .account = "sap empleado",
         .idtercero = "E001",
         .expected = "sap empleado"},
        {.description = "%CUENTASAP%", .account = "SAP TERCERO", .expected = "900123456"},
        {.description = "%CtaTipTercero%", .fiscal = "21", .expected = "ALT900"},
        {.description = "%CtaTipTercero%",
         .nit = "900555555",
         .fiscal = "21",
         .expected = "900555555"},
        {.description = "%CtaTipTercero%", .fiscal = "13", .expected = "510506"},
        {.description = "%CtaTipTercero2%", .nit = "900555555", .fiscal = "21", .expected = "E001"},
        {.description = "%CtaTipTercero2%", .fiscal = "31", .expected = "ALT900"},
        {.description = "%CtaTipTercero2%", .fiscal = "", .expected = "510506"},
        {.description = "%SHORTNAME2%", .account = "2505010001", .expected = "900123456"},
        {.description = "%SHORTNAME2%", .account = "25050101", .expected = "25050101"},
        {.description = "%SHORTNAME3%",
         .voucher = "NOMI",
         .idtercero = "E001",
         .expected = "510506"},
        {.description = "%SHORTNAME3%", .voucher = "NOMI", .expected = "900123456"},
        {.description = "%SHORTNAME3%", .voucher = "SEGS", .expected = "510506"},
        {.description = "%SHORTNAME3%",
         .account = "237005",
         .voucher = "apor",
         .expected = "900123456"},
        {.description = "%SHORTNAME3%",
         .account = "237005",
         .voucher = "NOMINA",
         .expected = "237005"},
        {.description = "%U_HBT_IMPUESTO%",
         .account = "23650501",
         .val_a = "IVA",
         .expected = "IVA"},
        {.description = "%U_HBT_IMPUESTO%",
         .account = "1123650",
         .val_a = "IVA",
         .expected = "IVA"},
        {.description = "%U_HBT_IMPUESTO%", .val_a = "IVA", .expected = ""},
        {.description = "%SHORTNAME4%",
         .idtercero = "E001",
         .indicator = "5",
         .expected = "E900123456"},
        {.description = "%SHORTNAME4%", .indicator = "5", .expected = "P900123456"},
        {.description = "%SHORTNAME4%", .indicator = "2", .expected = "510506"},
        {.description = "%Cuenta_AC%", .account = "9999999999", .expected = ""},
        {.description = "%Cuenta_AC%", .expected = "AC"},
        {.description = "%CuentaFPEN%", .account = "237096.03", .expected = "FPEN"},
        {.description = "%CuentaFPEN%", .account = "237096.02", .expected = "ARL"},
        {.description = "%CuentaFPEN%", .account = "237096.04", .expected = ""},
    };
    check(cases, std::size(cases));
}

// The voucher selects the rule and the account refines it. Under NOMIBACK the nit gets a suffix:
// AFP for 23803001, EPS for 23700501, and EMP for 25101001 when the nit is the document number
// stored for E001. That same nit on 23803001 leaves the account unchanged.
TEST_F(AccountColumn, ShortNameByVoucherType) {
    // With voucher PROV a blank alternate identifier is printed as a blank and not replaced by the
    // nit, so 900555555 expects nothing. In the last row %SHORTNAME% would give ALT900, as it does
    // for 250505 under NOMI, so 900123456 shows that %SHORTNAME2% had the last word.
    const Line cases[] = {
        // The alternate identifier, except on expense accounts and those beginning with
        // 237095, 2365 or 237030, where 23703001 is again the third party's.
        {.description = "%SHORTNAME%",
         .account = "23703001",
         .voucher = "NOMI",
         .expected = "ALT900"},
        {.description = "%SHORTNAME%",
         .account = "23703005",
         .voucher = "NOMI",
         .expected = "23703005"},
        {.description = "%SHORTNAME%",
         .account = "250505",
         .voucher = "nomi",
         .expected = "ALT900"},
        {.description = "%SHORTNAME%",
         .account = "720505",
         .voucher = "NOMI",
         .expected = "720505"},
        // A class 5 account of the parafiscal voucher keeps what the earlier routines made.
        {.description = "%CUENTA000% %SHORTNAME%",
         .voucher = "PARAFISCALES",
         .expected = "000000510506"},
        {.description = "%SHORTNAME%",
         .account = "238030",
         .voucher = "AUTOLIQUIDAC",
         .expected = "900123456"},
        {.description = "%SHORTNAME%",
         .account = "23803001",
         .voucher = "NOMIBACK",
         .expected = "900123456AFP"},
        {.description = "%SHORTNAME%",
         .account = "23700501",
         .voucher = "NOMIBACK",
         .expected = "900123456EPS"},
        {.description = "%SHORTNAME%",
         .account = "25101001",
         .voucher = "NOMIBACK",
         .nit = "101000E001",
         .expected = "101000E001EMP"},
        {.description = "%SHORTNAME%",
         .account = "23803001",
         .voucher = "NOMIBACK",
         .nit = "101000E001",
         .expected = "23803001"},
        {.description = "%SHORTNAME%", .voucher = "NOMINA", .nit = "E001", .expected = "510506"},
        {.description = "%SHORTNAME%", .voucher = "NOMINA", .expected = "900123456"},
        {.description = "%SHORTNAME%",
         .account = "237005",
         .voucher = "APOR",
         .expected = "ALT900"},
        {.description = "%SHORTNAME%", .voucher = "SEGS", .expected = "510506"},
        {.description = "%SHORTNAME%",
         .account = "250505",
         .voucher = "PROV",
         .expected = "ALT900"},
        {.description = "%SHORTNAME%",
         .account = "250505",
         .voucher = "PROV",
         .nit = "900555555",
         .expected = ""},
        {.description = "%SHORTNAME%", .voucher = "PROV", .expected = "510506"},
        {.description = "%SHORTNAME%", .voucher = "OTRO", .expected = "510506"},
        // With both, the second one's result stands.
        {.description = "%SHORTNAME% %SHORTNAME2%",
         .account = "2505010012",
         .voucher = "NOMI",
         .expected = "900123456"},
    };
    check(cases, std::size(cases));
}

// CuentaAX3 with indicator 7 shows the order of overlapping keywords: CuentaAX alone prints
// ALT900, yet 900123456 is expected. %CuentaGP% and %CuentaGPI% both append SUBDIVISION and NIVEL,
// the first to 410505 and the second to 510506.
TEST_F(AccountColumn, KeywordsByApplicationIndicatorAndCompositeKeys) {
    const Line cases[] = {
        {.description = "CuentaAX", .nit = "900555555", .indicator = "7", .expected = "900555555"},
        {.description = "CuentaAX", .indicator = "7", .expected = "ALT900"},
        {.description = "CuentaAX", .indicator = "2", .expected = "510506"},
        // "CuentaAX" fires inside the longer keywords, which run after it and win.
        {.description = "CuentaAX3", .indicator = "8", .expected = "PRJ"},
        {.description = "CuentaAX3", .indicator = "7", .expected = "900123456"},
        {.description = "CuentaAX3", .indicator = "2", .expected = "510506"},
        {.description = "%CuentaAXP%", .indicator = "7", .expected = "P900123456"},
        {.description = "%CuentaAXP%", .indicator = "8", .expected = "510506"},
        {.description = "CATEGORIAAX", .indicator = "8", .expected = "510506"},
        {.description = "CATEGORIAAX", .indicator = "7", .expected = ""},
        {.description = "Cuenta2LibroMayor", .indicator = "2", .expected = ""},
        {.description = "Cuenta2LibroMayor", .indicator = "7", .expected = "510506"},
        {.description = "%CuentaDivergente%", .indicator = "7", .expected = "510506"},
        {.description = "%CuentaDivergente%", .indicator = "2", .expected = ""},
        {.description = "Cod_FiscalAX", .fiscal = "proveedor", .expected = "900123456"},
        {.description = "Cod_FiscalAX", .fiscal = "CONTABILIDAD", .expected = "510506"},
        {.description = "Cod_FiscalAX1", .fiscal = "PROVEEDOR", .expected = "900123456"},
        {.description = "%CuentaGP%", .account = "410505", .expected = "410505SDN1"},
        {.description = "%CuentaGP%", .account = "250505", .expected = "250505"},
        {.description = "%CuentaGPI%", .account = "410505", .expected = "410505"},
        {.description = "%CuentaGPI%", .expected = "510506SDN1"},
        {.description = "%CuentaGP2%", .expected = "510506100"},
        {.description = "%CuentaGP2%", .account = "410505", .expected = "410505"},
        {.description = "%PEXOL%", .account = "250505", .expected = "250505-UB-----900123456"},
        {.description = "%PEXOL3%", .expected = "510506-DP-SU-100-SE-900123456"},
        {.description = "%PEXOL4%", .expected = "510506|900123456|100"},
        {.description = "%PEXOL4%COMA%", .expected = "510506,900123456,100"},
    };
    check(cases, std::size(cases));
    // These cases vary GRUPO and SUBDIVISION, which a Line cannot carry: account_field always
    // writes SD to SUBDIVISION. In %PEXOL% the group moves 100 between places, right after UB for
    // 51 and one place later for 60. %SUBDIVISION% adds its part for 740505 but not for 610505,
    // and a blank subdivision leaves no hyphen at the end.
    struct Keyed {
        const char* description;
        const char* account;
        const char* group;
        const char* subdivision;
        const char* expected;
    } keyed[] = {
        {"%PEXOL%", "510506", "51", "SD", "510506-UB-100----900123456"},
        {"%PEXOL%", "510506", "60", "SD", "510506-UB--100---900123456"},
        {"%PEXOL2% %SUBDIVISION%", "740505", "", "", "740505-100--900123456"},
        {"%PEXOL2% %SUBDIVISION%", "740505", "", "SD", "740505-100--900123456-SD"},
        {"%PEXOL2% %SUBDIVISION%", "610505", "", "SD", "610505-100--900123456"},
        {"%PEXOL2%", "740505", "", "SD", "740505-100--900123456"},
    };
    for (const Keyed& c : keyed) {
        // The VRH row and the record's fields not named in this loop are those the last case of
        // check left behind.
        line.COD_CONTABLE = c.account;
        line.GRUPO = c.group;
        line.SUBDIVISION = c.subdivision;
        line.UBICACION = "UB";
        line.NIT = "900123456";
        EXPECT_EQ(one({.column = "COD_CONTABLE", .width = 40, .description = c.description}),
                  c.expected)
            << c.description << " " << c.account << " " << c.group << " " << c.subdivision;
    }
}

}  // namespace
