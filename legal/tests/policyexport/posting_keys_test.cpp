// The posting-key, indicator, division, payment, currency and value columns' keywords, and
// the loan, month, side and employee-code columns' routines.
#include <string>

#include "data/tables/dts.h"
#include "data/tables/emp.h"
#include "data/tables/fpf.h"
#include "data/tables/hip.h"
#include "data/tables/hsl.h"
#include "data/tables/vsv.h"
#include "legal/tests/policyexport/fixture.h"

namespace {

using policytest::Field;

// The rows added here give each lookup something to find: employee E001 with a salary in USD,
// payment form T, division D1, and the loans L1 and L2. Tests point the line at those keys or at
// absent ones such as E999, D9 and L9, and compare the laid field with the expected word.
class ColumnKeywords : public policytest::Engine {
  protected:
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere emp(EMP), fpf(FPF), dts(DTS), hsl(HSL), hip(HIP);
        EMP.clear();
        EMP.EMPLEADO = "E001";
        // The payment-form cases match the line's NIT against this number; Line's default NIT,
        // 900123456, belongs to no employee added here.
        EMP.DOCTO_IDENT = "1010000001";
        EMP.F_ULT_SALAR = rt::make_date(1, 1, 2024);
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        HSL.clear();
        HSL.EMPLEADO = "E001";
        HSL.F_AUMENTO = rt::make_date(1, 1, 2024);
        HSL.SALARIO = 3000;
        HSL.MONEDA = "USD";
        // This flag makes the salary's own currency count. With 0 the currency test expects COP
        // for the same row, although MONEDA still says USD.
        HSL.OTRAMND = 1;
        ASSERT_TRUE(HSL.add()) << rt::driver_message();
        FPF.clear();
        FPF.FORMAPAGO = "T";
        FPF.DESCRIPCION = "Transferencia";
        ASSERT_TRUE(FPF.add()) << rt::driver_message();
        DTS.clear();
        DTS.INDICE = "DIVISION";
        DTS.CODIGO = "D1";
        DTS.SUBGRUPO_CONTABLE = "SC1";
        ASSERT_TRUE(DTS.add()) << rt::driver_message();
        HIP.clear();
        HIP.N_PRESTAMO = "L1";
        HIP.F_PRESTAMO = rt::make_date(2, 5, 2023);
        HIP.OBSERVACION = "Vivienda";
        ASSERT_TRUE(HIP.add()) << rt::driver_message();
        // Clearing first keeps L1's date and observation out of L2, which has to stay without a
        // loan date for the case that falls back to the loan number.
        HIP.clear();
        HIP.N_PRESTAMO = "L2";
        ASSERT_TRUE(HIP.add()) << rt::driver_message();
        // With a country currency of "N" or blank, the salary-currency keyword gives an empty
        // field, so the fixture starts with it switched on.
        setting("Tosk:MonedaPais", "COP");
    }
    // A case names just what differs from a plain debit line. Designated initialisers must follow
    // the order of these members, so a new member's place decides where cases may write it, and
    // its default has to suit the cases that leave it out.
    struct Line {
        const char* column = "";
        const char* description = "";
        const char* type = "";
        const char* side = "DB";
        const char* fiscal = "";
        const char* indicator = "";
        const char* division = "";
        const char* payment = "";
        const char* nit = "900123456";
        const char* val_a = "";
        const char* expected = "";
    };
    // Writes the seven line fields below anew for each case, defaults included, so nothing set by
    // one case is left for the next. A mismatch is reported with the whole case and the loop goes
    // on.
    void check(const Line* cases, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const Line& c = cases[i];
            line.TIPOTERCERO = c.type;
            line.TIPO = c.side;
            line.COD_FISCAL = c.fiscal;
            line.IND_APLICA = c.indicator;
            line.DIVISION = c.division;
            line.FORMAPAGO = c.payment;
            line.NIT = c.nit;
            // The width is 20 for all cases, wide enough for the longest expected word, the
            // 17-character value; a shorter result such as "Transferen" is therefore cut by the
            // keyword and not by the field.
            EXPECT_EQ(one({.column = c.column,
                           .width = 20,
                           .description = c.description,
                           .val_a = c.val_a}),
                      c.expected)
                << c.column << " " << c.description << " | tipo " << c.type << " " << c.side
                << " fiscal " << c.fiscal << " ind " << c.indicator << " div " << c.division
                << " fp " << c.payment << " nit " << c.nit;
        }
    }
    // Counts rows whose name equals the key exactly, so a "%" in it is a plain character. The key
    // is placed between quotes in the statement text, which is why a caller must pass a quote
    // already doubled.
    long parameters(const std::string& key) {
        return std::stol(
            testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = '" + key + "'"));
    }
};

// A key that belongs to the other side is swapped for its partner, and one already on the line's
// side stays. With %CLAVESAP% a debit line turns 31 into 21, 39 into 29 and 50 into 40; a credit
// line turns 21 into 31, 29 into 39 and 40 into 50. A key outside the pairs, such as 13, passes
// through.
TEST_F(ColumnKeywords, PostingKeysByTheLinesSide) {
    const Line cases[] = {
        {.column = "TIPOTERCERO", .description = "%CLAVESAP%", .type = "31", .expected = "21"},
        {.column = "TIPOTERCERO",
         .description = "%CLAVESAP%",
         .type = "31",
         .side = "CR",
         .expected = "31"},
        {.column = "TIPOTERCERO",
         .description = "%CLAVESAP%",
         .type = "40",
         .side = "CR",
         .expected = "50"},
        {.column = "TIPOTERCERO", .description = "%CLAVESAP%", .type = "39", .expected = "29"},
        {.column = "TIPOTERCERO",
         .description = "%CLAVESAP%",
         .type = "39",
         .side = "CR",
         .expected = "39"},
        {.column = "TIPOTERCERO",
         .description = "%CLAVESAP%",
         .type = "21",
         .side = "CR",
         .expected = "31"},
        {.column = "TIPOTERCERO",
         .description = "%CLAVESAP%",
         .type = "29",
         .side = "CR",
         .expected = "39"},
        {.column = "TIPOTERCERO", .description = "%CLAVESAP%", .type = "50", .expected = "40"},
        {.column = "TIPOTERCERO", .description = "%CLAVESAP%", .type = "13", .expected = "13"},
        {.column = "TIPOTERCERO", .description = "%CLAVESAP3%", .type = "31", .expected = "31"},
        {.column = "TIPOTERCERO",
         .description = "%CLAVESAP3%",
         .type = "31",
         .side = "CR",
         .expected = "31"},
        {.column = "TIPOTERCERO", .description = "%CLAVESAP3%", .type = "50", .expected = "40"},
        {.column = "TIPOTERCERO",
         .description = "%CLAVESAP3%",
         .type = "40",
         .side = "CR",
         .expected = "50"},
        {.column = "COD_FISCAL", .description = "%CLAVESAP2%", .fiscal = "31", .expected = "21"},
        {.column = "COD_FISCAL",
         .description = "%CLAVESAP2%",
         .side = "CR",
         .fiscal = "40",
         .expected = "50"},
        {.column = "COD_FISCAL", .description = "%CLAVESAP2%", .fiscal = "39", .expected = "39"},
    };
    // The variants differ in what they leave alone. %CLAVESAP3% swaps 40 and 50 but keeps 31 on a
    // debit line. %CLAVESAP2% works on COD_FISCAL and turns 31 into 21 on a debit line, yet leaves
    // 39 as it is where %CLAVESAP% would give 29.
    check(cases, std::size(cases));
}

// Each keyword belongs to one column and reads its own part of the line. The profile depends on
// indicator and type: indicator 7 gives LIBRANZNOM for type l1 and GENERAL for X, while indicator
// 2 with type S gives nothing. %Compania2% drops the leading zero of 05, and %Cod_compania%
// fetches SUBGRUPO_CONTABLE from the division's DTS row, or nothing when D9 has none.
TEST_F(ColumnKeywords, ProfilesCompaniesPaymentFormsAndValuesOfOneType) {
    const Line cases[] = {
        {.column = "IND_APLICA",
         .description = "%PERFIL_DYNAMICS%",
         .type = "X",
         .indicator = "7",
         .expected = "GENERAL"},
        {.column = "IND_APLICA",
         .description = "%PERFIL_DYNAMICS%",
         .type = "l1",
         .indicator = "7",
         .expected = "LIBRANZNOM"},
        {.column = "IND_APLICA",
         .description = "%PERFIL_DYNAMICS%",
         .type = "S",
         .indicator = "2",
         .expected = ""},
        {.column = "IND_APLICA",
         .description = "%DESCRIP_DYNAMICS%",
         .indicator = "4",
         .expected = "Banco"},
        {.column = "IND_APLICA",
         .description = "%DESCRIP_DYNAMICS%",
         .indicator = "9",
         .expected = "Contabilidad"},
        {.column = "DIVISION", .description = "%Compania2%", .division = "1", .expected = "1"},
        {.column = "DIVISION", .description = "%Compania2%", .division = "05", .expected = "5"},
        {.column = "DIVISION",
         .description = "%Cod_compania%",
         .division = "D1",
         .expected = "SC1"},
        {.column = "DIVISION", .description = "%Cod_compania%", .division = "D9", .expected = ""},
        // The transfer's "T" is compared as written.
        {.column = "N_CHEQUE", .description = "FORMA_PAGOAX", .payment = "t", .expected = "01"},
        {.column = "N_CHEQUE", .description = "FORMA_PAGOAX", .payment = "T", .expected = "255"},
        {.column = "N_CHEQUE", .description = "%FORMA_PAGOAX2%", .payment = "T", .expected = "255"},
        {.column = "FORMA_PAGO",
         .description = "%FORMA_PAGOAX2%",
         .indicator = "7",
         .payment = "T",
         .nit = "1010000001",
         .expected = "Transferencia"},
        {.column = "FORMA_PAGO",
         .description = "%FORMA_PAGOAX2%",
         .indicator = "7",
         .payment = "T",
         .expected = "Transferen"},
        {.column = "FORMA_PAGO",
         .description = "%FORMA_PAGOAX2%",
         .indicator = "7",
         .payment = "Q",
         .nit = "1010000001",
         .expected = ""},
        {.column = "FORMA_PAGO",
         .description = "%FORMA_PAGOAX2%",
         .indicator = "2",
         .payment = "T",
         .nit = "1010000001",
         .expected = ""},
        {.column = "VALOR",
         .description = "%TIPO_TERCEROEXC0%",
         .type = "EXC0",
         .expected = "000000001234.5000"},
        {.column = "VALOR", .description = "%TIPO_TERCEROEXC0%", .type = "13", .expected = ""},
        {.column = "VALOR", .description = "%TIPO_TERCEROEXC02%", .type = "EXC0", .expected = "0"},
        {.column = "VALOR", .description = "%TIPO_TERCEROEXC02%", .type = "EXC", .expected = ""},
    };
    // For FORMA_PAGO the NIT decides the length: 1010000001 is E001's document and gives the full
    // "Transferencia", another NIT gives its first ten characters. A form without an FPF row, or
    // indicator 2, gives an empty field. The VALOR keywords compare the type as a whole: EXC0
    // gives the value or a "0", while 13 and EXC give nothing.
    check(cases, std::size(cases));
}

// The line's own currency wins, as EUR does. Otherwise the salary's currency is used when its flag
// is set, and the country's when the flag is 0 or the employee has no salary row. The keyword may
// stand inside longer text and in lower case.
TEST_F(ColumnKeywords, TheSalaryCurrencyOfTheLinesEmployee) {
    struct Case {
        const char* country;
        std::int16_t other_currency;
        const char* line_currency;
        const char* employee;
        const char* val_a;
        const char* expected;
    } cases[] = {
        {"COP", 1, "", "E001", "HSL:MONEDA", "USD"},
        {"COP", 1, "", "E001", "moneda de hsl:moneda", "USD"},
        {"COP", 0, "", "E001", "HSL:MONEDA", "COP"},
        {"COP", 1, "", "E999", "HSL:MONEDA", "COP"},
        // The line's own currency, another default value, or the feature off: never acts.
        {"COP", 1, "EUR", "E001", "HSL:MONEDA", "EUR"},
        {"COP", 1, "", "E001", "MONEDA", ""},
        {"N", 1, "", "E001", "HSL:MONEDA", ""},
        {"", 1, "", "E001", "HSL:MONEDA", ""},
    };
    for (const Case& c : cases) {
        // There is no WHERE, so all salary rows change; the fixture adds just E001's. Flag and
        // country are written again for each case because both outlive it in the database.
        testkit::query("UPDATE HSL SET OTRAMND = " + std::to_string(c.other_currency));
        setting("Tosk:MonedaPais", c.country);
        line.MONEDA = c.line_currency;
        line.EMPLEADO = c.employee;
        EXPECT_EQ(one({.column = "MONEDA", .width = 3, .val_a = c.val_a}), c.expected)
            << c.country << " " << c.other_currency << " [" << c.line_currency << "] " << c.employee
            << " " << c.val_a;
    }
}

// The parameter's name is "Tosk:TIPOTERCERO" followed by the line's type. The first field that
// needs it creates the row with a blank value, for a user to fill in; later runs must read that
// row and not add a second.
TEST_F(ColumnKeywords, EachTypeOfThirdPartyHasItsOwnParameterCreatedBlankOnce) {
    const Field f{.column = "TIPOTERCERO", .width = 12, .description = "%TIPOTERCEROAX%"};
    line.TIPOTERCERO = "77";
    EXPECT_EQ(one(f), "");
    EXPECT_EQ(parameters("Tosk:TIPOTERCERO77"), 1);
    testkit::query("UPDATE VSV SET DATO = 'Vendor' WHERE IDVARIABLE = 'Tosk:TIPOTERCERO77'");
    // The test expects the edited value from the next run on, and makes no claim about the run
    // that created the row.
    fresh_run();
    EXPECT_EQ(one(f), "Vendor");
    EXPECT_EQ(parameters("Tosk:TIPOTERCERO77"), 1);
    // A type holding a quote or a "%" names a parameter of that text and changes no
    // statement: no other parameter is read or written.
    const long all = std::stol(testkit::query_value("SELECT COUNT(*) FROM VSV"));
    // Each type is laid in two runs: the first has to create the parameter, the second has to find
    // it again. If the quote or the "%" spoiled the search, the second run would add another row
    // and the total would pass all + 2.
    for (const char* type : {"O'%", "%"}) {
        line.TIPOTERCERO = type;
        fresh_run();
        EXPECT_EQ(one(f), "") << type;
        fresh_run();
        EXPECT_EQ(one(f), "") << type;
    }
    // The stored name holds one quote; it is doubled here for the statement that parameters()
    // builds.
    EXPECT_EQ(parameters("Tosk:TIPOTERCEROO''%"), 1);
    EXPECT_EQ(parameters("Tosk:TIPOTERCERO%"), 1);
    EXPECT_EQ(std::stol(testkit::query_value("SELECT COUNT(*) FROM VSV")), all + 2);
    // A "%" taken as a pattern would match this row too, so its unchanged value shows that the
    // type was compared as plain text.
    EXPECT_EQ(testkit::query_value("SELECT DATO FROM VSV WHERE IDVARIABLE = 'Tosk:TIPOTERCERO77'"),
              "Vendor");
}

// A loan keyword gives the year of the loan's date or its observation; when the row or the date is
// missing, the loan number stays, as with L9 and L2. With both loan keywords present the year is
// what remains. %MES_LETRA% spells out month 01 but leaves 13 as digits, and without the keyword a
// month of 3 is padded to 03.
TEST_F(ColumnKeywords, LoanMonthSideAndEmployeeCode) {
    // Cases are filled by position, so a member added or moved here shifts the meaning of the
    // values in each row.
    struct Case {
        const char* column;
        const char* name;
        int width;
        const char* type;
        const char* description;
        const char* loan;
        const char* month;
        const char* side;
        double debits, credits;
        const char* employee;
        const char* nit;
        const char* expected;
    } cases[] = {
        {"N_PRESTAMO", "", 10, "A", "%PRESTAMO_F%", "", "12", "DB", 0, 0, "", "", ""},
        {"N_PRESTAMO", "", 10, "A", "%PRESTAMO_F%", "L1", "12", "DB", 0, 0, "", "", "2023"},
        {"N_PRESTAMO", "", 10, "A", "%PRESTAMO_F%", "L9", "12", "DB", 0, 0, "", "", "L9"},
        // A loan without its date keeps its number.
        {"N_PRESTAMO", "", 10, "A", "%PRESTAMO_F%", "L2", "12", "DB", 0, 0, "", "", "L2"},
        {"N_PRESTAMO", "", 10, "A", "%PRESTAMO_S%", "L1", "12", "DB", 0, 0, "", "", "Vivienda"},
        {"N_PRESTAMO", "", 10, "A", "%PRESTAMO_S%", "L9", "12", "DB", 0, 0, "", "", "L9"},
        {"N_PRESTAMO", "", 10, "A", "%PRESTAMO_S% %PRESTAMO_F%", "L1", "12", "DB", 0, 0, "", "",
         "2023"},
        {"MES", "", 10, "A", "%MES_LETRA%", "", "13", "DB", 0, 0, "", "", "13"},
        {"MES", "", 10, "A", "%mes_letra%", "", "01", "DB", 0, 0, "", "", "ENERO"},
        {"MES", "", 10, "A", "", "", "3", "DB", 0, 0, "", "", "03"},
        // The net's side word is the policy's, as written.
        {"TIPO", "", 10, "A", "%neto%", "", "12", "DB", 100, 100, "", "", "Ha"},
        {"TIPO", "", 10, "A", "neto", "", "12", "CR", 100.01, 100, "", "", "De"},
        {"TIPO", "", 1, "A", "%NETO%", "", "12", "CR", 100.01, 100, "", "", "D"},
        // Both words: the whole description is compared, so neither rule applies.
        {"TIPO", "", 10, "A", "%neto% %Signeto%", "", "12", "CR", 100.01, 100, "", "", "HABER"},
        {"TIPO", "", 10, "A", "signotipo", "", "12", "CR", 0, 0, "", "", "-"},
        {"TIPO", "", 10, "A", "SignoTipo", "", "12", "DB", 0, 0, "", "", ""},
        {"TIPO", "", 10, "A", "%Signeto%", "", "12", "DB", 100, 100, "", "", "-"},
        {"TIPO", "", 10, "A", "%Signeto%", "", "12", "CR", 100.01, 100, "", "", ""},
        {"EMPLEADO", "EMPDer", 8, "A", "", "", "12", "DB", 0, 0, "000123", "", "     123"},
        {"EMPLEADO", "EMPIzq", 8, "A", "", "", "12", "DB", 0, 0, "000123", "", "123"},
        {"EMPLEADO", "Emp%9%", 10, "A", "", "", "12", "DB", 0, 0, "1234567890", "", "234567890"},
        {"EMPLEADO", "emp%9%", 10, "A", "", "", "12", "DB", 0, 0, "123456789", "", "123456789"},
        {"EMPLEADO", "EMPDer", 8, "N", "", "", "12", "DB", 0, 0, "000123", "", "00000123"},
        {"EMPLEADO", "EMPDer", 8, "A", "", "", "12", "DB", 0, 0, "000123", "900-1", "000123"},
        {"EMPLEADO", "EMPDer", 8, "A", "", "", "12", "DB", 0, 0, "E001", "", "    E001"},
        {"EMPLEADO", "Empleado", 8, "A", "", "", "12", "DB", 0, 0, "000123", "", "000123"},
    };
    // These words are what "neto" prints. It weighs the group's totals and ignores the line's
    // side: 100.01 against 100 gives "De" even on a credit line, and equal totals count as credit
    // and give "Ha". %Signeto% follows the same comparison, with "-" for credit and nothing for
    // debit.
    header("De", "Ha");
    for (const Case& c : cases) {
        line.N_PRESTAMO = c.loan;
        line.MES = c.month;
        line.TIPO = c.side;
        // EMPDer and EMPIzq drop the code's leading zeros and set it right or left, so 000123
        // becomes five blanks and 123. With type N the blanks become zeros. A filled NIT switches
        // this off and the code is laid as it stands. Emp%9% keeps the last nine characters of a
        // ten-character code.
        line.EMPLEADO = c.employee;
        line.NIT = c.nit;
        // Both totals are set for each case, or a net left by an earlier one would decide the
        // next.
        r->tdb = c.debits;
        r->tcr = c.credits;
        policy({{.name = c.name,
                 .column = c.column,
                 .width = c.width,
                 .type = c.type,
                 .description = c.description},
                {.name = "Fin", .width = 1, .defecto = "S", .val_a = "|"}});
        // Compares the laid record and not the trimmed value, because the blanks are part of the
        // result: "123" must be followed by five blanks before the mark for EMPIzq, and preceded
        // by them for EMPDer.
        EXPECT_EQ(lay(), rt::fit_fixed(c.expected, static_cast<std::size_t>(c.width)) + "|")
            << c.column << " " << c.name << " " << c.description << " " << c.loan << " " << c.month
            << " " << c.side << " " << c.employee << " " << c.nit;
    }
}

}  // namespace
