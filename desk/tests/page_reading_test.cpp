// The crawl's reading of a page on pages made to carry one fault each, drawn by the desk's
// own page code: each fault is read where a person would see it, and a page in the office's
// words, figures and dates reads clean, the administrator's folded machinery included.
#include "desk/tests/page_reading.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desk/commands.h"
#include "desk/page.h"
#include "runtime/window.h"

namespace {

// A window of one list, its columns and one row of cells, and the controls `more` adds.
struct Drawn : rt::Window {
    // The row callback in list() reads this member each time it runs, so the cells live as long as
    // the window. There is one set per window: a second list() call would change what the first
    // list shows too.
    std::vector<std::string> cells;
    // `more` runs before Display(), so the controls it adds are in place when the window is
    // displayed. It gets the Drawn itself and can therefore call list(), prompt(), entry() or the
    // runtime's own add().
    explicit Drawn(const std::function<void(Drawn&)>& more)
        : rt::Window("Prueba:Lectura", "Lectura") {
        more(*this);
        Display();
    }
    // Draws a list of exactly one row: count answers 1, and row ignores its index and hands back
    // `cells`. Columns and cells match by position, so {"Mes", "Inicial"} with {"01", "20270101"}
    // puts the raw date under "Inicial".
    void list(std::vector<std::string> columns, std::vector<std::string> row) {
        cells = std::move(row);
        auto& l = add(rt::ControlKind::List, "?Lista");
        l.list.columns = std::move(columns);
        l.list.count = [] { return std::size_t{1}; };
        // The callback holds `this`, so a Drawn must stay where it was built, and alive, until its
        // HTML has been drawn. The page builders below keep it as a local across window_html for
        // that reason.
        l.list.row = [this](std::size_t) { return cells; };
    }
    void prompt(const std::string& text) { add(rt::ControlKind::Prompt, "?Rotulo", text); }
    // The text an entry shows. As with `cells`, there is one per window, so a second entry() would
    // overwrite the first one's value.
    std::string value;
    void entry(const std::string& caption, const std::string& v) {
        // The value is copied into the member before the control is bound, because `v` is often a
        // temporary made from a literal and is gone once the call returns.
        value = v;
        add(rt::ControlKind::Entry, "?Campo", caption).var = rt::bind_var(value);
    }
};

// Builds a whole window page in one call. The controls come from `more` and pass through
// window_html, while notices and result lines go straight into the view. Left at their defaults,
// the other arguments give a clerk's page of a window still open, with no messages.
std::string window_page(const std::function<void(Drawn&)>& more, bool administrator = false,
                        std::vector<desk::Notice> notices = {},
                        std::vector<std::string> result = {}) {
    // The scripted driver goes in before the window is made, since Drawn already calls Display()
    // in its constructor.
    rt::set_driver(std::make_shared<rt::ScriptedDriver>());
    Drawn w(more);
    // window_html fills this with the text of the fields it drew; nothing here types into the
    // page, so it is dropped.
    desk::Screens screens;
    desk::WindowView v;
    // A fixed identifier and token, so that pages differ only by what a case puts on them.
    v.id = "0123456789abcdef0123456789abcdef";
    v.title = "Lectura";
    v.token = "ficha";
    v.html = desk::window_html(w, screens, administrator);
    v.messages = std::move(notices);
    v.result = std::move(result);
    // This reads v.result and not `result`, which has just been moved from. One result line is
    // enough to make the window finished, and an empty result leaves it open. How the run ended is
    // not set here; ended_run_page does that.
    v.finished = !v.result.empty();
    return desk::window_page(v);
}

// A window whose run ended as `how` says ("completada", "sin cambios", "terminada con
// fallas"), its bar having gone through `progress`.
std::string ended_run_page(const std::string& how, std::vector<long> progress) {
    rt::set_driver(std::make_shared<rt::ScriptedDriver>());
    Drawn w([](Drawn& d) { d.prompt("Generación de la planilla"); });
    desk::Screens screens;
    desk::WindowView v;
    v.id = "0123456789abcdef0123456789abcdef";
    v.title = "Lectura";
    v.token = "ficha";
    v.html = desk::window_html(w, screens, false);
    v.result = {"Empleados: 3"};
    v.finished = true;
    // `how` must match one of the three words exactly, accents and spaces included. "completada"
    // sets completed and leaves the other two false; a word outside the three would leave all
    // three false on a finished view.
    v.completed = how == "completada";
    v.unchanged = how == "sin cambios";
    v.failed = how == "terminada con fallas";
    // The percentages in the order the bar went through them. The last one decides the reading:
    // {0, 25, 50, 75} on a completed run is reported as stopped at 75 %, while {0, 50, 100} reads
    // clean.
    v.progress = std::move(progress);
    return desk::window_page(v);
}

// Draws a command's form with a single field, so that a fault can be placed in its title, help,
// label or hint. form_page gives only the form itself, and page_shell puts the page around it.
std::string form(const std::string& title, const std::string& help, const std::string& label,
                 const std::string& hint = {}) {
    desk::CommandForm f;
    f.id = "orden-prueba";
    f.title = title;
    f.help = help;
    desk::FormField x;
    x.option = "--campo";
    x.label = label;
    x.hint = hint;
    f.fields = {x};
    return desk::page_shell(f.title, desk::form_page(f, "ficha"));
}

// The parameters a process reads, as every window that shows them lists them.
void parameters(Drawn& w) {
    // Static, because the row callback below captures nothing and runs after this function has
    // returned. Being apart from Drawn::cells, it also lets a window carry this list together with
    // one made by list().
    static const std::vector<std::string> row = {
        "0", "Demla:DebugMLQMCN", "", "", "Visualizacion General", "Numerica", "0", "0", "DEMLA"};
    auto& l = w.add(rt::ControlKind::List, "?List:QVSV");
    // Nine headings for the nine cells above, in the same order.
    l.list.columns = {"Cambio", "Variable", "Relacion", "Argumento", "Descripcion",
                      "Tipo",   "Dato",     "Default",  "Proceso"};
    l.list.count = [] { return std::size_t{1}; };
    l.list.row = [](std::size_t) { return row; };
}

// Joins the faults into one text, a line for each. An empty string thus means a page that reads
// clean, and a fault can be looked for as a substring.
std::string faults(const std::string& page, bool administrator) {
    std::string out;
    for (const std::string& f : page_reading::faults_of(page, administrator)) out += f + "\n";
    return out;
}

TEST(DeskCrawl, EachFaultIsReadOnAPageMadeToCarryIt) {
    struct Case {
        const char* fault;  // how the reading names it
        std::string page;
        // Who the page is read as, which is separate from who it was drawn for. The "la
        // maquinaria" case needs the two to differ: its page is drawn for the administrator and
        // read as a clerk's.
        bool administrator = false;
    };
    // The pages are drawn while this table is being built, each with its own driver and window, so
    // the loop further down only reads finished strings.
    const std::vector<Case> cases = {
        // Words neither Spanish nor of the glossary: English, a word without its accent, an
        // abbreviation, a table's name.
        {"no es del español ni del glosario («Prompt»)", window_page([](Drawn& w) {
             w.list({"Prompt :", "Descripción"}, {"01", "Nómina quincenal"});
         })},
        {"no es del español ni del glosario («payroll»)",
         form("Liquidar la nómina", "", "Clasificación del rango de empleados, como en payroll")},
        {"no es del español ni del glosario («Stop»)",
         window_page([](Drawn& w) { w.prompt("Visualización Stop de Sustituciones"); })},
        {"no es del español ni del glosario («Contabilizacion»)",
         window_page([](Drawn& w) { w.prompt("Proceso de Contabilizacion de Nómina"); })},
        {"no es del español ni del glosario («Dll»)",
         window_page([](Drawn& w) { w.prompt("Dll del formato del archivo"); })},
        {"no es del español ni del glosario («Ini»)", window_page([](Drawn& w) {
             // The fault is in the heading alone: the date is already in the office's form, and an
             // empty cell is allowed to stand.
             w.list({"Fecha Ini", "Fecha final"}, {"01/01/2027", ""});
         })},
        {"no es del español ni del glosario («Mua»)",
         form("Contabilizar la planilla", "Lee las líneas del Mua del mes", "Año")},
        {"nombre de tabla («CCU») en una etiqueta",
         window_page([](Drawn& w) { w.prompt("Filtrar CCU por comprobante"); })},
        {"nombre de tabla («MUA») en una etiqueta",
         window_page([](Drawn& w) { w.prompt("AUTOLIQUIDACIÓN INTEGRADA (MUA)"); })},
        {"nombre de campo en una ayuda",
         form("Imprimir un documento", "Una plantilla con campos «TABLA.Campo»", "Plantilla")},
        {"nombre de campo en una etiqueta",
         window_page([](Drawn& w) { w.prompt("Plantilla con el campo EMP.Nombre"); })},
        // Codes and messages the system keeps for itself.
        {"código interno en un aviso",
         window_page([](Drawn&) {}, false,
                     {{"Contabilización no realizada: otro proceso (O_lqd) tiene la nómina"}})},
        {"código interno en una etiqueta",
         window_page([](Drawn& w) { w.prompt("Hora de inicio (Glo_HraIni)"); })},
        {"mensaje del motor de la base de datos en un aviso",
         window_page([](Drawn&) {}, false, {},
                     {"no se pudo comenzar la transacción: database is locked"})},
        {"mensaje del motor de la base de datos en un aviso",
         window_page([](Drawn&) {}, false,
                     {{"Falló la escritura: UNIQUE constraint failed: MCN.CONSECUTIVO"}})},
        // A period or a date as the system keeps it.
        {"periodo sin escribir en un aviso",
         window_page([](Drawn&) {}, false, {}, {"Procesando 0101 2026122 para 3 empleados"})},
        {"periodo sin escribir en un aviso",
         window_page([](Drawn&) {}, false, {{"Aportes del periodo 202701 contabilizados"}})},
        {"periodo sin escribir en un aviso",
         window_page([](Drawn&) {}, false, {}, {"Cierre de la nómina, periodo 2027-02-1"})},
        {"periodo sin escribir en una etiqueta",
         window_page([](Drawn& w) { w.prompt("Pagos de 2027/02/1"); })},
        {"fecha de la base de datos en un aviso",
         window_page([](Drawn&) {}, false, {{"Retiro registrado el 2027-01-31"}})},
        {"nombre de campo en una celda", window_page([](Drawn& w) {
             w.list({"Campo", "Descripción"}, {"AMA.AREA", "Área"});
         })},
        {"nombre de campo en un campo",
         window_page([](Drawn& w) { w.entry("Filtro", "MCN:ANO = '2027' AND MCN:MES = '01'"); })},
        {"clave técnica en una etiqueta", window_page([](Drawn& w) {
             w.prompt("Visualizacion General con ==> Demla:DebugMLQMCN :");
         })},
        {"clave técnica en una ayuda",
         form("Cerrar el período", "Se cierra el calendario; requiere el derecho Beno2:Aut506",
              "Año")},
        {"nombre de opción en una etiqueta", form("Cuenta corriente", "", "Con --autorizar")},
        {"archivo interno en una etiqueta", window_page([](Drawn& w) {
             w.prompt("Distribuir por el filtro del archivo TevraMcn.INI");
         })},
        {"ruta del servidor en un aviso",
         window_page([](Drawn&) {}, false, {},
                     {"Fallas reportadas: 0 (traza: /srv/nomina/oficina.trace.txt)"})},
        {"línea de órdenes en un aviso",
         window_page([](Drawn&) {}, false, {},
                     {"Siguiente paso: nomina close-payroll --anio 2027 --db /srv/oficina.db"})},
        {"fecha de la base de datos en una celda", window_page([](Drawn& w) {
             // The same day written "01/01/2027" passes in the clean page of the next test; only
             // the eight digits run together are the fault.
             w.list({"Mes", "Inicial"}, {"01", "20270101"});
         })},
        {"cifra agrupada con comas en un aviso",
         window_page([](Drawn&) {}, false, {{"Pago registrado: valor 1,423,500"}})},
        {"decimales tras un punto en un campo",
         window_page([](Drawn& w) { w.entry("Días", "7.83"); })},
        {"fecha pedida como la base de datos en una etiqueta",
         form("Hacer un lote", "", "Fecha del lote nuevo, AAAA-MM-DD")},
        {"nombre de campo por encabezado", window_page([](Drawn& w) {
             w.list({"EMP_SS", "Descripción"}, {"EPS010", "EPS Sura"});
         })},
        {"nombre de campo por encabezado", window_page([](Drawn& w) {
             // The underscore of the case above turned into a space, with only the first letter in
             // capitals: a field's name made to look like a heading must still be recognised.
             w.list({"Emp ss", "Iden adm"}, {"EPS010", "800088702"});
         })},
        // A list's cells as the system keeps them.
        {"nombre de campo en vez de su nombre en una celda", window_page([](Drawn& w) {
             w.list({"Campo", "Desde"}, {"ClaseEmpleado", "01"});
         })},
        {"valor sin «$» en una celda", window_page([](Drawn& w) {
             // The grouping and the decimals are the office's; only the "$" is missing. "$
             // 1.423.500" under "Valor" reads clean in the next test.
             w.list({"Empleado", "Salario"}, {"E001", "1.500.000,00"});
         })},
        {"periodo sin escribir en una celda", window_page([](Drawn& w) {
             w.list({"Periodo", "Empleados"}, {"202701", "4"});
         })},
        {"aviso en rojo", window_page([](Drawn&) {}, false,
                                      {{"Error 23: el formulario no agrega líneas", "error"}})},
        {"rótulo con el nombre del control", window_page([](Drawn& w) { w.prompt("?Prompt4"); })},
        {"la maquinaria", window_page(parameters, true), false},
        // A run done whose bar stopped short.
        {"barra de avance en 75 % en una corrida terminada",
         ended_run_page("completada", {0, 25, 50, 75})},
        {"barra de avance en 0 % en una corrida terminada", ended_run_page("completada", {0})},
    };
    // Each fault has to be among those found, not the only one, as a page made for one may show
    // others. That a page without faults yields none is left to the next test.
    for (const Case& c : cases) {
        const std::string found = faults(c.page, c.administrator);
        EXPECT_NE(found.find(c.fault), std::string::npos)
            << "\"" << c.fault << "\" no se leyó; se leyó:\n"
            << found << c.page;
    }
}

TEST(DeskCrawl, APageInTheOfficesWordsReadsCleanTheAdministratorsFoldIncluded) {
    // Shared by the clerk's page and the administrator's, so that the parameters are the only
    // difference between the two.
    const auto office = [](Drawn& w) {
        w.prompt("Período contable :");
        w.entry("Año", "2027");
        w.list({"Entidad Administradora", "Descripción", "Valor", "Desde"},
               {"EPS010", "EPS Sura S.A.", "$ 1.423.500", "01/01/2027"});
    };
    // These notices stand close to the faults above: a period in words, dates with slashes, a rate
    // with a decimal comma, and short codes such as EMP and HSL with their meaning beside them.
    // They guard against a reading grown too strict.
    const std::string clerk = window_page(
        office, false,
        {{"Ventana completada: 3 empleados, $ 4.270.500, tarifa 0,522 %"},
         {"Nómina de enero de 2027, 1.ª quincena: liquidada del 01/01/2027 al 15/01/2027"},
         {"Autoliquidación de aportes a la EPS, la ARL y la caja (CCF): planilla PILA escrita"},
         {"Comprobante NOM: 32 líneas; importados EMP (empleados) y HSL (salarios)"}});
    EXPECT_EQ(faults(clerk, false), "") << clerk;
    const std::string admin = window_page(
        [&](Drawn& w) {
            office(w);
            parameters(w);
        },
        true);
    // Checked before the reading, since a page that had lost its parameters altogether would also
    // read clean and prove nothing about the fold.
    EXPECT_NE(admin.find("<details class=\"parametros\">"), std::string::npos) << admin;
    EXPECT_EQ(faults(admin, true), "") << admin;
    // The same page before a clerk is the machinery shown to him.
    EXPECT_NE(faults(admin, false), "");
    // The hint carries a date pattern on purpose: dd/mm/aaaa is accepted, where AAAA-MM-DD in a
    // label is a fault in the test above.
    const std::string help =
        form("Cerrar el período de autoliquidación",
             "Los cambios permanentes de salario del mes pasan a las afiliaciones", "Año",
             "Año del período (dd/mm/aaaa para una fecha)");
    EXPECT_EQ(faults(help, false), "") << help;
    // A run done with its bar full, one that failed where its bar stopped, a window left
    // with nothing done before its bar moved.
    for (const std::string& run : {ended_run_page("completada", {0, 50, 100}),
                                   ended_run_page("terminada con fallas", {0, 25, 50, 75}),
                                   ended_run_page("sin cambios", {0})})
        EXPECT_EQ(faults(run, false), "") << run;
}

// The pages of a run made to fail and of a run cancelled: their failure may be said in red,
// but their words are read as any page's, the machinery a failure or a Cancel lets out among
// them (a table, a procedure's key, the engine's message, a server's path).
TEST(DeskCrawl, AFailedOrCancelledRunsPageCarriesNoMachinery) {
    // Reads with a third argument of true, which faults() leaves at its default. That argument is
    // what lets an error notice stand in red; the wording is still read in full.
    const auto failing = [](std::vector<desk::Notice> notices, std::vector<std::string> result) {
        std::string out;
        for (const std::string& f : page_reading::faults_of(
                 window_page([](Drawn&) {}, false, std::move(notices), std::move(result)), false,
                 true))
            out += f + "\n";
        return out;
    };
    // Machinery can come out through a notice or through a result line, so the cases use both. The
    // reading names the place "un aviso" either way.
    const struct {
        const char* fault;
        std::vector<desk::Notice> notices;
        std::vector<std::string> result;
    } carrying[] = {
        {"nombre de tabla («PPR») en un aviso",
         {},
         {"Proceso cancelado: se deshizo lo que escribió",
          "En La Tabla PPR: revise la agrupación"}},
        {"clave técnica en un aviso",
         {{"La contabilización no se hizo: falta el derecho Demla:WicContMLQ", "error"}},
         {}},
        {"mensaje del motor de la base de datos en un aviso",
         {{"Contabilización no realizada: no such table: MCN", "error"}},
         {}},
        {"ruta del servidor en un aviso",
         {},
         {"Exportación fallida: no se pudo escribir /srv/nomina/contable.csv"}},
        {"código interno en un aviso",
         {{"Proceso cancelado por el usuario en O_lqd", "advertencia"}},
         {}},
    };
    for (const auto& c : carrying) {
        // The lambda takes its vectors by value, so these are copies, and moving them into
        // window_page leaves the table as it was.
        const std::string found = failing(c.notices, c.result);
        EXPECT_NE(found.find(c.fault), std::string::npos)
            << "\"" << c.fault << "\" no se leyó; se leyó:\n"
            << found;
    }
    // In the office's words: its failure in red and its Cancel read clean.
    EXPECT_EQ(failing({{"Contabilización no realizada: el mes 06/2027 no tiene nómina liquidada",
                        "error"}},
                      {"Contabilización cancelada: se deshizo lo que escribió; la "
                       "contabilización anterior queda como estaba",
                       "Fallas contadas en la contabilización: 1"}),
              "");
    // Read as any page, the red is a fault.
    EXPECT_NE(
        faults(window_page([](Drawn&) {}, false, {{"No se contabilizó nada", "error"}}), false),
        "");
}

TEST(DeskCrawl, APressIsSeenByWhatThePageShowsNotByItsAddressOrToken) {
    // Makes views that can differ only in version, token, address and notices; the title and the
    // window's HTML are constant.
    const auto page = [](long version, const std::string& token,
                         std::vector<desk::Notice> notices) {
        desk::WindowView v;
        // The address follows the token, so changing the token changes both at once.
        v.id =
            token == "a" ? "aaaa0000aaaa0000aaaa0000aaaa0000" : "bbbb1111bbbb1111bbbb1111bbbb1111";
        v.title = "Lectura";
        v.token = token;
        v.version = version;
        v.html = "<h2 class=\"titulo\">Lectura</h2>";
        v.messages = std::move(notices);
        return desk::window_page(v);
    };
    // Version, token and address all differ here, and the two views must still be equal; otherwise
    // a press that did nothing would pass for one that had an effect.
    EXPECT_EQ(page_reading::view_of(page(2, "a", {})), page_reading::view_of(page(3, "b", {})));
    // Token and address are the same this time. The version differs, but the comparison above
    // shows that it does not count, so the notice alone has to make the views unequal.
    EXPECT_NE(page_reading::view_of(page(2, "a", {})),
              page_reading::view_of(page(3, "a", {{"Elija primero una fila"}})));
}

}  // namespace
