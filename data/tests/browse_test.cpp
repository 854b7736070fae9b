// Browses over a table: range, filter, locator, sort, pages, select mode, and the update
// buttons with the user's rights.
#include "runtime/browse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/lookups.h"
#include "data/tables/emp.h"
#include "data/tables/ser.h"
#include "data/weplo.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/window.h"
#include "testkit/testkit.h"
#include "testkit/workbook.h"

namespace {

struct Browses : testkit::DbTest {
    std::shared_ptr<rt::ScriptedDriver> d = std::make_shared<rt::ScriptedDriver>();
    void SetUp() override {
        DbTest::SetUp();
        rt::set_driver(d);
        rt::set_ui(d);
        SER.open();
        const char* rows[][3] = {{"SA", "Salud", "S"},
                                 {"PE", "Pensión", "P"},
                                 {"RP", "Riesgos", "R"},
                                 {"SF", "Solidaridad", "P"},
                                 {"CC", "Caja", "C"}};
        for (const auto& r : rows) {
            SER.clear();
            SER.SERVICIO = r[0];
            SER.DESCRIPCION = r[1];
            SER.TIPO = r[2];
            ASSERT_TRUE(SER.add());
        }
    }
    void TearDown() override {
        rt::set_driver(nullptr);
        DbTest::TearDown();
    }
};

struct Services : rt::BrowseWindow {
    Services()
        : rt::BrowseWindow("Test:BrwSer", "Servicios", SER, "SELECT * FROM SER", "SERVICIO") {
        columns = {"SERVICIO", "DESCRIPCION"};
    }
    std::vector<std::string> codes() {
        std::vector<std::string> v;
        for (std::size_t i = 1; i <= row_count(); ++i) v.push_back(rt::clip(cell(i, "SERVICIO")));
        return v;
    }
};

using Codes = std::vector<std::string>;

TEST_F(Browses, TheColoursSetAtARowsCompletionStayWithItsRowWhenTheListIsSorted) {
    // The pension services are coloured as they are taken; sorting by the type moves the
    // colours with their rows, and a row that is not coloured records nothing.
    Services b;
    b.colour_row = [] {
        rt::RowColours c;
        if (SER.TIPO.clip() == "P") c.cells[2] = {rt::kColourRed, rt::kColourYellow, -1, -1};
        return c;
    };
    b.columns = {"SERVICIO", "DESCRIPCION", "TIPO"};
    d->script("Test:BrwSer", {rt::Act::header("?Browse:1", 3), rt::Act::close()});
    rt::global_request() = 0;
    b.Run();
    std::vector<std::string> colours;
    for (const std::string& l : d->log()) {
        if (l.rfind("color ", 0) == 0) colours.push_back(l);
    }
    // By code PE and SF are rows 2 and 5; by type (C, P, P, R, S) rows 2 and 3.
    const std::string cell = " celda 2 255,65535,-1,-1";
    EXPECT_EQ(colours, (std::vector<std::string>{
                           "color Test:BrwSer ?Browse:1 2" + cell,
                           "color Test:BrwSer ?Browse:1 5" + cell,
                           "color Test:BrwSer ?Browse:1 2" + cell,
                           "color Test:BrwSer ?Browse:1 3" + cell,
                       }));
    EXPECT_EQ(rt::clip(b.cell(3, "TIPO")), "P");
    EXPECT_EQ(rt::clip(b.cell(4, "TIPO")), "R");
}

TEST_F(Browses, RangeFilterLocatorSortAndPages) {
    SER.clear();
    SER.TIPO = "P";  // the range: the buffer's type as the browse opens
    rt::global_request() = 0;
    Services b;
    b.range_fields = {"TIPO"};
    d->script("Test:BrwSer", {rt::Act::close()});
    b.Run();
    EXPECT_EQ(b.codes(), (Codes{"PE", "SF"}));

    Services all;
    all.Init();
    EXPECT_EQ(all.codes(), (Codes{"CC", "PE", "RP", "SA", "SF"}));
    EXPECT_EQ(all.locate("R"), 3u);  // step locator: the first at or after "R"
    EXPECT_EQ(all.locate("S"), 4u);
    EXPECT_EQ(all.locate("Z"), 0u);
    EXPECT_EQ(SER.SERVICIO.clip(), "SA");  // the row found is in the buffer
    all.sort_by("DESCRIPCION");
    EXPECT_EQ(all.codes(), (Codes{"CC", "PE", "RP", "SA", "SF"}));
    all.sort_by("TIPO");
    EXPECT_EQ(all.codes().front(), "CC");
    all.sort_by("NO_SUCH; DROP TABLE SER");  // no field of the table: nothing changes
    EXPECT_EQ(all.order(), "TIPO");

    // A heading pressed sorts by its column; a column the list does not have, nothing.
    Services headed;
    d->script("Test:BrwSer", {rt::Act::header("?Browse:1", 2), rt::Act::header("?Browse:1", 7),
                              rt::Act::header("?Select", 1), rt::Act::close()});
    headed.Run();
    EXPECT_EQ(headed.order(), "DESCRIPCION");
    EXPECT_EQ(d->count_of("rechaza Test:BrwSer ?Select"), 1);

    Services paged;
    paged.page_rows = 2;
    paged.Init();
    EXPECT_EQ(paged.row_count(), 2u);
    EXPECT_EQ(paged.whole_view().size(), 5u);  // for the export
    EXPECT_EQ(paged.row_count(), 2u);          // then back

    Services filtered;
    filtered.sql_filter = "SER.TIPO = 'P'";
    filtered.predicate = [] { return SER.SERVICIO.clip() != "SF"; };
    filtered.Init();
    EXPECT_EQ(filtered.codes(), (Codes{"PE"}));
}

TEST_F(Browses, AFilterTheDatabaseRefusesShowsNoRow) {
    Services b;
    b.sql_filter = "SER.NO_COLUMN = 1";
    b.Init();
    EXPECT_EQ(b.row_count(), 0u);
    EXPECT_EQ(rt::failure_count(), 1);
    EXPECT_EQ(d->count_of("alto "), 1);
}

TEST_F(Browses, SelectLeavesTheRowInTheBufferOnlyWhenCompleted) {
    SER.clear();
    SER.SERVICIO = "XX";
    rt::global_request() = rt::kSelectRecord;
    {
        Services b;
        d->script("Test:BrwSer", {rt::Act::select("?Browse:1", 2), rt::Act::press("?Select")});
        b.Run();
    }
    EXPECT_EQ(rt::global_response(), rt::kRequestCompleted);
    EXPECT_EQ(SER.SERVICIO.clip(), "PE");

    SER.clear();
    SER.SERVICIO = "XX";
    rt::global_request() = rt::kSelectRecord;
    {
        Services b;
        d->script("Test:BrwSer", {rt::Act::select("?Browse:1", 3), rt::Act::press("?Close")});
        b.Run();
    }
    EXPECT_EQ(rt::global_response(), rt::kRequestCancelled);
    EXPECT_EQ(SER.SERVICIO.clip(), "XX");
}

TEST_F(Browses, TheUpdateButtonsFollowTheRights) {
    struct Case {
        const char* what;
        int sum;
        bool add, change, remove;
        bool insert_shown, change_shown, popup;
    };
    const Case cases[] = {
        {"add only", 1, true, false, false, true, false, false},
        {"view only", 1, false, false, false, false, false, false},
        {"no flag", 0, false, false, false, true, true, true},
        {"all", 3, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::global_request() = 0;
        Services b;
        b.rights_sum = c.sum;
        b.may_add = c.add;
        b.may_change = c.change;
        b.may_delete = c.remove;
        b.Init();
        EXPECT_EQ(!b.control("?Insert")->hidden, c.insert_shown);
        EXPECT_EQ(!b.control("?Change")->hidden, c.change_shown);
        EXPECT_EQ(b.control("?Change")->action, c.change_shown);
        EXPECT_EQ(b.control("?Browse:1")->popup, c.popup);
    }
}

TEST_F(Browses, InsertCallsTheFormWithItsRequestAndReloadsAfterACompletedAnswer) {
    std::vector<int> requests;
    const auto form = [&requests] {
        requests.push_back(rt::global_request());
        if (rt::global_request() == rt::kInsertRecord) {
            SER.clear();
            SER.SERVICIO = "ZZ";
            SER.add();
            rt::global_response() = rt::kRequestCompleted;
        } else {
            rt::global_response() = rt::kRequestCancelled;
        }
    };
    rt::global_request() = 0;
    {
        Services b;
        b.update_procedure = form;
        b.rights_sum = 3;
        b.may_add = b.may_change = b.may_delete = true;
        d->script("Test:BrwSer", {rt::Act::press("?Insert"), rt::Act::select("?Browse:1", 1),
                                  rt::Act::double_click("?Browse:1", 1), rt::Act::close()});
        b.Run();
        EXPECT_EQ(b.codes().back(), "ZZ");
    }
    EXPECT_EQ(requests, (std::vector<int>{rt::kInsertRecord, rt::kChangeRecord}));

    // No flag: the form opens in view mode; a browse opened in view mode starts nothing.
    requests.clear();
    {
        Services b;
        b.update_procedure = form;
        d->script("Test:BrwSer",
                  {rt::Act::select("?Browse:1", 1), rt::Act::press("?Change"), rt::Act::close()});
        b.Run();
    }
    EXPECT_EQ(requests, (std::vector<int>{rt::kViewRecord}));
    requests.clear();
    rt::global_request() = rt::kViewRecord;
    {
        Services b;
        b.update_procedure = form;
        b.rights_sum = 3;
        b.may_add = true;
        d->script("Test:BrwSer", {rt::Act::press("?Insert"), rt::Act::close()});
        b.Run();
    }
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(rt::global_response(), rt::kRequestCancelled);
}

TEST(QueryByExample, EachValueComparesItsItemsExpression) {
    const std::vector<rt::QueryItem> items{{"Codigo", "UPPER(SER:SERVICIO)", "@s2"},
                                           {"Descripcion", "UPPER(SER:DESCRIPCION)", "@s30"},
                                           {"Tipo", "SER.TIPO", "@s1"},
                                           {"Fondo", "SER:PORC_FONDO", "@n6.2"},
                                           {"Desde", "NVS:F_INI", "@d6"}};
    struct Case {
        std::vector<std::string> values;
        std::optional<std::string> condition;
    };
    const Case cases[] = {
        {{}, ""},
        {{"  ", "", ""}, ""},
        {{"pe"}, "UPPER(SER.SERVICIO) = 'PE'"},
        {{"", "sal*"}, "UPPER(SER.DESCRIPCION) LIKE 'SAL%' ESCAPE '!'"},
        {{"", "<>*a%_b*"}, "UPPER(SER.DESCRIPCION) NOT LIKE '%A!%!_B%' ESCAPE '!'"},
        {{"", "o'neil"}, "UPPER(SER.DESCRIPCION) = 'O''NEIL'"},
        {{"", "", ">= p"}, "SER.TIPO >= 'p'"},
        {{"SA", "", "<S"}, "UPPER(SER.SERVICIO) = 'SA' AND SER.TIPO < 'S'"},
        {{"", "", "", "<1,500.5"}, "SER.PORC_FONDO < 1500.5"},
        {{"", "", "", "doce"}, std::nullopt},
        {{"", "", "", "1; DROP TABLE SER"}, std::nullopt},
        {{"", "", "", "", "10/12/2026"}, "NVS.F_INI = '20261210'"},
        {{"", "", "", "", "32/13/2026"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.empty() ? "" : c.values.back());
        EXPECT_EQ(rt::query_condition(items, c.values), c.condition);
    }
}

TEST(QueryByExample, TheValueNotOfItsTypeIsNamed) {
    const std::vector<rt::QueryItem> items{{"Codigo", "SER:SERVICIO", "@s2"},
                                           {"Fondo", "SER:PORC_FONDO", "@n6.2"},
                                           {"Desde", "NVS:F_INI", "@d6"}};
    EXPECT_EQ(rt::query_mistake(items, {"SA", "12", "10/12/2026"}), "");
    EXPECT_EQ(rt::query_mistake(items, {"SA", "doce"}),
              "El valor \"doce\" de Fondo no es un número");
    EXPECT_EQ(rt::query_mistake(items, {"", "", " 31/02/2026 "}),
              "El valor \"31/02/2026\" de Desde no es una fecha válida");
}

TEST_F(Browses, AnUpdateButtonThatCannotActSaysWhy) {
    rt::global_request() = 0;
    {
        Services b;  // no form behind its buttons
        d->script("Test:BrwSer", {rt::Act::press("?Insert"), rt::Act::close()});
        b.Run();
    }
    {
        Services b;
        b.update_procedure = [] { rt::global_response() = rt::kRequestCancelled; };
        d->script("Test:BrwSer", {rt::Act::press("?Delete"), rt::Act::close()});
        b.Run();
    }
    std::string said;
    for (const std::string& line : d->log())
        if (line.rfind("mensaje ", 0) == 0) said += line + "\n";
    EXPECT_NE(said.find("no tiene formulario para adicionar"), std::string::npos) << said;
    EXPECT_NE(said.find("Elija primero la fila que quiere borrar"), std::string::npos) << said;
}

TEST_F(Browses, TheQueryFormNarrowsTheListAndKeepsItsSavedQuery) {
    const std::string ini = dir_.file("qirna.ini");
    const auto browse = [&ini](Services& b) {
        b.query_items = {{"Descripcion", "UPPER(SER:DESCRIPCION)", "@s30"},
                         {"Tipo", "SER:TIPO", "@s1"}};
        b.query_ini = ini;
        b.query_name = "SER";
    };
    rt::global_request() = 0;
    {
        Services b;
        browse(b);
        d->script("Test:BrwSer",
                  {rt::Act::press("?Query"), rt::Act::type("?QBE:Descripcion", "s*"),
                   rt::Act::press("?Save"), rt::Act::press("?OK"), rt::Act::close()});
        b.Run();
        EXPECT_EQ(b.codes(), (Codes{"SA", "SF"}));
        EXPECT_NE(b.last_statement().find("(UPPER(SER.DESCRIPCION) LIKE 'S%' ESCAPE '!')"),
                  std::string::npos);
        // A value not of its picture leaves the query as it was.
        b.query_items[1].picture = "@n3";
        EXPECT_FALSE(b.set_query({"", "P"}));
        EXPECT_EQ(b.codes(), (Codes{"SA", "SF"}));
    }
    {
        Services b;
        browse(b);
        b.sql_filter = "SER.TIPO = 'P'";  // the query goes with the filter in force
        d->script("Test:BrwSer", {rt::Act::press("?Query"), rt::Act::press("?Load"),
                                  rt::Act::press("?OK"), rt::Act::close()});
        b.Run();
        EXPECT_EQ(b.codes(), (Codes{"SF"}));
    }
    Services none;
    none.Init();
    EXPECT_TRUE(none.control("?Query")->hidden);  // no items, no "&Buscar"
    EXPECT_TRUE(none.control("?Export")->hidden);
}

TEST_F(Browses, TheListExportWritesEveryRowOfTheViewInTheFormatChosen) {
    SER.clear();
    SER.SERVICIO = "ZF";
    SER.DESCRIPCION = "Fondo, \"especial\" <1>";
    SER.PORC_FONDO = 1500;
    ASSERT_TRUE(SER.add());
    const std::vector<weplo::ExportHeading> headings{
        {"Servicio", "@s2", 40}, {"Descripcion", "@s30", 121}, {"Fondo", "@n-17", 60}};
    const std::filesystem::path before = std::filesystem::current_path();
    struct Case {
        const char* answer;
        const char* file;
        std::vector<std::string> expected;  // lines the file holds, in order
    };
    const std::string out = dir_.file("servicios");
    const Case cases[] = {
        {"ASCII;",
         "servicios.txt",
         // A cell with a quote is quoted, its quotes doubled, as a spreadsheet reads it.
         {"Servicio\tDescripcion\tFondo", "CC\tCaja\t0",
          "ZF\t\"Fondo, \"\"especial\"\" <1>\"\t1500"}},
        {"excel;",
         "servicios.xlsx",
         {"Servicio,Descripcion,Fondo", "ZF,Fondo, \"especial\" <1>,1500"}},
        {"HTML;",
         "servicios.html",
         {"<tr><th>Servicio</th><th>Descripcion</th><th>Fondo</th></tr>",
          "<tr><td>ZF</td><td>Fondo, &quot;especial&quot; &lt;1&gt;</td><td "
          "align=\"right\">1,500</td></tr>"}},
        {"XML;",
         "servicios.xml",
         {"  <fila>", "    <columna nombre=\"Servicio\">ZF</columna>",
          "    <columna nombre=\"Descripcion\">Fondo, \"especial\" &lt;1&gt;</columna>",
          "    <columna nombre=\"Fondo\">1500</columna>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        clear_weplo_requests();
        d->answer("WINEXPEXCEL", c.answer + out);
        rt::global_request() = 0;
        Services b;
        b.columns.push_back("PORC_FONDO");
        b.page_rows = 2;
        b.export_procedure = [&b, &headings] { weplo::export_browse(b, "Servicios", headings, 1); };
        d->script("Test:BrwSer", {rt::Act::press("?Export"), rt::Act::close()});
        b.Run();
        EXPECT_EQ(b.row_count(), 2u);  // the page comes back after the whole view
        // A workbook read back: its rows as lines of the cells' texts.
        const bool workbook = std::string(c.file).ends_with(".xlsx");
        const testkit::Workbook book =
            workbook ? testkit::read_workbook(dir_.file(c.file)) : testkit::Workbook{};
        std::vector<std::string> lines;
        if (workbook) {
            std::istringstream in(book.text());
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            EXPECT_EQ(book.sheet, "Servicios");
            // The number column's values as numbers in the picture's format, the rest text.
            ASSERT_GE(book.rows.size(), 2u);
            const auto& zf = book.rows.back();
            ASSERT_EQ(zf.size(), 3u);
            EXPECT_EQ(zf[0].kind, 's');
            EXPECT_EQ(zf[2].kind, 'n');
            EXPECT_EQ(zf[2].format, "#,##0");
        } else {
            lines = testkit::read_lines(dir_.file(c.file));
        }
        std::size_t at = 0;
        for (const auto& want : c.expected) {
            while (at < lines.size() && lines[at] != want) ++at;
            EXPECT_LT(at, lines.size()) << want << " in:\n"
                                        << testkit::read_file(dir_.file(c.file));
        }
        ASSERT_EQ(weplo_requests().size(), 1u);
        EXPECT_EQ(weplo_requests()[0],
                  std::string("WINEXPEXCEL ") +
                      rt::upper(std::string(c.answer).substr(0, std::string(c.answer).size() - 1)) +
                      " " + dir_.file(c.file) + " 6 filas con totales");
    }
    EXPECT_EQ(std::filesystem::current_path(), before);

    // A workbook's sheet named by a long title (cut to 31 characters, "/" replaced), a date
    // column as dates in the picture's order, a number column with its decimals, the
    // columns' widths; a value that is no number stays text.
    clear_weplo_requests();
    d->answer("WINEXPEXCEL", "EXCEL;" + dir_.file("libro"));
    const std::string day = std::to_string(rt::make_date(12, 24, 2026).day_number());
    weplo::export_list("Tosk:BrwMCN", "Autoliquidación por empleado/ 2026 diciembre",
                       {{"Fecha", "@d6.", 11}, {"Valor", "@n15.2", 16}, {"Nota", "@s10", 0}},
                       {{"24.12.2026", "1234567.89", "0101"}, {day, "n/a", " texto  "}}, 0);
    const testkit::Workbook book = testkit::read_workbook(dir_.file("libro.xlsx"));
    ASSERT_TRUE(book.read);
    EXPECT_EQ(book.sheet, "Autoliquidación por empleado_ 2");
    ASSERT_EQ(book.rows.size(), 3u);
    for (std::size_t r = 1; r <= 2; ++r) {
        EXPECT_EQ(book.rows[r][0].kind, 'n');
        EXPECT_EQ(book.rows[r][0].text, "46380");  // 24 December 2026 as the sheet counts days
        EXPECT_EQ(book.rows[r][0].format, "dd.mm.yyyy");
    }
    EXPECT_EQ(book.rows[1][1].kind, 'n');
    EXPECT_EQ(book.rows[1][1].text, "1234567.89");
    EXPECT_EQ(book.rows[1][1].format, "#,##0.00");
    EXPECT_EQ(book.rows[2][1].kind, 's');
    EXPECT_EQ(book.rows[1][2].text, "0101");  // a code stays text, its zero kept
    EXPECT_EQ(book.rows[2][2].text, " texto");
    ASSERT_GE(book.widths.size(), 2u);
    EXPECT_GT(book.widths[1], book.widths[0]);
    EXPECT_EQ(weplo_requests(), std::vector<std::string>{"WINEXPEXCEL EXCEL " +
                                                         dir_.file("libro.xlsx") + " 2 filas"});

    // The workbook and the document chosen as the office names them (any case, with or
    // without the accent) or by their former names: the same format written.
    const struct {
        const char* chosen;
        const char* format;
        const char* extension;
    } named[] = {{"Hoja de cálculo", "EXCEL", ".xlsx"},
                 {"HOJA DE CALCULO", "EXCEL", ".xlsx"},
                 {"excel", "EXCEL", ".xlsx"},
                 {"Documento", "WORD", ".html"},
                 {"WORD", "WORD", ".html"}};
    for (const auto& n : named) {
        SCOPED_TRACE(n.chosen);
        clear_weplo_requests();
        d->answer("WINEXPEXCEL", std::string(n.chosen) + ";" + dir_.file("nombrado"));
        weplo::export_list("Tosk:BrwMCN", "Movimiento Contable", headings, {{"a", "b", "1"}}, 0);
        EXPECT_EQ(weplo_requests(),
                  std::vector<std::string>{std::string("WINEXPEXCEL ") + n.format + " " +
                                           dir_.file("nombrado") + n.extension + " 1 filas"});
    }

    // The proposed file is the procedure key in the current folder; cancelled writes none.
    clear_weplo_requests();
    d->answer("WINEXPEXCEL", "");
    weplo::export_list("Tosk:BrwMCN", "Movimiento Contable", headings, {{"a", "b", "1"}}, 1);
    EXPECT_EQ(weplo_requests(),
              std::vector<std::string>{"WINEXPEXCEL cancelado Movimiento Contable"});
    // A report's export does not offer the printer.
    d->answer("WINEXPEXCEL", "PRT");
    weplo::export_list("Tosk:RptAutoriza", "Reporte totales por Banco ", headings, {}, 0, true);
    EXPECT_EQ(d->count_of("mensaje El formato PRT no se ofrece en esta exportación"), 1);
    d->answer("WINEXPEXCEL", "PRT");
    weplo::export_list("Tosk:BrwMCN", "Movimiento Contable", headings, {{"a", "b", "1"}}, 1);
    EXPECT_EQ(weplo_requests().back(), "WINEXPEXCEL PRT 1 filas con totales");
}

TEST_F(Browses, AnOutsideLookupLeavesTheChosenRowInItsTable) {
    rt::global_request() = rt::kSelectRecord;
    SER.clear();
    d->script("BENO1:BRWSER", {rt::Act::select("?Browse:1", 4), rt::Act::press("?Select")});
    EXPECT_EQ(run_outside_lookup("Beno1:BrwSer"), rt::kRequestCompleted);
    EXPECT_EQ(SER.SERVICIO.clip(), "SA");
    EXPECT_TRUE(has_outside_lookup("frn2:slcemp"));

    rt::reset_failure_count();
    EXPECT_EQ(run_outside_lookup("BENO1:BRWNADA"), rt::kRequestCancelled);
    EXPECT_EQ(rt::failure_count(), 1);

    // An entry's lookup: found by its key, else the select browse; never from a window in
    // view mode.
    int browsed = 0;
    const auto pick = [&browsed] {
        ++browsed;
        rt::global_response() = rt::global_request() == rt::kSelectRecord ? rt::kRequestCompleted
                                                                          : rt::kRequestCancelled;
    };
    SER.clear();
    SER.SERVICIO = "PE";
    EXPECT_TRUE(rt::entry_lookup(SER, *SER.SERLLAVE, 1, false, pick));
    EXPECT_EQ(SER.DESCRIPCION.clip(), "Pensión");
    EXPECT_EQ(browsed, 0);
    SER.SERVICIO = "ZZ";
    EXPECT_TRUE(rt::entry_lookup(SER, *SER.SERLLAVE, 1, false, pick));
    EXPECT_FALSE(rt::entry_lookup(SER, *SER.SERLLAVE, 0, false, pick));  // view request
    EXPECT_FALSE(rt::entry_lookup(SER, *SER.SERLLAVE, 1, true, pick));
    EXPECT_EQ(browsed, 2);
}

// A driver of a page that opens lookups only by their "..." button: what it was told of a
// code refused.
struct ButtonLookups : rt::ScriptedDriver {
    std::vector<std::string> refused;
    bool lookups_by_button_only() const override { return true; }
    void typed_code_refused(rt::Window& w, const rt::Control& field, rt::Window& lookup) override {
        refused.push_back(w.key() + " " + field.name + " " + rt::trim(field.screen) + " " +
                          lookup.key());
    }
};

// A window that asks for its lookup whenever its field is accepted, found or not, and by
// its "..." button; its "Aceptar" notes the service it holds.
struct ServiceEntry : rt::Window {
    std::string service, accepted;
    ServiceEntry() : rt::Window("Test:FrmSer", "Servicio") {
        add(rt::ControlKind::Entry, "?LOC:SERVICIO", "Servicio").var = rt::bind_var(service);
        add(rt::ControlKind::Button, "?CallLookup", "...");
        add(rt::ControlKind::Button, "?OK", "&Aceptar");
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        if (c.name == "?LOC:SERVICIO" || c.name == "?CallLookup") {
            SER.clear();
            SER.SERVICIO = service;
            rt::global_request() = rt::kSelectRecord;
            if (run_outside_lookup("BENO1:BRWSER") == rt::kRequestCompleted)
                service = SER.SERVICIO.clip();
            else
                focus("?LOC:SERVICIO");
            Display();
        } else if (c.name == "?OK") {
            accepted = service;
            close(rt::kRequestCompleted);
        }
    }
};

TEST_F(Browses, ACodeTypedIsTakenOrRefusedAndOnlyTheButtonOpensTheLookup) {
    auto pages = std::make_shared<ButtonLookups>();
    rt::set_driver(pages);
    rt::set_ui(pages);
    struct Case {
        const char* typed;
        std::string service;  // held once the field is accepted
        bool refused;
    } cases[] = {
        {"PE", "PE", false},  // a code of the lookup's rows, whatever the window checked
        {"pe", "PE", false},  // compared as the database compares codes: case ignored
        {"ZZ", "ZZ", true},   // no such service
        {"", "", false},      // a field emptied asks for nothing, and is told nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        pages->refused.clear();
        pages->clear_log();
        ServiceEntry w;
        pages->script("Test:FrmSer", {rt::Act::type("?LOC:SERVICIO", k.typed), rt::Act::close()});
        w.Run();
        EXPECT_EQ(w.service, k.service);
        EXPECT_EQ(pages->count_of("abre BENO1:BRWSER"), 0) << "the lookup never shows";
        EXPECT_EQ(pages->refused.size(), k.refused ? 1u : 0u);
        if (k.refused && !pages->refused.empty()) {
            EXPECT_EQ(pages->refused.front(), "Test:FrmSer ?LOC:SERVICIO ZZ BENO1:BRWSER");
        }
    }
    // The row chosen by a typed code is the lookup's: its description is in the buffer.
    {
        ServiceEntry w;
        pages->script("Test:FrmSer", {rt::Act::type("?LOC:SERVICIO", "RP"), rt::Act::press("?OK")});
        EXPECT_EQ(w.Run(), rt::kRequestCompleted);
        EXPECT_EQ(w.accepted, "RP");
        EXPECT_EQ(SER.DESCRIPCION.clip(), "Riesgos");
    }
    // The "..." button opens the list, and the row picked there is taken.
    {
        pages->clear_log();
        ServiceEntry w;
        pages->script("Test:FrmSer", {rt::Act::press("?CallLookup"), rt::Act::press("?OK")});
        pages->script("BENO1:BRWSER", {rt::Act::select("?Browse:1", 1), rt::Act::press("?Select")});
        EXPECT_EQ(w.Run(), rt::kRequestCompleted);
        EXPECT_EQ(pages->count_of("abre BENO1:BRWSER"), 1);
        EXPECT_FALSE(w.accepted.empty());
    }
    // A driver that lets typing open lookups (the batch host's) still opens it.
    {
        d->clear_log();
        rt::set_driver(d);
        rt::set_ui(d);
        ServiceEntry w;
        d->script("Test:FrmSer", {rt::Act::type("?LOC:SERVICIO", "PE"), rt::Act::close()});
        d->script("BENO1:BRWSER", {rt::Act::close()});
        w.Run();
        EXPECT_EQ(d->count_of("abre BENO1:BRWSER"), 1);
    }
}

// An employee's field asks for the employees' lookup: a code or an identity document typed
// is taken, the code filled from the row; a document two employees share is no one's.
struct EmployeeEntry : rt::Window {
    std::string employee;
    EmployeeEntry() : rt::Window("Test:FrmEmp", "Empleado") {
        add(rt::ControlKind::Entry, "?LOC:EMPLEADO", "Empleado").var = rt::bind_var(employee);
    }
    void TakeAccepted(rt::Control&) override {
        Update();
        rt::OpenedHere emp(EMP);
        EMP.clear();
        EMP.EMPLEADO = employee;
        rt::global_request() = rt::kSelectRecord;
        if (run_outside_lookup("FRN2:SLCEMP") == rt::kRequestCompleted)
            employee = EMP.EMPLEADO.clip();
        Display();
    }
};

TEST_F(Browses, AnEmployeeTypedByCodeOrIdentityDocumentIsTakenFromTheLookup) {
    {
        rt::OpenedHere emp(EMP);
        const char* rows[][3] = {{"E1", "1036654321", "ARIAS"},
                                 {"E2", "52000111", "BETANCUR"},
                                 {"E3", "52000111", "CANO"}};
        for (const auto& r : rows) {
            EMP.clear();
            EMP.EMPLEADO = r[0];
            EMP.DOCTO_IDENT = r[1];
            EMP.APELLIDO = r[2];
            ASSERT_TRUE(EMP.add()) << rt::driver_message();
        }
    }
    auto pages = std::make_shared<ButtonLookups>();
    rt::set_driver(pages);
    rt::set_ui(pages);
    struct Case {
        const char* typed;
        std::string employee;
        bool refused;
    } cases[] = {
        {"E2", "E2", false},
        {"1036654321", "E1", false},     // his identity document: the code filled
        {"52000111", "52000111", true},  // shared by two: neither is chosen for the clerk
        {"E9", "E9", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        pages->refused.clear();
        EmployeeEntry w;
        pages->script("Test:FrmEmp", {rt::Act::type("?LOC:EMPLEADO", k.typed), rt::Act::close()});
        w.Run();
        EXPECT_EQ(w.employee, k.employee);
        EXPECT_EQ(pages->refused.size(), k.refused ? 1u : 0u);
    }
    EXPECT_EQ(pages->count_of("abre FRN2:SLCEMP"), 0);
}

}  // namespace
