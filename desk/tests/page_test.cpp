// A window's page as the office reads it: fields without their padding, figures and dates in
// the office's pictures and typed back, lists in their frame, a tree by its levels, a button
// without a caption, the process parameters before the administrator only; and a command's
// form with its labels beside their fields, its check boxes and its lists of known values.
#include "desk/page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk/commands.h"
#include "integrated/flatfile/winexpmua.h"
#include "runtime/dates.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct Sample : rt::Window {
    std::string code = "T01                 ";  // a text field of 20, blank-padded
    double amount = 35714, days = 7.83333333;
    rt::Date hired = rt::make_date(1, 1, 2027);
    std::vector<int> levels = {1, 2, 3};
    Sample() : rt::Window("Prueba:Muestra", "Muestra") {
        add(rt::ControlKind::Entry, "?EMP:EMPLEADO", "Empleado").var = rt::bind_var(code);
        auto& value = add(rt::ControlKind::Entry, "?LOC:VALOR", "Valor");
        value.picture = "@N$15";
        value.var = rt::bind_var(amount);
        auto& shown = add(rt::ControlKind::Display, "?LOC:DIAS", "Días");
        shown.picture = "@N6.2";
        shown.var = rt::bind_var(days);
        auto& date = add(rt::ControlKind::Display, "?EMP:F_INGRESO", "Ingreso");
        date.picture = "@D6.";
        date.var = rt::bind_var(hired);
        auto& list = add(rt::ControlKind::List, "?Lista");
        list.list.columns = {"Sucursal", "Valor", "Fecha", "Campo"};
        list.list.technical = {3};
        list.list.pictures = {"", "@N-15.2", "@D6"};
        list.list.count = [] { return std::size_t{1}; };
        list.list.row = [](std::size_t) {
            return std::vector<std::string>{"PRINCIPAL", "1234567.5", "20270131", "EMP.SUCURSAL"};
        };
        auto& tree = add(rt::ControlKind::Tree, "?Arbol");
        tree.list.columns = {"Opción"};
        tree.list.count = [this] { return levels.size(); };
        tree.list.row = [](std::size_t i) {
            return std::vector<std::string>{"Fila " + std::to_string(i)};
        };
        tree.list.level = [this](std::size_t i) { return levels[i - 1]; };
        auto& params = add(rt::ControlKind::List, "?List:LQVSV");
        params.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                               "Tipo",   "Dato",     "Default",  "Proceso"};
        params.list.count = [] { return std::size_t{1}; };
        params.list.row = [](std::size_t) {
            return std::vector<std::string>{"0",        "AutolDebug", "No", "No", "Depurar",
                                            "Numerica", "0",          "0",  "x"};
        };
        add(rt::ControlKind::Button, "?BUTTON4").tip = "Ocultar el menú";
        add(rt::ControlKind::Button, "?BUTTON5");
        Display();
    }
};

TEST(DeskPage, AWindowReadsAsTheOfficeReadsIt) {
    rt::set_driver(std::make_shared<rt::ScriptedDriver>());
    Sample w;
    desk::Screens screens;
    const std::string clerk = desk::window_html(w, screens);
    // The code without its padding, the amount in pesos: what typing compares against.
    EXPECT_TRUE(has(clerk, "value=\"T01\"")) << clerk;
    EXPECT_TRUE(has(clerk, "value=\"$ 35.714\"")) << clerk;
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens[0].text, "T01");
    EXPECT_EQ(screens[1].text, "$ 35.714");
    std::string screen, why;
    EXPECT_TRUE(rt::screen_of_office_text("$ 40.000", screens[1].picture, screen, why)) << why;
    EXPECT_EQ(screen, "40000");
    // Displays and cells in the office's pictures, headings as the window gives them.
    for (const char* shown :
         {">7,83<", ">01/01/2027<", ">1.234.567,50<", ">31/01/2027<", ">Sucursal<"})
        EXPECT_TRUE(has(clerk, shown)) << shown << "\n" << clerk;
    EXPECT_FALSE(has(clerk, "01.01.2027"));
    // A column of the field each row keeps is the administrator's, folded under the list.
    EXPECT_FALSE(has(clerk, "EMP.SUCURSAL")) << clerk;
    EXPECT_FALSE(has(clerk, ">Campo<")) << clerk;
    // The list scrolls inside its frame; the tree's rows stand in by level.
    EXPECT_TRUE(has(clerk, "<div class=\"marco-lista\"><table class=\"lista\" id=\"?Lista\""));
    EXPECT_TRUE(has(clerk, "data-nivel=\"2\"")) << clerk;
    EXPECT_TRUE(has(clerk, "padding-left:32px\" data-nivel=\"3\""));
    // A button without a caption reads its tip, or "…"; never its control's name.
    EXPECT_TRUE(has(clerk, ">Ocultar el menú</button>")) << clerk;
    EXPECT_FALSE(has(clerk, ">?BUTTON"));
    // The process parameters: none before the clerk, folded before the administrator.
    EXPECT_FALSE(has(clerk, "AutolDebug"));
    const std::string admin = desk::window_html(w, screens, true);
    EXPECT_TRUE(
        has(admin, "<details class=\"parametros\"><summary>Parámetros del proceso (1)</summary>"))
        << admin;
    EXPECT_TRUE(has(admin, "AutolDebug"));
    const std::size_t technical = admin.find(
        "<details class=\"parametros\"><summary>Columnas técnicas de la lista</summary>");
    ASSERT_NE(technical, std::string::npos) << admin;
    EXPECT_GT(admin.find("<td>EMP.SUCURSAL</td>"), technical) << admin;
}

// A field that names a process parameter (the PILA file's debug switch, beside its key) is
// the administrator's: the clerk's page has none of it, the administrator's has it folded.
TEST(DeskPage, AFieldNamingAParameterIsFoldedForTheAdministratorAlone) {
    rt::set_driver(std::make_shared<rt::ScriptedDriver>());
    TOSK4::Winexpmua17 w;
    desk::Screens screens;
    const std::string clerk = desk::window_html(w, screens);
    EXPECT_FALSE(has(clerk, "ExpMUADebug")) << clerk;
    EXPECT_FALSE(has(clerk, "?LOC:DEBUG")) << clerk;
    EXPECT_TRUE(has(clerk, "name=\"c:?GLO:ARHC\"")) << "the rest of the window stays";
    const std::string admin = desk::window_html(w, screens, true);
    const std::size_t folded =
        admin.find("<details class=\"parametros\"><summary>Parámetros del proceso</summary>");
    ASSERT_NE(folded, std::string::npos) << admin;
    const std::size_t field = admin.find("Visualizar con ===&gt; TOSK4:ExpMUADebug");
    ASSERT_NE(field, std::string::npos) << admin;
    EXPECT_GT(field, folded);
    EXPECT_LT(field, admin.find("</details>", folded));
}

// A list whose window writes its cells itself, in the runtime's pictures or as plain
// numbers, with no picture for the page: each cell as the office reads it, the codes and
// texts as they are.
TEST(DeskPage, CellsAWindowWritesItselfReadInTheOfficesPictures) {
    rt::set_driver(std::make_shared<rt::ScriptedDriver>());
    struct Case {
        std::string cell, shown;
    } cases[] = {
        {rt::format_number(35714, "@n-15.2"), "35.714,00"},
        {rt::format_number(-1234567.5, "@n-18.2"), "-1.234.567,50"},
        {rt::format_number(35714, "@n$15"), "$ 35.714"},
        {"0.00", "0,00"},
        {"4.5", "4,5"},
        {"0.00522", "0,00522"},            // a rate keeps its digits
        {rt::num_text(47.0 / 6), "7,83"},  // an unrounded quotient, to cents
        {"-0.125", "-0,125"},
        {rt::format_date(rt::make_date(1, 1, 2027), "@d6."), "01/01/2027"},
        {"2027-01-31", "31/01/2027"},
        {"1036654321", "1036654321"},  // a code or document stays whole
        {"2027", "2027"},
        {"PRINCIPAL", "PRINCIPAL"},
        {"1.2.3", "1.2.3"},
        {"", ""},
    };
    struct Cells : rt::Window {
        std::vector<std::string> cells;
        Cells() : rt::Window("Prueba:Celdas", "Celdas") {
            auto& list = add(rt::ControlKind::List, "?Lista");
            list.list.columns = {"Celda", "Texto"};
            list.list.count = [this] { return cells.size(); };
            list.list.row = [this](std::size_t i) {
                return std::vector<std::string>{"fila", cells[i - 1]};
            };
        }
    } w;
    for (const Case& k : cases) w.cells.push_back(k.cell);
    desk::Screens screens;
    const std::string page = desk::window_html(w, screens);
    for (const Case& k : cases) {
        EXPECT_EQ(rt::office_cell(k.cell), k.shown) << k.cell;
        EXPECT_TRUE(has(page, "<td>" + k.shown + "</td>")) << k.cell << "\n" << page;
    }
}

TEST(DeskPage, AFormHasItsLabelsBesideItsFieldsItsChecksAndItsLists) {
    desk::CommandForm f;
    f.id = "orden-import";
    f.title = "Traer los datos de la compañía desde un archivo CSV";
    f.help = "Se revisa entero";
    desk::FormField type;
    type.option = "TIPO";
    type.label = "El tipo de archivo";
    type.required = true;
    type.positional = true;
    type.choices = {{"EMP", "EMP - empleados"}, {"HSL", "HSL - salarios"}};
    desk::FormField check;
    check.option = "--validar";
    check.label = "Solo revisar el archivo";
    check.flag = true;
    desk::FormField month;
    month.option = "--mes";
    month.label = "Mes del periodo";
    month.value = "01";
    month.choices = {{"01", "01 - enero"}, {"02", "02 - febrero"}};
    f.fields = {type, check, month};
    const std::string page = desk::form_page(f, "token");
    EXPECT_TRUE(
        has(page, "<h2 class=\"titulo\">Traer los datos de la compañía desde un archivo CSV</h2>"));
    EXPECT_TRUE(has(
        page,
        "<label for=\"campo-1\">El tipo de archivo *</label><select id=\"campo-1\" name=\"o:TIPO\" "
        "required><option value=\"\"></option><option value=\"EMP\">EMP - empleados</option>"))
        << page;
    EXPECT_TRUE(has(page,
                    "<label for=\"campo-2\">Solo revisar el archivo</label><input "
                    "type=\"checkbox\" value=\"1\" id=\"campo-2\" name=\"o:--validar\">"))
        << page;
    EXPECT_TRUE(has(page, "<option value=\"01\" selected>01 - enero</option>")) << page;
}

// A file the window wrote is offered from the moment it is written, while the window still
// works, and stays offered once it closes.
TEST(WindowPage, AFileWrittenIsOfferedWhileTheWindowWorksAndAfter) {
    desk::WindowView v;
    v.id = "ab";
    v.title = "Archivo plano PILA";
    v.downloads = {{"pila-202701.txt", "/ventana/ab/archivo/0"}};
    const std::string link = "<a href=\"/ventana/ab/archivo/0\" download=\"pila-202701.txt\">";
    const std::string working = desk::window_page(v);
    EXPECT_TRUE(has(working, link)) << working;
    EXPECT_FALSE(has(working, "Volver al menú")) << working;
    v.finished = v.completed = true;
    const std::string ended = desk::window_page(v);
    EXPECT_TRUE(has(ended, link)) << ended;
    EXPECT_TRUE(has(ended, "Volver al menú")) << ended;
}

}  // namespace
