// The alphanumeric defaults of the line's employee and third party.
#include <string>

#include "data/tables/ciu.h"
#include "data/tables/dep.h"
#include "data/tables/emp.h"
#include "data/tables/pais.h"
#include "data/tables/pro.h"
#include "data/tables/vgsd.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

class EmployeeKeywords : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        employee("E001", "AAA BBB", "CCC DDD", "1020", "C");
        employee("E002", "AAA BBB CCC", "AAA BBB CCC", "1030", "E");
        employee("E003", "AAA", "AAA", "1040", "P");
        {
            rt::OpenedHere pro(PRO);
            PRO.clear();
            PRO.IDTERCERO = "900123456";
            PRO.RAZON_SOCIAL = "Fondo Uno S.A.";
            PRO.DV = "7";
            PRO.DIRECCION = "Calle 1";
            PRO.CIUDAD = "05001";
            PRO.FECHA = rt::make_date(7, 4, 2019);
            ASSERT_TRUE(PRO.add()) << rt::driver_message();
            // A third party whose city is not in the table.
            PRO.clear();
            PRO.IDTERCERO = "900999999";
            PRO.CIUDAD = "99999";
            ASSERT_TRUE(PRO.add()) << rt::driver_message();
        }
        rt::OpenedHere ciu(CIU), dep(DEP), pais(PAIS), vgsd(VGSD);
        CIU.clear();
        CIU.CIUDAD = "05001";
        CIU.DPTO = "05";
        CIU.NOMBRE = "Medellín";
        ASSERT_TRUE(CIU.add());
        DEP.clear();
        DEP.DPTO = "05";
        DEP.PAIS = "169";
        DEP.NOMBRE = "Antioquia";
        ASSERT_TRUE(DEP.add());
        PAIS.clear();
        PAIS.PAIS = "169";
        ASSERT_TRUE(PAIS.add());
        VGSD.clear();
        VGSD.USO = "Tercero";
        VGSD.IDVARIABLE = "Cta-Oracle";
        VGSD.IDENTIFICADOR = "900123456";
        VGSD.DATO = "2380.01";
        ASSERT_TRUE(VGSD.add());
    }
    void employee(const char* code, const char* surname, const char* name, const char* document,
                  const char* kind) {
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = code;
        EMP.APELLIDO = surname;
        EMP.NOMBRE = name;
        EMP.DOCTO_IDENT = document;
        EMP.CLASE_DOCTO = kind;
        EMP.CIUDAD = "05001";
        EMP.DIRECCION = "Cra 2";
        EMP.EXTENSION = "123";
        EMP.DPTO = "ADM";
        EMP.CCOSTO = "200";
        EMP.E_MAIL2 = std::string(code) + "@casa.example";
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
    }
    std::string value(const char* keyword, int width = 30) {
        return one({.width = width, .defecto = "S", .val_a = keyword});
    }
};

TEST_F(EmployeeKeywords, NamesInPartsByTheirFirstOrLastBlank) {
    struct Case {
        const char* employee;
        const char* keyword;
        const char* expected;
    } cases[] = {
        {"E001", "emp:primerapellido", "AAA"},
        {"E001", "emp:sgdoapellido", "BBB"},
        {"E002", "emp:primerapellido", "AAA BBB"},
        {"E002", "emp:sgdoapellido", "CCC"},
        {"E003", "emp:primerapellido", "AAA"},
        {"E003", "emp:sgdoapellido", ""},
        {"E001", "emp:primernombre", "CCC"},
        {"E001", "emp:sgdonombre", "DDD"},
        {"E002", "emp:primernombre", "AAA"},
        {"E002", "emp:sgdonombre", "BBB CCC"},
        {"E003", "emp:primernombre", "AAA"},
        {"E003", "emp:sgdonombre", ""},
        {"E001", "emp:Nombre", "CCC DDD"},
        {"E001", "emp:Apellido", "AAA BBB"},
        {"E001", "emp:ApellNom", "AAA BBB CCC DDD"},
        {"E001", "emp:NomApell", "CCC DDD AAA BBB"},
        {"E001", "EMP:DEPVIVE", "05"},
        {"E001", "EMP:CIUDADVIVE", "001"},
        {"E001", "EMP:PAISVIVE", "169"},
        {"E001", "EMP:DIRVIVE", "Cra 2"},
        {"E001", "emp:dpto", "ADM"},
        {"E001", "emp:ccosto", "200"},
        {"E001", "Emp:Docto_Ident", "1020"},
        {"E001", "EMP:EXTENSION", "123"},
        // A missing employee gives the cleared buffer's empty texts.
        {"E999", "emp:Nombre", ""},
        {"E999", "EMP:PAISVIVE", ""},
    };
    for (const Case& c : cases) {
        line.EMPLEADO = c.employee;
        EXPECT_EQ(value(c.keyword), c.expected) << c.employee << " " << c.keyword;
    }
}

TEST_F(EmployeeKeywords, AnEmployeesDocumentOrAnOutsideThirdParty) {
    struct Case {
        const char* nit;
        const char* keyword;
        const char* expected;
    } cases[] = {
        {"1020", "DIGITO_VER", "0"},
        {"900123456", "DIGITO_VER", "7"},
        {"900123456", "DIGITO_VERB", "7"},
        {"1020", "FILIAL", "0"},
        {"900123456", "FILIAL", "1"},
        {"1020", "EMP:TipoDcto", "1"},
        {"1030", "EMP:TipoDcto", "3"},
        {"1040", "EMP:TipoDcto", "6"},
        {"900123456", "EMP:TipoDcto", "2"},
        {"1020", "EMP:NombreTercero", "CCC DDD AAA BBB"},
        {"1020", "EMP:ApeNomTercero", "AAA BBB CCC DDD"},
        {"900123456", "EMP:NombreTercero", "Fondo Uno S.A."},
        {"1020", "NomTerceroEsp", "AAA BBB CCC DDD"},
        {"900123456", "NomTerceroEsp", "Fondo Uno S.A."},
        {"900123456", "Cta-Oracle", "2380.01"},
        {"1020", "Cta-Oracle", ""},
        {"900123456", "PRO:DIREC", "Calle 1"},
        {"900123456", "TIPOLM", "A"},
        {"", "TIPOLM", ""},
    };
    for (const Case& c : cases) {
        line.NIT = c.nit;
        EXPECT_EQ(value(c.keyword), c.expected) << c.nit << " " << c.keyword;
    }
    // An employee's check digit of the second form is one blank.
    line.NIT = "1020";
    policy({{.name = "A", .width = 1, .defecto = "S", .val_a = "DIGITO_VERB"},
            {.name = "B", .width = 1, .defecto = "S", .val_a = "X"}});
    EXPECT_EQ(lay(), " X");
    // The provisions' voucher in any case, whoever the third party.
    line.COMPROBANTE = "Provisiones";
    EXPECT_EQ(value("NomTerceroEsp"), "APROPIACION DE NOMINAS");
}

TEST_F(EmployeeKeywords, AuxiliaryAccountKindsAndAssignment) {
    struct Case {
        const char* ccosto;
        const char* nit;
        const char* auxiliary;
        const char* kind;
    } cases[] = {{"200", "900123456", "900123456", "TC"},
                 {"200", "", "200", "CC"},
                 {"", "900123456", "900123456", "TC"},
                 {"", "", "", ""}};
    for (const Case& c : cases) {
        line.CCOSTO = c.ccosto;
        line.NIT = c.nit;
        EXPECT_EQ(value("auxiliar", 12), c.auxiliary) << c.ccosto << "/" << c.nit;
        EXPECT_EQ(value("tipo_auxiliar", 2), c.kind) << c.ccosto << "/" << c.nit;
        // The right-aligned form is rebuilt left-aligned by the default: the same text.
        EXPECT_EQ(value("auxiliarD", 12), c.auxiliary) << c.ccosto << "/" << c.nit;
    }
    line.CCOSTO = "200";
    line.NIT = "";
    EXPECT_EQ(value("auxiliarDZero", 6), "000200");
    struct Kind {
        const char* type;
        const char* expected;
    } kinds[] = {{"50", "S"}, {"40", "S"}, {"4012", "S"}, {"31", "P"}, {"", "P"}};
    for (const Kind& k : kinds) {
        line.TIPOTERCERO = k.type;
        EXPECT_EQ(value("%TypeAccount%", 1), k.expected) << k.type;
    }
    line.IDTERCERO = "900123456";
    EXPECT_EQ(value(",A,", 3), "'A'");
    line.IDTERCERO = "";
    EXPECT_EQ(value(",A,", 3), "' '");
    line.EMPLEADO = "E001";
    line.COD_CONTABLE = "11250501";
    EXPECT_EQ(value("%Assignment%"), "1020");
    line.COD_CONTABLE = "510506";
    EXPECT_EQ(value("%Assignment%"), "");
}

TEST_F(EmployeeKeywords, TheThirdPartysPlaceAndDateAndTheSecondAddress) {
    struct Case {
        const char* employee;
        const char* nit;
        const char* keyword;
        int width;
        const char* expected;
    } cases[] = {
        {"E001", "900123456", "PRO:CIUDAD", 30, "Medellín"},
        {"E001", "900123456", "PRO:DEPTO", 30, "Antioquia"},
        {"E001", "900123456", "PRO:PAIS", 30, "169"},
        // A city missing from the table: every place is empty.
        {"E001", "900999999", "PRO:CIUDAD", 30, ""},
        {"E001", "900999999", "PRO:DEPTO", 30, ""},
        {"E001", "900999999", "PRO:PAIS", 30, ""},
        // A third party missing altogether.
        {"E001", "800000000", "PRO:PAIS", 30, ""},
        // The date year-month-day, or with a two-digit year in a field of six.
        {"E001", "900123456", "PRO:FECHA", 8, "20190704"},
        {"E001", "900123456", "PRO:FECHA", 6, "190704"},
        {"E002", "900123456", "EMAIL2", 30, "E002@casa.example"},
        {"E999", "900123456", "EMAIL2", 30, ""},
    };
    for (const Case& c : cases) {
        line.EMPLEADO = c.employee;
        line.NIT = c.nit;
        EXPECT_EQ(value(c.keyword, c.width), c.expected) << c.nit << " " << c.keyword;
    }
}

}  // namespace
