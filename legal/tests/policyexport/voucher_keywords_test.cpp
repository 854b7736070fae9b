// The alphanumeric defaults of voucher, document and consecutive numbers, and the
// descriptions built from the line's voucher type, period and month.
#include <string>

#include "data/context/installation.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/cbtn.h"
#include "data/tables/mcn.h"
#include "data/tables/vorn.h"
#include "legal/tests/policyexport/fixture.h"
#include "runtime/ui.h"

namespace {

using policytest::Field;

class VoucherKeywords : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        GLO.CIAUSR = "01";
        voucher_type("NOM", "Nómina", "NM");
        voucher_type("HR-1", "NOMINA", "");
        voucher_type("HR-2", "NOMINA", "");
        voucher_type("14", "CIERRE", "");
        MCN.clear();
        MCN.ANO = "2024";
        MCN.MES = "3";
        MCN.ANO_N = "2024";
        MCN.MES_N = "3";
        MCN.PERIODO_N = "1";
        line.MES = "03";
        line.PERIODO_N = "01";
        line.DIA = "15";
    }
    void voucher_type(const char* type, const char* description, const char* prefix) {
        rt::OpenedHere cbt(CBT);
        CBT.clear();
        CBT.COMPANIA = "01";
        CBT.COMPROBANTE = type;
        CBT.DESCRIPCION = description;
        CBT.PREFIJO = prefix;
        ASSERT_TRUE(CBT.add()) << rt::driver_message();
    }
    std::string value(const char* keyword, int width = 30, const char* description = "") {
        return one({.width = width, .description = description, .defecto = "S", .val_a = keyword});
    }
};

TEST_F(VoucherKeywords, AKeywordIsTheWholeDefaultInAnyCase) {
    r->McnDocto = "7";
    for (const char* k : {"nrodocto", "NRODOCTO", "NroDocto", "nrodocto   "}) {
        EXPECT_EQ(value(k, 4), "0007") << k;
    }
    // After other characters it is a constant, printed as written.
    EXPECT_EQ(value("x nrodocto", 12), "x nrodocto");
}

TEST_F(VoucherKeywords, RunningNumbersAndVoucherTexts) {
    r->McnDocto = "7";
    r->Secuencia = "3";
    r->consecutivo = "12";
    r->consecutivo2 = "5";
    r->nrodoctoT = "9";
    r->TOPE = 4;
    r->CBTcns = "0042";
    line.TIPOTERCERO = "31";
    struct Case {
        const char* keyword;
        const char* voucher;
        int width;
        const char* description;
        const char* expected;
    } cases[] = {
        {"nrodocto", "NOM", 4, "", "0007"},
        {"Secuencia", "NOM", 3, "", "003"},
        {"consecutivo", "NOM", 4, "", "0012"},
        {"consecutivo2", "NOM", 2, "", "05"},
        {"NrodoctoTope", "NOM", 3, "", "009"},
        {"ConsecutivoTope", "NOM", 3, "", "004"},
        // The number without its zeros, whatever the row's own description said.
        {"CBTcns_SinZeros", "NOM", 6, "", "42"},
        {"CBTcns_SinZeros", "NOM", 6, "N06", "42"},
        {"CBTDSC", "NOM", 30, "", "Nómina"},
        {"CBT_DESCRIPCION", "NOM", 3, "", "Nóm"},
        {"CBT_PREFIJO", "NOM", 5, "", "NM"},
        // A voucher type missing from CBT: empty texts, the numbers all the same.
        {"CBTDSC", "ZZZ", 30, "", ""},
        {"CBT_PREFIJO", "ZZZ", 5, "", ""},
        {"CBTcnsJD", "NOM", 30, "", "Nómina0042"},
        {"CBTcnsJD", "ZZZ", 30, "", "0042"},
        {"TIPO_DOC", "NOM", 8, "Tipo_Documento", "N"},
        {"TIPO_DOC", "NOM", 8, "", "TIPO_DOC"},
        // The payroll buffer's year, month and period; the closing voucher its accounting
        // year and month.
        {"DESC_CBTE", "NOM", 30, "", "Nómina 20240301"},
        {"DESC_CBTE", "14", 30, "", "CIERRE 202403"},
        {"DoctoPSL", "NOM", 10, "", "20240301"},
        {"consecutivoJD1", "NOM", 10, "", "12000000"},
        {"consecutivoJD2", "NOM", 10, "", "12,0"},
        {"NrodoctoTope2", "NOM", 10, "", "VH9"},
    };
    for (const Case& c : cases) {
        line.COMPROBANTE = c.voucher;
        EXPECT_EQ(value(c.keyword, c.width, c.description), c.expected)
            << c.keyword << " / " << c.voucher;
    }
    line.TIPOTERCERO = "13";
    EXPECT_EQ(value("TIPO_DOC", 8, "Tipo_Documento"), "");
}

TEST_F(VoucherKeywords, DescriptionsByFortnightMonthAndYear) {
    struct Case {
        const char* keyword;
        const char* voucher;
        const char* period;
        const char* day;
        const char* month;
        const char* expected;
    } cases[] = {
        {"DESC_CBTE1", "HR-1", "01", "15", "03", "NOMINA 15 MARZO 2024"},
        {"DESC_CBTE1", "HR-1", " 1", "15", "03", "NOMINA 15 MARZO 2024"},
        {"DESC_CBTE1", "HR-1", "02", "30", "03", "NOMINA 30 MARZO 2024"},
        {"DESC_CBTE1", "HR-2", "02", "30", "03", "NOMINA MARZO 2024"},
        {"DESC_CBTE2", "NOM", "01", "15", "03", "Nómina 1Q MARZO 2024"},
        {"DESC_CBTE2", "nom", "02", "30", "12", "Nómina 2Q DICIEMBRE 2024"},
        {"DESC_CBTE2", "HR-1", "01", "15", "03", "NOMINA MARZO 2024"},
        // A month that is no month code is written itself.
        {"DESC_CBTE2", "NOM", "01", "15", "13", "Nómina 1Q 13 2024"},
    };
    for (const Case& c : cases) {
        line.COMPROBANTE = c.voucher;
        line.PERIODO_N = c.period;
        line.DIA = c.day;
        line.MES = c.month;
        EXPECT_EQ(value(c.keyword), c.expected) << c.keyword << " / " << c.voucher;
    }
}

TEST_F(VoucherKeywords, MonthOfTheLastMonthKeywordOnTheLine) {
    line.MES = "05";
    policy({{.name = "A", .width = 25, .defecto = "S", .val_a = "DESC_CBTE2"},
            {.name = "B", .width = 12, .defecto = "S", .val_a = "DESC_CBTE3"}});
    // The value's leading blank goes with the trim every default takes.
    EXPECT_EQ(lay(), "Nómina 1Q MAYO 2024      MAYO 2024");
    // On a voucher outside the payroll's the field is blank.
    line.COMPROBANTE = "HR-1";
    EXPECT_EQ(lay(), "NOMINA MAYO 2024");
}

TEST_F(VoucherKeywords, OneShotSwitchesUntilTheDriverResetsThem) {
    // "X" once, blank afterwards, again after the switch is cleared.
    EXPECT_EQ(value("FIJOX", 1), "X");
    EXPECT_EQ(value("FIJOX", 1), "");
    r->X = "0";
    EXPECT_EQ(value("FIJOX", 1), "X");
    // The line consecutive starts again at the first use only.
    r->consecutivo = "7";
    EXPECT_EQ(value("consecutivoI", 4), "0000");
    r->consecutivo = "7";
    EXPECT_EQ(value("consecutivoI", 4), "0007");
    // One reference number drawn, then reused; the fortnight code follows the period.
    r->CNSREF = 1;
    line.ANO = "2024";
    line.MES = "3";
    const std::string first = value("REFERENCIA");
    ASSERT_EQ(first.rfind("202403_02-", 0), 0u) << first;
    const std::string number = first.substr(10);
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(r->CNSREF, 0);
    line.PERIODO_N = "02";
    EXPECT_EQ(value("REFERENCIA"), "202403_04-" + number);
}

TEST_F(VoucherKeywords, ExportVoucherNumberDrawnOnceWhenNumberedByVoucher) {
    TOSK::MOD.COMPROBANTE = "NOM";
    TOSK::MOD.ANO_A = "2024";
    // Native mode 1 draws none.
    setting("Tosk:CnsxCbte", "s");
    r->NATIVA = 1;
    EXPECT_EQ(value("CBTcns", 6), "");
    r->NATIVA = 0;
    setting("Tosk:CnsxCbte", "N");
    EXPECT_EQ(value("CBTcns", 6), "");
    setting("Tosk:CnsxCbte", "S");
    const std::string drawn = value("CBTcns", 6);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(value("CBTcns", 6), drawn);
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM CBTN WHERE COMPROBANTE = 'NOM'"), "1");
    TOSK::MOD.COMPROBANTE = "";
}

}  // namespace

namespace {

class VoucherNumbers : public VoucherKeywords {
  protected:
    void SetUp() override {
        VoucherKeywords::SetUp();
        GLO.USUARIO = "ana";
        numbered("NOM", "20240101", 5);
        numbered("NOM", "20240201", 12);
        line.ANO = "2024";
        line.ANO_N = "2024";
        line.MES_N = "03";
        line.PERIODO_N = "01";
    }
    void numbered(const char* type, const char* key, int number) {
        rt::OpenedHere cbtn(CBTN);
        CBTN.clear();
        CBTN.COMPANIA = "01";
        CBTN.COMPROBANTE = type;
        CBTN.ANO = key;
        CBTN.CONSECUTIVO = number;
        ASSERT_TRUE(CBTN.add()) << rt::driver_message();
    }
    static std::string rows(const char* where = "1 = 1") {
        return testkit::query_value(std::string("SELECT COUNT(*) FROM CBTN WHERE ") + where);
    }
};

TEST_F(VoucherNumbers, APeriodTakesTheYearsHighestPlusOneOnceAndKeepsIt) {
    EXPECT_EQ(value("CBTcnsCtrol", 4), "13");
    EXPECT_EQ(rows(), "3");
    EXPECT_EQ(rows("ANO = '20240301' AND CONSECUTIVO = 13 AND COMPANIA = '01' AND "
                   "COMPROBANTE = 'NOM' AND USUARIO = 'ana'"),
              "1");
    // Later lines reuse the number without a row.
    EXPECT_EQ(value("CBTcnsCtrol", 4), "13");
    EXPECT_EQ(rows(), "3");
    // A rerun of the numbered period reads its number back.
    fresh_run();
    EXPECT_EQ(value("CBTcnsCtrol", 4), "13");
    EXPECT_EQ(rows(), "3");
    // A year without rows starts at 1.
    fresh_run();
    line.ANO_N = "2025";
    EXPECT_EQ(value("CBTcnsCtrol", 4), "01");
    EXPECT_EQ(rows("ANO = '20250301' AND CONSECUTIVO = 1"), "1");
}

TEST_F(VoucherNumbers, WidthOfTheNumberByVoucherType) {
    struct Case {
        const char* voucher;
        const char* expected;
    } cases[] = {{"PE1", "0007"}, {"pes", "0007"}, {"PL2", "0007"}, {"NOM", "07"}, {"HR-1", "07"}};
    for (const Case& c : cases) {
        fresh_run();
        r->CBTcns = "7";
        line.COMPROBANTE = c.voucher;
        EXPECT_EQ(value("CBTcnsCtrol", 6), c.expected) << c.voucher;
    }
}

TEST_F(VoucherNumbers, AFailedStatementStopsAndNumbersNothing) {
    testkit::query("DROP TABLE CBTN");
    const long before = stops();
    EXPECT_EQ(value("CBTcnsCtrol", 4), "00");
    EXPECT_EQ(stops(), before + 1);
    EXPECT_EQ(r->CBTcns, "");
}

TEST_F(VoucherNumbers, TheFileIsNamedOnceWithASafeName) {
    setting("TOSK:CambiaNomPl", "S");
    line.DIVISION = "A/B";
    EXPECT_EQ(value("CBTcnsCtrol", 4), "13");
    EXPECT_EQ(r->S("TOSK:NomPlano"), "NOMA_B1324");
    EXPECT_EQ(r->S("TOSK:CompaniaSap"), "A/B");
    line.DIVISION = "C";
    value("CBTcnsCtrol", 4);
    EXPECT_EQ(r->S("TOSK:NomPlano"), "NOMA_B1324");
    // The detail keyword names it by voucher type and period, also once.
    fresh_run();
    setting("TOSK:CambiaNomPl", "S");
    r->nrodoctoT = "9";
    line.MES = "3";
    EXPECT_EQ(value("DetalleEsp"), "NOM2024301_9");
    EXPECT_EQ(r->S("TOSK:NomPlano"), "NOM2024301");
    line.COMPROBANTE = "HR-1";
    EXPECT_EQ(value("DetalleEsp"), "HR-12024301_9");
    EXPECT_EQ(r->S("TOSK:NomPlano"), "NOM2024301");
    // Without the switch no name is given.
    fresh_run();
    setting("TOSK:CambiaNomPl", "N");
    value("DetalleEsp");
    EXPECT_EQ(r->S("TOSK:NomPlano"), "");
}

TEST_F(VoucherNumbers, TheNameReachesTheWebRequestsRowAndTheScreenFieldNamesIt) {
    rt::OpenedHere vorn(VORN);
    VORN.clear();
    VORN.CNSVORN = 41;
    ASSERT_TRUE(VORN.add()) << rt::driver_message();
    auto row = [] {
        VORN.clear();
        VORN.CNSVORN = 41;
        if (!VORN.get(VORN.VORNLLAVE0)) return std::string("sin fila");
        return VORN.NOMBRE1.clip() + "|" + VORN.NOMBRE2.clip() + "|" + VORN.NOMBRE3.clip() + "|" +
               VORN.NOMBRE4.clip();
    };
    const std::int32_t web = WEP.ID_WEB;
    WEP.ID_WEB = 41;
    // The screen field, as a number of the voucher's width, with the division and the year.
    TOSK::MOD.CAMPO_PANTALLA = "5";
    setting("TOSK:MnjCampPantalla", "s");
    setting("TOSK:CambiaNomPl", "S");
    line.DIVISION = "A/B";
    EXPECT_EQ(value("CAMPO_PANTALLA_1", 4), "05");
    EXPECT_EQ(r->S("TOSK:NomPlano"), "NOMA_B0524");
    EXPECT_EQ(row(), "NOMA|_B05|24|");
    // Named once: a later line leaves the name.
    line.DIVISION = "C";
    TOSK::MOD.CAMPO_PANTALLA = "6";
    value("CAMPO_PANTALLA_1", 4);
    EXPECT_EQ(row(), "NOMA|_B05|24|");
    // Without the screen-field switch the keyword is its own text, and without the naming
    // switch nothing is named.
    fresh_run();
    setting("TOSK:CambiaNomPl", "N");
    EXPECT_EQ(value("CAMPO_PANTALLA_1", 20), "CAMPO_PANTALLA_1");
    // A request without its row: the run goes on and the name is kept in the run only.
    fresh_run();
    WEP.ID_WEB = 42;
    setting("TOSK:CambiaNomPl", "S");
    r->nrodoctoT = "9";
    EXPECT_EQ(value("DetalleEsp"), "NOM20240301_9");
    EXPECT_EQ(r->S("TOSK:NomPlano"), "NOM20240301");
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VORN"), "1");
    WEP.ID_WEB = web;
    TOSK::MOD.CAMPO_PANTALLA = "";
}

}  // namespace
