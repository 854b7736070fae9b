// The number formats of numeric fields, the value formats by side and net, and the NIT
// and third-party forms by the output field's name.
#include <string>

#include "data/tables/emp.h"
#include "data/tables/pro.h"
#include "legal/policyexport/engine.h"
#include "legal/tests/policyexport/fixture.h"
#include "runtime/dates.h"

namespace {

using policytest::Engine;
using policytest::Field;

TEST_F(Engine, NumericWordsByKeyword) {
    struct Case {
        const char* word;
        const char* description;
        int decimals;
        const char* clip;
        const char* expected;  // the field's five columns and what follows them
    } cases[] = {
        {"7", "", 0, "", "00007"},
        {"1.5", "", 2, "", "01.50"},
        {"1.5", "NOPTO", 2, "", " 0150"},
        {"7", "SINZEROS", 0, "", "    7"},
        {"7", "sinzeros", 2, "S", "700"},
        {"7", "SINCEROSIZQ", 0, "", "    7"},
        {"", "%CEROSESP%", 0, "", ""},
        {"7", "%CEROSESP%", 0, "", "00007"},
        {"15", "CONSIGNO", 0, "", "  -15"},
        {"-15", "CONSIGNO", 0, "", "  -15"},
        {"15.7", "CONSIGNO", 0, "", "  -16"},
        {"-1.5", "SIGNO+DEC", 0, "", "-1.50"},
        {"-1.5", "SIGNO+4DEC", 0, "", ".5000"},
        {"-12", "%SIGNO+LEFT%", 0, "", "  -12"},
        {"-12", "%SIGNO+LEFT2%", 0, "", "  -12"},
        {"3", "%RESPCERO%", 0, "", " 3.00"},
        // A number text longer than the width loses its leftmost characters; one wider
        // than its picture is written as "#".
        {"12345", "SIGNO+DEC", 0, "", "45.00"},
        {"12345", "", 2, "", "#####"},
        {"abc", "", 0, "", "00000"},
    };
    line.DOCUMENTO = "";
    for (const Case& c : cases) {
        line.DOCUMENTO = c.word;
        setting("Tosk:ClipValor", c.clip);
        policy({{.column = "DOCUMENTO",
                 .width = 5,
                 .type = "N",
                 .description = c.description,
                 .decimals = c.decimals},
                {.column = "NADA", .width = 1, .defecto = "S", .val_a = "|"}});
        const std::string expected =
            std::string(c.expected) + std::string(5 - std::string(c.expected).size(), ' ') + "|";
        EXPECT_EQ(lay(), expected) << c.word << " " << c.description;
    }
    // The zeros of implied decimals follow the clipped word: cut by the width, kept when
    // the value is clipped.
    line.DOCUMENTO = "7";
    setting("Tosk:ClipValor", "");
    EXPECT_EQ(one({.column = "DOCUMENTO",
                   .width = 5,
                   .type = "N",
                   .description = "SINZEROS",
                   .decimals = 1}),
              "    7");
    // Type "A" words are left as they are.
    EXPECT_EQ(one({.column = "DOCUMENTO", .width = 5, .description = "SINZEROS"}), "7");
}

TEST_F(Engine, ValueFormatsBySideAndNet) {
    struct Case {
        const char* side;
        double db, cr;
        const char* description;
        const char* type;
        const char* expected;
    } cases[] = {
        {"DB", 150, 0, "Tipo_db", "A", "000000000000150"},
        {"CR", 0, 150, "Tipo_db", "A", ""},
        {"CR", 0, 150, "Tipo_cr", "A", "000000000000150"},
        {"DB", 150, 0, "Tipo_cr", "A", ""},
        {"DB", 150, 0, "Tipo_db SIGNO+DEC", "N", "150.00"},
        {"DB", 150, 40, "neto", "A", "000000000000110"},
        {"DB", 150, 40, "netodb", "A", "000000000000110"},
        {"CR", 40, 150, "netodb", "A", ""},
        {"CR", 40, 150, "netodb ABS+2DEC", "A", "0.00"},
        {"CR", 40, 150, "netocr", "A", "000000000000110"},  // no "-": the absolute value
        {"DB", 40, 150, "neto SIGNO+DEC", "N", "-110.00"},
        {"DB", 40, 150, "neto %SIGNO+LEFT%", "A", "-11000"},
        {"DB", 40, 150, "neto %SIGNO+LEFT2%", "A", "-110"},
        {"DB", 40, 150, "%SIGNO%", "A", "-"},
        {"DB", 150, 40, "%SIGNO%", "A", ""},
        {"DB", 40, 150, "%SIGNO%", "N", "000000000000000"},
    };
    for (const Case& c : cases) {
        line.TIPO = c.side;
        line.TIPOTERCERO = "";
        r->tdb = c.db;
        r->tcr = c.cr;
        const std::string got =
            one({.column = "VALOR", .width = 15, .type = c.type, .description = c.description});
        EXPECT_EQ(rt::trim(got), c.expected) << c.side << " " << c.description;
    }
    EXPECT_DOUBLE_EQ(r->TOTAL_CONTROL, 190);
    // The net of a third party of type 31 has the opposite sign.
    r->tdb = 150;
    r->tcr = 40;
    line.TIPOTERCERO = "31";
    const Field net_sap = {
        .column = "VALOR", .width = 15, .type = "N", .description = "%netSAP% SIGNO+DEC"};
    EXPECT_EQ(rt::trim(one(net_sap)), "-110.00");
    line.TIPOTERCERO = "13";
    EXPECT_EQ(rt::trim(one(net_sap)), "110.00");
    // A signed text of 22 characters in a text field of 15 shows only its leading blanks.
    EXPECT_EQ(one({.column = "VALOR", .width = 15, .description = "neto SIGNO+DEC"}), "");
}

class Identity : public Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere emp(EMP), pro(PRO);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.DOCTO_IDENT = "1010000001";
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        PRO.clear();
        PRO.IDTERCERO = "P1";
        PRO.NIT = "900123456";
        PRO.DV = "7";
        ASSERT_TRUE(PRO.add()) << rt::driver_message();
    }
};

TEST_F(Identity, NitFormsByTheFieldsName) {
    struct Case {
        const char* nit;
        const char* name;
        int width;
        const char* expected;
    } cases[] = {
        {"900123456", "NitPunto", 12, "900.123.456"},
        {"9001234567", "nitpunto", 14, "9.001.234.567"},
        {"90012", "NitPunto", 12, "90012"},
        {"900123456", "Nit-DV", 12, "900123456-7"},
        {"1010000001", "Nit-DV", 12, "1010000001"},
        {"800000001", "Nit-DV", 12, "800000001"},
        {"900123456", "Nit+DV", 12, "9001234567"},
        {"900123456", "Nit+DV2", 12, "9001234567"},
        {"1010000001", "Nit+DV", 12, "1010000001"},
        {"900123456", "Nit-DV2", 12, "900123456-7"},
        {"9001234567", "Nit%9%", 12, "001234567"},
        {"900123456", "Nit%9%", 12, "900123456"},
        {"12345", "Nit%0%", 12, "00012345"},
        {"", "Nit%0%", 12, ""},
        {"1010000001", "NitEmp%0%", 12, "00000000"},  // the code E001 reads as 0
        {"123", "NitEmp%0%", 12, "00000123"},
        {"900123456", "NitDer", 12, "   900123456"},
        {"900123456", "NitIzq", 5, "90012"},
        {"900-123", "NitPunto", 12, "900-123"},
        {"900-123", "Nit%0%", 12, "900-123"},
        {"900123456", "Otro", 12, "900123456"},
    };
    for (const Case& c : cases) {
        line.NIT = c.nit;
        EXPECT_EQ(one({.name = c.name, .column = "NIT", .width = c.width}), c.expected)
            << c.name << " " << c.nit;
    }
    // The third party's code has the forms of its own names.
    line.IDTERCERO = "900123456";
    EXPECT_EQ(one({.name = "Idter-DV", .column = "IDTERCERO", .width = 12}), "900123456-7");
    // Wider than its picture: written as "#", traced naming the policy and the field.
    EXPECT_EQ(one({.name = "Idter%0%", .column = "IDTERCERO", .width = 12}), "########");
    EXPECT_TRUE(trace_has("Numero mas ancho que su formato: politica T campo Idter%0%"));
    line.IDTERCERO = "12345";
    EXPECT_EQ(one({.name = "Idter%0%", .column = "IDTERCERO", .width = 12}), "00012345");
    EXPECT_EQ(one({.name = "NitPunto", .column = "IDTERCERO", .width = 12}), "12345");
}

}  // namespace

namespace {

// The dates' pictures give what the general picture routine gives, for every whole number
// they hold and around their bounds.
TEST_F(Engine, TheDatePicturesGiveWhatThePictureRoutineGives) {
    for (const char* picture : {"N02", "N04"}) {
        for (int n = -3; n <= 10003; ++n) {
            for (const double v : {static_cast<double>(n), n + 0.5, n - 0.25}) {
                ASSERT_EQ(DEMLA::policy::pic(*r, v, picture),
                          rt::format_number(v, picture, rt::PictureForm::Policy))
                    << picture << " " << v;
            }
        }
    }
}

}  // namespace
