// The month's self-assessment records in one list, of every branch or of one, with their
// administrator's and service's descriptions and the export of the whole list.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/money.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/dct.h"
#include "data/tables/emp.h"
#include "data/tables/ess.h"
#include "data/tables/esv.h"
#include "data/tables/nvs.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/registers.h"
#include "selfassessment/reports/queries_menu.h"

namespace {

// The month's list: its columns, each with the width and picture of the list.
const std::vector<weplo::ExportHeading>& month_headings() {
    // The month list and its export share these fifteen columns, and record_cells() fills them by
    // position. A column added, moved or removed here needs the same change there.
    static const std::vector<weplo::ExportHeading> headings{
        {"Documento Identidad", "@s20", 20},
        {"Tipo de Identificación", "@s2", 2},
        {"Apellidos y Nombres", "@s30", 30},
        {"vector de novedades", "@s12", 12},
        {"Días Cotizados", "@n3", 3},
        {"Salario Básico de Ingreso", "@n11", 11},
        {"Ingreso Base Cotización", "@n11", 11},
        {"Cotización Obligatoria", "@n11", 11},
        {"Año Proceso", "@s4", 4},
        {"Mes Proceso", "@s2", 2},
        {"Entidad Administradora", "@s2", 2},
        {"Descripción Entidad", "@s30", 30},
        {"Sucursal", "@s12", 12},
        {"Servicio", "@s2", 2},
        {"Descripción Servicio", "@s30", 30}};
    return headings;
}

// The descriptions of the record's administrator, branch and service into their buffers; a
// row not found is cleared.
void complete_record() {
    // Works from the codes in AMA's buffer, so the record must be there before the call. The
    // buffers of ESS, SUC and SER are overwritten and not put back; clearing them on a miss keeps
    // the previous record's descriptions from showing.
    ESS.clear();
    ESS.EMP_SS = AMA.EMP_SS.clip();
    if (!ESS.get(ESS.ESSLLAVE)) ESS.clear();
    SUC.clear();
    SUC.SUCURSAL = AMA.SUCURSAL.clip();
    if (!SUC.get(SUC.SUCLLAVE)) SUC.clear();
    SER.clear();
    SER.SERVICIO = AMA.SERVICIO.clip();
    if (!SER.get(SER.SERLLAVE)) SER.clear();
}

// The code the PILA files give the record's class of identity document ("CC" for "C"); the
// class as it is when DCT lacks it or gives it no code.
std::string document_type_code() {
    const std::string cls = AMA.TIPO_ID.clip();
    // A record without a class needs no lookup, so DCT is not even opened for it.
    if (cls.empty()) return cls;
    // Opens DCT for the length of this call, so callers need not have it open.
    rt::OpenedHere dct(DCT);
    // The caller may be using DCT's buffer, so it is kept here and put back after the read.
    const rt::RecordSnapshot kept = DCT.snapshot();
    DCT.clear();
    DCT.CLASE_DOCTO = cls;
    const std::string code = DCT.get(DCT.DCTLLAVE) ? DCT.COD_PILA.clip() : std::string();
    DCT.restore(kept);
    // A class missing from DCT is an ordinary case here. Its error is removed so that a caller who
    // checks the error code after a row does not take it for its own.
    rt::clear_error();
    return code.empty() ? cls : code;
}

// A record as the month's list and its export show it: the employee by his identity
// document and its type as the PILA files name them.
std::vector<std::string> record_cells() {
    // Reads the descriptions from ESS and SER as they stand, so complete_record() must have run
    // for this same record. The order is that of month_headings().
    return {AMA.DOCTO_IDENT.clip(), document_type_code(),        AMA.APELL_NOMB.clip(),
            AMA.NOVEDAD.clip(),     rt::num_text(AMA.DIAS_COT),  rt::num_text(AMA.SAL_BAS),
            rt::num_text(AMA.IBC),  rt::num_text(AMA.COTIZ_OBL), AMA.ANO.clip(),
            AMA.MES.clip(),         AMA.EMP_SS.clip(),           ESS.DESCRIPCION.clip(),
            AMA.SUCURSAL.clip(),    AMA.SERVICIO.clip(),         SER.DESCRIPCION.clip()};
}

// A lower list of records: the rows of a statement, kept as snapshots of AMA.
struct QueriesRecordList {
    // Whole copies of the records, so the list can be drawn without asking the database again and
    // does not change until the next load.
    std::vector<rt::RecordSnapshot> rows;
    // The old rows go first, so a statement that fails leaves an empty list and not the records of
    // another selection. AMA's buffer is borrowed for the reading and returned as it was.
    void load(const std::string& sql) {
        rows.clear();
        const rt::RecordSnapshot kept = AMA.snapshot();
        if (AMA.send_sql(sql)) {
            while (AMA.next()) rows.push_back(AMA.snapshot());
        }
        AMA.restore(kept);
    }
    // The cells of a row through `cells`, AMA's buffer as it was after.
    std::vector<std::string> cells(std::size_t i,
                                   const std::function<std::vector<std::string>()>& of) const {
        // Rows are numbered from 1 as in the lists, so row 1 is element 0. A number of 0 or beyond
        // the end makes at() throw before AMA's buffer has been changed.
        const rt::RecordSnapshot kept = AMA.snapshot();
        AMA.restore(rows.at(i - 1));
        std::vector<std::string> out = of();
        AMA.restore(kept);
        return out;
    }
};

// Reads the year and month from GLO at each call, so a list reloaded later follows the period in
// force then.
std::string period_condition_queries() {
    return "AMA.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND AMA.MES = " + FNSQLFMT(GLO.MES.str());
}

const char* const kByEmployeeOrder =
    " ORDER BY AMA.ANO,AMA.MES,AMA.EMPLEADO,AMA.EMP_SS,AMA.SUCURSAL,AMA.SERVICIO";

// The employee of a record's identity document into EMP's buffer; none: a cleared buffer
// with the document.
void employee_of_record() {
    // The document is copied before EMP is touched. If several employees had the same document,
    // the first row returned would be taken.
    const std::string document = AMA.DOCTO_IDENT.clip();
    EMP.clear();
    if (EMP.send_sql("SELECT * FROM EMP WHERE EMP.DOCTO_IDENT = " + FNSQLFMT(document)) &&
        EMP.next())
        return;
    // A failed statement and a document without an employee end the same way: only the document is
    // filled in, and the employee's code stays blank.
    EMP.clear();
    EMP.DOCTO_IDENT = document;
}

// "Consulta Autoliquidación por Empleado": the employees, and below the records of the one
// selected.
struct EmployeeQuery : QIRNA::FramedBrowse {
    rt::CString<26> by_surname;
    rt::CString<21> by_document;
    QueriesRecordList lower;
    // Builds an upper browse on EMP and a lower list that holds snapshots of AMA. The two meet in
    // EMP's buffer, which always has to hold the selected employee, since the lower list and the
    // novelties both depend on it.
    EmployeeQuery()
        : QIRNA::FramedBrowse("Beno2:Aut051c", "Consulta Autoliquidación por Empleado", EMP,
                              "SELECT * FROM EMP", "APELLIDO") {
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab1", "Por Apellido").parent = "?CurrentTab";
        add(rt::ControlKind::Prompt, "?EMP:APELLIDO:Prompt", "Apellido:").parent = "?Tab1";
        auto& a = add(rt::ControlKind::Entry, "?EMP:APELLIDO");
        a.var = rt::bind_var(by_surname);
        a.picture = "@s25";
        a.parent = "?Tab1";
        add(rt::ControlKind::Tab, "?Tab2", "Por Documento de Identidad").parent = "?CurrentTab";
        add(rt::ControlKind::Prompt, "?EMP:DOCTO_IDENT:Prompt", "Documento de Identidad:").parent =
            "?Tab2";
        auto& b = add(rt::ControlKind::Entry, "?EMP:DOCTO_IDENT");
        b.var = rt::bind_var(by_document);
        b.picture = "@s12";
        b.parent = "?Tab2";
        add(rt::ControlKind::Button, "?Button3", "Novedades");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        // The window is for consulting only, so the buttons that edit or select are both hidden
        // and deprived of their action.
        for (const char* n : {"?Insert", "?Change", "?Delete", "?Select"}) {
            hide(n);
            control(n)->action = false;
        }
        secured = {"?Button3", "?EMP:APELLIDO", "?EMP:DOCTO_IDENT", "?Close", "?Help"};
        order_by(*EMP.EMPLLAVE5, "APELLIDO", false);
        rt::Control& upper = *control("?Browse:1");
        upper.list.columns = {"Empleado", "Apellido", "Nombre",          "Número",
                              "Clase",    "Sexo",     "Fecha Antigüedad"};
        // Drawing a row borrows EMP's buffer. Without the restore at the end, the buffer would
        // hold the last row drawn instead of the selected employee, and the lower list would load
        // the wrong records.
        upper.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = EMP.snapshot();
            EMP.restore(row(i));
            std::vector<std::string> cells{EMP.EMPLEADO.clip(),
                                           EMP.APELLIDO.clip(),
                                           EMP.NOMBRE.clip(),
                                           EMP.DOCTO_IDENT.clip(),
                                           EMP.CLASE_DOCTO.clip(),
                                           EMP.SEXO.clip(),
                                           rt::format_date(EMP.F_ANTIGUEDAD, "@d6.")};
            EMP.restore(kept);
            return cells;
        };
        auto& list = add(rt::ControlKind::List, "?List");
        list.list.columns = {"Administradora",
                             "Sucursal",
                             "Servicio",
                             "vector de novedades",
                             "Días Cotizados",
                             "Salario Básico de Ingreso",
                             "Ingreso Base Cotización",
                             "Cotización Obligatoria",
                             "Documento Identidad"};
        // The days and amounts as the office reads them on a page.
        list.list.pictures = {"", "", "", "", "@n3", "@N$15", "@N$15", "@N$15", ""};
        list.list.count = [this] { return lower.rows.size(); };
        // Each cell text is made only when its row is drawn, from the snapshot that cells() puts
        // into AMA for the moment. The order follows the nine columns above.
        list.list.row = [this](std::size_t i) {
            return lower.cells(i, [] {
                return std::vector<std::string>{
                    AMA.EMP_SS.clip(),     AMA.SUCURSAL.clip(),         AMA.SERVICIO.clip(),
                    AMA.NOVEDAD.clip(),    rt::num_text(AMA.DIAS_COT),  rt::num_text(AMA.SAL_BAS),
                    rt::num_text(AMA.IBC), rt::num_text(AMA.COTIZ_OBL), AMA.EMPLEADO.clip()};
            });
        };
    }
    // The records of the employee in EMP's buffer: by the employee's code, which is what
    // the records hold.
    void reload_lower() {
        // One employee and one month leave only administrator, branch and service to sort by, so
        // the shared order shows the records in that sequence.
        lower.load("SELECT * FROM AMA WHERE " + period_condition_queries() +
                   " AND AMA.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + kByEmployeeOrder);
    }
    // Makes both lists agree on row `i`, counted from 1. Any number outside the rows, such as the
    // 0 of an empty list, clears EMP and empties the lower list, so no records of an earlier
    // employee remain.
    void follow(std::size_t i) {
        if (i >= 1 && i <= row_count()) {
            EMP.restore(row(i));
            reload_lower();
        } else {
            EMP.clear();
            lower.rows.clear();
        }
    }
    bool Init() override {
        if (!QIRNA::FramedBrowse::Init()) return false;
        // Selects the first employee at opening so that the lower list is filled at once; with no
        // employees the selection is 0 and follow() clears everything.
        control("?Browse:1")->selected = row_count() > 0 ? 1 : 0;
        follow(control("?Browse:1")->selected);
        return true;
    }
    void TakeNewSelection(rt::Control& c) override {
        // The base handles the selection first; only then are the records of the newly selected
        // row loaded and the window drawn again.
        QIRNA::FramedBrowse::TakeNewSelection(c);
        if (c.name == "?Browse:1") {
            follow(c.selected);
            Display();
        }
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Tab1") {
            order_by(*EMP.EMPLLAVE5, "APELLIDO");
        } else if (c.name == "?Tab2") {
            order_by(*EMP.EMPLLAVE7, "DOCTO_IDENT");
        } else if (c.name == "?EMP:APELLIDO" || c.name == "?EMP:DOCTO_IDENT") {
            // The typed text must reach its variable before it is used to search. The row found is
            // followed at once, so the records below change along with the employee.
            Update();
            follow(locate(c.name == "?EMP:APELLIDO" ? by_surname.clip() : by_document.clip()));
            Display();
        } else if (c.name == "?Button3") {
            Update();
            // The novelties shown are those of the employee in EMP's buffer, which follow() keeps
            // equal to the selected row.
            BENO2::BRWNVSEMP();
            Display();
        } else if (c.name == "?Help") {
            // The help file is named after the window's key with the colon replaced:
            // "Beno2:Aut051c" gives "Beno2_Aut051c".
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

// "Consulta Autoliquidación Por Administradora Sucursal Servicio": the administrator branch
// services, and below the records of the one accepted.
struct AdministratorQuery : QIRNA::FramedBrowse {
    rt::CString<7> by_entity;
    rt::CString<3> by_service;
    rt::CString<21> by_branch;
    std::string condition;  // the lower list's, rebuilt only when a row is accepted
    QueriesRecordList lower;
    // Builds an upper browse on ESV and a lower list of AMA records. Unlike the employee window,
    // the lower list depends on two things: the condition stored when a row is accepted and the
    // service now in ESV's buffer.
    AdministratorQuery()
        : QIRNA::FramedBrowse("Beno2:Aut052c",
                              "Consulta Autoliquidación Por Administradora Sucursal Servicio", ESV,
                              "SELECT * FROM ESV", "EMP_SS") {
        add(rt::ControlKind::Sheet, "?CurrentTab");
        tab("?Tab1", "Por Administradora", "?ESV:EMP_SS",
            "Entidad Administradora :", rt::bind_var(by_entity), "@s2");
        tab("?Tab2", "Por Servicio", "?ESV:SERVICIO", "Servicio :", rt::bind_var(by_service),
            "@s2");
        tab("?Tab3", "Por Sucursal", "?ESV:SUCURSAL", "Sucursal :", rt::bind_var(by_branch),
            "@s12");
        add(rt::ControlKind::Button, "?Button3", "Novedades");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        for (const char* n : {"?Insert", "?Change", "?Delete", "?Select"}) {
            hide(n);
            control(n)->action = false;
        }
        secured = {"?Button3", "?ESV:EMP_SS", "?ESV:SERVICIO", "?ESV:SUCURSAL", "?Close", "?Help"};
        // This order is given as a list of columns, and the first tab repeats the same list; the
        // other two tabs use keys of ESV.
        order_by(std::vector<std::string>{"EMP_SS", "SUCURSAL", "SERVICIO"}, "EMP_SS", false);
        rt::Control& upper = *control("?Browse:1");
        upper.list.columns = {"Administradora", "Descripción", "Código", "Nombre Sucursal",
                              "Código",         "Descripción", "Aporte"};
        upper.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = ESV.snapshot();
            ESV.restore(row(i));
            // complete_record() looks codes up from AMA, so the row's three codes are lent to it
            // there. They are not put back: only ESV is restored. Code in this window that needs a
            // whole AMA record therefore restores one from a snapshot first, as cells() does.
            AMA.EMP_SS = ESV.EMP_SS.clip();
            AMA.SUCURSAL = ESV.SUCURSAL.clip();
            AMA.SERVICIO = ESV.SERVICIO.clip();
            complete_record();
            std::vector<std::string> cells{ESV.EMP_SS.clip(), ESS.DESCRIPCION.clip(),
                                           ESV.SUCURSAL.clip(), SUC.NOMBRE_SUC.clip(),
                                           ESV.SERVICIO.clip(), SER.DESCRIPCION.clip(),
                                           // The rate, kept per thousand, as the office writes it.
                                           amounts::per_thousand_percent(ESV.APORTE)};
            ESV.restore(kept);
            return cells;
        };
        auto& list = add(rt::ControlKind::List, "?List");
        list.list.columns = {"Documento Identidad",
                             "Apellidos y Nombres",
                             "vector de novedades",
                             "Días Cotizados",
                             "Salario Básico de Ingreso",
                             "Ingreso Base Cotización",
                             "Cotización Obligatoria",
                             "Año Proceso",
                             "Mes Proceso",
                             "Entidad Administradora",
                             "Sucursal",
                             "Servicio",
                             "Servicio"};
        list.list.pictures = {"", "", "", "@n3", "@N$15", "@N$15", "@N$15"};
        list.list.count = [this] { return lower.rows.size(); };
        // The first twelve cells come from the record's snapshot; the last is the service in ESV's
        // buffer, that is, of the upper row and not of the record.
        list.list.row = [this](std::size_t i) {
            return lower.cells(i, [] {
                return std::vector<std::string>{AMA.EMPLEADO.clip(),
                                                AMA.APELL_NOMB.clip(),
                                                AMA.NOVEDAD.clip(),
                                                rt::num_text(AMA.DIAS_COT),
                                                rt::num_text(AMA.SAL_BAS),
                                                rt::num_text(AMA.IBC),
                                                rt::num_text(AMA.COTIZ_OBL),
                                                AMA.ANO.clip(),
                                                AMA.MES.clip(),
                                                AMA.EMP_SS.clip(),
                                                AMA.SUCURSAL.clip(),
                                                AMA.SERVICIO.clip(),
                                                ESV.SERVICIO.clip()};
            });
        };
    }
    // Adds one tab with its prompt and its entry field. Both get the tab as parent, so they show
    // only with it, and the prompt is named after the entry: "?ESV:EMP_SS:Prompt".
    void tab(const char* name, const char* text, const char* entry, const char* prompt,
             rt::Binding var, const char* picture) {
        add(rt::ControlKind::Tab, name, text).parent = "?CurrentTab";
        add(rt::ControlKind::Prompt, std::string(entry) + ":Prompt", prompt).parent = name;
        auto& e = add(rt::ControlKind::Entry, entry);
        e.var = std::move(var);
        e.picture = picture;
        e.parent = name;
    }
    // The lower list: the condition of the last accepted row, ranged on the service of the
    // row in ESV's buffer.
    void reload_lower() {
        // Until a row has been accepted there is no condition, and the list stays empty; the
        // statement below would not even be valid SQL with an empty condition.
        if (condition.empty()) {
            lower.rows.clear();
            return;
        }
        // The service is tested on top of the one inside the condition. After accepting a row of
        // service 01, a plain click on one of service 02 asks for both at once and lists nothing
        // until that row is accepted.
        lower.load("SELECT * FROM AMA WHERE " + condition + " AND AMA.SERVICIO = " +
                   FNSQLFMT(ESV.SERVICIO.str()) + " ORDER BY AMA.DOCTO_IDENT");
    }
    void accept_row() {
        // Takes the period from GLO and the three codes from ESV's buffer, so the accepted row
        // must be there already. The column names need no table prefix because the statement reads
        // AMA alone.
        condition = "ANO      = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
                    "MES      = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                    "EMP_SS   = " + FNSQLFMT(ESV.EMP_SS.str()) + " AND " +
                    "SUCURSAL = " + FNSQLFMT(ESV.SUCURSAL.str()) + " AND " +
                    "SERVICIO = " + FNSQLFMT(ESV.SERVICIO.str());
        reload_lower();
    }
    void TakeNewSelection(rt::Control& c) override {
        QIRNA::FramedBrowse::TakeNewSelection(c);
        // Ignores the other lists and a selection outside the rows, so row() below is never asked
        // for a row that does not exist.
        if (c.name != "?Browse:1" || c.selected < 1 || c.selected > row_count()) return;
        // Both branches below read the codes from ESV's buffer, so the row must be loaded before
        // either runs.
        ESV.restore(row(c.selected));
        // A plain click moves the service range only; an accept rebuilds the condition.
        if (event().kind == rt::Event::DoubleClick) {
            accept_row();
        } else {
            reload_lower();
        }
        Display();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Tab1") {
            order_by(std::vector<std::string>{"EMP_SS", "SUCURSAL", "SERVICIO"}, "EMP_SS");
        } else if (c.name == "?Tab2") {
            order_by(*ESV.ESVLLAVE1, "SERVICIO");
        } else if (c.name == "?Tab3") {
            order_by(*ESV.ESVLLAVE2, "SUCURSAL");
        } else if (c.name == "?ESV:EMP_SS" || c.name == "?ESV:SERVICIO" ||
                   c.name == "?ESV:SUCURSAL") {
            Update();
            // Each field searches for its own text, and the search goes through the list in its
            // present order. A result of 0 means there is no row to accept. Only the
            // administrator's field reloads the lower list; the other two just move the position.
            const std::size_t at = locate(c.name == "?ESV:EMP_SS"     ? by_entity.clip()
                                          : c.name == "?ESV:SERVICIO" ? by_service.clip()
                                                                      : by_branch.clip());
            // The administrator typed posts an accept to the list: the row located reloads.
            if (at > 0 && c.name == "?ESV:EMP_SS") accept_row();
            Display();
        } else if (c.name == "?Button3") {
            // The employee comes from the record selected in the lower list, not from the upper
            // row. The check covers both no selection and a selection left over from a longer
            // list.
            const std::size_t i = control("?List")->selected;
            if (i >= 1 && i <= lower.rows.size()) {
                const rt::RecordSnapshot kept = AMA.snapshot();
                // employee_of_record() reads the document from AMA's buffer, so the snapshot is
                // put there for that one call and the former content is restored afterwards.
                AMA.restore(lower.rows[i - 1]);
                employee_of_record();
                AMA.restore(kept);
            } else {
                // With no record selected, an employee from an earlier use must not remain, or his
                // novelties would be shown.
                EMP.clear();
            }
            Update();
            BENO2::BRWNVSEMP();
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

// "Consultar  Autoliquidación Por Empleado".
struct MonthQuery : QIRNA::FramedBrowse {
    rt::CString<21> by_document;
    // Builds a single browse on AMA itself. Its SQL filter takes the month when the window is
    // made, so a change of period in GLO afterwards needs a new window.
    MonthQuery()
        : QIRNA::FramedBrowse("Beno2:Aut053c", "Consultar  Autoliquidación Por Empleado", AMA,
                              "SELECT * FROM AMA", "EMPLEADO") {
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab1", "Por Documento de Identidad").parent = "?CurrentTab";
        add(rt::ControlKind::Prompt, "?AMA:EMPLEADO:Prompt", "Documento Identidad:").parent =
            "?Tab1";
        auto& e = add(rt::ControlKind::Entry, "?AMA:EMPLEADO");
        e.var = rt::bind_var(by_document);
        e.picture = "@s20";
        e.parent = "?Tab1";
        add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        add(rt::ControlKind::Button, "?EvoExportar", "E&xportar");
        add(rt::ControlKind::Button, "?Button3", "Novedades");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        for (const char* b : {"?Insert", "?Change", "?Delete", "?Select"}) {
            hide(b);
            control(b)->action = false;
        }
        secured = {"?EvoExportar", "?Button3", "?AMA:EMPLEADO", "?Close", "?Help"};
        // Only the chosen month; of the branch chosen, any case and trailing blanks apart.
        sql_filter =
            "AMA.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND AMA.MES = " + FNSQLFMT(GLO.MES.str());
        // Tested on each record after it is read, not in the SQL. With no branch chosen every
        // record passes; with "norte" chosen, a record of "NORTE  " passes too, since both sides
        // are clipped and put in capitals.
        predicate = [] {
            const std::string branch = rt::upper(QIRNA::MOD.SUCURSAL.clip());
            return branch.empty() || rt::upper(AMA.SUCURSAL.clip()) == branch;
        };
        complete_row = [] { complete_record(); };
        page_rows = 50;  // read a page at a time; the export reads the whole month
        streams = true;  // the branch and the completion read other tables
        order_by(*AMA.AMALLAVE1, "EMPLEADO", false);
        rt::Control& list = *control("?Browse:1");
        // The base may have put columns of its own there, so they are removed before the shared
        // headings are added.
        list.list.columns.clear();
        for (const auto& h : month_headings()) list.list.columns.push_back(h.heading);
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = AMA.snapshot();
            AMA.restore(row(i));
            // The description buffers belong to whichever record was completed last, so they are
            // read again for the row being drawn. Without this, a row could show another record's
            // administrator or service.
            complete_record();
            std::vector<std::string> cells = record_cells();
            AMA.restore(kept);
            return cells;
        };
    }
    void export_month() {
        // Never from the records of a self-assessment that runs or did not end, as its command
        // holds them (held already when the command drives this window).
        data::MonthRecordsLock month_records;
        // Any answer other than 0 means the month's records could not be held, with the reason in
        // `why`. It goes to the trace, the failure count and the person, and nothing is exported.
        // When held, the lock object lives until this method returns, and so covers the whole
        // export.
        if (std::string why;
            data::hold_month_records(month_records, "Beno2:Aut053c",
                                     "la exportación de la autoliquidación", GLO.ANO.clip(),
                                     GLO.MES.clip(), 0, why) != 0) {
            rt::append_trace_line(" EXPORTACION NO REALIZADA: " + why);
            rt::count_failure();
            rt::notice(why, "Atención", rt::Icon::Hand);
            return;
        }
        // The whole month, not only the rows read so far, each record written as it is read;
        // the list's widths halved.
        std::vector<weplo::ExportHeading> headings = month_headings();
        // Works on a copy, so the shared headings keep their widths. By this formula a width of 20
        // becomes 20 * 4 / 2 = 40, and one of 3 becomes 6.
        for (auto& h : headings) h.width = (h.width * 4) / 2;
        // The administrators, branches, services and document classes every record names (a
        // few rows, written by none of this), each read once for the export.
        rt::KeptReadsHere kept_administrators(ESS), kept_branches(SUC), kept_services(SER),
            kept_documents(DCT);
        // The export asks for its rows through the function passed here, which sends them on one
        // by one, so the month is never gathered in memory by this window. The cells are taken
        // from AMA and the description buffers as each record goes by.
        weplo::export_rows(
            key(), "Autoliquidación por Empleado", headings,
            [this](const std::function<void(const std::vector<std::string>&)>& each) {
                for_each_view_row([&each](rt::Table&) { each(record_cells()); });
            },
            0);
    }
    void novelties() {
        // The employee of the record's document; none: an empty novelty list.
        employee_of_record();
        BENO2::BRWNVSEMP();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?EvoExportar") {
            export_month();
            Display();
        } else if (c.name == "?Button3") {
            novelties();
            Display();
        } else if (c.name == "?AMA:EMPLEADO") {
            // The text typed must be in `by_document` before the search. Only the position in the
            // list moves; there is no lower list to reload here.
            Update();
            locate(by_document.clip());
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

}  // namespace

namespace BENO2 {

void AUT051C() {
    // The tables are declared before the window, so they are open while it is built and are
    // released only after it is destroyed. NVS is there for the novelty window that the
    // "Novedades" button starts.
    rt::OpenedHere ama(AMA), emp(EMP), nvs(NVS);
    EmployeeQuery w;
    w.Run();
}

void AUT052C() {
    // ESS, SUC and SER are needed too, because every row drawn in the upper list looks its
    // descriptions up in them.
    rt::OpenedHere ama(AMA), esv(ESV), ess(ESS), suc(SUC), ser(SER), emp(EMP), nvs(NVS);
    AdministratorQuery w;
    w.Run();
}

void AUT053C() {
    rt::OpenedHere ama(AMA), emp(EMP), ess(ESS), suc(SUC), ser(SER), nvs(NVS);
    // Leaves only the period in AMA's buffer before the window is built, so no field of an earlier
    // record remains in it.
    AMA.clear();
    AMA.ANO = GLO.ANO.clip();
    AMA.MES = GLO.MES.clip();
    MonthQuery w;
    w.Run();
}

}  // namespace BENO2

namespace {
// Registers the three windows by name during static initialization, so they can be started without
// a direct call; the trailing `true` is only the constant's value.
const bool registered_queries =
    (rt::register_procedure("BENO2:AUT051C", [] { BENO2::AUT051C(); }),
     rt::register_procedure("BENO2:AUT052C", [] { BENO2::AUT052C(); }),
     rt::register_procedure("BENO2:AUT053C", [] { BENO2::AUT053C(); }), true);
}  // namespace
