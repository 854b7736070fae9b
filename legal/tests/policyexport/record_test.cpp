// The record builder: the columns, the field dictionary's lengths, the placement of each
// word and its bounds, the account-table keywords and the failed statements.
#include <string>

#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/puc.h"
#include "data/tables/tnm.h"
#include "data/tables/vrh.h"
#include "data/tables/vsy.h"
#include "data/tables/wad.h"
#include "legal/tests/policyexport/fixture.h"
#include "runtime/numbers.h"
#include "runtime/ui.h"

namespace {

using policytest::Engine;
using policytest::Field;

// Fields are laid end to end, each filling its own width, so a short word is padded with blanks
// and the next field starts at a known column.
TEST_F(Engine, LaysOutVoucherDateAndValueAtFixedColumns) {
    policy({{.name = "C", .column = "COMPROBANTE", .width = 10},
            {.name = "F", .column = "F_TRANS", .width = 8},
            {.name = "V", .column = "VALOR", .width = 17}});
    EXPECT_EQ(lay(), "NOM       20240305000000001234.5000");
    // PI is the next free column, counted from 1: 10 + 8 + 17 columns are taken, which leaves 36.
    EXPECT_EQ(r->PI, 36);
    // A date of width 6 has a two-digit year; the window's voucher replaces the line's.
    policy({{.name = "F", .column = "F_TRANS", .width = 6}});
    EXPECT_EQ(lay(), "240305");
    // From here on the voucher comes from TOSK::MOD and no longer from the line. The lower-case
    // column name finds the same column.
    TOSK::MOD.CBANTE = "X12";
    EXPECT_EQ(one({.name = "C", .column = "comprobante", .width = 10}), "X12");
}

// The account keywords print the account on a line of their own side and leave the field empty on
// the other. Years follow the width, two digits or four. An unknown or blank column is no error:
// it gives an empty field.
TEST_F(Engine, ColumnsAsTheLineGivesThem) {
    // The text in "what" is printed on failure, since several cases share a column and differ in a
    // single detail.
    struct Case {
        const char* what;
        Field f;
        const char* side;
        const char* expected;
    } cases[] = {
        {"CtaDebito on a credit line",
         {.column = "COD_CONTABLE", .description = "ctadebito"},
         "CR",
         ""},
        {"CtaDebito on a debit line",
         {.column = "COD_CONTABLE", .description = "CtaDebito"},
         "DB",
         "510506"},
        {"CtaCredito on a debit line",
         {.column = "COD_CONTABLE", .description = "CtaCredito"},
         "DB",
         ""},
        {"no column, no default", {.name = "X", .column = "NADA", .width = 4}, "DB", ""},
        {"blank column", {.name = "X", .column = "", .width = 4}, "DB", ""},
        {"year in two", {.column = "ANO", .width = 2}, "DB", "24"},
        {"year in four", {.column = "ANO", .width = 4}, "DB", "2024"},
        {"month", {.column = "MES", .width = 2}, "DB", "03"},
        {"day", {.column = "DIA", .width = 2}, "DB", "05"},
        {"the group's value, not the row's",
         {.column = "VALOR", .width = 17},
         "DB",
         "000000001234.5000"},
        {"the cost centre", {.column = "CENTRO_COSTO", .width = 6}, "DB", "100"},
        {"the third party of PROVEEDOR", {.column = "PROVEEDOR", .width = 12}, "DB", "900123456"},
    };
    for (const Case& c : cases) {
        line.TIPO = c.side;
        EXPECT_EQ(one(c.f), c.expected) << c.what;
    }
    // A field of no column and no default is blanks of its width: the next one starts
    // after it.
    policy({{.column = "NADA", .width = 4}, {.column = "COMPROBANTE", .width = 3}});
    EXPECT_EQ(lay(), "    NOM");
    // A width of 0 takes no column; a policy without rows gives a blank line.
    policy({{.column = "COMPROBANTE", .width = 0}, {.column = "COMPROBANTE", .width = 3}});
    EXPECT_EQ(lay(), "NOM");
    policy({});
    EXPECT_EQ(lay(), "");
    // With no field laid, the position stays at the first column.
    EXPECT_EQ(r->PI, 1);
}

// The mask is looked at first: "E" in either case gives CREDIT or STANDARD. Without it the
// policy's words decide: DE and HA are written out as DEBE and HABER, other words such as D and C
// are used as they are. With no words the line's own DB or CR is printed, unless the respect
// setting is S or s, which leaves the field empty.
TEST_F(Engine, SideWordByMaskAndPolicy) {
    struct Case {
        const char* side;
        const char* mask;
        const char* debits;
        const char* credits;
        const char* respect;
        const char* expected;
    } cases[] = {
        {"CR", "E", "", "", "N", "CREDIT"},  {"DB", "e", "", "", "N", "STANDARD"},
        {"DB", "", "DE", "HA", "N", "DEBE"}, {"CR", "", "DE", "HA", "N", "HABER"},
        {"DB", "", "D", "C", "N", "D"},      {"CR", "", "D", "C", "N", "C"},
        {"DB", "", "", "", "N", "DB"},       {"CR", "", "", "", "N", "CR"},
        {"DB", "", "", "", "S", ""},         {"CR", "", "", "", "s", ""},
    };
    for (const Case& c : cases) {
        line.TIPO = c.side;
        // Words, mask and setting are written for each case, blanks included, so that a mask of
        // "E" does not outlast its own case.
        header(c.debits, c.credits);
        setting("Tosk:MasTipo", c.mask);
        setting("Demla:RESMASPLT", c.respect);
        EXPECT_EQ(one({.column = "TIPO", .width = 8}), c.expected)
            << c.side << " " << c.mask << " " << c.debits;
    }
}

// An indicator on the line wins. When it is blank, "neto" gives 1 if debits exceed credits and 2
// otherwise; equal totals of 50 and 50 therefore give 2.
TEST_F(Engine, ApplicationIndicatorByTheGroupsNet) {
    struct Case {
        const char* indicator;
        double db, cr;
        const char* expected;
    } cases[] = {{"", 100, 40, "1"}, {"", 50, 50, "2"}, {"", 10, 40, "2"}, {"5", 100, 40, "5"}};
    for (const Case& c : cases) {
        line.IND_APLICA = c.indicator;
        r->tdb = c.db;
        r->tcr = c.cr;
        EXPECT_EQ(one({.column = "IND_APLICA", .width = 1, .description = "neto"}), c.expected);
    }
    line.IND_APLICA = "7";
    EXPECT_EQ(one({.column = "IND_APLICA", .width = 1}), "7");
}

// The keywords run in a fixed sequence over one value, which starts as the line's centre, 100.
// RevCCO_EQV blanks it when the line has an equivalent. InterUno gives 100 for accounts 510506 and
// 730505 and a blank for 250505. RevCCO_ENC then puts the equivalent in for 250505 and leaves
// 510506 alone.
TEST_F(Engine, CostCentreKeywordsOneAfterTheOther) {
    struct Case {
        const char* account;
        const char* equivalent;
        const char* description;
        const char* expected;
    } cases[] = {
        {"510506", "EQ1", "RevCCO_EQV", ""},
        {"510506", "", "RevCCO_EQV", "100"},
        {"510506", "", "interuno", "100"},
        {"250505", "", "InterUno", ""},
        {"250505", "EQ1", "RevCCO_ENC", "EQ1"},
        {"510506", "EQ1", "RevCCO_ENC", "100"},
        // Each sees the one before: blanked by the first, the last decides.
        {"250505", "EQ1", "RevCCO_EQV InterUno RevCCO_ENC", "EQ1"},
        {"730505", "EQ1", "RevCCO_EQV InterUno", "100"},
    };
    for (const Case& c : cases) {
        line.COD_CONTABLE = c.account;
        line.CCO_EQV = c.equivalent;
        // The last case shows InterUno undoing an earlier blank: for 730505 with EQ1, RevCCO_EQV
        // empties the value and InterUno brings back 100. Changing the sequence of the keywords in
        // the builder would change this outcome.
        EXPECT_EQ(one({.column = "CCOSTO", .width = 6, .description = c.description}), c.expected)
            << c.description << " " << c.account;
    }
}

// The keyword is compared with its capitals, unlike many others: in lower case it is ignored and
// the code itself is printed. With the exact keyword, a code that has no PUC row gives an empty
// field and not the code.
TEST_F(Engine, FiscalAccountNameOnlyForTheExactKeyword) {
    {
        rt::OpenedHere puc(PUC);
        PUC.clear();
        PUC.CUENTA = "2365";
        PUC.NOMCUENTA = "Retención en la fuente";
        ASSERT_TRUE(PUC.add());
    }
    line.COD_FISCAL = "2365";
    EXPECT_EQ(one({.column = "COD_FISCAL", .width = 30, .description = "DscCod_Fiscal"}),
              "Retención en la fuente");
    EXPECT_EQ(one({.column = "COD_FISCAL", .width = 30, .description = "dsccod_fiscal"}), "2365");
    line.COD_FISCAL = "9999";
    EXPECT_EQ(one({.column = "COD_FISCAL", .width = 30, .description = "DscCod_Fiscal"}), "");
}

TEST_F(Engine, HoursWithoutFlaggedHoursAreTheLinesOwn) {
    line.HORAS = 7.5;
    r->W_horas = 0;
    EXPECT_EQ(one({.column = "HORAS", .width = 6}), "7.5");
}

// The share is period hours times group hours over the employee's flagged hours. All the rows
// below feed one of these: the day's hours, the employment dates, the concept's flag and the
// posted hours.
TEST_F(Engine, HoursOfAGroupWithFlaggedHoursAreItsShareOfThePeriodInHundredths) {
    // December 2026 of an employee hired long before: its 31 days of 8 hours, shared among
    // the employee's flagged debit hours of the voucher (1 + 6 = 7).
    testkit::query(
        "INSERT INTO CVR (CONCEPTO, RELACION, ARGUMENTO, VARIABLE_, DATO) VALUES "
        "('0001', 'No', 'No', 'Exp:EnviarHoras', 'C')");
    {
        rt::OpenedHere vsy(VSY), tnm(TNM), emp(EMP), mcn(MCN);
        VSY.clear();
        VSY.ANO = "2026";
        VSY.CPTO_BAS = "0001";
        ASSERT_TRUE(VSY.add()) << rt::driver_message();
        TNM.clear();
        TNM.TIPO_NOM = "01";
        TNM.HRS_DIA = 8;
        ASSERT_TRUE(TNM.add()) << rt::driver_message();
        EMP.clear();
        EMP.EMPLEADO = "E001";
        EMP.TIPO_NOM = "01";
        EMP.CLASE_NOM = "01";
        // Hired years before the period, so all 31 days count and the period has 31 * 8 = 248
        // hours.
        EMP.F_INGRESO = rt::make_date(1, 1, 2020);
        EMP.F_ANTIGUEDAD = EMP.F_INGRESO;
        ASSERT_TRUE(EMP.add()) << rt::driver_message();
        // These rows make up the divisor, 1 + 6 = 7. They repeat the employee, payroll, month and
        // voucher of the case, with TIPO set to DB.
        for (const double hours : {1.0, 6.0}) {
            MCN.clear();
            MCN.EMPLEADO = "E001";
            MCN.TIPO_NOM = "01";
            MCN.CLASE_NOM = "01";
            MCN.COMPROBANTE = "NOM";
            MCN.ANO = "2026";
            MCN.MES = "12";
            MCN.TIPO = "DB";
            MCN.CONCEPTO = "0001";
            MCN.HORAS = hours;
            ASSERT_TRUE(MCN.add()) << rt::driver_message();
        }
    }
    // The period is set in the CPC buffer alone and no row is added, so the calculation takes its
    // dates from memory.
    CPC.clear();
    CPC.COMPANIA = "01";
    CPC.ANO = "2026";
    CPC.MES = "12";
    CPC.FECHAINI = rt::make_date(12, 1, 2026);
    CPC.FECHAFIN = rt::make_date(12, 31, 2026);
    line.TIPO_NOM = "01";
    line.CLASE_NOM = "01";
    line.HORAS = 7.5;  // the row's own hours give way to the share
    struct Case {
        double group_hours;
        const char* expected;
    } cases[] = {{1, "35.43"}, {6, "212.57"}};  // 248 / 7 and 248 * 6 / 7
    for (const Case& c : cases) {
        r->W_horas = c.group_hours;
        EXPECT_EQ(one({.column = "HORAS", .width = 8}), c.expected) << c.group_hours;
        // NHORA holds the share already rounded to hundredths, 35.43 and not 35.428571. The two
        // rounded shares still add up to 248.
        EXPECT_EQ(r->NHORA, rt::to_number(c.expected)) << c.group_hours;
    }
    // A field narrower than the share shows its first characters.
    r->W_horas = 6;
    EXPECT_EQ(one({.column = "HORAS", .width = 4}), "212.");
}

// The length in VRH limits how much of the value is taken, while the policy's width still decides
// how many columns the field fills. CHAR(5) leaves "Quinc" followed by five blanks, and the next
// field starts at column 11.
TEST_F(Engine, FieldDictionaryLengthCutsTheValueNotTheColumns) {
    {
        rt::OpenedHere vrh(VRH);
        VRH.clear();
        // Table and column are stored here in lower case and must still match the policy's
        // DESCRIPCION.
        VRH.ARCHIVO = "mcn";
        VRH.NOMBRE_C = "descripcion";
        VRH.TIPO_C = "CHAR(5)";
        ASSERT_TRUE(VRH.add());
        // The buffer is not cleared between the two adds, so ARCHIVO carries over to this row.
        // DECIMAL(4,2) counts as length 4, the number before the comma, which cuts 510506 to 5105.
        VRH.NOMBRE_C = "COD_CONTABLE";
        VRH.TIPO_C = "DECIMAL(4,2)";
        ASSERT_TRUE(VRH.add());
    }
    line.DESCRIPCION = "Quincena de diciembre";
    policy({{.column = "DESCRIPCION", .width = 10, .psc_ini = 1, .lng_rel = 10},
            {.column = "COMPROBANTE", .width = 3}});
    EXPECT_EQ(lay(), "Quinc     NOM");
    EXPECT_EQ(one({.column = "COD_CONTABLE", .width = 10, .psc_ini = 1, .lng_rel = 10}), "5105");
    // A column the dictionary lacks keeps the field's width, traced whatever the switch.
    EXPECT_EQ(one({.column = "COMPROBANTE", .width = 10, .psc_ini = 1, .lng_rel = 10}), "NOM");
    EXPECT_TRUE(trace_has("VERIFIQUE VRH,  CAMPO COMPROBANTE NO ENCONTRADO EN VRH MCN"));
}

// Covers taking blanks out of the word, dropping the fill after it, cutting to the width, and
// picking a part of it. Position 2 with length 3 takes "B C" out of "AB CD", and the field is
// still filled to ten columns.
TEST_F(Engine, PlacementOfTheWord) {
    line.DESCRIPCION = "AB CD";
    struct Case {
        Field f;
        const char* expected;  // the field and a one-column mark after it
    } cases[] = {
        {{.column = "DESCRIPCION", .width = 10, .description = "%QUITAB%"}, "ABCD      |"},
        {{.column = "DESCRIPCION", .width = 10, .description = "%SINESPACIO%"}, "AB CD|"},
        {{.column = "DESCRIPCION", .width = 3}, "AB |"},
        {{.column = "DESCRIPCION", .width = 10, .psc_ini = 2, .lng_rel = 3}, "B C       |"},
    };
    for (const Case& c : cases) {
        // The mark makes the trailing blanks visible: with %SINESPACIO% it follows the word at
        // once, otherwise it stands right after the field's width.
        policy({c.f, {.column = "NADA", .width = 1, .defecto = "S", .val_a = "|"}});
        EXPECT_EQ(lay(), c.expected) << c.f.description;
    }
    line.DESCRIPCION = "ABCDEF";
    EXPECT_EQ(one({.column = "DESCRIPCION", .width = 10, .psc_ini = 3, .lng_rel = 2}), "CD");
    // A control character becomes a blank with "%PONEBLANCOS%".
    line.DESCRIPCION = "A\tB";
    EXPECT_EQ(one({.column = "DESCRIPCION", .width = 4, .description = "%PONEBLANCOS%"}), "A B");
    EXPECT_EQ(one({.column = "DESCRIPCION", .width = 4}), "A\tB");
    // Widths count characters: an accented name in ten columns takes ten characters.
    line.DESCRIPCION = "Peñalosa Gómez Ángel";
    policy({{.column = "DESCRIPCION", .width = 10}, {.column = "COMPROBANTE", .width = 3}});
    // "Peñalosa G" is ten characters. In UTF-8, ten bytes would end before the G.
    EXPECT_EQ(lay(), "Peñalosa GNOM");
}

// Each limit is checked by what is laid and by the trace, which names the policy and the field
// concerned, so that a user can find the row to correct.
TEST_F(Engine, EveryWriteStaysInsideTheLineAndTheWord) {
    // A width of 600, past the word's 500 characters: the word, then blanks to the width.
    policy({{.name = "Largo", .column = "NADA", .width = 600, .defecto = "S", .val_a = "x"},
            {.column = "COMPROBANTE", .width = 3}});
    std::string laid = lay();
    // The field takes its full 600 columns although the word holds 500; the three more are the
    // voucher's.
    EXPECT_EQ(laid.size(), 603u);
    EXPECT_EQ(laid.substr(0, 2), "x ");
    EXPECT_EQ(laid.substr(600), "NOM");
    EXPECT_TRUE(trace_has("Ancho mayor que 500: la palabra y blancos politica T campo Largo"));
    // A field at column 4995 of width 10 is cut at column 5000.
    policy({{.column = "NADA", .width = 4994},
            {.name = "Fin",
             .column = "COMPROBANTE",
             .width = 10,
             .description = "",
             .defecto = "",
             .val_a = ""}});
    line.COMPROBANTE = "ABCDEFGHIJ";
    laid = lay();
    // The first field covers columns 1 to 4994, which leaves six of the record's 5000. The
    // voucher's ten letters are therefore cut after F.
    EXPECT_EQ(laid.size(), 5000u);
    EXPECT_EQ(laid.substr(4994), "ABCDEF");
    EXPECT_TRUE(trace_has("Campo cortado en la columna 5000 politica T campo Fin"));
    // A negative width takes no column and does not move the next field back.
    line.COMPROBANTE = "NOM";
    policy({{.column = "COMPROBANTE", .width = 3},
            {.name = "Negativo", .column = "COMPROBANTE", .width = -3},
            {.column = "COMPROBANTE", .width = 3}});
    // Had the width of -3 been applied, the third field would have been laid over the first and
    // the line would read just "NOM".
    EXPECT_EQ(lay(), "NOMNOM");
    EXPECT_TRUE(trace_has("Ancho negativo: el campo no toma columnas politica T campo Negativo"));
}

TEST_F(Engine, EachLineStartsWithClearedLookupBuffers) {
    EMP.clear();
    EMP.EMPLEADO = "OTRO";
    // A policy without fields performs no lookup, so the empty EMP buffer afterwards comes from
    // the start of the line itself.
    policy({});
    lay();
    EXPECT_EQ(EMP.EMPLEADO.clip(), "");
}

// The generic table "CCTBl": per account, the fields the policy's columns name.
class AccountTable : public Engine {
  protected:
    // Describes the table as policy rows: one PLT row for its name and four PLX rows for its
    // fields in CNS order. CUENTA alone has LLAVE set, which makes the account the key; the other
    // three are values looked up under it.
    void SetUp() override {
        Engine::SetUp();
        rt::OpenedHere plt(PLT), plx(PLX), wad(WAD);
        PLT.clear();
        PLT.POLITICA = "CCTBl";
        ASSERT_TRUE(PLT.add());
        const char* names[] = {"CUENTA", "COD_CONTABLE", "DOCTO_REF", "CCOSTO"};
        for (int i = 0; i < 4; ++i) {
            PLX.clear();
            PLX.POLITICA = "CCTBl";
            PLX.CNS = i + 1;
            PLX.NOM_CAMPO = names[i];
            PLX.LLAVE = i == 0 ? 1 : 0;
            ASSERT_TRUE(PLX.add());
        }
        header();
    }
    // Replaces the table's content with a single row, so a case never meets the row of the one
    // before. The three values are equal, which lets one row serve the cases of all three columns.
    void account_row(const char* account, const char* value) {
        rt::OpenedHere wad(WAD);
        testkit::query("DELETE FROM WAD WHERE TABLA = 'CCTBl'");
        WAD.clear();
        WAD.TABLA = "CCTBl";
        WAD.LLAVE1 = account;
        WAD.VALOR1 = value;
        WAD.VALOR2 = value;
        WAD.VALOR3 = value;
        ASSERT_TRUE(WAD.add());
    }
};

// A "1" under the account lets the value through, while "0" and a blank both suppress it. Capitals
// do not matter for LeerCta, but extra text does: "LeerCta y mas" is no keyword, so the account is
// printed in spite of its 0.
TEST_F(AccountTable, KeywordsOfTheWholeDescription) {
    r->DoctoRef = 41;
    struct Case {
        const char* value;
        Field f;
        const char* expected;
    } cases[] = {
        {"1", {.column = "COD_CONTABLE", .width = 8, .description = "LeerCta"}, "510506"},
        {"0", {.column = "COD_CONTABLE", .width = 8, .description = "leercta"}, ""},
        {"", {.column = "COD_CONTABLE", .width = 8, .description = "LeerCta"}, ""},
        {"1", {.column = "DOCTO_REF", .width = 6, .description = "LeerDocto_ref"}, "41"},
        {"1", {.column = "DOCTO_REF", .width = 6, .description = "LeerDocto_ref"}, "42"},
        {"0", {.column = "DOCTO_REF", .width = 6, .description = "LeerDocto_ref"}, ""},
        {"1", {.column = "CCOSTO", .width = 6, .description = "NitCcostos"}, "100"},
        {"0", {.column = "CCOSTO", .width = 6, .description = "NitCcostos"}, ""},
        {"", {.column = "CCOSTO", .width = 6, .description = "NitCcostos"}, ""},
        // Only the whole description counts.
        {"0", {.column = "COD_CONTABLE", .width = 8, .description = "LeerCta y mas"}, "510506"},
        {"0", {.column = "COD_CONTABLE", .width = 8, .description = "OgenCBT"}, "510506"},
    };
    for (const Case& c : cases) {
        account_row("510506", c.value);
        EXPECT_EQ(one(c.f), c.expected) << c.f.description << " " << c.value;
    }
    // LeerDocto_ref prints the number and then raises it: 41 and 42 are used by the two cases with
    // "1". The case with "0" prints nothing and takes no number, which leaves 43.
    EXPECT_EQ(r->DoctoRef, 43);
}

// In the expected line the voucher takes five columns, the empty document with %SINESPACIO% takes
// none, and "fijo" fills the default width of ten.
TEST_F(Engine, ARunReadsEachPolicysRowsOnceAndLaysEveryLineOutOfThem) {
    policy({{.name = "C", .column = "COMPROBANTE", .width = 5},
            {.name = "D", .column = "DOCUMENTO", .width = 4, .description = "%SINESPACIO%"},
            {.name = "X", .defecto = "S", .val_a = "fijo"},
            {.name = "V", .column = "VALOR", .width = 17}});
    const std::string first = lay();
    EXPECT_EQ(first, "NOM  fijo      000000001234.5000");
    // The next lines send no statement: the rows are the run's.
    line.COMPROBANTE = "AJU";
    // Counted after the first lay(), which has already read the policy's rows. The changed voucher
    // shows that the kept rows are applied to the current line and that no finished text is
    // reused.
    const long long sent = db().statements_sent();
    EXPECT_EQ(lay(), "AJU  fijo      000000001234.5000");
    EXPECT_EQ(lay(), "AJU  fijo      000000001234.5000");
    EXPECT_EQ(db().statements_sent(), sent);
    // Rows written during the run are for the next run; another policy has its own rows.
    testkit::query("UPDATE PLX SET LONGITUD = 2 WHERE POLITICA = 'T'");
    {
        rt::OpenedHere plx(PLX);
        PLX.clear();
        PLX.POLITICA = "H";
        PLX.CNS = 1;
        PLX.NOM_CAMPO = "E";
        PLX.CAMPO_REL = "EMPLEADO";
        PLX.LONGITUD = 6;
        PLX.TIPO = "A";
        ASSERT_TRUE(PLX.add()) << rt::driver_message();
    }
    EXPECT_EQ(lay(), "AJU  fijo      000000001234.5000");
    // Policy H is first used in the middle of the run, so its row is read now. Going back to T
    // must still give the old widths, although the table already says 2.
    r->politica = "H";
    EXPECT_EQ(lay(), "E001");
    r->politica = "T";
    EXPECT_EQ(lay(), "AJU  fijo      000000001234.5000");
    fresh_run();
    // The new run reads the width of 2 for each field: AJ, nothing for the empty document, fi and
    // 00.
    EXPECT_EQ(lay(), "AJfi00");
}

TEST_F(Engine, FailedStatementsStopWithTheDriversWords) {
    // Counts the Stop events recorded so far at each call, so a test compares counts and does not
    // need an empty event list.
    auto stops = [&] {
        long n = 0;
        for (const rt::UiEvent& e : ui_->events) n += e.kind == rt::UiEvent::Kind::Stop ? 1 : 0;
        return n;
    };
    // The start position and length are set as in the dictionary test, which leads the builder to
    // look the column up in VRH, the table dropped next.
    policy({{.column = "COMPROBANTE", .width = 3, .psc_ini = 1, .lng_rel = 3}});
    testkit::query("DROP TABLE VRH");
    const long before = stops();
    lay();
    EXPECT_EQ(stops(), before + 1);
    // A run reads the policy's rows at its first line.
    testkit::query("DROP TABLE PLX");
    // Without a new run the rows kept from the first line would be used and the dropped PLX would
    // not be noticed.
    fresh_run();
    lay();
    // One stop more and not two: with no rows read there is no field to lay, so the missing VRH is
    // not asked again.
    EXPECT_EQ(stops(), before + 2);
    // The record is left empty when the policy's rows cannot be read; the text of the earlier line
    // does not remain in it.
    EXPECT_EQ(r->ARC_R, "");
}

}  // namespace
