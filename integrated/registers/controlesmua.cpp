// The clean-up window of the integrated return: the line of a written PILA file read back,
// the employee whose document it carries, and that employee's self-assessment records and
// return lines of the period, with their forms.
#include "integrated/registers/controlesmua.h"

#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/ama.h"
#include "data/tables/cat.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "integrated/flatfile.h"
#include "integrated/registers.h"
#include "integrated/tosk4.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/sql.h"
#include "runtime/textfile.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace TOSK4 {

namespace {

// Takes a document number from one line of the file named in VAR.ARHC, finds its employee and
// lists that employee's AMA and MUA rows of the period for editing. TakeAccepted drives it:
// accepting the line number runs LEER_LINEA, which sets EMPLEADO and has REFRESCAR load both
// lists, while the update buttons go through update and Run to a form. Records pass through shared
// table buffers, so a row must be back in its buffer before its form opens. TableRows and the two
// free functions after it hold list, period and rights logic that Ctlgenmua uses too.
constexpr const char* kControlesmuaKey = "tosk4:controlesMUA";

// The window's own declaration of the file, built per thread on its first use.
const rt::TextFileDeclaration PLA{512, rt::Clip::On};

}  // namespace

// The callbacks stored in the control capture this, so the TableRows must outlive the control's
// use of them and must not be moved or copied after attaching. Row numbers arrive from 1, hence
// the i - 1.
void TableRows::attach(rt::Control& c, std::vector<std::string> headings) {
    control = &c;
    c.list.columns = std::move(headings);
    c.list.count = [this] { return rows.size(); };
    c.list.row = [this](std::size_t i) {
        if (this->cells) return extras.at(i - 1);
        std::vector<std::string> cells;
        // Drawing a row borrows the table's one buffer. Putting the kept record back stops a
        // redraw from changing the record that other code is working on.
        const rt::RecordSnapshot kept = table.snapshot();
        table.restore(rows.at(i - 1));
        for (const std::string& f : fields) cells.push_back(rt::clip(table.field_text(f)));
        table.restore(kept);
        for (const std::string& e : extras.at(i - 1)) cells.push_back(e);
        return cells;
    };
    // Unlike row, this leaves the record in the buffer on purpose.
    c.list.fetch = [this](std::size_t i) { table.restore(rows.at(i - 1)); };
}

// Replaces the rows with the statement's result, reading through the table's own buffer. The
// buffer ends up cleared, so a caller that needs a record afterwards must call take().
bool TableRows::load(const std::string& sql) {
    clear();
    bool ok = table.send_sql(sql);
    if (ok) {
        while (table.next()) {
            rows.push_back(table.snapshot());
            // Evaluated while the row is still in the buffer; cells wins over extra. An empty
            // vector is pushed when neither is set, so that extras and rows keep the same length
            // and index.
            extras.push_back(cells ? cells() : extra ? extra() : std::vector<std::string>{});
        }
    }
    // The loop also ends when a fetch fails, so the error code is checked: kNoRecordAvailable is
    // the normal end, and any other error discards the rows already read.
    if (!ok || (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable)) {
        // A list the database refused shows no row, and says why.
        clear();
        rt::stop(rt::error_text() + " " + rt::driver_message() + " " + sql);
        ok = false;
    }
    table.clear();
    // The selection counts from 1, and 0 means no row.
    if (control) control->selected = rows.empty() ? 0 : 1;
    return ok;
}

void TableRows::clear() {
    rows.clear();
    extras.clear();
    if (control) control->selected = 0;
}

// Rejects a selection outside the rows and then leaves the buffer untouched: 3 selected among 2
// rows gives false, 2 selected restores rows[1].
bool TableRows::take() {
    if (!control || control->selected == 0 || control->selected > rows.size()) return false;
    table.restore(rows.at(control->selected - 1));
    return true;
}

// Both entries are bound to VAR, so a period typed in one window is the one the next window starts
// with. The handlers recognise the year by its control name, so the name must stay in step with
// them.
void add_period_entries(rt::Window& w, const std::string& prompt) {
    auto& year = w.add(rt::ControlKind::Entry, "?GLO:ANO_A", prompt);
    year.picture = "@s4";
    year.var = rt::bind_var(VAR.ANO_A);
    auto& month = w.add(rt::ControlKind::Entry, "?GLO:MES_M");
    month.picture = "@s2";
    month.var = rt::bind_var(VAR.MES_M);
}

// Each button set must be in the order insert, change, delete, because a button is matched to its
// right by position.
void trim_update_actions(rt::Window& w, const std::vector<std::vector<std::string>>& buttons,
                         int rights_sum, bool window_in_view, const std::vector<TableRows*>& lists,
                         const std::vector<TableRows*>& read_only) {
    const bool rights[] = {WEP.A_ADI != 0, WEP.A_MOD != 0, WEP.A_BOR != 0};
    bool any_hidden = false;
    bool may[3] = {true, true, true};
    for (const auto& set : buttons) {
        for (std::size_t i = 0; i < set.size() && i < 3; ++i) {
            rt::Control* b = w.control(set[i]);
            if (!b) continue;
            // With rights_sum 0 the missing rights hide nothing. With rights_sum 1 and A_MOD 0,
            // the change button is hidden.
            if (window_in_view || (rights_sum != 0 && !rights[i])) b->hidden = true;
            // Tests the button's state and not the condition above, so a button that was already
            // hidden counts as well.
            if (b->hidden) {
                b->action = false;
                any_hidden = true;
                // may is shared by all the sets: one hidden delete button takes deleting from
                // every list in lists, even if another set still shows its own.
                may[i] = false;
            }
        }
    }
    // Rights are asked for again here because with rights_sum 0 the buttons can stay visible while
    // a right is missing; the pop-up goes even then.
    const bool popup = !any_hidden && rights[0] && rights[1] && rights[2];
    for (TableRows* l : lists) {
        l->may_insert = may[0];
        l->may_change = may[1];
        l->may_delete = may[2];
        // Needs the control set by attach, so the lists must be attached before this function is
        // called.
        l->control->popup = popup;
    }
    for (TableRows* l : read_only) {
        l->may_insert = l->may_change = l->may_delete = false;
        l->control->popup = popup;
    }
}

Controlesmua::Controlesmua()
    : rt::Window(kControlesmuaKey, "Autoliquidación Integrada - Depuración de Información"),
      AMA_ROWS(AMA, {"ANO", "MES", "EMPLEADO", "EMP_SS", "SUCURSAL", "SERVICIO", "DOCTO_IDENT"}),
      MUA_ROWS(MUA, {"TIPO_REG", "FORM_PRE", "COD_SUCURSAL", "COD_ARP", "PER_APO", "PER_SALUD",
                     "EMPLEADO"}) {
    using K = rt::ControlKind;
    add_period_entries(*this);
    add(K::Button, "?CallLookup", "...");
    auto& file = add(K::Entry, "?GLO:ARHC", "Archivo:");
    file.picture = "@s200";
    file.var = rt::bind_var(VAR.ARHC);
    add(K::Button, "?LookupFile", "...");
    auto& line = add(K::Spin, "?LOC:LINEA", "Linea:");
    line.picture = "@n6";
    line.low = 1;
    line.high = 10000;
    line.var = rt::bind_var(LINEA);
    add(K::Sheet, "?Sheet1");
    add(K::Tab, "?Tab:Resultados", "Resultados de La búsqueda").parent = "?Sheet1";
    auto& ama = add(K::List, "?Browse:1", "Autoliquidación (ama)");
    ama.parent = "?Tab:Resultados";
    AMA_ROWS.attach(ama, {"Año Proceso", "Mes Proceso", "Documento Identidad",
                          "Entidad Administradora", "Sucursal", "Servicio", "Empleado"});
    for (const char* b : {"?Insert", "?Change", "?Delete"}) {
        add(K::Button, b,
            std::string(b) == "?Insert"   ? "&Insertar"
            : std::string(b) == "?Change" ? "&Cambiar"
                                          : "&Borrar")
            .parent = "?Tab:Resultados";
    }
    auto& mua = add(K::List, "?Browse:2", "Autoliquidación integrada");
    mua.parent = "?Tab:Resultados";
    // Nine headings: the seven fields given to MUA_ROWS, then the two names that extra appends. A
    // column added to one must be added to the other at the same position.
    MUA_ROWS.attach(mua, {"Tipo Reg", "Forma", "Sucursal", "Código ARP", "Periodo: Aportes",
                          "Periodo: Salud", "Empleado", "Apellido", "Nombre"});
    // Each line shows its own employee's names.
    MUA_ROWS.extra = [this] {
        const rt::RecordSnapshot kept = EMP.snapshot();
        // Two blanks are the answer for an employee not found, which keeps the row as wide as the
        // headings.
        std::vector<std::string> names{"", ""};
        if (EMP.send_sql("SELECT * FROM " + EMP_TABLE +
                         " WHERE EMPLEADO = " + FNSQLFMT(MUA.EMPLEADO.clip())) &&
            EMP.next()) {
            // The names are copied out before the loop reads on, since the buffer holds one row at
            // a time; further rows are dropped.
            names = {EMP.APELLIDO.clip(), EMP.NOMBRE.clip()};
            while (EMP.next()) {
            }
        }
        EMP.restore(kept);
        return names;
    };
    for (const char* b : {"?Insert:2", "?Change:2", "?Delete:2"}) {
        const std::string n = b;
        add(K::Button, b,
            n == "?Insert:2"   ? "&Insertar"
            : n == "?Change:2" ? "&Cambiar"
                               : "&Borrar")
            .parent = "?Tab:Resultados";
    }
    add(K::Button, "?Close", "&Salir");
}

// Returns false when the frame does not open. The rights are trimmed after that, because
// rights_sum comes from the frame.
bool Controlesmua::Init() {
    WEP.PROCESO = kControlesmuaKey;
    window_in_view = rt::global_request() == rt::kViewRecord;
    if (!frame.open(*this, "TOSK4", kControlesmuaKey,
                    {"?glo:ano_a", "?glo:mes_m", "?CallLookup", "?Glo:Arhc", "?LookupFile",
                     "?Insert:2", "?Change:2", "?Delete:2", "?Insert", "?Change", "?Delete"})) {
        return false;
    }
    rights_sum = frame.rights_sum;
    // The employees of the return's database owner, on this thread only.
    const std::string owner = SRC_CMB_DB();
    if (!owner.empty()) {
        const auto emp = data::table_in_database(owner, "EMP");
        if (emp && data::attach_database(rt::thread_connection(), owner)) {
            // Set only when the table is found and its database attached; otherwise the name stays
            // "EMP". LEER_LINEA compares against that name to choose between a key read and a
            // statement.
            EMP_TABLE = *emp;
        } else {
            rt::append_trace_line(" " + std::string(kControlesmuaKey) +
                                  ": OWNER no disponible en la base de datos; los empleados se "
                                  "leen de la base de la compañía");
        }
    }
    trim_update_actions(
        *this, {{"?Insert", "?Change", "?Delete"}, {"?Insert:2", "?Change:2", "?Delete:2"}},
        rights_sum, window_in_view, {&AMA_ROWS, &MUA_ROWS});
    // No results until a line is read.
    hide("?Tab:Resultados");
    return true;
}

void Controlesmua::Kill() {}

// Number 1 is the year lookup, 2 the MUA form and 3 the AMA form. The calls in TakeAccepted pass
// these numbers literally, so renumbering here means changing them there.
int Controlesmua::Run(int number, int request) {
    const auto procedure = [number] {
        switch (number) {
            case 1:
                run_outside_lookup("BENO1:BRWCAT");
                break;
            case 2:
                FRMMUA();
                break;
            case 3:
                rt::call_registered("BENO2:FRMAMA");
                break;
            default:
                // An unknown number answers as a cancel, so a caller that tests for
                // kRequestCompleted changes nothing.
                rt::global_response() = rt::kRequestCancelled;
        }
    };
    return rt::run_with_request(rights_sum, window_in_view, request, procedure);
}

// The text starts with a blank because it follows WHERE directly, and it uses the alias A, which
// the statement must give the table.
std::string Controlesmua::ama_filter() const {
    return " A.ANO = " + FNSQLFMT(VAR.ANO_A.str()) + " AND A.MES = " + FNSQLFMT(VAR.MES_M.str()) +
           " AND A.EMPLEADO = " + FNSQLFMT(EMPLEADO.str());
}

std::string Controlesmua::mua_filter() const {
    // PER_APO holds year and month in one text, so "2026" and "03" are joined as "202603".
    // Clipping keeps padding from getting between them.
    return " A.PER_APO = " + FNSQLFMT(VAR.ANO_A.clip() + VAR.MES_M.clip()) +
           " AND A.EMPLEADO = " + FNSQLFMT(EMPLEADO.str());
}

void Controlesmua::REFRESCAR() {
    AMA_ROWS.load("SELECT A.* FROM AMA A WHERE" + ama_filter() +
                  " ORDER BY A.ANO, A.MES, A.EMPLEADO, A.EMP_SS, A.SUCURSAL, A.SERVICIO");
    MUA_ROWS.load("SELECT A.* FROM MUA A WHERE" + mua_filter() +
                  " ORDER BY A.PER_APO, A.CNSCAT, A.EMPLEADO, A.SUCURSAL, A.CNSMUA");
}

// Everything from the previous line is cleared first, so each early return leaves the window with
// no employee, no rows and the results tab hidden.
void Controlesmua::LEER_LINEA() {
    hide("?Tab:Resultados");
    DOCUMENTO = "";
    EMPLEADO = "";
    AMA_ROWS.clear();
    MUA_ROWS.clear();
    rt::TextFile& pla = rt::thread_text_file(PLA);
    pla.set_name(rt::person_file(VAR.ARHC.clip()));
    if (VAR.ARHC.blank() || !pla.exists()) {
        rt::notice("Archivo No existe");
        return;
    }
    if (!pla.open(rt::TextFile::Access::ReadWrite)) {
        rt::stop("Error de apertura " + rt::error_text() + " " + rt::driver_message());
        return;
    }
    std::string line;
    // Lines are read from the start until LINEA of them have gone by. For LINEA 3 the loop stops
    // with the third line in line; a file of two lines leaves read at 2, and the notice below
    // follows.
    long read = 0;
    while (read < LINEA && pla.next(line)) ++read;
    // Closed before the count is tested, so the return for a missing line does not leave the file
    // open.
    pla.close();
    if (read < LINEA) {
        // Past the end: no line, so no document and no employee.
        rt::notice("La línea " + std::to_string(LINEA) + " no existe en el archivo");
        return;
    }
    DOCUMENTO = rt::clip(rt::sub(line, 10, 16));
    A_EMP.clear();
    A_EMP.DOCTO_IDENT = DOCUMENTO.clip();
    bool found = false;
    if (EMP_TABLE == "EMP") {
        found = A_EMP.get(A_EMP.EMPLLAVE7);
    } else if (A_EMP.send_sql("SELECT * FROM " + EMP_TABLE +
                              " WHERE DOCTO_IDENT = " + FNSQLFMT(DOCUMENTO.clip()))) {
        found = A_EMP.next();
        while (found && A_EMP.next()) {
        }
    }
    // A failed search must not leave the sought document or a partial record behind; the cleared
    // buffer makes EMPLEADO blank below.
    if (!found) A_EMP.clear();
    EMPLEADO = A_EMP.EMPLEADO.clip();
    if (LINEA >= 2 && !EMPLEADO.blank()) {
        hide("?Tab:Resultados", false);
        REFRESCAR();
        Reset(true);
    }
}

// A request that is neither insert nor change is checked as a delete. Change and delete need a
// highlighted row and otherwise do nothing; an insert starts the form on an empty buffer.
void Controlesmua::update(TableRows& list, int number, int request) {
    const bool allowed = request == rt::kInsertRecord   ? list.may_insert
                         : request == rt::kChangeRecord ? list.may_change
                                                        : list.may_delete;
    if (!allowed) return;
    if (request != rt::kInsertRecord && !list.take()) return;
    if (request == rt::kInsertRecord) list.table.clear();
    Run(number, request);
    // Reads again whatever the form answered, so a cancel also moves the selection back to the
    // first row.
    REFRESCAR();
    Display();
}

void Controlesmua::TakeAccepted(rt::Control& c) {
    // Names are compared in upper case, so every literal below must be upper case, whatever the
    // case used in the constructor.
    const std::string n = rt::upper(c.name);
    if (n == "?LOC:LINEA") {
        Update();
        LEER_LINEA();
        Display();
    } else if (n == "?GLO:ANO_A" || n == "?CALLLOOKUP") {
        Update();
        rt::OpenedHere cat(CAT);
        bool lookup = n == "?CALLLOOKUP";
        if (!lookup && !VAR.ANO_A.blank()) {
            // Only the year is set for the fetch: the rest of the key is the buffer's.
            CAT.ANO = VAR.ANO_A.str();
            lookup = !CAT.get(CAT.CATLLAVE);
        }
        if (lookup) {
            // The typed year goes back into the buffer before the lookup, and the lookup's choice
            // comes back through the same field.
            CAT.ANO = VAR.ANO_A.str();
            if (Run(1, rt::kSelectRecord) == rt::kRequestCompleted) {
                VAR.ANO_A = CAT.ANO.str();
            } else if (n == "?GLO:ANO_A") {
                // Only a typed year sends the focus back and skips the reload. Cancelling from the
                // button keeps the old year and goes on.
                focus("?GLO:ANO_A");
                return;
            }
        }
        if (!EMPLEADO.blank() && LINEA >= 2) REFRESCAR();
        Reset(n == "?CALLLOOKUP");
    } else if (n == "?LOOKUPFILE") {
        Update();
        rt::FileDialog dialog{"Abrir Archivo", false, true, {{"All Files", "*.*"}}};
        // A dialog without a choice leaves the file name as it was. Choosing one reads nothing
        // yet: that waits for the line number to be accepted.
        if (auto f = rt::driver().file_dialog(dialog)) VAR.ARHC = *f;
        Display();
    } else if (n == "?INSERT" || n == "?CHANGE" || n == "?DELETE") {
        update(AMA_ROWS, 3,
               n == "?INSERT"   ? rt::kInsertRecord
               : n == "?CHANGE" ? rt::kChangeRecord
                                : rt::kDeleteRecord);
    } else if (n == "?INSERT:2" || n == "?CHANGE:2" || n == "?DELETE:2") {
        update(MUA_ROWS, 2,
               n == "?INSERT:2"   ? rt::kInsertRecord
               : n == "?CHANGE:2" ? rt::kChangeRecord
                                  : rt::kDeleteRecord);
    } else if (n == "?CLOSE") {
        close(rt::kRequestCancelled);
    } else {
        Update();
    }
}

void CONTROLESMUA(const std::vector<std::string>&) {
    // Declared before the window, so the tables are open while it is built and are released only
    // after it is destroyed.
    rt::OpenedHere ama(AMA), a_emp(A_EMP), cat(CAT), emp(EMP), mua(MUA);
    Controlesmua w;
    w.Run();
}

}  // namespace TOSK4
