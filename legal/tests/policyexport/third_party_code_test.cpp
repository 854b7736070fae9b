// The keywords of the third party's code column, and the two fiscal-code keywords that
// blank a field of many columns.
#include <string>

#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "data/tables/pro.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

// Checks what each keyword makes of a third party's code, for employees and for outside parties.
// SetUp adds two employees, an alternate code for one of them and three third parties. Each test
// then writes its values into the shared line and lays out one field per case, through code() for
// the PROVEEDOR column or through one() where the column varies.
class ThirdPartyCode : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere emp(EMP), pro(PRO), emv(EMV);
        for (const char* code : {"E001", "E002"}) {
            EMP.clear();
            EMP.EMPLEADO = code;
            EMP.DOCTO_IDENT = std::string("10") + code;
            ASSERT_TRUE(EMP.add()) << rt::driver_message();
        }
        // Only E001 gets the variable, so E002 can stand for an employee without it in the
        // EvaluarEMV cases.
        EMV.clear();
        EMV.EMPLEADO = "E001";
        EMV.VARIABLE_ = "CodigoAlterno";
        EMV.DATO = "ALT-77";
        ASSERT_TRUE(EMV.add()) << rt::driver_message();
        third_party("900123456", "900123456", "7", "NI", "Fondo Uno S.A.", "ALT900");
        // This third party has a row but no alternate identifier, which is a different case from
        // 800000000, which has no row. Both have to give a blank field.
        third_party("900555555", "900555555", "1", "NI", "Sin Alterno Ltda.", "");
        // The NIT differs from the code on purpose: "PRO:NIT" on E001 must give 1010000001, which
        // could not come from the code itself.
        third_party("E001", "1010000001", "", "CC", "Ana Gómez", "");
    }
    // Writes to PRO without opening it, so it has to be called while the objects declared in SetUp
    // are in scope.
    void third_party(const char* id, const char* nit, const char* dv, const char* kind,
                     const char* name, const char* alternate) {
        PRO.clear();
        PRO.IDTERCERO = id;
        PRO.NIT = nit;
        PRO.DV = dv;
        PRO.TIPO_ID = kind;
        PRO.RAZON_SOCIAL = name;
        PRO.IDALTERNA1 = alternate;
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
    }
    // val_a matters for %CamposPRO%, where it names the table and field to print; the other
    // keywords leave it empty.
    std::string code(const char* description, const char* val_a = "") {
        return one({.column = "PROVEEDOR",
                    .width = 20,
                    .description = description,
                    .val_a = val_a,
                    .psc_ini = 1,
                    .lng_rel = 20});
    }
};

// %NIT_ALTERNAVAL2% joins the NIT and its check digit from PRO: 900123456 and 7 give 9001234567.
// %TipoNit% turns the stored "NI" into "NIT", while %CamposPRO% with "PRO:Tipo_ID" prints it as
// stored.
TEST_F(ThirdPartyCode, EachKeywordOnAnEmployeesCodeAndAnOutsideThirdParty) {
    struct Case {
        const char* description;
        const char* val_a;
        const char* idtercero;
        const char* nit;
        const char* side;
        const char* expected;
    } cases[] = {
        {"%TipoNit%", "", "E001", "", "CR", "CC"},
        {"%TipoNit%", "", "900123456", "", "CR", "NIT"},
        {"%EMPCOND%", "", "E001", "", "CR", "E001"},
        {"%EMPCOND%", "", "900123456", "", "CR", ""},
        // The alternate identifier of the line's NIT, on an employee's line only when the
        // description asks for employees.
        {"%NITCOND%", "", "E001", "900123456", "CR", ""},
        {"%NITCOND% %EMPLEADO%", "", "E001", "900123456", "CR", "ALT900"},
        {"%NITCOND% %EMPLEADO%", "", "E001", "900555555", "CR", ""},
        {"%NITCOND%", "", "900123456", "900123456", "CR", "ALT900"},
        {"%NITCOND% %EMPLEADO%", "", "900123456", "900123456", "CR", ""},
        {"%NIT_ALTERNAVAL%", "", "900123456", "", "CR", "ALT900"},
        {"%NIT_ALTERNAVAL%", "", "900123456", "", "DB", ""},
        {"%NIT_ALTERNAVAL%", "", "900555555", "", "CR", ""},
        {"%NIT_ALTERNAVAL2%", "", "900123456", "", "CR", "9001234567"},
        {"%NIT_ALTERNAVAL2%", "", "800000000", "", "CR", ""},
        {"%CamposPRO%", "pro:razonsocial", "900123456", "", "CR", "Fondo Uno S.A."},
        {"%CamposPRO%", "PRO:Tipo_ID", "900123456", "", "CR", "NI"},
        {"%CamposPRO%", "PRO:NIT", "E001", "", "CR", "1010000001"},
        {"%CamposPRO%", "PRO:NIT", "800000000", "", "CR", ""},
        // Any other field keeps what the earlier routines left.
        {"%CamposPRO%", "PRO:DV", "900123456", "", "CR", "900123456"},
        {"EvaluarEMV", "", "E001", "", "CR", "ALT-77"},
        // An employee without the variable, or no employee at all, keeps the code.
        {"EvaluarEMV", "", "E002", "", "CR", "E002"},
        {"EvaluarEMV", "", "900123456", "", "CR", "900123456"},
    };
    for (const Case& c : cases) {
        // EMPLEADO is filled for outside parties too, so a filled EMPLEADO alone does not make the
        // line an employee's.
        line.EMPLEADO = c.idtercero;
        line.IDTERCERO = c.idtercero;
        line.NIT = c.nit;
        line.TIPO = c.side;
        EXPECT_EQ(code(c.description, c.val_a), c.expected)
            << c.description << " " << c.val_a << " " << c.idtercero << " " << c.side;
    }
}

// The two keywords are opposites for "PROVEEDOR": the first keeps the field and the second blanks
// it, so a description with both gives a blank.
TEST_F(ThirdPartyCode, TheFiscalCodeBlanksTheCodeAndOtherColumns) {
    struct Case {
        const char* column;
        const char* description;
        const char* fiscal;
        const char* expected;
    } cases[] = {
        {"PROVEEDOR", "Cod_FiscalAX1", "Contabilidad", ""},
        {"PROVEEDOR", "Cod_FiscalAX1", "PROVEEDOR", "900123456"},
        {"PROVEEDOR", "Cod_FiscalAX2", "proveedor", ""},
        {"IDTERCERO", "Cod_FiscalAX2", "CONTABILIDAD", "900123456"},
        // A cost-centre field of an accounting line: the first blanks it, the second keeps it.
        {"CCOSTO", "Cod_FiscalAX1", "CONTABILIDAD", ""},
        {"CCOSTO", "Cod_FiscalAX2", "CONTABILIDAD", "100"},
        {"CCOSTO", "Cod_FiscalAX1 Cod_FiscalAX2", "PROVEEDOR", ""},
    };
    // Set once, because these keywords blank the field and not the line: the first case prints
    // nothing and the second still reads 900123456. The cost centre 100 expected below is not set
    // here and comes from the line the base fixture prepares.
    line.IDTERCERO = "900123456";
    for (const Case& c : cases) {
        line.COD_FISCAL = c.fiscal;
        // code() is tied to the PROVEEDOR column, so the field is spelled out here with the column
        // of the case.
        EXPECT_EQ(one({.column = c.column,
                       .width = 20,
                       .description = c.description,
                       .psc_ini = 1,
                       .lng_rel = 20}),
                  c.expected)
            << c.column << " " << c.description << " " << c.fiscal;
    }
}

}  // namespace
