// The selection lists of a run: entities, branches, entity and branch pairs, entity branch
// services and employees, each marking rows that become the run's selection.
#include <string>
#include <vector>

#include "common/access.h"
#include "common/money.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esu.h"
#include "data/tables/esv.h"
#include "data/tables/mua.h"
#include "data/tables/nvs.h"
#include "data/tables/pss.h"
#include "data/tables/ser.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "runtime/browse.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"
#include "selfassessment/computation/risk_administrator.h"
#include "selfassessment/computation/windows/marked_list.h"
#include "selfassessment/computation/windows/windows.h"
#include "selfassessment/media/branch_list.h"
#include "selfassessment/registers/windows/registers.h"

namespace QIRNA {

// Builds a browse whose first column is the mark. Headings, pictures and cells each get one entry
// more than the fields shown, and the three must stay aligned: Tagsuc shows four fields, so its
// rows have five cells.
MarkedList::MarkedList(std::string key, std::string caption, rt::Table& table, std::string view,
                       std::string order, std::vector<std::string> shown)
    : rt::BrowseWindow(std::move(key), std::move(caption), table, std::move(view),
                       std::move(order)),
      listed(table) {
    columns = std::move(shown);
    rt::Control& list = *control("?Browse:1");
    list.list.columns = {"Proceso"};
    for (const std::string& f : columns) list.list.columns.push_back(rt::field_heading(f));
    // Its amounts and dates as the office reads them, the mark as it is.
    list.list.pictures = {""};
    for (const std::string& p : rt::field_pictures(table, columns)) list.list.pictures.push_back(p);
    // A copy of the base's row function, taken before it is replaced: the new one calls it for the
    // fields and puts the mark in front. Calling list.list.row from inside itself would never end.
    auto cells = list.list.row;
    list.list.row = [this, cells](std::size_t i) {
        std::vector<std::string> row = cells(i);
        row.insert(row.begin(), marked(i) ? "1" : "0");
        return row;
    };
    list.popup = false;
    add(rt::ControlKind::Display, "?GLO:FILTRADO").var = rt::bind_var(GLO.FILTRADO);
    control("?GLO:FILTRADO")->picture = "@s255";
    add(rt::ControlKind::Button, "?DesMarcar", "Desmarcar");
    add(rt::ControlKind::Button, "?Invertir", "Invertir Marcas");
    add(rt::ControlKind::Button, "?Procesar", "Procesar Marcados");
    add(rt::ControlKind::Button, "?Salir", "Salir");
    add(rt::ControlKind::Button, "?Help", "Ayuda");
    add(rt::ControlKind::Progress, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
    // The base's own buttons are hidden and their action is switched off too, so these lists
    // neither edit records nor close except through "?Salir".
    for (const char* b : {"?Insert", "?Change", "?Delete", "?Close"}) {
        hide(b);
        control(b)->action = false;
    }
}

// The order matters: the security comes first, then OpenChecks, which may set sql_filter or
// rebuild the table listed, and the base's Init last, so that the list starts from what the checks
// prepared.
bool MarkedList::Init() {
    if (!frame.open(*this, "QIRNA", key(), secured)) return false;
    if (!OpenChecks()) return false;
    rt::global_request() = 0;
    return rt::BrowseWindow::Init();
}

// Collects the marked rows into QLA and starts the run on them. QLA is emptied first, so nothing
// from an earlier list or walk joins the selection. A row that TakeMarked accepts loses its mark;
// a refused one keeps it and can be processed again.
void MarkedList::process_marked() {
    MOD.QLA.free();
    BeforeMarked();
    // Rows count from 1, as marked() expects.
    for (std::size_t i = 1; i <= row_count(); ++i) {
        if (!marked(i)) continue;
        // TakeMarked reads the table's buffer and not the list, so the row's record must be put
        // back there first.
        listed.restore(row(i));
        if (TakeMarked(i)) toggle_mark(i);
        Display();
    }
    // What counts is the rows in QLA, not the marks: an entity marked but without services in ESV
    // adds none, and with nothing else marked the run is not started.
    if (MOD.QLA.records() > 0) {
        GLO.TREG = 0;
        // A refused run has already shown its reason to the person, so the result needs no
        // handling here.
        run_selection();
    } else {
        NothingMarked();
    }
    GLO.TREG = 0;
    if (empties_after) MOD.QLA.free();
    Display();
}

void MarkedList::TakeAccepted(rt::Control& c) {
    if (c.name == "?DesMarcar") {
        mark_all(false);
        Display();
    } else if (c.name == "?Invertir") {
        invert_marks();
        Display();
    } else if (c.name == "?Procesar") {
        Update();
        process_marked();
    } else if (c.name == "?Salir") {
        close(rt::kRequestCancelled);
    } else if (c.name == "?Help") {
        // The help's name is the window's key with its colon replaced: "Qirna:TagSUC" becomes
        // "Qirna_TagSUC".
        O_TRAERTF(rt::replace_all(key(), ":", "_"));
    } else {
        rt::BrowseWindow::TakeAccepted(c);
    }
}

void MarkedList::TakeNewSelection(rt::Control& c) {
    // A double click is used up by the mark and does not reach the base; every other selection
    // does.
    if (c.name == "?Browse:1" && event().kind == rt::Event::DoubleClick) {
        toggle_mark(c.selected);
        Display();
        return;
    }
    rt::BrowseWindow::TakeNewSelection(c);
}

namespace {

// Passes `ok` through, so it can wrap a read inside a condition. It must directly follow that
// read, because the message is taken from the current error.
bool stop_on(bool ok, std::string_view table) {
    if (!ok) rt::stop(rt::error_text() + " " + std::string(table) + " " + rt::driver_message());
    return ok;
}

// Gives 0 for an empty table and also when the count cannot be read. The name goes into the
// statement as it stands, so pass only fixed table names.
long rows_of(std::string_view table) {
    rt::OpenedHere wqbs(WQBS);
    if (!WQBS.send_sql("SELECT COUNT(*) FROM " + std::string(table)) || !WQBS.next()) return 0;
    return static_cast<long>(rt::to_long(WQBS.C1.str()));
}

// The ESV rows of a statement into QLA (each once); the rows read, for the progress.
long esv_into_selection(const std::string& statement, bool progress) {
    rt::OpenedHere esv(ESV);
    // The total is that of the whole table, not of the statement: an entity with 50 of 200 rows
    // brings the bar to 25.
    const long total = progress ? rows_of("ESV") : 0;
    if (!stop_on(ESV.send_sql(statement), "ESV")) return 0;
    long read = 0;
    while (ESV.next()) {
        ++read;
        add_selection_row(ESV.EMP_SS.str(), ESV.SUCURSAL.str(), ESV.SERVICIO.str());
        if (progress && total > 0) {
            // Multiplied before dividing, since the division is of integers: 1 of 8 gives 12,
            // while 1 / 8 first would give 0.
            GLO.TREG = static_cast<std::int32_t>(read * 100 / total);
            if (rt::Window* w = rt::current_window()) w->Display();
        }
    }
    // next() also returns false on a failed read; only the end of the rows is a normal end, and
    // anything else is reported.
    stop_on(rt::error_code() == rt::kNoRecordAvailable, "ESV");
    return read;
}

void attention(const std::string& text) {
    show_notice(text, "Atención", rt::Icon::Exclamation);
}

// The checks of the branch and pair lists: affiliations, branches, entity branch services
// and the risk administrator of the parameters among the entities.
bool branch_checks() {
    // The checks run from the affiliations to the risk administrator, and the first that fails
    // tells the person and keeps the list from opening.
    if (rows_of("ESE") == 0) {
        attention("No hay empleados para procesar");
        return false;
    }
    if (rows_of("SUC") == 0) {
        attention("No hay sucursales para procesar");
        return false;
    }
    if (rows_of("ESV") == 0) {
        attention("No hay Administradoras sucursales Servicios");
        return false;
    }
    rt::OpenedHere pss(PSS), ess(ESS);
    if (!stop_on(PSS.send_sql("SELECT * FROM PSS "), "PSS")) return false;
    // Without a row the buffer is cleared, so that nothing left from an earlier read is taken for
    // the parameters.
    if (!PSS.next()) PSS.clear();
    ESS.clear();
    ESS.EMP_SS = QIRNA::risk_administrator();
    if (!ESS.get(ESS.ESSLLAVE)) {
        attention("Administradora de Riesgos no Ubicada " + QIRNA::risk_administrator());
        return false;
    }
    return true;
}

// "Autoliquidación por Entidades Administradoras".
struct Tagess : MarkedList {
    Tagess()
        : MarkedList("Beno2:TagESS", "Autoliquidación por Entidades Administradoras", ESS,
                     "SELECT * FROM ESS", "EMP_SS",
                     {"EMP_SS", "DESCRIPCION", "IDEN_ADM", "DV", "REDONDEO_IBC", "INDAPV"}) {
        secured = {"?DesMarcar", "?Invertir", "?Procesar", "?Salir"};
        // Replaces the headings the base constructor made, so it has to start with the mark's own:
        // seven headings for six fields.
        control("?Browse:1")->list.columns = {"Proceso",
                                              "Entidad Administradora",
                                              "Descripción",
                                              "NIT",
                                              "Dígito de Verificación",
                                              "IBC al múltiplo de",
                                              "Aporte Voluntario"};
        // Entities of voluntary contributions are never listed.
        predicate = [] { return rt::to_long(ESS.INDAPV.str()) != 1; };
        query_items = {{"Entidad Administradora", "UPPER(ESS:EMP_SS)", "@s6"},
                       {"Descripción", "UPPER(ESS:DESCRIPCION)", "@s60"},
                       {"NIT", "ESS:IDEN_ADM", "@s10"}};
        query_ini = "QIRNA.INI";
        query_name = "ESS";
    }
    bool TakeMarked(std::size_t) override {
        // Copied out before clear() empties the buffer it comes from. The entity is then read
        // again by its key, and one that is no longer there returns false and keeps its mark.
        const std::string code = ESS.EMP_SS.clip();
        ESS.clear();
        ESS.EMP_SS = code;
        if (!ESS.get(ESS.ESSLLAVE)) return false;
        GLO.TREG = 0;
        esv_into_selection("SELECT * FROM ESV  WHERE  ESV.EMP_SS = " + FNSQLFMT(code) +
                               " ORDER BY ESV.EMP_SS,ESV.SUCURSAL,ESV.SERVICIO",
                           true);
        return true;
    }
};

// "Autoliquidación por Sucursal".
struct Tagsuc : MarkedList {
    // The marked branches taken so far. BeforeMarked sets it back to zero, as the same list can be
    // processed more than once.
    long done = 0;
    Tagsuc()
        : MarkedList("Qirna:TagSUC", "Autoliquidación por Sucursal", SUC, "SELECT * FROM SUC",
                     "SUCURSAL", {"SUCURSAL", "NIT", "DV", "NOMBRE_SUC"}) {
        secured = {"?DesMarcar", "?Invertir", "?Procesar", "?Salir"};
        control("?Browse:1")->list.columns = {"Proceso", "Aportante", "NIT Aportante",
                                              "Dígito de Verificación", "Nombre Sucursal"};
    }
    bool OpenChecks() override {
        if (!branch_checks()) return false;
        // Only the branches with an affiliation of an employee the user may see.
        WEP.SELFSV = SelfServiceGroup{};
        // Names the table the user's restriction is asked for; the group is reset just before, so
        // no earlier request's values remain in it.
        WEP.SELFSV.TABLA = "EMP";
        // The restriction is a condition on EMP, while this list reads SUC, so it is carried over
        // in two steps: the documents of the permitted employees, then the branches of their
        // affiliations in ESE. When the call does not return 0 or the filter is blank, every
        // branch is listed.
        if (O_VERSELFSV(0, 9) == 0 && !GLO.FILTRO_SELF.blank()) {
            sql_filter =
                " SUCURSAL IN (SELECT ESE.SUCURSAL FROM ESE  WHERE ESE.DOCTO_IDENT IN (SELECT "
                "EMP.DOCTO_IDENT FROM EMP  WHERE " +
                GLO.FILTRO_SELF.clip() + "))";
        }
        return true;
    }
    void BeforeMarked() override {
        GLO.TREG = 0;
        done = 0;
    }
    bool TakeMarked(std::size_t) override {
        ++done;
        // The share is of all the rows listed, not of the marked ones: 3 marked in a list of 12
        // end at 25. The divisor cannot be zero, because a marked row is in hand.
        GLO.TREG = static_cast<std::int32_t>(done * 100 / static_cast<long>(row_count()));
        Display();
        esv_into_selection("SELECT * FROM ESV  WHERE  ESV.SUCURSAL = " +
                               FNSQLFMT(SUC.SUCURSAL.str()) + " ORDER BY ESV.SERVICIO",
                           false);
        return true;
    }
};

// "Autoliquidación por Empresa Sucursal": ESU rebuilt from ESV at each opening.
struct Tagesu : MarkedList {
    long done = 0;
    Tagesu()
        : MarkedList("Beno2:TagESU", "Autoliquidación por Empresa Sucursal", ESU,
                     "SELECT * FROM ESU", "EMP_SS", {"EMP_SS", "SUCURSAL"}) {
        secured = {"?DesMarcar", "?Invertir", "?Procesar", "?Salir"};
    }
    // A negative count is a failed rebuild, and the list does not open, without a message from
    // here. Zero pairs gets a notice, since the list would be empty.
    bool rebuild() {
        const long pairs = rebuild_branch_list(false);
        if (pairs < 0) return false;
        if (pairs == 0) {
            attention("No hay Administradoras Sucursales ");
            return false;
        }
        return true;
    }
    // The checks come first, so ESU is not rebuilt when one of them refuses; the rebuild is done
    // before the list first reads ESU.
    bool OpenChecks() override { return branch_checks() && rebuild(); }
    void BeforeMarked() override {
        GLO.TREG = 0;
        done = 0;
    }
    bool TakeMarked(std::size_t) override {
        ++done;
        GLO.TREG = static_cast<std::int32_t>(done * 100 / static_cast<long>(row_count()));
        // Both parts of the key are copied before clear(), and the pair is read again; if it has
        // gone since the list was shown, its mark stays.
        const std::string entity = ESU.EMP_SS.clip(), branch = ESU.SUCURSAL.clip();
        ESU.clear();
        ESU.EMP_SS = entity;
        ESU.SUCURSAL = branch;
        if (!ESU.get(ESU.ESULLAVE)) return false;
        esv_into_selection("SELECT * FROM ESV  WHERE  ESV.EMP_SS = " + FNSQLFMT(entity) + " AND " +
                               " ESV.SUCURSAL = " + FNSQLFMT(branch) + " ORDER BY ESV.SERVICIO",
                           false);
        return true;
    }
};

// "Autoliquidación Por Empresa Sucursal Servicio": each row the row itself.
struct Tagesv : MarkedList {
    Tagesv()
        : MarkedList("Beno2:TagESV", "Autoliquidación Por Empresa Sucursal Servicio", ESV,
                     "SELECT * FROM ESV", "EMP_SS", {"EMP_SS", "SUCURSAL", "SERVICIO", "APORTE"}) {
        secured = {"?DesMarcar", "?Invertir", "?Procesar", "?Salir"};
        // The rate, kept per thousand, as a percentage.
        rt::Control& list = *control("?Browse:1");
        // The last picture is the rate's, as APORTE is the last field shown. It is blanked because
        // the cell becomes text already formatted below.
        list.list.pictures.back() = "";
        // This copy is the function that already adds the mark. The mark goes in front, so the
        // rate is still the last cell; a field added after APORTE would be converted in its place.
        // A stored 125 is 12.5 percent.
        auto cells = list.list.row;
        list.list.row = [cells](std::size_t i) {
            std::vector<std::string> row = cells(i);
            row.back() = amounts::per_thousand_percent(rt::to_number(row.back()));
            return row;
        };
    }
    // The record restored from the list already holds the whole key, so nothing is read again, and
    // the row loses its mark even when QLA had that key.
    bool TakeMarked(std::size_t) override {
        add_selection_row(ESV.EMP_SS.str(), ESV.SUCURSAL.str(), ESV.SERVICIO.str());
        return true;
    }
};

// The QLA key of one employee's row, each part cut to its field's width; true when added.
bool add_employee_row(std::string_view entity, std::string_view branch, std::string_view service,
                      std::string_view employee) {
    // Assigning to the entry's fields does the cutting, so the key passed on is one that QLA's own
    // fields can hold.
    QlaEntry cut;
    cut.EMP_SS = rt::clip(entity);
    cut.SUCURSAL = rt::clip(branch);
    cut.SERVICIO = rt::clip(service);
    cut.EMPLEADO = rt::clip(employee);
    return add_selection_row(cut.EMP_SS.clip(), cut.SUCURSAL.clip(), cut.SERVICIO.clip(),
                             cut.EMPLEADO.clip());
}

// "Autoliquidación por Empleado Ver 2018".
struct Tagemp : MarkedList {
    Tagemp()
        : MarkedList("beno2:TagEMP", "Autoliquidación por Empleado Ver 2018", EMP,
                     "SELECT * FROM EMP", "APELLIDO",
                     {"EMPLEADO", "APELLIDO", "NOMBRE", "DOCTO_IDENT", "CLASE_DOCTO", "SEXO",
                      "F_ANTIGUEDAD", "ESTADO"}) {
        secured = {"?Button6",   "?Button7",      "?Button7:2",    "?Procesar", "?Invertir",
                   "?DesMarcar", "?EMP:APELLIDO", "?EMP:EMPLEADO", "?Salir",    "?Help"};
        add(rt::ControlKind::Button, "?Button6", "Autoliquidación");
        add(rt::ControlKind::Button, "?Button7", "Novedades");
        add(rt::ControlKind::Button, "?Button7:2", "Integrada");
        // With MOD.SINRET at 1 only employees whose ESTADO is blank are listed; with another
        // value, all of them.
        predicate = [] { return MOD.SINRET != 1 || EMP.ESTADO.blank(); };
    }
    bool OpenChecks() override {
        WEP.SELFSV = SelfServiceGroup{};
        WEP.SELFSV.TABLA = "EMP";
        // This list reads EMP itself, so the restriction applies as it is, without the subqueries
        // the branch list needs.
        if (O_VERSELFSV(0, 9) == 0 && !GLO.FILTRO_SELF.blank()) sql_filter = GLO.FILTRO_SELF.clip();
        return true;
    }
    // Gathers one employee's rows from two sources: the affiliations in ESE, then the month's
    // novelties in NVS. With A/1/S in ESE and both A/1/S and B/1/S in NVS, QLA gets two rows,
    // because the repeated key is not added.
    bool TakeMarked(std::size_t) override {
        const std::string code = EMP.EMPLEADO.clip();
        rt::OpenedHere ese(ESE), nvs(NVS);
        if (!stop_on(ESE.send_sql("SELECT * FROM ESE  WHERE  ESE.EMPLEADO = " + FNSQLFMT(code) +
                                  " ORDER BY ESE.DOCTO_IDENT"),
                     "ESE")) {
            return false;
        }
        while (ESE.next()) {
            // Only a row really added is traced, so the trace shows which of the two tables
            // brought each key.
            if (add_employee_row(ESE.EMP_SS.str(), ESE.SUCURSAL.str(), ESE.SERVICIO.str(),
                                 ESE.EMPLEADO.str())) {
                trace_line(" Creando Qla ESE para empleado " + ESE.EMPLEADO.clip() + " emp_ss " +
                           ESE.EMP_SS.clip() + " servicio " + ESE.SERVICIO.clip() + " Sucursal " +
                           ESE.SUCURSAL.clip());
            }
        }
        if (!stop_on(rt::error_code() == rt::kNoRecordAvailable, "ESE")) return false;
        // Limited to the run's year and month, so a novelty of another month brings no entity into
        // this run.
        if (!stop_on(NVS.send_sql("SELECT * FROM NVS  WHERE  NVS.ANO = " + FNSQLFMT(GLO.ANO.str()) +
                                  " AND " + " NVS.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
                                  " NVS.EMPLEADO = " + FNSQLFMT(code) +
                                  " ORDER BY NVS.EMP_SS,NVS.SERVICIO,NVS.SUCURSAL"),
                     "NVS")) {
            return false;
        }
        while (NVS.next()) {
            if (add_employee_row(NVS.EMP_SS.str(), NVS.SUCURSAL.str(), NVS.SERVICIO.str(),
                                 NVS.EMPLEADO.str())) {
                trace_line(" Crenado Qla NVS para empleado " + NVS.EMPLEADO.clip() + " emp_ss " +
                           NVS.EMP_SS.clip() + " servicio " + NVS.SERVICIO.clip() + " Sucursal " +
                           NVS.SUCURSAL.clip());
            }
        }
        stop_on(rt::error_code() == rt::kNoRecordAvailable, "NVS");
        return true;
    }
    void NothingMarked() override {
        // Also reached when employees were marked but neither table gave a row for them; the
        // document shown is that of the record in EMP's buffer.
        show_notice("No marcado " + EMP.DOCTO_IDENT.clip(), "Atención", rt::Icon::Exclamation);
    }
    void TakeAccepted(rt::Control& c) override {
        Update();
        if (c.name == "?Button6") {
            BENO2::SLCAMAEMP();
        } else if (c.name == "?Button7") {
            BENO2::BRWNVSEMP();
        } else if (c.name == "?Button7:2") {
            SLCMUAEMP();
        } else {
            // The shared buttons are left to MarkedList, which refreshes the window where needed;
            // hence the return before the Display below.
            MarkedList::TakeAccepted(c);
            return;
        }
        Display();
    }
};

// Keeps the tables open for as long as the list lives: the list is declared last, so it is
// destroyed before they are released.
template <class List>
void run_list() {
    rt::OpenedHere ess(ESS), suc(SUC), esu(ESU), esv(ESV), ser(SER), emp(EMP), mua(MUA);
    List w;
    w.Run();
}

}  // namespace

void TAGSUC() {
    run_list<Tagsuc>();
}

}  // namespace QIRNA

namespace BENO2 {

// The lists and run_list are in an unnamed namespace inside QIRNA, reachable only from this source
// file, so these BENO2 entry points have to be defined here.
void TAGESS() {
    QIRNA::run_list<QIRNA::Tagess>();
}
void TAGESU() {
    QIRNA::run_list<QIRNA::Tagesu>();
}
void TAGESV() {
    QIRNA::run_list<QIRNA::Tagesv>();
}
void TAGEMP() {
    QIRNA::run_list<QIRNA::Tagemp>();
}

}  // namespace BENO2
