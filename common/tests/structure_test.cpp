// The organisational structure: checking and describing dimensions and codes, writing
// codes, and finding a code's row for the company of the record being processed.
#include "demo/structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cui.h"
#include "data/tables/dtr.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/trc.h"
#include "data/tables/wdum.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

using demo::DimensionRow;
using demo::StructureCodeRow;

// Builds a row for demo::put_structure_code. With company left empty the row goes to the shared
// table DTS; with a company named, as in "Adm CIA1" for "CIA1", it becomes that company's copy in
// DTX.
StructureCodeRow code_row(const std::string& index, const std::string& code,
                          const std::string& description, const std::string& company = {}) {
    StructureCodeRow r;
    r.index = index;
    r.code = code;
    r.description = description;
    r.company = company;
    return r;
}

// The user's company is "CIA1"; the dimensions: "Ccosto" kept per company, "Area" not.
class StructureTest : public testkit::DbTest {
  protected:
    // The base SetUp has to run first, because the dimensions are written to the database it
    // prepares. A blank TRCINDICECIA makes the lookups use CIAUSR as the company. The two
    // dimensions written here are the 2 that later counts of DTR start from. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        testkit::DbTest::SetUp();
        GLO.CIAUSR = "CIA1";
        GLO.TRCINDICECIA = "";
        ASSERT_TRUE(demo::put_dimension({"Ccosto", "Centros de costo", 1, ""}));
        ASSERT_TRUE(demo::put_dimension({"Area", "Áreas", 0, ""}));
    }
    // GLO outlives the fixture, so its two fields are blanked again; otherwise the next test in
    // the process would start with this one's company.
    void TearDown() override {
        GLO.CIAUSR = "";
        GLO.TRCINDICECIA = "";
        testkit::DbTest::TearDown();
    }
    // Rows of a table that meet a condition.
    long rows(const std::string& table, const std::string& where = "1 = 1") {
        // WDUM is opened here only if it was closed, and closed again only in that case, so a
        // caller that already has it open keeps it open.
        bool opened = !WDUM.is_open() && WDUM.open();
        // The condition goes into the statement as it stands, so a caller must quote its own text
        // values. The default "1 = 1" keeps the WHERE clause valid when the whole table is
        // counted.
        EXPECT_TRUE(WDUM.send_sql("SELECT COUNT(*) FROM " + table + " WHERE " + where))
            << rt::driver_message();
        // COUNT(*) gives one row even for an empty table, so next() must succeed. The count is
        // then read as text from the first result column, C1.
        EXPECT_TRUE(WDUM.next());
        long n = static_cast<long>(rt::to_long(WDUM.C1.str()));
        if (opened) WDUM.close();
        return n;
    }
    // One total over the four tables, taken before and after a call to show that the call added or
    // removed nothing on balance.
    long all_structure_rows() { return rows("TRC") + rows("DTR") + rows("DTS") + rows("DTX"); }
    // Gives the notices in the order they were raised, each as "text|caption" so that one
    // comparison covers both parts. Events of other kinds, such as Stop, are left out and have to
    // be checked separately.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : ui_->events) {
            if (e.kind == rt::UiEvent::Notice) out.push_back(e.text + "|" + e.caption);
        }
        return out;
    }
};

// ---- VERDTR ---------------------------------------------------------------------------

TEST_F(StructureTest, VerdtrFindsADimensionOrLeavesAClearedBuffer) {
    // An empty result stands for a miss. A miss with warn set gives a notice on the desktop but a
    // trace line under the web host, and the two texts differ in spacing. The caption also shows
    // that trailing blanks of the index asked for are dropped: "Proyecto  " gives "Debe Crear
    // Proyecto".
    struct Case {
        const char* index;
        std::uint8_t warn;
        bool web;
        const char* result;
        std::int16_t ind_cia;
        std::vector<std::string> notices;
        std::vector<std::string> trace;
    } cases[] = {
        {"Ccosto", 1, false, "Ccosto", 1, {}, {}},
        {"CCOSTO   ", 0, false, "Ccosto", 1, {}, {}},  // the key compares without case
        {"Area", 1, true, "Area", 0, {}, {}},
        {"Proyecto", 0, false, "", 0, {}, {}},
        {"Proyecto", 0, true, "", 0, {}, {}},
        {"Proyecto  ",
         1,
         false,
         "",
         0,
         {" EN VERDTR  Tabla es obligatoria|Debe Crear Proyecto"},
         {}},
        {"Proyecto", 1, true, "", 0, {}, {"EN VERDTR Tabla es obligatoria Debe Crear Proyecto"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + (c.web ? " web" : "") + (c.warn ? " warn" : ""));
        set_web_host(c.web);
        ui_->events.clear();
        // The trace keeps growing from case to case, so its length is noted here and only the
        // lines added after it are compared with the expected ones.
        auto before = trace().size();
        // A buffer full of another dimension: nothing of it may survive a miss.
        DTR.INDICE = "Otro";
        DTR.DESCRIPCION = "resto";
        DTR.IND_CIA = 7;
        DTR.DFPROMPT = "resto";
        // The value returned is the spelling stored in the row, not the argument: "CCOSTO   "
        // comes back as "Ccosto".
        EXPECT_EQ(VERDTR(c.index, c.warn), c.result);
        EXPECT_EQ(DTR.INDICE.str(), c.result);
        EXPECT_EQ(DTR.IND_CIA, c.ind_cia);
        // True when the expected result is the empty string, so the description and the prompt
        // must be blank only after a miss.
        if (!*c.result) {
            EXPECT_TRUE(DTR.DESCRIPCION.blank());
            EXPECT_TRUE(DTR.DFPROMPT.blank());
        }
        EXPECT_EQ(notices(), c.notices);
        auto lines = trace();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
                  c.trace);
        EXPECT_FALSE(DTR.is_open());
    }
    // A dimension that is not there is an ordinary answer, warned about or not, and must not be
    // counted as a failure.
    EXPECT_EQ(rt::failure_count(), 0);
}

// The counterpart of the closed-table check above: VERDTR closes DTR only when it opened it
// itself, so a caller in the middle of using the table does not lose it.
TEST_F(StructureTest, VerdtrLeavesACallersOpenTableOpen) {
    ASSERT_TRUE(DTR.open());
    EXPECT_EQ(VERDTR("Ccosto"), "Ccosto");
    EXPECT_TRUE(DTR.is_open());
}

// ---- VERCUI ---------------------------------------------------------------------------

TEST_F(StructureTest, VercuiAsksTheAccountOfTheUsersCompanyForTheDimension) {
    // Account 510506 of CIA1 carries two dimensions, one defined and one not, while "Area" is
    // defined but belongs to an account of CIA2. This lets the cases fail at the account and at
    // the definition separately.
    ASSERT_TRUE(demo::put_account_dimension("CIA1", "510506", "Ccosto"));
    ASSERT_TRUE(demo::put_account_dimension("CIA1", "510506", "Proyecto"));  // not defined
    ASSERT_TRUE(demo::put_account_dimension("CIA2", "520506", "Area"));
    const std::string missing = "Tabla es obligatoria|Debe Crear ";
    struct Case {
        const char* index;
        const char* account;
        std::uint8_t warn;
        bool web;
        const char* result;
        std::vector<std::string> notices;
    } cases[] = {
        {"Ccosto", "510506", 1, false, "Ccosto", {}},
        // The dimension is defined, but this account does not carry it.
        {"Area", "510506", 1, false, "", {missing + "Area"}},
        {"Area", "510506", 0, false, "", {}},
        // Another company's account does not count.
        {"Area", "520506", 1, false, "", {missing + "Area"}},
        // The account carries a dimension that is not defined.
        {"Proyecto", "510506", 1, false, "Proyecto", {missing + "Proyecto"}},
        // The notice is shown under the web host too.
        {"Area", "510506", 1, true, "", {missing + "Area"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.account + (c.web ? " web" : ""));
        set_web_host(c.web);
        ui_->events.clear();
        EXPECT_EQ(VERCUI(c.index, c.account, c.warn), c.result);
        EXPECT_EQ(CUI.INDICE.str(), c.result);
        EXPECT_EQ(notices(), c.notices);
        // The definition of a dimension found stays in DTR's buffer.
        EXPECT_EQ(DTR.INDICE.str(), std::string(c.result) == "Ccosto" ? "Ccosto" : "");
        EXPECT_FALSE(CUI.is_open());
        EXPECT_FALSE(DTR.is_open());
    }
}

// ---- DESCRIBEDTS ----------------------------------------------------------------------

TEST_F(StructureTest, DescribedtsGivesTheClippedDescriptionOrNoDefinido) {
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Administración   ")));
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "O'1", "Con comilla")));
    ASSERT_TRUE(demo::put_structure_code(code_row("Área'x", "1", "Índice con comilla")));
    struct Case {
        const char* index;
        const char* code;
        const char* result;
    } cases[] = {
        {"Ccosto", "100", "Administración"},       {"ccosto", "100  ", "Administración"},
        {"Ccosto", "101", "No definido"},          {"Area", "100", "No definido"},
        {"Ccosto", "O'1", "Con comilla"},          {"Área'x", "1", "Índice con comilla"},
        {"Ccosto", "x' OR '1'='1", "No definido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.code);
        EXPECT_EQ(DESCRIBEDTS(c.index, c.code), c.result);
    }
    // The code "x' OR '1'='1" has to be compared as plain text. If its quotes ended the literal,
    // the OR would hold for every row and some description would come back instead of "No
    // definido".
    EXPECT_EQ(rt::failure_count(), 0);
    EXPECT_EQ(rows("DTS"), 3);
}

TEST_F(StructureTest, DescribedtsSendsQuotesDoubledInsideTheLiterals) {
    ASSERT_TRUE(DTS.open());
    DESCRIBEDTS("Cc'o", "O'1");
    // The comparison is exact, down to the leading and double spaces. Each quote inside a value is
    // doubled, so O'1 is sent as 'O''1', where the outer pair delimits the literal.
    EXPECT_EQ(DTS.last_sql(),
              " SELECT * FROM DTS  WHERE  DTS.INDICE = 'Cc''o' AND  DTS.CODIGO = 'O''1'");
}

TEST_F(StructureTest, DescribedtsStopsOnAFailedStatementWithCodeStatementAndDriverMessage) {
    // Without its table the SELECT is bound to fail, which is how this test reaches the error
    // path. The caller still gets "No definido", as for a code that is not there; the Stop event
    // is what tells the two apart.
    ASSERT_TRUE(db().exec("DROP TABLE DTS"));
    EXPECT_EQ(DESCRIBEDTS("Ccosto", "100"), "No definido");
    // ASSERT rather than EXPECT, because the next line calls back() on the events, which is
    // undefined when there are none.
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 1);
    const std::string& text = ui_->events.back().text;
    const std::string statement =
        " SELECT * FROM DTS  WHERE  DTS.INDICE = 'Ccosto' AND  DTS.CODIGO = '100'";
    // rfind with position 0 tests whether the text starts with the given prefix: the error code, a
    // space, the statement, a space. Whatever the driver reports comes after it, so the whole text
    // is printed if the check fails.
    EXPECT_EQ(text.rfind(std::to_string(rt::kBadStatement) + " " + statement + " ", 0), 0u) << text;
    EXPECT_NE(text.find("DTS"), std::string::npos);
    EXPECT_EQ(rt::failure_count(), 1);
}

// ---- O_CREARDTR -------------------------------------------------------------------------

TEST_F(StructureTest, CreatingTheFirstCodeOfANewDimensionCreatesItsWholeChain) {
    // Mode 1 creates. The company is not an argument: it comes from GLO.CIAUSR, here "CIA1", which
    // is why the TRC and DTX rows are looked up under that company.
    O_CREARDTR("Proyecto", "P1", "Proyecto uno  ", 1);
    TRC.clear();
    TRC.COMPANIA = "CIA1";
    TRC.INDICE = "Proyecto";
    ASSERT_TRUE(TRC.get(TRC.TRCLLAVE));
    EXPECT_EQ(TRC.DESCRIPCION.str(), "Tabla de Proyecto");
    DTR.clear();
    DTR.INDICE = "Proyecto";
    ASSERT_TRUE(DTR.get(DTR.DTRLLAVE));
    EXPECT_EQ(DTR.DESCRIPCION.str(), "Tabla de Proyecto");
    EXPECT_EQ(DTR.DFPROMPT.str(), "Proyecto :");
    // The dimension made on the fly is marked as kept per company, and so its first code gets a
    // DTX row besides the one in DTS.
    EXPECT_EQ(DTR.IND_CIA, 1);
    EXPECT_TRUE(DTR.INDSBCTA.blank());
    DTS.clear();
    DTS.INDICE = "Proyecto";
    DTS.CODIGO = "P1";
    ASSERT_TRUE(DTS.get(DTS.DTSLLAVE));
    EXPECT_EQ(DTS.DESCRIPCION.str(), "Proyecto uno");
    EXPECT_TRUE(DTS.NIT.blank());
    DTX.clear();
    DTX.COMPANIA = "CIA1";
    DTX.INDICE = "Proyecto";
    DTX.CODIGO = "P1";
    ASSERT_TRUE(DTX.get(DTX.DTXLLAVE));
    EXPECT_EQ(DTX.DESCRIPCION.str(), "Proyecto uno");

    // A second code of the same dimension adds only its own rows.
    O_CREARDTR("Proyecto", "P2", "Proyecto dos", 1);
    // Only "Proyecto" has a TRC row, since the fixture's dimensions were written without one. The
    // 3 in DTR are those two dimensions plus "Proyecto", and DTS and DTX hold P1 and P2.
    EXPECT_EQ(rows("TRC"), 1);
    EXPECT_EQ(rows("DTR"), 3);
    EXPECT_EQ(rows("DTS"), 2);
    EXPECT_EQ(rows("DTX"), 2);
    EXPECT_EQ(rows("DTX", "COMPANIA = 'CIA1' AND CODIGO = 'P2'"), 1);
}

TEST_F(StructureTest, CreatingWritesPerCompanyRowsOnlyForADimensionKeptPerCompany) {
    struct Case {
        const char* index;
        long dtx_rows;
    } cases[] = {{"Area", 0}, {"Ccosto", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        O_CREARDTR(c.index, "X1", "Nuevo", 1);
        EXPECT_EQ(rows("DTS", "INDICE = '" + std::string(c.index) + "' AND CODIGO = 'X1'"), 1);
        EXPECT_EQ(rows("DTX", "INDICE = '" + std::string(c.index) + "' AND CODIGO = 'X1'"),
                  c.dtx_rows);
        // Both dimensions were already defined but had no TRC row for the company. Creating a code
        // supplies that missing link whether or not the dimension is kept per company.
        EXPECT_EQ(rows("TRC", "INDICE = '" + std::string(c.index) + "'"), 1);
    }
    EXPECT_EQ(rows("DTR"), 2);  // the existing definitions, untouched
}

TEST_F(StructureTest, CreatingAnExistingCodeLeavesItAsItIs) {
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Administración")));
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Adm CIA1", "CIA1")));
    // Both the shared row and the CIA1 copy exist, so mode 1 must not overwrite either of them
    // with "Otra cosa". The final total of 2 is one row in each table.
    O_CREARDTR("Ccosto", "100", "Otra cosa", 1);
    EXPECT_EQ(DESCRIBEDTS("Ccosto", "100"), "Administración");
    EXPECT_EQ(rows("DTX", "DESCRIPCION = 'Adm CIA1'"), 1);
    EXPECT_EQ(rows("DTS") + rows("DTX"), 2);
}

TEST_F(StructureTest, ModesOtherThanCreateDeleteOrReplaceChangeNothing) {
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Administración")));
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Adm CIA1", "CIA1")));
    long before = all_structure_rows();
    // Modes 1, 3 and 4 create, delete and replace. The values tried lie below, between and above
    // them, up to 255, the largest a std::uint8_t holds.
    for (int m : {0, 2, 5, 255}) {
        const auto mode = static_cast<std::uint8_t>(m);
        SCOPED_TRACE(static_cast<int>(mode));
        O_CREARDTR("Ccosto", "100", "Otra cosa", mode);
        // "Nuevo" is not a defined dimension, so this call also shows that an unhandled mode does
        // not start the chain of TRC, DTR, DTS and DTX rows.
        O_CREARDTR("Nuevo", "N1", "Nuevo", mode);
        EXPECT_EQ(all_structure_rows(), before);
        EXPECT_EQ(DESCRIBEDTS("Ccosto", "100"), "Administración");
    }
}

TEST_F(StructureTest, DeletingRemovesTheCodeAndOnlyTheUsersCompanyCopy) {
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Administración")));
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "200", "Ventas")));
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Adm CIA1", "CIA1")));
    ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Adm CIA2", "CIA2")));
    // Mode 3 deletes the shared row and the copy of the company in GLO.CIAUSR. CIA2's copy stays
    // although the shared row it went with is gone, and so do the dimension definitions.
    O_CREARDTR("Ccosto", "100", "", 3);
    EXPECT_EQ(rows("DTS", "CODIGO = '100'"), 0);
    EXPECT_EQ(rows("DTS", "CODIGO = '200'"), 1);
    EXPECT_EQ(rows("DTX", "COMPANIA = 'CIA1'"), 0);
    EXPECT_EQ(rows("DTX", "COMPANIA = 'CIA2'"), 1);
    EXPECT_EQ(rows("DTR"), 2);
    // Deleting what is not there does nothing.
    O_CREARDTR("Ccosto", "999", "", 3);
    // The two rows left are code 200 in DTS and CIA2's copy of code 100 in DTX.
    EXPECT_EQ(rows("DTS") + rows("DTX"), 2);
}

// Fills every attribute of a code's row with a value of its kind.
void fill_every_attribute(rt::Table& t, const std::string& tag) {
    // Going through the table's own field list covers a column added later without a change here.
    // Fields of kinds not handled below keep what the caller's clear() left in them.
    for (const auto& f : t.fields()) {
        switch (f.kind) {
            case rt::FieldKind::Text:
            case rt::FieldKind::CText:
                // The tag makes the same column differ between tables: NIT becomes "sNIT" in DTS
                // and "xNIT" in DTX, so a value copied from the wrong row shows up.
                t.set_field_text(f.name, tag + f.name);
                break;
            case rt::FieldKind::Real:
                *static_cast<double*>(f.ptr) = 12.5;
                break;
            case rt::FieldKind::DateTime:
                *static_cast<rt::DateTime*>(f.ptr) = {rt::make_date(1, 15, 2026),
                                                      rt::make_time(10, 0, 0)};
                break;
            default:
                break;
        }
    }
}

// A replacement gives the code its new description and keeps every other attribute of
// the rows it replaces, whatever the dimension (not only the cost centre's NIT).
TEST_F(StructureTest, ReplacingACodeKeepsEveryAttributeButTheDescription) {
    ASSERT_TRUE(demo::put_dimension({"Division", "Sucursales", 1, ""}));
    for (const char* index : {"Ccosto", "Area", "Division"}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(DTS.open());
        ASSERT_TRUE(DTX.open());
        DTS.clear();
        fill_every_attribute(DTS, "s");
        // The key is set after the fill, which writes text fields without sparing those of the
        // key. The other order would store the row under a made-up key and the replacement would
        // not find it.
        DTS.INDICE = index;
        DTS.CODIGO = "100";
        ASSERT_TRUE(DTS.add());
        rt::RecordSnapshot dts_before = DTS.snapshot();
        DTX.clear();
        fill_every_attribute(DTX, "x");
        DTX.INDICE = index;
        DTX.CODIGO = "100";
        DTX.COMPANIA = "CIA1";
        ASSERT_TRUE(DTX.add());
        rt::RecordSnapshot dtx_before = DTX.snapshot();
        DTS.close();
        DTX.close();

        // Mode 4 replaces. The tables were closed just before, so the call has to open them itself
        // and read the old attributes from the database.
        O_CREARDTR(index, "100", "Descripción nueva", 4);

        DTS.clear();
        DTS.INDICE = index;
        DTS.CODIGO = "100";
        ASSERT_TRUE(DTS.get(DTS.DTSLLAVE));
        // The row read back is saved first, because building the expected one uses the same
        // buffer: the old snapshot is restored, its description alone is changed, and the two
        // snapshots must match field for field.
        rt::RecordSnapshot dts_after = DTS.snapshot();
        DTS.restore(dts_before);
        DTS.DESCRIPCION = "Descripción nueva";
        EXPECT_EQ(dts_after, DTS.snapshot());

        DTX.clear();
        DTX.INDICE = index;
        DTX.CODIGO = "100";
        DTX.COMPANIA = "CIA1";
        ASSERT_TRUE(DTX.get(DTX.DTXLLAVE));
        rt::RecordSnapshot dtx_after = DTX.snapshot();
        DTX.restore(dtx_before);
        DTX.DESCRIPCION = "Descripción nueva";
        EXPECT_EQ(dtx_after, DTX.snapshot());
        // The per-company copy keeps its own values, not the shared row's.
        EXPECT_EQ(DTX.NIT.str(), "xNIT");
    }
    // One row for each of the three dimensions: a replacement must not leave the old row beside
    // the new one.
    EXPECT_EQ(rows("DTS"), 3);
    EXPECT_EQ(rows("DTX"), 3);
}

TEST_F(StructureTest, ReplacingACodeOfDimensionNoLongerKeptPerCompanyKeepsTheCompanysCopy) {
    // "Area" is not kept per company, yet the company has a copy of the code from before.
    ASSERT_TRUE(demo::put_structure_code(code_row("Area", "ADM", "Administrativa")));
    StructureCodeRow own = code_row("Area", "ADM", "Administrativa CIA1", "CIA1");
    // The factor and the accounting code are set on the company's copy alone, so finding them in
    // DTX afterwards proves they were kept from the copy and not taken from the shared row.
    own.factor = 4;
    own.accounting_code = "5105";
    ASSERT_TRUE(demo::put_structure_code(own));
    O_CREARDTR("Area", "ADM", "Administración", 4);
    EXPECT_EQ(DESCRIBEDTS("Area", "ADM"), "Administración");
    // All conditions are in one WHERE, so the count is 1 only if a single row has both the old
    // attributes and the new description.
    EXPECT_EQ(rows("DTX",
                   "COMPANIA = 'CIA1' AND CODIGO = 'ADM' AND FACTOR = 4 AND "
                   "COD_CONTABLE = '5105' AND DESCRIPCION = 'Administración'"),
              1);
}

TEST_F(StructureTest, ReplacingGivesANewCompanyCopyTheCompanyAttributesOfTheSharedRow) {
    // Only the shared row existed: the company's new copy takes its logo, NIT and name.
    StructureCodeRow shared = code_row("Ccosto", "300", "Planta");
    shared.nit = "900000001";
    shared.logo = "logo.png";
    shared.company_name = "Planta S.A.S.";
    shared.factor = 8;
    ASSERT_TRUE(demo::put_structure_code(shared));
    O_CREARDTR("Ccosto", "300", "Planta norte", 4);
    EXPECT_EQ(rows("DTS",
                   "CODIGO = '300' AND NIT = '900000001' AND LOGO = 'logo.png' AND "
                   "RAZON_SOCIAL = 'Planta S.A.S.' AND FACTOR = 8 AND "
                   "DESCRIPCION = 'Planta norte'"),
              1);
    // The copy is created by the replacement, because "Ccosto" is kept per company and CIA1 had
    // none. FACTOR is checked on the shared row above but not here, so this test does not settle
    // what the new copy holds in it.
    EXPECT_EQ(rows("DTX",
                   "COMPANIA = 'CIA1' AND CODIGO = '300' AND NIT = '900000001' AND "
                   "LOGO = 'logo.png' AND RAZON_SOCIAL = 'Planta S.A.S.' AND "
                   "DESCRIPCION = 'Planta norte'"),
              1);
}

TEST_F(StructureTest, ReplacingACodeThatDoesNotExistCreatesIt) {
    O_CREARDTR("Ccosto", "400", "Bodega", 4);
    EXPECT_EQ(DESCRIBEDTS("Ccosto", "400"), "Bodega");
    EXPECT_EQ(rows("DTX", "COMPANIA = 'CIA1' AND CODIGO = '400'"), 1);
}

TEST_F(StructureTest, TheWriterClosesOnlyTheTablesItOpened) {
    // Two of the four tables the writer uses are opened beforehand and two left closed, so a
    // single call shows both sides of the rule.
    ASSERT_TRUE(DTS.open());
    ASSERT_TRUE(TRC.open());
    O_CREARDTR("Ccosto", "500", "Otro", 1);
    EXPECT_TRUE(DTS.is_open());
    EXPECT_TRUE(TRC.is_open());
    EXPECT_FALSE(DTR.is_open());
    EXPECT_FALSE(DTX.is_open());
}

// ---- O_TRAEDST_DTX ----------------------------------------------------------------------

class StructureLookup : public StructureTest {
  protected:
    // The same code is stored with different descriptions in both tables, so the description found
    // tells which row was read. "Area" has a CIA1 copy that must be passed over, and "Proyecto"
    // has a code but no definition.
    void SetUp() override {
        StructureTest::SetUp();
        ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Administración")));
        ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Adm CIA1", "CIA1")));
        ASSERT_TRUE(demo::put_structure_code(code_row("Ccosto", "100", "Adm D2", "D2")));
        ASSERT_TRUE(demo::put_structure_code(code_row("Area", "ADM", "Administrativa")));
        ASSERT_TRUE(demo::put_structure_code(code_row("Area", "ADM", "Adm CIA1", "CIA1")));
        ASSERT_TRUE(demo::put_structure_code(code_row("Proyecto", "P1", "Sin definición")));
    }
};

TEST_F(StructureLookup, FindsTheCodeInTheTableItsDimensionUses) {
    // The result names the table where the code was found: 2 for DTX, 1 for DTS, 0 for neither.
    // The expected company and field are checked only through the trace lines, since the lookup
    // does not return them.
    struct Case {
        const char* trcindicecia;
        const char* division;  // of the employee's record
        const char* index;
        const char* code;
        std::uint8_t result;
        const char* description;  // of the buffer searched
        const char* company;      // as the trace shows it
        const char* field;        // as the trace shows it
    } cases[] = {
        // Blank company index: the user's company.
        {"", "D2", "Ccosto", "100", 2, "Adm CIA1", "CIA1", ""},
        {"", "D2", "Ccosto", "100   ", 2, "Adm CIA1", "CIA1", ""},
        // The company index names the employee's field holding the company.
        {"DIVISION", "D2", "Ccosto", "100", 2, "Adm D2", "D2", "EMP:DIVISION"},
        {"DIVISION", "D3", "Ccosto", "100", 0, "", "D3", "EMP:DIVISION"},
        {"CAMPO_QUE_NO_EXISTE", "D2", "Ccosto", "100", 0, "", "", "EMP:CAMPO_QUE_NO_EXISTE"},
        {"", "", "Ccosto", "999", 0, "", "CIA1", ""},
        // Not kept per company: DTS, whatever DTX holds.
        {"", "", "Area", "ADM", 1, "Administrativa", "CIA1", ""},
        {"", "", "Area", "XXX", 0, "", "CIA1", ""},
        // A dimension that is not defined is searched in DTS.
        {"", "", "Proyecto", "P1", 1, "Sin definición", "CIA1", ""},
        {"", "", "Proyecto", "P2", 0, "", "CIA1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trcindicecia) + " " + c.division + " " + c.index + " " + c.code);
        GLO.TRCINDICECIA = c.trcindicecia;
        EMP.clear();
        EMP.DIVISION = c.division;
        // Buffers holding another row: the one searched must end with the row or empty.
        DTS.clear();
        DTS.DESCRIPCION = "resto";
        DTS.FACTOR = 9;
        DTX.clear();
        DTX.DESCRIPCION = "resto";
        DTX.FACTOR = 9;
        // The lookup's two lines are the calling run's debug lines: none without its switch,
        // the same result either way.
        auto before = trace().size();
        EXPECT_EQ(O_TRAEDST_DTX("EMP", c.code, c.index), c.result);
        EXPECT_EQ(trace().size(), before);
        // Turns the debug lines on until the end of this pass of the loop. The next case then
        // begins with them off again, as its first call expects.
        rt::SharedDebugLines debug(true);
        // The first call left its answer in the buffers. They are spoiled again so that the second
        // call cannot pass on what the first one found.
        DTS.clear();
        DTS.DESCRIPCION = "resto";
        DTS.FACTOR = 9;
        DTX.clear();
        DTX.DESCRIPCION = "resto";
        DTX.FACTOR = 9;
        before = trace().size();

        EXPECT_EQ(O_TRAEDST_DTX("EMP", c.code, c.index), c.result);

        bool per_company = std::string(c.index) == "Ccosto";
        // DTX and DTS are different types, so one of them is cast to their common base to give the
        // conditional expression a single type.
        const rt::Table& searched = per_company ? static_cast<rt::Table&>(DTX) : DTS;
        EXPECT_EQ(rt::clip(searched.field_text("DESCRIPCION")), c.description);
        if (c.result == 0) {  // nothing of the key tried is left either
            EXPECT_EQ(searched.field_text("FACTOR"), "0");
            EXPECT_EQ(rt::clip(searched.field_text("CODIGO")), "");
            EXPECT_EQ(rt::clip(searched.field_text("INDICE")), "");
        }
        auto lines = trace();
        // ASSERT, because the lines below index the two new entries directly.
        ASSERT_EQ(lines.size() - before, 2u);
        std::string g = c.trcindicecia;
        // The expected text is clipped because a blank last value would leave a space at its end:
        // with no company index it finishes in "loc:campo ".
        EXPECT_EQ(lines[before], rt::clip(" ----O_TRAEDST_DTX GLO:TRCINDICECIA " + g +
                                          " IN:TABLA EMP GLO:TRCINDICECIA " + g + " IN:indice " +
                                          c.index + " loc:campo " + c.field));
        EXPECT_EQ(lines[before + 1],
                  rt::clip(std::string("     despues de VerDTR IN:indice ") + c.index +
                           " DTR:Ind_cia " + (per_company ? "1" : "0") + " LOC:COMPANIA " +
                           c.company + " IN:CODIGO " + c.code));
        EXPECT_FALSE(DTR.is_open());
        EXPECT_FALSE(DTS.is_open());
        EXPECT_FALSE(DTX.is_open());
    }
    EXPECT_TRUE(ui_->events.empty());  // the lookup never warns about a missing dimension
    EXPECT_EQ(rt::failure_count(), 0);
}

TEST_F(StructureLookup, TheRecordOfAnyNamedTableGivesTheCompany) {
    // The record named need not be the employee: the prefix says which buffer to read.
    GLO.TRCINDICECIA = "COMPANIA";
    TRC.clear();
    TRC.COMPANIA = "D2";
    // The table name is given in lower case and still finds TRC. The company then comes from
    // TRC.COMPANIA, "D2", and not from the user's company CIA1.
    EXPECT_EQ(O_TRAEDST_DTX("trc", "100", "Ccosto"), 2);
    EXPECT_EQ(DTX.DESCRIPCION.str(), "Adm D2");
    // A prefix that names no table gives no company.
    EXPECT_EQ(O_TRAEDST_DTX("NOEXISTE", "100", "Ccosto"), 0);
}

// ---- The demo company's structure ---------------------------------------------------------

TEST_F(StructureTest, TheDemoStructureCanBeMadeTwiceAndIsFoundByTheLookups) {
    // The standard structure first, as init loads it, then the demo's branch over it.
    ASSERT_TRUE(testkit::load_standard_files({"DTR", "TRC", "DTS", "DTX", "CUI"}));
    ASSERT_TRUE(demo::make_structure_demo()) << rt::driver_message();
    // The count is taken after the first run, so it includes the standard rows. An equal count
    // after the second run shows that the demo writes over its own rows instead of adding more.
    long once = all_structure_rows() + rows("CUI");
    ASSERT_TRUE(demo::make_structure_demo()) << rt::driver_message();
    EXPECT_EQ(all_structure_rows() + rows("CUI"), once);

    GLO.CIAUSR = demo::kDemoCompany;
    EXPECT_EQ(DESCRIBEDTS("Division", "PRINCIPAL"), "Sede principal");
    // DESCRIBEDTS leaves the row it found in DTS's buffer, so other columns of that row can be
    // read without a second lookup.
    EXPECT_EQ(DTS.NIT.str(), "900000001");
    EXPECT_EQ(VERCUI("Ccosto", "510506"), "Ccosto");
    // The employees' division is the company, so both ways of naming it find the same rows.
    for (const char* trcindicecia : {"", "DIVISION"}) {
        SCOPED_TRACE(trcindicecia);
        GLO.TRCINDICECIA = trcindicecia;
        EMP.clear();
        EMP.DIVISION = "PRINCIPAL";
        EXPECT_EQ(O_TRAEDST_DTX("EMP", "200", "Ccosto"), 2);
        EXPECT_EQ(DTX.CODIGO_EQV.str(), "VEN");
        // "Area" is answered from DTS, so the result is 1 and the description is read from DTS's
        // buffer, whereas the cost centre above is read from DTX's.
        EXPECT_EQ(O_TRAEDST_DTX("EMP", "COM", "Area"), 1);
        EXPECT_EQ(DTS.DESCRIPCION.str(), "Comercial");
    }
}

}  // namespace
