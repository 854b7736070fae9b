// The base, factor, concept and fiscal-code columns' keywords: the filters by the concept
// and account a description names, the factor's text, the withholding variable and the
// concept's descriptions.
#include <string>

#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "demo/conceptvars.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

class Conditions : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere cpt(CPT), emp(EMP);
        concept_row("0105", "Horas extra", "HE");
        concept_row("0106", "Dominicales", "Dias");
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.APELLIDO = "Gómez";
        EMP.NOMBRE = "Ana";
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        ASSERT_TRUE(demo::put_concept_variable({"0105", "NO", "NO", "Tosk:RfteEXP", "rf05"}));
    }
    static void concept_row(const char* code, const char* description, const char* short_text) {
        CPT.clear();
        CPT.CONCEPTO = code;
        CPT.DESCRIPCION = description;
        CPT.DES_CORTA = short_text;
        ASSERT_TRUE(CPT.add()) << rt::driver_message();
    }
    struct Line {
        const char* column = "";
        const char* description = "";
        const char* concept_code = "0105";
        const char* account = "510506";
        double base = 1234.5;
        const char* day = "15";
        double factor = 0;
        const char* val_a = "";
        const char* side = "DB";
        const char* fiscal = "";
        const char* voucher = "NOM";
        const char* employee = "E001";
        const char* expected = "";
    };
    void check(const Line* cases, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const Line& c = cases[i];
            line.CONCEPTO = c.concept_code;
            line.COD_CONTABLE = c.account;
            line.BASE = c.base;
            line.DIA = c.day;
            line.FACTOR = c.factor;
            line.TIPO = c.side;
            line.COD_FISCAL = c.fiscal;
            line.COMPROBANTE = c.voucher;
            line.EMPLEADO = c.employee;
            line.PERIODO_N = "1";
            line.MES = "01";
            EXPECT_EQ(one({.column = c.column,
                           .width = 20,
                           .description = c.description,
                           .val_a = c.val_a}),
                      c.expected)
                << c.column << " " << c.description << " | cpt " << c.concept_code << " cta "
                << c.account << " base " << c.base << " dia " << c.day << " factor " << c.factor
                << " " << c.side << " fiscal " << c.fiscal << " " << c.voucher;
        }
    }
};

TEST_F(Conditions, BaseAndFactorFilteredByTheConceptAndAccountNamed) {
    const Line cases[] = {
        // The whole base, halves away from zero.
        {.column = "BASE", .description = "%CONFILT% 0105 0110", .expected = "1235"},
        {.column = "BASE",
         .description = "%CONFILT% 0105 0110",
         .concept_code = "0200",
         .expected = ""},
        {.column = "BASE", .description = "%CONFILT1% 0105", .expected = ""},
        {.column = "BASE",
         .description = "%CONFILT1% 0105 %CONDBASE1% %CONDBASE2%",
         .expected = ""},
        {.column = "BASE", .description = "%CONFILT1% 0105 510506", .expected = "1235"},
        {.column = "BASE",
         .description = "%CONFILT1% 0105 510506 %CONDBASE2%",
         .base = 1001,
         .day = "30",
         .expected = "501"},
        {.column = "BASE",
         .description = "%CONFILT1% 0105 510506 %CONDBASE2%",
         .base = 1001,
         .day = "15",
         .expected = "1001"},
        {.column = "BASE",
         .description = "%CONFILT1% 0105 510506 %CONDBASE1%",
         .day = "27",
         .expected = "1"},
        {.column = "BASE",
         .description = "%CONFILT1% 0105 510506 %CONDBASE1%",
         .base = 100.4,
         .day = "28",
         .expected = "99"},
        {.column = "BASE", .description = "%CONFILT2% 0105 510506", .expected = "RFSE"},
        {.column = "BASE",
         .description = "%CONFILT2% 0105 510506",
         .val_a = "R-07",
         .expected = "R-07"},
        {.column = "BASE", .description = "%CONFILT2% 0105", .expected = ""},
        // A line without a concept is named by no description.
        {.column = "BASE", .description = "%CONFILT% 0105", .concept_code = "", .expected = ""},
        // The hundredths are cut from the factor's decimal value, never from a binary one.
        {.column = "FACTOR",
         .description = "%FACTOR_COND% 0105 510506",
         .factor = 2.25,
         .expected = "2.25"},
        {.column = "FACTOR",
         .description = "%FACTOR_COND% 0105 510506",
         .factor = 1.15,
         .expected = "1.15"},
        {.column = "FACTOR",
         .description = "%FACTOR_COND% 0105 510506",
         .factor = 1.157,
         .expected = "1.15"},
        {.column = "FACTOR",
         .description = "%FACTOR_COND% 0105 510506",
         .factor = 1.5,
         .expected = "1.50"},
        {.column = "FACTOR",
         .description = "%FACTOR_COND% 0105 510506",
         .factor = 4.35,
         .expected = "4.35"},
        {.column = "FACTOR",
         .description = "%FACTOR_COND% 0105 510506",
         .factor = 2.25,
         .val_a = "/100",
         .expected = " 0.02"},
        {.column = "FACTOR", .description = "%FACTOR_COND% 0105", .factor = 2.25, .expected = ""},
    };
    check(cases, std::size(cases));
}

TEST_F(Conditions, AFactorWiderThanItsPictureIsMarkedAndTraced) {
    // No digit is dropped silently: the picture's form for a number wider than it, and one
    // trace line naming the policy and the field.
    struct Case {
        double factor;
        const char* val_a;
        const char* expected;
    } cases[] = {{123.45, "", "##.45"}, {1234567, "/100", "#####"}};
    for (const Case& c : cases) {
        line.CONCEPTO = "0105";
        line.COD_CONTABLE = "510506";
        line.FACTOR = c.factor;
        const std::size_t before = trace().size();
        EXPECT_EQ(one({.name = "Factor",
                       .column = "FACTOR",
                       .width = 10,
                       .description = "%FACTOR_COND% 0105 510506",
                       .val_a = c.val_a}),
                  c.expected);
        EXPECT_EQ(trace_count("Numero mas ancho que su formato: politica T campo Factor", before),
                  1)
            << c.factor;
    }
}

TEST_F(Conditions, ConceptAndFiscalCodeDescriptions) {
    const Line cases[] = {
        {.column = "CONCEPTO", .description = "CptRfte", .side = "DB", .expected = ""},
        {.column = "CONCEPTO", .description = "CptRfte", .side = "CR", .expected = "RF05"},
        {.column = "CONCEPTO",
         .description = "CptRfte",
         .concept_code = "0106",
         .side = "CR",
         .expected = ""},
        {.column = "CONCEPTO", .description = "%DESC_CPT%", .expected = "Horas extra"},
        {.column = "CONCEPTO",
         .description = "%DESC_CPT% %2505050101%",
         .account = "2505050101",
         .expected = "NOMINA  1 DE ENERO"},
        {.column = "CONCEPTO",
         .description = "%DESC_CPT% %2505050101%",
         .account = "250505",
         .expected = "Horas extra"},
        {.column = "CONCEPTO", .description = "%DESC_CPT%", .concept_code = "0999", .expected = ""},
        {.column = "CONCEPTO", .description = "%CONDI_CTA%", .expected = "Horas extra"},
        {.column = "CONCEPTO", .description = "%CONDI_CTA% %510506%", .expected = "Gómez Ana"},
        {.column = "CONCEPTO",
         .description = "%CONDI_CTA% %510506%",
         .employee = "E999",
         .expected = "Horas extra"},
        {.column = "COD_FISCAL",
         .description = "%CONDI_CODFISCAL%",
         .fiscal = "0100",
         .expected = "0100-"},
        {.column = "COD_FISCAL",
         .description = "%CONDI_CODFISCAL%",
         .fiscal = "0105",
         .expected = "0105-Horas extra"},
        {.column = "COD_FISCAL",
         .description = "%CONDI_CODFISCAL%",
         .fiscal = "0105",
         .voucher = "SSS",
         .expected = "HE"},
        {.column = "COD_FISCAL",
         .description = "%CONDI_CODFISCAL%",
         .fiscal = "0106",
         .voucher = "SSS",
         .expected = "0106-Dominicales"},
        {.column = "COD_FISCAL",
         .description = "%CONDI_CODFISCAL% %SOLODESC%",
         .fiscal = "0105",
         .voucher = "SSS",
         .expected = "Horas extra"},
        {.column = "COD_FISCAL",
         .description = "%CONDI_CODFISCAL% %510506%",
         .fiscal = "0105",
         .expected = "Horas extra"},
    };
    check(cases, std::size(cases));
}

}  // namespace
