// The alphanumeric defaults of the line's account, cost centre, fiscal code, concept and
// division.
#include <string>

#include "data/tables/cco.h"
#include "data/tables/cpt.h"
#include "data/tables/dts.h"
#include "data/tables/pro.h"
#include "data/tables/puc.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

// Prints keywords given as a field's default value and compares the text. SetUp stores one row in
// each table the keywords look up, value() wraps a keyword in a field with no column, and the
// tests change the line record between calls. A code outside those rows therefore stands for a
// missing one.
class AccountKeywords : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere cco(CCO), cpt(CPT), puc(PUC), dts(DTS), pro(PRO);
        CCO.clear();
        // Cost centre 200 has a row here and another in DTS under the index Ccosto, each with its
        // own data: GRUPOAFE and CUENTACCO expect G2 and 7205, NomCcosto expects Administracion.
        CCO.CCOSTO = "200";
        CCO.GRUPO = "G2";
        CCO.COD_CONTABLE = "7205";
        ASSERT_TRUE(CCO.add()) << rt::driver_message();
        CPT.clear();
        CPT.CONCEPTO = "001";
        CPT.DESCRIPCION = "Sueldo";
        CPT.DES_CORTA = "SB";
        ASSERT_TRUE(CPT.add()) << rt::driver_message();
        PUC.clear();
        // Only 510506 is stored, so NomCuenta expects a blank for 5105: an account does not match
        // by its beginning.
        PUC.CUENTA = "510506";
        PUC.NOMCUENTA = "Sueldos";
        ASSERT_TRUE(PUC.add()) << rt::driver_message();
        DTS.clear();
        DTS.INDICE = "Ccosto";
        DTS.CODIGO = "200";
        DTS.DESCRIPCION = "Administracion";
        ASSERT_TRUE(DTS.add()) << rt::driver_message();
        PRO.clear();
        PRO.IDTERCERO = "900123456";
        PRO.IDALTERNA1 = "ALT-9";
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
    }
    // The keyword goes in val_a with defecto S and no column is named, so what is printed comes
    // from the keyword and the line record.
    std::string value(const char* keyword, int width = 20, const char* name = "",
                      const char* description = "") {
        return one({.name = name,
                    .width = width,
                    .description = description,
                    .defecto = "S",
                    .val_a = keyword});
    }
};

// A few digits of the account decide several of these: %MvotSuc% gives 001 for 25050102 and
// nothing for 25050101, and AUXILIARLM takes PRODUCTO for 110505.01 but the cost centre for
// 110505.02. CuentaJD with a blank cost centre puts 1 before the point, 1.5105. cpt:equivalente1
// prints 13 for type 13, but the concept's short description SB for type 001.
TEST_F(AccountKeywords, PartsNamesAndCodesOfTheLinesAccount) {
    struct Case {
        const char* keyword;
        const char* account;
        const char* ccosto;
        const char* type;
        const char* expected;
    } cases[] = {
        {"PUNTOINI", "51.05.06.01", "", "", "51"},
        {"PUNTOENTRE", "51.05.06.01", "", "", "05"},
        {"PUNTOFIN", "51.05.06.01", "", "", "01"},
        // Missing parts are empty (they used to take a part of negative length).
        {"PUNTOINI", "5105", "", "", ""},
        {"PUNTOENTRE", "5105", "", "", ""},
        {"PUNTOENTRE", "51.05", "", "", ""},
        {"PUNTOFIN", "5105", "", "", ""},
        {"CuentaJD", "5105", "200", "", "200.5105"},
        {"CuentaJD", "5105", "", "", "1.5105"},
        {"%MvotSuc%", "25050102", "", "", "001"},
        {"%MvotSuc%", "238030", "", "", "001"},
        {"%MvotSuc%", "237005", "", "", "001"},
        {"%MvotSuc%", "25050101", "", "", ""},
        {"AUXILIARLM", "110505.02", "200", "", "200"},
        {"AUXILIARLM", "110505.01", "200", "", "P1"},
        {"AUXILIARLM", "5105", "200", "", "200"},
        {"IND_IVA2", "4135", "", "50", "A0"},
        {"IND_IVA2", "5105", "", "50", "IVA"},
        {"IND_IVA2", "1105", "", "50", ""},
        {"IND_IVA2", "5105", "", "31", ""},
        {"IND_IVA", "5105", "", "40", "IVA"},
        {"IND_IVA", "2365", "", "40", ""},
        {"IND_IVA", "5105", "", "31", ""},
        {"cpt:equivalente1", "5105", "", "13", "13"},
        {"cpt:equivalente1", "5105", "", "001", "SB"},
        {"cpt:equivalente", "5105", "", "", "SB"},
        {"cpt:descripcion", "5105", "", "", "Sueldo"},
        {"DIVSAP", "2370450200", "", "", "90"},
        {"DIVSAP", "2370450300", "", "", ""},
        {"GRUPOAFE", "5105", "200", "", "G2"},
        {"CUENTACCO", "5105", "200", "", "7205"},
        {"CUENTACCO", "5105", "999", "", ""},
        {"NomCuenta", "510506", "", "", "Sueldos"},
        {"NomCuenta", "5105", "", "", ""},
        {"NomCcosto", "5105", "200", "", "Administracion"},
        {"NomCcosto", "5105", "999", "", ""},
        {"C-COST", "5105", "200", "", "C"},
        {"C-COST", "5105", "", "", ""},
        {"CtasGastos", "5105", "", "", ""},
        {"CtasGastos", "2105", "", "", "nota"},
    };
    // P1 and 001 hold for all the rows; 001 has to be the concept stored in SetUp, or the cpt:
    // keywords would find no texts.
    line.PRODUCTO = "P1";
    line.CONCEPTO = "001";
    for (const Case& c : cases) {
        line.COD_CONTABLE = c.account;
        line.CCOSTO = c.ccosto;
        line.TIPOTERCERO = c.type;
        // The description is passed because CtasGastos prints it: nota for 2105, and a blank for
        // 5105.
        EXPECT_EQ(value(c.keyword, 20, "IVA", "nota"), c.expected)
            << c.keyword << " " << c.account << " " << c.ccosto << " " << c.type;
    }
    // A structure code missing from its table is flagged.
    line.CCOSTO = "999";
    value("NomCcosto");
    EXPECT_EQ(r->SINDICE_, 1);
}

// CBTEQ tells nomi from NOM, 11 against 12. No row sets the account, so the 510506 that
// Cuenta_Fiscal prints is the one the fixture's line already holds, and ALT-9 is the alternate
// identifier stored in SetUp.
TEST_F(AccountKeywords, FixedCodesByVoucherDivisionAndFiscalCode) {
    struct Case {
        const char* keyword;
        const char* voucher;
        const char* division;
        const char* fiscal;
        const char* expected;
    } cases[] = {
        {"CBTEQ", "nomi", "", "", "11"},
        {"CBTEQ", "DEFIN", "", "", "06"},
        {"CBTEQ", "NOM", "", "", "12"},
        {"CIA:CARGA", "NOM", "03", "", "CARGAKTZ"},
        {"CIA:CARGA", "NOM", "01", "", "CARGAJDE"},
        {"CIA:CARGA", "NOM", "02", "", "CARGAJDE"},
        {"Cuenta_Fiscal", "NOM", "", "Contabilidad", "510506"},
        {"Cuenta_Fiscal", "NOM", "", "PROVEEDOR", "ALT-9"},
        // Any other fiscal code prints the keyword itself.
        {"Cuenta_Fiscal", "NOM", "", "OTRO", "Cuenta_Fiscal"},
    };
    for (const Case& c : cases) {
        line.COMPROBANTE = c.voucher;
        line.DIVISION = c.division;
        line.COD_FISCAL = c.fiscal;
        EXPECT_EQ(value(c.keyword), c.expected) << c.keyword << " " << c.voucher;
    }
    // A tab and a carriage return are one character of the line each.
    policy({{.name = "A", .width = 1, .defecto = "S", .val_a = "Q"},
            {.name = "B", .width = 1, .defecto = "S", .val_a = "#TAB9#"},
            {.name = "C", .width = 1, .defecto = "S", .val_a = "R"},
            {.name = "D", .width = 1, .defecto = "S", .val_a = "#CHR(13)#"},
            {.name = "E", .width = 1, .defecto = "S", .val_a = "S"}});
    // Q, R and S stand around the two characters so that one lost, doubled or widened would shift
    // them. Each keyword is longer than its field: cut to width 1 before being recognised, #TAB9#
    // would print a # instead of a tab.
    EXPECT_EQ(lay(), "Q\tR\rS");
}

}  // namespace
