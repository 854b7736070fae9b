// Default values: constants, the first-line-only default, the document-number keywords,
// the bank and cheque numbers and the converted value at the window's rates.
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

using policytest::Engine;
using policytest::Field;

TEST_F(Engine, ConstantDefaults) {
    // Cut to the width; the column, when there is one, wins over the default.
    EXPECT_EQ(one({.column = "", .width = 4, .defecto = "S", .val_a = "CONSTANTE"}), "CONS");
    EXPECT_EQ(one({.column = "COMPROBANTE", .width = 4, .defecto = "S", .val_a = "XX"}), "NOM");
    EXPECT_EQ(one({.column = "", .width = 4, .defecto = "N", .val_a = "XX"}), "");
    // Printed on the export's first line only.
    const Field first_only = {
        .width = 4, .description = "%RevIndInicio%", .defecto = "S", .val_a = "INI"};
    r->INICIO = 0;
    EXPECT_EQ(one(first_only), "INI");
    r->INICIO = 1;
    EXPECT_EQ(one(first_only), "");
}

TEST_F(Engine, DocumentNumberKeywords) {
    r->McnDocto = "7";
    GLO.ANO = "2026";
    GLO.MES = "12";
    GLO.PRD = "1";
    r->consecutivo = "12";
    r->consecutivo2 = "5";
    r->nrodoctoT = "9";
    r->TOPE = 3;
    r->TOTAL_CONTROL = 250;
    r->neto = -30;
    line.BASE = 10;
    r->TOTAL_DB = 900;
    r->TOTAL_CR = 800;
    r->CnsProveedor = 4;
    struct Case {
        const char* key;
        const char* fiscal;
        const char* expected;
    } cases[] = {
        {"nrodoctoEsp", "", "72026121"},
        {"CONSECUTIVO", "", "12"},
        {"consecutivo2", "", "5"},
        {"NrodoctoTope", "", "9"},
        {"ConsecutivoTope", "", "3"},
        {"TotalControl", "", "250"},
        {"TotalControlB", "", "260"},
        {"TotalControlNB", "", "40"},
        {"Total_db", "", "900"},
        {"Total_cr", "", "800"},
        // An empty word of a numeric field reads 0.
        {"Cns_Provee", "CONTABILIDAD", "0"},
        {"Cns_Provee", "proveedor", "4"},
        {"Cns_Provee", "OTRO", "0"},
        {"consecutivoJD2", "", "      12,0"},
        {"desconocido", "", "17"},
    };
    for (const Case& c : cases) {
        line.COD_FISCAL = c.fiscal;
        EXPECT_EQ(rt::trim(one({.width = 10,
                                .type = "N",
                                .description = "SINZEROS",
                                .defecto = "S",
                                .val_a = c.key,
                                .val_n = 17})),
                  rt::trim(c.expected))
            << c.key;
    }
    // "%CEROSESP%" keeps the empty word of the accounting's lines blank.
    line.COD_FISCAL = "CONTABILIDAD";
    EXPECT_EQ(one({.width = 6,
                   .type = "N",
                   .description = "%CEROSESP%",
                   .defecto = "S",
                   .val_a = "Cns_Provee"}),
              "");
    // Without a format of its own a numeric default fills its width with zeros.
    EXPECT_EQ(one({.width = 6, .type = "N", .defecto = "S", .val_a = "x", .val_n = 17}), "000017");
    EXPECT_EQ(one({.width = 10, .type = "N", .defecto = "S", .val_a = "consecutivoJD2"}),
              "      12,0");
}

TEST_F(Engine, BankAndChequeNumbersPerRunOfOneEmployee) {
    {
        rt::OpenedHere emp(EMP);
        const char* banks[][3] = {{"E001", "07", "001"}, {"E002", "07", "001"}, {"E003", "51", ""}};
        for (auto& b : banks) {
            EMP.clear();
            EMP.EMPLEADO = b[0];
            EMP.BANCO_G = b[1];
            EMP.SUCURSAL_G = b[2];
            ASSERT_TRUE(EMP.add());
        }
    }
    testkit::query("INSERT INTO CNS (MODULO_, CONSECUTIVO) VALUES ('BCO07001', 40)");
    const Field bank = {.width = 6, .type = "N", .defecto = "S", .val_a = "CNS_BCOG"};
    std::string got;
    for (const char* e : {"E001", "E001", "E001", "E002", "E003", "E001"}) {
        line.EMPLEADO = e;
        got += one(bank) + " ";
    }
    EXPECT_EQ(got, "000041 000041 000041 000042 000001 000043 ");
    // Cheques have a counter of their own.
    line.EMPLEADO = "E001";
    EXPECT_EQ(one({.width = 3, .type = "N", .defecto = "S", .val_a = "cns_chq"}), "001");
    EXPECT_EQ(testkit::query_value("SELECT CONSECUTIVO FROM CNS WHERE MODULO_ = 'BCO07001'"), "43");
    EXPECT_EQ(testkit::query_value("SELECT CONSECUTIVO FROM CNS WHERE MODULO_ = 'CHQ07001'"), "1");
}

TEST_F(Engine, ConvertedValueAtTheWindowsRates) {
    TOSK::MOD.TASA_PROM = 4000;
    TOSK::MOD.TASA_CIERR = 5000;
    r->W_VALOR = 1000000;
    struct Case {
        const char* account;
        const char* expected;
        double sum;
    } cases[] = {{"510506", "250", 250}, {"250505", "200", 450}, {"410505", "250", 700}};
    for (const Case& c : cases) {
        line.COD_CONTABLE = c.account;
        EXPECT_EQ(rt::trim(one({.width = 10,
                                .type = "N",
                                .description = "SINCEROSIZQ",
                                .defecto = "S",
                                .val_a = "DIF_TASA"})),
                  c.expected)
            << c.account;
        EXPECT_DOUBLE_EQ(TOSK::MOD.DIF_TASA, c.sum);
    }
    // A rate of 0: the value converts to 0, nothing is added, one trace line says so.
    TOSK::MOD.TASA_CIERR = 0;
    line.COD_CONTABLE = "250505";
    EXPECT_EQ(rt::trim(one({.width = 10,
                            .type = "N",
                            .description = "SINCEROSIZQ",
                            .defecto = "S",
                            .val_a = "DIF_TASA"})),
              "0");
    EXPECT_DOUBLE_EQ(TOSK::MOD.DIF_TASA, 700);
    EXPECT_TRUE(trace_has("DIF_TASA tasa 0: cuenta 250505 tasa 0, valor convertido 0"));
}

}  // namespace
